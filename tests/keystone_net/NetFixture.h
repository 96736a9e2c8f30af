#pragma once
// Shared set-up of the transport tests: the business library's process-wide
// state is put back to its defaults around every test, and requests are made
// the way the library makes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Keystone/NetTransport.h"
#include "Wirelink/ClientRecvInfo.h"
#include "Wirelink/ClientSendInfo.h"

namespace KeystoneNetTest {

inline constexpr const char* kTestPath = "/OPCAL/Hornbeam/Test/V0/Things";

struct RequestStruct {
    std::string method = "GET";
    std::string path = kTestPath;
    enum class Setter { kNone, kRequestData, kSendData } setter = Setter::kNone;
    std::string body;
    unsigned int site = 0;
    unsigned int timeoutMs = 0;  // 0: the default
    std::string module;
    std::optional<int> pattern;
};

struct ResultStruct {
    bool answered = false;
    std::shared_ptr<Wirelink::CClientRecvInfo> recv;

    int SubError() const { return recv->GetVal_Error_code().GetSubError(); }
    const std::string& Body() const { return recv->GetVal_Receive_Data(); }
};

// ClientSynSend on the singleton with a send record built from `request`.
ResultStruct Send(const RequestStruct& request);

// A configuration text for a central server on 127.0.0.1:<port>, with more
// members appended (without the leading comma).
std::string ConfigFor(std::uint16_t port, const std::string& moreMembers = "", const std::string& scheme = "http");

class NetTest : public ::testing::Test {
protected:
    void SetUp() override { ResetKeystone(); }
    void TearDown() override { ResetKeystone(); }

    // No session, no installed transport, default configuration and cipher,
    // time-out factor 1.
    static void ResetKeystone();
};

// The checks every failed exchange must pass: sub-system 2, main error 20,
// and a sub error that no caller takes for success or "apply anyway".
::testing::AssertionResult IsTransportFailure(const ResultStruct& result, int expectedSubError);

}  // namespace KeystoneNetTest
