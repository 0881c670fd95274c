#pragma once

#include "tests/appserver/server/DemoInstallation.h"

#include <string>

namespace kestor::testing {

// Copies the test module into the installation's module folder as the
// module of the program (lib<PROGRAMID>C.so).
void InstallTestModule(const appsv::testing::DemoInstallation& install, const std::string& programId);

} // namespace kestor::testing
