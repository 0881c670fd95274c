#pragma once

#include "data/OwnedComponent.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormResources.h"
#include "platform/core/Exception.h"
#include "platform/rtti/Method.h"

#include <memory>
#include <string>

namespace qvx {

// A non-visual root of components read from a text resource, with the
// create and destroy events of a form but no window.
class TDataModule : public plat::TComponent {
    PLAT_CLASS(TDataModule)
public:
    explicit TDataModule(plat::TComponent* owner);

    // Runs OnCreate; whoever creates the module calls it once its resources are read.
    virtual void DoCreate();
    // Runs OnDestroy while the whole object still exists, then deletes it.
    void Free();

    plat::TNotifyEvent OnCreate;
    plat::TNotifyEvent OnDestroy;

private:
    bool m_destroyed = false;
};

struct DataModuleFree {
    void operator()(TDataModule* module) const { module->Free(); }
};

// Creates a data module of class M owned by owner, reads the resources of
// its class chain and runs its create event; nothing stays behind on failure.
template <class M>
M* CreateDataModule(plat::TComponent* owner)
{
    std::unique_ptr<M, DataModuleFree> module(new M(owner));
    plat::InitInheritedComponent(*module, TDataModule::StaticClass());
    module->DoCreate();
    return module.release();
}

} // namespace qvx
