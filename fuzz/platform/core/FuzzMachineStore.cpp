// Any bytes as the machine store: opening keys and reading typed values must
// never crash; a bad value raises only the registry error.
#include "platform/core/MachineStore.h"

#include "platform/core/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// libFuzzer calls this once before the first input, so the variable is set before the target asks
// for StorePath. The process id in the name keeps workers that run side by side off each other's
// file.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const std::string path = "/tmp/fuzz_machinestore_" + std::to_string(::getpid()) + ".ini";
    ::setenv("QVX_MACHINE_STORE", path.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // TIniFile opens it.
    std::ofstream(plat::TRegistry::StorePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    plat::TIniFile file(plat::TRegistry::StorePath());
    plat::TStringList sections;
    file.ReadSections(sections);
    // One fixed key joins the input's sections, so an open is tried even when the bytes hold no
    // section.
    sections.Add("Software\\QVX\\Pivotra");
    plat::TRegistry reg;
    plat::TStringList names;
    for (const std::string& section : sections) {
        if (!reg.OpenKeyReadOnly(section))
            continue;
        reg.GetKeyNames(names);
        reg.GetValueNames(names);
        for (const std::string& name : names) {
            const plat::TRegDataType type = reg.GetDataType(name);
            try {
                const std::string text = reg.ReadString(name);
                // A text read back through the writer's form reads the same.
                if (plat::ParseRegValue(plat::FormatRegString(text)).Text != text)
                    std::abort();
            } catch (const plat::ERegistryException&) {
                // A refusal is allowed for a value of another type, but one that GetDataType
                // called String must be readable as a string.
                if (type == plat::TRegDataType::String)
                    std::abort();
            }
            try {
                reg.ReadInteger(name);
            } catch (const plat::ERegistryException&) {
            }
            try {
                reg.ReadBinaryData(name);
            } catch (const plat::ERegistryException&) {
            }
        }
    }
    return 0;
}
