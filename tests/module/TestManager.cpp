/*
 * Answers DependencyVersion with the current Version and counts each query for the tests.
 */
#include "tests/module/TestManager.h"

namespace qvx::test {

TTestManager::TTestManager(plat::Variant version)
    : Version(std::move(version))
{
    DefineMethod("DependencyVersion", 0, [this](Args&) {
        ++VersionQueries;
        return Version;
    });
}

} // namespace qvx::test
