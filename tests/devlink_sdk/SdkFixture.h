#pragma once
// Shared set-up of the simulated SDK tests: a clean simulator per test and
// the login record as the library's callers fill it.

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "DevLinkSDK/DevLinkSDK.h"
#include "DevLinkSDK/Simulator.h"

namespace DevLinkSdkTest {

constexpr const char* kAddress = "10.20.30.40";
constexpr uint16_t kPort = 8000;
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "Pa55-word";

// Copies at most the field's size, as the callers do; a value that fills the
// field leaves no NUL.
template <std::size_t N>
void FillField(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

inline DLK_DEV_LoginInfoStruct MakeLoginRecord(const std::string& address, uint16_t port, const std::string& user,
                                               const std::string& password) {
    DLK_DEV_LoginInfoStruct record;
    std::memset(&record, 0, sizeof(record));
    FillField(record.deviceAddress, address);
    record.port = port;
    FillField(record.userName, user);
    FillField(record.password, password);
    return record;
}

struct LoginResultStruct {
    int userId = -1;
    uint32_t error = 0;  // DLK_DEV_GetLastError() after a failure, else 0
    DLK_DEV_DeviceInfoStruct info{};
};

inline LoginResultStruct Login(const DLK_DEV_LoginInfoStruct& record) {
    LoginResultStruct result;
    std::memset(&result.info, 0, sizeof(result.info));
    result.userId = DLK_DEV_Login_V40(&record, &result.info);
    if (result.userId == -1) {
        result.error = DLK_DEV_GetLastError();
    }
    return result;
}

inline LoginResultStruct Login(const std::string& address = kAddress, uint16_t port = kPort,
                               const std::string& user = kUser, const std::string& password = kPassword) {
    return Login(MakeLoginRecord(address, port, user, password));
}

inline DevLinkSim::DeviceStruct MakeDevice() {
    DevLinkSim::DeviceStruct device;
    device.userName = kUser;
    device.password = kPassword;
    return device;
}

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override { Sim().Reset(); }
    void TearDown() override { Sim().Reset(); }

    static DevLinkSim::CSimulator& Sim() { return DevLinkSim::CSimulator::Instance(); }

    // Programs the default device and logs in to it.
    int LoginToDevice(const DevLinkSim::DeviceStruct& device) {
        Sim().SetDevice(kAddress, kPort, device);
        const int userId = Login().userId;
        EXPECT_NE(userId, -1);
        return userId;
    }
};

}  // namespace DevLinkSdkTest
