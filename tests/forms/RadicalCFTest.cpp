/*
 * Drives a program form built on the base form through its life: creation, start, key handling,
 * lookups, painting, closing and destruction. The fixture supplies a fake host, system settings
 * and module file, and a data module subclass answers the login from static fields. A form is
 * created with its module name, given the host manager and then started; with an empty name it
 * starts itself during creation. Checks read what the start left in the form, its broker and its
 * data module, or what the fake host recorded. The fixture constructor sets the static login
 * answers again, so one test's values do not leak into the next.
 */
#include "forms/RadicalCF.h"

#include "data/Brokers.h"
#include "data/RadicalCD.h"
#include "forms/FormClasses.h"
#include "forms/LookupParam.h"
#include "language/LanguageClasses.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/OSServices.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/SocketConnection.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Handles.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dbctrls/DBEdit.h"
#include "tests/data/DataTestSupport.h"
#include "tests/language/LanguageTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace qvx {

// A data module whose login answers from the test instead of a server.
class TdmRadicalTest : public TdmRadical {
    PLAT_CLASS(TdmRadicalTest)
    using TdmRadical::TdmRadical;

    bool IsServerLocal() override { return false; }
    bool ConnectServer() override;

    // Static because the form makes the module itself from its class, and a stand-alone start runs
    // before the test gets the form back.
    static inline std::string Session;
    static inline bool Accepts = true;
    static inline int Logins = 0;
};

// The application server's one question the form asks.
class TTestAppServer : public plat::DispatchObject {
public:
    TTestAppServer()
    {
        // The 3 comes back as the form's SQLType after an accepted login; other questions get 0.
        DefineMethod("WhatIs", 1, [](Args& a) { return plat::Variant(a[0].AsString() == "SQLTYPE" ? 3 : 0); });
    }
};

// Sets the application server and the session text even when it answers false. The refused-login
// test therefore shows that the form ignores session data that is already in place.
bool TdmRadicalTest::ConnectServer()
{
    ++Logins;
    AppServer = plat::Variant(plat::DispatchRef(std::make_shared<TTestAppServer>()));
    Broker->SessionList.SetText(Session);
    return Accepts;
}

// A program form as a program builds one on the base form.
class TfrmRadicalTest : public TfrmRadical {
    PLAT_CLASS(TfrmRadicalTest)
    using TfrmRadical::TfrmRadical;

    // The mode is stored with the control because the form puts it back to 0 once a lookup call is
    // over, so a later check could not see it.
    struct F2Call {
        plat::TWinControl* Control;
        int Mode;
    };
    std::vector<F2Call> F2Calls;
    int F3Calls = 0;
    int AfterStarts = 0;
    // When set, DoF2Key makes one lookup, as a program's own F2 handler would. LookupResult then
    // receives the answer.
    bool LookupOnF2 = false;
    plat::Variant LookupResult;

    const plat::TClassInfo& DataModuleClass() const override { return TdmRadicalTest::StaticClass(); }
    // Makes the data module before the base step runs, so the base code finds it already in place.
    void FormCreate(plat::TObject* sender)
    {
        DataModule = CreateDataModuleOfClass(DataModuleClass());
        TfrmRadical::FormCreate(sender);
    }
    void DoF2Key(std::uint16_t& key, plat::TWinControl* control) override
    {
        // Recorded before the lookup and the base handler run, so the entry holds the mode the
        // program sees on entry.
        F2Calls.push_back({control, LookupMode()});
        if (LookupOnF2)
            Broker->LookupData("COPMA", "61", plat::Variant::ArrayOf({"A"}), "", false, false, 0, "", "", "",
                               LookupResult);
        TfrmRadical::DoF2Key(key, control);
    }
    void DoF3Key(std::uint16_t& key, plat::TWinControl* control) override
    {
        ++F3Calls;
        TfrmRadical::DoF3Key(key, control);
    }
    // Counts completed starts; a start with missing parameters still gets here once.
    void AfterStart() override { ++AfterStarts; }
    void AfterShowHook() override { ++AfterShows; }
    int AfterShows = 0;
};

const plat::TClassInfo& TdmRadicalTest::StaticClass()
{
    // A local static, so the class information is built once, on the first call, and later calls
    // return the same object.
    static const plat::TClassInfo& info = plat::TClassBuilder<TdmRadicalTest, TdmRadical>("TdmRadicalTest").Build();
    return info;
}

const plat::TClassInfo& TfrmRadicalTest::StaticClass()
{
    // Publishes FormCreate by name, so that a lookup of that name on this class can reach the
    // version that also makes the data module.
    static const plat::TClassInfo& info = plat::TClassBuilder<TfrmRadicalTest, TfrmRadical>("TfrmRadicalTest")
                                              .Method<&TfrmRadicalTest::FormCreate>("FormCreate")
                                              .Build();
    return info;
}

namespace {

using plat::Variant;
using test::DialogAnswerer;

// The tests compare against DecodeRightsText of this same text, so they check that it travels from
// the session to the decoder, not how it is decoded.
constexpr const char* kFullRights = ",Y,y,XYYYYYYYYYYY,YYYYYYY,YYYYYYY";

void RegisterOnce()
{
    // The initializer of a local static runs once per process, although the fixture constructor
    // calls this for each test.
    static const bool done = [] {
        test::RegisterDataTestClasses();
        RegisterLanguageClasses();
        RegisterFormClasses();
        plat::RegisterClasses({&TfrmRadicalTest::StaticClass(), &TdmRadicalTest::StaticClass()});
        return true;
    }();
    (void)done;
}

// The host object with help and the connection of a stand-alone start.
class TRadicalHost : public test::TTestHost {
public:
    TRadicalHost()
    {
        // The whole argument is kept; PressF1 later reads element 0 as the prefix and element 1 as
        // the key.
        DefineMethod("CallHelp", 1, [this](Args& a) {
            HelpCalls.push_back(a[0]);
            return Variant();
        });
        DefineMethod("Connect", 0, [this](Args&) {
            ++Connects;
            return Variant();
        });
    }

    std::vector<Variant> HelpCalls;
    int Connects = 0;
};

// Lets unique_ptr release a form through Free instead of delete.
struct FormFree {
    void operator()(TfrmRadicalTest* form) const { form->Free(); }
};
using FormPtr = std::unique_ptr<TfrmRadicalTest, FormFree>;

// Builds a table with inclusive bounds 0..1 by 0..2: row 0 holds the names and row 1 the values.
// So At(1, 0) is the "4" that becomes DateKind, At(1, 1) the date separator and At(1, 2) the text
// in the caption's brackets.
Variant SysInfo()
{
    Variant info = Variant::CreateArray({{0, 1}, {0, 2}});
    const char* names[] = {"SYS001", "SYS002", "QVX002"};
    const char* values[] = {"4", "/", "DEMO"};
    for (int i = 0; i < 3; ++i) {
        info.At(0, i) = names[i];
        info.At(1, i) = values[i];
    }
    return info;
}

// Cuts the five start parameters from the end: 4 drops the extra array, and 2 leaves just the user
// and the company. A count above five would append empty values.
Variant StartParams(int count)
{
    std::vector<Variant> elements = {"USER01", "DEMO01", "DEMO01DB", 4711, Variant::CreateArray({{0, 0}, {0, 0}})};
    elements.resize(std::size_t(count));
    return Variant::ArrayOf(elements);
}

// Prepares the environment but makes no form; a test calls StartHosted, or Create when it needs a
// form that has not been started from outside.
class RadicalFormTest : public ::testing::Test {
protected:
    RadicalFormTest()
        : install(936, "936")
    {
        // Comes before any form is made, since creation looks classes up in the registry.
        RegisterOnce();
        host->Services->SysInfo = SysInfo();
        // The first element becomes the caption text. The second carries blanks on purpose: the
        // form must report it trimmed, as "info".
        host->Services->ProgramRow = Variant::ArrayOf({"Test program", "  info  ", "", "", "", "", "", "N"});
        host->Messages["E000038"] = "incomplete start";
        host->Messages["E000004"] = "no rights";
        // One name=value pair per line. The quotes belong to the GROUP_LIST value and reach the
        // form unchanged.
        TdmRadicalTest::Session = std::string("USER_GROUP=STAFF\nPOWER_DATA=") + kFullRights
            + "\nGROUP_LIST='STAFF','SALES'\nEX_POWER=XP\n";
        TdmRadicalTest::Accepts = true;
        TdmRadicalTest::Logins = 0;
        // The name matters: the start derives program ID "ABCI05" from it, and the help key is
        // built from it too.
        moduleFile = install.Installation().Path("client/ABCI05C.dll");
        install.Installation().WriteFile("client/ABCI05C.dll", "module");
    }
    ~RadicalFormTest() override
    {
        // The form goes first, while the host and the close counter its handler uses still exist.
        // The messages it leaves behind are then drained so that they do not reach the next test.
        form.reset();
        plat::Application().ProcessMessages();
    }

    // A form as the controller makes it: created, given its module, then started.
    FormPtr Create(const std::string& module)
    {
        FormPtr created(new TfrmRadicalTest(nullptr));
        // Must precede DoCreate: an empty name there means a stand-alone start, any other a form
        // that waits for its host.
        created->SetModuleFileName(module);
        plat::InitInheritedComponent(*created, plat::TForm::StaticClass());
        created->DoCreate();
        // Wrapped after DoCreate, so the handler set up during creation is the one kept and still
        // does its work. A close during creation itself would not be counted.
        auto previous = created->OnClose;
        created->OnClose = [this, previous](plat::TObject* sender, plat::TCloseAction& action) {
            ++closes;
            previous(sender, action);
        };
        return created;
    }

    TfrmRadicalTest& StartHosted(int paramCount = 5)
    {
        // A second call builds the new form before the old one is freed, and references from the
        // earlier call are then dead.
        form = Create(moduleFile);
        form->SetManager(Variant(plat::DispatchRef(host)));
        // True is expected even when parameters are missing or the login is refused; those cases
        // show in the form's fields instead.
        EXPECT_TRUE(form->StartProgram(StartParams(paramCount)));
        return *form;
    }

    // The form both owns and parents the control, so it must exist before this call, and the test
    // must not delete the result.
    template <class T>
    T* Add(int top)
    {
        auto* control = new T(form.get());
        control->SetParent(form.get());
        control->SetBounds(10, top, 120, 24);
        return control;
    }

    // Focus needs a visible, active window, so the form is shown and its pending messages handled
    // before the control asks for it.
    void ShowWithFocus(plat::TWinControl* control)
    {
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        form->SetFocus();
        plat::Application().ProcessMessages();
        control->SetFocus();
    }

    test::LanguageInstallation install;
    std::shared_ptr<TRadicalHost> host = std::make_shared<TRadicalHost>();
    std::string moduleFile;
    FormPtr form;
    int closes = 0;
};

TEST_F(RadicalFormTest, CreationValuesAndResourceDefaults)
{
    // No StartProgram follows, so these are the values a program sees before its start.
    form = Create(moduleFile);
    EXPECT_EQ(form->Caption(), "frmRadical");
    EXPECT_EQ(form->Font().Charset(), plat::ANSI_CHARSET);
    EXPECT_EQ(form->Font().Height(), -13);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Position(), plat::TPosition::poScreenCenter);
    EXPECT_TRUE(form->ShowHint());
    EXPECT_FALSE(form->ApplyLangOnShow);
    EXPECT_EQ(form->RightsSet, CreatedRightsSet());
    EXPECT_EQ(form->HostRights, 511);
    EXPECT_EQ(form->RunMode, 0);
    EXPECT_EQ(form->LookupMode(), 0);
    EXPECT_FALSE(form->StartFailed);
    ASSERT_NE(form->Broker, nullptr);
    EXPECT_EQ(form->Broker->Owner(), form.get());
    EXPECT_EQ(plat::Application().HintPause(), 100);
    EXPECT_EQ(plat::Application().HintHidePause(), 500000);
    // The module name alone decides this; no manager has been set yet.
    EXPECT_TRUE(form->IsHosted());
}

TEST_F(RadicalFormTest, HostedStartLogsInDecodesAndCaptions)
{
    DialogAnswerer answers;
    TfrmRadicalTest& f = StartHosted();
    EXPECT_TRUE(answers.Seen.empty());
    EXPECT_EQ(f.Broker->UserID, "USER01");
    EXPECT_EQ(f.Broker->CompanyID, "DEMO01");
    EXPECT_EQ(f.Broker->DatabaseName, "DEMO01DB");
    EXPECT_EQ(f.Broker->ProgramID, "ABCI05");
    EXPECT_EQ(f.Broker->UserGroup, "STAFF");
    // Program name from the program row plus the QVX002 setting: "Test program" and "DEMO".
    EXPECT_EQ(f.Caption(), "Test program[DEMO]");
    EXPECT_EQ(f.RightsSet, DecodeRightsText(kFullRights));
    EXPECT_EQ(f.GroupList, "'STAFF','SALES'");
    EXPECT_EQ(f.ExPower, "XP");
    EXPECT_EQ(f.DateKind, 4);
    EXPECT_EQ(f.DateSeparator, "/");
    EXPECT_EQ(f.DataModule->DateKind, 4);
    EXPECT_EQ(f.DataModule->DateSeparator, "/");
    EXPECT_EQ(f.SQLType, 3);
    EXPECT_EQ(f.HostWindow, 4711);
    EXPECT_EQ(f.ProgramInfo, "info");
    EXPECT_EQ(f.DatabaseName, "DEMO01DB");
    EXPECT_EQ(f.StartExtra.DimCount(), 2);
    EXPECT_EQ(f.AfterStarts, 1);
    EXPECT_FALSE(f.Visible());
    // A failed start posts its close, so the queue is emptied before checking that a complete
    // start left none behind.
    plat::DispatchPostedMessages();
    EXPECT_EQ(closes, 0);
}

TEST_F(RadicalFormTest, HostedStartWithFourParametersWarnsThenCloses)
{
    DialogAnswerer answers;
    // Four parameters are enough to log in and fill every field checked below; the missing fifth
    // brings one warning and a close.
    TfrmRadicalTest& f = StartHosted(4);
    ASSERT_EQ(answers.Seen.size(), 1u);
    EXPECT_NE(answers.Seen[0].Message.find("incomplete start"), std::string::npos);
    EXPECT_EQ(f.Caption(), "Test program[DEMO]");
    EXPECT_EQ(f.RightsSet, DecodeRightsText(kFullRights));
    EXPECT_EQ(f.HostWindow, 4711);
    EXPECT_EQ(f.AfterStarts, 1);
    // The close is posted, not carried out inside StartProgram, so the count stays 0 until the
    // queue is dispatched.
    EXPECT_EQ(closes, 0);
    plat::DispatchPostedMessages();
    EXPECT_EQ(closes, 1);
}

TEST_F(RadicalFormTest, HostedStartWithTooFewParametersReadsWhatIsThere)
{
    DialogAnswerer answers;
    // With two parameters the database name reads as empty and the host window as 0, rather than
    // the start running past the end of the array.
    TfrmRadicalTest& f = StartHosted(2);
    EXPECT_EQ(answers.Seen.size(), 1u);
    EXPECT_EQ(f.Broker->CompanyID, "DEMO01");
    EXPECT_EQ(f.Broker->DatabaseName, "");
    EXPECT_EQ(f.HostWindow, 0);
}

TEST_F(RadicalFormTest, EmptyRightsTextTellsTheUserAndGrantsNothing)
{
    // The login succeeds but the session has no POWER_DATA line. The rights become the empty set,
    // while the rest of the session is still read.
    TdmRadicalTest::Session = "USER_GROUP=STAFF\nGROUP_LIST='STAFF'\n";
    DialogAnswerer answers;
    TfrmRadicalTest& f = StartHosted();
    ASSERT_EQ(answers.Seen.size(), 1u);
    EXPECT_NE(answers.Seen[0].Message.find("no rights"), std::string::npos);
    EXPECT_EQ(f.RightsSet, EmptyRightsSet());
    EXPECT_FALSE(f.HasRight(38));
    EXPECT_EQ(f.GroupList, "'STAFF'");
}

TEST_F(RadicalFormTest, RefusedLoginKeepsTheCreationRights)
{
    TdmRadicalTest::Accepts = false;
    DialogAnswerer answers;
    TfrmRadicalTest& f = StartHosted();
    EXPECT_TRUE(answers.Seen.empty());
    // Differs from the empty rights text: a refused login shows no dialog and leaves the set from
    // creation, because decoding is not reached.
    EXPECT_EQ(f.RightsSet, CreatedRightsSet());
    EXPECT_EQ(f.Broker->UserGroup, "");
    EXPECT_EQ(f.GroupList, "");
    EXPECT_EQ(f.SQLType, 0);
}

TEST_F(RadicalFormTest, DateKindIsOneUnlessTheSettingIsANumber)
{
    // "4x" must not be read as its leading 4; the whole text has to be a number. Each pass starts
    // a fresh form, because the setting is read during the start.
    for (const char* setting : {"4x", ""}) {
        host->Services->SysInfo.At(1, 0) = setting;
        TfrmRadicalTest& f = StartHosted();
        EXPECT_EQ(f.DateKind, 1) << setting;
        EXPECT_EQ(f.DataModule->DateKind, 1) << setting;
    }
}

TEST_F(RadicalFormTest, DataModulesComeOnlyFromCreatableDataModuleClasses)
{
    form = Create(moduleFile);
    EXPECT_THROW(form->CreateDataModuleOfClass(TfrmRadical::StaticClass()), plat::Exception);
    // The qualified call skips the test's override and gets the base form's own answer, a class
    // that cannot be created.
    EXPECT_THROW(form->CreateDataModuleOfClass(form->TfrmRadical::DataModuleClass()), plat::Exception);
    TdmRadical* module = form->CreateDataModuleOfClass(TdmRadicalTest::StaticClass());
    EXPECT_EQ(module->Owner(), form.get());
    EXPECT_TRUE(module->ConnectOption);
}

TEST_F(RadicalFormTest, HostedWindowBelongsToTheDesktop)
{
    form = Create(moduleFile);
    // The window parameters are checked once the handle exists, so it is forced here without
    // showing the form.
    form->HandleNeeded();
    EXPECT_EQ(form->WindowParams().WndParent, plat::DesktopWindow());
}

class StandAloneTest : public RadicalFormTest {
protected:
    StandAloneTest()
    {
        setenv(kStandAloneUserVariable, "DEVUSER", 1);
        setenv(kStandAloneCompanyVariable, "DEMO01", 1);
        setenv(kStandAloneDatabaseVariable, "DEMO01DB", 1);
    }
    // Runs before the base destructor and removes the registration and variables, which are
    // process-wide, even if a check failed midway.
    ~StandAloneTest() override
    {
        plat::UnregisterOleClass("KestorWorkCenter.Manager");
        unsetenv(kStandAloneUserVariable);
        unsetenv(kStandAloneCompanyVariable);
        unsetenv(kStandAloneDatabaseVariable);
    }
};

TEST_F(StandAloneTest, StartsItselfWithTheManagerByProgID)
{
    // Must be registered before Create, because the form looks the manager up by this name while
    // it is being created.
    plat::RegisterOleClass("KestorWorkCenter.Manager", [this] { return plat::DispatchRef(host); });
    DialogAnswerer answers;
    form = Create("");
    EXPECT_TRUE(answers.Seen.empty());
    EXPECT_FALSE(form->StartFailed);
    EXPECT_FALSE(form->IsHosted());
    // Without a module name the form falls back to the file name of the running executable.
    EXPECT_EQ(form->ModuleFileName, plat::ExtractFileName(plat::ExecutableFileName()));
    EXPECT_EQ(host->Connects, 1);
    EXPECT_EQ(form->Broker->UserID, "DEVUSER");
    EXPECT_EQ(form->Caption(), "Test program[DEMO]");
    EXPECT_EQ(form->StartExtra.DimCount(), 2);
    EXPECT_EQ(form->HostWindow, 0);
    form->HandleNeeded();
    EXPECT_EQ(form->WindowParams().WndParent, 0);
}

TEST_F(StandAloneTest, FailedStartShowsTheErrorAndClosesAtFirstPaint)
{
    DialogAnswerer answers;
    // No manager is registered, so the start fails inside Create; the form survives and is marked
    // as failed.
    form = Create("");
    ASSERT_EQ(answers.Seen.size(), 1u);
    EXPECT_EQ(answers.Seen[0].Caption, "Error!!");
    EXPECT_NE(answers.Seen[0].Message.find("KestorWorkCenter.Manager"), std::string::npos);
    EXPECT_TRUE(form->StartFailed);
    EXPECT_EQ(closes, 0);
    // Forces a paint without a visible window. The close waits for it, which is why the count was
    // still 0 above.
    form->GetFormImage();
    EXPECT_EQ(closes, 1);
}

TEST_F(StandAloneTest, MissingLoginSettingFailsTheStart)
{
    plat::RegisterOleClass("KestorWorkCenter.Manager", [this] { return plat::DispatchRef(host); });
    // The manager is available here, so the missing variable is the sole cause of the failure.
    unsetenv(kStandAloneUserVariable);
    DialogAnswerer answers;
    form = Create("");
    ASSERT_EQ(answers.Seen.size(), 1u);
    EXPECT_NE(answers.Seen[0].Message.find(kStandAloneUserVariable), std::string::npos);
    EXPECT_TRUE(form->StartFailed);
}

TEST_F(RadicalFormTest, EnterMovesToTheNextControlButNotOutOfAGrid)
{
    StartHosted();
    auto* first = Add<plat::TEdit>(10);
    auto* second = Add<plat::TEdit>(40);
    auto* grid = Add<plat::TStringGrid>(70);
    std::vector<char> gridKeys;
    grid->OnKeyPress = [&gridKeys](plat::TObject*, char& key) { gridKeys.push_back(key); };
    ShowWithFocus(first);
    plat::test::KeyClick(*form, Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), second);
    grid->SetFocus();
    plat::test::KeyClick(*form, Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), grid);
    // A single entry shows that the first Enter, pressed in the edit, was not passed on to the
    // grid, and that the second arrived once.
    EXPECT_EQ(gridKeys, std::vector<char>{'\r'});
}

TEST_F(RadicalFormTest, F2AndTheLookupMessageFocusTheirControlOutsideGrids)
{
    StartHosted();
    auto* first = Add<plat::TEdit>(10);
    auto* second = Add<plat::TEdit>(40);
    auto* grid = Add<plat::TStringGrid>(70);
    // Owned by the form but parented to the grid, which Add cannot do; this is the case where
    // focus must stay put.
    auto* inGrid = new plat::TEdit(form.get());
    inGrid->SetParent(grid);
    ShowWithFocus(first);

#ifndef QVX_LINE7
    // A leftover mode must not affect a key press: the handler is expected to see 0.
    form->SetLookupMode(2);
#endif
    plat::test::KeyClick(*form, Qt::Key_F2);
    ASSERT_EQ(form->F2Calls.size(), 1u);
    EXPECT_EQ(form->F2Calls[0].Control, first);
    EXPECT_EQ(form->F2Calls[0].Mode, 0);

#ifndef QVX_LINE7
    form->SetLookupMode(1);
#endif
    // The control travels as an integer, so it is first cast to TWinControl*, the type the
    // receiver turns it back into; another pointer type might hold a different address.
    plat::SendMessage(form->Handle(), plat::WM_USER + 10, 0, plat::LPARAM(static_cast<plat::TWinControl*>(second)));
    ASSERT_EQ(form->F2Calls.size(), 2u);
    EXPECT_EQ(form->F2Calls[1].Mode, 0);
    EXPECT_EQ(form->ActiveControl(), second);

    plat::SendMessage(form->Handle(), plat::WM_USER + 10, 0, plat::LPARAM(static_cast<plat::TWinControl*>(inGrid)));
    EXPECT_EQ(form->F2Calls.back().Control, inGrid);
    // The handler ran for the control inside the grid, yet focus stayed where the previous message
    // put it.
    EXPECT_EQ(form->ActiveControl(), second);

    plat::SendMessage(form->Handle(), plat::WM_USER + 11, 0, plat::LPARAM(static_cast<plat::TWinControl*>(first)));
    plat::test::KeyClick(*form, Qt::Key_F3);
    // One call from the message and one from the key, both through the same handler.
    EXPECT_EQ(form->F3Calls, 2);
    EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(RadicalFormTest, CtrlAltVShowsTheModuleFileProperties)
{
    StartHosted();
    auto* edit = Add<plat::TEdit>(10);
    ShowWithFocus(edit);
    DialogAnswerer answers;
    // The extra Shift must stop the shortcut: the modifiers have to match exactly.
    plat::test::KeyClick(*form, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(answers.Seen.empty());
    plat::test::KeyClick(*form, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(answers.Seen.size(), 1u);
}

class HelpKeyTest : public RadicalFormTest {
protected:
    HelpKeyTest()
    {
        StartHosted();
        cdsMain = new plat::TClientDataSet(form.get());
        // The help key depends on this name: under another one, the field no longer contributes.
        cdsMain->SetName("cdsMain");
        source = new plat::TDataSource(form.get());
        source->SetDataSet(cdsMain);
        plain = Add<plat::TEdit>(10);
        field = Add<plat::TDBEdit>(40);
        field->SetDataSource(source);
    }

    // Returns "prefix:key" from the host's last help call, or "none" if the host was not called.
    // Earlier calls are cleared first, so an old answer cannot pass for a new one.
    std::string PressF1()
    {
        host->HelpCalls.clear();
        plat::test::KeyClick(*form, Qt::Key_F1);
        if (host->HelpCalls.empty())
            return "none";
        const Variant& call = host->HelpCalls.back();
        return call.At(0).AsString() + ":" + call.At(1).AsString();
    }

    plat::TClientDataSet* cdsMain = nullptr;
    plat::TDataSource* source = nullptr;
    plat::TEdit* plain = nullptr;
    plat::TDBEdit* field = nullptr;
};

TEST_F(HelpKeyTest, F1SendsThePrefixAndTheFocusedFieldsKey)
{
    field->SetDataField("MB011");
    ShowWithFocus(field);
    ASSERT_EQ(plat::Screen().ActiveForm(), form.get());
    // The bound field replaces the default ending 0000 with 1 and its last three characters: MB011
    // gives 1011. An unbound control keeps 0000, and a control's own keyword replaces the whole
    // key.
    EXPECT_EQ(PressF1(), "ABC:11051011");
    plain->SetFocus();
    EXPECT_EQ(PressF1(), "ABC:11050000");
    plain->SetHelpKeyword("OWNKEY");
    EXPECT_EQ(PressF1(), "ABC:OWNKEY");
}

TEST_F(HelpKeyTest, FieldNamesWithoutDigitsAndOtherDataSetsKeepTheDefault)
{
    ShowWithFocus(field);
    std::string key;
    field->SetDataField("UDF01");
    form->GetHelpKey("P", key);
#ifdef QVX_LINE7
    // In this build the last three characters are taken without checking for digits, so UDF01
    // gives 1F01.
    EXPECT_EQ(key, "P1F01");
#else
    EXPECT_EQ(key, "P0000");
#endif
    field->SetDataField("MB002");
    form->GetHelpKey("P", key);
    EXPECT_EQ(key, "P1002");
    // The field is still MB002; the renamed data set alone brings back the default.
    cdsMain->SetName("cdsOther");
    form->GetHelpKey("P", key);
    EXPECT_EQ(key, "P0000");
}

TEST_F(HelpKeyTest, ProgramsWithoutAHelpTypeIgnoreF1)
{
    form->SetModuleFileName("/opt/client/ABCR05C.dll");
    ShowWithFocus(plain);
    EXPECT_EQ(PressF1(), "none");
}

#ifndef QVX_LINE7
// The lookup parameter object of a lookup control, as far as the form uses it.
class TTestLookupParam : public ILookupParam {
public:
    void SetDateSeparator(const std::string& separator) override { Separator = separator; }
    void SetDateKind(int dateKind) override { DateKind = dateKind; }
    void SetGroup1Visible(bool visible) override { Group1 = visible; }
    void SetGroup2Visible(bool visible) override { Group2 = visible; }
    void SetLookupOption(bool option) override { Option = option; }
    void SetConvertValue(const TValueConversionEvent& convert) override { Convert = convert; }
    void SetConvertDBValue(const TValueConversionEvent& convert) override { ConvertDB = convert; }
    void SetFormCaption(const std::string& caption) override { Caption = caption; }
    void SetUICodePage(const std::string& codePage) override { CodePage = codePage; }
    Variant ChosenValue() const override { return Chosen; }
    void SetFF2OpenParam(const Variant& request) override { Request = request; }

    std::string Separator, Caption, CodePage;
    int DateKind = 0;
    // Each flag starts opposite to the value the test expects, so a setter that was not called
    // would show up.
    bool Group1 = false, Group2 = false, Option = true;
    TValueConversionEvent Convert, ConvertDB;
    Variant Chosen, Request;
};

TEST_F(RadicalFormTest, GetBaseClassParamRecordsTheLookupWithoutShowingIt)
{
    TfrmRadicalTest& f = StartHosted();
    f.LookupOnF2 = true;
    auto* edit = Add<plat::TEdit>(10);
    TTestLookupParam param;
    // The argument types are spelled out so that the edit and the parameter object are converted
    // to the base types before a call made by name.
    plat::CallPublishedMethod<plat::TObject*, ILookupParam*>(f, "GetBaseClassParam", edit, &param);
    ASSERT_EQ(f.F2Calls.size(), 1u);
    EXPECT_EQ(f.F2Calls[0].Mode, 1);
    EXPECT_EQ(f.F2Calls[0].Control, edit);
    // In mode 1 the lookup is captured in the parameter object instead of being sent to the host.
    EXPECT_TRUE(host->Services->LastF2Request.IsEmpty());
    ASSERT_TRUE(param.Request.IsArray());
    // The upper bound is inclusive, so indexes run up to 13; element 0 is the first argument given
    // to LookupData.
    EXPECT_EQ(param.Request.HighBound(1), 13);
    EXPECT_EQ(param.Request.At(0), Variant("COPMA"));
    EXPECT_EQ(param.Separator, "/");
    EXPECT_EQ(param.DateKind, 4);
    EXPECT_TRUE(param.Group1);
    EXPECT_TRUE(param.Group2);
    EXPECT_FALSE(param.Option);
    EXPECT_EQ(param.Caption, "Test program[DEMO]");
    EXPECT_EQ(param.CodePage, "936");
    // Both converters must be set and, without a program override, hand the value back unchanged.
    Variant value = "text";
    param.Convert(value);
    EXPECT_EQ(value, Variant("text"));
    param.ConvertDB(value);
    EXPECT_EQ(value, Variant("text"));
    EXPECT_EQ(f.LookupMode(), 0);
}

TEST_F(RadicalFormTest, SetReturnReplaysTheChosenValue)
{
    TfrmRadicalTest& f = StartHosted();
    f.LookupOnF2 = true;
    auto* edit = Add<plat::TEdit>(10);
    TTestLookupParam param;
    param.Chosen = Variant::ArrayOf({Variant::ArrayOf({"C01"})});
    plat::CallPublishedMethod<plat::TObject*, ILookupParam*>(f, "SetReturn", edit, &param);
    ASSERT_EQ(f.F2Calls.size(), 1u);
    // In mode 2 the same F2 code runs again, but LookupData returns the chosen value at once, with
    // no request to the host.
    EXPECT_EQ(f.F2Calls[0].Mode, 2);
    EXPECT_EQ(f.LookupResult, param.Chosen);
    EXPECT_TRUE(host->Services->LastF2Request.IsEmpty());
    EXPECT_EQ(f.LookupMode(), 0);
}
#endif

TEST_F(RadicalFormTest, RebindDataSourcePointsControlsAtTheLiveSource)
{
    StartHosted();
    // Shares its name with the live source below: rebinding matches by name, so the control on
    // dsOther is left alone.
    auto* designed = new plat::TDataSource(nullptr);
    designed->SetName("dsMain");
    auto* live = new plat::TDataSource(form.get());
    live->SetName("dsMain");
    auto* other = new plat::TDataSource(nullptr);
    other->SetName("dsOther");
    auto* bound = Add<plat::TDBEdit>(10);
    bound->SetDataSource(designed);
    auto* elsewhere = Add<plat::TDBEdit>(40);
    elsewhere->SetDataSource(other);
    form->RebindDataSource(live);
    EXPECT_EQ(bound->DataSource(), live);
    EXPECT_EQ(elsewhere->DataSource(), other);
    // The two sources without an owner are deleted by hand, so the controls let go of their
    // sources first.
    bound->SetDataSource(nullptr);
    elsewhere->SetDataSource(nullptr);
    delete designed;
    delete other;
}

TEST_F(RadicalFormTest, ResizingAndMovingRepaintTheHostWindowAtOnce)
{
    auto* hostWindow = new plat::TForm(nullptr);
    int hostPaints = 0;
    hostWindow->OnPaint = [&hostPaints](plat::TObject*) { ++hostPaints; };
    hostWindow->SetBounds(0, 0, 200, 100);
    hostWindow->Show();
    plat::Application().ProcessMessages();
    TfrmRadicalTest& f = StartHosted();
    // Replaces the made-up handle from the start parameters with a real window whose paints can be
    // counted.
    f.HostWindow = hostWindow->Handle();
    f.Show();
    plat::Application().ProcessMessages();

    // Painted before the event loop runs again; a resize may bring a move too.
    hostWindow->Invalidate();
    // Cleared after Invalidate and right before the action, so just the paints caused by that
    // action count.
    hostPaints = 0;
    f.SetBounds(0, 0, 320, 240);
    EXPECT_GE(hostPaints, 1);
    hostWindow->Invalidate();
    hostPaints = 0;
    // The message is sent directly, with no resize involved, so exactly one paint can be demanded
    // here.
    f.Perform(plat::WM_MOVE, 0, plat::MakeLParam(30, 40));
    EXPECT_EQ(hostPaints, 1);
    // Zero means no host window, and moving must then leave the other window unpainted.
    f.HostWindow = 0;
    hostWindow->Invalidate();
    hostPaints = 0;
    f.Perform(plat::WM_MOVE, 0, plat::MakeLParam(50, 40));
    EXPECT_EQ(hostPaints, 0);
    hostWindow->Free();
}

TEST_F(RadicalFormTest, ShowingRestoresAMinimizedForm)
{
    TfrmRadicalTest& f = StartHosted();
    f.SetWindowState(plat::TWindowState::wsMinimized);
    f.Show();
    EXPECT_EQ(f.WindowState(), plat::TWindowState::wsNormal);
    EXPECT_EQ(f.AfterShows, 1);
}

TEST_F(RadicalFormTest, RunProgramStartsThroughTheHostWithItsParameter)
{
    TfrmRadicalTest& f = StartHosted();
    host->ExecStatus = 3;
    // The host's status comes straight back as the result.
    EXPECT_EQ(f.RunProgram("COPI06", "P1"), 3);
    EXPECT_EQ(host->ExecParam, Variant("P1"));
    ASSERT_TRUE(host->ExecOptions.IsArray());
    EXPECT_EQ(host->ExecOptions.At(1), Variant(0));
}

TEST_F(RadicalFormTest, ClosingDropsTheServerConnections)
{
    TfrmRadicalTest& f = StartHosted();
    f.DataModule->MIDAS().SetAppServer(Variant(plat::DispatchRef(std::make_shared<TTestAppServer>())));
    // Guards the last check, which would pass for nothing if the connection had never counted as
    // open.
    ASSERT_TRUE(f.DataModule->MIDAS().Connected());
    f.Close();
    EXPECT_FALSE(f.DataModule->MIDAS().Connected());
}

TEST_F(RadicalFormTest, DestroyFreesTheOwnedObject)
{
    struct Watched : plat::TObject {
        explicit Watched(bool& flag) : Freed(flag) {}
        ~Watched() override { Freed = true; }
        bool& Freed;
    };
    bool freed = false;
    StartHosted();
    form->OwnedObject = std::make_unique<Watched>(freed);
    // Freed here rather than in the fixture's destructor, because Watched writes to a local flag
    // that is gone once the test body ends.
    form.reset();
    EXPECT_TRUE(freed);
}

} // namespace
} // namespace qvx
