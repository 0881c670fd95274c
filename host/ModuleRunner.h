#pragma once

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Variant.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvx {
class TDLLBaseController;
}

namespace kestor {

class HostSession;

// ExecWork's status: 0 started, negative when the program could not run.
enum : int {
    kStatusStarted = 0,
    kStatusNoModule = -1,     // no module file for the program
    kStatusLoadFailed = -2,   // the file is no loadable module or has no GetController
    kStatusRightsFailed = -4, // the program server could not be asked for the rights
    kStatusNoRight = -5,      // the server refused the user this program
    kStatusInitFailed = -6,   // Initialize failed or raised
    kStatusUnexpected = -7,
};

// Host rights flags (SetModeAndRights) from the rights text "POWER_DATA":
// every flag, except that 0x08 (modify) needs a modify right on the user's
// own, the group's or other users' records (field 3, 4 or 5, character 2,
// "Y"). An empty or short text keeps every flag: the form decides on the
// rights it decodes itself.
std::int32_t HostRightsFromPowerData(const std::string& powerData);

struct RunRequest {
    std::string ProgramId;
    plat::Variant Param;  // for SetParams when not empty
    std::int32_t RunMode = 0;
    bool Modal = false;
};

// Loads programs' modules and drives their controllers (docs/host.md).
class ModuleRunner {
public:
    ModuleRunner(HostSession& session, plat::Variant manager);
    ~ModuleRunner();
    ModuleRunner(const ModuleRunner&) = delete;
    ModuleRunner& operator=(const ModuleRunner&) = delete;

    // lib<PROGRAMID>C.so in the WorkDLLPath folders, then beside the shell;
    // empty when there is none (or the ID could name another path).
    std::string FindModule(const std::string& programId) const;
    // Starts the program; a modal one has ended when this returns (result
    // holds its return value), a modeless one runs until its form closes.
    int Start(const RunRequest& request, plat::Variant& result);
    bool AnyOpen() const;
    // Frees the controllers whose forms have gone and unloads their modules.
    void Reap();
    // Closes every program still open (CloseForm 0), then reaps.
    void CloseAll();

    plat::HWND HostWindow = 0;

private:
    struct Program {
        std::string Id;
        plat::TDynamicLibrary Library;
        qvx::TDLLBaseController* Controller = nullptr;
    };

    int Drive(Program& program, const RunRequest& request, std::int32_t rights, plat::Variant& result);
    plat::Variant StartParams(const std::string& programId) const;
    static void Free(Program& program);

    HostSession& m_session;
    plat::Variant m_manager;
    std::vector<std::unique_ptr<Program>> m_programs;
};

} // namespace kestor
