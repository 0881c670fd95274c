#include "module/DLLBaseCtrller.h"

#include "platform/core/Exception.h"

namespace qvx {

TDLLControllerClass DLLControllerClass = nullptr;

TDLLBaseController::~TDLLBaseController() = default;

void TDLLBaseController::DoFormCreated()
{
    Notify(kNotifyFormCreated);
}

void TDLLBaseController::DoFormShow(plat::TObject*)
{
    Notify(kNotifyFormShow);
}

void TDLLBaseController::DoFormHide(plat::TObject*)
{
    Notify(kNotifyFormHide);
}

void TDLLBaseController::DoFormDestroy(plat::TObject*)
{
    Notify(kNotifyFormDestroy);
}

void TDLLBaseController::DoFormClose(plat::TObject*, plat::TCloseAction&)
{
    Notify(kNotifyFormClose);
}

void TDLLBaseController::Notify(std::int32_t code)
{
    OnNotify(code, this);
}

void TDLLBaseController::ReservedHook()
{
}

void RaiseClassNotAssigned(std::string_view variableName)
{
    std::string message = "QVX DLL Internal Error :";
    message += '\r';
    message += "Not Assign \"";
    message += variableName;
    message += "\" varible";
    throw plat::Exception(std::move(message));
}

} // namespace qvx
