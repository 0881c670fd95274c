// A small program module on the controller protocol for the shell's tests:
// a form with an edit, a button that asks a question, one that raises, one
// that confirms a modal run and one that closes the form.
#include "module/DLLMTCtrller.h"
#include "forms/ProgramForm.h"
#include "platform/automation/OleCall.h"
#include "platform/core/Exception.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"

#include <functional>

namespace {

class TTestHostForm : public plat::TForm, public qvx::IProgramForm {
public:
    explicit TTestHostForm(plat::TComponent* owner)
        : plat::TForm(owner)
    {
        SetName("frmTestHost");
        SetCaption("Test program");
        SetBounds(50, 50, 320, 160);
        auto* edit = new plat::TEdit(this);
        edit->SetName("edtText");
        edit->SetParent(this);
        edit->SetBounds(8, 8, 200, 24);
        // The return code tells the shell's tests what reached the form:
        // the length of the typed text, plus 100 for a question answered Yes,
        // plus 1000 when the lookup window answered customer C002, plus
        // 10000 when Enter reached the edit as a character.
        edit->OnKeyPress = [this](plat::TObject*, char& key) { m_enterTyped = m_enterTyped || key == '\r'; };
        AddButton("btnAsk", 8, [this] {
            m_answeredYes =
                plat::MessageDlg("Keep going?", plat::TMsgDlgType::mtConfirmation, plat::mbYes | plat::mbNo, 0)
                == plat::mrYes;
        });
        AddButton("btnLookup", 192, [this] { m_lookedUp = LookUpCustomer() == "C002"; });
        AddButton("btnRaise", 276, [] { throw plat::Exception("Raised by the test program"); });
        AddButton("btnConfirm", 100, [this] { SetModalResult(plat::mrOk); })->SetTop(80);
        AddButton("btnClose", 100, [this, edit] {
            ReturnCode = std::int32_t(edit->Text().size()) + (m_answeredYes ? 100 : 0) + (m_lookedUp ? 1000 : 0)
                         + (m_enterTyped ? 10000 : 0);
            Close();
        })->SetCancel(true);
        // A modal run's value says how the form was answered.
        OnClose = [this](plat::TObject*, plat::TCloseAction& action) {
            ReturnValue = ModalResult() == plat::mrOk ? "confirmed" : "not confirmed";
            action = plat::TCloseAction::caFree;
        };
    }

    plat::TCustomForm& AsForm() override { return *this; }
    bool StartProgram(const plat::Variant& params) override
    {
        m_user = params.At(0).AsString();
        m_company = params.At(1).AsString();
        return params.At(4).IsArray() && params.At(4).Bounds(2).Count() >= 5;
    }
    void AfterRightsSet() override {}
    void SetModuleFileName(const std::string&) override {}
    void SetManager(const plat::Variant& manager) override { m_manager = manager; }
    std::string UserID() const override { return m_user; }
    std::string CompanyID() const override { return m_company; }
    void GetProgramID(std::string& id) override { id = "WOPI27"; }
    std::string ProgramName() const override { return "Test program"; }

private:
    std::string LookUpCustomer()
    {
        plat::Variant request = plat::Variant::CreateArray({{0, 18}});
        request.At(0) = "COPMA";
        request.At(1) = "61";
        request.At(2) = plat::Variant::ArrayOf({"C001"});
        request.At(5) = m_company;
        const plat::Variant window = plat::CallMethod(m_manager, "Com_F2Window");
        const plat::Variant chosen = plat::CallMethod(window, "F2GetData", {plat::Variant::Ref(request)});
        return chosen.IsArray() ? chosen.At(0).At(0).AsString() : std::string();
    }

    plat::TButton* AddButton(const char* name, int left, std::function<void()> click)
    {
        auto* button = new plat::TButton(this);
        button->SetName(name);
        button->SetParent(this);
        button->SetCaption(name);
        button->SetBounds(left, 48, 80, 26);
        button->OnClick = [click](plat::TObject*) { click(); };
        return button;
    }

    std::string m_user;
    std::string m_company;
    plat::Variant m_manager;
    bool m_answeredYes = false;
    bool m_lookedUp = false;
    bool m_enterTyped = false;
};

[[gnu::constructor]] void InitializeTestModule()
{
    qvx::RegisterDLLMTCtrller();
    qvx::frmRadicalClass = &qvx::CreateProgramForm<TTestHostForm>;
}

} // namespace
