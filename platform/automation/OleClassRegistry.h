#pragma once

#include "platform/core/Variant.h"

#include <functional>
#include <string>

namespace plat {

// Creates the automation object registered under the ProgID (matched
// without regard to case): first among the classes the program registered
// itself, then in the machine store's [Classes\<ProgID>] key, whose server
// library is loaded once and kept. Raises EOleError "Invalid class string:
// ProgID" for an unknown ProgID, and an EOleError naming the ProgID and the
// library when the library, its factory or the creation fails.
Variant CreateOleObject(const std::string& progId);

using OleClassFactory = std::function<DispatchRef()>;

// Classes served by the running program itself (or test doubles); they
// take precedence over the machine store.
void RegisterOleClass(const std::string& progId, OleClassFactory factory);
void UnregisterOleClass(const std::string& progId);

} // namespace plat
