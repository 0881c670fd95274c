#pragma once

#include "platform/automation/DispatchObject.h"
#include "platform/automation/RpcClient.h"
#include "platform/automation/RpcServer.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace plat::test {

// What the server side of a loopback test lets the test see and steer.
class ServerProbe {
public:
    void ObjectCreated();
    void ObjectDestroyed();
    // Blocks the calling server method until the test opens the gate.
    void WaitAtGate();
    void OpenGate();
    // Wait for a server-side state the test caused; false only when the
    // server never got there (the bound is a guard against a hang).
    bool AwaitEntered(int count);
    bool AwaitLiveObjects(int count);
    int LiveObjects();

private:
    bool Await(const std::function<bool()>& ready);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_live = 0;
    int m_entered = 0;
    bool m_gateOpen = false;
};

// Root and child objects the tests call.
class Node : public DispatchObject {
public:
    Node(ServerProbe& probe, std::string name);
    ~Node() override;

private:
    ServerProbe& m_probe;
    std::string m_name;
    Variant m_tag;
};

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the server; without a factory every connection gets a Node "root".
    void Restart(const RpcServerSettings& settings, RpcServer::RootFactory factory = nullptr);
    RpcClientSettings ClientSettings() const;
    std::unique_ptr<RpcClient> Connect(RpcClientSettings settings);
    std::unique_ptr<RpcClient> Connect() { return Connect(ClientSettings()); }
    // A socket that speaks to the server without the client library.
    asio::ip::tcp::socket RawSocket();

    ServerProbe probe;
    std::unique_ptr<RpcServer> server;
    asio::io_context io;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// Reads one frame from a raw socket; "" at the end of the stream.
std::string ReadRawFrame(asio::ip::tcp::socket& socket);
void WriteRaw(asio::ip::tcp::socket& socket, const std::string& bytes);

} // namespace plat::test
