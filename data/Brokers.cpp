/*
 * Connects a program form to its host automation object and to the validator, lookup and counter
 * services fetched from it. Manager has to be set before BindHostServices, which fetches the
 * services and then reads the program's own row through the validator; LoadSysInfo needs the
 * counter service and CompanyID. Later calls pack the shared identity members into positional
 * arrays, hand them to a service, and mostly fall back to an empty result when that service is
 * absent. Messages take their text from the host, are converted for the user's code page, and end
 * in one common dialog routine.
 */
#include "data/Brokers.h"

#include "data/BrokerForm.h"
#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "language/Language_Convert.h"
#include "platform/automation/OleCall.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"

#include <memory>

namespace qvx {

using namespace plat;

const std::array<const char*, 11> ButtonNames = {"Yes", "No",  "OK",      "Cancel",   "Abort", "Retry",
                                                 "Ignore", "All", "NoToAll", "YesToAll", "Help"};

namespace {

// Kept at namespace scope because UICodePage returns a reference to it when there is no form.
const std::string kGBCodePage = "936";

// An element of a one-dimensional answer, empty beyond its bounds: hosts
// send program rows of nine or ten elements.
Variant Element(const Variant& array, int index)
{
    // The index counts from the array's own lower bound, so index 0 of an array running from 1 to
    // 9 reads At(1), and index 9 gives an empty Variant.
    const int i = array.LowBound(1) + index;
    return i <= array.HighBound(1) ? array.At(i) : Variant();
}

struct MessageKind {
    TMsgDlgType Icon;
    TMsgDlgButtons Buttons;
};

// The type letter alone decides icon and buttons. An unlisted letter still gets a dialog, with OK
// only, so a new host type needs an entry here before it can ask a question.
MessageKind KindOfType(const std::string& type)
{
    if (type == "C" || type == "W")
        return {TMsgDlgType::mtWarning, mbOK | mbCancel};
    if (type == "D")
        return {TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel};
    if (type == "E")
        return {TMsgDlgType::mtError, mbOK};
    if (type == "I")
        return {TMsgDlgType::mtInformation, mbOK};
    if (type == "Q")
        return {TMsgDlgType::mtConfirmation, mbOK | mbCancel};
    if (type == "T")
        return {TMsgDlgType::mtError, mbYes | mbNo | mbCancel | mbYesToAll};
    return {TMsgDlgType::mtCustom, mbOK};
}

// Each text holds one %s, which LaunchProgram fills with the program's title. A status outside -1
// to -7 yields an empty text, and LaunchProgram then skips the title query.
std::string LaunchErrorText(int status)
{
    switch (status) {
    case -1: return GBText(u8"[%s]作业程序文档不存在!");
    case -2: return GBText(u8"[%s]作业程序文档装入失败!");
    case -3: return GBText(u8"[%s]作业程序启动时无法录入公用元件!");
    case -4: return GBText(u8"[%s]作业程序启动时取作业权限错误!");
    case -5: return GBText(u8"[%s]作业程序无运行作业权限!");
    case -6: return GBText(u8"[%s]作业程序起始化错误!");
    case -7: return GBText(u8"[%s]作业程序发生不可预知的错误!");
    default: return {};
    }
}

// Lets unique_ptr release the dialog through Free, even when an exception leaves
// ShowMessageDialog.
struct FormFree {
    void operator()(TForm* form) const { form->Free(); }
};

} // namespace

const TClassInfo& TBrokers::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TBrokers, TComponent>("TBrokers").Build();
    return info;
}

TBrokers::TBrokers(TComponent* owner)
    : TComponent(owner)
{
}

TBrokers::~TBrokers() = default;

// The cast crosses from the component to an interface it may not implement, so the result is null
// for a missing owner as well as for one without IBrokerForm. Callers test it before use.
IBrokerForm* TBrokers::Form() const
{
    return dynamic_cast<IBrokerForm*>(Owner());
}

const std::string& TBrokers::UICodePage() const
{
    IBrokerForm* form = Form();
    return form ? form->GetUICodePage() : kGBCodePage;
}

// Only the two real conversions change the text. Other types, ctBig5Font among them, return it as
// it came; for ctBig5Font the dialog adapts its font charset instead.
std::string TBrokers::ConvertForUI(const std::string& text) const
{
    IBrokerForm* form = Form();
    switch (form ? form->GetUIConvertType() : ctNone) {
    case ctBig5ToGB: return Big5TextToGB(text);
    case ctGBToBig5: return GBTextToBig5(text);
    default: return text;
    }
}

void TBrokers::SetSysInfo(const std::string& name, const std::string& value)
{
    if (!name.empty())
        SysInfoList.SetValues(name, value);
}

std::string TBrokers::GetSysInfo(const std::string& name) const
{
    return name.empty() ? std::string() : SysInfoList.Values(name);
}

// Returns false without a sound when Manager is no automation object, and after three beeps when a
// call throws. A service that is already bound is kept, so calling again fetches just those still
// missing.
bool TBrokers::BindHostServices()
{
    if (!Manager.IsDispatch())
        return false;
    try {
        auto fetch = [this](std::uint8_t flag, Variant& service, const char* member) {
            // The mask picks the services: a ServiceFlags of 10 (2 + 8) fetches validator and
            // counter but leaves F2Window alone.
            if ((ServiceFlags & flag) && !service.IsDispatch())
                service = CallMethod(Manager, member);
        };
        fetch(sfValidator, Validator, "Com_Validator");
        fetch(sfF2Window, F2Window, "Com_F2Window");
        fetch(sfCounter, Counter, "Com_Counter");
        // Must follow the fetches, because it asks the Validator bound above. A refused check does
        // not make binding fail, as ValidatorCheck turns its exceptions into false.
        LoadProgramInfo();
        return true;
    } catch (const std::exception&) {
        for (int i = 0; i < 3; ++i)
            Beep();
        return false;
    }
}

// Expects a two-dimensional answer whose first dimension separates names from values and whose
// second counts the settings. With both bounds starting at 0, (0, 3) is the fourth name and (1, 3)
// its value. Any other shape returns false and leaves SysInfoList untouched.
bool TBrokers::LoadSysInfo()
{
    Variant company(CompanyID);
    const Variant answer = Counter.IsDispatch() ? CallMethod(Counter, "GetSysInfo", {Variant::Ref(company)}) : Variant();
    if (!answer.IsArray() || answer.DimCount() != 2)
        return false;
    const int names = answer.LowBound(1);
    for (int i = answer.LowBound(2); i <= answer.HighBound(2); ++i)
        SetSysInfo(answer.At(names, i).AsString(), answer.At(names + 1, i).AsString());
    return true;
}

void TBrokers::LoadProgramInfo()
{
    // Cleared first so that a failed check cannot leave the name of an earlier program behind.
    m_programName.clear();
    Variant row;
    if (!ValidatorCheck("ADMMB", "06", Variant::ArrayOf({Variant(ProgramID), Variant(DatabaseName)}), row)
        || !row.IsArray())
        return;
    m_programName = Element(row, 0).AsString();
    m_programInfoText = Element(row, 1).AsString();
    ProgramFlag = Element(row, 7).AsString() == "Y";
    // Only a row of ten elements, with upper bound 9, has the name used on code page 437; a
    // nine-element row keeps the one from element 0.
    if (row.HighBound(1) > 8 && UICodePage() == "437")
        m_programName = Element(row, 9).AsString();
}

// False covers three cases alike: no validator, a negative answer and a call that threw. The
// service fills row through the reference, so callers should read it only after true, and still
// check that it is an array.
bool TBrokers::ValidatorCheck(const std::string& table, const std::string& kind, const Variant& keys, Variant& row)
{
    if (!Validator.IsDispatch())
        return false;
    try {
        Variant database(DatabaseName);
        Variant keyValues = keys;
        return CallMethod(Validator, "CheckValue",
                          {Variant(table), Variant(kind), Variant::Ref(database), Variant::Ref(keyValues), Variant::Ref(row)})
            .AsBoolean();
    } catch (const std::exception&) {
        return false;
    }
}

// Without a counter service the result is emptied, so no earlier value survives. Unlike
// ValidatorCheck, this lets exceptions from the service reach the caller.
void TBrokers::CounterCall(const std::string& name, const Variant& args, Variant& result)
{
    if (!Counter.IsDispatch()) {
        result = Variant();
        return;
    }
    Variant counterName(name);
    Variant counterArgs = args;
    result = CallMethod(Counter, "GETCOUNTER",
                        {Variant::Ref(counterName), Variant::Ref(counterArgs),
                         Variant::ArrayOf({Variant(CompanyID), Variant(DatabaseName)})});
}

// Starts from the ID and replaces it only when the answer holds a first row that is an array. Code
// page 437 takes column MB011 (element 1), others MB002 (element 0). The title is not converted
// here; LaunchProgram does that for display.
std::string TBrokers::ProgramTitle(const std::string& programID)
{
    std::string title = programID;
    // The server accepts exactly this statement and binds the quoted ID itself.
    const std::string query = "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001=" + QuotedStr(programID);
    Variant answer;
    CounterCall("SimpleSQL",
                Variant::ArrayOf({Variant(query), Variant("MB002,MB011,MB012,MB013"), Variant(DatabaseName), Variant("N")}),
                answer);
    if (!answer.IsArray() || answer.HighBound(1) < answer.LowBound(1))
        return title;
    const Variant row = answer.At(answer.LowBound(1));
    if (row.IsArray())
        title = Element(row, UICodePage() == "437" ? 1 : 0).AsString();
    return title;
}

std::string TBrokers::HostMessageText(const std::string& type, const std::string& code)
{
    if (!Manager.IsDispatch())
        return {};
    return CallMethod(Manager, "GetMessage", {Variant(type), Variant(code)}).AsString();
}

TModalResult TBrokers::ShowCodedMessage(const std::string& type, const std::string& code,
                                        std::initializer_list<FormatArg> args, bool abortOnCancel, int defaultButton)
{
    IBrokerForm* form = Form();
    // The host is asked for type "T" under "E", while the original letter still selects the
    // buttons below.
    std::string text = ConvertForUI(HostMessageText(type == "T" ? "E" : type, code));
    if (UICodePage() == "950" || (form && form->GetOSCodePage() == "950"))
        text += "    ";
    text += " ";
    text = Format(text, args);
    // Appended after Format, so the question is never scanned for placeholders.
    if (type == "T")
        text += "\r\n" + ConvertForUI(GBText(u8"是否继续?"));
    const MessageKind kind = KindOfType(type);
    const TModalResult answer = ShowMessageDialog(std::move(text), kind.Icon, kind.Buttons, defaultButton);
    if (type == "W" && answer != mrOk && abortOnCancel)
        Abort();
    if (form)
        form->AfterMessage();
    return answer;
}

TModalResult TBrokers::ShowMessageDialog(std::string message, TMsgDlgType type, TMsgDlgButtons buttons,
                                         int defaultButton)
{
    IBrokerForm* form = Form();
    const TConvertType convertType = form ? form->GetUIConvertType() : ctNone;
    if (convertType != ctNone || AnsiCodePage() != 936)
        message += "      ";
    std::unique_ptr<TForm, FormFree> dialog(CreateMessageDialog(message, type, buttons));
    if (form)
        dialog->SetCaption(form->BrokerCaption());
    const bool english = UICodePage() == "437";
    // The index is checked before it reaches ButtonNames: 2 selects "OK", while -1 or 11 selects
    // nothing.
    const bool validDefault = defaultButton >= 0 && defaultButton < static_cast<int>(ButtonNames.size());
    for (int i = 0; i < dialog->ComponentCount(); ++i) {
        auto* button = dynamic_cast<TButton*>(dialog->Components(i));
        if (!button)
            continue;
        if (!english) {
            std::string caption = ButtonCaption(button->Name());
            button->SetCaption(convertType == ctGBToBig5 ? GBTextToBig5(caption) : caption);
        }
        // Buttons are matched by component name, not by caption, because the caption may just have
        // been translated. If the chosen button is not in this dialog, every button ends up
        // non-default.
        if (validDefault && SameText(button->Name(), ButtonNames[static_cast<std::size_t>(defaultButton)])) {
            button->SetDefault(true);
            button->SetTabOrder(0);
            // A focused button answers Enter whatever the default is.
            dialog->FocusControl(button);
        } else {
            button->SetDefault(false);
        }
    }
    dialog->Font().SetName("SimSun");
    // 136 is the Windows charset for Big5 and 134 the one for GB2312; it has to agree with the
    // encoding the captions and text now have.
    dialog->Font().SetCharset(convertType == ctGBToBig5 || convertType == ctBig5Font ? 136 : 134);
    return dialog->ShowModal();
}

void TBrokers::LookupData(const std::string& table, const std::string& windowNo, const Variant& keys,
                          const std::string& text, bool option3, bool option9, std::intptr_t handle,
                          const std::string& text11, const std::string& text12, const std::string& text13,
                          Variant& result)
{
#ifndef QVX_LINE7
    IBrokerForm* form = Form();
    const int mode = form ? form->LookupMode() : 0;
    // Recording hands over the request and returns with result untouched, so no window opens and
    // the caller keeps what it passed in.
    if (mode == 1) {
        form->SetRecordedLookupRequest(RecordedRequest(table, windowNo, keys, text, text11, text12, text13));
        return;
    }
    if (mode == 2) {
        result = form->PresetLookupResult();
        return;
    }
#endif
    // Held in a named variable because the service takes the request by reference.
    Variant request = LookupRequest(table, windowNo, keys, text, option3, option9, handle, text11, text12, text13);
    result = F2Window.IsDispatch() ? CallMethod(F2Window, "F2GetData", {Variant::Ref(request)}) : Variant();
}

Variant TBrokers::LookupRequest(const std::string& table, const std::string& windowNo, const Variant& keys,
                                const std::string& text, bool option3, bool option9, std::intptr_t handle,
                                const std::string& text11, const std::string& text12, const std::string& text13)
{
    IBrokerForm* form = Form();
    // Zero means the caller has no window of its own, so the form's handle is used.
    if (handle == 0 && form)
        handle = form->BrokerWindowHandle();
    // Either right of a pair is enough to set the flag; without a form both flags are false.
    auto right = [form](int a, int b) { return form && (form->HasRight(a) || form->HasRight(b)); };
    // Elements 10 and 14 tell the lookup service the user's code page and
    // the asking program, so that it can pick titles and remember choices.
    return Variant::ArrayOf({Variant(table), Variant(windowNo), keys, Variant(option3), Variant(text),
                             Variant(CompanyID), Variant(DatabaseName), Variant(static_cast<std::int64_t>(handle)),
                             Variant(1), Variant(option9), Variant(UICodePage()), Variant(text11), Variant(text12),
                             Variant(text13), Variant(ProgramID), Variant(right(33, 35)), Variant(right(32, 34)),
                             Manager, Variant(UserID)});
}

Variant TBrokers::RecordedRequest(const std::string& table, const std::string& windowNo, const Variant& keys,
                                  const std::string& text, const std::string& text11, const std::string& text12,
                                  const std::string& text13) const
{
    // An empty text11 blanks text12 and text13 as well. The layout differs from LookupRequest:
    // company and database are elements 5 and 6 there, but 6 and 5 here, so the two arrays are not
    // interchangeable.
    const bool texts = !text11.empty();
    // Elements 6 and 10 let the host replay the lookup for the right company and program.
    return Variant::ArrayOf({Variant(table), Variant(windowNo), keys, Variant(1), Variant(text), Variant(DatabaseName),
                             Variant(CompanyID), Variant(texts ? text11 : std::string()),
                             Variant(texts ? text12 : std::string()), Variant(texts ? text13 : std::string()),
                             Variant(ProgramID), Variant(""), Variant(""), Variant("9")});
}

// Starts another program through the host and returns its status, where negative means failure. An
// empty Manager gives -1 at once, without a message even when showErrors is set.
int TBrokers::LaunchProgram(const std::string& programID, const Variant& param, Variant options, Variant& result,
                            bool showErrors)
{
    if (Manager.IsClear())
        return -1;
    IBrokerForm* form = Form();
    Variant login = Variant::ArrayOf({Variant(UserID), Variant(CompanyID), Variant(programID),
                                      Variant(static_cast<std::int64_t>(form ? form->BrokerWindowHandle() : 0))});
    // Defaults apply only to an empty options value; a caller's array is passed on whole, not
    // merged with them.
    if (options.IsClear())
        options = Variant::ArrayOf({Variant(0), Variant(4), Variant()});
    result = Variant();
    Variant paramValue = param;
    Variant control(2);
    const int status = CallMethod(Manager, "ExecWork",
                                  {Variant::Ref(login), Variant::Ref(paramValue), Variant::Ref(options),
                                   Variant::Ref(control), Variant::Ref(result)})
                           .AsInt();
    if (!showErrors || status >= 0)
        return status;
    std::string text = ConvertForUI(LaunchErrorText(status));
    if (!text.empty())
        text = Format(text, {ConvertForUI(ProgramTitle(programID))});
    // The finished text goes in as an argument of the host's message, so a percent sign in a
    // program title is not read as a placeholder there.
    ShowCodedMessage("E", "000032", {text});
    return status;
}

} // namespace qvx
