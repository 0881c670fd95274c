/*
 * Makes two repeatable texts, one in GB and one in Big5 codes, and writes bytes to files. Corpus
 * draws the kind of each character from a generator with a fixed seed and asks one of the two
 * functions it was given for the code, so both texts have the same sequence of kinds. Each text is
 * built on first use and then kept.
 */
#include "bench/language/BenchCorpus.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

std::string Corpus(unsigned (*hanzi)(std::uint32_t), unsigned (*symbol)(std::uint32_t))
{
    std::string text;
    // The last character can pass CorpusSize by one byte, which the 16 spare bytes take in.
    text.reserve(CorpusSize + 16);
    std::uint32_t state = 20261218;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    while (text.size() < CorpusSize) {
        const std::uint32_t r = next();
        const unsigned kind = r % 100;
        if (kind < 72 || kind >= 98) {
            const unsigned code = kind < 72 ? hanzi(next()) : symbol(next());
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        } else if (kind < 96) {
            text += static_cast<char>('a' + r / 100 % 26);
        } else {
            text += kind == 96 ? "\r\n" : " ";
        }
    }
    return text;
}

unsigned GBHanzi(std::uint32_t r)
{
    const unsigned lead = 0xB0 + r % 39; // the frequent level-1 rows B0..D6
    return lead << 8 | (0xA1 + r / 39 % 94);
}

unsigned GBSymbol(std::uint32_t r)
{
    return (r % 2 ? 0xA1 : 0xA3) << 8 | (0xA1 + r / 2 % 94);
}

unsigned Big5Hanzi(std::uint32_t r)
{
    // The 157 trail bytes come in two runs: row 62 gives 7E, and row 63 jumps to A1.
    const unsigned row = r / 38 % 157;
    return (0xA4 + r % 38) << 8 | (row < 63 ? 0x40 + row : 0xA1 + row - 63); // frequent A440..C9FE
}

unsigned Big5Symbol(std::uint32_t r)
{
    return 0xA1 << 8 | (0x40 + r % 63);
}

} // namespace

const std::string& GBCorpus()
{
    static const std::string corpus = Corpus(GBHanzi, GBSymbol);
    return corpus;
}

const std::string& Big5Corpus()
{
    static const std::string corpus = Corpus(Big5Hanzi, Big5Symbol);
    return corpus;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace bench
