#pragma once
// Fixture, recorders and record builders of the element and camera tests.
//
// One journal receives, in the order they happen, the camera notices (on the
// notification loop) and the resource-update records (on the sender's
// thread). A record's callback first flushes the notification loop, so every
// notice queued before the record was sent lands in the journal before it:
// the journal order is the order in which notices were queued and records
// sent.

#include <gtest/gtest.h>

#include "support/EventJournal.h"
#include "support/NoticeRecorder.h"
#include "support/StoreSetUp.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/ServerManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "support/NotifyLoop.h"

namespace ElementCameraTest {

using Inventory::CCameraElement;
using Inventory::ID;
using Inventory::INVALID_ID;
using Record = ResourceData::IResourceObserver::Param;
using Notice = std::shared_ptr<Inventory::CCameraObserverParam>;

struct Event {
    bool is_record = false;
    Record record;  // is_record
    Notice notice;  // !is_record
};

class CJournal : public InventoryTest::CEventJournal<Event> {
public:
    std::vector<Notice> Notices() const {
        return Select([](const Event& event) { return !event.is_record; },
                      [](const Event& event) { return event.notice; });
    }
    std::vector<Record> Records() const {
        return Select([](const Event& event) { return event.is_record; },
                      [](const Event& event) { return event.record; });
    }
    // One line per event: "notice <camera> <state>" or
    // "record <id> <enum_state> <name> <status> <child_type> <other>".
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Event& event : Events()) {
            if (event.is_record) {
                const Record& r = event.record;
                lines.push_back("record " + r.id + " " + std::to_string(r.enum_state) + " " + r.name + " " +
                                std::to_string(r.online_state) + " " + std::to_string(r.child_type) + " " +
                                r.other_change_info);
            } else {
                lines.push_back("notice " + std::to_string(event.notice->GetVal_id()) + " " +
                                std::to_string(event.notice->GetVal_enumState()));
            }
        }
        return lines;
    }
};

class CCameraRecorder : public Inventory::CCameraObserver {
public:
    explicit CCameraRecorder(CJournal& journal) : m_journal(journal) {}
    void UpdateCameraState(const Param& param) override { m_journal.Add({false, {}, param}); }

private:
    CJournal& m_journal;
};

using InventoryTest::RegistrationText;

// A camera record of the central site, served by no device.
inline Inventory::CameraStruct CameraRecord(ID id, const std::string& name = "camera") {
    Inventory::CameraStruct record;
    record.element_attribute.element_id = id;
    record.element_attribute.name = name;
    record.element_attribute.channel_id = 100 + id;
    record.element_attribute.channel_no = id;
    record.element_attribute.remote_channel_id = 500 + id;
    record.element_attribute.area_id = INVALID_ID;
    return record;
}

// The same camera, served by device `device` of site `site`.
inline Inventory::CameraStruct CameraOfDevice(ID id, ID site, ID device) {
    Inventory::CameraStruct record = CameraRecord(id);
    record.device_attribute.device_id = device;
    record.device_attribute.workstation_id = site;
    return record;
}

inline Inventory::AreaStruct AreaRecord(ID id, ID parent, const std::string& name) {
    Inventory::AreaStruct record;
    record.workstation_id = 0;
    record.id = id;
    record.name = name;
    record.parent_id = parent;
    return record;
}

// Every test starts with empty managers, no registrations, a real clock and
// an idle notification loop, and leaves them so.
class CElementCameraTest : public InventoryTest::CStoreSetUpTest {
protected:
    static constexpr unsigned kParts = InventoryTest::Part::kAreas | InventoryTest::Part::kSites | InventoryTest::Part::kRecordRegistry |
                                       InventoryTest::Part::kDevices | InventoryTest::Part::kServers |
                                       InventoryTest::Part::kInCameraRules;

    void SetUp() override {
        Inventory::CPMXSystermConfigManager::Instance().SetTovikAccount(nullptr);
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = kParts;
        ASSERT_TRUE(SetUpStore(setUp));
    }
    void TearDown() override {
        m_observers.DetachAll();
        Inventory::CPMXSystermConfigManager::Instance().SetTovikAccount(nullptr);
        CStoreSetUpTest::TearDown();
    }

    // A camera whose notices and records (type 1001) go to the journal.
    CCameraElement::Ref Watched(const Inventory::CameraStruct& record) {
        CCameraElement::Ref camera(new CCameraElement(record));
        m_observers.Attach(camera, std::make_shared<CCameraRecorder>(journal));
        ListenTo(1001, camera->GetID());
        return camera;
    }

    void ListenTo(int type, ID id) {
        m_listeners.Listen(type, std::to_string(id), [this](const Record& record) { journal.Add({true, record, nullptr}); });
    }

    // The journal once every queued notice has arrived.
    std::vector<std::string> Settled() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return journal.Lines();
    }

    CJournal journal;

private:
    InventoryTest::CAttachedObservers m_observers;
    InventoryTest::CRecordListeners m_listeners;
};

}  // namespace ElementCameraTest
