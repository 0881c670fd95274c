/*
 * Publishes a session's services to programs as named automation methods. The constructor binds
 * the names to lambdas, which answer directly or pass the unwrapped arguments to a private method,
 * a service object's factory or the session. They share one HostSession, which holds the login,
 * the server connection, script mode and the program runner. Starting another program needs a
 * runner in that session and a login that matches its user and company.
 */
#include "host/Manager.h"

#include "host/HelpForm.h"
#include "host/HostServiceObjects.h"
#include "host/HostSession.h"
#include "host/ModuleRunner.h"
#include "platform/automation/OleCall.h"
#include "platform/core/Exception.h"

namespace kestor {

namespace {

std::string Element(const plat::Variant& array, int offset)
{
    // Offset 2 needs at least three elements; a shorter array, or a value that is no array, gives
    // an empty string, so callers need no bounds checks.
    if (!array.IsArray() || array.HighBound(1) - array.LowBound(1) < offset)
        return {};
    return array.At(array.LowBound(1) + offset).AsString();
}

} // namespace

TManager::TManager(std::shared_ptr<HostSession> session)
    : m_session(std::move(session))
{
    DefineMethod("DependencyVersion", 0, [](Args&) { return plat::Variant(kDependencyVersion); });
    DefineMethod("Connect", 0, [this](Args&) {
        m_session->Connect();
        return plat::Variant();
    });
    DefineMethod("CallHelp", 1, [this](Args& a) {
        CallHelp(a[0].Deref());
        return plat::Variant();
    });
    DefineMethod("GetMessage", 2, [this](Args& a) { return GetMessage(a[0].Deref().AsString(), a[1].Deref().AsString()); });
    DefineMethod("Com_Validator", 0, [this](Args&) { return plat::Variant(CreateValidator(m_session)); });
    DefineMethod("Com_F2Window", 0, [this](Args&) { return plat::Variant(CreateF2Window(m_session)); });
    DefineMethod("Com_Counter", 0, [this](Args&) { return plat::Variant(CreateCounter(m_session)); });
    DefineMethod("ExecWork", 5, [this](Args& a) {
        // The fifth argument is handed on as a writable reference, which takes the program's
        // result.
        return plat::Variant(ExecWork(a[0].Deref(), a[1].Deref(), a[2].Deref(), a[4].Deref()));
    });
}

TManager::~TManager()
{
    // The help form is created without an owner, so it is freed here.
    if (m_help)
        m_help->Free();
}

plat::Variant TManager::GetMessage(const std::string& type, const std::string& code)
{
    std::vector<plat::Variant> args{type, code};
    if (m_session->EnglishTexts())
        args.emplace_back("437");
    return plat::CallMethod(m_session->Host(), "GetMessage", std::move(args));
}

void TManager::CallHelp(const plat::Variant& request)
{
    const std::string entry = Element(request, 0) + " " + Element(request, 1);
    m_session->Log("help " + entry);
    // Script mode only records the request, so no window opens.
    if (m_session->ScriptMode) {
        m_session->HelpRequests.push_back(entry);
        return;
    }
    if (!m_help)
        m_help = new THelpForm(nullptr, m_session->Installation().ClientPath, m_session->Installation().UICodePage);
    m_help->LoadPage(Element(request, 0), Element(request, 1));
    m_help->Show();
    m_help->BringToFront();
}

int TManager::ExecWork(const plat::Variant& login, const plat::Variant& param, const plat::Variant& options,
                       plat::Variant& result)
{
    // A session made by CreateStandAloneManager starts without a runner and gets this answer.
    if (!m_session->Runner)
        return kStatusUnexpected;
    // The login is the calling program's own; another user's or company's
    // would run on this session's ticket.
    if (Element(login, 0) != m_session->User() || Element(login, 1) != m_session->Company())
        return kStatusNoRight;
    // The run mode is the second element of a zero-based array; without an array, with fewer
    // elements or with an empty value it is 0.
    const plat::Variant mode = options.IsArray() && options.HighBound(1) >= 1 ? options.At(options.LowBound(1) + 1)
                                                                             : plat::Variant(0);
    RunRequest request;
    request.ProgramId = Element(login, 2);
    request.Param = param;
    request.RunMode = mode.IsClear() ? 0 : mode.AsInt();
    return m_session->Runner->Start(request, result);
}

plat::DispatchRef CreateStandAloneManager()
{
    return std::make_shared<TManager>(std::make_shared<HostSession>(HostInstallation::Read()));
}

} // namespace kestor
