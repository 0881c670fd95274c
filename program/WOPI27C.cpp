#include "forms/ProgramForm.h"
#include "module/DLLFunc.h"
#include "module/DLLMTCtrller.h"
#include "module/FrameworkClasses.h"
#include "program/WOPI27CF.h"

namespace qvx {

namespace {

// The library's main block: the units' initialisation in their order, once,
// when the library is loaded and before the host can call GetController.
[[gnu::constructor]] void InitializeWOPI27C()
{
    RegisterDLLMTCtrller();
    RegisterFrameworkClasses();
    RegisterWOPI27Classes();
}

[[gnu::destructor]] void FinalizeWOPI27C()
{
    UnRegisterWOPI27Classes();
    UnRegisterFrameworkClasses();
}

// An address of this library alone: a name of external linkage may be bound
// to another library's definition (the framework's GetController among them).
constexpr char kInThisLibrary = 0;

} // namespace

} // namespace qvx

// The module's own export: a controller of this module's program form, so
// that other modules in the process never create it, nor it theirs.
extern "C" qvx::TDLLBaseController* GetController()
{
    return qvx::NewProgramController(&qvx::CreateProgramForm<qvx::TfrmWOPI27>,
                                     &qvx::kInThisLibrary);
}
