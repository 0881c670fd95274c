/*
 * Finds a control's data link by casting to IDataLinkOwner; a null control gives null.
 */
#include "platform/db/DataLinkOwner.h"

#include "platform/rtti/Object.h"

namespace plat {

IDataLinkOwner::~IDataLinkOwner() = default;

TDataLink* GetDataLink(TObject* control)
{
    auto* owner = dynamic_cast<IDataLinkOwner*>(control);
    return owner ? owner->GetDataLink() : nullptr;
}

} // namespace plat
