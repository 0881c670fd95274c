/*
 * Puts the one built test library into an installation under the file name of whichever program a
 * test wants to start.
 */
#include "tests/host/HostFixture.h"

#include <filesystem>

namespace kestor::testing {

void InstallTestModule(const appsv::testing::DemoInstallation& install, const std::string& programId)
{
    const std::filesystem::path folder = install.Folder() + "/client/C_PKG";
    std::filesystem::create_directories(folder);
    // Without overwriting, copy_file would throw when a test replaces a module file that is
    // already there.
    std::filesystem::copy_file(KESTOR_TEST_MODULE, folder / ("lib" + programId + "C.so"),
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace kestor::testing
