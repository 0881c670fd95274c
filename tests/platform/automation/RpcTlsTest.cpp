#include "platform/automation/RpcTls.h"

#include "LoopbackFixture.h"
#include "platform/automation/OleCall.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace plat;
using namespace plat::test;

namespace {

struct BadModule {
    const char* Name;
    const char* FileName;
    const char* Reason; // what the message says besides the file's name
};

class TlsModuleLoad : public ::testing::TestWithParam<BadModule> {};

// A site whose TLS module is missing or is some other library gets an error
// naming the file at its first TLS connection, not a crash.
TEST_P(TlsModuleLoad, NamesTheFileAndTheReason)
{
    TDynamicLibrary module;
    try {
        LoadTlsModule(module, GetParam().FileName);
        FAIL() << GetParam().FileName << " was accepted as the TLS module";
    } catch (const ERpcError& error) {
        const std::string message = error.Message();
        EXPECT_NE(message.find(GetParam().FileName), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
    }
    EXPECT_FALSE(module.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Modules, TlsModuleLoad,
    ::testing::Values(BadModule{"Missing", "libqvxtls_missing.so", "cannot be loaded"},
        BadModule{"WithoutTheEntries", "libqvxplatform.so", "is not usable"}),
    [](const ::testing::TestParamInfo<BadModule>& info) { return std::string(info.param.Name); });

bool MapsOpenSsl()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libssl") != std::string::npos || text.str().find("libcrypto") != std::string::npos;
}

// CTest runs each case in a process of its own; in one run of the whole
// program this case comes before those that load the module.
TEST_F(LoopbackTest, AConnectionInTheClearLoadsNoOpenSsl)
{
    auto client = Connect();
    EXPECT_EQ(CallMethod(client->Root(), "Echo", {Variant(5)}), Variant(5));
    EXPECT_FALSE(MapsOpenSsl());
}

TEST_F(LoopbackTest, AServerWhoseCertificateCannotBeReadDoesNotStart)
{
    RpcServerSettings settings;
    settings.TlsCertificateFile = "/nonexistent/appsv08s.crt";
    settings.TlsKeyFile = "/nonexistent/appsv08s.key";
    try {
        Restart(settings);
        FAIL() << "the server started without its certificate";
    } catch (const ERpcError& error) {
        EXPECT_NE(error.Message().find("Cannot use the TLS certificate '/nonexistent/appsv08s.crt'"), std::string::npos)
            << error.Message();
    }
}

TEST_F(LoopbackTest, AClientWhoseTrustFileCannotBeReadDoesNotConnect)
{
    RpcClientSettings settings = ClientSettings();
    settings.TlsTrustFile = "/nonexistent/appsv08s.crt";
    try {
        Connect(settings);
        FAIL() << "connected without the certificate to trust";
    } catch (const ERpcError& error) {
        EXPECT_NE(error.Message().find("cannot read the server certificate '/nonexistent/appsv08s.crt'"),
                  std::string::npos) << error.Message();
    }
}

} // namespace
