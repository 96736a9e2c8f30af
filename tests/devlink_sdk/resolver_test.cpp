// The resolution-server table behind DLK_DEV_GetDVRIPByResolveSvr_EX.

#include <cstring>
#include <memory>
#include <string>

#include "SdkFixture.h"

namespace DevLinkSdkTest {
namespace {

using DevLinkSim::ResolveBy;

constexpr const char* kServer = "resolver.example.test";
constexpr uint16_t kServerPort = 7071;

struct ResolvedStruct {
    bool ok = false;
    std::string address;
    uint32_t port = 0;
    uint32_t error = 0;
};

ResolvedStruct Resolve(const std::string& server, uint16_t serverPort, const std::string& name,
                       const std::string& serial) {
    char address[DLK_DEV_RESOLVED_ADDRESS_SIZE] = {};
    ResolvedStruct result;
    result.ok = DLK_DEV_GetDVRIPByResolveSvr_EX(server.c_str(), serverPort, name.c_str(),
                                                static_cast<uint16_t>(name.size()), serial.c_str(),
                                                static_cast<uint16_t>(serial.size()), address, &result.port) != 0;
    if (result.ok) {
        result.address = address;
    } else {
        result.error = DLK_DEV_GetLastError();
    }
    return result;
}

class ResolverTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        Sim().SetResolveAnswer(kServer, kServerPort, ResolveBy::Serial, "SN-1", {0, "192.168.7.10", 8000});
        Sim().SetResolveAnswer(kServer, kServerPort, ResolveBy::Name, "lobby-cam", {0, "192.168.7.11", 8001});
        Sim().SetResolveAnswer(kServer, kServerPort, ResolveBy::Name, "offline-cam", {DLK_DEV_USER_REFUSED, "", 0});
    }
};

TEST_F(ResolverTest, AnswersFromTheTable) {
    const struct {
        const char* server;
        uint16_t port;
        const char* name;
        const char* serial;
        bool ok;
        const char* address;
        uint32_t devicePort;
        uint32_t error;
    } cases[] = {
        {kServer, kServerPort, "", "SN-1", true, "192.168.7.10", 8000, 0},
        {kServer, kServerPort, "lobby-cam", "", true, "192.168.7.11", 8001, 0},
        // The serial and the name are separate keys: the "serial first, then
        // name" retry of the callers can be told apart.
        {kServer, kServerPort, "", "lobby-cam", false, "", 0, DLK_DEV_RESOLVE_NOT_FOUND},
        {kServer, kServerPort, "SN-1", "", false, "", 0, DLK_DEV_RESOLVE_NOT_FOUND},
        {kServer, kServerPort, "offline-cam", "", false, "", 0, DLK_DEV_USER_REFUSED},
        {kServer, 7072, "", "SN-1", false, "", 0, DLK_DEV_RESOLVE_NOT_FOUND},
        {"other.example.test", kServerPort, "", "SN-1", false, "", 0, DLK_DEV_RESOLVE_NOT_FOUND},
        {kServer, kServerPort, "", "", false, "", 0, DLK_DEV_PARAMETER_ERROR},
    };
    for (const auto& c : cases) {
        const ResolvedStruct result = Resolve(c.server, c.port, c.name, c.serial);
        const std::string what = std::string(c.server) + " name=" + c.name + " serial=" + c.serial;
        EXPECT_EQ(result.ok, c.ok) << what;
        EXPECT_EQ(result.address, c.address) << what;
        EXPECT_EQ(result.port, c.devicePort) << what;
        EXPECT_EQ(result.error, c.error) << what;
    }
}

TEST_F(ResolverTest, RequestsAreRecordedInOrder) {
    Resolve(kServer, kServerPort, "", "SN-9");
    Resolve(kServer, kServerPort, "lobby-cam", "");
    const auto queries = Sim().ResolveQueries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].serverAddress, kServer);
    EXPECT_EQ(queries[0].serverPort, kServerPort);
    EXPECT_EQ(queries[0].serial, "SN-9");
    EXPECT_EQ(queries[0].name, "");
    EXPECT_EQ(queries[0].error, DLK_DEV_RESOLVE_NOT_FOUND);
    EXPECT_EQ(queries[1].name, "lobby-cam");
    EXPECT_EQ(queries[1].serial, "");
    EXPECT_EQ(queries[1].error, 0u);
}

TEST_F(ResolverTest, NameAndSerialAreReadForTheirLengthsOnly) {
    const char name[] = {'l', 'o', 'b', 'b', 'y', '-', 'c', 'a', 'm', '!', '!'};  // no NUL
    char address[DLK_DEV_RESOLVED_ADDRESS_SIZE] = {};
    uint32_t port = 0;
    EXPECT_NE(DLK_DEV_GetDVRIPByResolveSvr_EX(kServer, kServerPort, name, 9, "", 0, address, &port), 0);
    EXPECT_STREQ(address, "192.168.7.11");
}

// A resolution server's answer longer than the output: 64 characters and a
// NUL are written, nothing beyond the 65 bytes (ASan watches the end of the
// allocation).
TEST_F(ResolverTest, LongAnswerIsCutTo64CharactersAndNul) {
    Sim().SetResolveAnswer(kServer, kServerPort, ResolveBy::Serial, "SN-LONG",
                           {0, std::string(100, 'h'), 8000});
    auto address = std::make_unique<char[]>(DLK_DEV_RESOLVED_ADDRESS_SIZE);
    std::memset(address.get(), 'x', DLK_DEV_RESOLVED_ADDRESS_SIZE);
    uint32_t port = 0;
    ASSERT_NE(DLK_DEV_GetDVRIPByResolveSvr_EX(kServer, kServerPort, "", 0, "SN-LONG", 7, address.get(), &port), 0);
    EXPECT_EQ(std::string(address.get()), std::string(64, 'h'));
    EXPECT_EQ(address[64], '\0');
}

TEST_F(ResolverTest, NullOutputsFail) {
    char address[DLK_DEV_RESOLVED_ADDRESS_SIZE] = {};
    uint32_t port = 0;
    EXPECT_EQ(DLK_DEV_GetDVRIPByResolveSvr_EX(kServer, kServerPort, "", 0, "SN-1", 4, nullptr, &port), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
    EXPECT_EQ(DLK_DEV_GetDVRIPByResolveSvr_EX(kServer, kServerPort, "", 0, "SN-1", 4, address, nullptr), 0);
    EXPECT_EQ(DLK_DEV_GetDVRIPByResolveSvr_EX(nullptr, kServerPort, "", 0, "SN-1", 4, address, &port), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
}

}  // namespace
}  // namespace DevLinkSdkTest
