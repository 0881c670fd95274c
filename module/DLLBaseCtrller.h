#pragma once

#include "platform/core/Variant.h"
#include "platform/rtti/Method.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

class TDLLBaseController;

// Called with a notification code and the controller that sends it.
using TDLLNotifyEvent = plat::TEvent<std::int32_t, TDLLBaseController*>;

// Notification codes passed to OnNotify.
enum : std::int32_t {
    kNotifyFormCreated = 0x100,
    kNotifyFormShow = 0x110,
    kNotifyFormHide = 0x120,
    kNotifyFormDestroy = 0x130,
    kNotifyFormClose = 0x140,
};

// The controller protocol shared with the host shell, which is built
// separately: the host reaches the controller only through these virtual
// operations, so their order and types, the virtual destructor after them,
// and the four public data members form a binary contract. Never reorder,
// insert or change anything here; a new operation would take the place of
// ReservedHook only by agreement with the host.
//
// Everything here is defined in this header, so that a host needs no symbol
// of the module (which exports GetController alone) for the class's vtable
// and type information.
class TDLLBaseController {
public:
    TDLLBaseController() = default;
    TDLLBaseController(const TDLLBaseController&) = delete;
    TDLLBaseController& operator=(const TDLLBaseController&) = delete;

    virtual void GetReturnText(std::u16string& text) = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool value) = 0;
    virtual plat::HWND GetHandle() = 0;
    virtual std::int32_t Initialize(const plat::Variant& params) = 0;
    virtual std::int32_t SetParams(const plat::Variant& params) = 0;
    virtual std::int32_t SetModeAndRights(std::int32_t mode, std::int32_t rights, const plat::Variant& modeParam) = 0;
    virtual void RunModal(plat::Variant& result) = 0;
    virtual void CloseForm(std::int32_t silent) = 0;
    virtual std::int32_t GetProgramInfo(plat::Variant& info) = 0;
    virtual bool IsFormClosed() const = 0;
    virtual void DoFormCreated() { Notify(kNotifyFormCreated); }
    virtual void DoFormShow(plat::TObject* sender) { Notify(kNotifyFormShow); }
    virtual void DoFormHide(plat::TObject* sender) { Notify(kNotifyFormHide); }
    virtual void DoFormDestroy(plat::TObject* sender) { Notify(kNotifyFormDestroy); }
    virtual void DoFormClose(plat::TObject* sender, plat::TCloseAction& action) { Notify(kNotifyFormClose); }
    virtual void Notify(std::int32_t code) { OnNotify(code, this); }
    virtual void ReservedHook() {}
    virtual ~TDLLBaseController() = default;

    // The host automation object, written by the host before Initialize.
    plat::Variant Manager;
    // The form's return code and value, copied when the form is destroyed.
    std::int32_t ReturnCode = 0;
    plat::Variant ReturnValue;
    TDLLNotifyEvent OnNotify;
};

// The controller class GetController instantiates: a factory of new
// controllers, set when the library is loaded; empty until then.
using TDLLControllerClass = TDLLBaseController* (*)();
extern TDLLControllerClass DLLControllerClass;

// Raises the internal error of a class variable nobody assigned.
[[noreturn]] void RaiseClassNotAssigned(std::string_view variableName);

} // namespace qvx
