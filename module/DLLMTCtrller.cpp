/*
 * Drives one program form for the host. Initialize creates the form, checks the host's version,
 * hands over Manager, announces the form and then puts this class's handlers in place of four form
 * events. Each handler runs the form's saved one before notifying the host. SetParams,
 * SetModeAndRights and RunModal need the form that Initialize created. When the form is destroyed,
 * its return values are copied here and Form becomes null, which the other operations take as
 * closed.
 */
#include "module/DLLMTCtrller.h"

#include "platform/automation/OleCall.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/Dialogs.h"

#include <array>
#include <memory>
#include <utility>

namespace qvx {

namespace {

using plat::TCloseAction;
using plat::TCustomForm;
using plat::Variant;

#ifndef QVX_LINE7
// The host version this module was built against.
constexpr int kDependencyVersion = 8000;

constexpr const char* kProgramTooOld = "This program's version is too old, please update.";
constexpr const char* kHostTooOld = "KestorWorkCenter version too old,please update.";
constexpr const char* kHandshakeFailed = "KestorWorkCenter version too old,please update!";

void ShowVersionMessage(const std::string& text)
{
    plat::MessageDlg(text, plat::TMsgDlgType::mtError, plat::mbOK, 0);
}

// The answer is compared as a floating-point number, so 8000.5 already counts as newer than 8000.
double HostVersion(const Variant& manager)
{
    return plat::CallMethod(manager, "DependencyVersion").AsFloat();
}
#endif

// Host flag absent → form bit cleared; 0x02 and 0x08 map crosswise, and bit 8
// belongs to the form alone.
constexpr std::array<std::pair<std::int32_t, THostRights>, 8> kHostRightBits{{
    {0x01, 1u << 0},
    {0x02, 1u << 3},
    {0x04, 1u << 2},
    {0x08, 1u << 1},
    {0x10, 1u << 4},
    {0x20, 1u << 5},
    {0x40, 1u << 6},
    {0x80, 1u << 7},
}};

// Only takes rights away: a flag that is present never sets a bit, so a later call with more flags
// does not restore what an earlier one cleared. With rights 0xFD, flag 0x02 is missing and bit 3
// is cleared, turning 0x1FF into 0x1F7.
THostRights ApplyHostRights(THostRights hostRights, std::int32_t rights)
{
    for (auto [flag, bit] : kHostRightBits)
        if (!(rights & flag))
            hostRights = THostRights(hostRights & ~bit);
    return hostRights;
}

struct TRunModeOfHost {
    std::uint8_t RunMode = 0;
    bool TakesParam = false;
};

// Host codes and form run modes part ways after 8: host 10 becomes 9 and host 12 becomes 10. An
// unlisted code such as 6 gives run mode 0 without a parameter.
TRunModeOfHost RunModeOfHostCode(std::int32_t mode)
{
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return {std::uint8_t(mode), false};
    case 7:
    case 8:
        return {std::uint8_t(mode), true};
    case 10:
        return {9, true};
    case 12:
        return {10, false};
#ifndef QVX_LINE7
    case 13:
        return {11, false};
#endif
    default:
        return {};
    }
}

// Any address inside this library names its file.
const void* AddressInThisModule()
{
    return reinterpret_cast<const void*>(&RegisterDLLMTCtrller);
}

} // namespace

// The hooked events of the form are bound to this object, so the form must not outlive it.
TDLLMTCtrller::~TDLLMTCtrller()
{
    if (Form)
        CloseForm(0);
}

// Without a form the caller's text stays as it was.
void TDLLMTCtrller::GetReturnText(std::u16string& text)
{
    if (Form)
        text = plat::ToUtf16(Form->ReturnText, plat::AnsiCodePage());
}

bool TDLLMTCtrller::GetVisible() const
{
    return Form && Form->AsForm().Visible();
}

void TDLLMTCtrller::SetVisible(bool value)
{
    if (!Form)
        return;
    TCustomForm& form = Form->AsForm();
    form.SetVisible(value);
    if (!value)
        return;
    if (form.WindowState() == plat::TWindowState::wsMinimized)
        form.SetWindowState(plat::TWindowState::wsNormal);
    if (plat::IWidgetPeer* peer = form.Peer())
        peer->BringToFront();
}

plat::HWND TDLLMTCtrller::GetHandle()
{
    return Form ? Form->AsForm().Handle() : 0;
}

// A form that failed the version handshake stays unhooked, and a further
// Initialize checks the host again before anything starts it.
std::int32_t TDLLMTCtrller::Initialize(const Variant& params)
{
    if (!Form)
        CreateForm();
    // A repeated call on a hooked form skips the handshake and goes straight to StartProgram.
    if (!m_hooked) {
        AcceptHost();
        // The host may have closed the form on notification 256.
        if (!Form)
            return -1;
        HookForm();
    }
    return Form->StartProgram(params) ? 0 : -1;
}

void TDLLMTCtrller::SetProgram(TfrmRadicalClass formClass, std::string moduleFileName)
{
    m_formClass = formClass;
    m_moduleFileName = std::move(moduleFileName);
}

void TDLLMTCtrller::CreateForm()
{
    // A class given through SetProgram takes precedence over the global one.
    const TfrmRadicalClass formClass = m_formClass ? m_formClass : frmRadicalClass;
    if (!formClass)
        RaiseClassNotAssigned("frmRadicalClass");
    Form = formClass();
    Form->SetModuleFileName(m_moduleFileName.empty() ? plat::ModuleFileName(AddressInThisModule())
                                                     : m_moduleFileName);
}

void TDLLMTCtrller::AcceptHost()
{
#ifndef QVX_LINE7
    CheckHostVersion();
#endif
    // The form gets Manager before the host hears of it, so a host reacting to the notification
    // meets a form that already has it.
    Form->SetManager(Manager);
    DoFormCreated();
}

#ifndef QVX_LINE7
// Only a host answering exactly kDependencyVersion passes.
void TDLLMTCtrller::CheckHostVersion()
{
    try {
        if (kDependencyVersion < HostVersion(Manager)) {
            ShowVersionMessage(kProgramTooOld);
            throw plat::Exception(kProgramTooOld);
        }
        if (kDependencyVersion > HostVersion(Manager)) {
            ShowVersionMessage(kHostTooOld);
            throw plat::Exception(kHostTooOld);
        }
    } catch (const std::exception& error) {
        // A std::exception from the version call itself ends here too, with its text appended to
        // the message.
        ShowVersionMessage(kHandshakeFailed);
        throw plat::Exception(std::string(kHandshakeFailed) + error.what());
    }
}
#endif

void TDLLMTCtrller::HookForm()
{
    // Hooking twice would save these handlers as the form's own, and each would then call itself
    // without end.
    m_hooked = true;
    TCustomForm& form = Form->AsForm();
    SavedOnShow = std::exchange(form.OnShow, plat::TNotifyEvent::Bind<&TDLLMTCtrller::DoFormShow>(this));
    SavedOnHide = std::exchange(form.OnHide, plat::TNotifyEvent::Bind<&TDLLMTCtrller::DoFormHide>(this));
    SavedOnDestroy = std::exchange(form.OnDestroy, plat::TNotifyEvent::Bind<&TDLLMTCtrller::DoFormDestroy>(this));
    SavedOnClose = std::exchange(form.OnClose, plat::TCloseEvent::Bind<&TDLLMTCtrller::DoFormClose>(this));
}

std::int32_t TDLLMTCtrller::SetParams(const Variant& params)
{
    if (!Form || !params.IsArray())
        return -1;
    try {
        // Element 1 is either plain text or a pair of text and value. A pair of "A01" and 5 sets
        // both fields; "A01" alone sets the text and keeps the earlier value.
        const Variant& param = params.At(1);
        if (param.IsArray()) {
            // Both parts are read before either is stored, so a failing conversion leaves the form
            // unchanged.
            std::string text = param.At(0).AsString();
            Variant value = param.At(1);
            Form->ProgramParamText = std::move(text);
            Form->ProgramParamValue = std::move(value);
        } else {
            Form->ProgramParamText = param.AsString();
        }
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

std::int32_t TDLLMTCtrller::SetModeAndRights(std::int32_t mode, std::int32_t rights, const Variant& modeParam)
{
    if (!Form)
        return -1;
    Form->HostRights = ApplyHostRights(Form->HostRights, rights);
    // Runs before RunMode is assigned, so the form still sees its previous mode here.
    Form->AfterRightsSet();
    TRunModeOfHost runMode = RunModeOfHostCode(mode);
    Form->RunMode = runMode.RunMode;
    // Modes without a parameter leave an earlier RunModeParam in place.
    if (runMode.TakesParam)
        Form->RunModeParam = modeParam;
    return 0;
}

// The form's own close handling runs when its modal loop ends; closing it
// here as well frees it at once, whatever close action it chose.
void TDLLMTCtrller::RunModal(Variant& result)
{
    if (!Form)
        return;
    Form->AsForm().ShowModal();
    // The form may have been destroyed during the modal loop; the value then comes from the copy
    // made in DoFormDestroy.
    result = Form ? Form->ReturnValue : ReturnValue;
    CloseForm(0);
}

void TDLLMTCtrller::CloseForm(std::int32_t silent)
{
    // Stops handlers that run during destruction from freeing the form a second time.
    if (!Form || m_formDestroying || Form->AsForm().HasState(plat::csDestroying))
        return;
    // Form can be null by the time Free is called, so the reference is taken now.
    TCustomForm& form = Form->AsForm();
    // Any nonzero value skips the close handlers and their notification, but the form is still
    // freed.
    if (silent == 0) {
        TCloseAction action = TCloseAction::caHide;
        DoFormClose(&form, action);
        // The close handlers may have freed the form already.
        if (!Form || m_formDestroying)
            return;
    }
    // A hooked form empties Form in DoFormDestroy, and the host may free the
    // controller on the 304 that follows: touch nothing after Free.
    if (!m_hooked)
        FormGone();
    form.Free();
}

std::int32_t TDLLMTCtrller::GetProgramInfo(Variant& info)
{
    if (!Form)
        return -1;
    std::string programID;
    Form->GetProgramID(programID);
    // The bounds are inclusive, giving four elements, 0 to 3.
    Variant result = Variant::CreateArray({{0, 3}});
    result.At(0) = Form->UserID();
    result.At(1) = Form->CompanyID();
    result.At(2) = plat::UpperCase(programID);
    result.At(3) = Form->ProgramName();
    // Assigned last, so an exception while collecting the values leaves the caller's info
    // untouched.
    info = std::move(result);
    return 0;
}

bool TDLLMTCtrller::IsFormClosed() const
{
    return Form == nullptr;
}

void TDLLMTCtrller::DoFormShow(plat::TObject* sender)
{
    SavedOnShow(sender);
    TDLLBaseController::DoFormShow(sender);
}

void TDLLMTCtrller::DoFormHide(plat::TObject* sender)
{
    SavedOnHide(sender);
    TDLLBaseController::DoFormHide(sender);
}

void TDLLMTCtrller::DoFormClose(plat::TObject* sender, TCloseAction& action)
{
    // The form's handler chooses the action before the host is told; the notification carries only
    // the code, not the action.
    SavedOnClose(sender, action);
    TDLLBaseController::DoFormClose(sender, action);
}

// The form is empty again before 304 goes out, so that a host may free the
// controller from its notification handler.
void TDLLMTCtrller::DoFormDestroy(plat::TObject* sender)
{
    if (!Form)
        return;
    // Set before Hide and the saved handler run, because either may lead back into CloseForm.
    m_formDestroying = true;
    try {
        // The hide that precedes destruction.
        Form->AsForm().Hide();
        // Copied while the form still exists, since the host and RunModal may read these values
        // after it is gone.
        ReturnCode = Form->ReturnCode;
        ReturnValue = Form->ReturnValue;
        SavedOnDestroy(sender);
    } catch (...) {
        // A throwing handler still leaves the controller without a form, but the host gets no
        // destroy notification.
        FormGone();
        throw;
    }
    FormGone();
    TDLLBaseController::DoFormDestroy(sender);
}

// Returns to the state before CreateForm, so a later Initialize builds and hooks a new form.
// ReturnCode and ReturnValue are kept for the host.
void TDLLMTCtrller::FormGone()
{
    Form = nullptr;
    m_hooked = false;
    m_formDestroying = false;
    SavedOnShow.Clear();
    SavedOnHide.Clear();
    SavedOnDestroy.Clear();
    SavedOnClose.Clear();
}

TDLLBaseController* NewProgramController(TfrmRadicalClass formClass, const void* addressInModule)
{
    // The unique_ptr frees the controller if finding the module's file name throws; after release
    // the caller owns it.
    auto controller = std::make_unique<TDLLMTCtrller>();
    controller->SetProgram(formClass, plat::ModuleFileName(addressInModule));
    return controller.release();
}

void RegisterDLLMTCtrller()
{
    // These controllers get no SetProgram call here, so unless one follows, CreateForm uses
    // frmRadicalClass and this library's own file name.
    DLLControllerClass = [] () -> TDLLBaseController* { return new TDLLMTCtrller; };
}

} // namespace qvx
