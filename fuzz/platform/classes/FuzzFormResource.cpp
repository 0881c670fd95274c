// Any bytes as a form resource: parsing and reading into a component tree
// either succeed or raise EResourceError, and a failed read leaves the root
// as it was.
#include "platform/classes/FormResources.h"

#include "platform/classes/ResourceError.h"
#include "platform/classes/ResourceParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (plat::RegisterComponentClasses(), true);
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        plat::ParseResource(text, "fuzz.dfm");
    } catch (const plat::EResourceError&) {
        return 0;
    }
    plat::TComponent root(nullptr);
    try {
        plat::ReadComponentResource(root, text, "fuzz.dfm");
    } catch (const plat::EResourceError&) {
        if (root.ComponentCount() != 0 || root.HasState(plat::csLoading))
            std::abort();
    }
    return 0;
}
