#pragma once

#include "data/BrokerForm.h"
#include "data/DataForm.h"
#include "forms/ProgramForm.h"
#include "forms/QVForm.h"
#include "forms/RadicalRules.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class TDataSource;
class TWinControl;
} // namespace plat

namespace qvx {

class ILookupParam;
class TBrokers;
class TdmRadical;

// The base of every program form: it owns the broker that reaches the host
// and its services, holds the program's data module, turns the host's start
// parameters into a logged-in, localised, captioned form, decodes the
// user's rights, and fixes the keyboard conventions (Enter to the next
// control, F1 help, F2/F3/F4/F11 lookups, Ctrl+Alt+V file properties).
//
// Hosted, the controller creates it (IProgramForm) and runs StartProgram;
// stand-alone (no host executable, e.g. a development program), FormCreate
// creates the host object "KestorWorkCenter.Manager" and starts itself with
// the login of the environment (docs/program-form.md).
class TfrmRadical : public TQVForm, public IProgramForm, public IBrokerForm, public IDataForm {
    PLAT_CLASS(TfrmRadical)

    explicit TfrmRadical(plat::TComponent* owner);
    ~TfrmRadical() override;

    std::unique_ptr<plat::TObject> OwnedObject;
    int DateKind = 1;
    std::string DateSeparator;
    TRightsSet RightsSet = CreatedRightsSet();
    TdmRadical* DataModule = nullptr;
    std::uint8_t SQLType = 0;
    plat::Variant StartExtra;
    std::string ProgramInfo;
    plat::HWND HostWindow = 0;
    std::string GroupList;
    TBrokers* Broker = nullptr;
    std::string DatabaseName;
    std::string ClientPath;
    std::string IniFileName;
    std::string ModuleFileName;
    std::string ExPower;
    std::string CreateGifBeforeSendEF;
#ifndef QVX_LINE7
    bool LookupOption = false;
#endif
    bool StartFailed = false;
#ifndef QVX_LINE7
    plat::Variant RecordedLookupRequest;

    // Lookup mode: 0 normal, 1 record, 2 replay (IBrokerForm reads it).
    int LookupMode() const override { return m_lookupMode; }
    void SetLookupMode(std::uint8_t mode) { m_lookupMode = mode; }
    plat::Variant PresetLookupResult() const override { return m_presetLookupResult; }
    void SetPresetLookupResult(const plat::Variant& result) { m_presetLookupResult = result; }
#else
    // The 7.x line has no lookup modes: lookups always ask the lookup window.
    int LookupMode() const override { return 0; }
    plat::Variant PresetLookupResult() const override { return {}; }
#endif

    // Overridable operations, in their order.
    virtual void DoF2Key(std::uint16_t& key, plat::TWinControl* control);
    virtual void DoF3Key(std::uint16_t& key, plat::TWinControl* control);
    virtual void DoF4Key(std::uint16_t& key, plat::TWinControl* control);
    virtual void DoF11Key(std::uint16_t& key, plat::TWinControl* control);
    virtual void AfterShowHook() {}
    virtual void ProgramHook() {}
    virtual void AfterStart() {}
    // Date settings, the data module's login, then the rights of the session.
    virtual void LoadRights();
    virtual void LoadClientSettings();
    virtual std::int32_t RunProgram(const std::string& programID, const std::string& param);
    virtual void GetProgramTitle(const std::string& programID, std::string& title);
    virtual void ReservedHook1() {}
    virtual void ReservedHook2() {}
    bool StartProgram(const plat::Variant& params) override;
    void AfterRightsSet() override {}
    // The class of the program's data module; a program form returns its own
    // and creates DataModule from it (CreateDataModuleOfClass) before the
    // inherited FormCreate runs.
    virtual const plat::TClassInfo& DataModuleClass() const;

    void GetProgramID(std::string& id) override;
    // Prefix + "0000", or the key of the focused control: its HelpKeyword,
    // else its field of cdsMain ("1" + digits), else the selected field of
    // its data grid ("2" + digits).
    virtual void GetHelpKey(const std::string& prefix, std::string& key);
    void AfterMessage() override {}

    // Hosted unless the module file is the running executable; without a
    // module file name, hosted when the executable's path names KESTOR.
    bool IsHosted();
    void SetModuleFileName(const std::string& fileName) override { ModuleFileName = fileName; }
    // F1: the host's CallHelp with the program prefix and GetHelpKey.
    void ShowContextHelp();

    // The code converter's value conversions.
    plat::Variant ConvertValue(const plat::Variant& value) const override;
    plat::Variant ConvertValueBack(const plat::Variant& value) const override;
    void ConvertValueInPlace(plat::Variant& value);
#ifndef QVX_LINE7
    plat::Variant ConvertDBValue(const plat::Variant& value) const;
    void ConvertDBValueInPlace(plat::Variant& value);
#endif
    // Points every owned component whose "DataSource" is a source named like
    // source at source itself.
    void RebindDataSource(plat::TDataSource* source);
    // A data module of that class owned by the form, its resources read and
    // its create event run.
    TdmRadical* CreateDataModuleOfClass(const plat::TClassInfo& moduleClass);

    // Published handlers.
    void FormCreate(plat::TObject* sender);
    void FormDestroy(plat::TObject* sender);
    void FormClose(plat::TObject* sender, plat::TCloseAction& action);
    void FormKeyDown(plat::TObject* sender, std::uint16_t& key, plat::TShiftState shift);
    void FormKeyPress(plat::TObject* sender, char& key);
    void FormPaint(plat::TObject* sender);
    void FormResize(plat::TObject* sender);
    void FormShow(plat::TObject* sender);
#ifndef QVX_LINE7
    // Called by name by lookup controls: prepare a lookup without showing
    // it (mode 1), and apply the value chosen in the control's window (mode 2).
    void GetBaseClassParam(plat::TObject* child, ILookupParam* param);
    void SetReturn(plat::TObject* child, ILookupParam* param);
#endif

    // IProgramForm.
    plat::TCustomForm& AsForm() override { return *this; }
    void SetManager(const plat::Variant& manager) override;
    std::string UserID() const override;
    std::string CompanyID() const override;
    std::string ProgramName() const override;

    // IBrokerForm.
    std::string BrokerCaption() const override { return Caption(); }
    std::intptr_t BrokerWindowHandle() override { return Handle(); }
    void SetRecordedLookupRequest(const plat::Variant& request) override;
    bool HasRight(int member) const override;
    const std::string& GetUICodePage() const override { return TQVForm::GetUICodePage(); }
    const std::string& GetOSCodePage() const override { return TQVForm::GetOSCodePage(); }
    TConvertType GetUIConvertType() const override { return TQVForm::GetUIConvertType(); }

    // IDataForm. The base form checks no record; the single-record form does.
    void GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                        bool convertDefault, const std::string& defaultText) const override;
    plat::TModalResult ShowMessageDialog(const std::string& text, plat::TMsgDlgType dialogType,
                                         plat::TMsgDlgButtons buttons) const override;
    bool CheckRequiredFields(plat::TDataSet*) override { return true; }

    void WndProc(plat::TMessage& message) override;

protected:
    void CreateParams(plat::TCreateParams& params) override;

private:
    void StartStandAlone();
    void DecodeRights(const std::string& rights, const std::string& groups, const std::string& extra);
    void LocalizeScreen();
    void LookupKey(unsigned msg, plat::TWinControl* control);
    void RepaintHostWindow();

#ifndef QVX_LINE7
    std::uint8_t m_lookupMode = 0;
    plat::Variant m_presetLookupResult;
#endif
};

// The environment variables a stand-alone start takes its login from.
inline constexpr const char* kStandAloneUserVariable = "QVX_STANDALONE_USER";
inline constexpr const char* kStandAloneCompanyVariable = "QVX_STANDALONE_COMPANY";
inline constexpr const char* kStandAloneDatabaseVariable = "QVX_STANDALONE_DATABASE";

} // namespace qvx
