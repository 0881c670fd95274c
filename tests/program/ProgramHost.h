#pragma once

#include "tests/data/DataTestSupport.h"

#include "platform/core/Variant.h"

#include <initializer_list>
#include <utility>

namespace qvx::test {

// The company's system settings as the counter service answers them: names
// in row 0, values in row 1, in the given order.
plat::Variant SysInfoOf(std::initializer_list<std::pair<const char*, const char*>> settings);

// A host of the version the controller accepts, with WOPI27's program row,
// date settings of kind 1 and the texts of the program's coded messages
// ("message E100313" ...).
class TProgramHost : public TTestHost {
public:
    TProgramHost();
};

} // namespace qvx::test
