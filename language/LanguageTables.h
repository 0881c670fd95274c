#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

// Index of a GB (936) double-byte character in the GB table, of a Big5 (950)
// one in the Big5 table; -1 when the pair has none.
int GBIndex(unsigned char lead, unsigned char trail);
int Big5Index(unsigned char lead, unsigned char trail);

// The two mapping tables of a "Language" file and the conversions that walk a
// text through them. A table entry is the target code, high byte first; an
// entry whose two bytes are both at most 0x20 maps nothing, and such a
// character, like one beyond the end of its table, is recoded through UTF-16.
class TLanguageTables {
public:
    // No entries yet: every character is recoded.
    TLanguageTables();

    // Reads the whole file; a failure to read it raises plat::EInOutError and
    // leaves the tables as they were. Otherwise both tables are created at
    // once with their entry counts and then filled in file order; a bad value
    // raises plat::EConvertError, naming the file, line and token, and leaves
    // that entry and all later ones unmapped.
    void LoadFromFile(const std::string& fileName);
    void LoadFromText(std::string_view text, const std::string& fileName);

    std::string GBTextToBig5(std::string_view gb) const;
    std::string Big5TextToGB(std::string_view big5) const;

    const std::vector<std::uint16_t>& Big5Table() const { return m_big5Table; }
    const std::vector<std::uint16_t>& GBTable() const { return m_gbTable; }

    // What the conversion writes for a byte and the byte after it, at
    // first << 8 | second: for the pair they make, both bytes of the step
    // (the first in the low half), or, where they make none, for the first
    // byte alone, the low half. kSlowStep sends the pair to the table entry
    // itself and, where that maps nothing, to RecodePair; so does every
    // entry the two bytes cannot tell (a target whose second byte is 0, or
    // one that reads as kSlowStep), and so do the euro signs, one byte in
    // code page 936 and two in Big5. Two bytes a step keep the part of the
    // table a text uses in the processor's nearest cache.
    using TStep = std::uint16_t;
    static constexpr TStep kSlowStep = 0xFFFF;

private:
    void UnfoldPairs();
    bool ReachesBig5Euro() const;
    int SlowGBStep(unsigned char lead, unsigned char trail, char* out) const;
    int SlowBig5Step(unsigned char lead, unsigned char trail, char* out) const;

    std::vector<std::uint16_t> m_big5Table;
    std::vector<std::uint16_t> m_gbTable;
    std::vector<TStep> m_gbSteps;
    std::vector<TStep> m_big5Steps;
};

} // namespace qvx
