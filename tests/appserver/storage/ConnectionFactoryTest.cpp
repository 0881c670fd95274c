#include "appserver/storage/ConnectionFactory.h"
#include "appserver/storage/StorageError.h"

#include <gtest/gtest.h>

#include <string>

using namespace appsv::storage;

namespace {

struct BadDriver {
    const char* Name;
    const char* FileName;
    const char* Reason; // what the message says besides the file's name
};

class PgDriverLoad : public ::testing::TestWithParam<BadDriver> {};

// A site whose driver module is missing or is some other library gets an
// error naming the file, not a crash at the first PostgreSQL call.
TEST_P(PgDriverLoad, NamesTheFileAndTheReason)
{
    plat::TDynamicLibrary module;
    try {
        LoadPgDriver(module, GetParam().FileName);
        FAIL() << GetParam().FileName << " was accepted as the driver";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Kind(), StorageErrorKind::Connection);
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().FileName), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
    }
    EXPECT_FALSE(module.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Modules, PgDriverLoad,
    ::testing::Values(BadDriver{"Missing", "libappsv_pg_missing.so", "cannot be loaded"},
        BadDriver{"WithoutTheEntry", "libqvxplatform.so", "is not usable"}),
    [](const ::testing::TestParamInfo<BadDriver>& info) { return std::string(info.param.Name); });

TEST(PgDriver, FindsTheEntryOfTheBuiltDriver)
{
    plat::TDynamicLibrary module;
    EXPECT_NE(LoadPgDriver(module, kPgDriverModule), nullptr);
}

} // namespace
