#pragma once

#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/Connection.h"

#include <memory>

namespace pivotra {

// The database the installation's PivotraS.ini names, brought to the
// current schema (as the server would on its start).
std::unique_ptr<appsv::storage::Connection> OpenInstalledDatabase();

// The tool as the author of what it records in the change history.
appsv::storage::ChangeAuthor ToolAuthor();

} // namespace pivotra
