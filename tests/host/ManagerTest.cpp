/*
 * Calls the manager as a module does, by method name with Variant arguments, and checks the
 * answers, the session's log and the windows that open. The fixture logs USER01 in to DEMO01 on a
 * fresh installation and links the session, the manager and the module runner. Tests of another
 * interface language change the client's ini file first and then build a second session, because
 * settings are taken when the installation is read. The log file, path and rights functions are
 * tested without the fixture.
 */
#include "host/HelpForm.h"
#include "host/HostSession.h"
#include "host/ShellLog.h"
#include "host/Manager.h"
#include "host/ModuleRunner.h"
#include "tests/host/HostFixture.h"

#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/IniFile.h"
#include "platform/core/MachineStore.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/HtmlBrowser.h"
#include "platform/ui/ListBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kestor {
namespace {

using plat::CallMethod;
using plat::Variant;

class ManagerTest : public ::testing::Test {
protected:
    // The log callback is set before the login so that lines from the login on are gathered. The
    // runner is attached last; it already holds the session and the manager from its own
    // construction.
    ManagerTest()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        m_session->OnLog = [this](const std::string& line) { m_log.push_back(line); };
        EXPECT_EQ(m_session->Login("USER01", "DEMO01", appsv::testing::kUserPassword), 0);
        m_session->Runner = &m_runner;
    }
    // Open programs are closed here because the members, among them the log that OnLog writes to,
    // are destroyed after this body.
    ~ManagerTest() override { m_runner.CloseAll(); }

    // The manager answers a service's name with an object, which is then the target of the next
    // call.
    Variant Service(const char* name) { return CallMethod(m_manager, name); }
    Variant Title(const std::string& statement)
    {
        // The first argument names the kind of counter and the second carries the statement, its
        // column list and the database. Both go by reference, so they need named variables that
        // live through the call.
        Variant name("SimpleSQL");
        Variant args = Variant::ArrayOf({statement, "MB002,MB011,MB012,MB013", "DEMO01DB", "N"});
        return CallMethod(Service("Com_Counter"), "GETCOUNTER",
                          {Variant::Ref(name), Variant::Ref(args), Variant::ArrayOf({"DEMO01", "DEMO01DB"})});
    }
    int ExecWork(const std::string& program, const std::string& user = "USER01")
    {
        // The login array holds the user, company and program to start. The user is a parameter
        // here so that a test can name someone other than the user the session is logged in as.
        Variant login = Variant::ArrayOf({user, "DEMO01", program, 0});
        Variant param("P");
        Variant options = Variant::ArrayOf({0, 0, Variant()});
        Variant control(2);
        Variant result;
        return CallMethod(m_manager, "ExecWork", {Variant::Ref(login), Variant::Ref(param), Variant::Ref(options),
                                                  Variant::Ref(control), Variant::Ref(result)})
            .AsInt();
    }

    // The order of these members matters: the installation must exist before it is read, and the
    // runner is built from the session and the manager.
    appsv::testing::DemoInstallation m_install;
    std::shared_ptr<HostSession> m_session = std::make_shared<HostSession>(HostInstallation::Read());
    Variant m_manager = Variant(plat::DispatchRef(std::make_shared<TManager>(m_session)));
    ModuleRunner m_runner{*m_session, m_manager};
    std::vector<std::string> m_log;
};

TEST_F(ManagerTest, VersionAndMessages)
{
    EXPECT_EQ(CallMethod(m_manager, "DependencyVersion").AsInt(), kDependencyVersion);
    EXPECT_FALSE(CallMethod(m_manager, "GetMessage", {"E", "100313"}).AsString().empty());
    // An unknown message number gives an empty text, not an exception.
    EXPECT_EQ(CallMethod(m_manager, "GetMessage", {"E", "999999"}).AsString(), "");
}

TEST_F(ManagerTest, ProgramRowOfTheValidator)
{
    // CheckValue returns whether the key was found and writes the row through its last argument.
    // The row is an array from 0 to 9 with the title first, in code page 936, and the English
    // title last.
    Variant database("DEMO01DB");
    Variant keys = Variant::ArrayOf({"WOPI27", "DEMO01DB"});
    Variant row;
    ASSERT_TRUE(CallMethod(Service("Com_Validator"), "CheckValue",
                           {"ADMMB", "06", Variant::Ref(database), Variant::Ref(keys), Variant::Ref(row)})
                    .AsBoolean());
    ASSERT_TRUE(row.IsArray());
    EXPECT_EQ(row.LowBound(1), 0);
    EXPECT_EQ(row.HighBound(1), 9);
    EXPECT_EQ(plat::ToUtf8(row.At(0).AsString(), 936), "设置工单系统参数");
    EXPECT_EQ(row.At(9).AsString(), "Set Work-Order System Parameters");

    // A program that is not found is an ordinary false, so callers must test the result before
    // they read the row.
    Variant unknown = Variant::ArrayOf({"NOSUCH", "DEMO01DB"});
    Variant none;
    EXPECT_FALSE(CallMethod(Service("Com_Validator"), "CheckValue",
                            {"ADMMB", "06", Variant::Ref(database), Variant::Ref(unknown), Variant::Ref(none)})
                     .AsBoolean());
}

TEST_F(ManagerTest, CounterSettingsAndProgramTitle)
{
    // The settings are a two-dimensional array: the first index chooses name (0) or value (1), and
    // the second chooses the setting.
    const Variant settings = CallMethod(Service("Com_Counter"), "GetSysInfo", {"DEMO01"});
    ASSERT_TRUE(settings.IsArray());
    EXPECT_EQ(settings.Bounds(1).Low, 0);
    EXPECT_EQ(settings.Bounds(1).High, 1);
    EXPECT_EQ(settings.At(0, 0).AsString(), "SYS001");
    EXPECT_EQ(settings.At(1, 0).AsString(), "1");

    const Variant title = Title("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='WOPI27'");
    ASSERT_TRUE(title.IsArray());
    // The outer index is the row and the inner one follows the column list, so At(1) is MB011, the
    // second column asked for.
    EXPECT_EQ(title.At(0).At(1).AsString(), "Set Work-Order System Parameters");
    // The same query with an added OR condition is refused with an exception instead of being
    // answered with rows.
    EXPECT_THROW(Title("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='X' OR 1=1"), plat::EOleError);
    // GETCOUNTER also throws for a counter name it does not serve, whatever the other arguments
    // hold.
    Variant other("OtherCounter");
    Variant args;
    EXPECT_THROW(CallMethod(Service("Com_Counter"), "GETCOUNTER", {Variant::Ref(other), Variant::Ref(args), Variant()}),
                 plat::EOleError);
}

TEST_F(ManagerTest, LookupWindowListsTheServerRowsAndAnswersTheChosenOne)
{
    std::string seenTitle;
    int seenLines = 0;
    // F2GetData does not return until its window closes, so the hook must be in place before the
    // call. It acts for the user: it notes what is shown, selects an entry and presses OK.
    plat::Application().SetModalHook([&](plat::TCustomForm& form) {
        seenTitle = form.Caption();
        auto* list = dynamic_cast<plat::TListBox*>(form.FindComponent("lstRows"));
        ASSERT_NE(list, nullptr);
        seenLines = list->Items().Count();
        // Entry 0 is the line of column names, so index 2 is the second customer, C002.
        list->SetItemIndex(2);
        plat::ClickButton(form, "OK");
    });
    // The bounds 0 to 18 make 19 elements, of which the first three are filled and the rest stay
    // empty.
    Variant request = Variant::CreateArray({{0, 18}});
    request.At(0) = "COPMA";
    request.At(1) = "61";
    request.At(2) = Variant::ArrayOf({""});
    Variant chosen = CallMethod(Service("Com_F2Window"), "F2GetData", {Variant::Ref(request)});
    // The hook refers to local variables of this test, so it is taken out as soon as the call is
    // over.
    plat::Application().SetModalHook(nullptr);
    EXPECT_EQ(plat::ToUtf8(seenTitle, 936), "客户");
    EXPECT_EQ(seenLines, 3); // the column names and two customers
    ASSERT_TRUE(chosen.IsArray());
    EXPECT_EQ(chosen.At(0).At(0).AsString(), "C002");

    plat::Application().SetModalHook([](plat::TCustomForm& form) { plat::ClickButton(form, "Cancel"); });
    // Cancelling gives an empty Variant where a choice gives an array, so a caller can tell the
    // two apart.
    EXPECT_TRUE(CallMethod(Service("Com_F2Window"), "F2GetData", {Variant::Ref(request)}).IsEmpty());
    plat::Application().SetModalHook(nullptr);
}

TEST_F(ManagerTest, ExecWorkStatus)
{
    // Each step removes one obstacle, in the order ExecWork reports them. No module file comes
    // first, and a path such as ../etc counts as none; then a missing right; then a file that
    // cannot be loaded; and last a real start.
    EXPECT_EQ(ExecWork("NOSUCH"), kStatusNoModule);
    EXPECT_EQ(ExecWork("../etc"), kStatusNoModule);
    testing::InstallTestModule(m_install, "ZZZ01"); // a program the server does not know
    EXPECT_EQ(ExecWork("ZZZ01"), kStatusNoRight);
    // The stream does not create folders; C_PKG exists because InstallTestModule made it for ZZZ01
    // above.
    std::ofstream(m_install.Folder() + "/client/C_PKG/libWOPI27C.so") << "not a library";
    EXPECT_EQ(ExecWork("WOPI27"), kStatusLoadFailed);
    testing::InstallTestModule(m_install, "WOPI27");
    // The module is now good and the session is still USER01's, so only the user in the login
    // array makes this call differ from the next.
    EXPECT_EQ(ExecWork("WOPI27", "USER02"), kStatusNoRight);
    EXPECT_EQ(ExecWork("WOPI27"), kStatusStarted);
    EXPECT_TRUE(m_runner.AnyOpen());
    m_runner.CloseAll();
    EXPECT_FALSE(m_runner.AnyOpen());
    // The module's notifications reach the session's log with their numbers, and both must be
    // there once the program has run and been closed.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "notify WOPI27 256"), m_log.end());
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "notify WOPI27 304"), m_log.end());
}

TEST_F(ManagerTest, HelpIsRecordedInScriptMode)
{
    // In script mode a help call leaves its two parts, joined by a blank, in HelpRequests, where a
    // script can read them.
    m_session->ScriptMode = true;
    CallMethod(m_manager, "CallHelp", {Variant::ArrayOf({"WOP", "61270000"})});
    ASSERT_EQ(m_session->HelpRequests.size(), 1u);
    EXPECT_EQ(m_session->HelpRequests[0], "WOP 61270000");
}

// F1 outside script mode: the installed page of the key in the help window,
// in the interface's language; a key without a page is named.
TEST_F(ManagerTest, HelpShowsTheInstalledPageOfTheKey)
{
    // The test keeps the TManager itself because HelpWindow is called on the object, not through
    // the dispatch interface.
    auto manager = std::make_shared<TManager>(m_session);
    const Variant dispatch{plat::DispatchRef(manager)};
    const struct {
        const char* Key;
        const char* Caption;
        const char* Text;
    } cases[] = {
        {"11271002", "取样数量记入已完工数量 (MB002)", "取样数量计入工单的已完工数量"},
        {"11270000", "设置工单系统参数 (WOPI27)", "勾选或取消各选项后按 确认 保存"},
        {"99999999", "帮助", "没有这个帮助键的帮助页：WOP 99999999"},
    };
    for (const auto& c : cases) {
        CallMethod(dispatch, "CallHelp", {Variant::ArrayOf({"WOP", c.Key})});
        THelpForm* help = manager->HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->Visible());
        // The caption is in the interface's code page and must be converted, while PageText is
        // compared with the UTF-8 literal as it is.
        EXPECT_EQ(plat::ToUtf8(help->Caption(), 936), c.Caption) << c.Key;
        EXPECT_NE(help->PageText().find(c.Text), std::string::npos) << c.Key << ": " << help->PageText();
    }
    // A key that would name another path is no page.
    CallMethod(dispatch, "CallHelp", {Variant::ArrayOf({"WOP", "../../machine"})});
    EXPECT_NE(manager->HelpWindow()->PageText().find("没有这个帮助键的帮助页"), std::string::npos);
    // Outside script mode the window is the only answer, so nothing may have been recorded.
    EXPECT_TRUE(m_session->HelpRequests.empty());
}

// One window for every F1: its history goes back and forward through the
// pages shown, and a page that is not installed is named as such.
TEST_F(ManagerTest, HelpWindowGoesBackAndForward)
{
    auto manager = std::make_shared<TManager>(m_session);
    const Variant dispatch{plat::DispatchRef(manager)};
    CallMethod(dispatch, "CallHelp", {Variant::ArrayOf({"WOP", "11270000"})});
    CallMethod(dispatch, "CallHelp", {Variant::ArrayOf({"WOP", "11271002"})});
    THelpForm* help = manager->HelpWindow();
    ASSERT_NE(help, nullptr);
    auto& back = dynamic_cast<plat::TButton&>(*help->FindComponent("btnBack"));
    auto& forward = dynamic_cast<plat::TButton&>(*help->FindComponent("btnForward"));
    // Two pages were shown and the second is current, so there is a page to go back to and none
    // ahead. Going back to the first page reverses both buttons.
    EXPECT_TRUE(back.Enabled());
    EXPECT_FALSE(forward.Enabled());
    back.Click();
    EXPECT_EQ(plat::ToUtf8(help->Caption(), 936), "设置工单系统参数 (WOPI27)");
    EXPECT_FALSE(back.Enabled());
    EXPECT_TRUE(forward.Enabled());
    forward.Click();
    EXPECT_EQ(plat::ToUtf8(help->Caption(), 936), "取样数量记入已完工数量 (MB002)");
    // What a link to a page that is not there shows.
    EXPECT_FALSE(help->Browser().Navigate("WOP11279999.html"));
    // Navigate returns false, yet the window does not stay on the old page: its text now names the
    // page that was asked for.
    EXPECT_NE(help->PageText().find("没有这个帮助页："), std::string::npos) << help->PageText();
    EXPECT_NE(help->PageText().find("WOP11279999.html"), std::string::npos) << help->PageText();
    // A link that leads out of the help folder gets a message of its own, different from that of a
    // missing page.
    EXPECT_FALSE(help->Browser().Navigate("../../machine.ini"));
    EXPECT_NE(help->PageText().find("这个链接不在帮助之内"), std::string::npos) << help->PageText();
}

// The page comes in the language of the user interface's code page.
TEST_F(ManagerTest, HelpPagesFollowTheInterfaceLanguage)
{
    // ShownIn is the code page used to read the caption back, as the caption's bytes depend on the
    // interface language.
    const struct {
        const char* CodePage;
        int ShownIn;
        const char* Caption;
    } cases[] = {
        {"936", 936, "工单排程显示未发放计划 (MB011)"},
        {"950", 950, "工單排程顯示未發放計劃 (MB011)"},
        {"437", 437, "Schedule shows unreleased plans (MB011)"},
    };
    for (const auto& c : cases) {
        plat::TIniFile ini(m_install.Folder() + "/client/PivotraC.ini");
        ini.WriteString("CodePage", "UICodePage", c.CodePage);
        ini.UpdateFile();
        // The ini file was just rewritten, so a new session must read it. This session never logs
        // in, and help works all the same.
        auto manager = std::make_shared<TManager>(std::make_shared<HostSession>(HostInstallation::Read()));
        CallMethod(Variant(plat::DispatchRef(manager)), "CallHelp", {Variant::ArrayOf({"WOP", "11271011"})});
        ASSERT_NE(manager->HelpWindow(), nullptr);
        EXPECT_EQ(plat::ToUtf8(manager->HelpWindow()->Caption(), c.ShownIn), c.Caption) << c.CodePage;
    }
}

// No text that reaches the log (a program ID, a server's message) can
// split a line or forge one.
TEST(ShellLogTest, ControlCharactersAreEscapedAndEachLineHasItsTime)
{
    // mkdtemp writes the folder's final name over the X characters, so this must be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/kestor_log_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/kestor.log";
    {
        // The inner block destroys the log before the file is read back.
        ShellLog log(path, false);
        log.Write("start X\n2026-12-18 11:42:00 kestor: forged\r\x1B[2J");
        log.Write("notify WOPI27 256");
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(lines.size(), 2u);
    // The time stamp takes the first 19 characters. The line feed, carriage return and escape
    // character each appear as a backslash, x and two hex digits, so two writes remain two lines.
    EXPECT_EQ(lines[0].substr(19), " kestor: start X\\x0A2026-12-18 11:42:00 kestor: forged\\x0D\\x1B[2J");
    EXPECT_EQ(lines[1].substr(19), " kestor: notify WOPI27 256");
    EXPECT_EQ(lines[1][4], '-'); // yyyy-mm-dd hh:nn:ss first
}

TEST_F(ManagerTest, EnglishUserInterfaceGetsEnglishMessages)
{
    // The text in the fixture's language is fetched first, to be compared with the English text of
    // the same message number.
    const std::string gb = CallMethod(m_manager, "GetMessage", {"E", "100313"}).AsString();
    plat::TIniFile ini(m_install.Folder() + "/client/PivotraC.ini");
    ini.WriteString("CodePage", "UICodePage", "437");
    ini.UpdateFile();
    auto english = std::make_shared<HostSession>(HostInstallation::Read());
    Variant manager(plat::DispatchRef(std::make_shared<TManager>(english)));
    const std::string text = CallMethod(manager, "GetMessage", {"E", "100313"}).AsString();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, gb);
}

TEST_F(ManagerTest, StandAloneFormsCreateTheManagerByProgId)
{
    plat::TMachineStoreWriter store(m_install.StorePath());
    // The entry ties the class name to the library that implements it. It must be saved before
    // CreateOleObject, which gets nothing but the name.
    store.WriteString(std::string("Classes\\") + kManagerProgId, "Library", KESTOR_HOST_LIBRARY);
    store.Save();
    const Variant manager = plat::CreateOleObject(kManagerProgId);
    EXPECT_EQ(CallMethod(manager, "DependencyVersion").AsInt(), kDependencyVersion);
    // This manager was created without the fixture's session, so it is connected before a message
    // is asked for.
    CallMethod(manager, "Connect");
    EXPECT_FALSE(CallMethod(manager, "GetMessage", {"E", "100313"}).AsString().empty());
}

TEST(WorkPathTest, ValuesResolveAsTheConfigurationReadersDo)
{
    // A relative value goes below the base folder, also when it starts with a backslash: \Pkg
    // becomes /c/Pkg/. An absolute path or a //host/share name stands by itself, while an empty
    // value and a single slash both mean the base. The result ends with a slash in each row, so a
    // file name can be appended directly.
    const struct {
        const char* Value;
        const char* Folder;
    } cases[] = {
        {"Pkg", "/c/Pkg/"},       {"\\Pkg", "/c/Pkg/"},           {"", "/c/"},
        {"/opt/pkg", "/opt/pkg/"}, {"//host/share", "//host/share/"}, {"/", "/c/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveWorkPath("/c/", c.Value), c.Folder) << c.Value;
}

TEST(HostRightsTest, ModifyFlagFollowsTheRightsText)
{
    // An empty rights text sets the full mask. 0xF7 is 0xFF without 0x08, and the last two texts
    // differ only in the second character of the fifth field, so a Y there is what brings that bit
    // back.
    EXPECT_EQ(HostRightsFromPowerData(""), 0xFF);
    EXPECT_EQ(HostRightsFromPowerData(",Y,N,XNNNNNNNNNN,NNNNNNN,NNNNNNN"), 0xF7);
    EXPECT_EQ(HostRightsFromPowerData(",Y,N,XNNNNNNNNNN,NYNNNNN,NNNNNNN"), 0xFF);
}

} // namespace
} // namespace kestor
