#pragma once

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/DeclaredTables.h"
#include "appserver/storage/ParamRecord.h"
#include "tests/appserver/storage/StorageFixture.h"

namespace appsv::testing {

// A database at the current schema with the company C1, for the tests of
// the parameter record and its history.
class ParamRecordTestBase : public StorageTest {
protected:
    void SetUpDatabase() override
    {
        UpgradeSchema();
        storage::AccountRepository(*db).AddCompany({ "C1", "Company", "C1DB" });
    }

    // A record of C1 with options, audit fields, GB text and numbers.
    static storage::ParamRecord Sample()
    {
        storage::ParamRecord record(storage::DeclaredTable("WOPMB"));
        record.Set("MB001", "Y");
        record.Set("MB002", "N");
        record.Set("MB011", "Y");
        record.Set("COMPANY", "C1");
        record.Set("CREATOR", "USER01");
        record.Set("USR_GROUP", "STAFF");
        record.Set("CREATE_DATE", "20260101080000000");
        record.Set("FLAG", 41.0);
        record.Set("UDF01", "\xB1\xB8\xD7\xA2"); // GB text in a user field
        record.Set("UDF62", 2.5);
        return record;
    }
};

} // namespace appsv::testing
