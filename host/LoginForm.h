#pragma once

#include "host/LastLogin.h"
#include "platform/ui/Form.h"

namespace plat {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}

namespace kestor {

class HostSession;
struct CompanyChoice;

// The login window (frmLogin): user, password, and the company chosen from
// those the user may use, which the server lists once the password proves
// the user. Refusals are shown in the window (lblError); an accepted login
// ends the modal form with mrOk and is remembered (LastLogin).
class TLoginForm : public plat::TForm {
public:
    TLoginForm(plat::TComponent* owner, HostSession& session, LastLogin last);

    // The companies for the user and password now typed, when they changed.
    void RefreshCompanies();
    // Logs in with what is typed and chosen; false with the reason shown.
    bool TryLogin();
    std::string ErrorText() const;

private:
    plat::TLabel* AddLabel(const char* name, const std::string& caption, int top);
    plat::TEdit* AddEdit(const char* name, int top);
    plat::TButton* AddButton(const char* name, const std::string& caption, int left);
    void ShowError(const std::string& text);
    std::string Text(std::string_view chineseUtf8, std::string_view english) const;

    HostSession& m_session;
    LastLogin m_last;
    bool m_english;
    plat::TEdit* m_user = nullptr;
    plat::TEdit* m_password = nullptr;
    plat::TComboBox* m_company = nullptr;
    plat::TLabel* m_error = nullptr;
    std::vector<CompanyChoice> m_companies;
    bool m_companiesStale = true;
};

} // namespace kestor
