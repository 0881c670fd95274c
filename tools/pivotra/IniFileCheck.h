#pragma once

#include <string>

namespace pivotra {

// Why a configuration file cannot be what the reader made of it, or empty:
// it cannot be opened (the system's reason), or a line is neither blank, a
// comment, a [section] nor a name=value pair (the file, line and text). The
// readers fall back to their defaults for both, which must not pass for
// the installation's settings.
std::string IniFileProblem(const std::string& path);

} // namespace pivotra
