// Any bytes as an INI file: reading must never crash, and what was read must
// survive a write and a second read unchanged.
#include "platform/core/IniFile.h"

#include "platform/core/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchFile()
{
    static const std::string path = "/tmp/fuzz_inifile_" + std::to_string(::getpid()) + ".ini";
    return path;
}

void Dump(const plat::TIniFile& ini, std::string& out)
{
    plat::TStringList sections;
    plat::TStringList lines;
    ini.ReadSections(sections);
    for (const std::string& section : sections) {
        ini.ReadSectionValues(section, lines);
        out += "[" + section + "]\n" + lines.Text();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    plat::TIniFile ini(path);
    plat::TStringList sections;
    plat::TStringList keys;
    ini.ReadSections(sections);
    for (const std::string& section : sections) {
        ini.ReadSection(section, keys);
        for (const std::string& key : keys) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
        }
    }
    // Writing back what was read and reading it again gives the same values.
    std::string before;
    Dump(ini, before);
    try {
        ini.UpdateFile();
    } catch (const plat::EInOutError&) {
        return 0;
    }
    std::string after;
    Dump(plat::TIniFile(path), after);
    if (before != after)
        std::abort();
    return 0;
}
