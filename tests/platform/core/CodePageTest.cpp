/*
 * Tests conversion between ANSI code pages, UTF-8 and UTF-16, and the choice of the process code
 * page. Conversions are checked for exact bytes, for characters the target lacks and for broken
 * input, where a question mark takes the place of what cannot be converted. The last test changes
 * the environment and the cached code page, so it restores the one and resets the other before it
 * ends.
 */
#include "platform/core/CodePage.h"

#include "platform/core/Exception.h"
#include "platform/core/MachineStore.h"
#include "tests/platform/core/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The same two characters in three encodings, so any one can serve as input and another as the
// expected result.
const std::string GbZhongWen = "\xD6\xD0\xCE\xC4";   // 中文 in GBK
const std::string Big5ZhongWen = "\xA4\xA4\xA4\xE5"; // 中文 in Big5
const std::string Utf8ZhongWen = "\xE4\xB8\xAD\xE6\x96\x87";

} // namespace

TEST(CodePage, RoundTripsBetweenCodePages)
{
    EXPECT_EQ(ToUtf8(GbZhongWen, CP_GB), Utf8ZhongWen);
    EXPECT_EQ(FromUtf8(Utf8ZhongWen, CP_BIG5), Big5ZhongWen);
    EXPECT_EQ(ConvertCodePage(GbZhongWen, CP_GB, CP_BIG5), Big5ZhongWen);
    EXPECT_EQ(ConvertCodePage(Big5ZhongWen, CP_BIG5, CP_GB), GbZhongWen);
    EXPECT_EQ(ToUtf16(GbZhongWen, CP_GB), u"中文");
    EXPECT_EQ(FromUtf16(u"中文 ok", CP_GB), GbZhongWen + " ok");
    // In this code page é is the single byte 82, which tests a one-byte page beside the
    // double-byte ones.
    EXPECT_EQ(ToUtf16("caf\x82", CP_US), u"café");
    EXPECT_EQ(FromUtf16(u"café", CP_US), "caf\x82");
    EXPECT_EQ(Utf16ToUtf8(u"中文"), Utf8ZhongWen);
    EXPECT_EQ(Utf8ToUtf16(Utf8ZhongWen), u"中文");
    EXPECT_EQ(ToUtf16("plain", CP_GB), u"plain");
    EXPECT_EQ(ToUtf16("", CP_BIG5), u"");
    // ASCII takes a way of its own; the first unit past it goes the long way.
    EXPECT_EQ(Utf16ToUtf8(u"Tahoma"), "Tahoma");
    EXPECT_EQ(Utf16ToUtf8(u""), "");
    // The two sides of the ASCII limit: 7F stays one byte, 80 becomes the pair C2 80.
    EXPECT_EQ(Utf16ToUtf8(u"\u007F\u0080"), "\x7F\xC2\x80");
    EXPECT_EQ(Utf16ToUtf8(u"ok 中文"), "ok " + Utf8ZhongWen);
    // A supplementary-plane character survives UTF-16 both ways.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

TEST(CodePage, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    // 们 (GB C3 C7) has no Big5 form; 中 has.
    EXPECT_EQ(ConvertCodePage("\xC3\xC7\xD6\xD0", CP_GB, CP_BIG5), "?\xA4\xA4");
    EXPECT_EQ(FromUtf16(u"a中€b", CP_US), "a??b");
    // Six bytes of UTF-8 but two characters, hence two marks: the count follows characters, not
    // bytes.
    EXPECT_EQ(FromUtf8(Utf8ZhongWen, CP_US), "??");
}

TEST(CodePage, InvalidInputIsReplacedByteByByte)
{
    // A lone lead byte at the end, an invalid lead/trail pair, invalid UTF-8
    // and a lone surrogate: each bad unit gives one '?', the rest converts.
    EXPECT_EQ(ToUtf8("A\xD6", CP_GB), "A?");
    // The literal is split because the A would otherwise be read as another hexadecimal digit of
    // the escape.
    EXPECT_EQ(ToUtf8("\xFF" "A", CP_GB), "?A");
    // C3 announces a second byte, but the bracket cannot be one. Just C3 is replaced, and the
    // bracket is kept.
    EXPECT_EQ(FromUtf8("x\xC3(y", CP_GB), "x?(y");
    // The surrogate is added as a number because a string literal may not name it as a character.
    EXPECT_EQ(FromUtf16(std::u16string(u"a") + char16_t(0xD800) + u"b", CP_GB), "a?b");
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    // Doubling the string lets FF be followed by 00 as well. No exact result is expected, just
    // some output and no exception.
    for (int cp : {CP_GB, CP_BIG5, CP_US, CP_UTF8})
        EXPECT_FALSE(ToUtf16(everyByte + everyByte, cp).empty()) << cp;
    // Bad bytes are replaced, but an unknown code page is an error.
    EXPECT_THROW(ToUtf8("\x80", 123456), EConvertError);
}

TEST(CodePage, LeadBytes)
{
    // 81 and FE are tested as lead bytes, 80 and FF as their neighbours just outside. A
    // single-byte page has none, even for high bytes.
    EXPECT_TRUE(IsLeadByte(0x81, CP_GB));
    EXPECT_TRUE(IsLeadByte(0xFE, CP_BIG5));
    EXPECT_FALSE(IsLeadByte(0x80, CP_GB));
    EXPECT_FALSE(IsLeadByte(0xFF, CP_BIG5));
    EXPECT_FALSE(IsLeadByte(0xB0, CP_US));
    EXPECT_FALSE(IsLeadByte('A', CP_GB));
}

TEST(CodePage, AnsiCodePageFromStoreElseLocale)
{
    ScratchFolder folder;
    const std::string path = folder.Path("machine.ini");
    ScopedStore store(path);
    const char* oldLang = std::getenv("LC_ALL");
    // Copied at once, since the setenv calls below may invalidate the pointer from getenv.
    const std::string savedLang = oldLang ? oldLang : "";

    ::setenv("LC_ALL", "zh_TW.BIG5", 1);
    ResetAnsiCodePage();
    EXPECT_EQ(AnsiCodePage(), CP_BIG5);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    ResetAnsiCodePage();
    // Language and region decide here, not the UTF-8 suffix.
    EXPECT_EQ(AnsiCodePage(), CP_GB);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ResetAnsiCodePage();
    EXPECT_EQ(AnsiCodePage(), CP_WESTERN);

    TMachineStoreWriter writer(path);
    writer.WriteString("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", "950");
    writer.Save();
    ResetAnsiCodePage();
    // The locale is still C.UTF-8, which gave CP_WESTERN a moment ago, so the stored value takes
    // precedence.
    EXPECT_EQ(AnsiCodePage(), CP_BIG5);
    writer.WriteInteger("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", 936);
    writer.Save();
    EXPECT_EQ(AnsiCodePage(), CP_BIG5); // cached until reset
    ResetAnsiCodePage();
    EXPECT_EQ(AnsiCodePage(), CP_GB);

    if (oldLang)
        ::setenv("LC_ALL", savedLang.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    // Without this the page cached above would stay in force for later tests.
    ResetAnsiCodePage();
}
