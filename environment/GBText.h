#pragma once

#include <string>
#include <string_view>

namespace qvx {

// The GB (936) bytes of one of the system's own texts, written in the source
// as a UTF-8 literal: GBText(u8"取消"). Each text is converted once and kept
// for the life of the process, so the reference stays valid.
const std::string& GBText(std::u8string_view utf8);

} // namespace qvx
