#pragma once

#include "forms/ProgramForm.h"

#include "platform/ui/Form.h"

#include <string>
#include <vector>

namespace qvx::test {

// What the forms and the host saw, in order ("form show", "notify 272", ...).
using TEventLog = std::vector<std::string>;

// How the next test program form behaves; the factory takes no arguments.
struct TTestFormBehaviour {
    bool StartSucceeds = true;
    bool StartThrows = false;
    // What the form's own close handler chooses; the module's forms free
    // themselves on close.
    plat::TCloseAction CloseAction = plat::TCloseAction::caFree;
};

// A program form on a real window that records what is asked of it.
class TTestProgramForm : public plat::TForm, public IProgramForm {
public:
    explicit TTestProgramForm(plat::TComponent* owner);
    ~TTestProgramForm() override;

    plat::TCustomForm& AsForm() override { return *this; }
    bool StartProgram(const plat::Variant& params) override;
    void AfterRightsSet() override;
    void SetModuleFileName(const std::string& fileName) override { ModuleFileName = fileName; }
    void SetManager(const plat::Variant& manager) override { Manager = manager; }
    std::string UserID() const override { return m_userID; }
    std::string CompanyID() const override { return m_companyID; }
    void GetProgramID(std::string& id) override { id = "wopi27"; }
    std::string ProgramName() const override { return "Test program"; }

    std::string ModuleFileName;
    plat::Variant Manager;
    int StartCount = 0;
    plat::Variant StartParams;
    // HostRights and RunMode as AfterRightsSet found them.
    int AfterRightsSetCount = 0;
    THostRights RightsSeen = 0;
    std::uint8_t RunModeSeen = 0;

    static TEventLog* Log;
    static TTestFormBehaviour Behaviour;
    static TTestProgramForm* Last;
    static int LiveCount;

private:
    void Record(const std::string& what) const;

    std::string m_userID;
    std::string m_companyID;
};

} // namespace qvx::test
