/*
 * Builds an in-process data chain for tests that work with client datasets. Five rows go into a
 * memory provider, the provider is registered with a host under a name, and a local connection
 * carries requests from the datasets to that host. Further datasets made by MakeClientDataSet
 * share the connection, and nothing here opens one, so a test can still adjust settings first.
 */
#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ProviderHost.h"
#include "platform/db/RemoteServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plat::test {

// A data module stand-in owning a connection to an in-process provider host
// with one provider "pvdMain" over five rows: ID (key), NAME, GRP, QTY.
class DbFixture : public ::testing::Test {
protected:
    DbFixture()
    {
        // Each row below must list its values in this field order; ID alone is both key and
        // required.
        provider = std::make_shared<TMemoryProvider>(std::vector<TPacketField>{
            {"ID", ftInteger, 0, pfInKey | pfRequired, {}},
            {"NAME", ftString, 10, 0, {}},
            {"GRP", ftString, 2, 0, {}},
            {"QTY", ftFloat, 0, 0, {}},
        });
        const std::vector<std::vector<Variant>> rows = {
            {1, "apple", "B", 1.5}, {2, "pear", "A", 2.0}, {3, "fig", "B", 0.5}, {4, "kiwi", "A", 4.0}, {5, "lime", "C", 3.0},
        };
        for (const auto& row : rows)
            provider->AddRow(row);
        host = std::make_shared<TProviderHost>();
        host->AddProvider("pvdMain", provider);
        connection = new TLocalConnection(&module);
        connection->SetName("MIDAS");
        connection->SetServerObject(host);
        cds = MakeClientDataSet("cdsMain", "pvdMain");
    }

    TClientDataSet* MakeClientDataSet(const std::string& name, const std::string& providerName)
    {
        auto* dataSet = new TClientDataSet(&module);
        dataSet->SetName(name);
        dataSet->SetProviderName(providerName);
        dataSet->SetRemoteServer(connection);
        return dataSet;
    }

    // The NAME values in the dataset's order.
    static std::vector<std::string> Column(TDataSet& dataSet, const char* field = "NAME")
    {
        // Walking the rows moves the cursor: the dataset is left at Eof, so a test that needs a
        // current record must reposition.
        std::vector<std::string> names;
        dataSet.First();
        while (!dataSet.Eof()) {
            names.push_back(dataSet.FieldByName(field)->AsString());
            dataSet.Next();
        }
        return names;
    }

    std::shared_ptr<TMemoryProvider> provider;
    std::shared_ptr<TProviderHost> host;
    // Declared after host and provider and therefore destroyed before them.
    TComponent module{nullptr};
    TLocalConnection* connection = nullptr;
    TClientDataSet* cds = nullptr;
};

} // namespace plat::test
