// Ability, remote control and IP-channel configuration on an open session.

#include <cstring>
#include <memory>
#include <vector>

#include "SdkFixture.h"

namespace DevLinkSdkTest {
namespace {

using DevLinkSim::QueryKind;

struct AbilityCaseStruct {
    const char* name;
    DevLinkSim::AbilityAnswerStruct answer;
};

class AbilityTest : public SdkTest, public ::testing::WithParamInterface<AbilityCaseStruct> {};

TEST_P(AbilityTest, AnswersTheProgrammedFirstByteOrFails) {
    DevLinkSim::DeviceStruct device = MakeDevice();
    device.ability = GetParam().answer;
    const int userId = LoginToDevice(device);

    uint8_t out[DLK_DEV_ABILITY_OUT_SIZE];
    std::memset(out, 0xEE, sizeof(out));
    const int ok = DLK_DEV_GetDeviceAbility(userId, DLK_DEV_ABILITY_REMOTE_CONTROL, nullptr, 0, out, sizeof(out));
    if (GetParam().answer.error != 0) {
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(DLK_DEV_GetLastError(), GetParam().answer.error);
    } else {
        EXPECT_NE(ok, 0);
        EXPECT_EQ(out[0], GetParam().answer.firstByte);
        EXPECT_EQ(out[sizeof(out) - 1], 0);
    }
    const auto calls = Sim().QueryCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, QueryKind::Ability);
    EXPECT_EQ(calls[0].command, DLK_DEV_ABILITY_REMOTE_CONTROL);
    EXPECT_EQ(calls[0].bufferSize, DLK_DEV_ABILITY_OUT_SIZE);
    EXPECT_EQ(calls[0].error, GetParam().answer.error);
}

INSTANTIATE_TEST_SUITE_P(Answers, AbilityTest,
                         ::testing::Values(AbilityCaseStruct{"Fails", {DLK_DEV_NOT_SUPPORTED, 0}},
                                           AbilityCaseStruct{"One", {0, 1}}, AbilityCaseStruct{"Two", {0, 2}},
                                           AbilityCaseStruct{"Other", {0, 5}}),
                         [](const ::testing::TestParamInfo<AbilityCaseStruct>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SdkTest, QueriesOnUnknownUserIdsFail) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    uint8_t out[DLK_DEV_ABILITY_OUT_SIZE] = {};
    DLK_DEV_RemoteControlStruct control{};
    auto config = std::make_unique<DLK_DEV_IpParaCfgV40Struct>();
    uint32_t returned = 0;
    for (const int userId : {-1, 0, 7}) {
        EXPECT_EQ(DLK_DEV_GetDeviceAbility(userId, DLK_DEV_ABILITY_REMOTE_CONTROL, nullptr, 0, out, sizeof(out)), 0);
        EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_INVALID_USER_ID);
        EXPECT_EQ(DLK_DEV_RemoteControl(userId, DLK_DEV_REMOTE_CONTROL_SET, &control, sizeof(control)), 0);
        EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_INVALID_USER_ID);
        EXPECT_EQ(DLK_DEV_GetDVRConfig(userId, DLK_DEV_GET_IPPARACFG_V40, 0, config.get(), sizeof(*config), &returned),
                  0);
        EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_INVALID_USER_ID);
    }
    // A session that was logged out is unknown as well.
    const int userId = Login().userId;
    DLK_DEV_Logout_V30(userId);
    EXPECT_EQ(DLK_DEV_GetDeviceAbility(userId, DLK_DEV_ABILITY_REMOTE_CONTROL, nullptr, 0, out, sizeof(out)), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_INVALID_USER_ID);
}

TEST_F(SdkTest, RemoteControlRecordsTheValueAndGivesTheProgrammedOutcome) {
    DevLinkSim::DeviceStruct device = MakeDevice();
    const int userId = LoginToDevice(device);
    DLK_DEV_RemoteControlStruct control{};
    control.value = 2;
    EXPECT_NE(DLK_DEV_RemoteControl(userId, DLK_DEV_REMOTE_CONTROL_SET, &control, sizeof(control)), 0);

    device.remoteControlError = DLK_DEV_NOT_SUPPORTED;
    Sim().SetDevice(kAddress, kPort, device);
    control.value = 1;
    EXPECT_EQ(DLK_DEV_RemoteControl(userId, DLK_DEV_REMOTE_CONTROL_SET, &control, sizeof(control)), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_NOT_SUPPORTED);

    const auto calls = Sim().QueryCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, QueryKind::RemoteControl);
    EXPECT_EQ(calls[0].command, DLK_DEV_REMOTE_CONTROL_SET);
    EXPECT_EQ(calls[0].argument, 2);
    EXPECT_EQ(calls[0].bufferSize, 68u);
    EXPECT_EQ(calls[0].error, 0u);
    EXPECT_EQ(calls[1].argument, 1);
    EXPECT_EQ(calls[1].error, DLK_DEV_NOT_SUPPORTED);
}

TEST_F(SdkTest, UnknownCommandsAndShortBuffersFail) {
    const int userId = LoginToDevice(MakeDevice());
    uint8_t small[2] = {};
    EXPECT_EQ(DLK_DEV_GetDeviceAbility(userId, 289, nullptr, 0, small, sizeof(small)), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_NOT_SUPPORTED);
    EXPECT_EQ(DLK_DEV_GetDeviceAbility(userId, DLK_DEV_ABILITY_REMOTE_CONTROL, nullptr, 0, nullptr, 64), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
    EXPECT_EQ(DLK_DEV_RemoteControl(userId, 7001, small, sizeof(small)), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_NOT_SUPPORTED);
    EXPECT_EQ(DLK_DEV_RemoteControl(userId, DLK_DEV_REMOTE_CONTROL_SET, small, sizeof(small)), 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
    std::vector<uint8_t> shortConfig(sizeof(DLK_DEV_IpParaCfgV40Struct) - 1);
    EXPECT_EQ(DLK_DEV_GetDVRConfig(userId, DLK_DEV_GET_IPPARACFG_V40, 0, shortConfig.data(),
                                   static_cast<uint32_t>(shortConfig.size()), nullptr),
              0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
}

class IpChannelConfigTest : public SdkTest {
protected:
    // The result of one configuration query: success and the start channel
    // read at offset 16, as the callers read it.
    struct AnswerStruct {
        bool ok = false;
        int32_t startChannel = 0;
        uint32_t error = 0;
        uint32_t returned = 0;
    };

    AnswerStruct Query(int userId, int32_t group) {
        std::vector<uint8_t> buffer(sizeof(DLK_DEV_IpParaCfgV40Struct), 0xEE);
        AnswerStruct answer;
        answer.ok = DLK_DEV_GetDVRConfig(userId, DLK_DEV_GET_IPPARACFG_V40, group, buffer.data(),
                                         static_cast<uint32_t>(buffer.size()), &answer.returned) != 0;
        if (answer.ok) {
            std::memcpy(&answer.startChannel, buffer.data() + 16, sizeof(answer.startChannel));
        } else {
            answer.error = DLK_DEV_GetLastError();
        }
        return answer;
    }
};

TEST_F(IpChannelConfigTest, GroupsCountFromZeroAndCoverTheDigitalChannels) {
    DevLinkSim::DeviceStruct device = MakeDevice();
    device.info.digitalChannelCount = 130;  // three groups: 0, 1, 2
    device.firstDigitalChannel = 33;
    const int userId = LoginToDevice(device);

    const struct {
        int32_t group;
        bool ok;
        int32_t startChannel;
    } cases[] = {{0, true, 33}, {1, true, 97}, {2, true, 161}, {3, false, 0}, {-1, false, 0}};
    for (const auto& c : cases) {
        const AnswerStruct answer = Query(userId, c.group);
        EXPECT_EQ(answer.ok, c.ok) << "group " << c.group;
        if (c.ok) {
            EXPECT_EQ(answer.startChannel, c.startChannel) << "group " << c.group;
            EXPECT_EQ(answer.returned, sizeof(DLK_DEV_IpParaCfgV40Struct));
        } else {
            EXPECT_EQ(answer.error, DLK_DEV_PARAMETER_ERROR) << "group " << c.group;
        }
    }
    const auto calls = Sim().QueryCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].kind, QueryKind::Config);
    EXPECT_EQ(calls[1].command, DLK_DEV_GET_IPPARACFG_V40);
    EXPECT_EQ(calls[1].argument, 1);
}

TEST_F(IpChannelConfigTest, ProgrammedGroupsGiveTheirStartChannelOrFailure) {
    DevLinkSim::DeviceStruct device = MakeDevice();
    device.info.digitalChannelCount = 64;
    device.ipChannelGroups[0] = DevLinkSim::IpChannelGroupStruct{0, 101};
    device.ipChannelGroups[1] = DevLinkSim::IpChannelGroupStruct{DLK_DEV_NOT_SUPPORTED, 0};
    const int userId = LoginToDevice(device);

    const AnswerStruct first = Query(userId, 0);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.startChannel, 101);
    const AnswerStruct failed = Query(userId, 1);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, DLK_DEV_NOT_SUPPORTED);
}

TEST_F(IpChannelConfigTest, DeviceWithoutDigitalChannelsHasNoGroups) {
    const int userId = LoginToDevice(MakeDevice());
    EXPECT_EQ(Query(userId, 0).error, DLK_DEV_PARAMETER_ERROR);
}

}  // namespace
}  // namespace DevLinkSdkTest
