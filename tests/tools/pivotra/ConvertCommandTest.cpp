// `pivotra convert` as an administrator runs it: bytes in on standard input,
// bytes out on standard output, the exit status telling how it went.
#include "platform/core/CodePage.h"
#include "platform/core/OSServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string GB(const char* utf8) { return plat::FromUtf8(utf8, plat::CP_GB); }
std::string Big5(const char* utf8) { return plat::FromUtf8(utf8, plat::CP_BIG5); }

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PivotraConvert : public testing::Test {
protected:
    void SetUp() override
    {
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
        for (int n = 0; n < 5030; ++n)
            out << "GB= " << (n == 5029 ? "A4A5" : "0000") << "\n";
    }

    int Run(const std::string& arguments, const std::string& input)
    {
        {
            std::ofstream(m_root / "in", std::ios::binary) << input;
        }
        const std::string pivotra = plat::ExtractFilePath(plat::ExecutableFileName()) + "pivotra";
        const std::string command = "QVX_MACHINE_STORE='" + (m_root / "machine.ini").string() + "' '" + pivotra +
                                    "' convert " + arguments + " <'" + (m_root / "in").string() + "' >'" +
                                    (m_root / "out").string() + "' 2>'" + (m_root / "err").string() + "'";
        const int status = std::system(command.c_str());
        m_out = ReadAll(m_root / "out");
        m_err = ReadAll(m_root / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_root;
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
    const std::string bytes("a\0\x80\xFF\xB0\x7F\n\xA1", 8);
    ASSERT_EQ(Run("gb2big5", bytes), 0) << m_err;
    EXPECT_EQ(m_out, std::string("a\0\xA3\xE1??\x7F\n?", 9));
}

TEST_F(PivotraConvert, TablesFromAnExplicitFile)
{
    WriteLanguage(m_root / "MyLanguage");
    ASSERT_EQ(Run("gb2big5 --tables --language '" + (m_root / "MyLanguage").string() + "'", GB("中文")), 0) << m_err;
    EXPECT_EQ(m_out, "\xA4\xA5" + Big5("文")); // 文 is unmapped: through UTF-16
}

TEST_F(PivotraConvert, TablesFromTheInstallation)
{
    WriteLanguage(m_root / "client" / "Language");
    Store((m_root / "client").string());
    ASSERT_EQ(Run("gb2big5 --tables", GB("中")), 0) << m_err;
    EXPECT_EQ(m_out, "\xA4\xA5");
}

TEST_F(PivotraConvert, InputOutOfItsCodePageIsToldAndUtf8ConvertedOnRequest)
{
    const std::string utf8 = "汉字，头发\n";
    EXPECT_EQ(Run("gb2big5", utf8), 2);
    EXPECT_TRUE(m_out.empty());
    EXPECT_NE(m_err.find("UTF-8 text, not of code page 936; give --from-utf8"), std::string::npos) << m_err;

    ASSERT_EQ(Run("gb2big5 --from-utf8", utf8), 0) << m_err;
    EXPECT_EQ(m_out, Big5("漢字，頭髮\n"));
    ASSERT_EQ(Run("gb2big5 --from-utf8 --to-utf8", utf8), 0) << m_err;
    EXPECT_EQ(m_out, "漢字，頭髮\n");
    ASSERT_EQ(Run("big52gb --to-utf8", Big5("漢字\n")), 0) << m_err;
    EXPECT_EQ(m_out, "汉字\n");

    EXPECT_EQ(Run("gb2big5 --from-utf8", GB("中文")), 2); // GB bytes are not UTF-8
    EXPECT_NE(m_err.find("not UTF-8 at byte 1"), std::string::npos) << m_err;
    ASSERT_EQ(Run("gb2big5", "a\xB0\x7F"), 0);
    EXPECT_NE(m_err.find("not GB text (code page 936) at byte 2"), std::string::npos) << m_err;
    EXPECT_EQ(Run("gb2big5 --colour", "x"), 1);
    EXPECT_NE(m_err.find("unknown option --colour"), std::string::npos) << m_err;
}

TEST_F(PivotraConvert, FailuresAndMisuse)
{
    EXPECT_EQ(Run("gb2big5 --tables", "x"), 2);
    EXPECT_NE(m_err.find("Can't find file Language !!"), std::string::npos) << m_err;

    WriteLanguage(m_root / "Bad", "BIG5= 00g0\n");
    EXPECT_EQ(Run("big52gb --tables --language '" + (m_root / "Bad").string() + "'", "x"), 2);
    EXPECT_NE(m_err.find("Bad line 3"), std::string::npos) << m_err;
    EXPECT_TRUE(m_out.empty());

    EXPECT_EQ(Run("", "x"), 1);
    EXPECT_EQ(Run("gb2traditional", "x"), 1);
    EXPECT_EQ(Run("gb2big5 --language somefile", "x"), 1);
    EXPECT_EQ(Run("gb2big5 --tables --language", "x"), 1);
}

} // namespace
