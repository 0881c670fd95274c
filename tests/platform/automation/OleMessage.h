#pragma once

#include "platform/core/Exception.h"

#include <functional>
#include <string>

namespace plat::test {

// The message of the EOleError the call raises, or a marker that it raised none.
inline std::string OleMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EOleError& e) {
        return e.Message();
    }
    return "(no EOleError)";
}

} // namespace plat::test
