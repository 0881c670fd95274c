#pragma once

#include "appserver/server/TicketStore.h"

#include <memory>
#include <optional>

namespace appsv {

// What one TCP connection proved: the holder of the login ticket it
// presented. Shared by the connection's root and the objects it creates;
// a connection's calls run one at a time, so no lock is needed.
struct ConnectionAuth {
    std::optional<TicketStore::Holder> Holder;
};

using ConnectionAuthRef = std::shared_ptr<ConnectionAuth>;

} // namespace appsv
