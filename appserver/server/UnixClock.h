#pragma once

#include <cstdint>

namespace appsv {

// The wall clock in Unix milliseconds: the time base of what the servers on
// one database share (ticket expiry, login back-off).
std::int64_t UnixMillis();

} // namespace appsv
