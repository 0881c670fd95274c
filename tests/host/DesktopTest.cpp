// The shell as its users meet it: the real kestor in a real X window under a
// real window manager, driven by real X input events, on an installation
// made by pivotra with the real WOPI27 module; what was saved is read back
// from the database.
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/host/XSession.h"

#include "appserver/storage/Connection.h"
#include "appserver/storage/ConnectionConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestor {
namespace {

using appsv::storage::Value;

// Where the WOPI27 form's controls are in its client area.
struct Point {
    int X;
    int Y;
};
constexpr Point kSampledQuantity{50, 88}; // chk02, MB002
constexpr Point kConfirm{62, 169};        // 确认

// What a window tells the window manager about its frame.
struct WindowKind {
    bool Dialog;      // _NET_WM_WINDOW_TYPE_DIALOG first
    bool FixedSize;   // WM_NORMAL_HINTS minimum = maximum
    bool MinMax;      // _MOTIF_WM_HINTS offers minimise or maximise
    bool Transient;   // WM_TRANSIENT_FOR names a window
};

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_x = new testing::XSession();
        s_install = new appsv::testing::DemoInstallation();
    }
    static void TearDownTestSuite()
    {
        delete s_install;
        delete s_x;
    }
    void SetUp() override
    {
        if (!s_x->Missing().empty())
            GTEST_SKIP() << s_x->Missing();
        ASSERT_EQ(s_x->Problem(), "");
    }
    void TearDown() override
    {
        if (m_shell > 0) {
            kill(m_shell, SIGTERM);
            waitpid(m_shell, nullptr, 0);
        }
    }

    // Starts the shell for a user who logged in before (the login window
    // remembers ADMIN in DEMO01) or for one who never did.
    void StartShell(bool returningUser)
    {
        const std::string folder = s_install->Folder();
        std::filesystem::remove_all(folder + "/config");
        if (returningUser) {
            std::filesystem::create_directories(folder + "/config/kestor");
            std::ofstream(folder + "/config/kestor/kestor.ini") << "[Last Login]\nUser=ADMIN\nCompany=DEMO01\n";
        }
        m_shell = fork();
        if (m_shell == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            setenv("DISPLAY", s_x->Display().c_str(), 1);
            setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            unsetenv("WAYLAND_DISPLAY");
            // On a desktop with a session bus, Qt's accessibility bridge and
            // menu look-up now and then leave a pending bus call's objects
            // behind at exit, which the leak checker reports as the shell's.
            // The offscreen shell tests check the shell for leaks.
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            const std::string program = std::string(APPSV_BIN_DIR) + "/kestor";
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The login window, typed into as a user does; for a returning user
    // the user and the company are remembered and only the password is asked.
    void LogIn(bool remembered)
    {
        const unsigned long login = s_x->WaitForWindow("^登录$");
        ASSERT_NE(login, 0u) << "no login window";
        s_x->Activate(login);
        if (!remembered) {
            s_x->Type("ADMIN");
            s_x->Key("Tab");
        }
        s_x->Type(appsv::testing::kAdminPassword);
        s_x->Key("Tab"); // leaving the password lists the user's companies
        if (!remembered)
            s_x->Key("Down"); // DEMO01, the first
        s_x->Key("Return");
        ASSERT_TRUE(s_x->WaitUntilGone(login)) << "the login window stayed";
    }
    // Finds WOPI27 in the program menu and opens it.
    unsigned long OpenProgram()
    {
        m_menu = s_x->WaitForWindow("^程序 - ADMIN @ DEMO01$");
        EXPECT_NE(m_menu, 0u) << "no program menu";
        s_x->Activate(m_menu);
        s_x->Type("WOPI27");
        s_x->Key("Return");
        const unsigned long form = s_x->WaitForWindow("^设置工单系统参数");
        EXPECT_NE(form, 0u) << "WOPI27 did not open";
        return form;
    }
    // A returning user's session up to the WOPI27 form; 0 when it failed.
    unsigned long OpenAsReturningUser()
    {
        StartShell(true);
        LogIn(true);
        return HasFatalFailure() ? 0 : OpenProgram();
    }
    // Closes the program menu through the window manager; the shell ends.
    void EndShell()
    {
        s_x->Activate(m_menu);
        s_x->Key("alt+F4");
        int status = -1;
        for (int waited = 0; waited < 20000 && waitpid(m_shell, &status, WNOHANG) == 0; waited += 100)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_shell = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the shell did not end with 0";
    }
    // DEMO01's parameter row as the database holds it now.
    static appsv::storage::Result StoredResult()
    {
        appsv::storage::ConnectionConfig config;
        config.FilePath = s_install->ServerPath() + "kestor.db";
        auto db = appsv::storage::Connection::Open(config);
        return db->Query("SELECT * FROM WOPMB WHERE COMPANY = ?", {"DEMO01"});
    }
    // Every column with its type and value, so that a difference reads plainly.
    static std::vector<std::string> StoredRow()
    {
        const auto result = StoredResult();
        std::vector<std::string> row;
        if (!result.Rows.empty())
            for (const Value& value : result.Rows.front().Values())
                row.push_back(value.Describe());
        return row;
    }
    static std::string Stored(const char* column)
    {
        const auto result = StoredResult();
        return result.Rows.empty() ? std::string() : result.Rows.front().Text(column);
    }

    static WindowKind KindOf(unsigned long window)
    {
        const std::string type = s_x->Property(window, "_NET_WM_WINDOW_TYPE");
        const std::string hints = s_x->Property(window, "WM_NORMAL_HINTS");
        const std::string motif = s_x->Property(window, "_MOTIF_WM_HINTS");
        auto size = [&](const char* which) {
            const std::size_t at = hints.find(which);
            return at == std::string::npos ? std::string("none") : hints.substr(at + std::strlen(which), 12);
        };
        // flags, functions, decorations: minimise and maximise are 0x08 and
        // 0x10 of the functions, 0x20 and 0x40 of the decorations.
        unsigned long flags = 0, functions = 0, decorations = 0;
        const std::size_t equals = motif.find('=');
        if (equals != std::string::npos)
            std::sscanf(motif.c_str() + equals + 1, " %lx, %lx, %lx", &flags, &functions, &decorations);
        return {type.find("= _NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos,
                size("program specified minimum size:") != "none"
                    && size("program specified minimum size:") == size("program specified maximum size:"),
                (functions & 0x18) != 0 || (decorations & 0x60) != 0,
                s_x->Property(window, "WM_TRANSIENT_FOR").find("window id") != std::string::npos};
    }
    static void ExpectKind(unsigned long window, const WindowKind& kind, const char* what)
    {
        const WindowKind told = KindOf(window);
        EXPECT_EQ(told.Dialog, kind.Dialog) << what << ": " << s_x->Property(window, "_NET_WM_WINDOW_TYPE");
        EXPECT_EQ(told.FixedSize, kind.FixedSize) << what << ": " << s_x->Property(window, "WM_NORMAL_HINTS");
        EXPECT_EQ(told.MinMax, kind.MinMax) << what << ": " << s_x->Property(window, "_MOTIF_WM_HINTS");
        EXPECT_EQ(told.Transient, kind.Transient) << what << ": " << s_x->Property(window, "WM_TRANSIENT_FOR");
    }

    static testing::XSession* s_x;
    static appsv::testing::DemoInstallation* s_install;
    pid_t m_shell = -1;
    unsigned long m_menu = 0;
};

testing::XSession* DesktopTest::s_x = nullptr;
appsv::testing::DemoInstallation* DesktopTest::s_install = nullptr;

TEST_F(DesktopTest, LoginMenuTickAndConfirmSaveTheRecord)
{
    ASSERT_EQ(Stored("MB002"), "N");
    StartShell(false);
    ASSERT_NE(s_x->WaitForWindow("^登录$"), 0u);
    for (unsigned long window : s_x->Windows("kestor"))
        EXPECT_EQ(s_x->Title(window), "登录"); // the window class is the program's
    LogIn(false);
    if (HasFatalFailure())
        return;
    const unsigned long form = OpenProgram();
    ASSERT_NE(form, 0u);
    s_x->Click(form, kSampledQuantity.X, kSampledQuantity.Y);
    s_x->Click(form, kConfirm.X, kConfirm.Y);
    ASSERT_TRUE(s_x->WaitUntilGone(form)) << "确认 did not close the form";
    EXPECT_EQ(Stored("MB002"), "Y");
    EXPECT_EQ(Stored("MODIFIER"), "ADMIN");
    EndShell();
}

// The form writes nothing when the user changed nothing.
TEST_F(DesktopTest, UntouchedConfirmLeavesTheStoredRowAsItWas)
{
    const std::vector<std::string> before = StoredRow();
    ASSERT_FALSE(before.empty());
    const unsigned long form = OpenAsReturningUser();
    ASSERT_NE(form, 0u);
    s_x->Click(form, kConfirm.X, kConfirm.Y);
    ASSERT_TRUE(s_x->WaitUntilGone(form)) << "确认 did not close the form";
    EXPECT_EQ(StoredRow(), before);
    EndShell();
}

// The title-bar close goes the way of 取消: a changed form asks.
TEST_F(DesktopTest, ClosingAChangedFormThroughTheWindowManagerAsks)
{
    const std::vector<std::string> before = StoredRow();
    const unsigned long form = OpenAsReturningUser();
    ASSERT_NE(form, 0u);
    s_x->Click(form, kSampledQuantity.X, kSampledQuantity.Y);
    s_x->Activate(form);
    s_x->Key("alt+F4"); // openbox's close: WM_DELETE_WINDOW to the form
    // The menu, the form and the question.
    EXPECT_EQ(s_x->WaitForWindows("kestor", 3, 5000).size(), 3u) << "no question beside the menu and the form";
    EXPECT_FALSE(s_x->WaitUntilGone(form, 500)) << "the form closed without asking";
    EXPECT_EQ(StoredRow(), before);
}

// Every kind of dialog tells the window manager it is one, of fixed size and
// without minimise or maximise; the program form has the same frame but
// belongs to no window of the shell; the program menu and the help window
// are ordinary windows the user may size.
TEST_F(DesktopTest, DialogsTellTheWindowManagerTheyAreDialogs)
{
    StartShell(false);
    const unsigned long login = s_x->WaitForWindow("^登录$");
    ASSERT_NE(login, 0u);
    ExpectKind(login, {true, true, false, true}, "the login window");
    LogIn(false);
    if (HasFatalFailure())
        return;
    const unsigned long form = OpenProgram();
    ASSERT_NE(form, 0u);
    ExpectKind(m_menu, {false, false, true, false}, "the program menu");
    // A dialog border, but a window of its own, not one of the shell's.
    ExpectKind(form, {false, true, false, false}, "the WOPI27 form");
    s_x->Activate(form);
    s_x->Key("F1");
    const unsigned long help = s_x->WaitForWindow("\\(MB001\\)$"); // chk01 has the focus
    ASSERT_NE(help, 0u) << "F1 showed no help window";
    ExpectKind(help, {false, false, true, false}, "the help window");
    s_x->Screenshot(s_install->Folder() + "/help.png");
    s_x->Activate(help);
    s_x->Key("alt+F4"); // hides it: it lay over the form
    ASSERT_TRUE(s_x->WaitUntilGone(help)) << "the help window stayed";
    s_x->Click(form, kSampledQuantity.X, kSampledQuantity.Y);
    s_x->Activate(form);
    s_x->Key("alt+F4");
    const std::vector<unsigned long> windows = s_x->WaitForWindows("kestor", 3, 5000);
    ASSERT_EQ(windows.size(), 3u) << "no question beside the menu and the form";
    for (unsigned long window : windows)
        if (window != m_menu && window != form) {
            ExpectKind(window, {true, true, false, true}, "the question (a message dialog)");
            EXPECT_NE(s_x->Property(window, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
            s_x->Screenshot(s_install->Folder() + "/question.png");
        }
}

} // namespace
} // namespace kestor
