#include "module/DLLFunc.h"

extern "C" qvx::TDLLBaseController* GetController()
{
    if (!qvx::DLLControllerClass)
        qvx::RaiseClassNotAssigned("DLLControllerClass");
    return qvx::DLLControllerClass();
}
