#pragma once

#include "platform/automation/DispatchObject.h"

#include <memory>

namespace kestor {

class HostSession;
class THelpForm;

inline constexpr const char* kManagerProgId = "KestorWorkCenter.Manager";
inline constexpr int kDependencyVersion = 8000;

// The host automation object the shell lends every program
// ("KestorWorkCenter.Manager", docs/host.md). Messages, program rows,
// settings and lookups come from the application server's host services;
// ExecWork starts another program through the shell's runner.
class TManager : public plat::DispatchObject {
public:
    explicit TManager(std::shared_ptr<HostSession> session);
    ~TManager() override;
    TManager(const TManager&) = delete;
    TManager& operator=(const TManager&) = delete;

    // The help window, once a program asked for help outside script mode.
    THelpForm* HelpWindow() const { return m_help; }

private:
    plat::Variant GetMessage(const std::string& type, const std::string& code);
    void CallHelp(const plat::Variant& request);
    int ExecWork(const plat::Variant& login, const plat::Variant& param, const plat::Variant& options,
                 plat::Variant& result);

    std::shared_ptr<HostSession> m_session;
    THelpForm* m_help = nullptr;
};

// A Manager of the installation in the machine store, not logged in: what a
// stand-alone program form gets by ProgID. Connect reaches the server.
plat::DispatchRef CreateStandAloneManager();

} // namespace kestor
