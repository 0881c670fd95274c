/*
 * Asks iconv once about each code of a double-byte code page and keeps the answers in two tables,
 * then converts text in both directions from those tables alone. Each table object is a
 * function-local static, built on first use and only read afterwards. Decoding walks the bytes in
 * lead and trail pairs, while encoding walks Unicode scalars and can fall back on a second text,
 * character by character.
 */
#include "translator/CodePageTable.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace razarodezo {

namespace {

constexpr char32_t FullWidthQuestionMark = 0xFF1F;

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // Throwing here means the destructor never runs, so iconv_close is not given the failed
        // descriptor.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The whole input converted, or an empty result when iconv refuses it.
    std::string Strict(const void* data, std::size_t size)
    {
        // Resets the conversion state, so that an input refused earlier cannot affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Enough for the single character passed per call: at most two bytes in and a few UTF-32
        // units out, or one unit in.
        char buffer[16];
        char* in = const_cast<char*>(static_cast<const char*>(data));
        char* out = buffer;
        std::size_t inLeft = size;
        std::size_t outLeft = sizeof buffer;
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return {};
        return std::string(buffer, out);
    }

private:
    iconv_t m_cd;
};

// Joins four little-endian bytes into one scalar. Zero means "no character": the conversion was
// refused, or the code maps to more than one scalar.
char32_t Utf32Scalar(const std::string& utf32)
{
    if (utf32.size() != 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(utf32.data());
    return char32_t(b[0]) | char32_t(b[1]) << 8 | char32_t(b[2]) << 16 | char32_t(b[3]) << 24;
}

// Decodes one UTF-8 sequence at text[i]; a malformed one counts as one byte
// of U+FFFD so that the walk always moves on.
char32_t NextScalar(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For E4 B8 AD the length is 3 and the mask 0x0F,
    // giving 4; the two following bytes make it 0x138 and then 0x4E2D.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next >> 6 != 2) {
            // Only the lead byte is skipped, so the byte that broke the sequence is examined again
            // as a possible start.
            ++i;
            return 0xFFFD;
        }
        cp = cp << 6 | (next & 0x3F);
    }
    i += length;
    return cp;
}

} // namespace

const CodePageTable& CodePageTable::GB()
{
    static const CodePageTable table("CP936", 0x80, 0xA3BF);
    return table;
}

const CodePageTable& CodePageTable::Big5()
{
    static const CodePageTable table("CP950", 0xA1, 0xA148);
    return table;
}

// The trail limit must be set before Unfold runs, because IsTrail reads it.
CodePageTable::CodePageTable(const char* iconvName, unsigned char trailLow2, std::uint16_t replacement)
    : m_trailLow2(trailLow2), m_replacement(replacement), m_decode(0x10000, 0), m_encode(0x10000, 0)
{
    Unfold(iconvName);
}

bool CodePageTable::IsTrail(unsigned char byte) const
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= m_trailLow2 && byte <= 0xFE);
}

void CodePageTable::Unfold(const char* iconvName)
{
    Iconv decoder("UTF-32LE", iconvName);
    Iconv encoder(iconvName, "UTF-32LE");
    auto learn = [&](std::size_t code, const unsigned char* bytes, std::size_t size) {
        const char32_t cp = Utf32Scalar(decoder.Strict(bytes, size));
        // Anything above 0xFFFF would index past the end of m_encode.
        if (cp == 0 || cp > 0xFFFF)
            return;
        // Stored before the duplicate check, so every code of a character decodes even though only
        // one is used for encoding.
        m_decode[code] = cp;
        if (m_encode[cp] != 0) {
            // Two codes of one character: keep the one iconv writes.
            const std::string canonical = encoder.Strict(&cp, sizeof cp);
            // Any other answer leaves the code learned first, which is the lowest because the
            // codes are tried in ascending order.
            if (canonical.size() == 2)
                m_encode[cp] = std::uint16_t(static_cast<unsigned char>(canonical[0]) << 8 |
                                             static_cast<unsigned char>(canonical[1]));
            return;
        }
        m_encode[cp] = std::uint16_t(code);
    };
    // Of the high single bytes only code page 936's euro sign (0x80) is a
    // character; code page 950 has none.
    if (m_trailLow2 == 0x80) {
        const unsigned char euro = 0x80;
        learn(euro, &euro, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsTrail(static_cast<unsigned char>(trail)))
                continue;
            const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            learn(lead << 8 | trail, pair, 2);
        }
    }
}

// Three bytes are the longest form needed, since the tables hold nothing above 0xFFFF.
void CodePageTable::AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string CodePageTable::Decode(std::string_view bytes) const
{
    std::string out;
    // A pair of two bytes grows to at most three in UTF-8.
    out.reserve(bytes.size() * 3 / 2 + 4);
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
        } else if (b != 0x80 && b != 0xFF && i + 1 < n && IsTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            const char32_t cp = m_decode[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
            AppendUtf8(out, cp != 0 ? cp : FullWidthQuestionMark);
            i += 2;
        } else {
            // Reached by a byte that forms no pair, such as a lead byte at the end of the text.
            // Only this byte is consumed, so the next one is read afresh.
            const char32_t cp = m_decode[b];
            if (cp != 0)
                AppendUtf8(out, cp);
            else
                out += '?';
            ++i;
        }
    }
    return out;
}

bool CodePageTable::HasForm(char32_t cp) const
{
    // The range test must come before the lookup, which has 0x10000 entries.
    return cp < 0x80 || (cp <= 0xFFFF && m_encode[cp] != 0);
}

void CodePageTable::AppendCode(std::string& out, char32_t cp) const
{
    if (cp < 0x80) {
        out += char(cp);
        return;
    }
    const std::uint16_t code = HasForm(cp) ? m_encode[cp] : m_replacement;
    // A code of one byte, such as 0x80 for the euro sign, must go out without a leading zero byte.
    if (code > 0xFF)
        out += char(code >> 8);
    out += char(code & 0xFF);
}

std::string CodePageTable::Encode(std::string_view utf8, std::string_view original) const
{
    std::vector<char32_t> converted;
    converted.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        converted.push_back(NextScalar(utf8, i));
    std::vector<char32_t> before;
    // Stops at one character more than the converted text has, which already proves that the
    // counts differ.
    for (std::size_t i = 0; i < original.size() && before.size() <= converted.size();)
        before.push_back(NextScalar(original, i));
    const bool aligned = before.size() == converted.size();

    std::string out;
    out.reserve(utf8.size());
    for (std::size_t k = 0; k < converted.size(); ++k) {
        const char32_t cp = converted[k];
        // The original is consulted only when the counts match, which also keeps before[k] in
        // range. If neither character has a form, AppendCode writes the replacement for cp.
        AppendCode(out, !HasForm(cp) && aligned && HasForm(before[k]) ? before[k] : cp);
    }
    return out;
}

} // namespace razarodezo
