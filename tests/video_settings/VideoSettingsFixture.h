#pragma once
// Shared pieces of the video-setting tests: record builders, answer bodies
// in the server's shapes, and a fixture that empties the managers around
// each test.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Material/MaterialManager.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/DeviceManager.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace VideoSettingsTest {

using Inventory::ID;

inline void ResetManagers() {
    Inventory::CRecordSettingManage::Instance().UninitManager();
    Inventory::CDeployControlGroupManage::Instance().UninitManager();
    Inventory::CMaterialManager::Instance().UninitManager();
    Inventory::CElementManagerInner::Instance().UninitManager();
    Inventory::CDeviceManager::Instance().UninitManager();
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
}

class CVideoSettingsTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override { ResetManagers(); }
    void TearDown() override {
        CStoreSetUpTest::TearDown();
        ResetManagers();
    }

    Inventory::CRecordSettingManage& Settings() { return Inventory::CRecordSettingManage::Instance(); }
    Inventory::CDeployControlGroupManage& Groups() { return Inventory::CDeployControlGroupManage::Instance(); }
    Inventory::CMaterialManager& Materials() { return Inventory::CMaterialManager::Instance(); }
};

// (sub-system, main, sub) of an error value, to compare without its texts.
inline std::tuple<int, int, int> Numbers(const Wren::Base::Error::ErrorCode& error) {
    return {error.GetSubSystemErrorCode(), error.GetMainError(), error.GetSubError()};
}

inline Inventory::RecordSettingStruct Setting(ID camera, ID recordSet, ID site = 0, int method = 0) {
    Inventory::RecordSettingStruct record;
    record.id_camera_element = camera;
    record.id_record_set = recordSet;
    record.id_workstation = site;
    record.method = method;
    record.is_enable_main = true;
    record.main_storage_media_type = Inventory::kDeviceStorageMedia;
    record.main_record_server_name = "server name";
    return record;
}

// One item of "RecordSettingList/RecordSetting" as the server writes it.
inline std::string SettingItem(ID camera, ID recordSet, ID site, int method = 0, const std::string& extra = "") {
    return R"({"ID":)" + std::to_string(recordSet) + R"(,"CameraElementID":)" + std::to_string(camera) +
           R"(,"SiteID":)" + std::to_string(site) + R"(,"Method":)" + std::to_string(method) +
           R"(,"EnableMainStorage":1,"MainStorage":{"EnableRecordPassback":0,"RecordSettingParam":)"
           R"({"StorageLocationType":1,"RecordServerID":9,"RecordServerName":"rs-)" +
           std::to_string(recordSet) + R"("}})" + extra + "}";
}

inline std::string Join(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        joined += (joined.empty() ? "" : ",") + item;
    }
    return joined;
}

inline Inventory::DeployControlGroupStruct Group(ID id, const std::string& name, std::set<ID> cameras,
                                                 int method = 0) {
    Inventory::DeployControlGroupStruct record;
    record.group_id = id;
    record.name = name;
    record.group_type = 1;
    record.camera_element_ids = std::move(cameras);
    record.method = method;
    return record;
}

inline Inventory::IconStruct Icon(ID id, const std::string& type, const std::string& path, bool custom = false) {
    Inventory::IconStruct icon;
    icon.id = id;
    icon.type_name = type;
    icon.file_path = path;
    icon.is_custom = custom;
    return icon;
}

}  // namespace VideoSettingsTest
