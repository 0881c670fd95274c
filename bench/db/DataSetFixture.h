#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ProviderHost.h"
#include "platform/db/RemoteServer.h"

#include <memory>

namespace qvxbench {

// A client dataset on "pvdMain" of an in-memory provider of `rows` rows of
// 40 columns (an integer key, 19 texts of up to 20 bytes, 10 numbers with
// fractions and 10 whole numbers), reached through a provider host and a
// local connection: every fetch and apply goes the whole way a program's does.
class DataSetFixture {
public:
    explicit DataSetFixture(int rows);

    plat::TClientDataSet& DataSet() { return *m_cds; }
    // Edit, a text and a number written, Post, for every row.
    void EditAll();

private:
    std::shared_ptr<plat::TMemoryProvider> m_provider;
    std::shared_ptr<plat::TProviderHost> m_host;
    plat::TComponent m_module;
    plat::TLocalConnection* m_connection = nullptr;
    plat::TClientDataSet* m_cds = nullptr;
};

} // namespace qvxbench
