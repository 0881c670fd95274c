/*
 * Describes the PURI05 form at run time, gives it its data module and registers both classes with
 * their resources. RegisterPURI05Classes has to run before the form is created by name, and
 * UnRegisterPURI05Classes undoes it.
 */
#include "examples/PURI05/PURI05CF.h"

#include "examples/PURI05/PURI05CD.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PendingReferences.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"

namespace qvx {

// Generated from PURI05CF.dfm and PURI05CD.dfm.
void RegisterPURI05Resources();

using namespace plat;

const TClassInfo& TfrmPURI05::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TfrmPURI05, TfrmOneRec>("TfrmPURI05")
                                        .Method<&TfrmPURI05::FormCreate>("FormCreate")
                                        .Build();
    return info;
}

TfrmPURI05::TfrmPURI05(TComponent* owner)
    : TfrmOneRec(owner)
{
}

const TClassInfo& TfrmPURI05::DataModuleClass() const
{
    return TdmPURI05::StaticClass();
}

void TfrmPURI05::FormCreate(TObject* sender)
{
    // The data module must exist before the reference check and the inherited handler run.
    DataModule = CreateDataModuleOfClass(DataModuleClass());
    RequireResolvedReferences(*this);
    TfrmOneRec::FormCreate(sender);
}

namespace {

// Registration and removal both walk this list, so a class added here is covered by both.
TClassList PURI05Classes()
{
    static const TClassInfo* const classes[] = {&TfrmPURI05::StaticClass(), &TdmPURI05::StaticClass()};
    return classes;
}

} // namespace

void RegisterPURI05Classes()
{
    RegisterClassList(PURI05Classes());
    RegisterPURI05Resources();
}

void UnRegisterPURI05Classes()
{
    for (const TClassInfo* info : PURI05Classes()) {
        // The resource is removed under the class's own name.
        UnregisterFormResource(info->ClassName());
        UnRegisterClass(*info);
    }
}

} // namespace qvx
