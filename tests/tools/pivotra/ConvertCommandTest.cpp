// `pivotra convert` as an administrator runs it: bytes in on standard input,
// bytes out on standard output, the exit status telling how it went.
#include "platform/core/CodePage.h"
#include "platform/core/OSServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Literals here are UTF-8; these two helpers give the code page bytes the command reads and
// writes.
std::string GB(const char* utf8) { return plat::FromUtf8(utf8, plat::CP_GB); }
std::string Big5(const char* utf8) { return plat::FromUtf8(utf8, plat::CP_BIG5); }

// Reads in binary so that line breaks and zero bytes survive. A file that can't be opened gives an
// empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a directory of its own with the machine store, the input and both output
// streams. Run ties them together: it writes the input, starts the command through the shell and
// keeps what came out for the test to compare.
class PivotraConvert : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes running at the same time out of
        // each other's files.
        m_root = fs::temp_directory_path() / ("qvx-convert-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root / "client");
        Store("");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The machine store the command reads; without ClientPath no installation.
    void Store(const std::string& clientPath) const
    {
        std::ofstream store(m_root / "machine.ini");
        store << "[Software\\QVX\\Pivotra]\n";
        if (!clientPath.empty())
            store << "ClientPath=" << clientPath << "\n";
    }

    // A table file that maps GB 中 (index 5029) to Big5 A4A5 and leaves the rest unmapped.
    void WriteLanguage(const fs::path& file, const std::string& extraLine = "") const
    {
        std::ofstream out(file, std::ios::binary);
        out << "[BIG5]\nBIG5= 0000\n" << extraLine << "[GB]\n";
        // The index counts 94 characters to a row from A1A1: 中 is D6D0, so 53 * 94 + 47 = 5029,
        // the last entry written.
        for (int n = 0; n < 5030; ++n)
            out << "GB= " << (n == 5029 ? "A4A5" : "0000") << "\n";
    }

    // Arguments go into the shell line unquoted so that they split into words; a caller quotes
    // paths itself. Returns the exit status, or -1 if the shell did not exit normally.
    int Run(const std::string& arguments, const std::string& input)
    {
        {
            // The temporary stream is closed at the end of this statement, so the input is
            // complete before the command opens it.
            std::ofstream(m_root / "in", std::ios::binary) << input;
        }
        // The command is expected in the same directory as this test program.
        const std::string pivotra = plat::ExtractFilePath(plat::ExecutableFileName()) + "pivotra";
        const std::string command = "QVX_MACHINE_STORE='" + (m_root / "machine.ini").string() + "' '" + pivotra +
                                    "' convert " + arguments + " <'" + (m_root / "in").string() + "' >'" +
                                    (m_root / "out").string() + "' 2>'" + (m_root / "err").string() + "'";
        const int status = std::system(command.c_str());
        m_out = ReadAll(m_root / "out");
        m_err = ReadAll(m_root / "err");
        // system returns a wait status, not the exit status itself, hence the macros.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_root;
    // Both strings hold the last Run only; the next one overwrites them.
    std::string m_out;
    std::string m_err;
};

TEST_F(PivotraConvert, TranslatorLibraryByDefault)
{
    ASSERT_EQ(Run("gb2big5", GB("汉字，头发\r\n")), 0) << m_err;
    EXPECT_EQ(m_out, Big5("漢字，頭髮\r\n"));
    ASSERT_EQ(Run("big52gb", Big5("漢字\n")), 0) << m_err;
    EXPECT_EQ(m_out, GB("汉字\n"));
}

TEST_F(PivotraConvert, ArbitraryBytesComeThroughWhole)
{
    // The length is given because the text holds a zero byte. 80 becomes the two bytes A3 E1; FF,
    // the B0 before 7F and the final A1 become "?" each; the other four bytes pass unchanged,
    // which makes 9.
    const std::string bytes("a\0\x80\xFF\xB0\x7F\n\xA1", 8);
    ASSERT_EQ(Run("gb2big5", bytes), 0) << m_err;
    EXPECT_EQ(m_out, std::string("a\0\xA3\xE1??\x7F\n?", 9));
}

TEST_F(PivotraConvert, TablesFromAnExplicitFile)
{
    WriteLanguage(m_root / "MyLanguage");
    ASSERT_EQ(Run("gb2big5 --tables --language '" + (m_root / "MyLanguage").string() + "'", GB("中文")), 0) << m_err;
    // Big5 proper has 中 at A4A4, so A4A5 can only come from the table file.
    EXPECT_EQ(m_out, "\xA4\xA5" + Big5("文")); // 文 is unmapped: through UTF-16
}

TEST_F(PivotraConvert, TablesFromTheInstallation)
{
    WriteLanguage(m_root / "client" / "Language");
    // Run passes no --language here, so the file has to be found through ClientPath, under the
    // name Language.
    Store((m_root / "client").string());
    ASSERT_EQ(Run("gb2big5 --tables", GB("中")), 0) << m_err;
    EXPECT_EQ(m_out, "\xA4\xA5");
}

std::string Repeat(const std::string& unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Long inputs, read in blocks, come out as the whole text gives them, here
// each unit's own conversion over and over.
// "\xB0\n" is a GB lead byte that the tables pair with the line break.
TEST_F(PivotraConvert, LongInputsComeOutAsTheWholeTextWould)
{
    WriteLanguage(m_root / "MyLanguage");
    const std::string tables = "--tables --language '" + (m_root / "MyLanguage").string() + "'";
    // The units are 12, 7 and 6 bytes long, which makes inputs of about 1.4, 2.1 and 1.8 million
    // bytes.
    const struct {
        std::string Arguments;
        std::string Unit;
        std::size_t Times;
    } cases[] = {
        {"gb2big5", GB("头发，发展") + "\r\n", 120000},
        {"gb2big5 " + tables, GB("中文") + "x\xB0\n", 300000},
        {"big52gb " + tables, Big5("中文") + "x\n", 300000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        ASSERT_EQ(Run(c.Arguments, c.Unit), 0) << m_err;
        // Copied because the next Run replaces m_out.
        const std::string unit = m_out;
        ASSERT_EQ(Run(c.Arguments, Repeat(c.Unit, c.Times)), 0) << m_err;
        // Compared as a bool so that a failure doesn't print texts of over a million bytes.
        EXPECT_TRUE(m_out == Repeat(unit, c.Times)) << "the long result differs from the units'";
    }
}

TEST_F(PivotraConvert, InputOutOfItsCodePageIsToldAndUtf8ConvertedOnRequest)
{
    const std::string utf8 = "汉字，头发\n";
    // Refused with status 2 and no output at all, unlike a single misplaced byte further down,
    // which is reported while the conversion still succeeds.
    EXPECT_EQ(Run("gb2big5", utf8), 2);
    EXPECT_TRUE(m_out.empty());
    EXPECT_NE(m_err.find("UTF-8 text, not of code page 936; give --from-utf8"), std::string::npos) << m_err;

    ASSERT_EQ(Run("gb2big5 --from-utf8", utf8), 0) << m_err;
    EXPECT_EQ(m_out, Big5("漢字，頭髮\n"));
    ASSERT_EQ(Run("gb2big5 --from-utf8 --to-utf8", utf8), 0) << m_err;
    EXPECT_EQ(m_out, "漢字，頭髮\n");
    ASSERT_EQ(Run("big52gb --to-utf8", Big5("漢字\n")), 0) << m_err;
    EXPECT_EQ(m_out, "汉字\n");

    // D6 would start a two-byte UTF-8 sequence, but D0 can't continue one, so the fault is at the
    // first byte; places are counted from 1.
    EXPECT_EQ(Run("gb2big5 --from-utf8", GB("中文")), 2); // GB bytes are not UTF-8
    EXPECT_NE(m_err.find("not UTF-8 at byte 1"), std::string::npos) << m_err;
    ASSERT_EQ(Run("gb2big5", "a\xB0\x7F"), 0);
    EXPECT_NE(m_err.find("not GB text (code page 936) at byte 2"), std::string::npos) << m_err;
    EXPECT_EQ(Run("gb2big5 --colour", "x"), 1);
    EXPECT_NE(m_err.find("unknown option --colour"), std::string::npos) << m_err;
}

// The first byte out of place is told by its place in the whole text,
// whichever part of a long one it lies in.
TEST_F(PivotraConvert, AByteOutOfPlaceIsToldWhereverItLies)
{
    struct Case {
        const char* Direction;
        std::string Pair;
        std::size_t Index;
        char Byte;
        const char* Told;
    };
    // Index counts from 0, the message from 1, and a bad trail byte is reported at its lead. Index
    // 63 is a lead's place, so 80 there is byte 64. Index 66 is a trail's place, so 7F there
    // spoils the pair begun at index 65, told as byte 66.
    const Case cases[] = {
        {"gb2big5", "\xD6\xD0", 63, '\x80', "not GB text (code page 936) at byte 64"},
        {"gb2big5", "\xD6\xD0", 66, '\x7F', "not GB text (code page 936) at byte 66"},
        {"gb2big5", "\xD6\xD0", 129, '\xFF', "not GB text (code page 936) at byte 130"},
        {"gb2big5", "\xD6\xD0", 201, '\xD6', "not GB text (code page 936) at byte 202"},
        {"big52gb", "\xA4\xA4", 100, '\x80', "not Big5 text (code page 950) at byte 100"},
        {"big52gb", "\xA4\xA4", 64, '\xA0', "not Big5 text (code page 950) at byte 64"},
    };
    for (const Case& c : cases) {
        // One letter, then pairs: the leads are at the odd indexes.
        std::string text = "a" + Repeat(c.Pair, 100);
        // The text has 1 + 2 * 100 = 201 bytes, so only index 201 makes it longer; D6 then stands
        // last, a lead without a trail.
        text.resize(std::max(text.size(), c.Index + 1));
        text[c.Index] = c.Byte;
        ASSERT_EQ(Run(c.Direction, text), 0) << c.Told;
        EXPECT_NE(m_err.find(c.Told), std::string::npos) << m_err;
    }
}

TEST_F(PivotraConvert, FailuresAndMisuse)
{
    // SetUp's store has no ClientPath and no file is named, so there is nowhere to take tables
    // from.
    EXPECT_EQ(Run("gb2big5 --tables", "x"), 2);
    EXPECT_NE(m_err.find("Can't find file Language !!"), std::string::npos) << m_err;

    WriteLanguage(m_root / "Bad", "BIG5= 00g0\n");
    EXPECT_EQ(Run("big52gb --tables --language '" + (m_root / "Bad").string() + "'", "x"), 2);
    EXPECT_NE(m_err.find("Bad line 3"), std::string::npos) << m_err;
    EXPECT_TRUE(m_out.empty());

    // Status 1 stands for a wrong command line, 2 for work that failed: here a missing direction,
    // an unknown one, --language without --tables, and --language without its value.
    EXPECT_EQ(Run("", "x"), 1);
    EXPECT_EQ(Run("gb2traditional", "x"), 1);
    EXPECT_EQ(Run("gb2big5 --language somefile", "x"), 1);
    EXPECT_EQ(Run("gb2big5 --tables --language", "x"), 1);
}

} // namespace
