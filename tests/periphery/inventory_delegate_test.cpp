// The delegate through which the business library reaches the model: the
// device key of a camera and the IP-mode login parameters of a device.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Keystone/IInventory.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Util/InventoryDelegate.h"
#include "support/LogCapture.h"
#include "support/NotifyLoop.h"

namespace PeripheryTest {
namespace {

using Inventory::ID;

// Checks what the business library gets from the delegate, and what its calls change in the device
// model. The fixture calls the delegate through the library's interface, and the record builders
// supply the camera and device that the delegate looks up in the managers, so these must be
// created before a call that is to find them. The login parameter parser is also tested by itself,
// on JSON texts with fields left out or no JSON at all. The managers are process-wide, so the
// fixture clears them before and after each test.
constexpr ID kDeviceId = 7;
constexpr int kDeviceType = 2004;

// Files the device under the host workstation, which the tests below look up as site 0. Login
// fields not set here keep the struct's defaults.
Inventory::EncodeDeviceStruct DeviceRecord(ID id, int type, const std::string& password) {
    Inventory::EncodeDeviceStruct device;
    device.id = id;
    device.site_id = Inventory::kHostWorkstationID;
    device.device_type = type;
    device.login_param.strLoginAddress = "10.0.0.1";
    device.login_param.strUserPwd = password;
    return device;
}

// The camera sits in no area, so a test need not create one. Device id and workstation together
// point at the record made by DeviceRecord, so both builders must use the same workstation.
Inventory::CameraStruct CameraOfDevice(ID id, ID device) {
    Inventory::CameraStruct record;
    record.element_attribute.element_id = id;
    record.element_attribute.name = "camera";
    record.element_attribute.area_id = Inventory::INVALID_ID;
    record.device_attribute.device_id = device;
    record.device_attribute.workstation_id = Inventory::kHostWorkstationID;
    return record;
}

class InventoryDelegateTest : public ::testing::Test {
protected:
    // Reset has just shut the element manager down, so it must be started again before a test can
    // create a camera.
    void SetUp() override {
        Reset();
        Inventory::CElementManagerInner::Instance().InitManager();
    }
    void TearDown() override { Reset(); }

    // Clears the cameras before the devices, areas and workstations they refer to, then runs out
    // queued notices and delayed tasks so that none reaches the next test.
    static void Reset() {
        Inventory::CElementManagerInner::Instance().UninitManager();
        Inventory::CDeviceManager::Instance().UninitManager();
        Inventory::CAreaManager::Instance().UnInit();
        Inventory::CWorkStationManager::Instance().UninitManager();
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    Inventory::CInventoryDelegate delegate;
    Keystone::IInventory& business = delegate;  // as the business library calls it
};

TEST_F(InventoryDelegateTest, TheKeyOfAHeldCameraNamesItsDeviceAndTheCallersOwner) {
    Inventory::CDeviceManager::Instance().CreateDevice(DeviceRecord(kDeviceId, kDeviceType, "pw"));
    ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(CameraOfDevice(5, kDeviceId), false));

    // The camera record names only device 7; the type 2004 was given to the device record alone,
    // so the key needs both lookups. The owner 42 is passed through from the caller.
    const Keystone::DeviceKeyStruct key = business.GetDeviceKeyByCameraElement(42, 5);
    EXPECT_EQ(key.owner_id, 42u);
    EXPECT_EQ(key.device_id, kDeviceId);
    EXPECT_EQ(key.device_type, static_cast<std::uint32_t>(kDeviceType));
    EXPECT_EQ(key.reserved, ~std::uint64_t{0});
}

TEST_F(InventoryDelegateTest, AnUnknownCameraGivesTheDefaultKeyWhateverTheOwner) {
    // No camera 5 exists here. The owner 42 is not copied into the key, so a caller can tell a
    // failed lookup by ids with all bits set and a device type of 0.
    const Keystone::DeviceKeyStruct key = business.GetDeviceKeyByCameraElement(42, 5);
    EXPECT_EQ(key.owner_id, 0xFFFFFFFFu);
    EXPECT_EQ(key.device_id, 0xFFFFFFFFu);
    EXPECT_EQ(key.reserved, ~std::uint64_t{0});
    EXPECT_EQ(key.device_type, 0u);
}

// One JSON text and the values expected from it. A missing login mode reads as -1 and a missing
// login port as 65535, which is -1 in 16 bits. LAN ports are 32 bits wide, so a missing one reads
// as 0xFFFFFFFF instead.
struct LoginJsonCase {
    const char* name;
    const char* json;
    int mode;
    const char* address;
    std::uint16_t port;
    bool tls;
    std::vector<std::pair<std::string, std::uint32_t>> lan;
};

class ParseIPModeLoginParamTest : public ::testing::TestWithParam<LoginJsonCase> {};

TEST_P(ParseIPModeLoginParamTest, FillsEachFieldOrItsDefault) {
    const LoginJsonCase& c = GetParam();
    const Inventory::LoginParam login = Inventory::details::ParseIPModeLoginParam(c.json);
    EXPECT_EQ(static_cast<int>(login.enumLoginMode), c.mode);
    EXPECT_EQ(login.strLoginAddress, c.address);
    EXPECT_EQ(login.uLoginPort, c.port);
    EXPECT_EQ(login.enable_tls, c.tls);
    EXPECT_EQ(login.lan_ip_port, c.lan);
    // No case's JSON carries a file transfer port or a server id, so these two must come out as 0
    // and empty each time.
    EXPECT_EQ(login.file_transfer_port, 0);
    EXPECT_TRUE(login.strLoginServerID.empty());
}

// Incomplete LAN entries are kept, not dropped: an entry with only an IP gets the port 0xFFFFFFFF,
// and one with only a port gets an empty address. Text that is not JSON gives the same defaults as
// missing fields, with no error to the caller. GoogleTest builds test names from the case names,
// so these must be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIPModeLoginParamTest,
    ::testing::Values(
        LoginJsonCase{"Complete",
                      R"({"LoginParam":{"LoginMode":0,"LoginAddress":"10.2.0.9","LoginPort":8000,"UserName":"u",)"
                      R"("UserPwd":"p","EnableTls":true,"LanIpPort":[{"IP":"192.168.0.2","Port":8001},)"
                      R"({"IP":"192.168.0.3","Port":8002}]}})",
                      0, "10.2.0.9", 8000, true, {{"192.168.0.2", 8001}, {"192.168.0.3", 8002}}},
        LoginJsonCase{"NoPortGives65535AndNoTlsFlagMeansOff", R"({"LoginParam":{"LoginMode":0,"LoginAddress":"a"}})",
                      0, "a", 65535, false, {}},
        LoginJsonCase{"LanEntryWithoutPort", R"({"LoginParam":{"LanIpPort":[{"IP":"x"},{"Port":5}]}})", -1, "", 65535,
                      false, {{"x", 0xFFFFFFFFu}, {"", 5}}},
        LoginJsonCase{"NotJson", "LoginParam=1", -1, "", 65535, false, {}}),
    [](const ::testing::TestParamInfo<LoginJsonCase>& info) { return std::string(info.param.name); });

TEST_F(InventoryDelegateTest, IPModeParametersReachAHeldDeviceOfLoginModeZeroWithoutBeingLogged) {
    Inventory::CDeviceManager::Instance().CreateDevice(DeviceRecord(kDeviceId, kDeviceType, "old-pw"));
    std::uint32_t deviceId = kDeviceId;
    // Capturing starts before the call, so that lines logged while the parameters are parsed and
    // applied are seen. The password is a distinctive text, so finding it in a line can only mean
    // that it was logged.
    InventoryTest::LogCapture capture;
    business.SetIPModeLoginParam(
        deviceId, R"({"LoginParam":{"LoginMode":0,"LoginAddress":"10.9.9.9","LoginPort":8000,"UserName":"admin",)"
                  R"("UserPwd":"delegate-secret-7"}})");

    // Reads the result from the device manager, not through the delegate, to show that the held
    // device itself changed. Its password was "old-pw" before.
    const auto device = Inventory::CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(0, kDeviceId);
    ASSERT_TRUE(device);
    const auto login = device->GetLoginParam();
    EXPECT_EQ(login->GetVal_strLoginAddress(), "10.9.9.9");
    EXPECT_EQ(login->GetVal_uLoginPort(), 8000);
    EXPECT_EQ(login->GetVal_strUserPwd(), "delegate-secret-7");
    EXPECT_TRUE(capture.NoLineContains("delegate-secret-7"));
}

TEST_F(InventoryDelegateTest, IPModeParametersForAnUnknownDeviceChangeNothing) {
    std::uint32_t deviceId = 99;
    business.SetIPModeLoginParam(deviceId, R"({"LoginParam":{"LoginMode":0}})");
    // Fails if the call were to create the device it could not find.
    EXPECT_FALSE(Inventory::CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(0, 99));
    EXPECT_EQ(deviceId, 99u);
}

TEST_F(InventoryDelegateTest, InterfaceReservationLeavesItsOutputAsPassed) {
    std::string out = "kept";
    business.InterfaceReservation("anything", out);
    EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace PeripheryTest
