/*
 * Exercises the single-record data module from loading to saving, plus two smaller helpers for
 * field class registration and the file properties dialog. The save tests share one pattern: open
 * the dataset, edit QTY, make the provider change the row, refuse it or fail, then call
 * SaveDataSet. What follows depends on the cause: a conflict cancels the edit and tells the user
 * through the form, another refusal keeps the edit and shows a coded message, and a failing apply
 * is logged and thrown on. The provider stands for the server side, so changing it after Open
 * imitates another user.
 */
#include "data/DataClasses.h"
#include "data/FileProperties.h"
#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"
#include "platform/db/NumericFields.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "tests/data/DataModuleFixture.h"
#include "tests/environment/TestInstallation.h"

#include <fstream>

namespace qvx::test {
namespace {

using namespace plat;

using OneRecTest = DataModuleTest;

TEST_F(OneRecTest, ResourceMakesTheComponentsWithTheirSettings)
{
    EXPECT_EQ(main().PacketRecords(), 10);
    EXPECT_TRUE(main().ValidateWithMask());
    EXPECT_EQ(main().RemoteServer(), &module->MIDAS());
    EXPECT_FALSE(module->dsMain().AutoEdit());
    EXPECT_EQ(module->dsMain().DataSet(), &main());
    EXPECT_EQ(module->cdsSaveCondition().ProviderName(), "pvdConSave");
    EXPECT_EQ(module->cdsSaveCondition().IndexName(), "Index1");
#ifndef QVX_LINE7
    EXPECT_EQ(module->scLookUpData().ServerName(), "PickListS.Class1");
    EXPECT_EQ(module->scLookUpData().Address(), "127.0.0.1");
#endif
    EXPECT_TRUE(module->ConnectOption) << "DataModuleCreate ran";
}

// Fills one number field list before the handlers are attached; each test calls
// AttachNumberFieldHandlers itself, so it can prepare the field first.
class NumberFieldTest : public DataModuleTest {
protected:
    NumberFieldTest()
    {
        // The entries are component:field pairs split by semicolons. The first reaches QTY despite
        // its lower case; the others name the connection and the data source, which are not
        // datasets, and attaching has to get past them.
        module->NumberFieldLists[2] = "cdsmain:qty; MIDAS:QTY ;dsMain:x";
        main().Open();
    }
};

TEST_F(NumberFieldTest, GroupTwoRoundsHalfAwayFromZero)
{
    module->AttachNumberFieldHandlers();
    EXPECT_EQ(module->NumberFieldDecimals[4], 4);
    auto& qty = static_cast<TNumericField&>(field("QTY"));
    EXPECT_EQ(qty.DisplayFormat(), "#,##0.#######");
    EXPECT_EQ(qty.EditFormat(), "##0.#######");
    main().Edit();
    // Storing keeps two decimals although the display format allows seven: 12.345 becomes 12.35,
    // -12.345 becomes -12.35 and 3.004 becomes 3. Blank or unreadable text stores zero.
    for (const auto& [typed, stored] : std::vector<std::pair<std::string, double>>{
             {"12.345", 12.35}, {"-12.345", -12.35}, {" ", 0}, {"abc", 0}, {" 3.004 ", 3.0}}) {
        qty.SetText(typed);
        EXPECT_DOUBLE_EQ(qty.AsFloat(), stored) << typed;
    }
}

TEST_F(NumberFieldTest, FieldWithItsOwnHandlerIsLeftAlone)
{
    int own = 0;
    // The handler has to be assigned before attaching, since an existing OnSetText is what makes
    // the attach step skip the field, its formats included.
    field("QTY").OnSetText = [&own](TField*, const std::string&) { ++own; };
    module->AttachNumberFieldHandlers();
    main().Edit();
    field("QTY").SetText("1.23456");
    EXPECT_EQ(own, 1);
    EXPECT_EQ(static_cast<TNumericField&>(field("QTY")).DisplayFormat(), "");
}

TEST_F(NumberFieldTest, BrowsingIgnoresTheTypedText)
{
    module->AttachNumberFieldHandlers();
    // The dataset was opened but not put into edit state, so the handler must return without
    // writing and QTY keeps its 1.
    module->NumberFieldSetText(&field("QTY"), "5");
    EXPECT_EQ(field("QTY").AsFloat(), 1.0);
}

TEST_F(OneRecTest, ConflictIsCancelledWithThePackageTextOrTheDefault)
{
    // The default text is tried first because a package text, once set on the form, stays for the
    // later pass.
    for (const bool package : {false, true}) {
        if (package)
            form->PackageTexts["TdmOneRec.sCancel"] = "changed elsewhere";
        form->Convert = [](const std::string& text) { return "<" + text + ">"; };
        // The previous pass left 50 on the server. Resetting to 41 and reopening gives the client
        // a fresh original value, so the 50 written below is again a mismatch.
        provider->SetValue(0, "FLAG", Variant(41.0));
        main().Close();
        main().Open();
        main().Edit();
        field("QTY").SetAsFloat(9);
        provider->SetValue(0, "FLAG", Variant(50.0)); // another user saved meanwhile
        form->Dialogs.clear();
        EXPECT_FALSE(module->SaveDataSet(&main()));
        ASSERT_EQ(form->Dialogs.size(), 1u);
        // The angle brackets show that the default text runs through the form's conversion, while
        // the package text appears as it stands.
        EXPECT_EQ(form->Dialogs[0].Text,
                  package ? "changed elsewhere" : "<" + GBText(u8"此笔信息已被他人更改或删除, 必须取消这次的异动!") + ">");
        EXPECT_EQ(form->Dialogs[0].Type, TMsgDlgType::mtInformation);
        EXPECT_EQ(main().ChangeCount(), 0) << "the change was cancelled";
        EXPECT_EQ(field("QTY").AsFloat(), 1.0);
        EXPECT_EQ(provider->Value(0, "QTY"), Variant(1.0));
    }
}

// The engine's text of a refusal is for the log; the user is told by the
// system's coded message, the one of a missing right where that was the cause.
// The stored row's MODIFIER and MODI_DATE say who saved the record since it
// was read, in the package's words; the dataset holds the stored values.
TEST_F(OneRecTest, ConflictNamesWhoSavedTheRecordAndWhen)
{
    form->PackageTexts["TdmOneRec.sCancel"] = "changed elsewhere";
    // The first placeholder takes the user, the second the formatted time.
    form->PackageTexts["TdmOneRec.sSavedBy"] = "by %s at %s";
    module->DateKind = 1;
    module->DateSeparator = "-";
    main().Open();
    main().Edit();
    field("QTY").SetAsFloat(9);
    provider->SetValue(0, "MODIFIER", Variant("USER09"));
    // The stamp is date, time and milliseconds without separators: 20261218 093000 000 is shown as
    // 2026-12-18 09:30:00:000, using the module's "-" between the date parts.
    provider->SetValue(0, "MODI_DATE", Variant("20261218093000000"));
    provider->SetValue(0, "FLAG", Variant(42.0));
    // Cleared first, so that true at the end can come from this save alone.
    module->RowChangedByOther = false;
    EXPECT_FALSE(module->SaveDataSet(&main()));
    ASSERT_EQ(form->Dialogs.size(), 1u);
    EXPECT_EQ(form->Dialogs[0].Text, "changed elsewhere\r\nby USER09 at 2026-12-18 09:30:00:000");
    EXPECT_TRUE(module->RowChangedByOther);
}

TEST_F(OneRecTest, OtherRefusalShowsACodedMessageAndLogsTheServersText)
{
    TestInstallation installation;
    installation.SetPivotra("ClientPath", installation.Root());
    // The log's file name contains the day, so a fixed clock makes it predictable: _20261218.
    SetAlertLogClock([] { return EncodeDate(2026, 12, 18); });
    auto messages = std::make_shared<TTestHost>();
    messages->Messages["E000009"] = "no right to modify";
    messages->Messages["E000008"] = "not saved";
    broker->Manager = Variant(DispatchRef(messages));
    struct Case {
        int Code;
        const char* Shown;
    };
    // Code 10301 must lead to message E000009 and 10303 to E000008.
    for (const Case c : {Case{10301, "no right to modify"}, Case{10303, "not saved"}}) {
        // Without this the refusal set in the first pass would still apply to the same row in the
        // second.
        provider->ClearRefusals();
        provider->RefuseRows("MB001", Variant("A"), c.Code, "engine text " + std::to_string(c.Code));
        main().Close();
        main().Open();
        main().Edit();
        field("QTY").SetAsFloat(9);
        DialogAnswerer answerer;
        EXPECT_FALSE(module->SaveDataSet(&main()));
        ASSERT_EQ(answerer.Seen.size(), 1u) << c.Code;
        EXPECT_EQ(Trim(answerer.Seen[0].Message), c.Shown);
        EXPECT_TRUE(form->Dialogs.empty());
        EXPECT_EQ(main().ChangeCount(), 1) << "the default action keeps the change";
        // The refused edit is still pending and has to be dropped before the next pass closes and
        // reopens the dataset.
        main().CancelUpdates();
    }
    // The clock is set through a free function, outside the fixture, so the test clears it itself.
    SetAlertLogClock(nullptr);
    const std::string log = installation.ReadFile("Log/Alert_Class OneRecCD-reconcile_20261218.log");
    EXPECT_NE(log.find("10301 engine text 10301"), std::string::npos) << log;
    EXPECT_NE(log.find("10303 engine text 10303"), std::string::npos) << log;
}

TEST_F(OneRecTest, ApplyThatRaisesIsLoggedAndPropagates)
{
    TestInstallation installation;
    installation.SetPivotra("ClientPath", installation.Root());
    SetAlertLogClock([] { return EncodeDate(2026, 12, 18); });
    provider->FailApplies("disk full");
    main().Open();
    main().Edit();
    field("QTY").SetAsFloat(9);
    // Unlike a refused row, which makes SaveDataSet return false, a failed apply reaches the
    // caller as an exception.
    EXPECT_THROW(module->SaveDataSet(&main()), EDatabaseError);
    SetAlertLogClock(nullptr);
    const std::string log = installation.ReadFile("Log/Alert_Class knlRadical-311_20261218.log");
    EXPECT_NE(log.find("disk full"), std::string::npos) << log;
    EXPECT_EQ(main().State(), dsBrowse) << "the edit was posted before the apply";
}

TEST_F(OneRecTest, ServerIsLocalExactlyFor127001)
{
    // The address is compared as written: a leading blank or the name localhost does not count as
    // local.
    for (const auto& [address, local] : std::vector<std::pair<std::string, bool>>{
             {"127.0.0.1", true}, {" 127.0.0.1", false}, {"localhost", false}, {"", false}}) {
        module->MIDAS().SetAddress(address);
        EXPECT_EQ(module->IsServerLocal(), local) << "'" << address << "'";
    }
}

TEST(DataClassesTest, FieldClassesAreRegisteredOncePerLoadCount)
{
    RegisterDataTestClasses();
    // The classes may be registered already, so the end state is compared with this one instead of
    // with "absent".
    const bool before = GetClass("TStringField") != nullptr;
    RegisterDataSetFieldClasses();
    RegisterDataSetFieldClasses();
    // Two registrations need two releases; after the first the class must still be found.
    UnRegisterDataSetFieldClasses();
    EXPECT_NE(GetClass("TStringField"), nullptr);
    UnRegisterDataSetFieldClasses();
    EXPECT_EQ(GetClass("TStringField") != nullptr, before);
}

TEST(FilePropertiesTest, DialogShowsNameSizeAndDates)
{
    TestInstallation installation;
    installation.WriteFile("libWOPI27C.so", std::string(1234, 'x'));
    TForm* dialog = CreateFilePropertiesDialog(installation.Path("libWOPI27C.so"));
    std::string text;
    for (int i = 0; i < dialog->ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(dialog->Components(i)))
            text += label->Caption();
    // The caption is copied before Free, because the dialog and its labels are gone afterwards.
    const std::string caption = dialog->Caption();
    dialog->Free();
    EXPECT_EQ(caption.rfind("libWOPI27C.so", 0), 0u);
    EXPECT_NE(text.find("libWOPI27C.so"), std::string::npos);
    EXPECT_NE(text.find("1234 bytes"), std::string::npos);
    EXPECT_NE(text.find(installation.Root()), std::string::npos);
}

} // namespace
} // namespace qvx::test
