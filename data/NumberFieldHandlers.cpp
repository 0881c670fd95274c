/*
 * Converts between the stored values of number fields and the text users see and type. A typed
 * duration is padded to a fixed layout, checked, and only then turned into the value to store;
 * percentages are scaled by 100 in each direction. The edit masks supply the separators at which
 * the set-text handlers split their text.
 */
#include "data/NumberFieldHandlers.h"

#include "environment/QvxUtils.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace qvx {
namespace {

constexpr int kMaxDecimals = 11;

// The duration text as the mask shows it: at least four hour digits.
std::string BuildDuration(const std::string& text)
{
    // "1:2:3" becomes "0001:02:03". Ranges are not checked here: "1:75:0" becomes "0001:75:00" and
    // is left for IsValidDuration to refuse.
    const int hours = plat::IntOrZero(GetField(text, ":", 1));
    const int minutes = plat::IntOrZero(GetField(text, ":", 2));
    const int seconds = plat::IntOrZero(GetField(text, ":", 3));
    return ZeroPad(4, hours) + ":" + ZeroPad(2, minutes) + ":" + ZeroPad(2, seconds);
}

bool IsValidDuration(const std::string& duration)
{
    if (duration.empty())
        return true;
    // Ten characters are 4+1+2+1+2, which fixes the offsets 0, 5 and 8 read below. Padding does
    // not shorten, so 12345 hours make eleven characters and fail here.
    if (duration.size() != 10)
        return false;
    int hours = 0, minutes = 0, seconds = 0;
    return plat::TryStrToInt(duration.substr(0, 4), hours) && plat::TryStrToInt(duration.substr(5, 2), minutes)
        && plat::TryStrToInt(duration.substr(8, 2), seconds) && hours >= 0 && minutes >= 0 && minutes <= 59
        && seconds >= 0 && seconds <= 59;
}

} // namespace

void TNumberFieldHandlers::SecondFldGetText(plat::TField* sender, std::string& text, bool)
{
    try {
        text = sender->IsNull() ? std::string() : SecondsToDurationText(sender->AsInteger());
    } catch (const plat::Exception&) {
        text.clear();
    }
}

void TNumberFieldHandlers::SecondFldSetText(plat::TField* sender, const std::string& text)
{
    if (text == "0") {
        sender->SetAsInteger(0);
        return;
    }
    const std::string duration = BuildDuration(text);
    if (!IsValidDuration(duration))
        RefuseFieldValue(m_context, "100187");
    // Adding a zero duration serves as the conversion; element 0 of the result is what the field
    // stores.
    const plat::Variant sum = AddDurationTexts(duration, "0000:00:00", 1);
    sender->SetAsString(plat::VarToStr(sum.At(0)));
}

void TNumberFieldHandlers::PercentFieldGetText(plat::TField* sender, std::string& text, bool)
{
    try {
        text = sender->IsNull() ? std::string() : plat::Format("%3.2f%%", {sender->AsFloat() * 100});
    } catch (const plat::Exception&) {
        text.clear();
    }
}

void TNumberFieldHandlers::PercentFieldSetText(plat::TField* sender, const std::string& text)
{
    // "12.50%" splits into "12" and "50", reads as 12.5 and is stored as 0.125. The trims drop
    // blanks left in unfilled mask places.
    std::string rest = text;
    std::string whole, fraction;
    SplitFirst(rest, ".", whole);
    SplitFirst(rest, "%", fraction);
    double percent = 0;
    if (!plat::TryStrToFloat(plat::Trim(whole) + "." + plat::Trim(fraction), percent))
        percent = 0;
    sender->SetAsFloat(percent / 100);
}

std::string TNumberFieldHandlers::PercentFieldEditMask() const
{
    return "###.##%;1; ";
}

std::string TNumberFieldHandlers::SecondFieldEditMask() const
{
    return "9999:99:99;1; ";
}

void TNumberFieldHandlers::NumberFieldDisplayFormat(int decimals, std::string& format)
{
    // With 2 decimals the format is "#,##0.00" and 1234.5 shows as 1,234.50; a request for 15 is
    // cut to 11 zeros.
    if (decimals == 0)
        format = "#,##0.#######";
    else if (decimals > 0)
        format = "#,##0." + std::string(static_cast<std::size_t>(std::min(decimals, kMaxDecimals)), '0');
}

void TNumberFieldHandlers::NumberFieldEditFormat(std::string& format)
{
    format = "##0.#######";
}

} // namespace qvx
