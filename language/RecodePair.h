#pragma once

namespace qvx {

enum class TRecodeDirection { GBToBig5, Big5ToGB };

// The fallback for a double-byte pair that the "Language" tables leave
// unmapped: the pair decoded with the source code page into one UTF-16 unit,
// that unit encoded with the target code page. A character the target cannot
// hold becomes "?"; a pair the source cannot decode as one character is
// handed on unchanged, so that no byte of it is lost. Writes one or two bytes
// to out and returns their count. Results are remembered per pair.
int RecodePair(TRecodeDirection direction, unsigned char lead, unsigned char trail, char* out);

} // namespace qvx
