// A server library as the tests load it by ProgID from the machine store.
#include "platform/automation/DispatchObject.h"
#include "platform/automation/OleServer.h"
#include "platform/core/StrUtils.h"

#include <memory>

namespace {

// Counts creations across every object of this copy of the library.
int g_created = 0;

class Counter : public plat::DispatchObject {
public:
    explicit Counter(int serial)
    {
        DefineProperty("Serial", [serial] { return plat::Variant(serial); });
        DefineMethod("Add", 2,
                     [](Args& a) { return plat::Variant(a[0].Deref().AsInteger() + a[1].Deref().AsInteger()); });
    }
};

} // namespace

QVX_OLE_FACTORY QvxCreateObject(const char* progId, plat::DispatchRef* out)
{
    if (plat::SameText(progId, "Test.Counter")) {
        *out = std::make_shared<Counter>(++g_created);
        return 0;
    }
    if (plat::SameText(progId, "Test.Nothing"))
        return 0;
    return 5;
}

QVX_OLE_FACTORY QvxCreateSecond(const char*, plat::DispatchRef* out)
{
    *out = std::make_shared<Counter>(1000 + ++g_created);
    return 0;
}
