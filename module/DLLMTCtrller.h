#pragma once

#include "forms/ProgramForm.h"
#include "module/DLLBaseCtrller.h"

#include <string>

namespace qvx {

// The master-table controller: drives the one program form of the module.
// Every operation but Initialize does nothing (or answers "no form") while
// there is no form.
class TDLLMTCtrller : public TDLLBaseController {
public:
    TDLLMTCtrller() = default;
    // Closes a form that still exists (CloseForm with 0).
    ~TDLLMTCtrller() override;

    void GetReturnText(std::u16string& text) override;
    bool GetVisible() const override;
    void SetVisible(bool value) override;
    plat::HWND GetHandle() override;
    // Creates the form on the first call and, until the host passed the
    // version handshake, checks it (then notification 256, events hooked
    // once); then runs the form's start routine: 0 when it succeeded, -1
    // otherwise. Errors of the handshake and of the start routine reach the
    // caller.
    std::int32_t Initialize(const plat::Variant& params) override;
    std::int32_t SetParams(const plat::Variant& params) override;
    std::int32_t SetModeAndRights(std::int32_t mode, std::int32_t rights, const plat::Variant& modeParam) override;
    void RunModal(plat::Variant& result) override;
    void CloseForm(std::int32_t silent) override;
    std::int32_t GetProgramInfo(plat::Variant& info) override;
    bool IsFormClosed() const override;
    void DoFormShow(plat::TObject* sender) override;
    void DoFormHide(plat::TObject* sender) override;
    void DoFormDestroy(plat::TObject* sender) override;
    void DoFormClose(plat::TObject* sender, plat::TCloseAction& action) override;

    // The form this controller created; empty before Initialize and again
    // once the form is destroyed.
    IProgramForm* Form = nullptr;

    // The program this controller drives: its form class and the file of
    // its module library (the program ID comes from the file's name). A
    // module's GetController sets both, so that with several modules in one
    // process each creates its own form; unset, the controller falls back
    // on frmRadicalClass and the library this code sits in.
    void SetProgram(TfrmRadicalClass formClass, std::string moduleFileName);

protected:
    // The form's own handlers, run before the controller's notifications.
    plat::TNotifyEvent SavedOnShow;
    plat::TNotifyEvent SavedOnHide;
    plat::TNotifyEvent SavedOnDestroy;
    plat::TCloseEvent SavedOnClose;

private:
    void CreateForm();
    void AcceptHost();
#ifndef QVX_LINE7
    void CheckHostVersion();
#endif
    void HookForm();
    void FormGone();

    bool m_hooked = false;
    bool m_formDestroying = false;
    TfrmRadicalClass m_formClass = nullptr;
    std::string m_moduleFileName;
};

// A controller for a program module: what its GetController answers.
TDLLBaseController* NewProgramController(TfrmRadicalClass formClass, const void* addressInModule);

// Makes TDLLMTCtrller the controller class (initialization of its unit).
void RegisterDLLMTCtrller();

} // namespace qvx
