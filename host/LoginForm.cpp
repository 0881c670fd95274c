/*
 * Builds a modal login dialog and drives it through two server calls: one lists the companies for
 * the typed user and password, the other logs in with the company picked. A stale flag ties them
 * together: editing either field sets it, an answered company request clears it, and a login
 * refreshes the list first while it is set. The combo box and m_companies are filled in the same
 * order, so one index serves both. Failures become text in the error label, and an accepted login
 * closes the dialog with mrOk.
 */
#include "host/LoginForm.h"

#include "host/HostSession.h"
#include "host/ShellText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"

namespace kestor {

namespace {

// Labels start at 16 and are 96 - 24 = 72 wide, so they end 8 before the fields; the fields, the
// error text and the Cancel button share the right edge 328.
constexpr int kFieldLeft = 96;
constexpr int kFieldWidth = 232;
// What "Login" answers (the server's login codes).
constexpr int kWrongUserOrPassword = 2;
constexpr int kNotInCompany = 3;

} // namespace

TLoginForm::TLoginForm(plat::TComponent* owner, HostSession& session, LastLogin last)
    : plat::TForm(owner)
    , m_session(session)
    , m_last(std::move(last))
    , m_english(session.EnglishTexts())
{
    SetName("frmLogin");
    SetCaption(Text("登录", "Log in"));
    Font().SetCharset(plat::GB2312_CHARSET);
    SetBorderStyle(plat::TFormBorderStyle::bsDialog);
    SetPosition(plat::TPosition::poScreenCenter);
    SetBounds(0, 0, 352, 212);

    AddLabel("lblUser", Text("用户(&U)", "&User"), 16)->SetFocusControl(m_user = AddEdit("edtUser", 12));
    AddLabel("lblPassword", Text("密码(&P)", "&Password"), 48)->SetFocusControl(m_password = AddEdit("edtPassword", 44));
    m_password->SetPasswordChar('*');
    m_company = new plat::TComboBox(this);
    m_company->SetName("cboCompany");
    m_company->SetParent(this);
    m_company->SetStyle(plat::TComboBoxStyle::csDropDownList);
    m_company->SetBounds(kFieldLeft, 76, kFieldWidth, 24);
    AddLabel("lblCompany", Text("公司(&C)", "&Company"), 80)->SetFocusControl(m_company);
    m_error = AddLabel("lblError", "", 110);
    m_error->SetBounds(16, 110, 312, 36);
    m_error->SetWordWrap(true);
    m_error->Font().SetColor(plat::clRed);

    plat::TButton* login = AddButton("btnLogin", Text("登录(&L)", "&Log in"), 156);
    login->SetDefault(true);
    login->OnClick = [this](plat::TObject*) { TryLogin(); };
    plat::TButton* cancel = AddButton("btnCancel", Text("取消", "Cancel"), 248);
    cancel->SetCancel(true);
    cancel->SetModalResult(plat::mrCancel);

    // The fetched companies belong to the user and password they were asked for, so an edit of
    // either makes them outdated. The list itself stays until the next refresh.
    auto stale = [this](plat::TObject*) { m_companiesStale = true; };
    m_user->OnChange = stale;
    m_password->OnChange = stale;
    // Leaving the password asks the server for the user's companies, so
    // that the list is there when the user comes to it.
    m_password->OnExit = [this](plat::TObject*) { RefreshCompanies(); };
    m_user->SetText(m_last.User);
    // With a remembered user the focus starts at the password.
    FocusControl(m_last.User.empty() ? m_user : m_password);
}

std::string TLoginForm::Text(std::string_view chineseUtf8, std::string_view english) const
{
    return ShellText(m_english, chineseUtf8, english);
}

plat::TLabel* TLoginForm::AddLabel(const char* name, const std::string& caption, int top)
{
    auto* label = new plat::TLabel(this);
    label->SetName(name);
    label->SetParent(this);
    label->SetCaption(caption);
    label->SetBounds(16, top, kFieldLeft - 24, 20);
    return label;
}

plat::TEdit* TLoginForm::AddEdit(const char* name, int top)
{
    auto* edit = new plat::TEdit(this);
    edit->SetName(name);
    edit->SetParent(this);
    edit->SetBounds(kFieldLeft, top, kFieldWidth, 24);
    return edit;
}

plat::TButton* TLoginForm::AddButton(const char* name, const std::string& caption, int left)
{
    auto* button = new plat::TButton(this);
    button->SetName(name);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetBounds(left, 152, 80, 26);
    return button;
}

void TLoginForm::ShowError(const std::string& text)
{
    m_error->SetCaption(text);
}

std::string TLoginForm::ErrorText() const
{
    return m_error->Caption();
}

void TLoginForm::RefreshCompanies()
{
    // Without a change the list and the company picked in it are kept; with a field empty the
    // server is not asked and the flag stays as it is.
    if (!m_companiesStale || m_user->Text().empty() || m_password->Text().empty())
        return;
    try {
        m_companies = m_session.UserCompanies(m_user->Text(), m_password->Text());
    } catch (const std::exception& e) {
        ShowError(Text("无法连接应用服务器：", "Cannot reach the application server: ") + e.what());
        // The flag is still set on this return, which tells TryLogin that the call failed and lets
        // the next attempt ask again.
        return;
    }
    m_companiesStale = false;
    m_company->Items().Clear();
    // A sole company is preselected, else the remembered one if it is listed, else none. With "01"
    // and "02" listed and "02" remembered, the index ends at 1.
    int index = m_companies.size() == 1 ? 0 : -1;
    for (std::size_t i = 0; i < m_companies.size(); ++i) {
        m_company->Items().Add(m_companies[i].Id + "  " + m_companies[i].Name);
        if (m_companies[i].Id == m_last.Company)
            index = int(i);
    }
    m_company->SetItemIndex(index);
    ShowError(m_companies.empty() ? Text("用户或密码不正确。", "The user or the password is wrong.") : std::string());
}

bool TLoginForm::TryLogin()
{
    if (m_user->Text().empty() || m_password->Text().empty()) {
        ShowError(Text("请输入用户和密码。", "Enter the user and the password."));
        FocusControl(m_user->Text().empty() ? m_user : m_password);
        return false;
    }
    // Fetches the companies if the input changed since the last answer; a current list returns at
    // once and keeps the picked company.
    RefreshCompanies();
    // Both fields are filled here, so a flag still set means the server call threw.
    if (m_companiesStale)
        return false; // the reason is shown
    if (m_companies.empty()) {
        ShowError(Text("用户或密码不正确。", "The user or the password is wrong."));
        FocusControl(m_password);
        return false;
    }
    const int index = m_company->ItemIndex();
    // With several companies and none remembered the index is -1, and the user has to choose.
    if (index < 0 || index >= int(m_companies.size())) {
        ShowError(Text("请选择公司。", "Choose a company."));
        FocusControl(m_company);
        return false;
    }
    const CompanyChoice& company = m_companies[std::size_t(index)];
    int code = 0;
    try {
        code = m_session.Login(m_user->Text(), company.Id, m_password->Text());
    } catch (const std::exception& e) {
        ShowError(Text("无法连接应用服务器：", "Cannot reach the application server: ") + e.what());
        return false;
    }
    if (code != 0) {
        ShowError(code == kWrongUserOrPassword ? Text("用户或密码不正确。", "The user or the password is wrong.")
                  : code == kNotInCompany
                      ? Text("该用户不能使用这家公司。", "The user may not use this company.")
                      : Text("登录被拒绝，代码 ", "The login was refused, code ") + std::to_string(code));
        return false;
    }
    m_password->Clear();
    // The session's own user and company are remembered, not the typed text.
    m_last = LastLogin{m_session.User(), m_session.Company()};
    m_last.Write();
    SetModalResult(plat::mrOk);
    return true;
}

} // namespace kestor
