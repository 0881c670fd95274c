#pragma once

#include "platform/automation/DispatchObject.h"

namespace qvx::test {

// The host automation object as far as the controller asks it.
class TTestManager : public plat::DispatchObject {
public:
    explicit TTestManager(plat::Variant version);

    plat::Variant Version;
    int VersionQueries = 0;
};

} // namespace qvx::test
