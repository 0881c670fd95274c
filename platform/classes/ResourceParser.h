#pragma once

#include "platform/classes/ResourceTree.h"

#include <string>
#include <string_view>

namespace plat {

// Parses the text form of a resource into its object tree. Strings end up
// in the process ANSI code page: quoted text is read as UTF-8 and #nnn codes
// as UTF-16 code units. Raises EResourceError (Syntax) naming the resource,
// the line and the token.
TResourceObject ParseResource(std::string_view text, const std::string& resourceName);

} // namespace plat
