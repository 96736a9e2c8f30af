#pragma once
// Fixture and recorders of the site tests.
//
// One journal receives, in the order they happen, the resource-update
// records (on the sender's thread) and the notices (on the notification
// loop). A record's callback first flushes the notification loop, so every
// notice queued before the record was sent lands in the journal before it:
// the journal order is the order in which notices were queued and records
// sent.

#include <gtest/gtest.h>

#include "support/EventJournal.h"
#include "support/NoticeRecorder.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Keystone/UserCommonManager.h"
#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/NotifyLoop.h"

namespace WorkStationTest {

using Param = ResourceData::IResourceObserver::Param;
using ManagerNotice = std::shared_ptr<Inventory::CWorkStationManagerObserverParma>;
using SiteNotice = std::shared_ptr<Inventory::CWorkStationObserverParam>;

// What happened, in order: "record", "site notice" or "manager notice".
struct Event {
    std::string kind;
    Param record;
    SiteNotice siteNotice;
    ManagerNotice managerNotice;
};

class CJournal : public InventoryTest::CEventJournal<Event> {
public:
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Event& event : Events()) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }
    std::vector<Param> Records() const {
        return Select([](const Event& event) { return event.kind == "record"; },
                      [](const Event& event) { return event.record; });
    }
    std::vector<SiteNotice> SiteNotices() const {
        return Select([](const Event& event) { return event.kind == "site notice"; },
                      [](const Event& event) { return event.siteNotice; });
    }
    std::vector<ManagerNotice> ManagerNotices() const {
        return Select([](const Event& event) { return event.kind == "manager notice"; },
                      [](const Event& event) { return event.managerNotice; });
    }
};

// Journals the records it is registered for, after the notices queued
// before each.
class CRecordObserver : public InventoryTest::CRecordRecorder {
public:
    explicit CRecordObserver(CJournal& journal, std::string name = "record observer")
        : CRecordRecorder([&journal](const Param& param) { journal.Add({"record", param, nullptr, nullptr}); },
                          InventoryTest::RecordOrder::kAfterQueuedNotices, std::move(name)) {}
};

class CSiteObserver : public Inventory::CWorkStationObserver {
public:
    explicit CSiteObserver(CJournal& journal) : m_journal(journal) {}
    void UpdateWorkStationState(const Param& param) override { m_journal.Add({"site notice", {}, param, nullptr}); }

private:
    CJournal& m_journal;
};

class CManagerObserver : public Inventory::CWorkStationManagerObserver {
public:
    explicit CManagerObserver(CJournal& journal) : m_journal(journal) {}
    void UpdateWorkStationManagerState(const Param& param) override {
        m_journal.Add({"manager notice", {}, nullptr, param});
    }

private:
    CJournal& m_journal;
};

using InventoryTest::RegistrationText;

// Equal JSON documents (same members and values, whatever the spacing).
inline ::testing::AssertionResult JsonEquals(const std::string& actual, const std::string& expected) {
    Wirelink::CRapidJsonProto left;
    Wirelink::CRapidJsonProto right;
    if (!left.parse(actual)) {
        return ::testing::AssertionFailure() << "not JSON: " << actual;
    }
    right.parse(expected);
    const std::string a = left.get_str(Wirelink::CRapidJsonProto::kCompact);
    const std::string b = right.get_str(Wirelink::CRapidJsonProto::kCompact);
    if (a != b) {
        return ::testing::AssertionFailure() << a << " is not " << b;
    }
    return ::testing::AssertionSuccess();
}

inline Inventory::WorkStationStruct SiteRecord(Inventory::ID id, const std::string& name,
                                               std::vector<unsigned int> permissions = {}, bool online = true) {
    Inventory::LoginParam login;
    login.strLoginAddress = "10.0.0." + std::to_string(id);
    login.uLoginPort = 443;
    login.strUserName = "operator";
    return Inventory::WorkStationStruct(id, "guid-" + std::to_string(id), login, name, 8, std::move(permissions),
                                        "V2.1", online);
}

// Every test starts from an empty registry, an empty site store, nobody
// logged in and an idle notification loop, and leaves them so.
class CWorkStationTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        Inventory::CWorkStationManager::Instance().UninitManager();
        Inventory::CResourceUpdateManager::Instance().UninitManager();
        Keystone::CUserCommonManager::Instance().Reset();
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    // Registers `observer` for the records about `id` (decimal, "-1" for the
    // manager's own) under type 11000.
    static void ListenToSite(ResourceData::IResourceObserver& observer, const std::string& id) {
        Inventory::CResourceUpdateManager::Instance().RegisterResourceUpdate(&observer, RegistrationText(11000, id));
    }

    CJournal journal;
};

}  // namespace WorkStationTest
