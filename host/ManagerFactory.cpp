#include "host/Manager.h"
#include "platform/automation/OleServer.h"
#include "platform/core/StrUtils.h"

// The in-process server of "KestorWorkCenter.Manager" for programs that run
// without the shell: registered in the machine store as
// [Classes\KestorWorkCenter.Manager] Library=libkestorhost.so.
QVX_OLE_FACTORY QvxCreateObject(const char* progId, plat::DispatchRef* out)
{
    if (!plat::SameText(progId, kestor::kManagerProgId))
        return 1;
    try {
        *out = kestor::CreateStandAloneManager();
        return 0;
    } catch (...) {
        return 2;
    }
}
