// The SDK login of one device: LAN addresses first, then the configured
// address (numeric, resolved host name, or a resolution server's answer),
// the ability probe and the IP-channel configuration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Resource/Entity/Physical/Login/DeviceLoginData.h"
#include "support/LogCapture.h"

namespace DeviceLoginTest {
namespace {

using Inventory::DeviceLoginData;
using Inventory::LoginParam;

LoginParam Param(const std::string& address = "10.0.0.5") { return Description(1, address).login_param; }

std::vector<std::string> AttemptAddresses() {
    std::vector<std::string> addresses;
    for (const auto& attempt : Sim().LoginAttempts()) {
        addresses.push_back(attempt.address + ":" + std::to_string(attempt.port));
    }
    return addresses;
}

class DeviceSdkLoginTest : public LoginTest {};

TEST_F(DeviceSdkLoginTest, ASuccessfulLoginFillsTheRecordFromTheDevice) {
    auto device = SimDevice(300);
    device.info.serialNumber = std::string(48, 'S');  // no terminator in the record
    device.info.analogChannelCount = 4;
    device.info.firstAnalogChannel = 1;
    device.info.audioChannelCount = 2;
    device.info.firstTalkChannel = 9;
    device.info.alarmInputCount = 16;
    device.info.alarmOutputCount = 4;
    device.info.charEncodeType = 6;
    device.info.deviceType = 0x1234;
    device.firstDigitalChannel = 33;
    Sim().SetDevice("10.0.0.5", kPort, device);

    DeviceLoginData data;
    ASSERT_TRUE(DeviceLoginData::RequestLoginData(data, Param(), -1));
    EXPECT_EQ(data.user_id, 0) << "the first session id is 0, a valid one";
    EXPECT_TRUE(data.Succeeded());
    EXPECT_FALSE(data.start_flag);
    EXPECT_EQ(data.serial_number, std::string(48, 'S'));
    EXPECT_EQ(data.dchan_count, 300);
    EXPECT_EQ(data.start_dchan_no, 33);
    EXPECT_EQ(data.achan_count, 4);
    EXPECT_EQ(data.start_achan_no, 1);
    EXPECT_EQ(data.audio_channel_num, 2);
    EXPECT_EQ(data.talk_start_dchan_no, 9);
    EXPECT_EQ(data.alarm_in_count, 16u);
    EXPECT_EQ(data.alarm_out_count, 4u);
    EXPECT_EQ(data.sdk_code_format, 6);
    EXPECT_EQ(data.device_type, 0x1234u);
    EXPECT_EQ(data.used_address, "10.0.0.5");

    std::vector<int> groups;
    for (const auto& call : Sim().QueryCalls()) {
        if (call.kind == DevLinkSim::QueryKind::Config) {
            groups.push_back(call.argument);
        }
    }
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2, 3, 4})) << "one query per group of 64 channels";
    EXPECT_EQ(Sim().OpenSessionCount(), 1u);
}

TEST_F(DeviceSdkLoginTest, TheLanListIsTriedInOrderBeforeTheConfiguredAddress) {
    struct Case {
        const char* what;
        std::vector<std::string> reachable;
        std::vector<std::string> attempts;
        std::string used;
    };
    const std::vector<Case> cases = {
        {"second LAN entry answers", {"192.168.0.2"}, {"192.168.0.1:7001", "192.168.0.2:7002"}, "192.168.0.2"},
        {"no LAN entry answers", {"10.0.0.5"}, {"192.168.0.1:7001", "192.168.0.2:7002", "10.0.0.5:8000"}, "10.0.0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim().Reset();
        for (const std::string& address : c.reachable) {
            Sim().SetDevice(address, address == "10.0.0.5" ? kPort : 7002, SimDevice());
        }
        LoginParam param = Param();
        param.lan_ip_port = {{"192.168.0.1", 7001}, {"192.168.0.2", 7002}};
        DeviceLoginData data;
        EXPECT_TRUE(DeviceLoginData::RequestLoginData(data, param, -1));
        EXPECT_EQ(AttemptAddresses(), c.attempts);
        EXPECT_EQ(data.used_address, c.used);
    }
}

TEST_F(DeviceSdkLoginTest, AHostNameLogsInAtTheAddressItResolvesTo) {
    ASSERT_TRUE(Hosts().SetAddresses("recorder.site", {"10.2.0.9"}));
    Sim().SetDevice("10.2.0.9", kPort, SimDevice());
    DeviceLoginData data;
    ASSERT_TRUE(DeviceLoginData::RequestLoginData(data, Param("recorder.site"), -1));
    EXPECT_EQ(data.used_address, "10.2.0.9") << "the address really used, for the re-login thread";
}

TEST_F(DeviceSdkLoginTest, AHostNameThatResolvesToNothingFailsWithoutAnSdkCall) {
    ASSERT_TRUE(Hosts().SetAddresses("gone.site", {}));
    InventoryTest::LogCapture capture;
    DeviceLoginData data;
    EXPECT_FALSE(DeviceLoginData::RequestLoginData(data, Param("gone.site"), -1));
    EXPECT_EQ(data.error_flag, 1u);
    EXPECT_EQ(data.error_code, 2119u);
    EXPECT_EQ(data.user_id, -1);
    EXPECT_TRUE(data.used_address.empty());
    EXPECT_TRUE(Sim().LoginAttempts().empty());
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "[RequestLoginData]Failed to GetAddressByName, error code: 2119, address: gone.site"));
}

TEST_F(DeviceSdkLoginTest, TheRecordCarriesTheProtocolModeOnlyWhenAskedAndTheTlsFlag) {
    struct Case {
        int mode;
        bool tls;
        int byte286;
        int byte287;
    };
    for (const Case c : {Case{-1, false, 0, 0}, Case{2, true, 2, 1}}) {
        SCOPED_TRACE(c.mode);
        Sim().Reset();
        Sim().SetDevice("10.0.0.5", kPort, SimDevice());
        LoginParam param = Param();
        param.enable_tls = c.tls;
        DeviceLoginData data;
        ASSERT_TRUE(DeviceLoginData::RequestLoginData(data, param, c.mode));
        const auto record = Sim().LastLoginRecord();
        ASSERT_TRUE(record.has_value());
        const auto* bytes = reinterpret_cast<const unsigned char*>(&*record);
        EXPECT_EQ(bytes[285], 0);
        EXPECT_EQ(bytes[286], c.byte286);
        EXPECT_EQ(bytes[287], c.byte287);
    }
}

TEST_F(DeviceSdkLoginTest, CredentialsThatDoNotFitTheRecordAreRefusedNotCut) {
    struct Case {
        const char* what;
        std::string user;
        std::string password;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"password of 64 fills its field", kUser, std::string(64, 'p'), true},
        {"password of 65", kUser, std::string(65, 'p'), false},
        {"user name of 65", std::string(65, 'u'), kPassword, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim().Reset();
        auto device = SimDevice();
        device.userName = c.user;
        device.password = c.password;
        Sim().SetDevice("10.0.0.5", kPort, device);
        LoginParam param = Param();
        param.strUserName = c.user;
        param.strUserPwd = c.password;
        DeviceLoginData data;
        EXPECT_EQ(DeviceLoginData::RequestLoginData(data, param, -1), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(data.error_flag, 20u);
            EXPECT_EQ(data.error_code, 2120u);
            EXPECT_TRUE(Sim().LoginAttempts().empty()) << "nothing is sent";
        }
    }
}

TEST_F(DeviceSdkLoginTest, AResolutionServerIsAskedBySerialThenByName) {
    struct Case {
        const char* what;
        Inventory::LoginMode mode;
        bool serialKnown;
        bool nameKnown;
        std::vector<std::string> asked;  // "serial" or "name", in order
        bool loggedIn;
    };
    const std::vector<Case> cases = {
        {"mode 1, serial known", Inventory::LOGIN_MODE_RESOLUTION_SERVER, true, true, {"serial"}, true},
        {"mode 1, only name known", Inventory::LOGIN_MODE_RESOLUTION_SERVER, false, true, {"serial", "name"}, true},
        {"mode 1, neither", Inventory::LOGIN_MODE_RESOLUTION_SERVER, false, false, {"serial", "name"}, false},
        {"mode 2 asks by name only", Inventory::LOGIN_MODE_DYNAMIC_DOMAIN, true, false, {"name"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim().Reset();
        const DevLinkSim::ResolveAnswerStruct answer{0, "10.7.7.7", 8100};
        if (c.serialKnown) {
            Sim().SetResolveAnswer("10.1.1.1", 7071, DevLinkSim::ResolveBy::Serial, "DS-1", answer);
        }
        if (c.nameKnown) {
            Sim().SetResolveAnswer("10.1.1.1", 7071, DevLinkSim::ResolveBy::Name, "DS-1", answer);
        }
        Sim().SetDevice("10.7.7.7", 8100, SimDevice());
        LoginParam param = Param("10.1.1.1");
        param.uLoginPort = 7071;
        param.enumLoginMode = c.mode;
        param.strLoginServerID = "DS-1";
        DeviceLoginData data;
        EXPECT_EQ(DeviceLoginData::RequestLoginData(data, param, -1), c.loggedIn);
        std::vector<std::string> asked;
        for (const auto& query : Sim().ResolveQueries()) {
            asked.push_back(query.serial.empty() ? "name" : "serial");
        }
        EXPECT_EQ(asked, c.asked);
        if (c.loggedIn) {
            EXPECT_EQ(AttemptAddresses(), std::vector<std::string>{"10.7.7.7:8100"});
            EXPECT_EQ(data.used_address, "10.7.7.7");
        } else {
            EXPECT_EQ(data.error_code, DLK_DEV_RESOLVE_NOT_FOUND);
            EXPECT_TRUE(Sim().LoginAttempts().empty());
        }
    }
}

TEST_F(DeviceSdkLoginTest, TheAbilityAnswerSelectsTheRemoteControlValueAndFailuresDoNotStopTheLogin) {
    struct Case {
        const char* what;
        DevLinkSim::AbilityAnswerStruct ability;
        std::uint32_t remoteError;
        std::vector<int> sent;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"byte 1 sends 2", {0, 1}, 0, {2}, nullptr},
        {"byte 2 sends 1", {0, 2}, 0, {1}, nullptr},
        {"byte 3 sends nothing", {0, 3}, 0, {}, nullptr},
        {"failed ability", {23, 1}, 0, {}, "Failed to DLK_DEV_GetDeviceAbility, error code: 23, address: 10.0.0.5"},
        {"failed remote control", {0, 1}, 41, {2}, "Failed to DLK_DEV_RemoteControl:2, error code: 41, address: 10.0.0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim().Reset();
        auto device = SimDevice();
        device.ability = c.ability;
        device.remoteControlError = c.remoteError;
        Sim().SetDevice("10.0.0.5", kPort, device);
        InventoryTest::LogCapture capture;
        DeviceLoginData data;
        EXPECT_TRUE(DeviceLoginData::RequestLoginData(data, Param(), -1));
        std::vector<int> sent;
        for (const auto& call : Sim().QueryCalls()) {
            if (call.kind == DevLinkSim::QueryKind::RemoteControl) {
                sent.push_back(call.argument);
            }
        }
        EXPECT_EQ(sent, c.sent);
        if (c.logged != nullptr) {
            EXPECT_TRUE(capture.Contains("ClientInventoryError", c.logged));
        }
    }
}

TEST_F(DeviceSdkLoginTest, NoDigitalChannelsMeansNoConfigurationQueryAndAFailedOneClosesTheSession) {
    Sim().SetDevice("10.0.0.5", kPort, SimDevice(0));
    DeviceLoginData none;
    ASSERT_TRUE(DeviceLoginData::RequestLoginData(none, Param(), -1));
    for (const auto& call : Sim().QueryCalls()) {
        EXPECT_NE(call.kind, DevLinkSim::QueryKind::Config);
    }
    EXPECT_EQ(none.start_dchan_no, -1);

    Sim().Reset();
    auto failing = SimDevice(100);
    failing.ipChannelGroups[1] = DevLinkSim::IpChannelGroupStruct{41, 0};
    Sim().SetDevice("10.0.0.5", kPort, failing);
    DeviceLoginData data;
    EXPECT_FALSE(DeviceLoginData::RequestLoginData(data, Param(), -1));
    EXPECT_EQ(data.error_flag, 1u);
    EXPECT_EQ(data.error_code, 41u);
    EXPECT_EQ(data.user_id, -1);
    EXPECT_EQ(Sim().OpenSessionCount(), 0u) << "the session opened before the query is closed";
}

TEST_F(DeviceSdkLoginTest, ARefusedLoginCarriesTheSdkCodeAndNoLineHoldsThePassword) {
    auto device = SimDevice();
    device.forcedLoginError = 153;
    Sim().SetDevice("10.0.0.5", kPort, device);
    InventoryTest::LogCapture capture;
    DeviceLoginData data;
    EXPECT_FALSE(DeviceLoginData::RequestLoginData(data, Param(), -1));
    EXPECT_EQ(data.error_flag, 1u);
    EXPECT_EQ(data.error_code, 153u);
    EXPECT_EQ(data.used_address, "10.0.0.5");
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "Failed to DLK_DEV_Login_V40, error code: 153, address: 10.0.0.5"));
    EXPECT_TRUE(capture.NoLineContains(kPassword));
}

}  // namespace
}  // namespace DeviceLoginTest
