#pragma once

#include "platform/core/Dispatch.h"

#include <string>
#include <vector>

namespace plat {

// Late-bound calls through a variant that holds an automation object. Pass
// a by-reference argument as Variant::Ref(variable): the callee (or the
// remote server) writes the variable. A variant without an automation
// object raises EVariantError naming the member; errors of the object
// propagate unchanged.
Variant CallMethod(const Variant& object, const std::string& name, std::vector<Variant> args = {});
Variant GetProperty(const Variant& object, const std::string& name, std::vector<Variant> args = {});
void SetProperty(const Variant& object, const std::string& name, const Variant& value);

} // namespace plat
