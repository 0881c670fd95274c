// The in-process face of the application server: libappsv08s.so, named in
// the machine store under [Classes\APPSV08S.Class1] and its siblings.
#include "appserver/server/ServerRoot.h"
#include "platform/automation/OleServer.h"

QVX_OLE_FACTORY QvxCreateObject(const char* progId, plat::DispatchRef* out)
{
    try {
        // The installation's context is looked up on the object's first call,
        // so that a database that cannot be reached is reported by name there.
        plat::DispatchRef object = appsv::CreateServerObject(progId ? progId : "", nullptr, nullptr);
        if (!object)
            return 1;
        *out = std::move(object);
        return 0;
    } catch (...) {
        return 2;
    }
}
