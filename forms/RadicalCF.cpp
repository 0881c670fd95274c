/*
 * Carries a program form from creation to close. FormCreate makes the broker and, without a host,
 * feeds StartProgram from the environment; a host calls StartProgram itself. StartProgram puts the
 * login into the broker, binds the services, loads the rights, then localises form and data
 * module, so each stage finds what the one before stored. Function keys reach the virtual DoF2Key
 * family from FormKeyDown or as messages through WndProc, and m_lookupMode tells the broker
 * whether an F2 lookup is shown, recorded or replayed. A failed stand-alone start sets
 * StartFailed, which FormPaint turns into a close.
 */
#include "forms/RadicalCF.h"

#include "controls/LookupMessage.h"
#include "data/Brokers.h"
#include "data/FileProperties.h"
#include "data/RadicalCD.h"
#include "environment/LibRTTI.h"
#include "environment/PivotraINI.h"
#include "language/CodeConverter.h"
#include "language/LangCommon.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dbctrls/WwDBGrid.h"

#ifndef QVX_LINE7
#include "forms/LookupParam.h"
#endif

#include <filesystem>

namespace qvx {

using namespace plat;

namespace {

// These messages carry the target control's pointer in LParam. WndProc consumes them, so the
// inherited window procedure does not see them.
constexpr unsigned kF2Message = WM_LOOKUPREQUEST;
constexpr unsigned kF3Message = WM_USER + 11;
constexpr unsigned kF4Message = WM_USER + 12;
constexpr unsigned kF11Message = WM_USER + 13;

bool IsGrid(const TControl* control)
{
    // The cast of a null pointer gives null, so a control without a parent simply counts as not
    // being in a grid.
    return dynamic_cast<const TCustomGrid*>(control) != nullptr;
}

// The control or its parent is a grid: grids keep Enter and F2 to themselves.
bool InGrid(const TWinControl* control)
{
    return control && (IsGrid(control) || IsGrid(control->Parent()));
}

void FocusIfPossible(TWinControl* control)
{
    // Null is accepted because callers pass ActiveControl or the result of a failed cast. A
    // control sitting in a grid is left alone.
    if (control && !IsGrid(control->Parent()) && control->CanFocus())
        control->SetFocus();
}

// Element i of the start parameters; empty where the array has none.
Variant StartParam(const Variant& params, int i)
{
    // The array's own bounds decide: with elements 0 to 4, index 5 gives an empty Variant instead
    // of reaching At.
    if (!params.IsArray() || params.DimCount() != 1 || i < params.LowBound(1) || i > params.HighBound(1))
        return {};
    return params.At(i);
}

int UpperBound(const Variant& params)
{
    // Anything but a one-dimensional array gives -1, which fails StartProgram's test for at least
    // 4.
    return params.IsArray() && params.DimCount() == 1 ? params.HighBound(1) : -1;
}

std::string RequiredEnv(const char* name)
{
    const std::string value = GetEnv(name);
    // StartStandAlone catches this exception and shows its text, so the name of the variable is
    // part of the message.
    if (value.empty())
        throw Exception(std::string("The stand-alone start needs the login setting ") + name);
    return value;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ignored;
    // Compares the files themselves, so two spellings of a path or a link still match. On an
    // error, such as a missing file, the result is false and IsHosted takes the form as hosted.
    return std::filesystem::equivalent(a, b, ignored);
}

} // namespace

const TClassInfo& TfrmRadical::StaticClass()
{
    auto builder = TClassBuilder<TfrmRadical, TQVForm>("TfrmRadical");
    builder.Method<&TfrmRadical::FormCreate>("FormCreate")
        .Method<&TfrmRadical::FormDestroy>("FormDestroy")
        .Method<&TfrmRadical::FormClose>("FormClose")
        .Method<&TfrmRadical::FormKeyDown>("FormKeyDown")
        .Method<&TfrmRadical::FormKeyPress>("FormKeyPress")
        .Method<&TfrmRadical::FormPaint>("FormPaint")
        .Method<&TfrmRadical::FormResize>("FormResize")
        .Method<&TfrmRadical::FormShow>("FormShow");
#ifndef QVX_LINE7
    builder.Method<&TfrmRadical::GetBaseClassParam>("GetBaseClassParam").Method<&TfrmRadical::SetReturn>("SetReturn");
#endif
    // Build runs on the first call only; later calls return the same class information.
    static const TClassInfo& info = builder.Build();
    return info;
}

TfrmRadical::TfrmRadical(TComponent* owner)
    : TQVForm(owner)
{
}

TfrmRadical::~TfrmRadical() = default;

// An override is also reached from GetBaseClassParam and SetReturn, in lookup mode 1 or 2, and
// there control is null when the child is no window control.
void TfrmRadical::DoF2Key(std::uint16_t&, TWinControl* control)
{
    FocusIfPossible(control);
}

void TfrmRadical::DoF3Key(std::uint16_t&, TWinControl* control)
{
    FocusIfPossible(control);
}

void TfrmRadical::DoF4Key(std::uint16_t&, TWinControl* control)
{
    FocusIfPossible(control);
}

void TfrmRadical::DoF11Key(std::uint16_t&, TWinControl* control)
{
    FocusIfPossible(control);
}

// StartProgram calls this before it stores the login in the broker, so an override cannot use the
// user or company of this start.
void TfrmRadical::LoadClientSettings()
{
    TPivotraIniC ini;
    ClientPath = ini.ClientPath;
    IniFileName = ini.IniFileName;
    CreateGifBeforeSendEF = ini.CreateGifBeforeSendEF;
}

std::int32_t TfrmRadical::RunProgram(const std::string& programID, const std::string& param)
{
    Variant options = Variant::ArrayOf({Variant(0), Variant(0), Variant()});
    Variant result;
    // Only the status code goes back to the caller; what the program leaves in result is dropped.
    return Broker->LaunchProgram(programID, Variant(param), options, result, true);
}

void TfrmRadical::GetProgramTitle(const std::string& programID, std::string& title)
{
    title = Broker->ProgramTitle(programID);
}

const TClassInfo& TfrmRadical::DataModuleClass() const
{
    return TdmRadical::StaticClass();
}

TdmRadical* TfrmRadical::CreateDataModuleOfClass(const TClassInfo& moduleClass)
{
    // The check makes the static_cast below valid, since moduleClass comes from an overridable
    // method or any caller.
    if (!moduleClass.InheritsFrom(TdmRadical::StaticClass()))
        throw Exception("QVX DLL Internal Error : " + moduleClass.ClassName() + " is no data module class");
    // Until release, the pointer frees the module if reading its resources or its create event
    // raises. Afterwards the form owns it, and the caller still has to store it in DataModule.
    std::unique_ptr<TdmRadical, DataModuleFree> module(static_cast<TdmRadical*>(moduleClass.Create(this)));
    InitInheritedComponent(*module, TDataModule::StaticClass());
    module->DoCreate();
    return module.release();
}

void TfrmRadical::GetProgramID(std::string& id)
{
    id = ModuleFileName.empty() ? std::string() : ProgramIDOfModule(ModuleFileName);
}

bool TfrmRadical::IsHosted()
{
    const std::string executable = ExecutableFileName();
    if (!ModuleFileName.empty()) {
        // A name without a path can only be compared by name: "prog" against "/opt/bin/prog" is
        // equal, hence stand-alone.
        if (ModuleFileName.find('/') == std::string::npos)
            return ModuleFileName != ExtractFileName(executable);
        return !SameFile(ModuleFileName, executable);
    }
    // The whole path is searched in upper case, so a matching directory name is enough.
    if (UpperCase(executable).find("KESTOR") != std::string::npos)
        return true;
    // Remembering the bare name makes later calls take the comparison above and answer false
    // again, and gives GetProgramID a module to work from.
    ModuleFileName = ExtractFileName(executable);
    return false;
}

void TfrmRadical::CreateParams(TCreateParams& params)
{
    TQVForm::CreateParams(params);
    if (IsHosted())
        params.WndParent = DesktopWindow();
}

Variant TfrmRadical::ConvertValue(const Variant& value) const
{
    return QvConverter().ConvertValue(value);
}

Variant TfrmRadical::ConvertValueBack(const Variant& value) const
{
    return QvConverter().ConvertValueBack(value);
}

// The by-reference form that GetBaseClassParam binds as a conversion event.
void TfrmRadical::ConvertValueInPlace(Variant& value)
{
    value = ConvertValue(value);
}

#ifndef QVX_LINE7
Variant TfrmRadical::ConvertDBValue(const Variant& value) const
{
    return QvConverter().ConvertDBValue(value);
}

void TfrmRadical::ConvertDBValueInPlace(Variant& value)
{
    value = ConvertDBValue(value);
}
#endif

void TfrmRadical::RebindDataSource(TDataSource* source)
{
    if (!source)
        return;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* component = Components(i);
        if (!HasPropByName(component, "DataSource"))
            continue;
        // The cast gives null for an unset property. A source that has the same name but is
        // another object gets replaced.
        auto* current = dynamic_cast<TDataSource*>(GetClassProperty(component, "DataSource"));
        if (current && current != source && current->Name() == source->Name())
            SetObjectProp(*component, "DataSource", source);
    }
}

void TfrmRadical::SetManager(const Variant& manager)
{
    // Broker is made in FormCreate, so that must have run before the host hands over its manager.
    Broker->Manager = manager;
}

std::string TfrmRadical::UserID() const
{
    return Broker->UserID;
}

std::string TfrmRadical::CompanyID() const
{
    return Broker->CompanyID;
}

std::string TfrmRadical::ProgramName() const
{
    return Broker->ProgramName();
}

void TfrmRadical::SetRecordedLookupRequest([[maybe_unused]] const Variant& request)
{
#ifndef QVX_LINE7
    RecordedLookupRequest = request;
#endif
}

bool TfrmRadical::HasRight(int member) const
{
    // The range test comes first because a negative member cast to size_t would become a huge
    // index. Outside the set means no right.
    return member >= 0 && member < int(RightsSet.size()) && RightsSet.test(std::size_t(member));
}

void TfrmRadical::GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                                 bool convertDefault, const std::string& defaultText) const
{
    // The qualified name is needed: an unqualified call would come back to this override and
    // recurse.
    TQVForm::GetPackageText(packageName, messageId, text, convertDefault, defaultText);
}

TModalResult TfrmRadical::ShowMessageDialog(const std::string& text, TMsgDlgType dialogType,
                                            TMsgDlgButtons buttons) const
{
    return TQVForm::ShowMessageDialog(text, dialogType, buttons);
}

void TfrmRadical::FormCreate(TObject* sender)
{
    TQVForm::FormCreate(sender);
    // Comes before StartStandAlone, which works through the broker from its first line.
    Broker = new TBrokers(this);
    ApplyLangOnShow = false;
    // Reset before the start, because LoadRights replaces this set with the user's own.
    RightsSet = CreatedRightsSet();
    HostRights = kAllHostRights;
    ProgramParamText.clear();
    RunMode = 0;
    // A stand-alone start completes inside this call, so AfterStart runs before a descendant's
    // FormCreate continues past the inherited one. Hosted, nothing starts until StartProgram is
    // called.
    if (!IsHosted())
        StartStandAlone();
    Application().SetHintPause(100);
    Application().SetHintHidePause(500000);
    for (int i = 0; i < ComponentCount(); ++i)
        if (HasPropByName(Components(i), "ImeName"))
            SetStrPropByName(Components(i), "ImeName", "");
#ifndef QVX_LINE7
    m_lookupMode = 0;
#endif
}

void TfrmRadical::StartStandAlone()
{
    try {
        Broker->Manager = CreateOleObject("KestorWorkCenter.Manager");
        CallMethod(Broker->Manager, "Connect");
        // The host's parameter layout: user, company, database, host window (0 for none) and the
        // extra value.
        const Variant params = Variant::ArrayOf({Variant(RequiredEnv(kStandAloneUserVariable)),
                                                 Variant(RequiredEnv(kStandAloneCompanyVariable)),
                                                 Variant(RequiredEnv(kStandAloneDatabaseVariable)), Variant(0),
                                                 Variant("")});
        StartFailed = !StartProgram(params);
    } catch (const std::exception& error) {
        // The exception stops here so that creation can finish; the flag leaves the closing to
        // FormPaint.
        MessageBox(error.what(), "Error!!", MB_OK | MB_ICONERROR);
        StartFailed = true;
    }
}

bool TfrmRadical::StartProgram(const Variant& params)
{
    Hide();
    if (IsHosted()) {
        // Five elements, 0 to 4, are expected from a host. An array ending at 3 brings the message
        // and a close request.
        if (UpperBound(params) >= 4) {
            StartExtra = params.At(4);
        } else {
            Broker->ShowCodedMessage("E", "000038");
            // Posting only queues the close, so the rest of this method still runs before it is
            // handled.
            PostMessage(Handle(), WM_CLOSE);
        }
    } else {
        StartExtra = Variant::CreateArray({{0, 0}, {0, 0}});
    }
    LoadClientSettings();
    Broker->UserID = StartParam(params, 0).AsString();
    Broker->CompanyID = StartParam(params, 1).AsString();
    Broker->DatabaseName = StartParam(params, 2).AsString();
    std::string id;
    GetProgramID(id);
    // The login and program ID are in the broker before its services are bound, and the system
    // information is loaded before LoadRights asks for the date settings.
    Broker->ProgramID = UpperCase(id);
    Broker->BindHostServices();
    Broker->LoadSysInfo();
    LoadRights();
    LocalizeScreen();
    if (DataModule) {
        DataModule->LocalizeFields();
        ApplyDerivedLanguagePackages(*DataModule);
    }
    SetCaption(Broker->ProgramName() + "[" + Broker->GetSysInfo("QVX002") + "]");
    // ConvertTexts converts a form once and has already run, so the caption composed just now
    // needs its own conversion.
    QvConverter().ConvertFormCaption(*this);
    // Runs before HostWindow, ProgramInfo and DatabaseName are set; an override finds the database
    // name in Broker.
    AfterStart();
    // An empty element becomes 0, which turns RepaintHostWindow off.
    HostWindow = HWND(StartParam(params, 3).IsClear() ? 0 : StartParam(params, 3).AsInteger());
    const std::string info = Trim(Broker->ProgramInfoText());
    // A blank text leaves the earlier ProgramInfo in place.
    if (!info.empty())
        ProgramInfo = info;
    DatabaseName = Broker->DatabaseName;
    return true;
}

void TfrmRadical::LocalizeScreen()
{
    ConvertTexts();
    ApplyFormLanguagePackages();
    const TConvertType type = GetUIConvertType();
    // The screen's fonts are shared by the whole application, so other open forms are affected
    // too.
    TCodeConverter::ApplyConvertFont(Screen().IconFont(), type);
    TCodeConverter::ApplyConvertFont(Screen().HintFont(), type);
    TCodeConverter::ApplyConvertFont(Screen().MenuFont(), type);
    // Follows the font change; setting true alone would change nothing where hints are already on.
    Application().SetShowHint(false);
    Application().SetShowHint(true);
}

void TfrmRadical::FormShow(TObject* sender)
{
    TQVForm::FormShow(sender);
    if (WindowState() == TWindowState::wsMinimized)
        SetWindowState(TWindowState::wsNormal);
    AfterShowHook();
    BringToFront();
}

void TfrmRadical::FormResize(TObject*)
{
    RepaintHostWindow();
}

void TfrmRadical::RepaintHostWindow()
{
    // UpdateWindow paints at once what is pending, so the host's window keeps up while this form
    // is moved or resized over it.
    if (HostWindow != 0)
        UpdateWindow(HostWindow);
}

void TfrmRadical::FormPaint(TObject*)
{
    if (StartFailed)
        Close();
}

void TfrmRadical::FormClose(TObject*, TCloseAction&)
{
    // Connections live in the data module, so a form without one has nothing to close.
    if (!DataModule)
        return;
    if (DataModule->MIDAS().Connected())
        DataModule->MIDAS().Close();
#ifndef QVX_LINE7
    if (DataModule->scLookUpData().Connected())
        DataModule->scLookUpData().Close();
#endif
}

void TfrmRadical::FormDestroy(TObject*)
{
    OwnedObject.reset();
}

void TfrmRadical::FormKeyDown(TObject*, std::uint16_t& key, TShiftState shift)
{
    // The function keys ignore shift: Shift+F2 acts like F2.
    switch (key) {
    case VK_F1:
        ShowContextHelp();
        return;
    case VK_F2:
#ifndef QVX_LINE7
        // A key pressed by the user asks for a normal lookup, whatever mode was set before.
        m_lookupMode = 0;
#endif
        DoF2Key(key, ActiveControl());
        return;
    case VK_F3:
        DoF3Key(key, ActiveControl());
        return;
    case VK_F4:
        DoF4Key(key, ActiveControl());
        return;
    case VK_F11:
        DoF11Key(key, ActiveControl());
        return;
    default:
        break;
    }
    // The masked comparison demands Ctrl and Alt without Shift. The key code is that of the letter
    // key, so case plays no part.
    if (key == 'V' && (shift & (ssShift | ssAlt | ssCtrl)) == (ssAlt | ssCtrl))
        ShowFileProperties(ModuleFileName);
}

void TfrmRadical::FormKeyPress(TObject*, char& key)
{
    if (key != '\r' || InGrid(ActiveControl()))
        return;
    // Clearing the character keeps Enter from being processed further as input of the control
    // being left.
    key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TfrmRadical::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case kF2Message:
    case kF3Message:
    case kF4Message:
    case kF11Message:
        // LParam is a raw pointer, so the sender must keep the control alive until the message is
        // handled.
        LookupKey(message.Msg, reinterpret_cast<TWinControl*>(message.LParam));
        return;
    default:
        break;
    }
    // The inherited handling comes first, so the host is repainted after the move has been
    // processed.
    TQVForm::WndProc(message);
    if (message.Msg == WM_MOVE)
        RepaintHostWindow();
}

void TfrmRadical::LookupKey(unsigned msg, TWinControl* control)
{
    // A local key stands in for the pressed one; what a handler writes to it is dropped.
    std::uint16_t key = 0;
    switch (msg) {
    case kF2Message:
        key = VK_F2;
#ifndef QVX_LINE7
        m_lookupMode = 0;
#endif
        DoF2Key(key, control);
        break;
    case kF3Message:
        key = VK_F3;
        DoF3Key(key, control);
        break;
    case kF4Message:
        key = VK_F4;
        DoF4Key(key, control);
        break;
    // WndProc passes just the four lookup messages, so what remains here is F11.
    default:
        key = VK_F11;
        DoF11Key(key, control);
        break;
    }
}

void TfrmRadical::LoadRights()
{
    // An empty or non-numeric setting gives 1. Both date settings are stored before the data
    // module is looked at, so programs without one have them too.
    DateKind = StrToIntDef(Broker->GetSysInfo("SYS001"), 1);
    DateSeparator = Broker->GetSysInfo("SYS002");
    if (!DataModule)
        return;
    // The module gets the broker before it connects.
    DataModule->Broker = Broker;
    // Without a login the form keeps the rights set given by FormCreate, and SQLType stays as it
    // was.
    if (!DataModule->ConnectServer())
        return;
    const TStringList& session = Broker->SessionList;
    Broker->UserGroup = session.Values("USER_GROUP");
    DecodeRights(session.Values("POWER_DATA"), session.Values("GROUP_LIST"), session.Values("EX_POWER"));
    DataModule->DateKind = DateKind;
    DataModule->DateSeparator = DateSeparator;
    SQLType = std::uint8_t(CallMethod(DataModule->AppServer, "WhatIs", {Variant("SQLTYPE")}).AsInteger());
}

void TfrmRadical::DecodeRights(const std::string& rights, const std::string& groups, const std::string& extra)
{
    GroupList = groups;
    ExPower = extra;
    RightsSet = DecodeRightsText(rights);
    // Empty rights are reported but raise nothing, so the start goes on with whatever the empty
    // text decodes to.
    if (rights.empty())
        Broker->ShowCodedMessage("E", "000004");
}

void TfrmRadical::ShowContextHelp()
{
    std::string id;
    GetProgramID(id);
    // No context key for this program means F1 does nothing.
    const std::string key = ContextHelpKey(id);
    if (key.empty())
        return;
    std::string helpKey;
    GetHelpKey(key, helpKey);
    // The host gets the first three characters of the program ID: "ABCD01" is sent as "ABC".
    CallMethod(Broker->Manager, "CallHelp", {Variant::ArrayOf({Variant(id.substr(0, 3)), Variant(helpKey)})});
}

void TfrmRadical::GetHelpKey(const std::string& prefix, std::string& key)
{
    // The fallback for each path below that finds nothing better: prefix "ABC" gives "ABC0000".
    key = prefix + "0000";
    TWinControl* control = ActiveControl();
    if (Screen().ActiveForm() != this || !control)
        return;
    if (!control->HelpKeyword().empty()) {
        key = control->HelpKeyword();
        return;
    }
    // Focus may be on the grid itself or on an editor inside it, whose parent is the grid.
    auto* grid = dynamic_cast<TwwCustomDBGrid*>(control);
    if (!grid)
        grid = dynamic_cast<TwwCustomDBGrid*>(control->Parent());
    const std::string dataField = GetStrPropByName(control, "DataField");
    // A bound control inside a grid is passed over here, so that the grid's selected field
    // decides.
    if (!dataField.empty() && !grid) {
        auto* source = dynamic_cast<TDataSource*>(GetClassProperty(control, "DataSource"));
        const TDataSet* dataSet = source ? source->DataSet() : nullptr;
        const std::string fieldKey = FieldHelpKey(prefix, '1', dataField);
        // Fields of other data sets, and names that yield no key, keep the fallback.
        if (dataSet && dataSet->Name() == "cdsMain" && !fieldKey.empty())
            key = fieldKey;
        return;
    }
    if (grid && grid->SelectedField()) {
        const std::string fieldKey = FieldHelpKey(prefix, '2', grid->SelectedField()->FieldName());
        if (!fieldKey.empty())
            key = fieldKey;
    }
}

#ifndef QVX_LINE7
// Runs the form's own F2 code in record mode, so the lookup's parameters come from the same place
// as for a real key press, then hands them to param with the form's settings.
void TfrmRadical::GetBaseClassParam(TObject* child, ILookupParam* param)
{
    m_lookupMode = 1;
    // Cleared first, so that a handler that records nothing does not pass on the request of an
    // earlier lookup.
    RecordedLookupRequest = Variant();
    std::uint16_t key = VK_F2;
    DoF2Key(key, dynamic_cast<TWinControl*>(child));
    param->SetFF2OpenParam(RecordedLookupRequest);
    param->SetDateSeparator(DateSeparator);
    param->SetDateKind(DateKind);
    // Either right of a pair is enough to show its group.
    param->SetGroup1Visible(HasRight(32) || HasRight(34));
    param->SetGroup2Visible(HasRight(33) || HasRight(35));
    param->SetLookupOption(LookupOption);
    // The events are bound to this form, so param must not call them after the form is gone.
    param->SetConvertValue(TValueConversionEvent::Bind<&TfrmRadical::ConvertValueInPlace>(this));
    param->SetConvertDBValue(TValueConversionEvent::Bind<&TfrmRadical::ConvertDBValueInPlace>(this));
    param->SetFormCaption(Caption());
    param->SetUICodePage(GetUICodePage());
    m_lookupMode = 0;
}

void TfrmRadical::SetReturn(TObject* child, ILookupParam* param)
{
    m_lookupMode = 2;
    // Stored before DoF2Key runs, because the replayed lookup takes its result from
    // PresetLookupResult instead of asking the user.
    m_presetLookupResult = param->ChosenValue();
    std::uint16_t key = VK_F2;
    DoF2Key(key, dynamic_cast<TWinControl*>(child));
    // Only the mode is reset; the preset value stays until the next one replaces it.
    m_lookupMode = 0;
}
#endif

} // namespace qvx
