#pragma once

#include "platform/core/Dispatch.h"

#include <memory>

namespace kestor {

class HostSession;

// The three service objects the Manager hands out (docs/host.md): the
// validator ("CheckValue"), the counter ("GetSysInfo", "GETCOUNTER") and
// the lookup window ("F2GetData").
plat::DispatchRef CreateValidator(std::shared_ptr<HostSession> session);
plat::DispatchRef CreateCounter(std::shared_ptr<HostSession> session);
plat::DispatchRef CreateF2Window(std::shared_ptr<HostSession> session);

} // namespace kestor
