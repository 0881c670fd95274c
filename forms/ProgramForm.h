#pragma once

#include "platform/classes/FormResources.h"
#include "platform/core/Variant.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace qvx {

// Bit n set for member n; 511 (members 0 to 8) when a form is created.
using THostRights = std::uint16_t;
constexpr THostRights kAllHostRights = 511;

// What the controller needs of the program form it creates. The program base
// form implements it; the controller reaches the form through nothing else,
// so it can be driven against any form that offers it.
//
// The fields are the form's own: the host's rights flags and run mode, the
// program parameter, and the values the form hands back to the host.
class IProgramForm {
public:
    // The window itself: visibility, window state, handle, modal showing,
    // the show, hide, destroy and close events, and the destroying state.
    virtual plat::TCustomForm& AsForm() = 0;

    // The start routine, given the host's start parameters.
    virtual bool StartProgram(const plat::Variant& params) = 0;
    // Called after the host's rights flags were applied to HostRights.
    virtual void AfterRightsSet() = 0;
    // The full path of the library the form lives in.
    virtual void SetModuleFileName(const std::string& fileName) = 0;
    // Gives the form's broker its copy of the host automation object.
    virtual void SetManager(const plat::Variant& manager) = 0;

    // The login and the program as the form's broker knows them.
    virtual std::string UserID() const = 0;
    virtual std::string CompanyID() const = 0;
    // Upper case, derived from the module file name; empty without one.
    virtual void GetProgramID(std::string& id) = 0;
    // The program's display name.
    virtual std::string ProgramName() const = 0;

    THostRights HostRights = kAllHostRights;
    std::uint8_t RunMode = 0;
    plat::Variant RunModeParam;
    std::string ProgramParamText;
    plat::Variant ProgramParamValue;
    std::string ReturnText;
    plat::Variant ReturnValue;
    std::int32_t ReturnCode = 0;

protected:
    IProgramForm() = default;
    IProgramForm(const IProgramForm&) = delete;
    IProgramForm& operator=(const IProgramForm&) = delete;
    // Forms are freed as forms (TCustomForm::Free), never through this interface.
    ~IProgramForm() = default;
};

// The program form class Initialize instantiates: a factory of new forms
// whose creation handlers have run, without owner and hidden. Set when the
// library is loaded; empty until then.
using TfrmRadicalClass = IProgramForm* (*)();
extern TfrmRadicalClass frmRadicalClass;

// The factory of form class F, e.g. frmRadicalClass = &CreateProgramForm<TfrmWOPI27>:
// the resources of F's class chain are read, then the creation handlers run.
// A failing resource or creation handler frees the form and propagates.
template <class F>
IProgramForm* CreateProgramForm()
{
    static_assert(std::is_base_of_v<plat::TCustomForm, F> && std::is_base_of_v<IProgramForm, F>,
                  "a program form is a form that offers IProgramForm");
    F* form = new F(nullptr);
    try {
        plat::InitInheritedComponent(*form, plat::TForm::StaticClass());
        form->DoCreate();
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

} // namespace qvx
