#pragma once

#include <set>
#include <string>

namespace qvx::test {

// The names a shared library exports: the defined global and weak symbols of
// its dynamic symbol table. Raises std::runtime_error naming the file when it
// is no readable 64-bit ELF file.
std::set<std::string> ElfExports(const std::string& fileName);

} // namespace qvx::test
