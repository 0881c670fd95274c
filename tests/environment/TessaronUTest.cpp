/*
 * Checks the password codec and the error report, and the point where they meet: a text that
 * cannot be decoded gives an error marker and leaves a report in the alert log. The codec tests
 * need no installation, as they compare returned strings. The log tests run on a throw-away
 * installation with a fixed clock, so that file name and time stamps can be compared to the
 * letter. The last test compares the report's lines before they are stamped.
 */
#include "environment/TessaronU.h"

#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "platform/core/Exception.h"
#include "tests/environment/TestInstallation.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

const std::string Rule = "----------------------------------";

TEST(PasswordCodec, RoundTripsEveryText)
{
    // Counts down so that the zero byte stands last; a codec that treated texts as C strings would
    // lose it.
    std::string everyByte;
    for (int b = 255; b >= 0; --b)
        everyByte += char(b);
    // The bare empty marker is left out because it decodes to an empty string. With "x" behind it,
    // it must come back as ordinary text.
    const std::string texts[] = {
        "sa", "x", "Passw0rd!", std::string(300, 'a'), everyByte, GBText(u8"数据库密码"), std::string("\0\0", 2),
        std::string(EmptyPasswordMarker) + "x", std::string(PasswordErrorMarker),
    };
    for (const std::string& text : texts) {
        const std::string encoded = EncodeSQLSa(text);
        EXPECT_EQ(encoded.size(), 2 * text.size());
        EXPECT_EQ(encoded.find_first_not_of("0123456789ABCDEF"), std::string::npos) << encoded;
        EXPECT_EQ(DecodeSQLSa(encoded), text);
    }
}

TEST(PasswordCodec, KeepsTheDocumentedForm)
{
    // Outside tools write PivotraS.ini by docs/password-codec.md: keep it.
    EXPECT_EQ(EncodeSQLSa("sa"), "E685");
    // Nine equal letters show that a pair depends on its position and that the pattern repeats
    // after seven: letters 1 and 8 give 82, letters 2 and 9 give 05.
    EXPECT_EQ(EncodeSQLSa("AAAAAAAAA"), "82050A142850A08205");
    // Decoding also takes lower-case digits, though encoding writes upper case.
    EXPECT_EQ(DecodeSQLSa("e685"), "sa");
}

TEST(PasswordCodec, EmptyPasswordTravelsAsTheMarker)
{
    const std::string encoded = EncodeSQLSa("");
    EXPECT_EQ(encoded.size(), 2 * EmptyPasswordMarker.size());
    EXPECT_EQ(encoded, EncodeSQLSa(EmptyPasswordMarker));
    EXPECT_EQ(DecodeSQLSa(encoded), "");
    EXPECT_EQ(DecodeSQLSa(""), "");
    // A last digit without a partner is dropped, so a lone "E" leaves nothing to decode.
    EXPECT_EQ(DecodeSQLSa("E685F"), "sa");
    EXPECT_EQ(DecodeSQLSa("E"), "");
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_installation.SetPivotra("ClientPath", m_installation.Root());
        // The 42 milliseconds do not show in the stamp, which ends with the seconds.
        SetAlertLogClock([] { return plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(14, 7, 9, 42); });
    }
    // The clock outlives the fixture; left in place it would date the reports of later tests.
    void TearDown() override { SetAlertLogClock(nullptr); }

    std::string ConversionLog() const { return m_installation.ReadFile("Log/Alert_Tessaron_20240305.log"); }

    test::TestInstallation m_installation;
};

TEST_F(ErrorReportTest, UndecodablePairGivesTheMarkerAndAReport)
{
    EXPECT_EQ(DecodeSQLSa("E6Z5"), PasswordErrorMarker);
    // A blank is no digit either. This second failure is why the log below holds the report twice.
    EXPECT_EQ(DecodeSQLSa("E6 5"), PasswordErrorMarker);

    const std::string stamp = "[2024/03/05 14:07:09] ";
    // Each report line gets one stamp. "Message 01" follows a line break inside its line, so it
    // has none. The place of the error is written encoded.
    const std::string report = stamp + Rule + " on " + EncodeSQLSa("DecodeSQLSa") + " " + Rule + "\r\n" + stamp
        + GBText(u8"讯息信息:") + "\r\n" + stamp + "Exception is EConvertError\r\nMessage 01: "
        + "Encoded password: the digit pair at position 2 is not a hexadecimal number\r\n" + stamp
        + "ErrorMessage Count: 1\r\n" + stamp + "Programer Message: " + GBText(u8"解析 Sa 时发生错误!") + "\r\n";
    EXPECT_EQ(ConversionLog(), report + report);
    EXPECT_EQ(ConversionLog().find("Z5"), std::string::npos) << "the log holds no digits of the password";
}

TEST_F(ErrorReportTest, ReportWithoutExceptionOrTexts)
{
    // Blank texts count as absent: the two rules meet without " on " and no message line follows.
    WriteErrorReport(nullptr, "  ", " ");
    EXPECT_EQ(ConversionLog(), "[2024/03/05 14:07:09] " + Rule + Rule + "\r\n");
}

TEST(ErrorReport, LinesByKindOfException)
{
    // The percent signs here and in the plain error must come through as text, not as format
    // directives.
    const plat::EDBEngineError engine("failed", {{17, "no server"}, {4060, "no database 100%"}});
    const plat::EDBEngineError emptyEngine("failed", {});
    const plat::EWin32Error win32("access denied", 5);
    const plat::EInOutError io("disk full", 112);
    const std::runtime_error plain("rate 100% %s %d");
    const plat::EAbort abort("stopped");
    const std::string info = GBText(u8"讯息信息:");

    struct Case {
        const std::exception* error;
        std::vector<std::string> lines;
    } cases[] = {
        {&engine,
         {Rule + " on here " + Rule, info, "EDBEngineError Error 01: Code: 17, Message: no server",
          "EDBEngineError Error 02: Code: 4060, Message: no database 100%", "ErrorMessage Count: 2",
          "Programer Message: note"}},
        {&emptyEngine, {Rule + " on here " + Rule, info, "ErrorMessage Count: 0", "Programer Message: note"}},
        {&win32,
         {Rule + " on here " + Rule, info, "EWin32Error Error 01: Code: 5, Message: access denied",
          "ErrorMessage Count: 1", "Programer Message: note"}},
        {&io,
         {Rule + " on here " + Rule, info, "EInOutError Error 01: Code: 112, Message: disk full",
          "ErrorMessage Count: 1", "Programer Message: note"}},
        {&plain,
         {Rule + " on here " + Rule, info, "Exception is std::runtime_error\r\nMessage 01: rate 100% %s %d",
          "ErrorMessage Count: 1", "Programer Message: note"}},
        {&abort,
         {Rule + " on here " + Rule, info, "Exception is EAbort\r\nMessage 01: stopped", "ErrorMessage Count: 1",
          "Programer Message: note"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportLines(c.error, "here", "note"), c.lines) << c.error->what();

    // A place that is not blank keeps its own blanks, hence the double ones around x.
    EXPECT_EQ(ErrorReportLines(nullptr, " x ", "  "), std::vector<std::string>{Rule + " on  x  " + Rule});
}

} // namespace
} // namespace qvx
