#include "examples/PURI05/PURI05CF.h"
#include "forms/ProgramForm.h"
#include "module/DLLFunc.h"
#include "module/DLLMTCtrller.h"
#include "module/FrameworkClasses.h"

namespace qvx {

namespace {

// The library's main block: once, when the library is loaded and before
// the host can call GetController.
[[gnu::constructor]] void InitializePURI05C()
{
    RegisterDLLMTCtrller();
    RegisterFrameworkClasses();
    RegisterPURI05Classes();
}

[[gnu::destructor]] void FinalizePURI05C()
{
    UnRegisterPURI05Classes();
    UnRegisterFrameworkClasses();
}

// An address of this library alone: a name of external linkage may be bound
// to another library's definition (the framework's GetController among them).
constexpr char kInThisLibrary = 0;

} // namespace

} // namespace qvx

// A controller of this module's form, whatever other modules the process holds.
extern "C" qvx::TDLLBaseController* GetController()
{
    return qvx::NewProgramController(&qvx::CreateProgramForm<qvx::TfrmPURI05>,
                                     &qvx::kInThisLibrary);
}
