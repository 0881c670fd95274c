/*
 * A program form that logs its events and starts, closes or fails as the static Behaviour says.
 * The statics connect it to tests that do not construct it themselves: Last is the newest form and
 * LiveCount the number not yet destroyed.
 */
#include "tests/module/TestProgramForm.h"

#include "platform/core/Exception.h"

namespace qvx::test {

using namespace plat;

TEventLog* TTestProgramForm::Log = nullptr;
TTestFormBehaviour TTestProgramForm::Behaviour;
TTestProgramForm* TTestProgramForm::Last = nullptr;
int TTestProgramForm::LiveCount = 0;

TTestProgramForm::TTestProgramForm(TComponent* owner)
    : TForm(owner)
{
    ++LiveCount;
    Last = this;
    SetBounds(0, 0, 300, 200);
    OnShow = [this](TObject*) { Record("form show"); };
    OnHide = [this](TObject*) { Record("form hide"); };
    OnDestroy = [this](TObject*) { Record("form destroy"); };
    OnClose = [this](TObject*, TCloseAction& action) {
        Record("form close");
        action = Behaviour.CloseAction;
    };
}

TTestProgramForm::~TTestProgramForm()
{
    --LiveCount;
    // Destroying an older form must not clear the pointer to a newer one.
    if (Last == this)
        Last = nullptr;
}

bool TTestProgramForm::StartProgram(const Variant& params)
{
    Record("start");
    ++StartCount;
    Hide();
    StartParams = params;
    // Thrown after the count and parameters are stored, so a failed attempt still shows in them.
    if (Behaviour.StartThrows)
        throw EDatabaseError("The server refused the login");
    m_userID = params.At(0).AsString();
    m_companyID = params.At(1).AsString();
    return Behaviour.StartSucceeds;
}

void TTestProgramForm::AfterRightsSet()
{
    ++AfterRightsSetCount;
    RightsSeen = HostRights;
    RunModeSeen = RunMode;
}

void TTestProgramForm::Record(const std::string& what) const
{
    // Without a log the event is dropped.
    if (Log)
        Log->push_back(what);
}

} // namespace qvx::test
