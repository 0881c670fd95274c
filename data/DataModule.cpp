/*
 * Registers the module's two events with the class information and fires them around the object's
 * life, the destroy event before deletion.
 */
#include "data/DataModule.h"

#include "platform/rtti/ClassBuilder.h"

namespace qvx {

using namespace plat;

const TClassInfo& TDataModule::StaticClass()
{
    // The static reference makes the registration run once, on the first call; later calls return
    // the same object.
    static const TClassInfo& info = TClassBuilder<TDataModule, TComponent>("TDataModule")
                                        .Event("OnCreate", &TDataModule::OnCreate, "TNotifyEvent")
                                        .Event("OnDestroy", &TDataModule::OnDestroy, "TNotifyEvent")
                                        .Build();
    return info;
}

TDataModule::TDataModule(TComponent* owner)
    : TComponent(owner)
{
}

void TDataModule::DoCreate()
{
    OnCreate(this);
}

void TDataModule::Free()
{
    if (!m_destroyed) {
        m_destroyed = true;
        OnDestroy(this);
    }
    delete this;
}

} // namespace qvx
