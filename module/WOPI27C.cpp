#include "controls/GlyphLibrary.h"
#include "module/DLLFunc.h"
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
    // The buttons' pictures come from the glyph library; without it the
    // module refuses to start, once, instead of every button failing.
    try {
        BindGlyphLibrary();
    } catch (const std::exception& e) {
        ModuleLoadFailure() = e.what();
    }
}

[[gnu::destructor]] void FinalizeWOPI27C()
{
    UnbindGlyphLibrary();
    UnRegisterModuleClasses();
}

} // namespace

} // namespace qvx
