#include "tests/data/DataTestSupport.h"

#include "data/DataClasses.h"
#include "platform/core/Exception.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiClasses.h"

namespace qvx::test {

using namespace plat;

// The static is initialised once per process, so every fixture can call this and the registrations
// still run a single time.
void RegisterDataTestClasses()
{
    static const bool registered = [] {
        RegisterComponentClasses();
        RegisterUiClasses();
        RegisterDataClasses();
        RegisterDataSetFieldClasses();
        return true;
    }();
    (void)registered;
}

TTestServices::TTestServices()
{
    DefineMethod("CheckValue", 5, [this](Args& a) {
        // Recorded before the failure below, so a test can also see the call that raised.
        CheckValueCalls.push_back(Variant::ArrayOf({a[0], a[1], a[2].Deref(), a[3].Deref()}));
        if (ValidatorRaises)
            throw EOleError("the validator is down");
        // The row goes back through the fifth argument and is written whether the answer is true
        // or false.
        a[4].Deref() = ProgramRow;
        return Variant(ValidatorAnswer);
    });
    DefineMethod("GetSysInfo", 1, [this](Args& a) {
        if (a[0].Deref().AsString().empty())
            return Variant();
        return SysInfo;
    });
    DefineMethod("GETCOUNTER", 3, [this](Args& a) {
        CounterCalls.push_back(Variant::ArrayOf({a[0].Deref(), a[1].Deref(), a[2]}));
        return CounterAnswer;
    });
    DefineMethod("F2GetData", 1, [this](Args& a) {
        LastF2Request = a[0].Deref();
        return F2Answer;
    });
}

TTestHost::TTestHost()
{
    DefineMethod("GetMessage", 2, [this](Args& a) {
        // Type and code are joined into one key: "E" and "000032" give "E000032". An unknown key
        // answers an empty text, and MessageRequests notes it all the same.
        const std::string key = a[0].AsString() + a[1].AsString();
        MessageRequests.push_back(key);
        const auto it = Messages.find(key);
        return Variant(it == Messages.end() ? std::string() : it->second);
    });
    // The three names hand out the same object, so calls made through them are recorded in one
    // place. A fetch is counted even when it then raises.
    for (const char* name : {"Com_Validator", "Com_F2Window", "Com_Counter"})
        DefineMethod(name, 0, [this](Args&) {
            ++ServiceFetches;
            if (ServicesRaise)
                throw EOleError("no services today");
            return Variant(DispatchRef(Services));
        });
    DefineMethod("ExecWork", 5, [this](Args& a) {
        ExecLogin = a[0].Deref();
        ExecParam = a[1].Deref();
        ExecOptions = a[2].Deref();
        ExecControl = a[3].Deref();
        a[4].Deref() = ExecResult;
        return Variant(ExecStatus);
    });
}

TTestForm::TTestForm(TComponent* owner)
    : TForm(owner)
{
}

Variant TTestForm::ConvertValue(const Variant& value) const
{
    // Only texts are converted; numbers, nulls and arrays pass unchanged even with Convert set.
    return Convert && value.Type() == VarType::String ? Variant(Convert(value.AsString())) : value;
}

void TTestForm::GetPackageText(const std::string& packageName, const std::string& messageId, std::string& text,
                               bool convertDefault, const std::string& defaultText) const
{
    const auto it = PackageTexts.find(packageName + "." + messageId);
    // A text set by the test is returned as it is. Conversion applies only to the default, and
    // only on request.
    if (it != PackageTexts.end())
        text = it->second;
    else
        text = convertDefault ? ConvertValue(Variant(defaultText)).AsString() : defaultText;
}

TModalResult TTestForm::ShowMessageDialog(const std::string& text, TMsgDlgType dialogType,
                                          TMsgDlgButtons buttons) const
{
    // Dialogs is mutable because this method is const. The answer is mrOk whatever buttons were
    // offered.
    Dialogs.push_back({text, dialogType, buttons});
    return mrOk;
}

bool TTestForm::CheckRequiredFields(TDataSet*)
{
    ++RecordChecks;
    return RecordAnswer;
}

// The hook captures this, so the object must stay in place while installed. Button is read at each
// dialog, so a test can change it between two of them.
DialogAnswerer::DialogAnswerer(std::string button)
    : Button(std::move(button))
{
    m_previous = Application().SetModalHook([this](TCustomForm& dialog) {
        DialogSeen seen;
        seen.Caption = dialog.Caption();
        seen.FontName = dialog.Font().Name();
        seen.FontCharset = dialog.Font().Charset();
        for (int i = 0; i < dialog.ComponentCount(); ++i) {
            TComponent* component = dialog.Components(i);
            if (auto* label = dynamic_cast<TLabel*>(component); label && component->Name() == "Message")
                seen.Message = label->Caption();
            if (auto* button = dynamic_cast<TButton*>(component)) {
                seen.ButtonCaptions[button->Name()] = button->Caption();
                if (button->Default())
                    seen.DefaultButton = button->Name();
            }
        }
        if (dialog.ActiveControl())
            seen.FocusedButton = dialog.ActiveControl()->Name();
        // The notes are stored before the click, so they hold the dialog as it was shown.
        Seen.push_back(seen);
        ClickButton(dialog, Button);
    });
}

DialogAnswerer::~DialogAnswerer()
{
    // Puts back the hook found at construction, so nested answerers must go in reverse order.
    Application().SetModalHook(m_previous);
}

} // namespace qvx::test
