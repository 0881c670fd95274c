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

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace qvx {
namespace {

using plat::Variant;

constexpr std::int32_t kAllFlags = 0xFF;
// The bit the host clears to forbid changes: 0xFF without 0x08 leaves 0xF7.
constexpr std::int32_t kModifyFlag = 0x08;

// Replaces the host's settings as a whole, so the defaults are repeated here and SYS069 is added
// to them.
Variant SysInfo(const char* sys069)
{
    return test::SysInfoOf({{"SYS001", "1"}, {"SYS002", "/"}, {"SYS024", "2"}, {"SYS069", sys069}, {"QVX002", "DEMO"}});
}

class WOPI27Test : public ::testing::Test {
protected:
    // Set before the first test loads the library, and so before a window can be created.
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

    WOPI27Test()
    {
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(library.Load(QVX_WOPI27C_FILE)) << library.LastError();
    }
    ~WOPI27Test() override
    {
        // The controller comes from the loaded library, so it must be released before library is
        // unloaded. Messages left in the queue are handled while the library is still there too.
        controller.reset();
        plat::Application().ProcessMessages();
    }

    // Creates and starts the program as the shell does and shows it.
    void Start(const std::string& user, const std::string& company, std::int32_t flags = kAllFlags)
    {
        // The export is the only entry point used: it returns a new controller, which the fixture
        // owns from then on. Calling Start() again releases the previous controller.
        auto getController = library.SymbolAs<TGetControllerFunction>(kGetControllerExport);
        ASSERT_NE(getController, nullptr);
        controller.reset(getController());
        controller->Manager = Variant(plat::DispatchRef(host));
        // Set before Initialize, so a program that closes itself during its start, as with DEMO02,
        // is still noticed.
        controller->OnNotify = [this](std::int32_t code, TDLLBaseController*) {
            if (code == kNotifyFormDestroy)
                destroyed = true;
        };
        const Variant extra = Variant::CreateArray({{0, 0}, {0, 4}});
        // The arguments go by position: user, company, database, a number and the extra array. The
        // database name is derived from the company, "DEMO01" giving "DEMO01DB".
        ASSERT_EQ(controller->Initialize(Variant::ArrayOf({user, company, company + "DB", 0, extra})), 0);
        controller->SetModeAndRights(1, flags, Variant());
        controller->SetVisible(true);
        plat::Application().ProcessMessages();
    }

    // Looked up from the window handle on each call and null if no such form is found, so no
    // pointer to a closed form is kept.
    plat::TCustomForm* Form() const
    {
        return dynamic_cast<plat::TCustomForm*>(plat::FindControl(controller->GetHandle()));
    }
    // Uses Form() without a check, which is why the tests assert that the form exists first. An
    // unknown name gives null.
    plat::TControl* Control(const char* name) const
    {
        return dynamic_cast<plat::TControl*>(Form()->FindComponent(name));
    }
    // Rights act on the whole input page, not on single boxes, so the first page's state tells
    // whether the record may be edited.
    bool PageEnabled() const
    {
        auto* pages = dynamic_cast<plat::TPageControl*>(Form()->FindComponent("PageCtrl"));
        return pages->Pages(0)->Enabled();
    }
    // The dialogs' texts in the order they appeared, trimmed so that they can be compared as a
    // whole list; an empty list means that nothing was asked or reported.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& seen : answerer.Seen)
            texts.push_back(plat::Trim(seen.Message));
        return texts;
    }

    // Members are destroyed from the bottom up: the controller before the library that holds its
    // code, and the server installation last.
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
    EXPECT_EQ(plat::GetStrProp(*Control("btnOK"), "Caption"), GBText(u8"确认"));
    EXPECT_EQ(plat::GetStrProp(*Form()->FindComponent("Tbs1"), "Caption"), GBText(u8"设置工单系统参数"));
    auto* status = dynamic_cast<plat::TStatusBar*>(Form()->FindComponent("Status"));
    EXPECT_EQ(status->Panels().Items(2)->Text(), "127.0.0.1 - 211");
    EXPECT_EQ(plat::GetStrProp(*Control("chk02"), "Caption"), GBText(u8"取样数量记入已完工数量"));
    appsv::testing::ServerClient before(0, "ADMIN");
    ASSERT_EQ(before.Connect(), 0);
    // The stored value is read before the click, so the test need not know it: "Y" must become
    // "N", and anything else "Y".
    const std::string old = before.StoredMB001();
    Control("chk01")->Click();
    Control("btnOK")->Click();
    // The notice that the form is gone is waited for by running the message queue, so destroyed is
    // checked only after it.
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(controller->ReturnCode, 0);

    // A new connection reads the record from the server, so the check does not rest on what the
    // form had in memory.
    appsv::testing::ServerClient after(0, "ADMIN");
    ASSERT_EQ(after.Connect(), 0);
    EXPECT_NE(after.StoredMB001(), old);
    EXPECT_EQ(after.StoredMB001(), old == "Y" ? "N" : "Y");
    after.Main().Close();
    after.Main().Open();
    // The save stamps the user who made it as MODIFIER and leaves CREATOR as it was.
    EXPECT_EQ(after.Main().FieldByName("MODIFIER")->AsString(), "ADMIN");
    EXPECT_EQ(after.Main().FieldByName("CREATOR")->AsString(), "USER01");
    EXPECT_GE(after.Main().FieldByName("FLAG")->AsFloat(), 1.0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WOPI27Test, ACompanyWithoutARecordSays100313AndCloses)
{
    Start("ADMIN", "DEMO02");
    // Another pass over the queue after the one in Start(), before the result is read. Form() is
    // not used here, since the form closes itself.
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
    // The host grants all flags here, so it is the user's own rights that disable the page. The
    // box stays visible: the record may be read but not changed.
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
    // The steps of Start() are repeated without SetVisible, because RunModal is what shows the
    // form here.
    auto getController = library.SymbolAs<TGetControllerFunction>(kGetControllerExport);
    ASSERT_NE(getController, nullptr);
    controller.reset(getController());
    controller->Manager = Variant(plat::DispatchRef(host));
    const Variant extra = Variant::CreateArray({{0, 0}, {0, 4}});
    ASSERT_EQ(controller->Initialize(Variant::ArrayOf({"ADMIN", "DEMO01", "DEMO01DB", 0, extra})), 0);
    controller->SetModeAndRights(1, kAllFlags, Variant());
    plat::TModalResult seen = plat::mrNone;
    // The hook acts as the user inside the modal run. ModalResult is read there, while the form
    // certainly exists; seen starts as mrNone, so a hook that is not called fails the test.
    const auto previous = plat::Application().SetModalHook([&seen](plat::TCustomForm& form) {
        dynamic_cast<plat::TControl*>(form.FindComponent("chk02"))->Click();
        dynamic_cast<plat::TControl*>(form.FindComponent("btnOK"))->Click();
        seen = form.ModalResult();
    });
    Variant result;
    controller->RunModal(result);
    // The hook refers to the local variable seen, so the earlier one is put back before this
    // function ends.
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
    // The counterpart of the test with USER01: ADMIN has the rights, but the host withholds the
    // modify flag. Both have to allow the change.
    Start("ADMIN", "DEMO01", kAllFlags & ~kModifyFlag);
    ASSERT_NE(Form(), nullptr);
    EXPECT_FALSE(PageEnabled());
}

TEST_F(WOPI27Test, Sys069NChangesOnlyTheCaptionOfChk02)
{
    // Must be set before Start(), as the caption is chosen while the program starts.
    host->Services->SysInfo = SysInfo("N");
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(plat::GetStrProp(*Control("chk02"), "Caption"), GBText(u8"破坏数量计入已完工数量"));
    // The new caption does not change what the box stands for: it is still bound to MB002, and
    // chk01 keeps its own caption.
    EXPECT_EQ(plat::GetStrProp(*Control("chk02"), "DataField"), "MB002");
    EXPECT_EQ(plat::GetStrProp(*Control("chk01"), "Caption"), GBText(u8"报废数量记入已完工数量"));
}

TEST_F(WOPI27Test, CancelWithAChangeAsks000002AndKeepsTheFormOnCancel)
{
    Start("ADMIN", "DEMO01");
    ASSERT_NE(Form(), nullptr);
    // Makes a change, without which there would be nothing to ask about.
    Control("chk01")->Click();
    answerer.Button = "Cancel";
    Control("btnCancel")->Click();
    plat::Application().ProcessMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{"message C000002"});
    EXPECT_FALSE(destroyed);
    // The same button with the other answer: Cancel kept the form open, OK lets it close.
    answerer.Button = "OK";
    Control("btnCancel")->Click();
    plat::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace qvx

namespace qvx {
namespace {

class WOPI27HistoryTest : public WOPI27Test {
protected:
    // One complete run of the program as the given user: start, click one box, confirm. The flag
    // is cleared at the end, so that the next run cannot pass on the close of this one.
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
    // The order matters: ADMIN saves first and USER02 second, so the list with the newest on top
    // has USER02 in row 0 and ADMIN in row 1.
    SaveTick("ADMIN", "chk01");
    SaveTick("USER02", "chk02");
    Start("USER01", "DEMO01");
    ASSERT_NE(Form(), nullptr);

    std::vector<std::string> rows;
    std::string screenshot;
    // Reads the history window from within its modal run and closes it at the end. The rows are
    // copied into strings because the list belongs to the window.
    const auto previous = plat::Application().SetModalHook([&](plat::TCustomForm& form) {
        auto* list = dynamic_cast<plat::TListView*>(form.FindComponent("lvHistory"));
        ASSERT_NE(list, nullptr) << form.Name();
        EXPECT_EQ(form.Name(), "frmHistory"); // what scripts and screenshots call it
        for (int i = 0; i < list->Items().Count(); ++i) {
            plat::TListItem& item = *list->Items().Item(i);
            // The columns are user, box caption, old value and new value, joined for example to
            // "USER02 | caption | N -> Y". The item's own caption holds the time: 10 characters of
            // date, a blank and 8 of time make 19.
            rows.push_back(item.SubItems().Strings(0) + " | " + item.SubItems().Strings(1) + " | "
                           + item.SubItems().Strings(2) + " -> " + item.SubItems().Strings(3));
            EXPECT_EQ(item.Caption().size(), 19u) << item.Caption(); // 2026/12/18 09:30:00
        }
        EXPECT_EQ(plat::GetStrProp(form, "Caption"), GBText(u8"异动记录"));
        // With the variable set, the picture stays in that folder; otherwise it goes to the
        // temporary folder and is removed at the end of the test.
        const char* outDir = std::getenv("QVX_UI_SCREENSHOT_DIR");
        const auto folder = outDir ? std::filesystem::path(outDir) : std::filesystem::temp_directory_path();
        screenshot = (folder / "history-window.png").string();
        EXPECT_TRUE(form.SaveToPng(screenshot));
        dynamic_cast<plat::TControl*>(form.FindComponent("btnClose"))->Click();
    });
    std::uint16_t key = plat::VK_F9;
    // The key handler is called directly with F9. The history window opens and closes within this
    // call, so rows is filled when it returns.
    Form()->OnKeyDown(Form(), key, {});
    // The hook refers to rows and screenshot by reference, so it must not stay installed after the
    // test.
    plat::Application().SetModalHook(previous);

    // The seed's insert of the record comes last, with no user (the 7.x form
    // shows no chkMB002, so one box fewer).
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "USER02 | " + GBText(u8"取样数量记入已完工数量") + " | N -> Y");
    EXPECT_EQ(rows[1], "ADMIN | " + GBText(u8"报废数量记入已完工数量") + " | Y -> N");
    // Searching backwards from position 0 can only match at the very start, so the row must begin
    // with the separator: its user is empty.
    EXPECT_EQ(rows[2].rfind(" | ", 0), 0u) << rows[2];
    // A size limit and not a comparison of pictures: it only shows that an image with some content
    // was written.
    EXPECT_GT(std::filesystem::file_size(screenshot), 1000u);
    if (!std::getenv("QVX_UI_SCREENSHOT_DIR"))
        std::filesystem::remove(screenshot);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
} // namespace qvx
