#include "language/Language_Convert.h"

#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"
#include "tests/language/MessageCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each scenario runs in a child process of its own, because the tables are
// loaded once per process; the child reports a broken expectation on stderr
// and exits with 1.
#define CHECK(condition)                                                      \
    do {                                                                      \
        if (!(condition)) {                                                   \
            std::cerr << __LINE__ << ": CHECK(" #condition ") failed\n";     \
            std::exit(1);                                                     \
        }                                                                     \
    } while (false)

constexpr const char* Zhong = "\xD6\xD0";    // GB 中, index 5029
constexpr const char* Big5Zhong = "\xA4\xA4"; // Big5 中, index 537

class Installation {
public:
    Installation()
        : m_root(NewRoot())
    {
        fs::create_directories(m_root / "client");
    }
    ~Installation() { fs::remove_all(m_root); }

    void Register(bool withClientPath) const
    {
        std::ofstream store(m_root / "machine.ini");
        store << "[Software\\QVX\\Pivotra]\n";
        if (withClientPath)
            store << "ClientPath=" << (m_root / "client").string() << "\n";
        ::setenv("QVX_MACHINE_STORE", (m_root / "machine.ini").c_str(), 1);
    }

    // A Language file whose GB 中 maps to gbZhong and Big5 中 to big5Zhong;
    // extra lines go after the Big5 ones.
    void WriteLanguage(const fs::path& folder, const std::string& gbZhong, const std::string& big5Zhong,
                       const std::string& extraBig5 = "") const
    {
        std::ofstream out(folder / "Language", std::ios::binary);
        out << "[BIG5]\n";
        for (int n = 0; n < 600; ++n)
            out << "BIG5= " << (n == 537 ? big5Zhong : "0000") << "\n";
        out << extraBig5 << "[GB]\n";
        for (int n = 0; n < 5100; ++n)
            out << "GB= " << (n == 5029 ? gbZhong : "0000") << "\n";
    }

    fs::path Client() const { return m_root / "client"; }
    fs::path Root() const { return m_root; }

private:
    // A folder of its own: a test run in a child process may share a
    // process number with an earlier one.
    static fs::path NewRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "qvx-language-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder: " + pattern);
        return pattern;
    }

    fs::path m_root;
};

bool ProgramFolderHasLanguage()
{
    return plat::FileExists(plat::ExtractFilePath(plat::ExecutableFileName()) + "Language");
}

void MissingFileIsSearchedAgainAndALoadedFileIsKept()
{
    Installation installation;
    installation.Register(true);
    qvx::testing::MessageCounter messages;

    CHECK(qvx::GBTextToBig5(Zhong) == Big5Zhong); // through UTF-16
    CHECK(messages.Count("Can't find file Language !!") == 1);
    CHECK(qvx::Big5TextToGB(Big5Zhong) == Zhong);
    CHECK(messages.Count("Can't find file Language !!") == 2);

    installation.WriteLanguage(installation.Client(), "B0B1", "C1C2");
    CHECK(qvx::GBTextToBig5("").empty()); // loads both tables
    fs::remove(installation.Client() / "Language");
    CHECK(qvx::GBTextToBig5(Zhong) == "\xB0\xB1");
    CHECK(qvx::Big5TextToGB(Big5Zhong) == "\xC1\xC2");

    installation.WriteLanguage(installation.Client(), "B3B4", "C5C6");
    CHECK(qvx::GBTextToBig5(Zhong) == "\xB0\xB1");
    CHECK(messages.Count("Can't find file Language !!") == 2);
}

void BadValueRaisesOnceAndLeavesTheRestUnmapped()
{
    Installation installation;
    installation.Register(true);
    // The bad line is the 601st Big5 entry: GB 中 after it stays unmapped.
    installation.WriteLanguage(installation.Client(), "B0B1", "C1C2", "BIG5= c1c2\n");
    try {
        qvx::Big5TextToGB(Big5Zhong);
        CHECK(!"no conversion error");
    } catch (const plat::EConvertError& error) {
        CHECK(error.Message().find("Language line 602") != std::string::npos);
    }
    fs::remove(installation.Client() / "Language");
    CHECK(qvx::Big5TextToGB(Big5Zhong) == "\xC1\xC2");
    CHECK(qvx::GBTextToBig5(Zhong) == Big5Zhong); // unmapped: through UTF-16
}

void WithoutClientPathTheCurrentFolderIsTried()
{
    Installation installation;
    installation.Register(false);
    installation.WriteLanguage(installation.Root(), "B0B1", "C1C2");
    fs::current_path(installation.Root());
    CHECK(qvx::FindLanguageFile() == "Language");
    CHECK(qvx::GBTextToBig5(Zhong) == "\xB0\xB1");
    fs::current_path("/");
}

constexpr const char* ProgramFolderChild = "QVX_LANGUAGE_PROGRAM_FOLDER_CHILD";

// Runs a copy of this program from a folder of its own, beside a Language
// file and links to the libraries it needs, with no file in the client folder.
int RunCopyBesideLanguageFile(const Installation& installation)
{
    const fs::path programFolder = installation.Root() / "program";
    fs::create_directories(programFolder);
    const fs::path self = plat::ExecutableFileName();
    for (const auto& entry : fs::directory_iterator(self.parent_path()))
        if (entry.path().filename().string().find(".so") != std::string::npos)
            fs::create_symlink(entry.path(), programFolder / entry.path().filename());
    fs::copy_file(self, programFolder / self.filename());
    installation.WriteLanguage(programFolder, "B0B1", "C1C2");
    const std::string command = std::string(ProgramFolderChild) + "=1 '" + (programFolder / self.filename()).string() +
                                "' --gtest_filter=LanguageConvertProcessChild.ProgramFolderChild >/dev/null";
    return std::system(command.c_str());
}

class LanguageConvertProcess : public testing::Test {
protected:
    void SetUp() override
    {
        if (ProgramFolderHasLanguage())
            GTEST_SKIP() << "the test program's folder holds a Language file";
    }
};

TEST_F(LanguageConvertProcess, MissingFileIsSearchedAgainAndALoadedFileIsKept)
{
    EXPECT_EXIT((MissingFileIsSearchedAgainAndALoadedFileIsKept(), std::exit(0)), testing::ExitedWithCode(0), "");
}

TEST_F(LanguageConvertProcess, BadValueRaisesOnceAndLeavesTheRestUnmapped)
{
    EXPECT_EXIT((BadValueRaisesOnceAndLeavesTheRestUnmapped(), std::exit(0)), testing::ExitedWithCode(0), "");
}

TEST_F(LanguageConvertProcess, TheProgramFolderIsTriedAfterTheClientFolder)
{
    Installation installation;
    installation.Register(true);
    EXPECT_EQ(RunCopyBesideLanguageFile(installation), 0);
}

TEST(LanguageConvertProcessChild, ProgramFolderChild)
{
    if (!std::getenv(ProgramFolderChild))
        GTEST_SKIP() << "run by TheProgramFolderIsTriedAfterTheClientFolder";
    ASSERT_EQ(qvx::FindLanguageFile(), plat::ExtractFilePath(plat::ExecutableFileName()) + "Language");
    EXPECT_EQ(qvx::GBTextToBig5(Zhong), "\xB0\xB1");
}

TEST_F(LanguageConvertProcess, WithoutClientPathTheCurrentFolderIsTried)
{
    EXPECT_EXIT((WithoutClientPathTheCurrentFolderIsTried(), std::exit(0)), testing::ExitedWithCode(0), "");
}

} // namespace
