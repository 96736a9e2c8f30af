// The record-setting manager: one setting per camera, what create, modify and
// the deletions keep, the naming of device storages after the camera's
// device, the element store's deletions, and readers racing that naming.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"
#include "VideoSettingsFixture.h"

namespace VideoSettingsTest {
namespace {

using Inventory::CRecordSetting;
using Inventory::RecordSettingStruct;

// Exercises a store of settings keyed by camera id, through direct calls and through notices of
// deleted cameras. HoldCameraOnDevice() prepares what the naming needs: a device in the device
// manager and a camera in the element store that refers to it by id. A find is not a pure read,
// since it can write the device's name into the stored setting, and it hands out that same shared
// object. Deletion notices come either from a direct call of the observer method or from the
// element store, in which case the notify loop has to be flushed before checking.
class RecordSettingManageTest : public CVideoSettingsTest {
protected:
    // Camera `camera` of the central site on device `device`, named `name`.
    static void HoldCameraOnDevice(ID camera, ID device, const std::string& deviceName) {
        Inventory::EncodeDeviceStruct description;
        description.id = device;
        description.site_id = 0;
        description.name = deviceName;
        Inventory::CDeviceManager::Instance().CreateDevice(description);
        Inventory::CameraStruct record;
        record.element_attribute.element_id = camera;
        record.element_attribute.name = "camera " + std::to_string(camera);
        record.element_attribute.channel_no = camera;
        // This id ties the camera to the device created above; a find follows it from the camera
        // to the device's name.
        record.device_attribute.device_id = device;
        record.device_attribute.workstation_id = 0;
        // A failed ASSERT leaves only this helper. The calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateCameraElement(record, false));
    }
};

TEST_F(RecordSettingManageTest, CreatingAgainReturnsThePreviousSettingWhileFindsSeeTheNewOne) {
    const auto first = Settings().CreateRecordSetting(Setting(5, 50));
    ASSERT_TRUE(first);
    RecordSettingStruct changed = Setting(5, 51);
    changed.main_record_server_name = "new server";
    // The first creation for a camera returns the setting just stored, but a repeated one returns
    // the setting it displaced. Here that is id 50, while 51 is now stored, so a caller who needs
    // the current setting has to find it. The displaced object is replaced and not edited, which
    // keeps it valid for its holders.
    const auto previous = Settings().CreateRecordSetting(changed);
    EXPECT_EQ(previous, first);
    EXPECT_EQ(previous->GetVal_id_record_set(), 50u) << "the previous wrapper keeps its old values";

    const auto found = Settings().FindRecordSettingByCameraID(5);
    ASSERT_TRUE(found);
    EXPECT_NE(found, first);
    EXPECT_EQ(found->GetVal_id_record_set(), 51u);
    EXPECT_EQ(found->GetVal_main_record_server_name(), "new server");
    EXPECT_EQ(Settings().Count(), 1u);
    EXPECT_FALSE(Settings().FindRecordSettingByCameraID(6));
}

TEST_F(RecordSettingManageTest, DeleteBySettingIdRemovesOnlyTheFirstMatchInCameraOrder) {
    // Camera 9 is created before camera 3, so removing 3 shows that the search goes by camera id
    // and not by creation order. Camera 4 comes between them but belongs to site 7, and the site
    // has to match as well.
    Settings().CreateRecordSetting(Setting(9, 5));
    Settings().CreateRecordSetting(Setting(3, 5));
    Settings().CreateRecordSetting(Setting(4, 5, 7));  // same id, other site
    EXPECT_TRUE(Settings().DeleteRecordSetting(5, 0));
    EXPECT_FALSE(Settings().FindRecordSettingByCameraID(3));
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(9));
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(4));
    // True does not mean that something was removed: with no setting 77 the call succeeds and the
    // count stays at 2.
    EXPECT_TRUE(Settings().DeleteRecordSetting(77, 0)) << "no match still succeeds";
    EXPECT_EQ(Settings().Count(), 2u);
}

TEST_F(RecordSettingManageTest, RemoteDeletionKeepsOnlyTheCentralSite) {
    // The third argument is the site. The settings of sites 3 and 9 go, and the two of site 0
    // stay.
    Settings().CreateRecordSetting(Setting(1, 10, 0));
    Settings().CreateRecordSetting(Setting(2, 20, 3));
    Settings().CreateRecordSetting(Setting(3, 30, 9));
    Settings().CreateRecordSetting(Setting(4, 40, 0));
    Settings().DeleteRemoteRecordSettings();
    EXPECT_EQ(Settings().Count(), 2u);
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(1));
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(4));
}

TEST_F(RecordSettingManageTest, AddByCameraRefusesAnInvalidIdOrAnEmptySetting) {
    const auto setting = std::make_shared<CRecordSetting>(Setting(8, 80));
    EXPECT_FALSE(Settings().AddRecordSettingByCameraID(setting, Inventory::INVALID_ID));
    EXPECT_FALSE(Settings().AddRecordSettingByCameraID(nullptr, 8));
    EXPECT_EQ(Settings().Count(), 0u);
    // The setting was built for camera 8 but is stored under 12: the id passed in is the key,
    // whatever the setting itself says. The pointer is stored as given, so the find returns the
    // same object.
    EXPECT_TRUE(Settings().AddRecordSettingByCameraID(setting, 12));
    EXPECT_EQ(Settings().FindRecordSettingByCameraID(12), setting);
    EXPECT_FALSE(Settings().DeleteRecordSettingByCameraID(Inventory::INVALID_ID));
    EXPECT_TRUE(Settings().DeleteRecordSettingByCameraID(12));
    EXPECT_FALSE(Settings().FindRecordSettingByCameraID(12));
}

TEST_F(RecordSettingManageTest, OnlyADeletedCameraNoticeRemovesTheSetting) {
    Settings().CreateRecordSetting(Setting(12, 1));
    using State = Inventory::ElementManagerObserverStates;
    // The observer method is called directly, so its effect can be checked without flushing the
    // loop. Both notices name camera 12, which leaves the state as the only reason for the
    // different results.
    Settings().UpdateElementManagerState(
        Inventory::CElementManagerObserver::Param(Inventory::ElementManagerObserverParam(State::OTHER_ELEMENT_ADD, 0, 12)));
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(12));
    Settings().UpdateElementManagerState(
        Inventory::CElementManagerObserver::Param(Inventory::ElementManagerObserverParam(State::CAMERA_DELETE, 0, 12)));
    EXPECT_FALSE(Settings().FindRecordSettingByCameraID(12));
}

TEST_F(RecordSettingManageTest, ACameraTheElementStoreDeletesLosesItsSetting) {
    HoldCameraOnDevice(12, 70, "nvr");
    Settings().CreateRecordSetting(Setting(12, 1));
    // Camera 13 has a setting but was not put in the element store. Its setting has to outlast the
    // deletion, which names camera 12 alone.
    Settings().CreateRecordSetting(Setting(13, 2));
    Inventory::AreaCountChanges changes;
    ASSERT_TRUE(Inventory::CElementManagerInner::Instance().BatchDeleteCameraElements({12}, changes));
    // The store's deletion reaches the manager as a notice, so the check has to wait until the
    // loop has delivered it.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_FALSE(Settings().FindRecordSettingByCameraID(12));
    EXPECT_TRUE(Settings().FindRecordSettingByCameraID(13));
}

// One row of the naming table. The enabled flag, the medium and the expected name apply to the
// main and the auxiliary storage alike.
struct NamingCase {
    const char* name;
    bool enabled;
    int medium;
    bool cameraHeld;
    const char* expected;
};

class DeviceStorageNamingTest : public RecordSettingManageTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(DeviceStorageNamingTest, DeviceStoragesTakeTheDeviceName) {
    const NamingCase& c = GetParam();
    if (c.cameraHeld) {
        HoldCameraOnDevice(21, 71, "gate recorder");
    }
    RecordSettingStruct record = Setting(21, 1);
    record.is_enable_main = c.enabled;
    record.main_storage_media_type = static_cast<Inventory::StorageMediaType>(c.medium);
    record.is_enable_aux = c.enabled;
    record.aux_storage_media_type = static_cast<Inventory::StorageMediaType>(c.medium);
    // The auxiliary name is set to the text expected when no renaming takes place, so one expected
    // value serves both storages.
    record.aux_record_server_name = "server name";
    // The central storage is enabled and on the device medium, so in the first case nothing but
    // its being central keeps the name "centre".
    record.is_enable_central = true;
    record.central_storage_media_type = Inventory::kDeviceStorageMedia;
    record.central_record_server_name = "centre";
    const auto held = Settings().CreateRecordSetting(record);

    const auto found = Settings().FindRecordSettingByCameraID(21);
    ASSERT_TRUE(found);
    // The find renames the stored object in place, so a pointer kept from the creation sees the
    // device's name too.
    EXPECT_EQ(found, held) << "the stored setting itself is handed out";
    EXPECT_EQ(found->GetVal_main_record_server_name(), c.expected);
    EXPECT_EQ(found->GetVal_aux_record_server_name(), c.expected);
    EXPECT_EQ(found->GetVal_central_record_server_name(), "centre") << "the central storage is never renamed";
}

// The first row meets all three conditions for renaming: storage enabled, medium 2 and camera
// held. The other rows each break one of them and must keep "server name".
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceStorageNamingTest,
    ::testing::Values(NamingCase{"DeviceStorageOfAHeldCamera", true, 2, true, "gate recorder"},
                      NamingCase{"OtherMedium", true, 1, true, "server name"},
                      NamingCase{"StorageDisabled", false, 2, true, "server name"},
                      NamingCase{"CameraNotHeld", true, 2, false, "server name"}),
    [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

TEST_F(RecordSettingManageTest, EmptyQueryFailsWithoutTouchingTheError) {
    std::vector<Inventory::CRecordSettingManage::SettingPtr> list;
    // The three numbers are arbitrary but not zero, so a call that cleared or replaced the error
    // before noticing the missing query would be caught.
    Wren::Base::Error::ErrorCode error(1, 77, 5);
    EXPECT_FALSE(Settings().GetPlayBackRecordSetting(list, error, nullptr));
    EXPECT_EQ(error, Wren::Base::Error::ErrorCode(1, 77, 5));
    EXPECT_TRUE(list.empty());
}

TEST_F(RecordSettingManageTest, ThreadsReadASharedSettingWhileFindsNameItsStorages) {
    HoldCameraOnDevice(30, 72, "yard recorder");
    Settings().CreateRecordSetting(Setting(30, 3));
    const auto shared = Settings().FindRecordSettingByCameraID(30);
    ASSERT_TRUE(shared);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            const std::string name = shared->GetVal_main_record_server_name();
            // The name switches between two values only. Any other text would mean that the reader
            // had seen a string in the middle of being written.
            EXPECT_TRUE(name == "yard recorder" || name == "server name") << name;
        }
    });
    for (int i = 0; i < 300; ++i) {
        // Putting the old name back gives the following find something to write again, so the
        // reader races two writes in each round. The last step of the loop is a find, which is why
        // "yard recorder" is the final name.
        shared->SetVal_main_record_server_name("server name");
        ASSERT_TRUE(Settings().FindRecordSettingByCameraID(30));
    }
    stop = true;
    reader.join();
    EXPECT_EQ(shared->GetVal_main_record_server_name(), "yard recorder");
}

}  // namespace
}  // namespace VideoSettingsTest
