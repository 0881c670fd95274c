#include "forms/ProgramForm.h"
#include "module/DLLMTCtrller.h"
#include "module/FrameworkClasses.h"
#include "program/WOPI27CF.h"

namespace qvx {

namespace {

// The library's main block: the units' initialisation in their order, once,
// when the library is loaded and before the host can call GetController.
// The program form registers itself here after the controller.
[[gnu::constructor]] void InitializeWOPI27C()
{
    RegisterDLLMTCtrller();
    frmRadicalClass = &CreateProgramForm<TfrmWOPI27>;
    RegisterFrameworkClasses();
    RegisterWOPI27Classes();
}

[[gnu::destructor]] void FinalizeWOPI27C()
{
    UnRegisterWOPI27Classes();
    UnRegisterFrameworkClasses();
}

} // namespace

} // namespace qvx
