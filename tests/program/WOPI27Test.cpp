// WOPI27 end to end: the module library loaded as the shell loads it, driven
// through its controller, on an installation made by `pivotra install` with
// the in-process application server; dialogs answered through the modal hook.
#include "module/DLLBaseCtrller.h"
#include "module/DLLFunc.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"
#include "tests/data/DataTestSupport.h"
#include "tests/program/ProgramHost.h"

#include "environment/GBText.h"

#include "platform/core/CodePage.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/IniFile.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qvx {
namespace {

using plat::Variant;

constexpr std::int32_t kAllFlags = 0xFF;
constexpr std::int32_t kModifyFlag = 0x08;

Variant SysInfo(const char* sys069)
{
    return test::SysInfoOf({{"SYS001", "1"}, {"SYS002", "/"}, {"SYS024", "2"}, {"SYS069", sys069}, {"QVX002", "DEMO"}});
}

class WOPI27Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

    WOPI27Test()
    {
        EXPECT_TRUE(library.Load(QVX_WOPI27C_FILE)) << library.LastError();
    }
    ~WOPI27Test() override
    {
        controller.reset();
        plat::Application().ProcessMessages();
    }

    // Creates and starts the program as the shell does and shows it.
    void Start(const std::string& user, const std::string& company, std::int32_t flags = kAllFlags)
    {
        auto getController = library.SymbolAs<TGetControllerFunction>(kGetControllerExport);
        ASSERT_NE(getController, nullptr);
        controller.reset(getController());
        controller->Manager = Variant(plat::DispatchRef(host));
        controller->OnNotify = [this](std::int32_t code, TDLLBaseController*) {
            if (code == kNotifyFormDestroy)
                destroyed = true;
        };
        const Variant extra = Variant::CreateArray({{0, 0}, {0, 4}});
        ASSERT_EQ(controller->Initialize(Variant::ArrayOf({user, company, company + "DB", 0, extra})), 0);
        controller->SetModeAndRights(1, flags, Variant());
        controller->SetVisible(true);
        plat::Application().ProcessMessages();
    }

    plat::TCustomForm* Form() const
    {
        return dynamic_cast<plat::TCustomForm*>(plat::FindControl(controller->GetHandle()));
    }
    plat::TControl* Control(const char* name) const
    {
        return dynamic_cast<plat::TControl*>(Form()->FindComponent(name));
    }
    bool PageEnabled() const
    {
        auto* pages = dynamic_cast<plat::TPageControl*>(Form()->FindComponent("PageCtrl"));
        return pages->Pages(0)->Enabled();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& seen : answerer.Seen)
            texts.push_back(plat::Trim(seen.Message));
        return texts;
    }

    // Every column of the stored record, through a fresh session.
    static std::vector<std::string> StoredRow()
    {
        appsv::testing::ServerClient reader(0, "ADMIN");
        EXPECT_EQ(reader.Connect(), 0);
        reader.Main().Open();
        std::vector<std::string> row;
        for (int i = 0; i < reader.Main().FieldCount(); ++i)
            row.push_back(reader.Main().Fields(i)->FieldName() + "=" + reader.Main().Fields(i)->AsString());
        return row;
    }
    bool Checked(const char* name) const { return plat::GetOrdProp(*Control(name), "Checked") != 0; }
    std::string StatusText(int panel) const
    {
        auto* status = dynamic_cast<plat::TStatusBar*>(Form()->FindComponent("Status"));
        return status->Panels().Items(panel)->Text();
    }
    void CloseFromTitleBar() const
    {
        plat::SendMessage(controller->GetHandle(), plat::WM_CLOSE);
        plat::Application().ProcessMessages();
    }

    appsv::testing::DemoInstallation install;
    std::shared_ptr<test::TProgramHost> host = std::make_shared<test::TProgramHost>();
    test::DialogAnswerer answerer{"OK"};
    plat::TDynamicLibrary library;
    std::unique_ptr<TDLLBaseController> controller;
    bool destroyed = false;
};

TEST_F(WOPI27Test, TickingABoxAndConfirmingSavesTheRecordStamped)
{
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(PageEnabled());
    EXPECT_EQ(Control("btnOK")->Left(), 32);
    EXPECT_EQ(Control("btnCancel")->Left(), 202);
    // The program's own package names its page and save button after the
    // single-record form's package has named them generically.
    EXPECT_EQ(plat::GetStrProp(*Control("btnOK"), "Caption"), GBText(u8"确认(&O)"));
    EXPECT_EQ(plat::GetStrProp(*Form()->FindComponent("Tbs1"), "Caption"), GBText(u8"设置工单系统参数"));
    auto* status = dynamic_cast<plat::TStatusBar*>(Form()->FindComponent("Status"));
    EXPECT_EQ(status->Panels().Items(2)->Text(), "127.0.0.1 - 211");
    EXPECT_EQ(plat::GetStrProp(*Control("chk02"), "Caption"), GBText(u8"取样数量记入已完工数量(&2)"));
    appsv::testing::ServerClient before(0, "ADMIN");
    ASSERT_EQ(before.Connect(), 0);
    const std::string old = before.StoredMB001();
    Control("chk01")->Click();
    Control("btnOK")->Click();
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(controller->ReturnCode, 0);

    appsv::testing::ServerClient after(0, "ADMIN");
    ASSERT_EQ(after.Connect(), 0);
    EXPECT_NE(after.StoredMB001(), old);
    EXPECT_EQ(after.StoredMB001(), old == "Y" ? "N" : "Y");
    after.Main().Close();
    after.Main().Open();
    EXPECT_EQ(after.Main().FieldByName("MODIFIER")->AsString(), "ADMIN");
    EXPECT_EQ(after.Main().FieldByName("CREATOR")->AsString(), "USER01");
    EXPECT_GE(after.Main().FieldByName("FLAG")->AsFloat(), 1.0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WOPI27Test, ACompanyWithoutARecordSays100313AndCloses)
{
    Start("ADMIN", "DEMO02");
    plat::Application().ProcessMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{"message E100313"});
    EXPECT_TRUE(destroyed);
}

TEST_F(WOPI27Test, ACompanyWithTwoRecordsSays100314AndCloses)
{
    Start("ADMIN", "DEMO03");
    plat::Application().ProcessMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{"message E100314"});
    EXPECT_TRUE(destroyed);
}

TEST_F(WOPI27Test, WithoutTheModifyRightThePageIsDisabled)
{
    Start("USER01", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    EXPECT_FALSE(PageEnabled());
    EXPECT_TRUE(Control("chk01")->Visible());
}

// USER02 lacks the own-record right but holds the group's, and the record's
// group STAFF stands quoted in his group list.
TEST_F(WOPI27Test, ARecordOfTheUsersGroupIsEditedWithTheGroupRights)
{
    Start("USER02", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(PageEnabled());
}

// Run modally, Confirm ends the modal loop with OK (a close there would
// have turned it into Cancel) and the record is saved.
TEST_F(WOPI27Test, ConfirmingAModalRunEndsItWithOK)
{
    auto getController = library.SymbolAs<TGetControllerFunction>(kGetControllerExport);
    ASSERT_NE(getController, nullptr);
    controller.reset(getController());
    controller->Manager = Variant(plat::DispatchRef(host));
    const Variant extra = Variant::CreateArray({{0, 0}, {0, 4}});
    ASSERT_EQ(controller->Initialize(Variant::ArrayOf({"ADMIN", "DEMO01", "DEMO01DB", 0, extra})), 0);
    controller->SetModeAndRights(1, kAllFlags, Variant());
    plat::TModalResult seen = plat::mrNone;
    const auto previous = plat::Application().SetModalHook([&seen](plat::TCustomForm& form) {
        dynamic_cast<plat::TControl*>(form.FindComponent("chk02"))->Click();
        dynamic_cast<plat::TControl*>(form.FindComponent("btnOK"))->Click();
        seen = form.ModalResult();
    });
    Variant result;
    controller->RunModal(result);
    plat::Application().SetModalHook(previous);
    EXPECT_EQ(seen, plat::mrOk);
    appsv::testing::ServerClient after(0, "ADMIN");
    ASSERT_EQ(after.Connect(), 0);
    after.Main().Close();
    after.Main().Open();
    EXPECT_EQ(after.Main().FieldByName("MB002")->AsString(), "Y");
}

TEST_F(WOPI27Test, WithoutTheHostsModifyFlagThePageIsDisabled)
{
    Start("ADMIN", "DEMO01", kAllFlags & ~kModifyFlag);
    ASSERT_NE(Form(), nullptr);
    EXPECT_FALSE(PageEnabled());
}

TEST_F(WOPI27Test, Sys069NChangesOnlyTheCaptionOfChk02)
{
    host->Services->SysInfo = SysInfo("N");
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(plat::GetStrProp(*Control("chk02"), "Caption"), GBText(u8"破坏数量计入已完工数量(&2)"));
    EXPECT_EQ(plat::GetStrProp(*Control("chk02"), "DataField"), "MB002");
    EXPECT_EQ(plat::GetStrProp(*Control("chk01"), "Caption"), GBText(u8"报废数量记入已完工数量(&1)"));
}

TEST_F(WOPI27Test, CancelWithAChangeAsks000002AndKeepsTheFormOnCancel)
{
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    Control("chk01")->Click();
    answerer.Button = "Cancel";
    Control("btnCancel")->Click();
    plat::Application().ProcessMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{"message C000002"});
    EXPECT_FALSE(destroyed);
    answerer.Button = "OK";
    Control("btnCancel")->Click();
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
}

// Opening the form is no change: confirming or cancelling an untouched
// record asks nothing and leaves the stored row exactly as it was.
struct UntouchedCase {
    const char* Button;
    plat::TModalResult Result;
};

class WOPI27UntouchedTest : public WOPI27Test, public ::testing::WithParamInterface<UntouchedCase> {};

TEST_P(WOPI27UntouchedTest, LeavesTheStoredRowAsItWas)
{
    const std::vector<std::string> before = StoredRow();
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    plat::TModalResult seen = plat::mrNone;
    Form()->OnClose = [&seen, previous = Form()->OnClose](plat::TObject* sender, plat::TCloseAction& action) {
        seen = dynamic_cast<plat::TCustomForm*>(sender)->ModalResult();
        previous(sender, action);
    };
    Control(GetParam().Button)->Click();
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(seen, GetParam().Result);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(StoredRow(), before);
}

INSTANTIATE_TEST_SUITE_P(Buttons, WOPI27UntouchedTest,
                         ::testing::Values(UntouchedCase{"btnOK", plat::mrOk}, UntouchedCase{"btnCancel", plat::mrCancel}));

TEST_F(WOPI27Test, ABoxTickedAndClearedAgainIsNoChange)
{
    const std::vector<std::string> before = StoredRow();
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    Control("chk01")->Click();
    Control("chk01")->Click();
    Control("btnOK")->Click();
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(StoredRow(), before);
}

// The window's close (the title bar, Alt+F4) is the cancel button: the same
// question with the same default, and the same outcome for each answer.
TEST_F(WOPI27Test, ClosingTheWindowWithAChangeAsksAndKeepsTheFormUnlessDiscarded)
{
    const std::vector<std::string> before = StoredRow();
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    Control("chk01")->Click();
    answerer.Button = "Cancel";
    CloseFromTitleBar();
    ASSERT_EQ(Messages(), std::vector<std::string>{"message C000002"});
    EXPECT_EQ(answerer.Seen[0].DefaultButton, "Cancel") << "the default keeps the changes";
    EXPECT_EQ(answerer.Seen[0].FocusedButton, "Cancel") << "Enter answers the focused button";
    EXPECT_FALSE(destroyed);
    EXPECT_NE(Form(), nullptr);
    answerer.Button = "OK";
    CloseFromTitleBar();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(StoredRow(), before);
}

TEST_F(WOPI27Test, ClosingTheWindowUntouchedAsksNothing)
{
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    CloseFromTitleBar();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(Messages().empty());
}

// Another session saves the record while the form shows it: the form is
// told who saved it, shows what is stored now, and its next confirm writes
// only a change made after that.
TEST_F(WOPI27Test, AConflictNamesTheSaverAndShowsTheStoredValues)
{
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    const bool shownMB001 = Checked("chk01");
    appsv::testing::ServerClient other(0, "USER02");
    ASSERT_EQ(other.Connect(), 0);
    other.Main().Open();
    other.EditMB001(shownMB001 ? "N" : "Y");
    ASSERT_TRUE(other.Apply().empty());
    const std::vector<std::string> saved = StoredRow();

    Control("chk02")->Click();
    plat::TModalHook answer;
    answer = plat::Application().SetModalHook([&answer](plat::TCustomForm& dialog) {
        if (const char* folder = std::getenv("QVX_SHOT_DIR"))
            dialog.SaveToPng(std::string(folder) + "/wopi27-conflict.png");
        answer(dialog);
    });
    Control("btnOK")->Click();
    plat::Application().SetModalHook(answer);
    plat::Application().ProcessMessages();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    const test::DialogSeen& message = answerer.Seen[0];
    EXPECT_NE(message.Message.find(GBText(u8"此笔信息已被他人更改或删除")), std::string::npos) << message.Message;
    EXPECT_NE(message.Message.find("USER02"), std::string::npos) << message.Message;
    EXPECT_NE(message.Message.find("2026/12/18 09:30:00"), std::string::npos) << message.Message;
    EXPECT_EQ(message.ButtonCaptions.at("OK"), GBText(u8"确定"));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(Checked("chk01"), !shownMB001) << "the stored value is shown";
    EXPECT_EQ(StoredRow(), saved);

    Control("btnOK")->Click();
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(StoredRow(), saved) << "nothing new was changed, nothing is written";
}

struct ReadOnlyCase {
    const char* User;
    std::int32_t Flags;
    const char8_t* Reason;
};

class WOPI27ReadOnlyTest : public WOPI27Test, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(WOPI27ReadOnlyTest, TheStatusBarSaysWhyAndConfirmIsDisabled)
{
    Start(GetParam().User, "DEMO01", GetParam().Flags);
    ASSERT_NE(Form(), nullptr);
    EXPECT_FALSE(PageEnabled());
    EXPECT_FALSE(Control("btnOK")->Enabled());
    EXPECT_TRUE(Control("btnCancel")->Enabled());
    EXPECT_FALSE(Control("chk01")->IsEnabledChain());
    EXPECT_EQ(StatusText(1), GBText(GetParam().Reason));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, WOPI27ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"USER01", kAllFlags, u8"只能浏览: 您没有修改这笔信息的权限"},
                      ReadOnlyCase{"ADMIN", kAllFlags & ~kModifyFlag, u8"只能浏览: 主程序不允许修改"}));

TEST_F(WOPI27Test, AnEditableRecordHasTheFocusOnItsFirstBoxAndNoReason)
{
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->ActiveControl(), Control("chk01"));
    EXPECT_TRUE(Control("btnOK")->Enabled());
    EXPECT_EQ(StatusText(1), "");
    EXPECT_NE(plat::GetOrdProp(*Control("btnOK"), "Default"), 0) << "drawn as the default button";
}

// The program in the interface language of each code page, as Chinese
// (GB), Traditional Chinese (Big5) and English users see it: every caption
// fits its control, and the English caption names the company by its ID.
// QVX_SHOT_DIR=folder keeps a picture of each (docs/shots/).
struct LanguageCase {
    const char* UICodePage;
    int SystemCodePage;
    const char* Shot;
};

class WOPI27LanguageTest : public WOPI27Test, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void UseCodePages(const LanguageCase& c)
    {
        plat::TIniFile client(install.Folder() + "/client/PivotraC.ini");
        client.WriteString("CodePage", "UICodePage", c.UICodePage);
        client.UpdateFile();
        plat::TIniFile store(install.StorePath());
        store.WriteInteger("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", c.SystemCodePage);
        store.UpdateFile();
        plat::ResetAnsiCodePage();
    }
    ~WOPI27LanguageTest() override { plat::ResetAnsiCodePage(); }

    // The room a caption needs in the control's font (the accelerator's
    // ampersand is not drawn).
    static int TextWidth(const plat::TControl& control, std::string text)
    {
        if (const auto amp = text.find('&'); amp != std::string::npos)
            text.erase(amp, 1);
        plat::TBitmap scratch(1, 1);
        scratch.Canvas().Font().Assign(control.Font());
        return scratch.Canvas().TextWidth(text);
    }
};

TEST_P(WOPI27LanguageTest, EveryTextFitsItsControl)
{
    const LanguageCase& c = GetParam();
    UseCodePages(c);
    host->Services->ProgramRow = Variant::ArrayOf(
        {GBText(u8"设置工单系统参数"), "", "", "", "", "", "", "N", "", "Set work-order system parameters"});
    host->Services->SysInfo = test::SysInfoOf(
        {{"SYS001", "1"}, {"SYS002", "/"}, {"SYS024", "2"}, {"QVX002", GBText(u8"示范公司").c_str()}});
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    constexpr int kBoxPicture = 20; // the check box's picture and its gap
    for (const char* name : {"chk01", "chk02", "chkMB002"}) {
        if (!Control(name))
            continue; // the 7.x line has no MB011 box
        const plat::TControl& box = *Control(name);
        EXPECT_LE(TextWidth(box, plat::GetStrProp(box, "Caption")) + kBoxPicture, box.Width()) << name;
        EXPECT_LE(box.Left() + box.Width(), Form()->ClientWidth()) << name;
    }
    for (const char* name : {"btnOK", "btnCancel"}) {
        const plat::TControl& button = *Control(name);
        EXPECT_LE(TextWidth(button, plat::GetStrProp(button, "Caption")) + 8, button.Width()) << name;
    }
    auto* status = dynamic_cast<plat::TStatusBar*>(Form()->FindComponent("Status"));
    EXPECT_LE(TextWidth(*status, StatusText(0)) + 6, status->Panels().Items(0)->Width());
    if (std::string(c.UICodePage) == "437") {
        EXPECT_EQ(Form()->Caption(), "Set work-order system parameters[DEMO01]");
        EXPECT_EQ(plat::GetStrProp(*Control("chk01"), "Caption"), "&Scrapped quantity counts as completed");
    }
    if (const char* folder = std::getenv("QVX_SHOT_DIR")) {
        EXPECT_TRUE(Form()->SaveToPng(std::string(folder) + "/" + c.Shot));
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, WOPI27LanguageTest,
                         ::testing::Values(LanguageCase{"936", 936, "wopi27-chs.png"},
                                           LanguageCase{"950", 950, "wopi27-cht.png"},
                                           LanguageCase{"437", 437, "wopi27-eng.png"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string("UI") + info.param.UICodePage;
                         });

} // namespace
} // namespace qvx

namespace qvx {
namespace {

class WOPI27HistoryTest : public WOPI27Test {
protected:
    void SaveTick(const std::string& user, const char* box)
    {
        Start(user, "DEMO01");
        ASSERT_NE(Form(), nullptr);
        Control(box)->Click();
        Control("btnOK")->Click();
        plat::Application().ProcessMessages();
        ASSERT_TRUE(destroyed) << user << " could not save";
        destroyed = false;
    }
};

// The window lists what the form shows, newest first: the viewer, who may
// not change the record, reads who changed which box from what to what.
TEST_F(WOPI27HistoryTest, F9ShowsTheSavesOfTwoUsersByTheBoxesCaptions)
{
    SaveTick("ADMIN", "chk01");
    SaveTick("USER02", "chk02");
    Start("USER01", "DEMO01");
    ASSERT_NE(Form(), nullptr);

    std::vector<std::string> rows;
    std::string screenshot;
    const auto previous = plat::Application().SetModalHook([&](plat::TCustomForm& form) {
        auto* list = dynamic_cast<plat::TListView*>(form.FindComponent("lvHistory"));
        ASSERT_NE(list, nullptr) << form.Name();
        EXPECT_EQ(form.Name(), "frmHistory"); // what scripts and screenshots call it
        for (int i = 0; i < list->Items().Count(); ++i) {
            plat::TListItem& item = *list->Items().Item(i);
            rows.push_back(item.SubItems().Strings(0) + " | " + item.SubItems().Strings(1) + " | "
                           + item.SubItems().Strings(2) + " -> " + item.SubItems().Strings(3));
            EXPECT_EQ(item.Caption().size(), 19u) << item.Caption(); // 2026/12/18 09:30:00
        }
        EXPECT_EQ(plat::GetStrProp(form, "Caption"), GBText(u8"异动记录"));
        const char* outDir = std::getenv("QVX_UI_SCREENSHOT_DIR");
        const auto folder = outDir ? std::filesystem::path(outDir) : std::filesystem::temp_directory_path();
        screenshot = (folder / "history-window.png").string();
        EXPECT_TRUE(form.SaveToPng(screenshot));
        dynamic_cast<plat::TControl*>(form.FindComponent("btnClose"))->Click();
    });
    std::uint16_t key = plat::VK_F9;
    Form()->OnKeyDown(Form(), key, {});
    plat::Application().SetModalHook(previous);

    // The seed's insert of the record comes last, with no user (the 7.x form
    // shows no chkMB002, so one box fewer).
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "USER02 | " + GBText(u8"取样数量记入已完工数量") + " | N -> Y");
    EXPECT_EQ(rows[1], "ADMIN | " + GBText(u8"报废数量记入已完工数量") + " | Y -> N");
    EXPECT_EQ(rows[2].rfind(" | ", 0), 0u) << rows[2];
    EXPECT_GT(std::filesystem::file_size(screenshot), 1000u);
    if (!std::getenv("QVX_UI_SCREENSHOT_DIR"))
        std::filesystem::remove(screenshot);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
} // namespace qvx
