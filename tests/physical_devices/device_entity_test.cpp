// The device entity: what a modification changes, logs out and announces,
// the online flag, the login parameters of the address mode, the camera
// element standing for the device, and the getters of its live state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "WrenBase/Error.h"

namespace PhysicalDevicesTest {
namespace {

using Inventory::AbstractDeviceObserverStates;
using Inventory::DeviceManagerObserverStates;

class DeviceEntityTest : public DeviceModelTest {
protected:
    void SetUp() override {
        DeviceModelTest::SetUp();
        held = Description(7, 0, "gate recorder");
        held.ovlink_protocol_version = "v2";
        device = Create(held);
        ASSERT_TRUE(device);
        device->AddObserver(&deviceNotices);
        TakeManagerNotices();
    }

    void TearDown() override {
        device->RemoveObserver(&deviceNotices);
        device = nullptr;
        DeviceModelTest::TearDown();
    }

    std::vector<CDeviceNotices::Param> DeviceNotices() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return deviceNotices.All();
    }

    EncodeDeviceStruct held;
    CDevice::Ref device;
    CDeviceNotices deviceNotices;
};

struct ModifyCase {
    const char* name;
    void (*change)(EncodeDeviceStruct&);
    bool announced;  // a state-5 notice
    bool loggedOut;  // the session closed, with a state-4 notice
};

class DeviceModifyTest : public DeviceEntityTest, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(DeviceModifyTest, AModificationAnnouncesAndLogsOutOnlyWhatMatters) {
    device->SetUserID(41);
    EncodeDeviceStruct next = held;
    GetParam().change(next);

    ASSERT_TRUE(device->ModifyBasicInfo(next));
    ASSERT_TRUE(FlushLoginLoop());

    // A logout is announced first (state 4), then the change (state 5).
    const auto notices = DeviceNotices();
    const std::size_t logoutNotices = GetParam().loggedOut ? 1 : 0;
    ASSERT_EQ(notices.size(), logoutNotices + (GetParam().announced ? 1 : 0));
    if (GetParam().loggedOut) {
        EXPECT_EQ(notices[0]->GetVal_enumState(), AbstractDeviceObserverStates::DEVICE_LOGGED_OUT);
    }
    if (GetParam().announced) {
        const auto& change = notices[logoutNotices];
        EXPECT_EQ(change->GetVal_enumState(), AbstractDeviceObserverStates::DEVICE_BASIC_INFO_CHANGED);
        EXPECT_EQ(change->GetVal_idDevice(), 7u);
        EXPECT_EQ(change->GetVal_workstation_id(), 0u);
        EXPECT_EQ(change->GetVal_strName(), next.name);
        EXPECT_EQ(change->GetVal_struLoginParam()->GetVal_strUserPwd(), next.login_param.strUserPwd);
        EXPECT_EQ(change->GetVal_device_type(), comm_method::RESOURCE_ENCODE_DEVICE);
    }
    const auto logouts = DevLinkSim::CSimulator::Instance().Logouts();
    if (GetParam().loggedOut) {
        ASSERT_EQ(logouts.size(), 1u);
        EXPECT_EQ(logouts[0].userId, 41);
        EXPECT_FALSE(device->IsLogin());
    } else {
        EXPECT_TRUE(logouts.empty());
        EXPECT_EQ(device->GetUserID(), 41);
    }
    // The description is taken whatever was announced.
    EXPECT_EQ(device->GetName(), next.name);
    EXPECT_EQ(device->GetSN(), next.serial_number);
    EXPECT_TRUE(TakeManagerNotices().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DeviceModifyTest,
    ::testing::Values(
        ModifyCase{"PasswordOnly", [](EncodeDeviceStruct& d) { d.login_param.strUserPwd = "new-pw"; }, true, true},
        ModifyCase{"Port", [](EncodeDeviceStruct& d) { d.login_param.uLoginPort = 8443; }, true, true},
        ModifyCase{"Name", [](EncodeDeviceStruct& d) { d.name = "yard recorder"; }, true, false},
        ModifyCase{"NewOvlinkVersion", [](EncodeDeviceStruct& d) { d.ovlink_protocol_version = "v3"; }, true, false},
        ModifyCase{"EmptyOvlinkVersion", [](EncodeDeviceStruct& d) { d.ovlink_protocol_version.clear(); }, false,
                   false},
        ModifyCase{"SerialNumberOnly", [](EncodeDeviceStruct& d) { d.serial_number = "SN-9"; }, false, false},
        ModifyCase{"TlsOnly", [](EncodeDeviceStruct& d) { d.login_param.enable_tls = true; }, false, false}),
    [](const ::testing::TestParamInfo<ModifyCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceEntityTest, ADeviceTurningVisibleIsAnnouncedByTheManagerOnly) {
    EncodeDeviceStruct placeholder = Description(9, 0, "placeholder", false, 2002);
    CDevice::Ref hidden = Create(placeholder);
    ASSERT_TRUE(hidden);
    CDeviceNotices hiddenNotices;
    hidden->AddObserver(&hiddenNotices);
    EXPECT_TRUE(TakeManagerNotices().empty());  // an invisible device is not announced

    EncodeDeviceStruct downloaded = Description(9, 0, "door controller", true, 2002);
    ASSERT_TRUE(hidden->ModifyBasicInfo(downloaded));

    const auto notices = TakeManagerNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->GetVal_state(), DeviceManagerObserverStates::DEVICE_ADDED);
    EXPECT_EQ(notices[0]->GetVal_device_id(), 9u);
    EXPECT_EQ(notices[0]->GetVal_camera_id(), 0xFFFFFFFFu);
    EXPECT_EQ(notices[0]->GetDeviceType(), static_cast<comm_method::ResourceType>(2002));
    EXPECT_EQ(hiddenNotices.Count(), 0u);
    EXPECT_TRUE(hidden->IsVisible());
    hidden->RemoveObserver(&hiddenNotices);
}

TEST_F(DeviceEntityTest, ADeviceThatLeftTheModelRefusesAModification) {
    device->MarkNotAlive();
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
    EncodeDeviceStruct next = held;
    next.name = "renamed";

    EXPECT_FALSE(device->ModifyBasicInfo(next));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 2);
    EXPECT_EQ(device->GetName(), "gate recorder");
    EXPECT_TRUE(DeviceNotices().empty());
}

TEST_F(DeviceEntityTest, OnlyAChangedOnlineFlagIsAnnounced) {
    device->SetOnlineStatus(false);  // as created
    device->SetOnlineStatus(true);
    device->SetOnlineStatus(true);
    device->SetOnlineStatus(false);

    const auto notices = DeviceNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetVal_enumState(), AbstractDeviceObserverStates::DEVICE_ONLINE);
    EXPECT_EQ(notices[1]->GetVal_enumState(), AbstractDeviceObserverStates::DEVICE_OFFLINE);
    EXPECT_EQ(notices[1]->GetVal_idDevice(), 7u);
    EXPECT_FALSE(device->bIsOnline());
}

TEST_F(DeviceEntityTest, TheAddressModeTakesNewLoginParametersAndClosesTheOldSession) {
    device->SetUserID(12);
    Inventory::LoginParam moved = held.login_param;
    moved.strLoginAddress = "10.9.9.9";

    device->SetIPModeLoginParam(nullptr);
    EXPECT_EQ(device->GetIPAddress(), held.login_param.strLoginAddress);

    device->SetIPModeLoginParam(std::make_shared<Inventory::CLoginParam>(moved));
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_EQ(device->GetIPAddress(), "10.9.9.9");
    EXPECT_FALSE(device->IsLogin());
    ASSERT_EQ(DevLinkSim::CSimulator::Instance().Logouts().size(), 1u);
}

TEST_F(DeviceEntityTest, AResolvingLoginModeKeepsItsLoginParameters) {
    EncodeDeviceStruct resolving = Description(8);
    resolving.login_param.enumLoginMode = Inventory::LOGIN_MODE_RESOLUTION_SERVER;
    CDevice::Ref other = Create(resolving);
    Inventory::LoginParam moved = resolving.login_param;
    moved.enumLoginMode = Inventory::LOGIN_MODE_ADDRESS;
    moved.strLoginAddress = "10.9.9.9";

    other->SetIPModeLoginParam(std::make_shared<Inventory::CLoginParam>(moved));
    EXPECT_EQ(other->GetIPAddress(), resolving.login_param.strLoginAddress);
    EXPECT_EQ(other->GetLoginParam()->GetVal_enumLoginMode(), Inventory::LOGIN_MODE_RESOLUTION_SERVER);
}

struct CodeFormatCase {
    int code;
    const char* name;
};

class CodeFormatTest : public ::testing::TestWithParam<CodeFormatCase> {};

TEST_P(CodeFormatTest, TheCodeFormatNamesItsCharacterSet) {
    EXPECT_EQ(CDevice::CodeFormatName(GetParam().code), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeFormatTest,
                         ::testing::Values(CodeFormatCase{-1, ""}, CodeFormatCase{0, "GB2312"},
                                           CodeFormatCase{1, "GB2312"}, CodeFormatCase{2, "GBK"},
                                           CodeFormatCase{3, "BIG5"}, CodeFormatCase{4, "Shift_JIS"},
                                           CodeFormatCase{5, "EUC-KR"}, CodeFormatCase{6, "UTF-8"},
                                           CodeFormatCase{7, "ISO8859-1"}, CodeFormatCase{14, "ISO8859-8"},
                                           CodeFormatCase{21, "ISO8859-15"}, CodeFormatCase{22, ""}));

TEST_F(DeviceEntityTest, TheLoginDataIsWhatTheGettersReport) {
    EXPECT_FALSE(device->IsLogin());
    EXPECT_EQ(device->GetSDKStrCodeFormat(), "GB2312");  // code 0 before any login

    Inventory::DeviceLoginDataStruct data;
    data.user_id = 0;  // a valid handle
    data.sdk_code_format = 6;
    data.start_achan_no = 1;
    data.start_dchan_no = 33;
    data.achan_count = 4;
    data.dchan_count = 16;
    data.zchan_count = 1;
    device->SetLoginData(data);

    EXPECT_TRUE(device->IsLogin());
    EXPECT_EQ(device->GetSDKStrCodeFormat(), "UTF-8");
    EXPECT_EQ(device->GetStartDChanNo(), 33u);
    EXPECT_EQ(device->GetChanCount(), 21);
}

TEST_F(DeviceEntityTest, TheDeviceCameraIsBuiltOnceWithTheDevicesIdentity) {
    held.online = true;
    held.device_class = 3;
    ASSERT_TRUE(device->ModifyBasicInfo(held));

    const auto first = device->GetCameraElement();
    const auto second = device->GetCameraElement();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->GetID(), 7u + 2000000u);
    EXPECT_EQ(first->GetName(), "gate recorder");
    EXPECT_EQ(first->GetGuid(), "dev-7");
    EXPECT_EQ(first->GetDeviceID(), 7u);
    EXPECT_EQ(first->GetChannelNo(), 0xFFFFFFFFu);
    EXPECT_EQ(first->GetChannelType(), 4999);
    EXPECT_TRUE(first->IsOnline());
    EXPECT_EQ(first->GetElementType(), comm_method::RESOURCE_CAMERA);
}

TEST_F(DeviceEntityTest, ExtensionGettersShareTheStoredRecordOrGiveADefaultOne) {
    EXPECT_FALSE(device->GetAccessControlExtend()->GetVal_b_support_liveview());

    EncodeDeviceStruct controller = Description(11, 0, "", true, 2002);
    controller.access_controller_extend = std::make_shared<Inventory::AccessControllerExtend>();
    controller.access_controller_extend->iBatteryStatus = 3;
    CDevice::Ref held2 = Create(controller);
    const auto extend = held2->GetAccessControlExtend();
    EXPECT_EQ(extend->GetVal_iBatteryStatus(), 3);
    EXPECT_EQ(extend->GetDataPtr().get(), controller.access_controller_extend.get());
    EXPECT_EQ(held2->GetVideoIntercomExtend()->GetVal_available_door_num(), 0u);
}

TEST_F(DeviceEntityTest, PermissionsAndElementMarksAreAnswered) {
    held.permission = {3, 9, 12};
    ASSERT_TRUE(device->ModifyBasicInfo(held));
    EXPECT_TRUE(device->HasPermission(9));
    EXPECT_FALSE(device->HasPermission(4));
    std::vector<unsigned int> codes{99};
    device->GetPermission(codes);
    EXPECT_EQ(codes, (std::vector<unsigned int>{3, 9, 12}));

    EXPECT_FALSE(device->IsElementDownload(comm_method::RESOURCE_DOOR));
    device->SetElementDownloadSucc(comm_method::RESOURCE_DOOR);
    EXPECT_TRUE(device->IsElementDownload(comm_method::RESOURCE_DOOR));
    EXPECT_FALSE(device->IsElementDownload(comm_method::RESOURCE_CAMERA));
}

TEST_F(DeviceEntityTest, ALostConnectionIsAnnouncedToThePhysicalInventoryObserversOnce) {
    class CPhysicalNotices : public InventoryTest::CNoticeRecorder<Inventory::CPhysicalInventoryObserver> {
    public:
        void UpdatePhysicalInventoryState(const Param& param) override { Add(param); }
    } physical;
    Inventory::CPhysicalInventory::Instance().AddObserver(&physical);
    device->SetConnectedStatus(true, 0);
    device->SetConnectedStatus(false, 2);
    device->SetConnectedStatus(false, 2);
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    Inventory::CPhysicalInventory::Instance().RemoveObserver(&physical);

    const auto notices = physical.All();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetVal_enumState(), Inventory::PhysicalInventoryObserverStates::ENCODE_DEVICE_ONLINE);
    EXPECT_EQ(notices[1]->GetVal_enumState(), Inventory::PhysicalInventoryObserverStates::ENCODE_DEVICE_OFFLINE);
    EXPECT_EQ(notices[1]->GetVal_resource_id(), 7u);
    EXPECT_EQ(device->GetConnectExceptType(), 2);
}

}  // namespace
}  // namespace PhysicalDevicesTest
