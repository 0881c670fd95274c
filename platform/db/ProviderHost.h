#pragma once

#include "platform/automation/DispatchObject.h"
#include "platform/db/Provider.h"

#include <map>
#include <memory>
#include <string>

namespace plat {

// An automation object that serves named providers through the members
// AS_GetProviderNames, AS_GetRecords, AS_ApplyUpdates and AS_DataRequest
// (docs/data-packets.md). An application server object derives from it and
// defines its own members beside them.
class TProviderHost : public DispatchObject {
public:
    TProviderHost();
    ~TProviderHost() override;

    void AddProvider(const std::string& name, std::shared_ptr<IProvider> provider);
    // Raises EOleError "Provider 'NAME' not found" (names compare without regard to case).
    IProvider& Provider(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<IProvider>> m_providers; // by upper-case name
    std::map<std::string, std::string> m_names; // upper-case -> as added
};

} // namespace plat
