#pragma once
// Fixture, recorders and record builders of the element store tests.
//
// One journal of text lines receives, in the order they happen, the element
// notices of the facade (on the notification loop) and the resource-update
// records of the areas and elements watched (on the sender's thread). A
// record's callback first flushes the notification loop, so the journal
// order is the order in which notices were queued and records sent:
//
//   "notice <state> <site> <element> <type>"
//   "area <area> add|del <child> <child type>"
//   "record <id> <enum_state> <other_change_info>"   (element records)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "support/EventJournal.h"
#include "support/NoticeRecorder.h"
#include "support/StoreSetUp.h"
#include "support/NotifyLoop.h"

namespace StoreTest {

using Inventory::CElementManagerInner;
using Inventory::ID;
using Inventory::INVALID_ID;
template <typename Kind>
using Ref = Wren::Base::CScopedRefptr<Kind>;
template <typename Kind>
using RefList = std::vector<Ref<Kind>>;

using CJournal = InventoryTest::CEventJournal<std::string>;

class CNoticeRecorder : public Inventory::CElementManagerObserver {
public:
    explicit CNoticeRecorder(CJournal& journal) : m_journal(journal) {}
    void UpdateElementManagerState(const Param& param) override {
        m_journal.Add("notice " + std::to_string(param->GetVal_enumState()) + " " +
                      std::to_string(param->GetVal_workstation_id()) + " " +
                      std::to_string(param->GetVal_element_id()) + " " + std::to_string(param->GetVal_element_Type()));
    }

private:
    CJournal& m_journal;
};

// The journal line of an element's record, or of an area's element message
// (none for the area's own changes: they are not the store's business).
inline void AddRecordLine(CJournal& journal, const InventoryTest::ResourceRecord& param, bool area) {
    using ChangeKind = ResourceData::IResourceObserver::ChangeKind;
    if (!area) {
        journal.Add("record " + param.id + " " + std::to_string(param.enum_state) + " " + param.other_change_info);
        return;
    }
    if (param.enum_state != ChangeKind::CHILD_ADDED && param.enum_state != ChangeKind::CHILD_REMOVED) {
        return;
    }
    journal.Add("area " + param.id + (param.enum_state == ChangeKind::CHILD_ADDED ? " add " : " del ") + param.child_id +
                " " + std::to_string(param.child_type));
}

// ---- Record builders --------------------------------------------------------------

// A record of the kind: element `id` of `site` in `area`, channel number
// `number`, served by no device unless one is set.
template <typename Record>
Record ElementRecord(ID id, ID site, ID area, std::uint32_t number, comm_method::ResourceType type,
                     bool online = false) {
    Record record;
    record.element_attribute.element_id = id;
    record.element_attribute.name = "element " + std::to_string(id);
    record.element_attribute.area_id = area;
    record.element_attribute.area_name = "area " + std::to_string(area);
    record.element_attribute.channel_no = number;
    record.element_attribute.channel_id = 100 + id;
    record.element_attribute.remote_channel_id = 500 + id;
    record.element_attribute.opcal_no = 900 + id;
    record.element_attribute.element_type = type;
    record.element_attribute.b_online = online;
    record.device_attribute.workstation_id = site;
    return record;
}

inline Inventory::CameraStruct Camera(ID id, ID site, ID area, std::uint32_t number, bool online = false) {
    return ElementRecord<Inventory::CameraStruct>(id, site, area, number, comm_method::RESOURCE_CAMERA, online);
}
inline Inventory::DoorStruct Door(ID id, ID site, ID area, std::uint32_t number, bool online = false) {
    return ElementRecord<Inventory::DoorStruct>(id, site, area, number, comm_method::RESOURCE_DOOR, online);
}
inline Inventory::AlarmInputStruct AlarmInput(ID id, ID site, ID area, std::uint32_t number, bool online = false) {
    return ElementRecord<Inventory::AlarmInputStruct>(id, site, area, number, comm_method::RESOURCE_ALARM_INPUT,
                                                      online);
}
inline Inventory::RadarStruct Radar(ID id, ID site, ID area, std::uint32_t number) {
    return ElementRecord<Inventory::RadarStruct>(id, site, area, number, comm_method::RESOURCE_RADAR);
}
inline Inventory::ElevatorElementStruct Elevator(ID id, ID site, ID area, std::uint32_t number,
                                                 std::vector<ID> floors = {}) {
    auto record =
        ElementRecord<Inventory::ElevatorElementStruct>(id, site, area, number, comm_method::RESOURCE_ELEVATOR);
    for (const ID floor : floors) {
        Inventory::FloorElementStruct entry;
        entry.id = floor;
        record.elevator_attribute.floors.push_back(entry);
    }
    return record;
}
inline Inventory::ThirdPartyElementStruct ThirdParty(ID id, ID site, ID area, std::uint32_t number,
                                                     const std::string& guid = std::string()) {
    auto record = ElementRecord<Inventory::ThirdPartyElementStruct>(id, site, area, number,
                                                                    comm_method::RESOURCE_THIRD_PARTY_ELEMENT);
    record.element_attribute.guid = guid;
    return record;
}
inline Inventory::OtherElementStruct Other(ID id, ID site, ID area, std::uint32_t number,
                                           comm_method::ResourceType type = comm_method::RESOURCE_OTHER_ELEMENT_1004) {
    return ElementRecord<Inventory::OtherElementStruct>(id, site, area, number, type);
}

inline Inventory::Emap EmapRecord(ID id, ID site, std::vector<ID> areas) {
    Inventory::Emap record;
    record.id = id;
    record.workstation_id = site;
    record.area_ids = std::move(areas);
    record.name = "map " + std::to_string(id);
    return record;
}

template <typename Kind>
std::vector<ID> IdsOf(const RefList<Kind>& elements) {
    std::vector<ID> ids;
    for (const auto& element : elements) {
        ids.push_back(element ? element->GetID() : INVALID_ID);
    }
    return ids;
}

// ---- The fixture --------------------------------------------------------------------

// Every test starts with an empty store and area manager, no registrations
// and an idle notification loop, and leaves them so.
class CStoreTest : public InventoryTest::CStoreSetUpTest {
protected:
    static constexpr unsigned kParts = InventoryTest::Part::kElements | InventoryTest::Part::kAboutToDelete |
                                       InventoryTest::Part::kAreas | InventoryTest::Part::kRecordRegistry |
                                       InventoryTest::Part::kDevices | InventoryTest::Part::kInCameraRules;

    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = kParts;
        ASSERT_TRUE(SetUpStore(setUp));
        Inventory::CElementManager::Instance().AddObserver(&m_notices);
    }
    void TearDown() override {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        Inventory::CElementManager::Instance().RemoveObserver(&m_notices);
        CStoreSetUpTest::TearDown();
    }

    static void Reset() { InventoryTest::ResetStore(kParts); }

    static CElementManagerInner& Store() { return CElementManagerInner::Instance(); }

    // An area of `site` below `parent` (INVALID_ID: a root), created silently.
    static void MakeArea(ID id, ID parent, ID site = 0) { ASSERT_TRUE(InventoryTest::HoldArea(id, parent, site)); }

    // The area's element messages and relation records go to the journal.
    void WatchArea(ID area) { Listen(comm_method::RESOURCE_AREA, area, true); }
    // The element's records of `type` go to the journal.
    void WatchRecords(comm_method::ResourceType type, ID element) { Listen(type, element, false); }

    // The journal once every notice queued so far has been delivered.
    std::vector<std::string> Lines() { return journal.Settled(); }

    // Forgets what the journal holds once every notice queued so far has
    // been delivered.
    void Forget() { journal.Forget(); }

    static int LastSubError() { return Wren::Base::Error::GetLastError().GetSubError(); }

    CJournal journal;

private:
    void Listen(comm_method::ResourceType type, ID id, bool area) {
        m_listeners.Listen(type, std::to_string(id),
                           [this, area](const InventoryTest::ResourceRecord& record) {
                               AddRecordLine(journal, record, area);
                           });
    }

    CNoticeRecorder m_notices{journal};
    InventoryTest::CRecordListeners m_listeners;
};

}  // namespace StoreTest
