#pragma once

#include "appserver/storage/Connection.h"

#include <span>

namespace appsv::storage {

// A coded message the system raises, with its texts: the GB text written here
// in UTF-8 and stored as GB (936) bytes, the English text as it stands.
struct SystemMessage {
    const char* Type;
    const char* Code;
    const char* TextUtf8;
    const char* English;
};

std::span<const SystemMessage> SystemMessages();

// Writes every system message (creating or replacing), so that an upgraded
// installation gets corrected texts too.
void SeedSystemMessages(Connection& connection);

} // namespace appsv::storage
