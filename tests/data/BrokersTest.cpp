/*
 * Drives a TBrokers against a scripted host and checks both what the caller gets back and what the
 * host was asked. A test first puts answers or failures on the host or its Services, then calls
 * the broker, then reads the recorded requests. Messages need only the Manager, but validator,
 * counter and lookup calls need BindHostServices first, or services assigned by hand. Dialogs are
 * answered by a DialogAnswerer, which must exist before the call that opens one and keeps what it
 * saw in Seen. The code page and conversion fields of the form steer texts, fonts and the choice
 * of English names.
 */
#include "data/Brokers.h"

#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "language/Language_Convert.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/OSServices.h"
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace qvx::test {
namespace {

using namespace plat;

// A broker owned by a test form, with the test host as Manager, on an
// installation whose ANSI code page is 936 and that has a Language file.
class BrokerTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the demo installation and the host already
    // exist when the code page is reset and the classes are registered.
    BrokerTest()
    {
        ResetAnsiCodePage();
        RegisterDataTestClasses();
        form = new TTestForm(nullptr);
        form->SetCaption("WOPI27");
        broker = new TBrokers(form);
        broker->UserID = "USER01";
        broker->CompanyID = "DEMO01";
        broker->DatabaseName = "DEMO01DB";
        broker->ProgramID = "WOPI27";
        broker->Manager = Variant(DispatchRef(host));
    }
    ~BrokerTest() override
    {
        // Clearing the request breaks a reference cycle; otherwise the shared host would keep
        // itself alive after the fixture is gone.
        host->Services->LastF2Request = Variant(); // it holds the host, which holds the services
        // The form has no owner and must be freed here. It owns the broker, so the broker is not
        // deleted separately.
        form->Free();
        ResetAnsiCodePage();
    }

    appsv::testing::DemoInstallation installation;
    std::shared_ptr<TTestHost> host = std::make_shared<TTestHost>();
    TTestForm* form = nullptr;
    TBrokers* broker = nullptr;
};

// Names match without regard to case, so the second call overwrites the first and the count stays
// 1. An empty value deletes the entry, and reading an absent name gives an empty string.
TEST_F(BrokerTest, SysInfoListReplacesRemovesAndIgnoresEmptyNames)
{
    broker->SetSysInfo("SYS001", "1");
    broker->SetSysInfo("sys001", "4");
    broker->SetSysInfo("", "x");
    EXPECT_EQ(broker->GetSysInfo("SYS001"), "4");
    EXPECT_EQ(broker->SysInfoList.Count(), 1);
    broker->SetSysInfo("SYS001", "");
    EXPECT_EQ(broker->GetSysInfo("SYS001"), "");
    EXPECT_EQ(broker->GetSysInfo(""), "");
    EXPECT_EQ(broker->SysInfoList.Count(), 0);
}

// Padding rules: four spaces for a Big5 interface or system, one before
// formatting, six more in the dialog unless GB without conversion on a GB system.
TEST_F(BrokerTest, MessageTextIsPaddedByCodePageAndFormatted)
{
    // The host looks messages up by type letter plus number, so type "E" with "000003" finds this
    // text, and the argument MB001 replaces %s.
    host->Messages["E000003"] = GBText(u8"栏位[%s]不可空白");
    struct Case {
        const char* ui;
        const char* os;
        TConvertType convert;
        std::string expected;
    };
    const std::string gb = GBText(u8"栏位[MB001]不可空白");
    // The expected trailing spaces add up to 1, 11, 5 and 7. The second row, for example, has 4
    // for the Big5 interface, 1 before formatting and 6 in the dialog.
    const std::vector<Case> cases = {
        {"936", "936", ctNone, gb + " "},
        {"950", "936", ctBig5Font, gb + "    " + " " + "      "},
        {"936", "950", ctNone, gb + "    " + " "},
        {"936", "936", ctGBFont, gb + " " + "      "},
    };
    for (const Case& c : cases) {
        form->UICodePage = c.ui;
        form->OSCodePage = c.os;
        form->ConvertType = c.convert;
        // A new answerer for each case starts with an empty Seen, so exactly one dialog is
        // expected every time round. AfterMessages lives on the form and adds up over the whole
        // loop.
        DialogAnswerer answer("OK");
        EXPECT_EQ(broker->ShowCodedMessage("E", "000003", {"MB001"}), mrOk);
        ASSERT_EQ(answer.Seen.size(), 1u);
        EXPECT_EQ(answer.Seen[0].Message, c.expected) << c.ui << "/" << c.os << "/" << int(c.convert);
    }
    EXPECT_EQ(form->AfterMessages, 4);
}

// A "T" message has no text of its own type: the broker asks the host for E100313. The usual
// single space of padding stays between that text and the line break before the question.
TEST_F(BrokerTest, TMessageUsesTheETextAndAsksToContinue)
{
    host->Messages["E100313"] = GBText(u8"资料不存在");
    DialogAnswerer answer("YesToAll");
    EXPECT_EQ(broker->ShowCodedMessage("T", "100313"), mrYesToAll);
    EXPECT_EQ(host->MessageRequests, (std::vector<std::string>{"E100313"}));
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Message, GBText(u8"资料不存在") + " \r\n" + GBText(u8"是否继续?"));
    std::set<std::string> buttons;
    // Collecting the names in a set makes the check independent of button order and captions.
    for (const auto& [name, caption] : answer.Seen[0].ButtonCaptions)
        buttons.insert(name);
    EXPECT_EQ(buttons, (std::set<std::string>{"Yes", "No", "Cancel", "YesToAll"}));
}

TEST_F(BrokerTest, WMessageCancelledAbortsSilentlyAndOKAnswersOne)
{
    {
        // The inner scope removes this answerer before the next one is made. EAbort leaves
        // ShowCodedMessage before the form is told that a message was shown, hence the count of 0.
        DialogAnswerer answer("Cancel");
        EXPECT_THROW(broker->ShowCodedMessage("W", "000001"), EAbort);
        EXPECT_EQ(form->AfterMessages, 0);
    }
    DialogAnswerer answer("OK");
    EXPECT_EQ(broker->ShowCodedMessage("W", "000001"), mrOk);
    // The newer answerer takes over although the first is still in scope. With the last argument
    // false, Cancel comes back as mrCancel instead of raising EAbort.
    DialogAnswerer cancel("Cancel");
    EXPECT_EQ(broker->ShowCodedMessage("W", "000001", {""}, false), mrCancel);
}

TEST_F(BrokerTest, DialogCaptionFontAndButtonCaptionsFollowTheCodePage)
{
    struct Case {
        const char* ui;
        TConvertType convert;
        std::string okCaption;
        int charset;
    };
    // The caption is converted only for ctGBToBig5; with ctBig5Font its bytes stay as they are and
    // only the charset changes. 134 and 136 are the Windows charsets for GB2312 and Big5. Code
    // page 437 gets the English caption but keeps charset 134.
    const std::vector<Case> cases = {
        {"936", ctNone, ButtonCaption("OK"), 134},
        {"950", ctGBToBig5, GBTextToBig5(ButtonCaption("OK")), 136},
        {"950", ctBig5Font, ButtonCaption("OK"), 136},
        {"437", ctNone, "OK", 134},
    };
    for (const Case& c : cases) {
        form->UICodePage = c.ui;
        form->ConvertType = c.convert;
        DialogAnswerer answer("OK");
        broker->ShowCodedMessage("Q", "000002");
        ASSERT_EQ(answer.Seen.size(), 1u);
        const DialogSeen& seen = answer.Seen[0];
        EXPECT_EQ(seen.Caption, "WOPI27");
        EXPECT_EQ(seen.FontName, "SimSun");
        EXPECT_EQ(seen.FontCharset, c.charset) << c.ui;
        EXPECT_EQ(seen.ButtonCaptions.at("OK"), c.okCaption) << c.ui;
        EXPECT_EQ(seen.DefaultButton, "OK");
    }
}

TEST_F(BrokerTest, DefaultButtonIsChosenByItsName)
{
    DialogAnswerer answer("Cancel");
    // The last argument picks the default button, here "No". The answerer presses Cancel, so the
    // default is checked apart from the button that closes the dialog.
    broker->ShowCodedMessage("D", "000002", {""}, true, 1);
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].DefaultButton, "No");
}

// A missing Manager is no error for messages: the dialog still opens with an empty text and its
// one space. Launching answers -1 and binding answers false.
TEST_F(BrokerTest, WithoutManagerTheMessageHoldsOnlyItsPadding)
{
    broker->Manager = Variant();
    DialogAnswerer answer("OK");
    broker->ShowCodedMessage("E", "000008");
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Message, " ");
    Variant result;
    EXPECT_EQ(broker->LaunchProgram("COPI06", Variant("x"), Variant(), result, true), -1);
    EXPECT_FALSE(broker->BindHostServices());
}

TEST_F(BrokerTest, BindHostServicesFetchesEachServiceOnceAndLoadsTheProgramRow)
{
    // Element 0 is the program name, 1 the info text, 7 the flag, with "Y" read as true, and 9 the
    // English name.
    host->Services->ProgramRow = Variant::ArrayOf({Variant(GBText(u8"设置工单系统参数")), Variant("INFO"), "", "", "", "",
                                                   "", Variant("Y"), "", Variant("Set work-order parameters")});
    ASSERT_TRUE(broker->BindHostServices());
    EXPECT_EQ(host->ServiceFetches, 3);
    EXPECT_EQ(broker->ProgramName(), GBText(u8"设置工单系统参数"));
    EXPECT_EQ(broker->ProgramInfoText(), "INFO");
    EXPECT_TRUE(broker->ProgramFlag);
    ASSERT_EQ(host->Services->CheckValueCalls.size(), 1u);
    // Binding also loads the program row: the validator is asked once, with the program and
    // database names as the key values.
    EXPECT_EQ(host->Services->CheckValueCalls[0],
              Variant::ArrayOf({Variant("ADMMB"), Variant("06"), Variant("DEMO01DB"),
                                Variant::ArrayOf({Variant("WOPI27"), Variant("DEMO01DB")})}));
    ASSERT_TRUE(broker->BindHostServices());
    EXPECT_EQ(host->ServiceFetches, 3) << "services already held are not fetched again";
}

// The English name sits at index 9, so a row of nine elements cannot hold it and the broker falls
// back to element 0 even under code page 437. LoadProgramInfo reads the longer row again without a
// new bind.
TEST_F(BrokerTest, EnglishProgramNameNeedsTenElements)
{
    form->UICodePage = "437";
    std::vector<Variant> row(9, Variant("x"));
    row[0] = Variant("name");
    host->Services->ProgramRow = Variant::ArrayOf(row);
    broker->BindHostServices();
    EXPECT_EQ(broker->ProgramName(), "name");
    row.push_back(Variant("English name"));
    host->Services->ProgramRow = Variant::ArrayOf(row);
    broker->LoadProgramInfo();
    EXPECT_EQ(broker->ProgramName(), "English name");
}

TEST_F(BrokerTest, FailingHostBeepsThreeTimes)
{
    int beeps = 0;
    BeepHandler previous = SetBeepHandler([&beeps] { ++beeps; });
    host->ServicesRaise = true;
    EXPECT_FALSE(broker->BindHostServices());
    // The handler refers to the local counter, so the previous one must be back before this test
    // returns.
    SetBeepHandler(previous);
    EXPECT_EQ(beeps, 3);
}

// Both ways of failing look the same to the caller: without a validator there is nothing to ask,
// and an exception raised by the validator does not get out of ValidatorCheck.
TEST_F(BrokerTest, ValidatorFailuresAnswerFalse)
{
    Variant row;
    EXPECT_FALSE(broker->ValidatorCheck("ADMMB", "06", Variant(), row)) << "no validator yet";
    broker->BindHostServices();
    host->Services->ValidatorRaises = true;
    EXPECT_FALSE(broker->ValidatorCheck("ADMMB", "06", Variant(), row));
}

TEST_F(BrokerTest, LoadSysInfoFillsTheListFromTheCounter)
{
    EXPECT_FALSE(broker->LoadSysInfo()) << "no counter";
    broker->BindHostServices();
    // The first index selects name (0) or value (1), the second selects the entry, so At(1, 0) is
    // the value of SYS001.
    Variant info = Variant::CreateArray({{0, 1}, {0, 1}});
    info.At(0, 0) = Variant("SYS001");
    info.At(1, 0) = Variant("4");
    info.At(0, 1) = Variant("SYS002");
    info.At(1, 1) = Variant("/");
    host->Services->SysInfo = info;
    ASSERT_TRUE(broker->LoadSysInfo());
    EXPECT_EQ(broker->GetSysInfo("sys001"), "4");
    EXPECT_EQ(broker->GetSysInfo("SYS002"), "/");
    // An empty answer from the counter makes LoadSysInfo return false, as a missing counter does.
    host->Services->SysInfo = Variant();
    EXPECT_FALSE(broker->LoadSysInfo());
}

TEST_F(BrokerTest, ProgramTitleQuotesTheIDAndFallsBackToIt)
{
    broker->BindHostServices();
    EXPECT_EQ(broker->ProgramTitle("NOPROG"), "NOPROG");
    ASSERT_EQ(host->Services->CounterCalls.size(), 1u);
    // One row inside an outer array, in the order of the selected columns: the first element is
    // the normal title, the second the English one used under code page 437.
    host->Services->CounterAnswer = Variant::ArrayOf({Variant::ArrayOf({"Title", "English", "", ""})});
    EXPECT_EQ(broker->ProgramTitle("O'X"), "Title");
    // This refers into the recorded calls, so it is checked before the next ProgramTitle call adds
    // another one. The quote in O'X is doubled, which keeps the whole ID inside one SQL string.
    const Variant& call = host->Services->CounterCalls.back();
    EXPECT_EQ(call.At(0).AsString(), "SimpleSQL");
    EXPECT_EQ(call.At(1), Variant::ArrayOf({Variant("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='O''X'"),
                                            Variant("MB002,MB011,MB012,MB013"), Variant("DEMO01DB"), Variant("N")}));
    EXPECT_EQ(call.At(2), Variant::ArrayOf({Variant("DEMO01"), Variant("DEMO01DB")}));
    form->UICodePage = "437";
    EXPECT_EQ(broker->ProgramTitle("COPI06"), "English");
}

TEST_F(BrokerTest, LaunchProgramShowsTheStartErrorWithTheProgramTitle)
{
    broker->BindHostServices();
    host->Services->CounterAnswer = Variant::ArrayOf({Variant::ArrayOf({GBText(u8"客户订单"), "Orders", "", ""})});
    // With "%s" as the host's text, the dialog shows exactly what the broker passes in: the
    // sentence for status -5 with the looked-up title in brackets, plus one space.
    host->Messages["E000032"] = "%s";
    host->ExecStatus = -5;
    host->ExecResult = Variant("back");
    DialogAnswerer answer("OK");
    Variant result;
    EXPECT_EQ(broker->LaunchProgram("COPI06", Variant("param"), Variant(), result, true), -5);
    // The program's result is handed back even when the status is negative.
    EXPECT_EQ(result, Variant("back"));
    EXPECT_EQ(host->ExecLogin, Variant::ArrayOf({Variant("USER01"), Variant("DEMO01"), Variant("COPI06"), Variant(4242)}));
    // Empty options are replaced by 0, 4 and an empty value. Options that the caller does pass, as
    // in the next launch, reach the host unchanged.
    EXPECT_EQ(host->ExecOptions, Variant::ArrayOf({Variant(0), Variant(4), Variant()}));
    EXPECT_EQ(host->ExecControl, Variant(2));
    EXPECT_EQ(host->ExecParam, Variant("param"));
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Message, GBText(u8"[客户订单]作业程序无运行作业权限!") + " ");

    // Status -9 brings no sentence, so the dialog holds only its padding, but the status is still
    // returned.
    host->ExecStatus = -9;
    EXPECT_EQ(broker->LaunchProgram("COPI06", Variant(), Variant::ArrayOf({0, 0, Variant()}), result, true), -9);
    ASSERT_EQ(answer.Seen.size(), 2u);
    EXPECT_EQ(answer.Seen[1].Message, " ");
    EXPECT_EQ(host->ExecOptions, Variant::ArrayOf({Variant(0), Variant(0), Variant()}));

    EXPECT_EQ(broker->LaunchProgram("COPI06", Variant(), Variant(), result, false), -9);
    EXPECT_EQ(answer.Seen.size(), 2u) << "no message without ShowErrors";
}

TEST_F(BrokerTest, LookupInNormalModeCallsTheLookupWindow)
{
    broker->BindHostServices();
    form->Rights = {33, 34};
    host->Services->F2Answer = Variant::ArrayOf({Variant::ArrayOf({Variant("C001")})});
    Variant result;
    broker->LookupData("COPMA", "61", Variant::ArrayOf({"C"}), "t", false, true, 0, "a", "b", "c", result);
    EXPECT_EQ(result.At(0).At(0), Variant("C001"));
    const Variant& request = host->Services->LastF2Request;
    // Nineteen elements, 0 to 18. The assertion stops the test before an index past the end is
    // read.
    ASSERT_EQ(request.HighBound(1), 18);
    EXPECT_EQ(request.At(0), Variant("COPMA"));
    EXPECT_EQ(request.At(1), Variant("61"));
    EXPECT_EQ(request.At(3), Variant(false));
    EXPECT_EQ(request.At(4), Variant("t"));
    EXPECT_EQ(request.At(5), Variant("DEMO01"));
    EXPECT_EQ(request.At(6), Variant("DEMO01DB"));
    EXPECT_EQ(request.At(7), Variant(4242));
    EXPECT_EQ(request.At(8), Variant(1));
    EXPECT_EQ(request.At(9), Variant(true));
    EXPECT_EQ(request.At(13), Variant("c"));
    EXPECT_EQ(request.At(15), Variant(true));
    EXPECT_EQ(request.At(16), Variant(true));
    // This is the reference to the host that the fixture must clear when it is torn down.
    EXPECT_TRUE(request.At(17).IsDispatch());
    EXPECT_EQ(request.At(18), Variant("USER01"));
}

#ifndef QVX_LINE7
TEST_F(BrokerTest, LookupRecordsAndReplaysForTheHost)
{
    broker->BindHostServices();
    // In mode 1 the form records the request and the lookup window stays closed, so the result
    // must keep its old value. In mode 2 the form's preset is returned as the result.
    form->Mode = 1;
    Variant result("untouched");
    broker->LookupData("PURMA", "65", Variant(), "t", false, false, 0, "", "b", "c", result);
    EXPECT_EQ(result, Variant("untouched"));
    EXPECT_TRUE(host->Services->LastF2Request.IsEmpty()) << "the service is not called";
    // The recorded array has its own shorter layout: fourteen elements, with the database name at
    // 5 where the service request has it at 6.
    ASSERT_EQ(form->Recorded.HighBound(1), 13);
    EXPECT_EQ(form->Recorded.At(3), Variant(1));
    EXPECT_EQ(form->Recorded.At(5), Variant("DEMO01DB"));
    EXPECT_EQ(form->Recorded.At(8), Variant("")) << "texts only with Text11";
    EXPECT_EQ(form->Recorded.At(13), Variant("9"));
    form->Mode = 2;
    form->Preset = Variant("chosen");
    broker->LookupData("PURMA", "65", Variant(), "t", false, false, 0, "", "", "", result);
    EXPECT_EQ(result, Variant("chosen"));
}
#endif

// Without BindHostServices a call clears the result, so a caller cannot take an old value for an
// answer.
TEST_F(BrokerTest, MissingServicesAnswerNothing)
{
    Variant result("x");
    broker->LookupData("COPMA", "61", Variant(), "", false, false, 0, "", "", "", result);
    EXPECT_TRUE(result.IsEmpty());
    result = Variant("x");
    broker->CounterCall("SimpleSQL", Variant(), result);
    EXPECT_TRUE(result.IsEmpty());
}

// The application server's host-facing object as validator and counter: it
// takes the program-title statement only in the shape the broker builds.
TEST_F(BrokerTest, RealHostServicesAnswerTheProgramRowAndTitle)
{
    const Variant services = CreateOleObject("APPSV08S.HostServices");
    Variant ticket;
    // The later steps depend on this login, so the test stops unless it returns 0. The ticket is
    // passed by reference for the server to fill.
    ASSERT_EQ(CallMethod(services, "Login", {Variant("ADMIN"), Variant("DEMO01"),
                                             Variant(appsv::testing::kAdminPassword), Variant::Ref(ticket)})
                  .AsInt(),
              0);
    // The services are assigned directly and not bound, so LoadProgramInfo has to be called by
    // hand.
    broker->Validator = services;
    broker->Counter = services;
    broker->LoadProgramInfo();
    EXPECT_FALSE(broker->ProgramName().empty());
    const std::string title = broker->ProgramTitle("WOPI27");
    EXPECT_EQ(title, broker->ProgramName());
    // A title that differs from the ID shows that a row was found and that this is not the
    // fallback.
    EXPECT_NE(title, "WOPI27");
    EXPECT_EQ(broker->ProgramTitle("NOPROG"), "NOPROG");
    // With its quotes doubled, the whole text is compared as one ID. No program has that ID, so
    // the text itself comes back.
    EXPECT_EQ(broker->ProgramTitle("X' OR '1'='1"), "X' OR '1'='1");
    form->UICodePage = "437";
    broker->LoadProgramInfo();
    EXPECT_EQ(broker->ProgramTitle("WOPI27"), broker->ProgramName()) << "the English name both ways";
}

} // namespace
} // namespace qvx::test
