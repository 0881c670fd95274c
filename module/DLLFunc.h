#pragma once

#include "module/DLLBaseCtrller.h"

// The one export of a module library, found by the host under this name.
// It returns a new controller of DLLControllerClass, which the host owns and
// frees with delete (the virtual destructor). Raises the internal error
// "Not Assign "DLLControllerClass" varible" when no controller class is set.
extern "C" qvx::TDLLBaseController* GetController();

namespace qvx {

using TGetControllerFunction = TDLLBaseController* (*)();
constexpr const char* kGetControllerExport = "GetController";

} // namespace qvx
