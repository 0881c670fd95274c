#pragma once

#include <cstddef>
#include <string>

namespace bench {

// 10 MB of fixed pseudo-random text: mostly hanzi of the frequent rows, some
// full-width punctuation, ASCII words, blanks and line breaks, the way form
// and message texts look; the same bytes in every run.
constexpr std::size_t CorpusSize = 10 * 1024 * 1024;

const std::string& GBCorpus();
const std::string& Big5Corpus();

// Writes the bytes to the file, raising std::runtime_error on failure.
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace bench
