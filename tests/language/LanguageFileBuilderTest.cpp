/*
 * Builds the conversion file from the translator, loads it back through the table reader and
 * checks positions, entries and conversions. The file and its tables are made once for the suite
 * and shared by the tests, which only read them.
 */
#include "tools/pivotra/LanguageFileBuilder.h"

#include "language/LanguageTables.h"
#include "language/TranslatorU.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

namespace {

using pivotra::Big5CodeAt;
using pivotra::GBCodeAt;

class GeneratedLanguageFile : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const qvx::TTranslator translator;
        s_text = new std::string(pivotra::BuildLanguageFile(translator));
        s_tables = new qvx::TLanguageTables;
        s_tables->LoadFromText(*s_text, "generated Language");
    }
    static void TearDownTestSuite()
    {
        delete s_tables;
        delete s_text;
    }

    static std::string Pair(unsigned code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

    // Held by pointer so that they are built in SetUpTestSuite and freed in TearDownTestSuite, not
    // during static initialization.
    static std::string* s_text;
    static qvx::TLanguageTables* s_tables;
};

std::string* GeneratedLanguageFile::s_text = nullptr;
qvx::TLanguageTables* GeneratedLanguageFile::s_tables = nullptr;

TEST_F(GeneratedLanguageFile, HoldsEveryPositionInTableOrder)
{
    ASSERT_EQ(s_tables->Big5Table().size(), std::size_t(pivotra::Big5Positions));
    ASSERT_EQ(s_tables->GBTable().size(), std::size_t(pivotra::GBPositions));
    for (int n = 0; n < pivotra::Big5Positions; ++n)
        ASSERT_EQ(qvx::Big5Index(Big5CodeAt(n) >> 8, Big5CodeAt(n) & 0xFF), n);
    for (int n = 0; n < pivotra::GBPositions; ++n) {
        const unsigned code = GBCodeAt(n);
        // Positions 846 to 1409 are six rows of 94 between GB A9FE (845) and B0A1 (1410). They
        // take up room in the table, but GBIndex gives -1 for their codes.
        const bool reserved = n >= 846 && n < 1410;
        ASSERT_EQ(qvx::GBIndex(code >> 8, code & 0xFF), reserved ? -1 : n) << n;
        // A second byte of 7F has a position in the table but forms no character, so its entry
        // must be 0.
        if (reserved || (code & 0xFF) == 0x7F) {
            ASSERT_EQ(s_tables->GBTable()[n], 0) << n;
        }
    }
    EXPECT_NE(s_text->find("\nBIG5A140= A1A1\n"), std::string::npos); // ideographic space
    EXPECT_NE(s_text->find("\nGBA1A1= A140\n"), std::string::npos);
}

TEST_F(GeneratedLanguageFile, MapsCharactersAndMarksThoseWithoutAForm)
{
    auto gb = [](const char* utf8) { return plat::FromUtf8(utf8, plat::CP_GB); };
    auto big5 = [](const char* utf8) { return plat::FromUtf8(utf8, plat::CP_BIG5); };
    EXPECT_EQ(s_tables->GBTextToBig5(gb("汉字发展里，Ab")), big5("漢字發展裡，Ab"));
    EXPECT_EQ(s_tables->Big5TextToGB(big5("漢字發展裡，Ab")), gb("汉字发展里，Ab"));
    // A character without a counterpart gets the full-width question mark of the target code page:
    // A148 in Big5, A3BF in GB.
    EXPECT_EQ(s_tables->GBTextToBig5(gb("Б")), "\xA1\x48");
    EXPECT_EQ(s_tables->Big5TextToGB(big5("╴")), "\xA3\xBF");
    EXPECT_EQ(s_tables->Big5TextToGB("\xA3\xE1"), "\x80");
}

// Every GB2312 hanzi is a character of the file and converts the way the
// translator library converts it on its own.
TEST_F(GeneratedLanguageFile, AgreesWithTheTranslatorForEveryGB2312Hanzi)
{
    const qvx::TTranslator translator;
    std::string all;
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead)
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail)
            if (!(lead == 0xD7 && trail >= 0xFA))
                all += Pair(lead << 8 | trail) + '\n';
    EXPECT_EQ(s_tables->GBTextToBig5(all), translator.GBToBig5(all));
}

} // namespace
