/*
 * These tests start the built command line tool as a child process and judge it only by exit code,
 * stdout and stderr. The fixture sets up a throwaway installation, a helper fills it with ini
 * files, and one method runs the tool through the shell and collects what came back. Config tests
 * compare printed settings with the files written before; password tests compare the tool's output
 * with the library's own encoder. Installation files must be in place before the run that reads
 * them, since each run is a new process.
 */
#include "environment/GBText.h"
#include "environment/TessaronU.h"
#include "platform/core/OSServices.h"
#include "tests/environment/TestInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <sys/wait.h>

namespace qvx {
namespace {

struct ToolRun {
    // Stays -1 when the pipe could not be opened or the shell did not exit normally, so it cannot
    // be taken for one of the tool's own codes 0, 1 and 2.
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so it
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text
// still yields '', an argument of its own.
std::string Quoted(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The tool as the administrator runs it, on the installation's machine store.
class PivotraToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Code page 936 is what the GBText values in the ini files and passwords are encoded in.
        m_installation.SetCodePage(936);
        // One path is set without a trailing slash and the next one with it; the config tests
        // expect both printed with exactly one.
        m_installation.SetPivotra("ClientPath", m_installation.Path("client"));
        m_installation.SetPivotra("ServerPath", m_installation.Path("server/"));
    }

    // The arguments go to the shell as they stand, so a caller quotes whatever needs it, as in
    // "passwd encode ''". The input is always piped in, which means a tool reading stdin meets end
    // of file instead of waiting for a terminal.
    ToolRun Pivotra(const std::string& arguments, const std::string& input = "") const
    {
        const std::string errFile = m_installation.Path("stderr.txt");
        // With printf %s a percent sign in the input stays plain text and no newline is added. The
        // redirection belongs to the tool alone, and as the last command of the pipeline the tool
        // also supplies the exit status.
        const std::string command = "printf %s " + Quoted(input) + " | " + Quoted(PIVOTRA_EXE) + " " + arguments
            + " 2>" + Quoted(errFile);
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.Out.append(buffer, n);
        // pclose waits for the child to end, so the stderr file is complete when it is read below.
        const int status = pclose(pipe);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Err = m_installation.ReadFile("stderr.txt");
        return run;
    }

    // Writes a shared and a per-user client file with different ComputerName values, so a test can
    // tell from the server list which one was used. The tool itself encodes two of the passwords,
    // which works before PivotraS.ini exists. Its output keeps the final newline, and that newline
    // ends the ini line.
    void MakeInstallation()
    {
        m_installation.SetPivotra("ProfileType", "1");
        m_installation.WriteFile("client/PivotraC.ini", "[Server Information]\nComputerName=shared\n");
        m_installation.WriteFile("client/Profile/" + m_login + "/PivotraC.ini",
                                 "[Client Components]\nLangType=" + GBText(u8"简体")
                                     + "\n[Server Information]\nComputerName=app1;app2;\nServerPort=8211\n"
                                       "SupportCallBack=yes\n[WorkDLLPath]\nA=Pkg\nB=/opt/qvx/pkg\nC=\n");
        m_installation.WriteFile("server/PivotraS.ini",
                                 "[DBE Setting]\nMainDBType=Oracle\nMainServerName=db1\nXXXXXX="
                                     + Pivotra("passwd encode -", "main-secret\n").Out
                                     + "TempPassword=" + Pivotra("passwd encode ''").Out
                                     + "EctPassword=ect-secret\n[DBPasswordCtrl]\nComputerName=ctl\n"
                                       "[WorkDLLPath]\nS=S_PKG2\n");
    }

    test::TestInstallation m_installation;
    // Cut to 31 bytes, and used both for the profile folder and for the expected UserName; the two
    // must stay the same or the tool would look in another folder.
    const std::string m_login = plat::LoginUserName().substr(0, 31);
};

TEST_F(PivotraToolTest, ConfigClientOnPerUserProfileWithSeveralServers)
{
    MakeInstallation();
    const ToolRun run = Pivotra("config client");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string client = m_installation.Path("client/");
    const std::string profile = client + "Profile/" + m_login + "/";
    // The whole output is compared, so a new, renamed or reordered key fails here. The trailing
    // semicolon in app1;app2; adds no third server, and the one port goes with both hosts. Of the
    // WorkDLLPath entries, Pkg is placed under the client folder, /opt/qvx/pkg stays absolute, and
    // the empty one becomes the client folder itself.
    std::string expected = "ClientPath=" + client + "\nProfilePath=" + profile + "\nProfileType=1\nUserName=" + m_login
        + "\nUICodePage=936\nDBCodePage=936\nOSCodePage=936\nUIConvertType=0\nDBConvertType=0\n"
          "SupportCallBack=true\nIniFileName="
        + profile + "PivotraC.ini\nServerList=[app1:8211, app2:8211]\nErrorCode=\nLangType=简体\nWorkDLLPaths=["
        + client + "Pkg/, /opt/qvx/pkg/, " + client + "]\nProductVersion=\nCreateGifBeforeSendEF=Y\n";
#ifndef QVX_LINE7
    expected += "AutoCheckNewMsg=1\nCheckInterval=1\nPopupMsg=1\nLoginCheck=0\n";
#endif
    EXPECT_EQ(run.Out, expected);
}

TEST_F(PivotraToolTest, ConfigServerMasksPasswords)
{
    MakeInstallation();
    const ToolRun run = Pivotra("config server");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string server = m_installation.Path("server/");
    EXPECT_NE(run.Out.find("\nDBSettings=[Kestor, sa, ***, Oracle, , db1, 300, 3000; "
                           "KestorTemp, sa, , PARADOX, , PostgreSQL, 300, 3000; "
                           "ctl, 211, 1024, Chinese_Taiwan_Stroke_BIN, , , , ; EDIDATA, sa, ***, , , , , ]\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\nWorkDLLPaths=[" + server + "S_PKG2/]\nProductVersion=\nMainDBKind=1\n"), std::string::npos)
        << run.Out;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // ServerPath is the first line.
    EXPECT_EQ(run.Out.rfind("ServerPath=" + server + "\n", 0), 0u) << run.Out;
    // Both main-secret and ect-secret contain this word, so one search covers the encoded password
    // and the one stored as plain text.
    EXPECT_EQ(run.Out.find("secret"), std::string::npos) << "no password in the clear";
#ifndef QVX_LINE7
    EXPECT_NE(run.Out.find("\nSystemControlAddress=db1\nOtherSystemControlAddress=db1\n"), std::string::npos);
#endif
}

TEST_F(PivotraToolTest, ConfigFailuresExitTwoNamingTheCause)
{
    struct Case {
        const char* what;
        void (*prepare)(test::TestInstallation&);
        const char* arguments;
        // A part of the expected stderr text; the rest of the message may vary, for example with
        // the temporary path.
        const char* message;
    } cases[] = {
        {"no store", [](test::TestInstallation& i) { i.RemoveStore(); }, "config client", "(ErrorCode E;000015)"},
        {"no store", [](test::TestInstallation& i) { i.RemoveStore(); }, "config server", "(ErrorCode E;000015)"},
        {"empty host list",
         [](test::TestInstallation& i) { i.WriteFile("client/PivotraC.ini", "[Server Information]\nComputerName=;\n"); },
         "config client", "(ErrorCode E;000016)"},
        {"no ClientPath", [](test::TestInstallation& i) { i.SetPivotra("ClientPath", ""); }, "config client",
         "has no ClientPath"},
        {"no ServerPath", [](test::TestInstallation& i) { i.SetPivotra("ServerPath", ""); }, "config server",
         "has no ServerPath"},
        {"non-text value", [](test::TestInstallation& i) { i.SetPivotraInteger("ClientPath", 3); }, "config client",
         "ERegistryException: Invalid data type for 'ClientPath'"},
        // A folder in place of the file stays unreadable even for root.
        {"unreadable file",
         [](test::TestInstallation& i) { std::filesystem::create_directories(i.Path("server/PivotraS.ini")); },
         "config server", "PivotraS.ini: Is a directory"},
        {"garbled file",
         [](test::TestInstallation& i) { i.WriteFile("server/PivotraS.ini", "[DBE Setting]\n\x01\x02\x7f garbage\n"); },
         "config server", "PivotraS.ini line 2:"},
        {"garbled client file",
         [](test::TestInstallation& i) { i.WriteFile("client/PivotraC.ini", "[Server Information\nComputerName=a\n"); },
         "config client", "PivotraC.ini line 1:"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh installation with both paths set, then breaks one thing,
        // so no damage carries over. The tool must see this newest installation although the
        // fixture's still exists; only stderr.txt goes to the fixture's folder.
        test::TestInstallation installation;
        installation.SetPivotra("ClientPath", installation.Path("client"));
        installation.SetPivotra("ServerPath", installation.Path("server"));
        c.prepare(installation);
        const ToolRun run = Pivotra(c.arguments);
        EXPECT_EQ(run.ExitCode, 2) << c.what;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << c.what << ": " << run.Err;
    }
    // Defaults are not printed for a file that could not be read.
    test::TestInstallation installation;
    installation.SetPivotra("ServerPath", installation.Path("server"));
    installation.WriteFile("server/PivotraS.ini", "garbage\n");
    EXPECT_EQ(Pivotra("config server").Out, "");
}

TEST_F(PivotraToolTest, PasswdEncodesAndDecodes)
{
    EXPECT_EQ(Pivotra("passwd encode sa").Out, "E685\n");
    EXPECT_EQ(Pivotra("passwd decode e685").Out, "sa\n");
    // The quotes hand the tool an empty argument, which is a valid password; with no argument at
    // all the same command is a usage error.
    EXPECT_EQ(Pivotra("passwd encode ''").Out, EncodeSQLSa("") + "\n");
    // A dash takes the password from stdin, and the line ending, here CR and LF, must not be
    // encoded with it.
    EXPECT_EQ(Pivotra("passwd encode -", "from stdin\r\n").Out, EncodeSQLSa("from stdin") + "\n");
    // Typed as UTF-8, encoded as the system's GB bytes, printed back as UTF-8.
    const std::string encoded = EncodeSQLSa(GBText(u8"密码"));
    EXPECT_EQ(Pivotra("passwd encode 密码").Out, encoded + "\n");
    EXPECT_EQ(Pivotra("passwd decode " + encoded).Out, "密码\n");

    // What the code page cannot hold is refused, and the message does not echo it.
    const ToolRun unmappable = Pivotra("passwd encode 'pw\xF0\x9F\x98\x80'");
    EXPECT_EQ(unmappable.ExitCode, 2);
    EXPECT_EQ(unmappable.Out, "");
    EXPECT_NE(unmappable.Err.find("code page 936"), std::string::npos) << unmappable.Err;
    EXPECT_EQ(unmappable.Err.find("pw"), std::string::npos) << unmappable.Err;

    // E6 is a valid hex pair and ZZ is not, so the failure comes after a readable start; stdout
    // must still be empty, not hold half a password.
    const ToolRun bad = Pivotra("passwd decode E6ZZ");
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_EQ(bad.Out, "");
    EXPECT_NE(bad.Err.find(std::string(PasswordErrorMarker)), std::string::npos);
    EXPECT_TRUE(m_installation.Exists("client/Log")) << "the decoder's report went to the conversion log";
}

TEST_F(PivotraToolTest, UsageAndHelp)
{
    const ToolRun help = Pivotra("--help");
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* form : {"pivotra passwd encode TEXT", "pivotra passwd decode HEX", "pivotra config client",
                             "pivotra config server", "QVX_MACHINE_STORE", "UTF-8"})
        EXPECT_NE(help.Out.find(form), std::string::npos) << form;

    // A wrong command line exits with 1, while a well-formed command that fails exits with 2, so
    // scripts can tell them apart. Missing, unknown and surplus words all count as wrong usage.
    for (const char* arguments : {"", "nonsense", "passwd", "passwd encode", "passwd rot13 x", "config",
                                  "config both", "config client extra"}) {
        const ToolRun run = Pivotra(arguments);
        EXPECT_EQ(run.ExitCode, 1) << arguments;
        EXPECT_FALSE(run.Err.empty()) << arguments;
    }
}

} // namespace
} // namespace qvx
