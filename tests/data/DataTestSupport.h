#pragma once

#include "data/BrokerForm.h"
#include "data/DataForm.h"
#include "platform/automation/DispatchObject.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qvx::test {

// Registers the classes and resources the data modules are read with.
void RegisterDataTestClasses();

// The validator, lookup-window and counter services in one object.
class TTestServices : public plat::DispatchObject {
public:
    TTestServices();

    plat::Variant ProgramRow;           // CheckValue's row
    bool ValidatorAnswer = true;
    bool ValidatorRaises = false;
    std::vector<plat::Variant> CheckValueCalls; // [table, kind, database, keys]
    plat::Variant SysInfo;              // GetSysInfo's answer
    std::vector<plat::Variant> CounterCalls; // [name, args, login]
    plat::Variant CounterAnswer;
    plat::Variant F2Answer;
    plat::Variant LastF2Request;
};

// The host automation object: messages by type and code, the services and
// ExecWork.
class TTestHost : public plat::DispatchObject {
public:
    TTestHost();

    std::shared_ptr<TTestServices> Services = std::make_shared<TTestServices>();
    std::map<std::string, std::string> Messages; // "E000032" -> text
    std::vector<std::string> MessageRequests;     // "E000032"
    int ServiceFetches = 0;
    bool ServicesRaise = false;
    int ExecStatus = 0;
    plat::Variant ExecLogin, ExecParam, ExecOptions, ExecControl;
    plat::Variant ExecResult; // written back into Result
};

// A program form as the broker and the data module see it.
class TTestForm : public plat::TForm, public IBrokerForm, public IDataForm {
public:
    explicit TTestForm(plat::TComponent* owner = nullptr);

    std::string UICodePage = "936";
    std::string OSCodePage = "936";
    TConvertType ConvertType = ctNone;
    int Mode = 0;
    plat::Variant Recorded;
    plat::Variant Preset;
    std::set<int> Rights;
    int AfterMessages = 0;
    std::map<std::string, std::string> PackageTexts; // "TdmOneRec.sCancel"
    bool RecordAnswer = true;
    int RecordChecks = 0;
    std::function<std::string(const std::string&)> Convert; // ConvertValue of texts; none: unchanged
    struct Shown {
        std::string Text;
        plat::TMsgDlgType Type;
        plat::TMsgDlgButtons Buttons;
    };
    mutable std::vector<Shown> Dialogs;

    std::string BrokerCaption() const override { return Caption(); }
    std::intptr_t BrokerWindowHandle() override { return 4242; }
    int LookupMode() const override { return Mode; }
    void SetRecordedLookupRequest(const plat::Variant& request) override { Recorded = request; }
    plat::Variant PresetLookupResult() const override { return Preset; }
    bool HasRight(int member) const override { return Rights.count(member) > 0; }
    void AfterMessage() override { ++AfterMessages; }
    const std::string& GetUICodePage() const override { return UICodePage; }
    const std::string& GetOSCodePage() const override { return OSCodePage; }
    TConvertType GetUIConvertType() const override { return ConvertType; }

    plat::Variant ConvertValue(const plat::Variant& value) const override;
    plat::Variant ConvertValueBack(const plat::Variant& value) const override { return value; }
    void GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                        bool convertDefault, const std::string& defaultText) const override;
    plat::TModalResult ShowMessageDialog(const std::string& text, plat::TMsgDlgType dialogType,
                                         plat::TMsgDlgButtons buttons) const override;
    bool CheckRequiredFields(plat::TDataSet* dataSet) override;
};

// What a modal dialog showed when the hook answered it.
struct DialogSeen {
    std::string Caption;
    std::string Message;
    std::map<std::string, std::string> ButtonCaptions; // by button name
    std::string DefaultButton;
    std::string FocusedButton; // the control that has the focus when shown
    std::string FontName;
    int FontCharset = 0;
};

// Answers every modal dialog by clicking the named button and notes what it
// showed; puts the previous hook back when it goes.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::string button = "OK");
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    std::string Button;
    std::vector<DialogSeen> Seen;

private:
    plat::TModalHook m_previous;
};

} // namespace qvx::test
