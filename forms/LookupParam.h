#pragma once

#ifndef QVX_LINE7

#include "platform/core/Variant.h"
#include "platform/rtti/Method.h"

#include <string>

namespace qvx {

// Replaces a value by its conversion (ConvertValueInPlace and
// ConvertDBValueInPlace of the program form).
using TValueConversionEvent = plat::TEvent<plat::Variant&>;

// What the program form writes into and reads from the lookup parameter
// object of a lookup control (GetBaseClassParam, SetReturn). The object
// belongs to the control's own package; this is the part the form uses.
class ILookupParam {
public:
    // Written by GetBaseClassParam in this order.
    virtual void SetDateSeparator(const std::string& separator) = 0;
    virtual void SetDateKind(int dateKind) = 0;
    virtual void SetGroup1Visible(bool visible) = 0;
    virtual void SetGroup2Visible(bool visible) = 0;
    virtual void SetLookupOption(bool option) = 0;
    virtual void SetConvertValue(const TValueConversionEvent& convert) = 0;
    virtual void SetConvertDBValue(const TValueConversionEvent& convert) = 0;
    virtual void SetFormCaption(const std::string& caption) = 0;
    virtual void SetUICodePage(const std::string& codePage) = 0;

    // The value chosen in the control's own lookup window (read by SetReturn).
    virtual plat::Variant ChosenValue() const = 0;
    // Receives the request the form's F2 handling recorded.
    virtual void SetFF2OpenParam(const plat::Variant& request) = 0;

protected:
    ILookupParam() = default;
    ILookupParam(const ILookupParam&) = default;
    ILookupParam& operator=(const ILookupParam&) = default;
    ~ILookupParam() = default;
};

} // namespace qvx

#endif
