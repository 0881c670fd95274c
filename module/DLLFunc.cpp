/*
 * Hands the host a new controller from the registered factory, once neither a recorded load
 * failure nor a missing factory stands in the way.
 */
#include "module/DLLFunc.h"

#include "platform/core/Exception.h"

namespace qvx {

std::string& ModuleLoadFailure()
{
    static std::string failure;
    return failure;
}

} // namespace qvx

extern "C" qvx::TDLLBaseController* GetController()
{
    if (!qvx::ModuleLoadFailure().empty())
        throw plat::Exception(qvx::ModuleLoadFailure());
    if (!qvx::DLLControllerClass)
        qvx::RaiseClassNotAssigned("DLLControllerClass");
    return qvx::DLLControllerClass();
}
