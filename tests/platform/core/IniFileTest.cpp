/*
 * Checks TIniFile as a reader that tolerates odd input and as an editor that keeps the layout of a
 * file. Edits stay in memory until UpdateFile writes them, so the update test compares the raw
 * bytes on disk and also loads the file again. Each test works in its own scratch folder.
 */
#include "platform/core/IniFile.h"

#include "platform/core/Exception.h"
#include "tests/platform/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace plat;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Reads in binary mode so that the line ends reach the comparison exactly as they were
    // written.
    std::string Read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ScratchFolder m_folder;
};

} // namespace

TEST_F(IniFileTest, SemanticsTheReadersRelyOn)
{
    const std::string path = m_folder.Write("PivotraC.ini",
        "; comment=ignored\r\n"
        "[Server Information]\r\n"
        "  ComputerName =  host1;host2  \r\n"
        "ServerPort=abc\r\n"
        "Empty=\r\n"
        "computername=second wins never\r\n"
        "no equals sign here\r\n"
        "[CodePage]\r\n"
        "UICodePage=950\r\n"
        "[server information]\r\n"
        "Extra=1\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), path);
    // Section and key names ignore case, blanks around the value are dropped, and the first of two
    // equal keys wins.
    EXPECT_EQ(ini.ReadString("SERVER INFORMATION", "computername", "x"), "host1;host2");
    // A key that is present but empty beats the default for a string, yet an integer read of the
    // same key falls back to its default.
    EXPECT_EQ(ini.ReadString("Server Information", "Empty", "default"), "");
    EXPECT_EQ(ini.ReadString("Server Information", "Missing", "default"), "default");
    EXPECT_EQ(ini.ReadString("Nowhere", "ComputerName", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("Server Information", "ServerPort", 211), 211);
    EXPECT_EQ(ini.ReadInteger("Server Information", "Empty", 7), 7);
    // Extra stands under a second header that differs just in case; both blocks act as one
    // section.
    EXPECT_EQ(ini.ReadInteger("Server Information", "Extra", 0), 1);
    EXPECT_EQ(ini.ReadString("codepage", "UICODEPAGE", ""), "950");
    EXPECT_TRUE(ini.SectionExists("codepage"));
    EXPECT_FALSE(ini.SectionExists("comment"));
    EXPECT_TRUE(ini.ValueExists("Server Information", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("Server Information", "no equals sign here"));

    TStringList lines;
    ini.ReadSectionValues("Server Information", lines);
    // The value listing keeps duplicate keys and drops the line without an equals sign, while
    // ReadSection names a repeated key once.
    EXPECT_EQ(lines.Text(), "ComputerName=host1;host2\r\nServerPort=abc\r\nEmpty=\r\n"
                            "computername=second wins never\r\nExtra=1\r\n");
    ini.ReadSection("Server Information", lines);
    EXPECT_EQ(lines.Join(","), "ComputerName,ServerPort,Empty,Extra");
    // The list still holds the names from the call above, so a missing section must clear it.
    ini.ReadSectionValues("Missing", lines);
    EXPECT_EQ(lines.Count(), 0);
}

TEST_F(IniFileTest, BooleansAndMissingFile)
{
    const std::string path = m_folder.Write("b.ini", "[s]\nOne=1\nZero=0\nT=true\nN=no\nJunk=maybe\n");
    TIniFile ini(path);
    EXPECT_TRUE(ini.ReadBool("s", "One", false));
    EXPECT_FALSE(ini.ReadBool("s", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("s", "T", false));
    EXPECT_FALSE(ini.ReadBool("s", "N", true));
    // A word that is neither true nor false gives the default.
    EXPECT_TRUE(ini.ReadBool("s", "Junk", true));
    EXPECT_FALSE(ini.ReadBool("s", "Missing", false));

    TIniFile missing(m_folder.Path("none.ini"));
    EXPECT_EQ(missing.ReadString("a", "b", "c"), "c");
    // A folder can't be read as a file; the result behaves like an empty ini file.
    TIniFile folder(m_folder.Path());
    EXPECT_FALSE(folder.SectionExists("a"));
}

TEST_F(IniFileTest, GarbledBytesNeverCrash)
{
    // The length is given because a plain C string would end at the first zero byte.
    std::string garbage("[a\0b]\nk\0ey=v\0al\n\xFF\xFE[=]\n=\n[\n]\n[]\nx=1", 34);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>(random() % 256);
    TIniFile ini(m_folder.Write("garbage.ini", garbage));
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_GT(sections.Count(), 0);
    EXPECT_EQ(ini.ReadString(std::string("a\0b", 3), std::string("k\0ey", 4), ""), std::string("v\0al", 4));
}

TEST_F(IniFileTest, UpdateKeepsOrderAndComments)
{
    const std::string path = m_folder.Write("w.ini", "; keep me\r\n[First]\r\nA=1\r\n; inner\r\nB=2\r\n\r\n[Second]\r\nC=3\r\n");
    TIniFile ini(path);
    ini.WriteString("first", "b", "20");
    ini.WriteInteger("First", "New", 5);
    ini.WriteString("Third", "D", " spaced ");
    ini.EraseSection("SECOND");
    ini.UpdateFile();
    // A changed key stays on its line but takes the new spelling b. New goes after the last key,
    // before the blank line, and Third is appended with its value trimmed.
    EXPECT_EQ(Read(path), "; keep me\r\n[First]\r\nA=1\r\n; inner\r\nb=20\r\nNew=5\r\n\r\n[Third]\r\nD=spaced\r\n");
    TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("first", "B", 0), 20);
    ini.DeleteKey("First", "A");
    EXPECT_FALSE(ini.ValueExists("First", "A"));
    // Such names and values would break the line format: an equals sign ends the key early, a line
    // feed starts another line, and a closing bracket ends the header.
    EXPECT_THROW(ini.WriteString("First", "bad=key", "v"), EInOutError);
    EXPECT_THROW(ini.WriteString("First", "k", "two\nlines"), EInOutError);
    EXPECT_THROW(ini.WriteString("a]b", "k", "v"), EInOutError);

    // Creating the object and writing a value don't need the folder; the failure comes at
    // UpdateFile and must name the path.
    TIniFile nowhere(m_folder.Path("missing-folder/x.ini"));
    nowhere.WriteString("s", "k", "v");
    try {
        nowhere.UpdateFile();
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("missing-folder/x.ini"), std::string::npos) << e.Message();
    }
}
