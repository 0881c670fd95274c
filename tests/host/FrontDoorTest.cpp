/*
 * Fills in the forms' controls and calls their methods directly, then checks what the user would
 * read and what the session became. The fixture gives each test its own installation, session and
 * module runner, and gathers the session's log lines in m_log. The login tests go through LogIn
 * and the form's TryLogin; the menu test logs the session in directly, filters a program list and
 * opens programs through the runner, whose starts it counts in the log.
 */
#include "host/HostSession.h"
#include "host/LastLogin.h"
#include "host/LoginForm.h"
#include "host/Manager.h"
#include "host/ModuleRunner.h"
#include "host/ProgramMenuForm.h"
#include "tests/host/HostFixture.h"

#include "platform/core/CodePage.h"
#include "platform/core/IniFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kestor {
namespace {

// Literals here are UTF-8 while the forms and the server give their texts in the GB code page, so
// an expected text is converted before it is compared.
std::string Gb(const char* utf8)
{
    return plat::FromUtf8(utf8, plat::CP_GB);
}

// The login window and the program menu in process, against the server
// of an installation made by pivotra.
class FrontDoorTest : public ::testing::Test {
protected:
    FrontDoorTest()
    {
        // The final 0 keeps a platform already set in the environment. The next line does replace
        // its variable, so that the remembered login stays within this test's installation.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("XDG_CONFIG_HOME", (m_install.Folder() + "/config").c_str(), 1);
        m_session->OnLog = [this](const std::string& line) { m_log.push_back(line); };
        m_session->Runner = &m_runner;
    }
    ~FrontDoorTest() override
    {
        // Programs are closed while the session and m_log, which OnLog writes to, still exist; the
        // members are destroyed only after this body.
        m_runner.CloseAll();
        unsetenv("XDG_CONFIG_HOME");
    }

    // Types into the login window and presses its login button.
    bool LogIn(TLoginForm& form, const std::string& user, const std::string& password, int company = -2)
    {
        Edit(form, "edtUser").SetText(user);
        Edit(form, "edtPassword").SetText(password);
        // The company list is filled for the user and password just entered, so this comes before
        // an index is chosen. Index -1 then leaves no company selected.
        form.RefreshCompanies();
        if (company >= -1)
            dynamic_cast<plat::TComboBox&>(*form.FindComponent("cboCompany")).SetItemIndex(company);
        return form.TryLogin();
    }
    static plat::TEdit& Edit(plat::TForm& form, const char* name)
    {
        return dynamic_cast<plat::TEdit&>(*form.FindComponent(name));
    }

    appsv::testing::DemoInstallation m_install;
    // Members are built in the order declared: the installation before it is read, and the session
    // before the runner that refers to it.
    std::shared_ptr<HostSession> m_session = std::make_shared<HostSession>(HostInstallation::Read());
    ModuleRunner m_runner{*m_session, plat::Variant(plat::DispatchRef(std::make_shared<TManager>(m_session)))};
    std::vector<std::string> m_log;
};

TEST_F(FrontDoorTest, LoginWindowShowsRefusalsAndRemembersTheAcceptedLogin)
{
    // A wrong password and an unknown user get the same text, so the window does not tell which of
    // the two was wrong.
    const struct {
        const char* User;
        const char* Password;
        int Company; // index chosen in the list, -2 leaves the list as it was filled
        const char* Error;
    } refusals[] = {
        {"USER01", "wrong-secret-4", -2, "用户或密码不正确"},
        {"NOBODY", appsv::testing::kUserPassword, -2, "用户或密码不正确"},
        {"USER01", "", -2, "请输入用户和密码"},
        {"", appsv::testing::kUserPassword, -2, "请输入用户和密码"},
        {"USER01", appsv::testing::kUserPassword, -1, "请选择公司"},
    };
    for (const auto& c : refusals) {
        // A new form for each row keeps the error text of the row before from satisfying the
        // check.
        TLoginForm form(nullptr, *m_session, LastLogin{});
        EXPECT_FALSE(LogIn(form, c.User, c.Password, c.Company)) << c.User;
        EXPECT_NE(form.ErrorText().find(Gb(c.Error)), std::string::npos) << c.User << " " << c.Password;
        EXPECT_FALSE(m_session->LoggedIn());
    }

    // LogIn is given no company below, so DEMO03 can only come from this remembered login.
    TLoginForm form(nullptr, *m_session, LastLogin{"USER01", "DEMO03"});
    EXPECT_EQ(Edit(form, "edtUser").Text(), "USER01");
    ASSERT_TRUE(LogIn(form, "USER01", appsv::testing::kUserPassword)) << form.ErrorText();
    EXPECT_EQ(form.ModalResult(), plat::mrOk);
    EXPECT_EQ(m_session->Company(), "DEMO03"); // the remembered company was chosen
    EXPECT_EQ(Edit(form, "edtPassword").Text(), "");
    const LastLogin remembered = LastLogin::Read();
    EXPECT_EQ(remembered.User, "USER01");
    EXPECT_EQ(remembered.Company, "DEMO03");
}

TEST_F(FrontDoorTest, AnUnreachableServerIsNamedInTheWindow)
{
    plat::TIniFile ini(m_install.Folder() + "/client/PivotraC.ini");
    ini.WriteString("Server Information", "ComputerName", "localhost");
    ini.WriteInteger("Server Information", "ServerPort", 1); // nobody listens there
    ini.UpdateFile();
    // The fixture's session was read before the port was changed, so a second one is needed to see
    // it.
    HostSession session(HostInstallation::Read());
    TLoginForm form(nullptr, session, LastLogin{});
    EXPECT_FALSE(LogIn(form, "USER01", appsv::testing::kUserPassword));
    EXPECT_NE(form.ErrorText().find(Gb("无法连接应用服务器")), std::string::npos) << form.ErrorText();
}

TEST_F(FrontDoorTest, ProgramMenuFindsByIdOrTitleAndStartsThroughTheRunner)
{
    ASSERT_EQ(m_session->Login("USER01", "DEMO01", appsv::testing::kUserPassword), 0);
    const auto served = m_session->Programs();
    const auto wopi27 = std::find_if(served.begin(), served.end(), [](const auto& p) { return p.Id == "WOPI27"; });
    ASSERT_NE(wopi27, served.end());
    EXPECT_EQ(wopi27->Title, Gb("设置工单系统参数"));

    // INVI01 is added by hand to give the filter a second entry, and one that has no module to
    // start.
    const std::vector<ProgramEntry> programs{*wopi27, {"INVI01", Gb("品号信息"), "Item Information"}};
    TProgramMenuForm menu(nullptr, *m_session, m_runner, programs);
    // The search ignores case and surrounding blanks and matches any part of the ID or of either
    // title: "  i27 " finds WOPI27, and "item" finds INVI01 by its English title.
    const struct {
        const std::string Search;
        std::vector<std::string> Shown;
    } searches[] = {
        {"", {"WOPI27", "INVI01"}},  {"wop", {"WOPI27"}},         {Gb("参数"), {"WOPI27"}},
        {"item", {"INVI01"}},         {"  i27 ", {"WOPI27"}},     {"zzz", {}},
    };
    for (const auto& s : searches) {
        menu.Filter(s.Search);
        std::vector<std::string> shown;
        for (const ProgramEntry* program : menu.Shown())
            shown.push_back(program->Id);
        EXPECT_EQ(shown, s.Shown) << s.Search;
    }
    // This relies on the last search, zzz, having left the list empty.
    EXPECT_NE(menu.StatusText().find(Gb("没有符合的程序")), std::string::npos);

    testing::InstallTestModule(m_install, "WOPI27");
    menu.Filter("INVI");
    EXPECT_FALSE(menu.OpenChosen()); // no module for it
    EXPECT_NE(menu.StatusText().find("-1"), std::string::npos) << menu.StatusText();
    // The filter leaves one program, which OpenChosen takes without a separate selection.
    menu.Filter("WOPI");
    ASSERT_TRUE(menu.OpenChosen()) << menu.StatusText();
    ASSERT_TRUE(menu.OpenChosen()) << menu.StatusText(); // a second one beside it
    EXPECT_TRUE(m_runner.AnyOpen());
    EXPECT_FALSE(menu.CloseQuery()); // not while programs are open
    m_runner.CloseAll();
    EXPECT_TRUE(menu.CloseQuery());
    // Both successful openings log a start line, so the count is 2; the comparison adds 1 for a
    // match and 0 otherwise.
    int starts = 0;
    for (const std::string& line : m_log)
        starts += line.starts_with("start WOPI27 rights");
    EXPECT_EQ(starts, 2);
}

} // namespace
} // namespace kestor
