/*
 * Checks where alert logs are written, how their files are named and how their lines look,
 * together with small helpers for install paths, the local host and button captions. The log tests
 * fix the time through a replaceable clock and write into a temporary installation whose machine
 * store supplies ClientPath and ServerPath. The log functions report trouble as a false result,
 * while ReadInstallPath lets a registry exception out.
 */
#include "environment/AlertLogs.h"

#include "environment/GBText.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"
#include "tests/environment/TestInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace qvx {
namespace {

class AlertLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock reads m_now at each call, so a test can move time by changing the member. It
        // holds a pointer to this fixture, which is why TearDown has to take it out again.
        SetAlertLogClock([this] { return m_now; });
    }
    void TearDown() override { SetAlertLogClock(nullptr); }

    plat::TDateTime m_now = plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(14, 7, 9, 42);
    test::TestInstallation m_installation;
};

TEST_F(AlertLogTest, FileNamedByLogNameAndPeriod)
{
    m_installation.SetPivotra("ClientPath", m_installation.Root());
    struct Case {
        const char* logName;
        const char* period;
        const char* file;
    } cases[] = {
        {"Class knlRadical-311", "D", "Log/Alert_Class knlRadical-311_20240305.log"},
        {"TdmRadical", "M", "Log/Alert_TdmRadical_202403.log"},
        {"TdmRadical", "Y", "Log/Alert_TdmRadical_2024.log"},
        {"TdmOther", "X", "Log/Alert_TdmOther_20240305.log"},
        {"TdmNone", "", "Log/Alert_TdmNone_20240305.log"},
        {"TdmLower", "m", "Log/Alert_TdmLower_20240305.log"},
        {"save.txt", "D", "Log/Alert_save.txt_20240305"},
    };
    // Exactly "M" and "Y" shorten the date stamp; "X", an empty period and lower-case "m" all give
    // the daily file. A log name with an extension, save.txt, gets the stamp at its end and no
    // ".log".
    for (const auto& c : cases) {
        EXPECT_TRUE(AlertLog(c.logName, "failed", c.period)) << c.file;
        EXPECT_EQ(m_installation.ReadFile(c.file), "[2024/03/05 14:07:09:042] failed\r\n") << c.file;
    }
}

TEST_F(AlertLogTest, AppendsAndNeverTruncates)
{
    m_installation.SetPivotra("ClientPath", m_installation.Path("client"));
    m_installation.WriteFile("client/Log/Alert_A_20240305.log", "earlier\r\n");
    // The percent signs must come out unchanged: the message is text, not a format string.
    EXPECT_TRUE(AlertLog("A", "first 100% %s", "D"));
    // Dates count in days, so 1.0 / 24 is one hour: 14:07 becomes 15:07 on the same day, and both
    // lines land in one file.
    m_now += 1.0 / 24;
    EXPECT_TRUE(AlertLog("A", "second", "D"));
    EXPECT_EQ(m_installation.ReadFile("client/Log/Alert_A_20240305.log"),
              "earlier\r\n[2024/03/05 14:07:09:042] first 100% %s\r\n[2024/03/05 15:07:09:042] second\r\n");
}

TEST_F(AlertLogTest, ServerPathWhenNoClientPath)
{
    // An empty ClientPath counts as none, so the search goes on to ServerPath.
    m_installation.SetPivotra("ClientPath", "");
    m_installation.SetPivotra("ServerPath", m_installation.Path("server/"));
    EXPECT_TRUE(AlertLog("A", "x", "Y"));
    EXPECT_TRUE(m_installation.Exists("server/Log/Alert_A_2024.log"));
}

TEST_F(AlertLogTest, UsesTheSystemSeparators)
{
    m_installation.SetPivotra("ClientPath", m_installation.Root());
    plat::TMachineStoreWriter store(m_installation.StorePath());
    store.WriteString("Control Panel\\International", "sDate", "-");
    store.WriteString("Control Panel\\International", "sTime", ".");
    store.WriteString("Control Panel\\International", "sShortDate", "dd/mm/yyyy");
    store.Save();
    // The settings are taken from the store afresh here, so this has to follow Save.
    plat::ResetFormatSettings();
    EXPECT_TRUE(AlertLog("A", "x", "D"));
    EXPECT_TRUE(GeneratorAlertLog("y"));
    // AlertLog keeps the order year, month, day and takes just the separators from the system.
    // GeneratorAlertLog follows the whole short date format, dd/mm/yyyy, and writes no
    // milliseconds.
    EXPECT_EQ(m_installation.ReadFile("Log/Alert_A_20240305.log"), "[2024-03-05 14.07.09.042] x\r\n");
    EXPECT_EQ(m_installation.ReadFile("Log/Alert_Tessaron_20240305.log"), "[05-03-2024 14.07.09] y\r\n");
}

TEST_F(AlertLogTest, FailureIsAFalseResult)
{
    // The Log folder cannot be made where a file stands.
    m_installation.WriteFile("Log", "not a folder");
    m_installation.SetPivotra("ClientPath", m_installation.Root());
    EXPECT_FALSE(AlertLog("A", "x", "D"));
    EXPECT_FALSE(GeneratorAlertLog("x"));

    // A ClientPath that is no text also ends as false here, not as an exception.
    m_installation.SetPivotraInteger("ClientPath", 7);
    EXPECT_FALSE(AlertLog("A", "x", "D"));
}

TEST_F(AlertLogTest, WithoutInstallationPath)
{
    m_installation.RemoveStore();
    // The general log goes beside the running program.
    const std::string programLog = std::filesystem::path(plat::ExecutableFileName()).parent_path().string()
        + "/Log/Alert_EnvironmentTest-" + std::to_string(getpid()) + "_20240305.log";
    // The process id in the log name keeps test runs that share the program's folder apart.
    EXPECT_TRUE(AlertLog("EnvironmentTest-" + std::to_string(getpid()), "x", "D"));
    EXPECT_TRUE(std::filesystem::exists(programLog));
    std::filesystem::remove(programLog);
    // With an error code, remove does not throw when the Log folder still holds other files; the
    // folder goes only if it is empty.
    std::error_code notEmpty;
    std::filesystem::remove(std::filesystem::path(programLog).parent_path(), notEmpty);

    EXPECT_TRUE(GeneratorAlertLog("y"));
    EXPECT_EQ(m_installation.ReadFile("tmp/Log/Alert_Tessaron_20240305.log"), "[2024/03/05 14:07:09] y\r\n");
}

TEST(InstallPath, ClientThenServerThenTemporary)
{
    test::TestInstallation installation;
    EXPECT_EQ(ReadInstallPath(), "");
    EXPECT_EQ(ReadInstallPathOrTemp(), installation.Path("tmp/"));
    // The path comes back as written, with no separator added at its end.
    installation.SetPivotra("ServerPath", "/srv/qvx");
    EXPECT_EQ(ReadInstallPath(), "/srv/qvx");
    installation.SetPivotra("ClientPath", "/opt/qvx/");
    EXPECT_EQ(ReadInstallPath(), "/opt/qvx/");
    EXPECT_EQ(ReadInstallPathOrTemp(), "/opt/qvx/");

    installation.SetPivotraInteger("ClientPath", 1);
    // The same bad value raises here, but ReadInstallPathOrTemp absorbs it and answers a plain
    // "/tmp".
    EXPECT_THROW(ReadInstallPath(), plat::ERegistryException);
    EXPECT_EQ(ReadInstallPathOrTemp(), "/tmp");
}

TEST(LocalHost, OnlyTheLoopbackAddressAsWritten)
{
    // The text is compared as it stands: no trimming, no name lookup, no other loopback address.
    EXPECT_TRUE(IsLocalHost("127.0.0.1"));
    for (const char* address : {" 127.0.0.1", "127.0.0.1 ", "localhost", "127.0.0.2", "::1", ""})
        EXPECT_FALSE(IsLocalHost(address)) << address;
}

TEST(ButtonCaptions, ChineseCaptionsInGB)
{
    const std::pair<const char*, std::u8string_view> cases[] = {
        {"Yes", u8"是(&Y)"},     {"No", u8"否(&N)"},       {"OK", u8"确定"},          {"Cancel", u8"取消"},
        {"Abort", u8"中断(&A)"}, {"Retry", u8"重试(&R)"},   {"Ignore", u8"忽略(&I)"},  {"All", u8"全部(&A)"},
        {"NoToAll", u8"全否(&o)"}, {"YesToAll", u8"全是(&A)"}, {"Help", u8"帮助(&H)"},
    };
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(ButtonCaption(name), GBText(caption)) << name;
    // The literal bytes pin the encoding without relying on GBText, which the loop above uses for
    // its expectations.
    EXPECT_EQ(ButtonCaption("Cancel"), "\xC8\xA1\xCF\xFB");
    // A name that is not in the table comes back unchanged, and the lookup is case-sensitive.
    EXPECT_EQ(ButtonCaption("Close"), "Close");
    EXPECT_EQ(ButtonCaption("cancel"), "cancel");
}

} // namespace
} // namespace qvx
