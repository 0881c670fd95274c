/*
 * Registers a client dataset and a data source under their own class names, the dataset with one
 * extra published Boolean.
 */
#include "platform/db/WwClientDataSet.h"

#include "platform/rtti/ClassBuilder.h"

namespace plat {

const TClassInfo& TwwClientDataSet::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TwwClientDataSet, TClientDataSet>("TwwClientDataSet")
        .Boolean("ValidateWithMask", &TwwClientDataSet::ValidateWithMask, &TwwClientDataSet::SetValidateWithMask, false)
        .Build();
    return info;
}

TwwClientDataSet::TwwClientDataSet(TComponent* owner)
    : TClientDataSet(owner)
{
}

const TClassInfo& TwwDataSource::StaticClass()
{
    // Declares no property of its own; lookups by name reach those of TDataSource through the
    // parent link.
    static const TClassInfo& info = TClassBuilder<TwwDataSource, TDataSource>("TwwDataSource").Build();
    return info;
}

TwwDataSource::TwwDataSource(TComponent* owner)
    : TDataSource(owner)
{
}

} // namespace plat
