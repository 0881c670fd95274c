/*
 * Turns a code typed into a field into the one chosen in a lookup window, or stores the typed code
 * when no choice comes back. Each public handler reads its company setting to decide whether to
 * look up and in which window. The shared path then prepares the keys, asks the context for the
 * lookup, extracts the chosen code and stores it in the field. Typed text is converted back before
 * it is stored or used as a key.
 */
#include "data/CodeFieldHandlers.h"

#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"

namespace qvx {
namespace {

// WindowNo + 1: the setting "2" opens the window after the configured one.
std::string NextWindow(const std::string& windowNo)
{
    // Window numbers are decimal texts, so "63" becomes "64"; a leading zero would be lost.
    return plat::IntToStr(plat::StrToInt(windowNo) + 1);
}

std::string OrDefault(const std::string& value, const char* fallback)
{
    return value.empty() ? std::string(fallback) : value;
}

bool IsNoKeys(const plat::Variant& keys)
{
    return keys.IsClear() || (keys.Type() == plat::VarType::String && plat::Trim(keys.AsString()).empty());
}

// Row 0, element 0 of a lookup answer: a two-dimensional array, or an array
// of rows. False when the answer holds no element at all.
bool ChosenCode(const plat::Variant& answer, plat::Variant& code)
{
    if (!answer.IsArray() || answer.Bounds(1).Count() <= 0)
        return false;
    // In a two-dimensional answer the first dimension counts rows and the second columns, so the
    // two lower bounds address the first column of the first row.
    if (answer.DimCount() == 2) {
        if (answer.Bounds(2).Count() <= 0)
            return false;
        code = answer.At(answer.LowBound(1), answer.LowBound(2));
        return true;
    }
    const plat::Variant& row = answer.At(answer.LowBound(1)).Deref();
    // An element that is not itself an array is taken as the code, so a flat list of codes works
    // too.
    if (!row.IsArray()) {
        code = row;
        return true;
    }
    if (row.DimCount() != 1 || row.Bounds(1).Count() <= 0)
        return false;
    code = row.At(row.LowBound(1));
    return true;
}

} // namespace

void TCodeFieldHandlers::CustomerFieldSetText(plat::TField* sender, const std::string& text)
{
    const std::string setting = m_context.GetSysInfo("SYS054");
    // Clearing the field or switching the lookup off stores directly, without moving the focus.
    // Any setting other than "1" and "2", including one not made, opens window "61".
    if (text.empty() || setting == "1") {
        sender->SetAsString(ConvertBack(text));
        return;
    }
    LookUpAndStore(sender, text, "COPMA", setting == "2" ? "62" : "61", plat::Variant());
}

void TCodeFieldHandlers::ProviderFieldSetText(plat::TField* sender, const std::string& text,
                                              const std::string& windowNo)
{
    const std::string setting = m_context.GetSysInfo("SYS055");
    if (text.empty() || setting == "1") {
        sender->SetAsString(ConvertBack(text));
        return;
    }
    LookUpAndStore(sender, text, "PURMA", setting == "2" ? NextWindow(windowNo) : windowNo, plat::Variant());
}

void TCodeFieldHandlers::CostFieldSetText(plat::TField* sender, const std::string& text, const std::string& table,
                                          const std::string& windowNo, const plat::Variant& keys)
{
    const std::string setting = m_context.GetSysInfo("SYS056");
    if (text.empty() || setting == "1") {
        sender->SetAsString(ConvertBack(text));
        return;
    }
    // The default is settled before the increment, so an empty windowNo with setting "2" gives
    // "66" and then "67".
    const std::string window = OrDefault(windowNo, "66");
    LookUpAndStore(sender, text, OrDefault(table, "ACTMA"), setting == "2" ? NextWindow(window) : window, keys);
}

void TCodeFieldHandlers::BarCodeFieldSetText(plat::TField* sender, const std::string& text,
                                             const std::string& table, const std::string& windowNo,
                                             const plat::Variant& keys)
{
    if (text.empty()) {
        sender->SetAsString({});
        return;
    }
    const plat::TField* modeField = m_context.GetBarCodeModeField();
    // This lookup uses the typed code alone and ignores the caller's keys. If nothing is chosen,
    // control goes on to the SYS053 handling, which may open a second window.
    if (modeField && modeField->AsString() == "2"
        && StoreChosen(sender, LookUp("INVMH", "01", PrepareKeys(text, plat::Variant())))) {
        // StoreChosen does not move the focus, so it is done here as LookUpAndStore does it.
        sender->FocusControl();
        return;
    }
    const std::string setting = m_context.GetSysInfo("SYS053");
    const std::string window = OrDefault(windowNo, "63");
    if (setting == "3")
        LookUpAndStore(sender, text, OrDefault(table, "INVMB"), window, keys);
    else if (setting == "2")
        LookUpAndStore(sender, text, OrDefault(table, "INVMB"), NextWindow(window), keys);
    else
        // "1", and any setting the company has not made: the code as typed.
        sender->SetAsString(ConvertBack(text));
}

void TCodeFieldHandlers::LookUpAndStore(plat::TField* sender, const std::string& text, const std::string& table,
                                        const std::string& windowNo, const plat::Variant& keys)
{
    // An answer whose chosen code is an empty text still counts as a choice and is stored; the
    // typed code returns only when the answer holds no element.
    if (!StoreChosen(sender, LookUp(table, windowNo, PrepareKeys(text, keys))))
        sender->SetAsString(ConvertBack(text));
    sender->FocusControl();
}

bool TCodeFieldHandlers::StoreChosen(plat::TField* sender, const plat::Variant& answer)
{
    plat::Variant code;
    if (!ChosenCode(answer, code))
        return false;
    // Stored as the lookup returned it, without the conversion that typed text gets.
    sender->SetAsString(plat::VarToStr(code));
    return true;
}

plat::Variant TCodeFieldHandlers::LookUp(const std::string& table, const std::string& windowNo,
                                         const plat::Variant& keys)
{
    return m_context.LookupData(table, windowNo, keys, {}, false, true, 0, {}, {}, {});
}

// The lookup receives an array when no keys or a single value is given: blank keys with typed
// "C01" give ["C01"], and a lone "A" gives ["A"]. When keys are present, the typed text is not
// added to them.
plat::Variant TCodeFieldHandlers::PrepareKeys(const std::string& text, const plat::Variant& keys) const
{
    if (IsNoKeys(keys))
        return plat::Variant::ArrayOf({plat::Variant(ConvertBack(text))});
    if (!keys.IsArray())
        return plat::Variant::ArrayOf({m_context.ConvertValueBack(keys)});
    // Arrays of more than one dimension go to the converter whole, since the loop below indexes a
    // single dimension.
    if (keys.DimCount() != 1)
        return m_context.ConvertValueBack(keys);
    plat::Variant converted = keys;
    for (int i = keys.LowBound(1); i <= keys.HighBound(1); ++i)
        converted.At(i) = m_context.ConvertValueBack(keys.At(i).Deref());
    return converted;
}

std::string TCodeFieldHandlers::ConvertBack(const std::string& text) const
{
    return plat::VarToStr(m_context.ConvertValueBack(plat::Variant(text)));
}

} // namespace qvx
