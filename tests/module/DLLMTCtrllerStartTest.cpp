/*
 * Drives a controller from ControllerFixture through starting, passing parameters, setting rights
 * and modes, and reading program info, then checks what reached the form and the host. Tests that
 * use Form() call Start() first, because that call creates the form. The fixture's log holds host
 * notifications and form events in one sequence, so order can be checked, while dialogs holds the
 * messages shown. The host version tests are built only when QVX_LINE7 is not defined.
 */
#include "module/DLLMTCtrller.h"

#include "tests/module/ControllerFixture.h"

#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qvx::test {
namespace {

using namespace plat;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The text is compared whole, so the carriage return and the spelling "varible" are part of what
// is checked.
const std::string kInternalError = "QVX DLL Internal Error :\rNot Assign \"frmRadicalClass\" varible";

using MTCtrllerInitialize = ControllerFixture;

TEST_F(MTCtrllerInitialize, CreatesTheFormTellsTheHostThenStartsIt)
{
    EXPECT_EQ(Start(), 0);
    ASSERT_FALSE(controller->IsFormClosed());
    TTestProgramForm& form = Form();
    // ElementsAre fixes both order and content: the host hears 256 before the start routine runs,
    // and no show event may slip in.
    EXPECT_THAT(log, ElementsAre("notify 256", "start"));
    EXPECT_EQ(form.StartParams, StartParams());
    EXPECT_EQ(form.Manager, controller->Manager);
    // The expected file is found from the address of RegisterDLLMTCtrller, so it is the binary
    // holding that function and not a fixed path.
    EXPECT_EQ(form.ModuleFileName, plat::ModuleFileName(reinterpret_cast<const void*>(&RegisterDLLMTCtrller)));
    EXPECT_TRUE(FileExists(form.ModuleFileName));
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(controller->GetVisible());
}

TEST_F(MTCtrllerInitialize, AStartRoutineThatFailsWithoutAnErrorAnswersMinusOne)
{
    // The form does not exist until Start() creates it, so its outcome is chosen beforehand
    // through the static Behaviour.
    TTestProgramForm::Behaviour.StartSucceeds = false;
    EXPECT_EQ(Start(), -1);
    // A failed start leaves the form in place; only the result tells the caller.
    EXPECT_FALSE(controller->IsFormClosed());
}

TEST_F(MTCtrllerInitialize, ErrorsOfTheStartRoutineReachTheHostUnchanged)
{
    TTestProgramForm::Behaviour.StartThrows = true;
    try {
        Start();
        FAIL() << "no error";
    } catch (const EDatabaseError& error) {
        // Catching EDatabaseError and not its base shows that the error's type survives as well as
        // its text.
        EXPECT_EQ(error.Message(), "The server refused the login");
    }
    // The form is hooked all the same: closing it is reported.
    controller->CloseForm(1);
    EXPECT_EQ(Count("notify 304"), 1);
}

TEST_F(MTCtrllerInitialize, WithoutAFormClassRaisesTheInternalError)
{
    frmRadicalClass = nullptr;
    try {
        Start();
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), kInternalError);
    }
    EXPECT_TRUE(controller->IsFormClosed());
    // The missing class is noticed before anything is created, so the host is not notified either.
    EXPECT_TRUE(log.empty());
}

// A second Initialize runs only the start routine: hooking the events twice
// would make the controller its own saved handler.
TEST_F(MTCtrllerInitialize, ASecondCallOnlyStartsTheFormAgain)
{
    ASSERT_EQ(Start(), 0);
    TTestProgramForm& form = Form();
    ASSERT_EQ(Start(), 0);
    // The same address means the first form was kept and not replaced.
    EXPECT_EQ(&Form(), &form);
    EXPECT_EQ(form.StartCount, 2);
    EXPECT_EQ(Count("notify 256"), 1);
    // Showing the form runs the event chain. One "form show" from the form's own handler and one
    // 272 to the host prove that it was hooked once.
    controller->SetVisible(true);
    EXPECT_EQ(Count("form show"), 1);
    EXPECT_EQ(Count("notify 272"), 1);
}

#ifndef QVX_LINE7

const std::string kProgramTooOld = "This program's version is too old, please update.";
const std::string kHostTooOld = "KestorWorkCenter version too old,please update.";
// Differs from kHostTooOld only in its last character, an exclamation mark in place of the full
// stop.
const std::string kHandshakeFailed = "KestorWorkCenter version too old,please update!";

TEST_F(MTCtrllerInitialize, AHostOfVersion8000PassesWithoutAMessage)
{
    EXPECT_EQ(Start(), 0);
    EXPECT_TRUE(dialogs.empty());
    // One successful start asks the host for its version twice.
    EXPECT_EQ(manager->VersionQueries, 2);
}

// A host answer that must be refused, with the dialog expected first. HostVersion is a Variant so
// that fractions and text can be tried besides whole numbers.
struct VersionCase {
    std::string Name;
    Variant HostVersion;
    std::string FirstDialog;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.Name << " (" << c.HostVersion.Describe() << ")";
}

class MTCtrllerVersionMismatch : public ControllerFixture, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(MTCtrllerVersionMismatch, ShowsBothMessagesAndRaisesTheirTextsJoined)
{
    manager->Version = GetParam().HostVersion;
    try {
        Start();
        FAIL() << "no error";
    } catch (const Exception& error) {
        // The error joins the texts in the reverse of the dialog order. For 7999 the dialogs are
        // kHostTooOld, then kHandshakeFailed, but the error starts with kHandshakeFailed.
        EXPECT_EQ(error.Message(), kHandshakeFailed + GetParam().FirstDialog);
    }
    EXPECT_THAT(dialogs, ElementsAre(GetParam().FirstDialog, kHandshakeFailed));
    // The form stays, unstarted and unhooked, until the controller goes.
    ASSERT_FALSE(controller->IsFormClosed());
    EXPECT_EQ(Form().StartCount, 0);
    EXPECT_TRUE(log.empty());
    // The controller must free the form it created. As the form was never hooked, the host hears
    // no 304 about it.
    controller.reset();
    EXPECT_EQ(TTestProgramForm::LiveCount, 0);
    EXPECT_EQ(Count("notify 304"), 0);
}

// The cases lie on both sides of 8000. 8000.5 would pass if the fraction were dropped before
// comparing, and "9000" shows that text holding a number is accepted as a version. Names become
// part of the test name, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Versions, MTCtrllerVersionMismatch,
                         ::testing::Values(VersionCase{"Below", 7999, kHostTooOld},
                                           VersionCase{"Zero", 0, kHostTooOld},
                                           VersionCase{"Above", 8001, kProgramTooOld},
                                           VersionCase{"AboveByAFraction", 8000.5, kProgramTooOld},
                                           VersionCase{"AboveAsText", "9000", kProgramTooOld}),
                         [](const auto& info) { return info.param.Name; });

// Retrying must not start the program on a host that failed the handshake.
TEST_F(MTCtrllerInitialize, ASecondCallChecksAHostThatFailedAgain)
{
    manager->Version = 7999;
    EXPECT_THROW(Start(), Exception);
    EXPECT_THROW(Start(), Exception);
    // Two refused starts with two dialogs each give 4.
    EXPECT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(Form().StartCount, 0);
    manager->Version = 8000;
    EXPECT_EQ(Start(), 0);
    // Only the third call notifies and starts, so each entry occurs once.
    EXPECT_THAT(log, ElementsAre("notify 256", "start"));
    EXPECT_EQ(Form().Manager, controller->Manager);
}

// Covers hosts whose version cannot be obtained or read, as opposed to one out of range. Here the
// handshake dialog appears alone, and the cause is appended to its text in the error.
class MTCtrllerFailedVersionQuery : public ControllerFixture {
protected:
    void ExpectHandshakeFailure(const std::string& cause)
    {
        try {
            Start();
            // FAIL() returns from this helper only, not from the calling test, so callers should
            // do nothing after it that relies on its success.
            FAIL() << "no error";
        } catch (const Exception& error) {
            EXPECT_THAT(error.Message(), StartsWith(kHandshakeFailed));
            // The fixed prefix is cut off so that the cause is searched for in the appended part
            // alone.
            EXPECT_THAT(error.Message().substr(kHandshakeFailed.size()), HasSubstr(cause));
        }
        EXPECT_THAT(dialogs, ElementsAre(kHandshakeFailed));
    }
};

TEST_F(MTCtrllerFailedVersionQuery, AManagerWithoutObject)
{
    controller->Manager = Variant();
    ExpectHandshakeFailure("DependencyVersion");
}

// A real automation object that defines no members, so the call fails on the name and not for lack
// of an object.
class ManagerWithoutVersion : public DispatchObject {};

TEST_F(MTCtrllerFailedVersionQuery, AHostWithoutTheMethod)
{
    controller->Manager = Variant(DispatchRef(std::make_shared<ManagerWithoutVersion>()));
    ExpectHandshakeFailure("DependencyVersion");
}

TEST_F(MTCtrllerFailedVersionQuery, AnAnswerThatIsNoNumber)
{
    // The query itself succeeds here; reading its answer as a number fails, and the error must
    // quote that answer.
    manager->Version = "eight thousand";
    ExpectHandshakeFailure("eight thousand");
}

#else

TEST_F(MTCtrllerInitialize, TheSevenLineAsksTheHostNoVersion)
{
    // The other build refuses a version below 8000, so a start at 7000 shows that the check is
    // absent here.
    manager->Version = 7000;
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(manager->VersionQueries, 0);
    EXPECT_TRUE(dialogs.empty());
}

#endif

using MTCtrllerSetParams = ControllerFixture;

TEST_F(MTCtrllerSetParams, AnElementOneTextIsTheParameterText)
{
    ASSERT_EQ(Start(), 0);
    // A plain text sets the text alone; the 42 must survive.
    Form().ProgramParamValue = 42;
    EXPECT_EQ(controller->SetParams(Variant::ArrayOf({"ignored", "X"})), 0);
    EXPECT_EQ(Form().ProgramParamText, "X");
    EXPECT_EQ(Form().ProgramParamValue, Variant(42));
}

TEST_F(MTCtrllerSetParams, AnElementOneArrayGivesTextAndValue)
{
    ASSERT_EQ(Start(), 0);
    // An inner array carries two things: its element 0 becomes the text and its element 1 the
    // value.
    EXPECT_EQ(controller->SetParams(Variant::ArrayOf({"ignored", Variant::ArrayOf({"A", 5})})), 0);
    EXPECT_EQ(Form().ProgramParamText, "A");
    EXPECT_EQ(Form().ProgramParamValue, Variant(5));
}

// Refused parameters leave what the form held.
TEST_F(MTCtrllerSetParams, RefusesWhatItCannotRead)
{
    ASSERT_EQ(Start(), 0);
    Form().ProgramParamText = "kept";
    Form().ProgramParamValue = 42;
    // The last cases guard against half-stored parameters: {"A"} has a usable text but no value,
    // and the final one has the usable value 2 behind a text that is itself an array. Neither half
    // may reach the form.
    const Variant refused[] = {
        Variant("X"),
        Variant::Null(),
        Variant(),
        Variant::ArrayOf({"no element one"}),
        Variant::ArrayOf({"ignored", Variant::ArrayOf({"A"})}),
        Variant::ArrayOf({"ignored", Variant::Null()}),
        Variant::ArrayOf({"ignored", Variant::ArrayOf({Variant::ArrayOf({1}), 2})}),
    };
    for (const Variant& params : refused) {
        EXPECT_EQ(controller->SetParams(params), -1) << params.Describe();
        EXPECT_EQ(Form().ProgramParamText, "kept") << params.Describe();
        EXPECT_EQ(Form().ProgramParamValue, Variant(42)) << params.Describe();
    }
}

using MTCtrllerModeAndRights = ControllerFixture;

TEST_F(MTCtrllerModeAndRights, AbsentHostFlagsClearTheirFormBitsCrosswise)
{
    struct Case {
        std::int32_t Rights;
        THostRights Expected;
    };
    // Host bits 0x02 and 0x08 trade places: 0x08 keeps form bit 2, and 0x02 keeps form bit 8. Bit
    // 256 has no host flag and stays set throughout. -1 has all bits set, so it gives 511 just as
    // 255 does.
    const Case cases[] = {
        {0, 256},
        {255, 511},
        {0x08, 256 + 2},
        {0x02, 256 + 8},
        {0x01 | 0x04, 256 + 1 + 4},
        {0x10 | 0x20 | 0x40 | 0x80, 256 + 16 + 32 + 64 + 128},
        {-1, 511},
    };
    ASSERT_EQ(Start(), 0);
    for (const Case& c : cases) {
        // Rights are only taken away, so without this reset a bit lost in one case would be
        // missing in the next.
        Form().HostRights = kAllHostRights;
        EXPECT_EQ(controller->SetModeAndRights(1, c.Rights, Variant()), 0);
        EXPECT_EQ(Form().HostRights, c.Expected) << "rights " << c.Rights;
    }
}

TEST_F(MTCtrllerModeAndRights, BitsAreOnlyEverCleared)
{
    ASSERT_EQ(Start(), 0);
    controller->SetModeAndRights(1, 0, Variant());
    // The first call left 256 alone; granting everything now brings nothing back.
    controller->SetModeAndRights(1, 255, Variant());
    EXPECT_EQ(Form().HostRights, 256);
}

TEST_F(MTCtrllerModeAndRights, TheFormHearsOfTheRightsBeforeTheRunModeChanges)
{
    ASSERT_EQ(Start(), 0);
    controller->SetModeAndRights(10, 0x08, "P");
    EXPECT_EQ(Form().AfterRightsSetCount, 1);
    // AfterRightsSet copies both fields at the moment it is called. Rights 0x08 have already
    // become 256 + 2 = 258, while mode 10 has not yet become run mode 9.
    EXPECT_EQ(Form().RightsSeen, 258);
    EXPECT_EQ(Form().RunModeSeen, 0);
    EXPECT_EQ(Form().RunMode, 9);
}

TEST_F(MTCtrllerModeAndRights, HostModeCodesMapOntoRunModes)
{
    struct Case {
        std::int32_t Mode;
        std::uint8_t RunMode;
        bool StoresParam;
    };
    // Codes without a run mode of their own, negative ones included, fall back to 0. Codes and run
    // modes drift apart after 8: 10 becomes 9 and 12 becomes 10. Only 7, 8 and 10 store the
    // parameter.
    const Case cases[] = {
        {1, 1, false}, {2, 2, false}, {5, 5, false}, {6, 0, false}, {7, 7, true},
        {8, 8, true}, {9, 0, false}, {10, 9, true}, {11, 0, false}, {12, 10, false},
#ifdef QVX_LINE7
        {13, 0, false},
#else
        {13, 11, false},
#endif
        {14, 0, false}, {0, 0, false}, {-3, 0, false},
    };
    ASSERT_EQ(Start(), 0);
    for (const Case& c : cases) {
        // No case expects 99, so a run mode left unwritten is noticed; "previous" likewise tells
        // an untouched parameter from a stored one.
        Form().RunMode = 99;
        Form().RunModeParam = "previous";
        EXPECT_EQ(controller->SetModeAndRights(c.Mode, 255, "given"), 0);
        EXPECT_EQ(Form().RunMode, c.RunMode) << "mode " << c.Mode;
        EXPECT_EQ(Form().RunModeParam, Variant(c.StoresParam ? "given" : "previous")) << "mode " << c.Mode;
    }
}

using MTCtrllerProgramInfo = ControllerFixture;

TEST_F(MTCtrllerProgramInfo, FourElementsFromZero)
{
    ASSERT_EQ(Start(), 0);
    Variant info = "old";
    EXPECT_EQ(controller->GetProgramInfo(info), 0);
    ASSERT_TRUE(info.IsArray());
    EXPECT_EQ(info.DimCount(), 1);
    EXPECT_EQ(info.LowBound(1), 0);
    EXPECT_EQ(info.HighBound(1), 3);
    // The form gives its ID as "wopi27", so the controller must put it in upper case, while the
    // program name passes unchanged.
    EXPECT_EQ(info, Variant::ArrayOf({"DS", "QVX01", "WOPI27", "Test program"}));
}

using MTCtrllerWithoutForm = ControllerFixture;

// With no Start() there is no form: calls with a result code answer -1, output arguments keep
// their contents, and the others do nothing.
TEST_F(MTCtrllerWithoutForm, EveryOperationAnswersThatThereIsNone)
{
    std::u16string text = u"untouched";
    controller->GetReturnText(text);
    EXPECT_EQ(text, u"untouched");
    EXPECT_FALSE(controller->GetVisible());
    controller->SetVisible(true);
    EXPECT_EQ(controller->GetHandle(), 0);
    EXPECT_EQ(controller->SetParams(Variant::ArrayOf({"", "X"})), -1);
    EXPECT_EQ(controller->SetModeAndRights(1, 255, Variant()), -1);
    Variant result = "untouched";
    controller->RunModal(result);
    EXPECT_EQ(result, Variant("untouched"));
    controller->CloseForm(0);
    Variant info = "untouched";
    EXPECT_EQ(controller->GetProgramInfo(info), -1);
    EXPECT_EQ(info, Variant("untouched"));
    EXPECT_TRUE(controller->IsFormClosed());
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace qvx::test
