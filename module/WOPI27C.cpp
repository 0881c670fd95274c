#include "module/DLLMTCtrller.h"
#include "module/ProgramForm.h"
#include "program/ModuleClasses.h"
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
    RegisterModuleClasses();
}

[[gnu::destructor]] void FinalizeWOPI27C()
{
    UnRegisterModuleClasses();
}

} // namespace

} // namespace qvx
