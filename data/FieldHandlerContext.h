#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

namespace plat {
class TField;
}

namespace qvx {

// What the field handlers need of the data module that publishes them: the
// company's date settings, the system settings, the form's code-page
// conversions and the broker's messages and lookups. TdmRadical implements it
// by forwarding to its form and broker; tests implement it with a recorder.
class IFieldHandlerContext {
public:
    virtual ~IFieldHandlerContext() = default;

    // SYS001 (1..5) and SYS002, as the data module holds them. (Get… so
    // that a data module with DateKind and DateSeparator members can be the
    // context itself.)
    virtual int GetDateKind() const = 0;
    virtual std::string GetDateSeparator() const = 0;
    // A company system setting ("SYS053" .. "SYS056" for the code handlers);
    // "" when absent.
    virtual std::string GetSysInfo(const std::string& name) const = 0;
    // The field whose text "2" sends bar codes to the stock-unit lookup
    // first; none by default.
    virtual plat::TField* GetBarCodeModeField() const = 0;

    // Database code page to display code page, and back. ConvertValueBack
    // never raises.
    virtual plat::Variant ConvertValue(const plat::Variant& value) const = 0;
    virtual plat::Variant ConvertValueBack(const plat::Variant& value) const = 0;

    // The broker's coded message with one empty argument (abort on cancel,
    // default button OK). The handlers raise the silent abort themselves
    // after a refusal.
    virtual void ShowCodedMessage(const std::string& type, const std::string& code) = 0;
    // The broker's lookup request; the chosen rows, or anything that is not
    // an array when nothing was chosen or the service is missing.
    virtual plat::Variant LookupData(const std::string& table, const std::string& windowNo, const plat::Variant& keys,
                                     const std::string& text, bool option3, bool option9, std::intptr_t handle,
                                     const std::string& text11, const std::string& text12,
                                     const std::string& text13) = 0;

    // The day whose year decides whether 29 February is a month-day.
    virtual plat::TDateTime Today() const { return plat::Date(); }
};

// Whether a validate handler checks the field: its dataset edits or inserts
// and the value about to be stored is not empty.
bool ChecksFieldValue(const plat::TField& field);
// Shows the "E" message code with one empty argument, then raises the silent
// abort.
[[noreturn]] void RefuseFieldValue(IFieldHandlerContext& context, const std::string& code);

} // namespace qvx
