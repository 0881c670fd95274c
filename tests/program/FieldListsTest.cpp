// The single-record form's field lists on the WOPI27 record: required
// fields, field groups and the SYS024 fields, through the controller on an
// installation made by `pivotra install` with the in-process server.
#include "forms/OneRecCF.h"

#include "environment/GBText.h"
#include "module/DLLFunc.h"
#include "module/DLLMTCtrller.h"
#include "module/FrameworkClasses.h"
#include "program/WOPI27CF.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/ServerClient.h"
#include "tests/data/DataTestSupport.h"
#include "tests/program/ProgramHost.h"

#include "data/OneRecCD.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace qvx {

// WOPI27 with field lists, as a program form fills them in its creation handler.
class TfrmOneRecProbe : public TfrmWOPI27 {
    PLAT_CLASS(TfrmOneRecProbe)
    using TfrmWOPI27::TfrmWOPI27;

    // Static because the form is built by a factory that takes no test data: a test sets these
    // before Start() and FormCreate copies them into the new form. They outlive a test, so the
    // fixture's constructor clears them.
    static inline std::string Required, Group1, Group2, Sys024;
    static inline bool SecondPage = false;

    // The test executable is the module here; the server knows the program.
    void GetProgramID(std::string& id) override { id = "WOPI27"; }

    void FormCreate(plat::TObject* sender)
    {
        // The lists and the second page must be in place before the inherited handler runs at the
        // end.
        RequiredFields = Required;
        FieldGroup1 = Group1;
        FieldGroup2 = Group2;
        Sys024Fields = Sys024;
        if (SecondPage)
            AddSecondPage();
        TfrmWOPI27::FormCreate(sender);
    }

private:
    // Adds a page with two edits behind the pages the form already has. The form owns all three
    // components, so FindComponent finds them by name, while the parent decides where they show.
    void AddSecondPage()
    {
        auto* pages = dynamic_cast<plat::TPageControl*>(FindComponent("PageCtrl"));
        auto* page = new plat::TTabSheet(this);
        page->SetName("Tbs2");
        page->SetPageControl(pages);
        for (const char* name : {"edtFirst", "edtLast"}) {
            auto* edit = new plat::TEdit(this);
            edit->SetName(name);
            edit->SetParent(page);
        }
    }
};

// The class description is built once, on first use. It names TfrmWOPI27 as the parent class and
// publishes FormCreate under its name.
const plat::TClassInfo& TfrmOneRecProbe::StaticClass()
{
    static const plat::TClassInfo& info = plat::TClassBuilder<TfrmOneRecProbe, TfrmWOPI27>("TfrmOneRecProbe")
                                              .Method<&TfrmOneRecProbe::FormCreate>("FormCreate")
                                              .Build();
    return info;
}

namespace {

using plat::Variant;

// The same settings as the host's defaults, with only SYS024 open to choice. A test assigns the
// result before Start().
Variant SysInfo(const char* sys024)
{
    return test::SysInfoOf({{"SYS001", "1"}, {"SYS002", "/"}, {"SYS024", sys024}, {"QVX002", "DEMO"}});
}

class OneRecFormTest : public ::testing::Test {
protected:
    // Runs once, before the first form exists. The platform is forced to offscreen even if the
    // environment names another one, and frmRadicalClass is pointed at the probe's factory so that
    // the controller creates a probe form.
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        RegisterDLLMTCtrller();
        RegisterFrameworkClasses();
        RegisterWOPI27Classes();
        plat::RegisterClass(TfrmOneRecProbe::StaticClass());
        frmRadicalClass = &CreateProgramForm<TfrmOneRecProbe>;
    }

    OneRecFormTest()
    {
        TfrmOneRecProbe::SecondPage = false;
        TfrmOneRecProbe::Required = TfrmOneRecProbe::Group1 = TfrmOneRecProbe::Group2 = TfrmOneRecProbe::Sys024 = "";
    }
    ~OneRecFormTest() override
    {
        // The controller is released while the host and the server installation are still there;
        // the queue is then emptied before they go as well.
        controller.reset();
        plat::Application().ProcessMessages();
    }

    // Takes the program from controller to visible form. Field lists and host settings have to be
    // set before the call, since the form reads them while it is created. A failed assertion ends
    // only this helper, so form may still be null afterwards.
    void Start(const char* user = "ADMIN")
    {
        controller.reset(GetController());
        controller->Manager = Variant(plat::DispatchRef(host));
        // Set before Initialize, so a form that closes during its start is noticed too.
        controller->OnNotify = [this](std::int32_t code, TDLLBaseController*) {
            if (code == kNotifyFormDestroy)
                destroyed = true;
        };
        // Bounds are inclusive: one row (0 to 0) of five empty columns (0 to 4).
        const Variant extra = Variant::CreateArray({{0, 0}, {0, 4}});
        ASSERT_EQ(controller->Initialize(Variant::ArrayOf({user, "DEMO01", "DEMO01DB", 0, extra})), 0);
        controller->SetModeAndRights(1, 0xFF, Variant());
        controller->SetVisible(true);
        plat::Application().ProcessMessages();
        // The controller gives out a window handle, and the form is looked up from it. The pointer
        // is borrowed and must not be used once destroyed is true.
        form = dynamic_cast<TfrmOneRecProbe*>(plat::FindControl(controller->GetHandle()));
        ASSERT_NE(form, nullptr);
    }
    // The name must belong to a control on the form, because the result is dereferenced at once.
    plat::TControl& Control(const char* name) const
    {
        return *dynamic_cast<plat::TControl*>(form->FindComponent(name));
    }
    plat::TField& Field(const char* name) const { return *form->OneRecModule()->cdsMain().FieldByName(name); }

    // Declared first and so destroyed last: the server outlives the host and the controller
    // declared below it.
    appsv::testing::DemoInstallation install;
    std::shared_ptr<test::TProgramHost> host = std::make_shared<test::TProgramHost>();
    test::DialogAnswerer answerer{"OK"};
    std::unique_ptr<TDLLBaseController> controller;
    TfrmOneRecProbe* form = nullptr;
    bool destroyed = false;
};

// A record that cannot be fetched on show is warned about with W 000001;
// answering Cancel ends the show silently, OK lets it go on.
TEST_F(OneRecFormTest, AFailedFetchWarnsAndCancelEndsTheShowSilently)
{
    Start();
    // The form was shown once with its record. Hiding it, closing the dataset and naming a
    // provider that does not exist makes the next Show fetch again and fail.
    form->Hide();
    form->OneRecModule()->cdsMain().Close();
    form->OneRecModule()->cdsMain().SetProviderName("pvdNoSuch");
    answerer.Button = "Cancel";
    EXPECT_THROW(form->Show(), plat::EAbort);
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(plat::Trim(answerer.Seen[0].Message), "message W000001");
    // Hidden again so that the second Show is a fresh one; this time the warning is answered with
    // OK and the count of dialogs rises to two.
    form->Hide();
    answerer.Button = "OK";
    EXPECT_NO_THROW(form->Show());
    EXPECT_EQ(answerer.Seen.size(), 2u);
}

TEST_F(OneRecFormTest, AnEmptyRequiredFieldStopsTheSaveAndKeepsTheForm)
{
    // The odd case and the blanks are deliberate: the dataset name matches regardless of case, and
    // spaces around field names are ignored. MB001, shown by chk01, gets the colour of a required
    // field, while the empty UDF01 is what stops the save.
    TfrmOneRecProbe::Required = "CDSMAIN: UDF01 , MB001";
    Start();
    EXPECT_EQ(Control("chk01").Color(), plat::RGB(0, 200, 200));
    // Changes MB002, so there is something that could wrongly be saved; the check below expects
    // the server to still hold "N".
    Control("chk02").Click();
    // The silent abort ends the click; the application's handler swallows it.
    EXPECT_THROW(Control("btnOK").Click(), plat::EAbort);
    plat::Application().ProcessMessages();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(plat::Trim(answerer.Seen[0].Message), "message E000003");
    EXPECT_FALSE(destroyed);
    // A second connection reads what the server has stored, not what the form's dataset holds.
    // Main is closed and opened again to fetch the record anew.
    appsv::testing::ServerClient after(0, "ADMIN");
    ASSERT_EQ(after.Connect(), 0);
    after.Main().Close();
    after.Main().Open();
    EXPECT_EQ(after.Main().FieldByName("MB002")->AsString(), "N");
}

// STAFF (USER01) may see field group 1 read-only and not field group 2.
TEST_F(OneRecFormTest, FieldGroupsFollowTheirRights)
{
    TfrmOneRecProbe::Group1 = "cdsMain:MB001";
    TfrmOneRecProbe::Group2 = "cdsMain:MB002";
    Start("USER01");
    EXPECT_TRUE(Field("MB001").ReadOnly());
    EXPECT_FALSE(Control("chk01").Enabled());
    // A read-only field keeps its binding and goes on showing its value. The hidden field below
    // loses the binding, so its box shows no data.
    EXPECT_EQ(plat::GetStrProp(Control("chk01"), "DataField"), "MB001");
    EXPECT_FALSE(Field("MB002").Visible());
    EXPECT_EQ(plat::GetStrProp(Control("chk02"), "DataField"), "");
}

// ADMIN holds the edit rights of both groups: nothing is restricted.
TEST_F(OneRecFormTest, FieldGroupsWithTheEditRightStayEditable)
{
    TfrmOneRecProbe::Group1 = "cdsMain:MB001";
    TfrmOneRecProbe::Group2 = "cdsMain:MB002";
    Start();
    EXPECT_FALSE(Field("MB001").ReadOnly());
    EXPECT_TRUE(Field("MB002").Visible());
    EXPECT_EQ(plat::GetStrProp(Control("chk02"), "DataField"), "MB002");
}

TEST_F(OneRecFormTest, Sys024OtherThan2DisablesItsFields)
{
    host->Services->SysInfo = SysInfo("1");
    // Semicolons separate the datasets. cdsNone does not exist on the form and its entry is passed
    // over, so chk01 stays enabled although MB001 is listed there.
    TfrmOneRecProbe::Sys024 = "cdsMain:MB002;cdsNone:MB001";
    Start();
    EXPECT_FALSE(Field("MB002").Visible());
    EXPECT_FALSE(Control("chk02").Enabled());
    EXPECT_EQ(plat::GetStrProp(Control("chk02"), "DataField"), "");
    EXPECT_TRUE(Control("chk01").Enabled());
}

TEST_F(OneRecFormTest, Sys024Of2LeavesItsFieldsAlone)
{
    // SysInfo is not replaced here, so the host's default applies, which has SYS024 at "2".
    TfrmOneRecProbe::Sys024 = "cdsMain:MB002";
    Start();
    EXPECT_TRUE(Field("MB002").Visible());
    EXPECT_TRUE(Control("chk02").Enabled());
}

#ifdef QVX_LINE7
constexpr const char* kLastOfFirstPage = "chk02"; // the 7.x form has no chkMB002
#else
constexpr const char* kLastOfFirstPage = "chkMB002";
#endif

// Enter on the last control of the first page goes to the next page; on the
// last page it goes to the next control.
// Confirm is the default button, yet while editing Enter on a box moves to
// the next control; only on a button does it press it.
TEST_F(OneRecFormTest, EnterMovesOnUntilAButtonHasTheFocus)
{
    Start();
    auto pressEnter = [this] {
        plat::TWinControl* focused = form->ActiveControl();
        ASSERT_NE(focused, nullptr);
        // The character message follows only when the key-down message returns 0; any other result
        // ends the key press there.
        if (plat::SendMessage(focused->Handle(), plat::WM_KEYDOWN, plat::VK_RETURN, 0) == 0)
            plat::SendMessage(focused->Handle(), plat::WM_CHAR, '\r', 0);
        plat::Application().ProcessMessages();
    };
    ASSERT_EQ(form->ActiveControl(), &Control("chk01")) << "the first box has the focus at start";
    pressEnter();
    EXPECT_EQ(form->ActiveControl(), &Control("chk02"));
    EXPECT_FALSE(destroyed);
    // The focus is placed on the button directly, so the second Enter tests the button and not the
    // way to it.
    form->SetActiveControl(dynamic_cast<plat::TWinControl*>(&Control("btnOK")));
    pressEnter();
    EXPECT_TRUE(destroyed) << "Enter on Confirm confirms";
}

TEST_F(OneRecFormTest, EnterMovesThroughTheInputPages)
{
    TfrmOneRecProbe::SecondPage = true;
    Start();
    auto* pages = dynamic_cast<plat::TPageControl*>(form->FindComponent("PageCtrl"));
    // A precondition of this test: the page change is checked while the record is being edited.
    ASSERT_EQ(form->OneRecModule()->cdsMain().State(), plat::dsEdit);
    form->SetActiveControl(dynamic_cast<plat::TWinControl*>(&Control(kLastOfFirstPage)));
    char key = '\r';
    // The handler is called directly and takes the key by reference; setting it to 0 marks the key
    // as used up.
    form->FormKeyPress(form, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    form->SetActiveControl(dynamic_cast<plat::TWinControl*>(&Control("edtLast")));
    // The first call left 0 in key, so it has to be filled again.
    key = '\r';
    form->FormKeyPress(form, key);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    // Page index 1 is the last page, so Enter can only move the focus away from edtLast and the
    // index stays.
    EXPECT_NE(form->ActiveControl(), dynamic_cast<plat::TWinControl*>(&Control("edtLast")));
}

} // namespace
} // namespace qvx
