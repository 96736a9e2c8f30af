#pragma once
// Fixture and recorders of the area tests.
//
// One journal receives, in the order they happen, the area notices (on the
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

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/AreaManagerData.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/LogCapture.h"
#include "support/NotifyLoop.h"

namespace Inventory {

// Reaches the manager's private tables, for states no public operation makes.
class CAreaManagerTestAccess {
public:
    static void PutEmptyIndexEntry(ID id) {
        AreaManagerData& data = *CAreaManager::Instance().m_data;
        details::IndexWriteLock lock(data.index_mutex);
        data.area_index[id];
    }
};

}  // namespace Inventory

namespace AreaTest {

using Inventory::AreaObserverParam;
using Inventory::CArea;
using Inventory::CAreaManager;
using Inventory::ID;
using Inventory::INVALID_ID;
using Record = ResourceData::IResourceObserver::Param;
using Notice = std::shared_ptr<Inventory::CAreaObserverParam>;

// A notice or a record, as it arrived.
struct Event {
    bool is_record = false;
    Record record;                 // is_record
    Notice notice;                 // !is_record
    std::int32_t record_type = 0;  // the registry the record came through
};

class CJournal : public InventoryTest::CEventJournal<Event> {
public:
    std::vector<Record> Records() const {
        return Select([](const Event& event) { return event.is_record; },
                      [](const Event& event) { return event.record; });
    }
    std::vector<Notice> Notices() const {
        return Select([](const Event& event) { return !event.is_record; },
                      [](const Event& event) { return event.notice; });
    }
    // One line per event: "notice <area> <state> <child>" or
    // "record <id> <enum_state> <child_id> <child_type>".
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Event& event : Events()) {
            if (event.is_record) {
                lines.push_back("record " + event.record.id + " " + std::to_string(event.record.enum_state) + " " +
                                event.record.child_id + " " + std::to_string(event.record.child_type));
            } else {
                lines.push_back("notice " + std::to_string(event.notice->GetVal_idArea()) + " " +
                                std::to_string(event.notice->GetVal_enumState()) + " " +
                                std::to_string(event.notice->GetVal_id_chlid_node()));
            }
        }
        return lines;
    }
};

class CAreaRecorder : public Inventory::CAreaObserver {
public:
    explicit CAreaRecorder(CJournal& journal) : m_journal(journal) {}
    void UpdateAreaState(const Param& param) override { m_journal.Add({false, {}, param, 0}); }

private:
    CJournal& m_journal;
};

inline Inventory::AreaStruct AreaRecord(ID id, ID parent, const std::string& name, ID site = 0) {
    Inventory::AreaStruct record;
    record.workstation_id = site;
    record.id = id;
    record.name = name;
    record.guid = "guid-" + std::to_string(id);
    record.parent_id = parent;
    return record;
}

inline Inventory::WorkStationStruct SiteRecord(ID id) {
    Inventory::LoginParam login;
    login.strLoginAddress = "10.0.0." + std::to_string(id);
    login.uLoginPort = 443;
    return Inventory::WorkStationStruct(id, "guid-site-" + std::to_string(id), login, "site " + std::to_string(id), 8,
                                        {}, "V2.1", true);
}

using InventoryTest::RegistrationText;

// Equal JSON documents (same members and values, whatever the spacing).
inline ::testing::AssertionResult JsonEquals(const std::string& actual, const std::string& expected) {
    Wirelink::CRapidJsonProto left;
    Wirelink::CRapidJsonProto right;
    if (!left.parse(actual)) {
        return ::testing::AssertionFailure() << "not JSON: " << actual;
    }
    if (!right.parse(expected)) {
        return ::testing::AssertionFailure() << "expected text is not JSON: " << expected;
    }
    const std::string a = left.get_str(Wirelink::CRapidJsonProto::kCompact);
    const std::string b = right.get_str(Wirelink::CRapidJsonProto::kCompact);
    if (a != b) {
        return ::testing::AssertionFailure() << a << "\n  is not\n" << b;
    }
    return ::testing::AssertionSuccess();
}

inline std::vector<ID> IdsOf(const std::vector<CArea::Ref>& areas) {
    std::vector<ID> ids;
    for (const CArea::Ref& area : areas) {
        ids.push_back(area ? area->GetID() : INVALID_ID);
    }
    return ids;
}

// The lines of one logger written by the area manager or an area.
inline std::vector<std::string> ManagerLines(const InventoryTest::LogCapture& capture, const std::string& logger) {
    std::vector<std::string> lines;
    for (const std::string& text : capture.Texts(logger)) {
        if (text.find("[CAreaManager::") != std::string::npos || text.find("[CArea::") != std::string::npos) {
            lines.push_back(text);
        }
    }
    return lines;
}

// Every test starts with an empty area manager, no sites, no registrations
// and an idle notification loop, and leaves them so.
class CAreaTest : public InventoryTest::CStoreSetUpTest {
protected:
    static constexpr unsigned kParts = InventoryTest::Part::kAreas | InventoryTest::Part::kSites | InventoryTest::Part::kRecordRegistry;

    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = kParts;
        ASSERT_TRUE(SetUpStore(setUp));
    }
    void TearDown() override {
        m_observers.DetachAll();
        CStoreSetUpTest::TearDown();
    }

    static void Reset() { InventoryTest::ResetStore(kParts); }

    static CAreaManager& Manager() { return CAreaManager::Instance(); }

    // Creates (silently) a chain of records; returns the last area.
    static CArea::Ref Create(ID id, ID parent, const std::string& name, ID site = 0) {
        return Manager().CreateArea(AreaRecord(id, parent, name, site), false);
    }

    // Records the notices of `area` and the records (type 1010) about it.
    void Watch(const CArea::Ref& area) {
        m_observers.Attach(area, std::make_shared<CAreaRecorder>(journal));
        ListenTo(1010, std::to_string(area->GetID()));
    }
    // Records the records of a type and id.
    void ListenTo(std::int32_t type, const std::string& id) {
        m_listeners.Listen(type, id, [this, type](const Record& record) { journal.Add({true, record, nullptr, type}); });
    }
    // Lines of the journal once every queued notice has arrived.
    std::vector<std::string> Settled() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return journal.Lines();
    }

    CJournal journal;

private:
    InventoryTest::CAttachedObservers m_observers;
    InventoryTest::CRecordListeners m_listeners;
};

}  // namespace AreaTest
