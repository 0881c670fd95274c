#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"

namespace plat {

// The client dataset and data source classes that the framework's data
// modules name in their resources.
class TwwClientDataSet : public TClientDataSet {
    PLAT_CLASS(TwwClientDataSet)
public:
    explicit TwwClientDataSet(TComponent* owner);
};

class TwwDataSource : public TDataSource {
    PLAT_CLASS(TwwDataSource)
public:
    explicit TwwDataSource(TComponent* owner);
};

} // namespace plat
