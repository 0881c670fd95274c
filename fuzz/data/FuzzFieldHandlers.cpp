/*
 * Types one fuzzed text into the fields of a one-row data set through TFieldHandlers and aborts
 * when a handler breaks its promises. The input also supplies the date kind and separator, which
 * reach the handlers through Context. Where a text is accepted and meets the conditions of its
 * field, CheckRoundTrip shows the stored value, types it again and expects the same value.
 * TypeSafely turns the two permitted exceptions into false; another exception escapes and ends the
 * run.
 */
#include "data/FieldHandlers.h"

#include "environment/QvxUtils.h"
#include "platform/core/Exception.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include "fuzz/common/DateFuzzInput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Only the date kind and the separator vary with the input; the other answers are constants or
// hand the value back unchanged.
class Context : public qvx::IFieldHandlerContext {
public:
    Context(int kind, std::string separator) : m_kind(kind), m_separator(std::move(separator)) {}
    int GetDateKind() const override { return m_kind; }
    std::string GetDateSeparator() const override { return m_separator; }
    std::string GetSysInfo(const std::string&) const override { return {}; }
    plat::TField* GetBarCodeModeField() const override { return nullptr; }
    plat::Variant ConvertValue(const plat::Variant& value) const override { return value; }
    plat::Variant ConvertValueBack(const plat::Variant& value) const override { return value; }
    void ShowCodedMessage(const std::string&, const std::string&) override {}
    plat::Variant LookupData(const std::string&, const std::string&, const plat::Variant&, const std::string&, bool,
                             bool, std::intptr_t, const std::string&, const std::string&,
                             const std::string&) override
    {
        return {};
    }
    // A fixed day, so that an input gives the same result whenever it is run again.
    plat::TDateTime Today() const override { return plat::EncodeDate(2024, 6, 1); }

private:
    int m_kind;
    std::string m_separator;
};

// Typing a text may fail only as the handlers say: a number conversion, or a
// refusal (the silent abort). Answers false when it failed.
template <class Type>
bool TypeSafely(Type type)
{
    // Only these two exception types are expected refusals. Catching more here would hide
    // findings.
    try {
        type();
        return true;
    } catch (const plat::EConvertError&) {
    } catch (const plat::EAbort&) {
    }
    return false;
}

bool Validates(void (qvx::TFieldHandlers::*validate)(plat::TField*), qvx::TFieldHandlers& handlers,
               plat::TField& field)
{
    return TypeSafely([&] { (handlers.*validate)(&field); });
}

// Showing what was stored and typing it again stores the same.
template <class Show, class TypeAgain>
void CheckRoundTrip(plat::TField& field, Show show, TypeAgain typeAgain)
{
    // Taken before typeAgain writes to the field, so that the last check compares old with new.
    const plat::Variant stored = field.Value();
    std::string shown;
    show(shown);
    // A refusal is a finding here: the handler must accept the text it has just shown itself.
    fuzz::Check(TypeSafely([&] { typeAgain(shown); }));
    fuzz::Check(field.Value() == stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fewer than two bytes give kind 0 with an empty separator and text, and the calls below still
    // run on them.
    const fuzz::DateInput in = fuzz::SplitDateInput(data, size);
    Context context(in.Kind, in.Separator);
    qvx::TFieldHandlers handlers(context);

    // Built anew for each input, so no stored value carries over from an earlier one.
    plat::TClientDataSet cds(nullptr);
    cds.FieldDefs().Add("TM", plat::ftString, 4);
    cds.FieldDefs().Add("MD", plat::ftString, 4);
    cds.FieldDefs().Add("YM", plat::ftString, 6);
    cds.FieldDefs().Add("DT", plat::ftString, 8);
    cds.FieldDefs().Add("DV", plat::ftDate, 0);
    cds.FieldDefs().Add("SEC", plat::ftInteger, 0);
    cds.FieldDefs().Add("PCT", plat::ftFloat, 0);
    cds.CreateDataSet();
    cds.Append();
    plat::TField& tm = *cds.FieldByName("TM");
    plat::TField& md = *cds.FieldByName("MD");
    plat::TField& ym = *cds.FieldByName("YM");
    plat::TField& dt = *cds.FieldByName("DT");
    plat::TField& sec = *cds.FieldByName("SEC");

    using H = qvx::TFieldHandlers;
    // The round trips hold for a separator of one character that is no digit
    // and no blank: shown dates take the separator's first character only.
    const bool plainSeparator = in.Separator.size() == 1 && std::uint8_t(in.Separator[0]) > ' '
        && !(in.Separator[0] >= '0' && in.Separator[0] <= '9');
    // Kinds 0 and 6 are typed and shown too, but the YM and DT round trips leave them out.
    const bool kindShowsAll = in.Kind >= 1 && in.Kind <= 5;

    // The order of the conditions matters: typing fills the field, and only a stored, non-empty
    // value is validated and then shown. The separator sets no limit here, unlike for the dates
    // below.
    if (TypeSafely([&] { handlers.TimeFieldSetText(&tm, in.Text); }) && !tm.AsString().empty()
        && Validates(&H::TimeFieldValidate, handlers, tm))
        CheckRoundTrip(tm, [&](std::string& s) { handlers.TimeFieldGetText(&tm, s, false); },
                       [&](const std::string& s) { handlers.TimeFieldSetText(&tm, s); });

    // An empty month-day shows as an empty text, which a masked edit never
    // sends back: it sends the empty mask, the one text that stores empty.
    if (TypeSafely([&] { handlers.MDFieldSetText(&md, in.Text); }) && plainSeparator && !md.AsString().empty()
        && Validates(&H::MDFieldValidate, handlers, md))
        CheckRoundTrip(md, [&](std::string& s) { handlers.MDFieldGetText(&md, s, false); },
                       [&](const std::string& s) { handlers.MDFieldSetText(&md, s); });

    // The last condition compares as text: for kinds 4 and 5 "191201" is greater than "1912" and
    // is checked, while "191112" is not.
    if (TypeSafely([&] { handlers.YMFieldSetText(&ym, in.Text); }) && plainSeparator && kindShowsAll
        && ym.AsString().size() == 6 && Validates(&H::YMFieldValidate, handlers, ym)
        && (in.Kind <= 3 || ym.AsString() > "1912"))
        CheckRoundTrip(ym, [&](std::string& s) { handlers.YMFieldGetText(&ym, s, false); },
                       [&](const std::string& s) { handlers.YMFieldSetText(&ym, s); });

    // Here IsValidCompactDate, not a handler's validation, decides whether the stored text is fit
    // for the round trip.
    if (TypeSafely([&] { handlers.DateFieldSetText(&dt, in.Text); }) && plainSeparator && kindShowsAll
        && !dt.AsString().empty() && qvx::IsValidCompactDate(dt.AsString())
        && (in.Kind <= 3 || dt.AsString() > "1912"))
        CheckRoundTrip(dt, [&](std::string& s) { handlers.DateFieldGetText(&dt, s, false); },
                       [&](const std::string& s) { handlers.DateFieldSetText(&dt, s); });

    if (TypeSafely([&] { handlers.SecondFldSetText(&sec, in.Text); }) && !sec.IsNull())
        CheckRoundTrip(sec, [&](std::string& s) { handlers.SecondFldGetText(&sec, s, false); },
                       [&](const std::string& s) { handlers.SecondFldSetText(&sec, s); });

    plat::TField& dv = *cds.FieldByName("DV");
    // For the ftDate field a refusal is a finding as well, whereas the text field DT may refuse
    // what is typed.
    fuzz::Check(TypeSafely([&] { handlers.DateFieldSetText(&dv, in.Text); }));
    std::string shown;
    // These calls have no expected result, but they run outside TypeSafely, so even a conversion
    // error or a silent abort would be a finding. YearFieldSetText overwrites YM, which is why it
    // comes after that field's round trip.
    handlers.DateTimeFieldGetText(&dt, shown, true);
    handlers.YearFieldSetText(&ym, in.Text);
    handlers.YearFieldGetText(&ym, shown, true);

    plat::TField& pct = *cds.FieldByName("PCT");
    // Must take any text without an exception. The next check rules out NaN but not infinity.
    handlers.PercentFieldSetText(&pct, in.Text);
    fuzz::Check(!std::isnan(pct.AsFloat()));
    handlers.PercentFieldGetText(&pct, shown, true);
    return 0;
}
