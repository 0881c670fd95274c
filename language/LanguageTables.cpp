#include "language/LanguageTables.h"

#include "language/RecodePair.h"
#include "platform/core/ByteWords.h"
#include "platform/core/Exception.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qvx {

namespace {

struct Entry {
    std::string_view Text;
    int Line;
};

bool IsBlank(std::string_view line)
{
    for (char c : line)
        if (static_cast<unsigned char>(c) > 0x20)
            return false;
    return true;
}

// Every non-blank line that is not a section header, in file order.
std::vector<Entry> SplitEntries(std::string_view text)
{
    std::vector<Entry> entries;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        if (!line.empty() && line[0] != '[' && !IsBlank(line))
            entries.push_back({line, lineNumber});
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
    }
    return entries;
}

[[noreturn]] void BadValue(const std::string& fileName, const Entry& entry, std::string_view token,
                           const char* problem)
{
    throw plat::EConvertError(fileName + " line " + std::to_string(entry.Line) + ": '" + std::string(token) +
                              "' " + problem);
}

int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text after the first "=" up to the next one: a character that is
// skipped, then four hexadecimal digits, most significant first.
std::uint16_t ParseCode(const Entry& entry, const std::string& fileName)
{
    const std::size_t equals = entry.Text.find('=');
    if (equals == std::string_view::npos)
        BadValue(fileName, entry, entry.Text, "has no '='");
    std::string_view value = entry.Text.substr(equals + 1);
    value = value.substr(0, value.find('='));
    if (value.size() < 5)
        BadValue(fileName, entry, value, "is too short for a code");
    unsigned code = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        const int digit = Digit(value[i]);
        if (digit < 0)
            BadValue(fileName, entry, value.substr(i, 1), "is not a valid hexadecimal digit");
        code = code * 16 + unsigned(digit);
    }
    return std::uint16_t(code);
}

bool IsUnmapped(std::uint16_t code)
{
    return (code >> 8) <= 0x20 && (code & 0xFF) <= 0x20;
}

// A character beyond the end of its table is unmapped.
std::uint16_t EntryAt(const std::vector<std::uint16_t>& table, int index)
{
    return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : 0;
}

constexpr std::size_t kPairCount = 0x10000;

// Big5's trail bytes 40-7E and A1-FE, as bits: a test without a branch.
constexpr std::uint64_t kBig5Trails[4] = {0, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFE00000000ull,
                                          0x7FFFFFFFFFFFFFFFull};

bool IsBig5Trail(unsigned char t)
{
    return kBig5Trails[t >> 6] >> (t & 63) & 1;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

int GBIndex(unsigned char a, unsigned char t)
{
    if (a >= 0xA1 && a <= 0xA9 && t >= 0xA1 && t <= 0xFE)
        return (a - 0xA1) * 94 + (t - 0xA1);
    if (a >= 0xB0 && a <= 0xF7 && t >= 0xA1 && t <= 0xFE)
        return 1410 + (a - 0xB0) * 94 + (t - 0xA1);
    if (a >= 0x81 && a <= 0xA0 && t >= 0x40 && t <= 0xFE)
        return 8178 + (a - 0x81) * 191 + (t - 0x40);
    if (a >= 0xAA && a <= 0xFE && t >= 0x40 && t <= 0xA0)
        return 14290 + (a - 0xAA) * 97 + (t - 0x40);
    if (a >= 0xA8 && a <= 0xA9 && t >= 0x40 && t <= 0xA0)
        return 22535 + (a - 0xA8) * 97 + (t - 0x40);
    return -1;
}

int Big5Index(unsigned char a, unsigned char t)
{
    int index = -1;
    if (t >= 0x40 && t <= 0x7E)
        index = (a - 0xA1) * 157 + (t - 0x40);
    else if (t >= 0xA1 && t <= 0xFE)
        index = (a - 0xA1) * 157 + 63 + (t - 0xA1);
    return index < 0 ? -1 : index;
}

void TLanguageTables::LoadFromFile(const std::string& fileName)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
    if (!file) {
        const int error = errno;
        throw plat::EInOutError("Cannot open " + fileName + ": " + std::strerror(error), error);
    }
    std::string text;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    if (std::ferror(file.get())) {
        const int error = errno;
        throw plat::EInOutError("Cannot read " + fileName + ": " + std::strerror(error), error);
    }
    LoadFromText(text, fileName);
}

void TLanguageTables::LoadFromText(std::string_view text, const std::string& fileName)
{
    const std::vector<Entry> entries = SplitEntries(text);
    std::size_t big5Count = 0;
    std::size_t gbCount = 0;
    for (const Entry& entry : entries) {
        if (StartsWith(entry.Text, "BIG5"))
            ++big5Count;
        else if (StartsWith(entry.Text, "GB"))
            ++gbCount;
    }
    // Positions decide, not prefixes: the first big5Count entries fill the
    // Big5 table and the next gbCount entries the GB table.
    m_big5Table.assign(big5Count, 0);
    m_gbTable.assign(gbCount, 0);
    try {
        for (std::size_t i = 0; i < big5Count; ++i)
            m_big5Table[i] = ParseCode(entries[i], fileName);
        for (std::size_t i = 0; i < gbCount; ++i)
            m_gbTable[i] = ParseCode(entries[big5Count + i], fileName);
    } catch (...) {
        // What was read before the bad value stays mapped.
        UnfoldPairs();
        throw;
    }
    UnfoldPairs();
}

namespace {

using TStep = TLanguageTables::TStep;
constexpr TStep kSlowStep = TLanguageTables::kSlowStep;

TStep Single(unsigned char first, unsigned char second = 0)
{
    return TStep(first | second << 8);
}

// A table entry as a step, unless the step cannot tell it.
TStep Pair(std::uint16_t code)
{
    const auto first = static_cast<unsigned char>(code >> 8);
    const auto second = static_cast<unsigned char>(code & 0xFF);
    if (IsUnmapped(code) || second == 0)
        return kSlowStep;
    return Single(first, second);
}

// The entry itself: its two bytes, or RecodePair where it maps nothing.
int EntryOrRecode(std::uint16_t code, TRecodeDirection direction, unsigned char lead, unsigned char trail, char* out)
{
    if (IsUnmapped(code))
        return RecodePair(direction, lead, trail, out);
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return 2;
}

using plat::bytewords::EveryByte;
using plat::bytewords::GatherBlock;
using plat::bytewords::kLowBits;
using plat::bytewords::NonZero;
using plat::bytewords::Word;

// A pair starts at a lead byte followed by a trail byte of its code page;
// any other byte stands alone. The last byte of a text is tested against a
// partner that starts no pair.
constexpr unsigned char kGBEuro = 0x80;
constexpr unsigned kBig5Euro = 0xA3E1;

// A step writes no more bytes than it reads, but for the euro sign of code
// page 936 (one byte that becomes two).
struct TGBPairs {
    static constexpr unsigned char kNoPartner = 0x7F;
    static std::size_t MostBytesOut(std::string_view text)
    {
        return text.size() + std::size_t(std::count(text.begin(), text.end(), char(kGBEuro)));
    }
    static bool Starts(unsigned char b, unsigned char t) { return (b > 0x80) & (t != 0x7F); }
    static std::uint64_t Starts(std::uint64_t b, std::uint64_t t)
    {
        const std::uint64_t above80 = b & ((b & kLowBits) + kLowBits);
        return above80 & NonZero(t ^ EveryByte(0x7F));
    }
};

struct TBig5Pairs {
    static constexpr unsigned char kNoPartner = 0x00;
    static std::size_t MostBytesOut(std::string_view text) { return text.size(); }
    static bool Starts(unsigned char b, unsigned char t) { return (b >= 0x80) & IsBig5Trail(t); }
    // Below 80 a trail's low seven bits are 40-7E, above it 21-7E.
    static std::uint64_t Starts(std::uint64_t b, std::uint64_t t)
    {
        const std::uint64_t low = t & kLowBits;
        const std::uint64_t from40 = low << 1;
        const std::uint64_t from21 = low + EveryByte(0x5F);
        return b & NonZero(low ^ kLowBits) & (from40 | (t & from21));
    }
};

// Bit j tells whether a pair starts at in[j], for the next 64 bytes of the
// `left` there are, or all of them at the end.
template <typename Pairs>
std::uint64_t PairStarts(const unsigned char* in, std::size_t left)
{
    if (left > 64)
        return GatherBlock(in, [](const unsigned char* at) { return Pairs::Starts(Word(at), Word(at + 1)); });
    std::uint64_t starts = 0;
    for (std::size_t j = 0; j < left; ++j)
        starts |= std::uint64_t(Pairs::Starts(in[j], j + 1 < left ? in[j + 1] : Pairs::kNoPartner)) << j;
    return starts;
}

// The walk shared by both directions. Every step is at lead << 8 | trail,
// whether the two bytes make a pair or the first stands alone: the table
// is read without first choosing where, so the mix of single bytes and
// pairs in a text costs no mispredicted branch. Where pairs start is found
// for 64 bytes at a time, and a fast step writes as many bytes as it reads
// (the few that do not are slow steps), so the position moves on a bit
// test alone and waits neither for the text nor for the table.
template <typename Pairs, typename Slow>
std::string Walk(std::string_view text, const std::vector<TStep>& steps, Slow slow)
{
    // A step of one byte writes its step's second byte too, and the next
    // step writes over it: one more at the end.
    std::string result(Pairs::MostBytesOut(text) + 1, '\0');
    // Output bytes may alias anything; held in locals, the table and the
    // input are not read again after every store.
    char* out = result.data();
    const auto* const in = reinterpret_cast<const unsigned char*>(text.data());
    const TStep* const table = steps.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t block = i;
        const std::uint64_t starts = PairStarts<Pairs>(in + block, n - block);
        const std::size_t end = std::min(n, block + 64);
        while (i < end) {
            const unsigned char b = in[i];
            const unsigned char t = i + 1 < n ? in[i + 1] : Pairs::kNoPartner;
            const std::size_t width = 1 + (starts >> (i - block) & 1);
            const TStep step = table[std::size_t(b) << 8 | t];
            if (step == kSlowStep) [[unlikely]] {
                out += slow(b, t, out);
            } else {
                out[0] = static_cast<char>(step & 0xFF);
                out[1] = static_cast<char>(step >> 8);
                out += width;
            }
            i += width;
        }
    }
    result.resize(std::size_t(out - result.data()));
    return result;
}

} // namespace

TLanguageTables::TLanguageTables()
{
    UnfoldPairs();
}

void TLanguageTables::UnfoldPairs()
{
    m_gbSteps.resize(kPairCount);
    m_big5Steps.resize(kPairCount);
    for (unsigned b = 0; b <= 0xFF; ++b) {
        const auto lead = static_cast<unsigned char>(b);
        // The euro sign of code page 936, its one high single byte, becomes
        // a pair: a slow step.
        const TStep gbAlone = b == kGBEuro ? kSlowStep : Single(lead);
        for (unsigned t = 0; t <= 0xFF; ++t) {
            const auto trail = static_cast<unsigned char>(t);
            m_gbSteps[b << 8 | t]
                = TGBPairs::Starts(lead, trail) ? Pair(EntryAt(m_gbTable, GBIndex(lead, trail))) : gbAlone;
            m_big5Steps[b << 8 | t]
                = TBig5Pairs::Starts(lead, trail) ? Pair(EntryAt(m_big5Table, Big5Index(lead, trail))) : Single(lead);
        }
    }
    // Where the table reaches it, Big5's euro sign becomes that single byte:
    // a slow step.
    if (ReachesBig5Euro())
        m_big5Steps[kBig5Euro] = kSlowStep;
}

bool TLanguageTables::ReachesBig5Euro() const
{
    return std::size_t(Big5Index(kBig5Euro >> 8, kBig5Euro & 0xFF)) < m_big5Table.size();
}

int TLanguageTables::SlowGBStep(unsigned char lead, unsigned char trail, char* out) const
{
    if (lead == kGBEuro) {
        out[0] = static_cast<char>(kBig5Euro >> 8);
        out[1] = static_cast<char>(kBig5Euro & 0xFF);
        return 2;
    }
    return EntryOrRecode(EntryAt(m_gbTable, GBIndex(lead, trail)), TRecodeDirection::GBToBig5, lead, trail, out);
}

int TLanguageTables::SlowBig5Step(unsigned char lead, unsigned char trail, char* out) const
{
    if ((lead << 8 | trail) == kBig5Euro && ReachesBig5Euro()) {
        out[0] = static_cast<char>(kGBEuro);
        return 1;
    }
    return EntryOrRecode(EntryAt(m_big5Table, Big5Index(lead, trail)), TRecodeDirection::Big5ToGB, lead, trail, out);
}

std::string TLanguageTables::GBTextToBig5(std::string_view gb) const
{
    return Walk<TGBPairs>(gb, m_gbSteps,
                [this](unsigned char lead, unsigned char trail, char* out) { return SlowGBStep(lead, trail, out); });
}

std::string TLanguageTables::Big5TextToGB(std::string_view big5) const
{
    return Walk<TBig5Pairs>(big5, m_big5Steps,
                [this](unsigned char lead, unsigned char trail, char* out) { return SlowBig5Step(lead, trail, out); });
}

} // namespace qvx
