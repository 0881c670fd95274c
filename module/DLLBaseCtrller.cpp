/*
 * Holds the controller factory pointer, null until a registration sets it, and raises the error
 * for class variables left unassigned.
 */
#include "module/DLLBaseCtrller.h"

#include "platform/core/Exception.h"

namespace qvx {

TDLLControllerClass DLLControllerClass = nullptr;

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
