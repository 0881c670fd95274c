#include "platform/core/CodePage.h"

#include "platform/core/Exception.h"
#include "platform/core/MachineStore.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace plat {

namespace {

const char* const CodePageKey = "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage";

// glibc knows the Windows code pages as CP<n>; CP936 is GBK and CP950 is the
// Microsoft flavour of Big5.
std::string IconvName(int codePage)
{
    switch (codePage) {
    case CP_UTF8:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    default:
        if (codePage <= 0)
            throw EConvertError("Unsupported code page " + std::to_string(codePage));
        return "CP" + std::to_string(codePage);
    }
}

// Text passes through UTF-32 in the machine's byte order, which is glibc's
// own wide character (WCHAR_T, its internal form): a converter to or from it
// is one step, where one to or from UTF-32LE is two, with a 32 KiB buffer
// between them in every converter a thread keeps open.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "glibc's wide characters are UTF-32");
const char* const Utf32Name = "WCHAR_T";
const char* const Utf16Name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : m_cd(iconv_open(to.c_str(), from.c_str()))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw EConvertError("Unsupported code page conversion from " + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `input`. At a sequence iconv refuses, `replacement`
    // (already in the target encoding) is written and `skip` input bytes are
    // dropped, so that one bad character or byte gives one replacement.
    std::string Run(std::string_view input, std::string_view replacement, size_t skip)
    {
        std::string output;
        output.resize(input.size() * 2 + 16);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        size_t used = 0;
        while (true) {
            char* out = output.data() + used;
            size_t outLeft = output.size() - used;
            const size_t result = iconv(m_cd, inLeft > 0 ? &in : nullptr, &inLeft, &out, &outLeft);
            used = output.size() - outLeft;
            if (result != static_cast<size_t>(-1)) {
                if (inLeft == 0)
                    break;
                continue;
            }
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (incomplete sequence at the end).
            if (output.size() - used < replacement.size())
                output.resize(output.size() * 2);
            output.replace(used, replacement.size(), replacement);
            used += replacement.size();
            const size_t drop = std::min(skip, inLeft);
            in += drop;
            inLeft -= drop;
            if (inLeft == 0)
                break;
        }
        output.resize(used);
        return output;
    }

private:
    iconv_t m_cd;
};

Converter& CachedConverter(const std::string& to, const std::string& from)
{
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> cache;
    auto& slot = cache[{to, from}];
    if (!slot)
        slot = std::make_unique<Converter>(to, from);
    return *slot;
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Every code page we convert keeps ASCII as it is except UTF-16.
bool AsciiCompatible(int codePage)
{
    return codePage != 1200;
}

std::string Utf32Question()
{
    const char32_t q = U'?';
    return std::string(reinterpret_cast<const char*>(&q), sizeof q);
}

// Decoding: invalid source bytes become U+003F one byte at a time.
std::string DecodeToUtf32(std::string_view bytes, const std::string& from, size_t unit)
{
    return CachedConverter(Utf32Name, from).Run(bytes, Utf32Question(), unit);
}

// Encoding: a character the target lacks becomes the target's '?'.
std::string EncodeFromUtf32(std::string_view utf32, const std::string& to)
{
    static const std::string question = "?";
    const std::string replacement = to == Utf16Name ? std::string("?\0", 2) : question;
    return CachedConverter(to, Utf32Name).Run(utf32, replacement, sizeof(char32_t));
}

std::u16string BytesToU16(const std::string& bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

std::string_view U16Bytes(std::u16string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

std::optional<int>& CachedAnsiCodePage()
{
    static std::optional<int> codePage;
    return codePage;
}

std::optional<int> CodePageFromStore()
{
    TRegistry store;
    if (!store.OpenKeyReadOnly(CodePageKey) || !store.ValueExists("ACP"))
        return std::nullopt;
    int value = 0;
    if (store.GetDataType("ACP") == TRegDataType::Integer)
        value = store.ReadInteger("ACP");
    else if (store.GetDataType("ACP") != TRegDataType::String || !TryStrToInt(store.ReadString("ACP"), value))
        return std::nullopt;
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

int CodePageFromLocale()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = UpperCase(value, CP_SINGLE_BYTE);
            break;
        }
    }
    const size_t dot = locale.find('.');
    const std::string charset = dot == std::string::npos ? std::string() : locale.substr(dot + 1);
    const std::string language = locale.substr(0, std::min(locale.find_first_of(".@"), locale.size()));
    if (StartsText("GB", charset, CP_SINGLE_BYTE))
        return CP_GB;
    if (StartsText("BIG5", charset, CP_SINGLE_BYTE))
        return CP_BIG5;
    if (language == "ZH_CN" || language == "ZH_SG")
        return CP_GB;
    if (language == "ZH_TW" || language == "ZH_HK" || language == "ZH_MO")
        return CP_BIG5;
    return CP_WESTERN;
}

} // namespace

int AnsiCodePage()
{
    std::optional<int>& cached = CachedAnsiCodePage();
    if (!cached) {
        const std::optional<int> stored = CodePageFromStore();
        cached = stored ? *stored : CodePageFromLocale();
    }
    return *cached;
}

void ResetAnsiCodePage()
{
    CachedAnsiCodePage().reset();
}

std::u16string ToUtf16(std::string_view bytes, int codePage)
{
    if (AsciiCompatible(codePage) && IsAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    return BytesToU16(EncodeFromUtf32(DecodeToUtf32(bytes, IconvName(codePage), 1), Utf16Name));
}

std::string FromUtf16(std::u16string_view text, int codePage)
{
    return EncodeFromUtf32(DecodeToUtf32(U16Bytes(text), Utf16Name, 2), IconvName(codePage));
}

std::string ToUtf8(std::string_view bytes, int codePage)
{
    return ConvertCodePage(bytes, codePage, CP_UTF8);
}

std::string FromUtf8(std::string_view utf8, int codePage)
{
    return ConvertCodePage(utf8, CP_UTF8, codePage);
}

std::string ConvertCodePage(std::string_view bytes, int fromCodePage, int toCodePage)
{
    if (AsciiCompatible(fromCodePage) && AsciiCompatible(toCodePage) && IsAscii(bytes))
        return std::string(bytes);
    const size_t unit = fromCodePage == 1200 ? 2 : 1;
    return EncodeFromUtf32(DecodeToUtf32(bytes, IconvName(fromCodePage), unit), IconvName(toCodePage));
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    // Font faces and control texts are mostly ASCII; they need no converter.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; }))
        return std::string(text.begin(), text.end());
    return EncodeFromUtf32(DecodeToUtf32(U16Bytes(text), Utf16Name, 2), "UTF-8");
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    return ToUtf16(utf8, CP_UTF8);
}

bool IsDoubleByteCodePage(int codePage)
{
    return codePage == CP_GB || codePage == CP_BIG5;
}

bool IsLeadByte(unsigned char byte, int codePage)
{
    return IsDoubleByteCodePage(codePage) && byte >= 0x81 && byte <= 0xFE;
}

} // namespace plat
