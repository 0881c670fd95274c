#pragma once

#include "environment/ConvertTypes.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

namespace qvx {

// What a broker needs of the form that owns it. The program base form offers
// it; a broker whose owner does not is served as if by a form without caption
// and window, in normal lookup mode, on the GB code page without conversion.
class IBrokerForm {
public:
    // The caption of coded-message dialogs.
    virtual std::string BrokerCaption() const = 0;
    // The handle given to lookups and to the host when a program is started.
    virtual std::intptr_t BrokerWindowHandle() = 0;

    // 0 normal, 1 record the request, 2 replay the preset result.
    virtual int LookupMode() const = 0;
    virtual void SetRecordedLookupRequest(const plat::Variant& request) = 0;
    virtual plat::Variant PresetLookupResult() const = 0;
    // Membership of the form's RightsSet (0 to 63).
    virtual bool HasRight(int member) const = 0;

    // Called after every coded message the broker showed.
    virtual void AfterMessage() = 0;

    virtual const std::string& GetUICodePage() const = 0;
    virtual const std::string& GetOSCodePage() const = 0;
    virtual TConvertType GetUIConvertType() const = 0;

protected:
    IBrokerForm() = default;
    IBrokerForm(const IBrokerForm&) = default;
    IBrokerForm& operator=(const IBrokerForm&) = default;
    ~IBrokerForm() = default;
};

} // namespace qvx
