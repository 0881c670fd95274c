#pragma once

#include <functional>
#include <string_view>

namespace razarodezo {

// Receives the converted text piece after piece, in order.
using PieceSink = std::function<void(std::string_view)>;

// GB text in simplified characters to Big5 text in traditional ones, and
// back. The text is converted in pieces of some 16 KB, each cut after a line
// break (or, in a longer line, after a blank or ASCII punctuation; only a
// line that has neither over 256 KB is cut anywhere between two
// characters), so that the memory a conversion needs does not grow with the
// text and no character or phrase is split. Throws std::runtime_error when
// OpenCC is not usable.
void GBToBig5(std::string_view gb, const PieceSink& sink);
void Big5ToGB(std::string_view big5, const PieceSink& sink);

} // namespace razarodezo
