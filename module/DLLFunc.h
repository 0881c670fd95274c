#pragma once

#include "module/DLLBaseCtrller.h"

#include <string>

// The one export of a module library, found by the host under this name.
// It returns a new controller of DLLControllerClass, which the host owns and
// frees with delete (the virtual destructor). Raises the internal error
// "Not Assign "DLLControllerClass" varible" when no controller class is set,
// and the reason when the library could not be made ready as it was loaded.
extern "C" qvx::TDLLBaseController* GetController();

namespace qvx {

// Why the library is unusable (set by its main block); empty when it is fine.
std::string& ModuleLoadFailure();

using TGetControllerFunction = TDLLBaseController* (*)();
constexpr const char* kGetControllerExport = "GetController";

} // namespace qvx
