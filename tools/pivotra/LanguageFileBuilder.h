#pragma once

#include <string>

namespace qvx {
class TTranslator;
}

namespace pivotra {

constexpr int Big5Positions = 14758; // lead bytes A1..FE, 157 trail bytes each
constexpr int GBPositions = 22729;   // GB2312 rows and the GBK/3, /4 and /5 areas

// The Big5 and GB codes that the "Language" tables number n.
unsigned Big5CodeAt(int n);
unsigned GBCodeAt(int n);

// The text of a "Language" file: every Big5 position, then every GB
// position, each mapped to the other code page through the translator
// library; see docs/language-file.md.
std::string BuildLanguageFile(const qvx::TTranslator& translator);

} // namespace pivotra
