// Login outcomes, the record as received, and the fixed-size text fields.

#include <chrono>
#include <memory>
#include <thread>

#include "SdkFixture.h"

namespace DevLinkSdkTest {
namespace {

struct LoginCaseStruct {
    const char* name;
    uint32_t forcedError;     // programmed on the device
    bool deviceExists;
    const char* password;     // sent by the caller
    uint32_t expectedError;   // 0: the login succeeds
};

class LoginOutcomeTest : public SdkTest, public ::testing::WithParamInterface<LoginCaseStruct> {};

TEST_P(LoginOutcomeTest, GivesUserIdOrMinusOneWithThisThreadsError) {
    const LoginCaseStruct& c = GetParam();
    if (c.deviceExists) {
        DevLinkSim::DeviceStruct device = MakeDevice();
        device.forcedLoginError = c.forcedError;
        Sim().SetDevice(kAddress, kPort, device);
    }
    const LoginResultStruct result = Login(kAddress, kPort, kUser, c.password);
    if (c.expectedError == DLK_DEV_NOERROR) {
        EXPECT_EQ(result.userId, 0);
        EXPECT_EQ(Sim().OpenSessionCount(), 1u);
    } else {
        EXPECT_EQ(result.userId, -1);
        EXPECT_EQ(result.error, c.expectedError);
        EXPECT_EQ(Sim().OpenSessionCount(), 0u);
        // A failed login leaves the caller's device record as it was.
        const DLK_DEV_DeviceInfoStruct zero{};
        EXPECT_EQ(std::memcmp(&result.info, &zero, sizeof(zero)), 0);
    }
    const auto attempts = Sim().LoginAttempts();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].error, c.expectedError);
    EXPECT_EQ(attempts[0].userId, result.userId);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LoginOutcomeTest,
    ::testing::Values(LoginCaseStruct{"Accepted", 0, true, kPassword, DLK_DEV_NOERROR},
                      LoginCaseStruct{"WrongPassword", 0, true, "wrong", DLK_DEV_PASSWORD_ERROR},
                      LoginCaseStruct{"Locked", DLK_DEV_USER_LOCKED, true, kPassword, DLK_DEV_USER_LOCKED},
                      LoginCaseStruct{"Forced7", 7, true, kPassword, 7},
                      LoginCaseStruct{"Forced47", 47, true, kPassword, 47},
                      LoginCaseStruct{"WrongDeviceType", OKTR_DEVICE_TYPE_ERROR, true, kPassword,
                                      OKTR_DEVICE_TYPE_ERROR},
                      LoginCaseStruct{"ForcedBeatsGoodCredentials", 9001, true, kPassword, 9001},
                      LoginCaseStruct{"UnknownEndpoint", 0, false, kPassword, DLK_DEV_NETWORK_CONNECT_FAILED}),
    [](const ::testing::TestParamInfo<LoginCaseStruct>& info) { return std::string(info.param.name); });

TEST_F(SdkTest, EndpointIsAddressAndPort) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    EXPECT_EQ(Login(kAddress, kPort + 1).error, DLK_DEV_NETWORK_CONNECT_FAILED);
    EXPECT_EQ(Login("10.20.30.41", kPort).error, DLK_DEV_NETWORK_CONNECT_FAILED);
    EXPECT_EQ(Login(kAddress, kPort).userId, 0);
}

TEST_F(SdkTest, WrongUserNameIsAPasswordError) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    EXPECT_EQ(Login(kAddress, kPort, "someone", kPassword).error, DLK_DEV_PASSWORD_ERROR);
}

TEST_F(SdkTest, NullRecordsFailWithParameterError) {
    DLK_DEV_LoginInfoStruct record = MakeLoginRecord(kAddress, kPort, kUser, kPassword);
    DLK_DEV_DeviceInfoStruct info{};
    EXPECT_EQ(DLK_DEV_Login_V40(nullptr, &info), -1);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
    EXPECT_EQ(DLK_DEV_Login_V40(&record, nullptr), -1);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PARAMETER_ERROR);
}

TEST_F(SdkTest, LastLoginRecordIsTheRecordAsReceived) {
    EXPECT_FALSE(Sim().LastLoginRecord().has_value());
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    DLK_DEV_LoginInfoStruct record = MakeLoginRecord(kAddress, kPort, kUser, kPassword);
    record.protocolMode = 2;
    record.enableTls = 1;
    DLK_DEV_DeviceInfoStruct info{};
    ASSERT_EQ(DLK_DEV_Login_V40(&record, &info), 0);

    const auto last = Sim().LastLoginRecord();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(std::memcmp(&*last, &record, sizeof(record)), 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&*last);
    EXPECT_EQ(bytes[285], 0);
    EXPECT_EQ(bytes[286], 2);
    EXPECT_EQ(bytes[287], 1);
    EXPECT_EQ(bytes[130] | (bytes[131] << 8), kPort);  // host byte order on this platform
}

// Every text field filled to its last byte, with no NUL, and the bytes that
// follow each field set: each value must be read whole and alone. The record
// ends an allocation of its exact size so that ASan sees any read past it.
TEST_F(SdkTest, FullLengthFieldsAreReadWholeAndNothingPastThem) {
    const std::string address(DLK_DEV_ADDRESS_LEN, 'a');
    const std::string user(DLK_DEV_USERNAME_LEN, 'u');
    const std::string password(DLK_DEV_PASSWORD_LEN, 'p');
    DevLinkSim::DeviceStruct device;
    device.userName = user;
    device.password = password;
    Sim().SetDevice(address, kPort, device);

    auto record = std::make_unique<DLK_DEV_LoginInfoStruct>(MakeLoginRecord(address, kPort, user, password));
    record->reserved129 = 'X';
    std::memset(record->reserved260, 'Y', sizeof(record->reserved260));
    std::memset(record->reserved288, 'Z', sizeof(record->reserved288));
    auto info = std::make_unique<DLK_DEV_DeviceInfoStruct>();

    EXPECT_EQ(DLK_DEV_Login_V40(record.get(), info.get()), 0);
    const auto attempts = Sim().LoginAttempts();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].address, address);
    EXPECT_EQ(attempts[0].userName, user);
    EXPECT_EQ(attempts[0].password, password);
    ASSERT_EQ(Sim().OpenSessions().size(), 1u);
    EXPECT_EQ(Sim().OpenSessions()[0].address, address);
}

TEST_F(SdkTest, ShortFieldsEndAtTheirNul) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    DLK_DEV_LoginInfoStruct record = MakeLoginRecord(kAddress, kPort, kUser, kPassword);
    // Bytes after the NUL are not part of the value.
    record.userName[std::strlen(kUser) + 1] = 'j';
    DLK_DEV_DeviceInfoStruct info{};
    EXPECT_EQ(DLK_DEV_Login_V40(&record, &info), 0);
    EXPECT_EQ(Sim().LoginAttempts().at(0).userName, kUser);
}

TEST_F(SdkTest, LoginTakesTheProgrammedLatency) {
    DevLinkSim::DeviceStruct device = MakeDevice();
    device.loginLatency = std::chrono::milliseconds(20);
    device.forcedLoginError = 7;
    Sim().SetDevice(kAddress, kPort, device);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Login().error, 7u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST_F(SdkTest, LastErrorIsPerThread) {
    DevLinkSim::DeviceStruct locked = MakeDevice();
    locked.forcedLoginError = DLK_DEV_USER_LOCKED;
    Sim().SetDevice(kAddress, kPort, locked);
    Sim().SetDevice("10.20.30.41", kPort, MakeDevice());

    EXPECT_EQ(Login().error, DLK_DEV_USER_LOCKED);  // thread A
    uint32_t seenBeforeFailing = 99;
    uint32_t ownFailure = 99;
    std::thread threadB([&] {
        seenBeforeFailing = DLK_DEV_GetLastError();
        ownFailure = Login("10.20.30.41", kPort, kUser, "wrong").error;
    });
    threadB.join();
    EXPECT_EQ(seenBeforeFailing, DLK_DEV_NOERROR);
    EXPECT_EQ(ownFailure, DLK_DEV_PASSWORD_ERROR);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_USER_LOCKED);
}

TEST_F(SdkTest, SuccessLeavesTheLastFailureInPlace) {
    Sim().SetDevice(kAddress, kPort, MakeDevice());
    EXPECT_EQ(Login(kAddress, kPort, kUser, "wrong").error, DLK_DEV_PASSWORD_ERROR);
    EXPECT_EQ(Login().userId, 0);
    EXPECT_EQ(DLK_DEV_GetLastError(), DLK_DEV_PASSWORD_ERROR);
}

}  // namespace
}  // namespace DevLinkSdkTest
