#include "appserver/server/ProgramTitleQuery.h"
#include "appserver/server/RecordRights.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// The two texts the application server parses from its clients: the
// program-title statement and the rights text. The first byte chooses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        const auto id = appsv::ParseProgramTitleQuery(text);
        if (!id)
            return 0;
        // What is accepted is exactly the statement the module builds for the ID.
        std::string quoted;
        for (char c : *id)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        if ("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='" + quoted + "'" != text)
            std::abort();
        return 0;
    }
    const appsv::RecordRights rights(text);
    // Members 60 to 63 are never set; 0 to 14 exactly when the text is not empty.
    for (int m = 60; m < 64; ++m)
        if (rights.Has(m))
            std::abort();
    if (rights.Has(0) == text.empty() || rights.Has(15) != text.empty())
        std::abort();
    (void)rights.MayModify("A", "G", "B", "'G'");
    return 0;
}
