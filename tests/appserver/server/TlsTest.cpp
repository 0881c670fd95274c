// An installation made with `pivotra install --tls`: the daemon serves over
// TLS, the client (TSocketConnection, as the shell sets it up) trusts exactly
// the installation's certificate, and the daemon will not listen beyond the
// loopback address in the clear.
#include "tests/appserver/server/DemoInstallation.h"
#include "tests/appserver/server/RawSocket.h"
#include "tests/appserver/server/ServerClient.h"

#include "platform/automation/RpcSettings.h"
#include "platform/core/Exception.h"
#include "platform/db/SocketConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace appsv::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Text(const std::string& path)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The shell's setting for the process, undone when the test ends.
class TrustedCertificate {
public:
    // The setting belongs to the whole process, and the destructor clears it instead of restoring
    // an earlier value. Two of these must therefore not overlap: the end of the inner one would
    // drop the outer one's file.
    explicit TrustedCertificate(const std::string& file) { plat::TSocketConnection::SetProcessTlsCertificate(file); }
    ~TrustedCertificate() { plat::TSocketConnection::SetProcessTlsCertificate(""); }
};

// An empty result means that no EOleError was thrown, whatever HostLogin returned. Other exception
// types pass through and fail the test.
std::string FailureOfLogin(int port)
{
    try {
        HostLogin(port, "ADMIN", "DEMO01", kAdminPassword);
    } catch (const plat::EOleError& e) {
        return e.Message();
    }
    return "";
}

TEST(TlsTest, TheClientTalksTlsAndTrustsOnlyTheInstallationsCertificate)
{
    DemoInstallation install({"--tls", "--address", "localhost"});
    const std::string clientCopy = install.Folder() + "/client/appsv08s.crt";
    // The private key may be read and written by its owner alone, mode 0600. The mask drops bits
    // outside the set of permissions before comparing.
    EXPECT_EQ(fs::status(install.ServerPath() + "tls/appsv08s.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Text(clientCopy), Text(install.ServerPath() + "tls/appsv08s.crt"));
    EXPECT_NE(Text(install.Folder() + "/client/PivotraC.ini").find("Certificate=appsv08s.crt"), std::string::npos);
    EXPECT_EQ(fs::status(install.ServerPath() + "PivotraS.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    Daemon daemon;
    {
        // Declared before the client, so the certificate stays set until the client has been
        // destroyed.
        TrustedCertificate trusted(clientCopy);
        ServerClient client(daemon.Port(), "ADMIN");
        ASSERT_EQ(client.Connect(), 0);
        client.Main().Open();
        EXPECT_EQ(client.Main().RecordCount(), 1);
    }
    // The guard's scope has ended, so this login from the same process no longer uses TLS.
    EXPECT_FALSE(FailureOfLogin(daemon.Port()).empty()) << "a client in the clear was served";
    {
        // Goes round the client class: bytes sent without a handshake must get the connection
        // closed, not an answer.
        RawSocket clear(daemon.Port());
        clear.Send(Frame("\x93\x02\xa7Release\x92\x01\x01"));
        EXPECT_TRUE(clear.ClosedByServer());
    }
    {
        // The file is a readable certificate, but of another installation, so verification has to
        // fail even though the client does speak TLS.
        DemoInstallation other({"--tls"});
        TrustedCertificate stranger(other.Folder() + "/client/appsv08s.crt");
        EXPECT_NE(FailureOfLogin(daemon.Port()).find("certificate verify failed"), std::string::npos);
    }
    {
        // A missing file must be reported as such; falling back to a connection in the clear would
        // give another message or none.
        TrustedCertificate missing(install.Folder() + "/client/none.crt");
        EXPECT_NE(FailureOfLogin(daemon.Port()).find("cannot read the server certificate"), std::string::npos);
    }
    // Stopped first, so the log is no longer being written when it is read. The handshake failure
    // looked for below stems from the refused clients above.
    daemon.Stop(SIGTERM);
    std::string log;
    for (const auto& entry : fs::directory_iterator(install.ServerPath() + "Log"))
        log += Text(entry.path());
    EXPECT_NE(log.find("over TLS"), std::string::npos) << log;
    EXPECT_NE(log.find("TLS handshake failed"), std::string::npos) << log;
}

TEST(TlsTest, BeyondTheLoopbackAddressTheDaemonRefusesToListenInTheClear)
{
    DemoInstallation install;
    // A daemon that refuses to start surfaces as an exception from the Daemon constructor.
    EXPECT_THROW(Daemon({"--listen", "0.0.0.0"}), std::runtime_error);
}

} // namespace
} // namespace appsv::testing
