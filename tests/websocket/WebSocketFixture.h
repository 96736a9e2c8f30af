#pragma once
// Fixture and helpers of the websocket tests: an empty model (store, areas,
// devices, servers), the update loop running, pushed messages delivered
// through the websocket message manager and waited for, and a recorder of
// the resource status manager's notices.
//
//   Deliver(R"({"Msg":{"Data":{...}}})", 4);   // runs the task, flushes notices
//   EXPECT_EQ(statusNotices.Count(), 1u);

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/ServerManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WebSocket/MessageLoopForUpdate.h"
#include "WebSocket/ResourceStatusManager.h"
#include "WebSocket/WebSockMessMgr.h"
#include "support/NoticeRecorder.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace WebSocketTest {

using Inventory::CElementManagerInner;
using Inventory::ID;
using Inventory::INVALID_ID;

// Records the status notices in arrival order (on the notification loop).
class CStatusNotices
    : public InventoryTest::CNoticeRecorder<Inventory::CResourceStatusManagerObserver,
                                            std::shared_ptr<Inventory::CResourceStatusManagerObserverParam>> {
    void UpdateResourceStatusManagerState(const Param& param) override { Add(param.GetNotice()); }
};

// {"Msg":{"Data":<data>}}
inline std::string Pushed(const std::string& data) { return R"({"Msg":{"Data":)" + data + "}}"; }

template <typename Record>
Record ElementRecord(ID id, ID site, ID area, comm_method::ResourceType type, bool online = false) {
    Record record;
    record.element_attribute.element_id = id;
    record.element_attribute.name = "element " + std::to_string(id);
    record.element_attribute.area_id = area;
    record.element_attribute.channel_no = id;
    record.element_attribute.channel_id = 100 + id;
    record.element_attribute.remote_channel_id = 500 + id;
    record.element_attribute.element_type = type;
    record.element_attribute.b_online = online;
    record.device_attribute.workstation_id = site;
    return record;
}

// The area-update messages sent to the plug-ins (the work-station records of
// kind 8 whose text names "AreaUpdateFinish").
inline bool NamesAreaUpdate(const InventoryTest::ResourceRecord& record) {
    return record.other_change_info.find("AreaUpdateFinish") != std::string::npos;
}

class CWebSocketTest : public InventoryTest::CStoreSetUpTest {
protected:
    static constexpr ID kRootArea = 1;
    static constexpr ID kAreaA = 11;
    static constexpr ID kAreaB = 12;

    static constexpr unsigned kParts = InventoryTest::Part::kElements | InventoryTest::Part::kAboutToDelete |
                                       InventoryTest::Part::kAreas | InventoryTest::Part::kRecordRegistry |
                                       InventoryTest::Part::kDevices;

    void SetUp() override {
        ResetVersions();
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = kParts;
        ASSERT_TRUE(SetUpStore(setUp));
        Inventory::CMessageLoopForUpdate::Instance().Start();
        Inventory::CResourceStatusManager::Instance().AddObserver(&statusNotices);
        MakeArea(kRootArea, INVALID_ID);
        MakeArea(kAreaA, kRootArea);
        MakeArea(kAreaB, kRootArea);
        areaMessages.emplace(&NamesAreaUpdate, "websocket test area messages");
    }
    void TearDown() override {
        EXPECT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        Inventory::CResourceStatusManager::Instance().RemoveObserver(&statusNotices);
        areaMessages.reset();
        ResetVersions();
        CStoreSetUpTest::TearDown();
    }

    static void ResetVersions() {
        Inventory::CResourceStatusManager::Instance().SetPMXStatusVersion(0);
        Inventory::CResourceStatusManager::Instance().SetCenterVersion(0xFFFFFFFF);
    }

    static void MakeArea(ID id, ID parent, ID site = 0) { ASSERT_TRUE(InventoryTest::HoldArea(id, parent, site)); }

    static Inventory::CElementManagerInner& Store() { return CElementManagerInner::Instance(); }

    static void AddCamera(ID id, ID area, bool online = false, ID site = 0) {
        ASSERT_TRUE(Store().CreateCameraElement(
            ElementRecord<Inventory::CameraStruct>(id, site, area, comm_method::RESOURCE_CAMERA, online), false));
    }
    static void AddDoor(ID id, ID area, bool online = false) {
        ASSERT_TRUE(Store().CreateDoorElement(
            ElementRecord<Inventory::DoorStruct>(id, 0, area, comm_method::RESOURCE_DOOR, online), false));
    }
    // A zone of alarm sub-system 80.
    static void AddAlarmInput(ID id, ID area) {
        auto record = ElementRecord<Inventory::AlarmInputStruct>(id, 0, area, comm_method::RESOURCE_ALARM_INPUT);
        record.alarm_input_attribute.related_alarm_host_arm = 80;
        ASSERT_TRUE(Store().CreateAlarmInputElement(record, false));
    }
    static void AddRadar(ID id, ID area) {
        ASSERT_TRUE(Store().CreateRadarElement(
            ElementRecord<Inventory::RadarStruct>(id, 0, area, comm_method::RESOURCE_RADAR), false));
    }
    static void AddOther(ID id, ID area, comm_method::ResourceType type) {
        ASSERT_TRUE(Store().CreateOtherElement(ElementRecord<Inventory::OtherElementStruct>(id, 0, area, type), false));
    }
    static void AddDevice(ID id, ID site = 0, int category = 2001) {
        Inventory::EncodeDeviceStruct device;
        device.id = id;
        device.site_id = site;
        device.name = "device " + std::to_string(id);
        device.device_type = category;
        Inventory::CDeviceManager::Instance().CreateDevice(device);
    }

    static bool CameraOnline(ID id) { return Store().FindCameraElementByID(id)->IsOnline(); }

    // Hands the message to the manager as the framework would, then waits
    // until its task has run and its notices have been delivered.
    static void Deliver(const std::string& text, int msgType, int websocketType = 1) {
        Inventory::CWebSockMessMgr::Instance().OnWebSocketMessageCallback(text, msgType, websocketType);
        ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    }

    CStatusNotices statusNotices;
    // Registered once the registry is emptied.
    std::optional<InventoryTest::CAreaUpdateMessages> areaMessages;
};

}  // namespace WebSocketTest
