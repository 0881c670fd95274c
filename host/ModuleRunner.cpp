/*
 * Starts programs held in shared libraries and keeps them until their forms are closed. A start
 * finds the library, asks the server for the rights, loads the library, obtains its controller and
 * lets Drive initialize and show it. The server is asked before loading, so a refused program's
 * code is not run. Started programs stay in m_programs, from which Reap frees those whose form is
 * closed; it runs after a modal or failed run and at the end of CloseAll.
 */
#include "host/ModuleRunner.h"

#include "host/HostSession.h"
#include "host/PlainName.h"
#include "module/DLLFunc.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"

#include <filesystem>

namespace kestor {

namespace {

constexpr std::size_t kMaxProgramIdLength = 20;

bool ValidProgramId(const std::string& id)
{
    return IsPlainName(id, kMaxProgramIdLength, "_");
}

std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        // Empty fields are kept so that positions hold: "a,,b" gives "a", "" and "b", and an empty
        // text gives one empty field.
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

std::string ShellFolder()
{
    return std::filesystem::path(plat::ExecutableFileName()).parent_path().string() + "/";
}

// Installed, `kestor` is in the programs' folder and the modules are with
// the shell's own libraries in the library folder; in the build tree the
// two are one folder.
std::string LibraryFolder()
{
    // An address inside this code identifies the loaded file that contains it, where
    // ExecutableFileName names the program.
    return plat::ExtractFilePath(plat::ModuleFileName(reinterpret_cast<const void*>(&LibraryFolder)));
}

} // namespace

// Fields 3 to 5, counted from 0, decide by their second character: a 'Y' in one of them gives
// 0xFF, none gives 0xFF & ~0x08 = 0xF7. So "a,b,c,NN,NY,NN" yields 0xFF and "a,b,c,NN,YN,NN"
// yields 0xF7. Text with fewer than six fields also yields 0xFF.
std::int32_t HostRightsFromPowerData(const std::string& powerData)
{
    constexpr std::int32_t kAll = 0xFF;
    constexpr std::int32_t kModify = 0x08;
    const auto fields = Fields(powerData);
    if (powerData.empty() || fields.size() < 6)
        return kAll;
    for (std::size_t field = 3; field <= 5; ++field)
        if (fields[field].size() >= 2 && fields[field][1] == 'Y')
            return kAll;
    return kAll & ~kModify;
}

ModuleRunner::ModuleRunner(HostSession& session, plat::Variant manager)
    : m_session(session)
    , m_manager(std::move(manager))
{
}

ModuleRunner::~ModuleRunner()
{
    CloseAll();
}

std::string ModuleRunner::FindModule(const std::string& programId) const
{
    // The ID becomes part of a path, so it is checked first; "abc1" is then looked for as
    // "libABC1C.so".
    if (!ValidProgramId(programId))
        return {};
    const std::string file = "lib" + plat::UpperCase(programId) + "C.so";
    // The installation's folders are searched first and the first hit wins. The file name is
    // appended directly, so each folder must end with a separator.
    std::vector<std::string> folders = m_session.Installation().WorkDLLPaths;
    folders.push_back(ShellFolder());
    folders.push_back(LibraryFolder());
    for (const std::string& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder + file, error))
            return folder + file;
    }
    return {};
}

plat::Variant ModuleRunner::StartParams(const std::string& programId) const
{
    const HostInstallation& installation = m_session.Installation();
    // One row with the columns 0 to 4. The server list must not be empty, since front() is taken
    // from it.
    plat::Variant extra = plat::Variant::CreateArray({{0, 0}, {0, 4}});
    extra.At(0, 0) = programId;
    extra.At(0, 1) = installation.ClientPath;
    extra.At(0, 2) = installation.UICodePage;
    extra.At(0, 3) = installation.Servers.front();
    extra.At(0, 4) = installation.ServerPort;
    return plat::Variant::ArrayOf({m_session.User(), m_session.Company(), m_session.Database(),
                                   plat::Variant(std::int64_t(HostWindow)), extra});
}

int ModuleRunner::Start(const RunRequest& request, plat::Variant& result)
{
    const std::string id = plat::UpperCase(request.ProgramId);
    const std::string file = FindModule(id);
    if (file.empty()) {
        m_session.Log("start " + request.ProgramId + ": no module lib" + id + "C.so");
        return kStatusNoModule;
    }
    std::int32_t rights = 0;
    try {
        const ProgramAccess access = m_session.CheckProgram(id);
        if (access.Code != 0) {
            m_session.Log("start " + id + ": the server refused the program (code " + std::to_string(access.Code) + ")");
            return kStatusNoRight;
        }
        rights = HostRightsFromPowerData(access.PowerData);
    } catch (const std::exception& e) {
        m_session.Log("start " + id + ": rights not read: " + e.what());
        return kStatusRightsFailed;
    }

    auto program = std::make_unique<Program>();
    program->Id = id;
    if (!program->Library.Load(file)) {
        m_session.Log("start " + id + ": " + program->Library.LastError());
        return kStatusLoadFailed;
    }
    auto getController = program->Library.SymbolAs<qvx::TGetControllerFunction>(qvx::kGetControllerExport);
    if (!getController) {
        m_session.Log("start " + id + ": " + program->Library.LastError());
        return kStatusLoadFailed;
    }
    try {
        program->Controller = getController();
    } catch (const std::exception& e) {
        m_session.Log("start " + id + ": GetController: " + e.what());
        return kStatusLoadFailed;
    }
    // Refers to the Program itself and not to its slot in the vector: a modal program may start
    // another through ExecWork, and that push_back can move the slots but not the Program.
    Program& running = *program;
    m_programs.push_back(std::move(program));
    const int status = Drive(running, request, rights, result);
    // A program shown without a modal loop stays listed; a modal one has ended and a failed one
    // was closed by Drive, so Reap can free them now.
    if (status != kStatusStarted || request.Modal)
        Reap();
    return status;
}

int ModuleRunner::Drive(Program& program, const RunRequest& request, std::int32_t rights, plat::Variant& result)
{
    qvx::TDLLBaseController& controller = *program.Controller;
    const std::string id = program.Id;
    controller.Manager = m_manager;
    // The ID is captured by value because the handler outlives this call when the program stays
    // open.
    controller.OnNotify = [this, id](std::int32_t code, qvx::TDLLBaseController*) {
        m_session.Log("notify " + id + " " + std::to_string(code));
    };
    try {
        if (controller.Initialize(StartParams(id)) != 0) {
            m_session.Log("start " + id + ": Initialize failed");
            // Closes the form so that Reap, which Start calls after a failure, can find the
            // program closed and free it.
            controller.CloseForm(1);
            return kStatusInitFailed;
        }
        controller.SetModeAndRights(request.RunMode, rights, plat::Variant());
        if (!request.Param.IsClear())
            controller.SetParams(plat::Variant::ArrayOf({id, request.Param}));
    } catch (const std::exception& e) {
        m_session.Log("start " + id + ": Initialize: " + e.what());
        controller.CloseForm(1);
        return kStatusInitFailed;
    }
    m_session.Log("start " + id + (request.Modal ? " modal" : "") + " rights " + std::to_string(rights));
    try {
        if (request.Modal)
            controller.RunModal(result);
        else
            controller.SetVisible(true);
    } catch (const std::exception& e) {
        m_session.Log("run " + id + ": " + e.what());
        controller.CloseForm(1);
        return kStatusUnexpected;
    }
    if (request.Modal)
        m_session.Log("end " + id + " result " + result.AsString());
    return kStatusStarted;
}

bool ModuleRunner::AnyOpen() const
{
    for (const auto& program : m_programs)
        if (!program->Controller->IsFormClosed())
            return true;
    return false;
}

void ModuleRunner::Free(Program& program)
{
    // The controller came from the library, so it is deleted while the library's code is still
    // loaded.
    delete program.Controller;
    program.Controller = nullptr;
    program.Library.Unload();
}

void ModuleRunner::Reap()
{
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        if ((*it)->Controller->IsFormClosed()) {
            // The return code is read before Free deletes the controller.
            m_session.Log("closed " + (*it)->Id + " return code " + std::to_string((*it)->Controller->ReturnCode));
            Free(**it);
            it = m_programs.erase(it);
        } else {
            ++it;
        }
    }
}

void ModuleRunner::CloseAll()
{
    // This loop only closes forms, with 0 where the failure paths in Drive pass 1; removing
    // programs from the list is left to Reap.
    for (const auto& program : m_programs)
        if (!program->Controller->IsFormClosed())
            program->Controller->CloseForm(0);
    Reap();
}

} // namespace kestor
