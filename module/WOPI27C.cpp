#include "module/DLLMTCtrller.h"

namespace qvx {

namespace {

// The library's main block: the units' initialisation in their order, once,
// when the library is loaded and before the host can call GetController.
// The program form registers itself here after the controller.
[[gnu::constructor]] void InitializeWOPI27C()
{
    RegisterDLLMTCtrller();
}

} // namespace

} // namespace qvx
