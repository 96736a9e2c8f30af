// The device IP manager: the device's reaction to the SDK's connection
// events, and the re-login pass over lost devices (host names resolved
// again) and over storage servers an exception logged out. Passes are run
// directly, without the thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "support/LogCapture.h"

namespace DeviceLoginTest {
namespace {

constexpr std::uint32_t kLost = 0x8000;
constexpr std::uint32_t kRestored = 0x8017;
constexpr const char* kHost = "recorder.site";

class CCameraNotices : public InventoryTest::CNoticeRecorder<Inventory::CCameraObserver> {
    void UpdateCameraState(const Param& param) override { Add(param); }
};

class ReloginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        Inventory::CElementManagerInner::Instance().UninitManager();
    }
    void TearDown() override {
        if (m_camera) {
            m_camera->RemoveObserver(&cameraNotices);
            m_camera = nullptr;
        }
        if (m_device) {
            m_device->RemoveObserver(&deviceNotices);
            m_device = nullptr;
        }
        Inventory::CElementManagerInner::Instance().UninitManager();
        LoginTest::TearDown();
    }

    // A device configured by host name, logged in at `resolved`, with one
    // camera element, both observed.
    CDevice::Ref LoggedInByHostName(ID id, const std::string& resolved) {
        EXPECT_TRUE(Hosts().SetAddresses(kHost, {resolved}));
        Sim().SetDevice(resolved, kPort, SimDevice());
        m_device = Create(Description(id, kHost));
        Wren::Base::Error::ErrorCode err;
        EXPECT_NE(m_device->Login(err), -1);
        EXPECT_EQ(Addresses().GetIP(id), resolved);
        AddCamera(id);
        return m_device;
    }

    void AddCamera(ID device) {
        Inventory::CameraStruct record;
        record.element_attribute.element_id = 500 + device;
        record.element_attribute.element_type = comm_method::RESOURCE_CAMERA;
        record.device_attribute.device_id = device;
        record.device_attribute.workstation_id = Inventory::kHostWorkstationID;
        m_camera = Inventory::CElementManagerInner::Instance().CreateCameraElement(record, false);
        ASSERT_TRUE(m_camera);
        m_camera->AddObserver(&cameraNotices);
        m_device->AddObserver(&deviceNotices);
    }

    CCameraNotices cameraNotices;
    CDeviceNotices deviceNotices;

private:
    CDevice::Ref m_device;
    Wren::Base::CScopedRefptr<Inventory::CCameraElement> m_camera;
};

TEST_F(ReloginTest, ALostConnectionListsOnlyADeviceReachedElsewhereAndTellsTheCamerasOnce) {
    const CDevice::Ref device = LoggedInByHostName(1, "10.2.0.9");
    device->SetSDKCallBack(kLost);
    device->SetSDKCallBack(kLost);
    EXPECT_EQ(device->GetConnectExceptType(), 2);
    EXPECT_TRUE(Addresses().IsNeedLoginID(1));
    EXPECT_EQ(cameraNotices.States(), std::vector<int>{5}) << "a second loss tells the cameras nothing new";

    const CDevice::Ref direct = Create(Description(2, "10.0.0.5"));
    Sim().SetDevice("10.0.0.5", kPort, SimDevice());
    Wren::Base::Error::ErrorCode err;
    ASSERT_EQ(direct->Login(err), 1);
    direct->SetSDKCallBack(kLost);
    EXPECT_EQ(direct->GetConnectExceptType(), 2);
    EXPECT_FALSE(Addresses().IsNeedLoginID(2)) << "its own address: the SDK reconnects it";
}

TEST_F(ReloginTest, ARestoredConnectionAnnouncesTheDeviceAndTakesItOffTheList) {
    const CDevice::Ref device = LoggedInByHostName(1, "10.2.0.9");
    deviceNotices.Forget();
    device->SetSDKCallBack(kRestored);  // from exception type 0: the cameras hear nothing
    EXPECT_EQ(cameraNotices.States(), std::vector<int>{});
    std::vector<int> states = deviceNotices.States();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), 2);

    device->SetSDKCallBack(kLost);
    ASSERT_TRUE(Addresses().IsNeedLoginID(1));
    device->SetSDKCallBack(kRestored);
    EXPECT_FALSE(Addresses().IsNeedLoginID(1));
    EXPECT_EQ(device->GetConnectExceptType(), 0);
    EXPECT_EQ(cameraNotices.States(), (std::vector<int>{5, 4}));
    device->SetSDKCallBack(0x8003);  // another event: nothing
    EXPECT_EQ(cameraNotices.States(), (std::vector<int>{5, 4}));
}

TEST_F(ReloginTest, APassLogsInAgainOnlyWhenTheHostNameMovedAndEndsRetriesThatCannotHelp) {
    struct Case {
        const char* what;
        std::string nowResolves;
        std::uint32_t forcedError;  // of the device at the new address
        bool reloggedIn;
        bool stillListed;
    };
    const std::vector<Case> cases = {
        {"same address", "10.2.0.9", 0, false, true},
        {"moved, login succeeds", "10.3.0.1", 0, true, false},
        {"moved, user locked", "10.3.0.1", 153, false, false},
        {"moved, unreachable", "10.3.0.1", 7, false, true},
    };
    ID id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const CDevice::Ref device = LoggedInByHostName(++id, "10.2.0.9");
        device->SetSDKCallBack(kLost);
        ASSERT_TRUE(Addresses().IsNeedLoginID(id));
        const std::size_t logoutsBefore = Sim().Logouts().size();
        auto moved = SimDevice();
        moved.forcedLoginError = c.forcedError;
        if (c.nowResolves != "10.2.0.9") {
            Sim().SetDevice(c.nowResolves, kPort, moved);
        }
        ASSERT_TRUE(Hosts().SetAddresses(kHost, {c.nowResolves}));

        EXPECT_TRUE(Addresses().Run());

        const bool relogged = c.nowResolves != "10.2.0.9";
        EXPECT_EQ(Sim().Logouts().size(), logoutsBefore + (relogged ? 1 : 0));
        EXPECT_EQ(device->IsLogin(), c.reloggedIn || !relogged);
        EXPECT_EQ(Addresses().IsNeedLoginID(id), c.stillListed);
        if (c.reloggedIn) {
            EXPECT_EQ(Addresses().GetIP(id), "10.3.0.1");
            const std::vector<int> states = cameraNotices.States();
            ASSERT_FALSE(states.empty());
            EXPECT_EQ(states.back(), 4) << "the cameras hear that the device is back";
        }
    }
}

TEST_F(ReloginTest, ANumericAddressStaysListedAndIsNeverLoggedInByThePass) {
    Sim().SetDevice("10.0.0.5", kPort, SimDevice());
    const CDevice::Ref device = Create(Description(1, "10.0.0.5"));
    Addresses().AddIP(1, "192.168.1.5");  // its last login went through a LAN address
    device->SetSDKCallBack(kLost);
    ASSERT_TRUE(Addresses().IsNeedLoginID(1));
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(Addresses().Run());
    }
    EXPECT_TRUE(Sim().LoginAttempts().empty());
    EXPECT_TRUE(Addresses().IsNeedLoginID(1));
}

TEST_F(ReloginTest, AHostNameThatResolvesToNothingIsLoggedAndRetried) {
    const CDevice::Ref device = LoggedInByHostName(1, "10.2.0.9");
    device->SetSDKCallBack(kLost);
    ASSERT_TRUE(Hosts().SetAddresses(kHost, {}));
    InventoryTest::LogCapture capture;
    EXPECT_TRUE(Addresses().Run());
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "[Run]Failed to GetAddressByName, error code: 2119, address: recorder.site"));
    EXPECT_TRUE(Addresses().IsNeedLoginID(1));
}

TEST_F(ReloginTest, StorageServersLoggedOutByAnExceptionAreRetriedUntilTheyLogInOrCannot) {
    struct Case {
        const char* what;
        std::uint32_t forcedError;
        bool listedAfter;
    };
    const std::vector<Case> cases = {
        {"logs in", 0, false},
        {"wrong password", 1, false},
        {"wrong device type", 2100, false},
        {"unreachable", 7, true},
    };
    ID id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        const std::string address = "10.5.0." + std::to_string(id - 100);
        auto device = SimDevice();
        device.forcedLoginError = c.forcedError;
        Sim().SetDevice(address, kPort, device);
        Inventory::StorageServerStruct record;
        record.id = id;
        record.workstation_id = Inventory::kHostWorkstationID;
        record.str_name = "archive";
        record.struLoginParam = Description(id, address).login_param;
        const auto server = Servers().CreateStorageServer(record);
        Servers().AddExceptionLogoutServer(server);

        EXPECT_TRUE(Addresses().Run());

        std::vector<CStorageServer::Ref> listed;
        Servers().GetAllExceptionLogoutServer(listed);
        EXPECT_EQ(!listed.empty() && listed.back().get() == server.get(), c.listedAfter);
        EXPECT_EQ(server->IsLogin(), c.forcedError == 0);
        Servers().DeleteExceptionLogoutServerByID(id);
    }
}

}  // namespace
}  // namespace DeviceLoginTest
