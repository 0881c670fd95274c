/*
 * Builds a test host that answers the program's startup questions from fixed data: version,
 * program row, settings and message texts. Tests may replace Services->SysInfo before starting the
 * program.
 */
#include "tests/program/ProgramHost.h"

#include <string>

namespace qvx::test {

using plat::Variant;

Variant SysInfoOf(std::initializer_list<std::pair<const char*, const char*>> settings)
{
    // Bounds are inclusive: four settings give rows 0 to 1 and columns 0 to 3.
    Variant info = Variant::CreateArray({{0, 1}, {0, int(settings.size()) - 1}});
    int i = 0;
    for (const auto& [name, value] : settings) {
        info.At(0, i) = name;
        info.At(1, i) = value;
        ++i;
    }
    return info;
}

TProgramHost::TProgramHost()
{
    DefineMethod("DependencyVersion", 0, [](Args&) { return Variant(8000); });
    Services->ProgramRow = Variant::ArrayOf({"WOPI27", "", "", "", "", "", "", "N"});
    Services->SysInfo = SysInfoOf({{"SYS001", "1"}, {"SYS002", "/"}, {"SYS024", "2"}, {"QVX002", "DEMO"}});
    for (const char* code : {"E100313", "E100314", "C000002", "E000008", "W000001", "E000003", "E000004"})
        Messages[code] = std::string("message ") + code;
}

} // namespace qvx::test
