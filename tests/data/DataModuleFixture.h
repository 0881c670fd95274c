/*
 * Gives data module tests a TdmOneRec with form, broker and an in-memory provider, so that no
 * application server is needed. The constructor wires the parts from the outside in: form, broker,
 * module, then provider and host, which is handed to MIDAS as its server. No data set is opened
 * here, so a test opens main() itself. The stamp clock is fixed, which lets tests compare written
 * time stamps with kStamp.
 */
#pragma once

#include "data/Brokers.h"
#include "data/DataModule.h"
#include "data/OneRecCD.h"
#include "platform/core/DateTime.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/MemoryProvider.h"
#include "platform/db/ProviderHost.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/WwClientDataSet.h"
#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx::test {

// A single-record data module read from its resources, owned by a test form
// with its broker; cdsMain reads the provider "pvdMain" of an in-memory host
// holding one record with the audit fields, MB001 (key) and QTY.
class DataModuleTest : public ::testing::Test {
protected:
    DataModuleTest()
    {
        RegisterDataTestClasses();
        form = new TTestForm(nullptr);
        broker = new TBrokers(form);
        broker->UserID = "USER01";
        broker->CompanyID = "DEMO01";
        broker->UserGroup = "STAFF";
        broker->DatabaseName = "DEMO01DB";
        broker->ProgramID = "WOPI27";
        module = CreateDataModule<TdmOneRec>(form);
        module->Broker = broker;
        module->StampClock = [] { return plat::EncodeDate(2026, 12, 18) + plat::EncodeTime(10, 11, 12, 345); };
        provider = std::make_shared<plat::TMemoryProvider>(std::vector<plat::TPacketField>{
            {"MB001", plat::ftString, 10, plat::pfInKey, {}},
            {"COMPANY", plat::ftString, 10, 0, {}},
            {"CREATOR", plat::ftString, 10, 0, {}},
            {"USR_GROUP", plat::ftString, 10, 0, {}},
            {"CREATE_DATE", plat::ftString, 17, 0, {}},
            {"MODIFIER", plat::ftString, 10, 0, {}},
            {"MODI_DATE", plat::ftString, 17, 0, {}},
            {"FLAG", plat::ftFloat, 0, 0, {}},
            {"QTY", plat::ftFloat, 0, 0, {}},
        });
        // Values follow the field order above. The creator USER02 differs from the broker's
        // USER01, so a stamp that overwrote it would show. The modifier fields start as null and
        // FLAG starts at 41.
        provider->AddRow({"A", "DEMO01", "USER02", "STAFF", "20260101000000000", plat::Variant::Null(),
                          plat::Variant::Null(), 41.0, 1.0});
        host = std::make_shared<plat::TProviderHost>();
        host->AddProvider("pvdMain", provider);
        module->MIDAS().SetAppServer(plat::Variant(plat::DispatchRef(host)));
        main().SetProviderName("pvdMain");
    }
    // Frees the form before the members go, so provider and host are still there while the module
    // is torn down.
    ~DataModuleTest() override { form->Free(); }

    plat::TwwClientDataSet& main() { return module->cdsMain(); }
    plat::TField& field(const char* name) { return *main().FieldByName(name); }

    TTestForm* form = nullptr;
    TBrokers* broker = nullptr;
    TdmOneRec* module = nullptr;
    std::shared_ptr<plat::TMemoryProvider> provider;
    std::shared_ptr<plat::TProviderHost> host;
};

// The StampClock time as text: 2026 12 18, then 10 11 12 and 345 milliseconds, 17 digits, the size
// of the two date fields.
inline constexpr const char* kStamp = "20261218101112345";

} // namespace qvx::test
