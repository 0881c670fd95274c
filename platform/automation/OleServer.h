#pragma once

#include "platform/core/Dispatch.h"

// The entry point of an in-process server library, named in the machine
// store under [Classes\<ProgID>] (docs/automation.md). It stores a new
// object for the ProgID in *out and returns 0, or returns a non-zero code;
// it must not throw. The shared pointer and the object's vtable both live
// in the one qvxplatform library that the caller and the server link, so
// the object may be released anywhere. A library is never unloaded once
// loaded, because its objects may live until the process ends.
extern "C" {
typedef int QvxCreateObjectFn(const char* progId, plat::DispatchRef* out);
}

#define QVX_OLE_FACTORY extern "C" __attribute__((visibility("default"))) int

namespace plat {

constexpr const char* kDefaultFactorySymbol = "QvxCreateObject";

} // namespace plat
