#pragma once

#include <string>
#include <string_view>

namespace plat {

// Code pages are Windows numbers: 936 (GBK), 950 (Big5), 437 (OEM US),
// 1252 (Western), 65001 (UTF-8).
constexpr int CP_GB = 936;
constexpr int CP_BIG5 = 950;
constexpr int CP_US = 437;
constexpr int CP_WESTERN = 1252;
constexpr int CP_UTF8 = 65001;
// Any code page without double-byte characters (for byte-wise case folding).
constexpr int CP_SINGLE_BYTE = 0;

// The process ANSI code page: value "ACP" of the machine store key
// [SYSTEM\CurrentControlSet\Control\Nls\CodePage] (text or dword), else
// from the locale (LC_ALL, LC_CTYPE, LANG): a GB character set or zh_CN/zh_SG
// gives 936, Big5 or zh_TW/zh_HK/zh_MO gives 950, anything else 1252.
// Read once and cached.
int AnsiCodePage();
// Forget the cached code page, so that the next call reads it again.
void ResetAnsiCodePage();

// Conversions. A character that the target code page cannot hold becomes
// one '?'; an invalid byte (or lone surrogate) in the source becomes one '?'
// for that byte (unit) and conversion goes on with the next one. An unknown
// code page raises EConvertError naming it.
std::u16string ToUtf16(std::string_view bytes, int codePage);
std::string FromUtf16(std::u16string_view text, int codePage);
std::string ToUtf8(std::string_view bytes, int codePage);
std::string FromUtf8(std::string_view utf8, int codePage);
std::string ConvertCodePage(std::string_view bytes, int fromCodePage, int toCodePage);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view utf8);

// True for the first byte of a double-byte character (0x81..0xFE under 936
// and 950); code pages without double-byte characters have none.
bool IsLeadByte(unsigned char byte, int codePage);
bool IsDoubleByteCodePage(int codePage);

} // namespace plat
