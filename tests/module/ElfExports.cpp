/*
 * Lists the names a shared library exports by parsing its file in memory, without loading it, so
 * none of its code runs. ElfExports checks the header, then walks the section table to the dynamic
 * symbols; ReadAt fetches the structures and NameAt their names.
 */
#include "tests/module/ElfExports.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace qvx::test {

namespace {

// Subtracting only after the first test keeps the size check from wrapping around. With 100 bytes
// and a 64-byte T, offset 36 is the last accepted. The copy is needed because the offset may not
// suit T's alignment.
template <class T>
T ReadAt(const std::vector<char>& image, std::size_t offset, const std::string& fileName)
{
    if (offset > image.size() || image.size() - offset < sizeof(T))
        throw std::runtime_error(fileName + ": truncated at offset " + std::to_string(offset));
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

std::string NameAt(const std::vector<char>& image, const Elf64_Shdr& strings, std::size_t index)
{
    if (index >= strings.sh_size || strings.sh_offset + strings.sh_size > image.size())
        return {};
    const char* start = image.data() + strings.sh_offset + index;
    // The search for the terminating zero ends with the string table, so an unterminated name is
    // cut there.
    return std::string(start, strnlen(start, strings.sh_size - index));
}

} // namespace

std::set<std::string> ElfExports(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw std::runtime_error(fileName + ": cannot be read");
    std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto header = ReadAt<Elf64_Ehdr>(image, 0, fileName);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error(fileName + ": not a 64-bit ELF file");
    auto section = [&](std::size_t index) {
        return ReadAt<Elf64_Shdr>(image, header.e_shoff + index * sizeof(Elf64_Shdr), fileName);
    };
    std::set<std::string> exports;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        // sh_link holds the index of the string section that these symbols take their names from.
        Elf64_Shdr strings = section(symbols.sh_link);
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size; offset += sizeof(Elf64_Sym)) {
            auto symbol = ReadAt<Elf64_Sym>(image, symbols.sh_offset + offset, fileName);
            unsigned char binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are imports and local ones cannot be linked against, so neither is
            // an export.
            if (symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
                exports.insert(NameAt(image, strings, symbol.st_name));
        }
    }
    return exports;
}

} // namespace qvx::test
