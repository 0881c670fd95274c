/*
 * Reads the system clock as whole milliseconds since its epoch, dropping any fraction.
 */
#include "appserver/server/UnixClock.h"

#include <chrono>

namespace appsv {

std::int64_t UnixMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace appsv
