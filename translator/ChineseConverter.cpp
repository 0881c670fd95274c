/*
 * Converts UTF-8 text between simplified and Taiwanese traditional Chinese through OpenCC. Two
 * shared converters, one per direction, are opened at first use. Convert splits the text at zero
 * bytes, and ConvertPiece passes on to OpenCC only pieces that are not pure ASCII.
 */
#include "translator/ChineseConverter.h"

#include <opencc.h>

#include <algorithm>
#include <stdexcept>

namespace razarodezo {

namespace {

// Big5 is the Taiwanese character set, so its variants are the Taiwanese ones.
constexpr const char* SimplifiedToTaiwan = "s2tw.json";
constexpr const char* TaiwanToSimplified = "tw2s.json";

bool IsAscii(std::string_view text)
{
    // Where char is signed, the bytes of a multi-byte character are negative and would pass as
    // ASCII without the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

const ChineseConverter& ChineseConverter::SimplifiedToTraditional()
{
    // Built once, even when several threads call first, and kept until the program ends.
    static const ChineseConverter converter(SimplifiedToTaiwan);
    return converter;
}

const ChineseConverter& ChineseConverter::TraditionalToSimplified()
{
    static const ChineseConverter converter(TaiwanToSimplified);
    return converter;
}

ChineseConverter::ChineseConverter(const char* configName) : m_handle(opencc_open(configName))
{
    // OpenCC marks a failed open with -1, not null. The failure is kept, not raised: ASCII text
    // still converts, and other text raises m_error in ConvertPiece.
    if (m_handle == reinterpret_cast<void*>(-1)) {
        m_handle = nullptr;
        const char* reason = opencc_error();
        m_error = std::string("OpenCC cannot open ") + configName + ": " + (reason ? reason : "unknown error");
    }
}

ChineseConverter::~ChineseConverter()
{
    if (m_handle)
        opencc_close(m_handle);
}

std::string ChineseConverter::Convert(std::string_view utf8) const
{
    // OpenCC hands back a zero-terminated text, so zero bytes travel around it.
    std::string out;
    out.reserve(utf8.size());
    std::size_t start = 0;
    // start may equal the size: "a\0" yields the piece "a", the zero byte and an empty last piece,
    // so a final zero byte is kept.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\0', start), utf8.size());
        out += ConvertPiece(utf8.substr(start, end - start));
        if (end == utf8.size())
            break;
        out += '\0';
        start = end + 1;
    }
    return out;
}

std::string ChineseConverter::ConvertPiece(std::string_view piece) const
{
    if (IsAscii(piece))
        return std::string(piece);
    if (!m_handle)
        throw std::runtime_error(m_error);
    char* converted = opencc_convert_utf8(m_handle, piece.data(), piece.size());
    if (!converted) {
        const char* reason = opencc_error();
        throw std::runtime_error(std::string("OpenCC conversion failed: ") + (reason ? reason : "unknown error"));
    }
    std::string result(converted);
    // The buffer was allocated by OpenCC and goes back through its own function, after the copy is
    // made.
    opencc_convert_utf8_free(converted);
    return result;
}

} // namespace razarodezo
