/*
 * Implements the program's form and the registration of its classes and resources. FormCreate()
 * makes the data module named by DataModuleClass() and then hands over to the base form.
 * AfterStart() adapts one caption to a system setting once the base form has done its part.
 */
#include "program/WOPI27CF.h"

#include "data/Brokers.h"
#include "environment/LibRTTI.h"
#include "language/LangCommon.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PendingReferences.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/Memo.h"
#include "program/WOPI27CD.h"

namespace qvx {

// Generated from WOPI27CF.dfm (WOPI27CF7.dfm in the 7.x line) and WOPI27CD.dfm.
void RegisterWOPI27Resources();

using namespace plat;

const TClassInfo& TfrmWOPI27::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TfrmWOPI27, TfrmOneRec>("TfrmWOPI27")
                                        .Method<&TfrmWOPI27::FormCreate>("FormCreate")
                                        .Build();
    return info;
}

TfrmWOPI27::TfrmWOPI27(TComponent* owner)
    : TfrmOneRec(owner)
{
}

const TClassInfo& TfrmWOPI27::DataModuleClass() const
{
    return TdmWOPI27::StaticClass();
}

void TfrmWOPI27::FormCreate(TObject* sender)
{
    // The order matters: references from the form into the data module can only resolve once the
    // module exists, and the base's FormCreate() runs with DataModule already set.
    DataModule = CreateDataModuleOfClass(DataModuleClass());
    RequireResolvedReferences(*this);
    TfrmOneRec::FormCreate(sender);
}

void TfrmWOPI27::AfterStart()
{
    TfrmOneRec::AfterStart();
    // Only the value N changes the caption: the first line of Memo1 then becomes the text of
    // chk02. Without a memo, or with an empty one, the caption stays.
    if (Broker->GetSysInfo("SYS069") != "N")
        return;
    auto* memo = dynamic_cast<TMemo*>(FindComponent("Memo1"));
    if (memo && memo->Lines().Count() > 0)
        SetStrPropByName(FindComponent("chk02"), "Caption", memo->Lines()[0]);
}

namespace {

TClassList WOPI27Classes()
{
    static const TClassInfo* const classes[] = {&TfrmWOPI27::StaticClass(), &TdmWOPI27::StaticClass()};
    return classes;
}

} // namespace

void RegisterWOPI27Classes()
{
    RegisterClassList(WOPI27Classes());
    RegisterWOPI27Resources();
}

void UnRegisterWOPI27Classes()
{
    for (const TClassInfo* info : WOPI27Classes()) {
        UnregisterFormResource(info->ClassName());
        UnRegisterClass(*info);
    }
}

} // namespace qvx
