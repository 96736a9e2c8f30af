// One site: its record, its notices on the notification loop and its
// resource-update records, notice first.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WorkStationFixture.h"

namespace {

using namespace WorkStationTest;
using Inventory::CWorkStation;
using Inventory::CWorkStationManager;
using Inventory::CWorkStationObserverParam;
using SiteRef = Wren::Base::CScopedRefptr<CWorkStation>;

// Both listeners write into one journal, so a test can check the order across the two channels.
// The record listener is keyed by the site's id as text, the form in which records carry it.
class CSiteTest : public CWorkStationTest {
protected:
    // A free-standing site (not in the manager) with both listeners on it.
    SiteRef MakeSite(Inventory::ID id, const std::string& name, std::vector<unsigned int> permissions = {},
                     bool online = true) {
        SiteRef site(new CWorkStation(SiteRecord(id, name, std::move(permissions), online)));
        EXPECT_TRUE(site->AddObserver(&siteObserver));
        ListenToSite(recordObserver, std::to_string(id));
        return site;
    }

    // siteObserver comes off while it and the sites still exist. A test may have taken it off
    // already, as the concurrent one does, so a second RemoveObserver() on the same site must be
    // harmless.
    void TearDown() override {
        for (const SiteRef& site : sites) {
            site->RemoveObserver(&siteObserver);
        }
        CWorkStationTest::TearDown();
    }

    // The second reference kept in sites makes the site outlive the test body. A test that needs
    // its own reference to be the last must construct the site directly.
    SiteRef Site(Inventory::ID id, const std::string& name, std::vector<unsigned int> permissions = {},
                 bool online = true) {
        sites.push_back(MakeSite(id, name, std::move(permissions), online));
        return sites.back();
    }

    // Waits for the notification loop first, so that events already posted are in the journal,
    // then returns what it holds so far. This empties nothing: tests go on to ask journal.Kinds()
    // about the same events, and a later call sees the earlier events too.
    std::vector<Event> Flushed() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return journal.Events();
    }

    CSiteObserver siteObserver{journal};
    CRecordObserver recordObserver{journal};
    std::vector<SiteRef> sites;
};

TEST_F(CSiteTest, TheConstructorCopiesTheRecordAndRegistersThePermissions) {
    SiteRef site = Site(3, "north", {797, 12});
    EXPECT_EQ(site->GetWorkStationID(), 3u);
    EXPECT_EQ(site->GetGuid(), "guid-3");
    EXPECT_EQ(site->GetName(), "north");
    EXPECT_EQ(site->GetTimeZones(), 8);
    EXPECT_EQ(site->GetSoftVersion(), "V2.1");
    EXPECT_TRUE(site->IsOnline());
    EXPECT_FALSE(site->IsHostWorkstation());
    EXPECT_EQ(site->GetLoginParam()->GetVal_strLoginAddress(), "10.0.0.3");
    EXPECT_TRUE(site->HasPermission(12));
    EXPECT_FALSE(site->HasPermission(13));
    // Starts with other codes in it, so the comparison below also shows that GetPermission()
    // replaces the caller's vector and does not append: the result is 797, 12 and not 1, 2, 3,
    // 797, 12.
    std::vector<unsigned int> codes{1, 2, 3};
    site->GetPermission(codes);
    EXPECT_EQ(codes, (std::vector<unsigned int>{797, 12}));
    EXPECT_FALSE(site->IsThirdPartyConfiged());
    EXPECT_FALSE(site->IsThirdPartyConfigChanged());

    // The test never adds the site to the manager, yet the manager answers for site 3 and code 12:
    // constructing the site is enough to register its permissions.
    EXPECT_TRUE(CWorkStationManager::Instance().CheckPermission(comm_method::RESOURCE_WORKSTATION, 3, 12));
    EXPECT_TRUE(Flushed().empty()) << "construction announces nothing";
}

TEST_F(CSiteTest, TheLoginParametersAreHandedOutAsACopy) {
    SiteRef site = Site(3, "north");
    auto copy = site->GetLoginParam();
    copy->SetVal_strLoginAddress("changed");
    EXPECT_EQ(site->GetLoginParam()->GetVal_strLoginAddress(), "10.0.0.3");
}

TEST_F(CSiteTest, ANewNameIsAnnouncedByANoticeAndThenARecord) {
    SiteRef site = Site(3, "north");
    EXPECT_TRUE(site->SetWorkStationName("south"));
    EXPECT_EQ(site->GetName(), "south");

    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"site notice", "record"}));
    const auto& notice = events[0].siteNotice;
    EXPECT_EQ(notice->GetVal_workstation_id(), 3u);
    EXPECT_EQ(notice->GetVal_enum_state(), CWorkStationObserverParam::State::NAME_CHANGE);
    EXPECT_EQ(notice->GetVal_workstation_name(), "south");
    EXPECT_EQ(notice->GetVal_area_id(), Inventory::INVALID_ID);
    const Param& record = events[1].record;
    EXPECT_EQ(record.id, "3");
    EXPECT_EQ(record.enum_state, 2);
    EXPECT_EQ(record.name, "south");
    EXPECT_EQ(record.online_state, 1);
    EXPECT_EQ(record.child_id, "");
    EXPECT_EQ(record.child_type, 1001);
    EXPECT_EQ(record.other_change_info, "");
}

TEST_F(CSiteTest, TheSameNameSendsNothingAndASiteNoLongerAliveRefusesEveryName) {
    SiteRef site = Site(3, "north");
    // Returns true although nothing is sent: the result tells whether the name was accepted, not
    // whether it changed.
    EXPECT_TRUE(site->SetWorkStationName("north"));
    EXPECT_TRUE(Flushed().empty());

    site->MarkNotAlive();
    EXPECT_FALSE(site->SetWorkStationName("south"));
    EXPECT_EQ(site->GetName(), "north");
    EXPECT_TRUE(Flushed().empty());
}

TEST_F(CSiteTest, EachRealChangeOfTheOnlineStateSendsOneNoticeAndOneRecord) {
    SiteRef site = Site(3, "north", {}, true);
    site->SetNetworkStatus(true);
    EXPECT_TRUE(Flushed().empty());

    // Two of these three calls change the state: online to offline, offline again, then back to
    // online. In the records that shows as online_state 2 and then 1.
    site->SetNetworkStatus(false);
    site->SetNetworkStatus(false);
    site->SetNetworkStatus(true);

    EXPECT_EQ(journal.Kinds(), (std::vector<std::string>{"site notice", "record", "site notice", "record"}));
    for (const auto& notice : journal.SiteNotices()) {
        EXPECT_EQ(notice->GetVal_enum_state(), CWorkStationObserverParam::State::NETWORK_STATUS_CHANGE);
        EXPECT_EQ(notice->GetVal_workstation_id(), 3u);
    }
    const auto records = journal.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].enum_state, 1);
    EXPECT_EQ(records[0].online_state, 2);
    EXPECT_EQ(records[1].online_state, 1);
    EXPECT_TRUE(site->IsOnline());
}

TEST_F(CSiteTest, RootAreaMessagesCarryTheAreaAsTheChild) {
    SiteRef site = Site(3, "north");
    Inventory::AreaStruct area;
    area.id = 7;
    area.workstation_id = 3;
    site->CreateAreaSendMsg(area);
    EXPECT_TRUE(site->DeleteAreaSendMsg(7));

    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"site notice", "record", "site notice", "record"}));
    struct Expected {
        CWorkStationObserverParam::State state;
        int enumState;
    };
    // In sending order, so entry i belongs to events 2 * i (notice) and 2 * i + 1 (record): the
    // delete, i = 1, is read from events 2 and 3.
    const Expected expected[] = {{CWorkStationObserverParam::State::AREA_CREATE, 3},
                                 {CWorkStationObserverParam::State::AREA_DELETE, 4}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& notice = events[2 * i].siteNotice;
        EXPECT_EQ(notice->GetVal_workstation_id(), 3u);
        EXPECT_EQ(notice->GetVal_enum_state(), expected[i].state);
        EXPECT_EQ(notice->GetVal_area_id(), 7u);
        const Param& record = events[2 * i + 1].record;
        EXPECT_EQ(record.id, "3");
        EXPECT_EQ(record.enum_state, expected[i].enumState);
        EXPECT_EQ(record.child_id, "7");
        EXPECT_EQ(record.child_type, 1010);
        EXPECT_EQ(record.name, "");
    }
}

TEST_F(CSiteTest, AReplacedTopAreaListIsAnnouncedWithItsJsonFlag) {
    SiteRef site = Site(0, "central");
    EXPECT_TRUE(site->SetTopAreaInfoSendMsg());

    const auto events = Flushed();
    ASSERT_EQ(journal.Kinds(), (std::vector<std::string>{"site notice", "record"}));
    EXPECT_EQ(events[0].siteNotice->GetVal_enum_state(), CWorkStationObserverParam::State::TOP_AREA_CHANGE);
    EXPECT_EQ(events[1].record.id, "0");
    EXPECT_EQ(events[1].record.enum_state, 8);
    EXPECT_TRUE(JsonEquals(events[1].record.other_change_info, R"({"isTopAreaChanged":1})"));
}

TEST_F(CSiteTest, ModifyBasicInforReplacesTheRecordButKeepsGuidAndPermissions) {
    SiteRef site = Site(3, "north", {12}, true);
    // Apart from the id, each field checked below differs from the current record, so it is shown
    // as either taken over or ignored: the new guid and permission 99 must leave no trace.
    Inventory::WorkStationStruct next = SiteRecord(3, "south", {99}, false);
    next.guid = "another guid";
    next.login_param.strLoginAddress = "10.9.9.9";
    next.time_zones = -5;
    next.soft_version = "V3.0";

    site->ModifyBasicInfor(next);

    EXPECT_EQ(site->GetName(), "south");
    EXPECT_FALSE(site->IsOnline());
    EXPECT_EQ(site->GetLoginParam()->GetVal_strLoginAddress(), "10.9.9.9");
    EXPECT_EQ(site->GetTimeZones(), -5);
    EXPECT_EQ(site->GetSoftVersion(), "V3.0");
    EXPECT_EQ(site->GetGuid(), "guid-3");
    std::vector<unsigned int> codes;
    site->GetPermission(codes);
    EXPECT_EQ(codes, std::vector<unsigned int>{12});

    // Called for its wait alone; the notices are read from the journal afterwards. Five fields
    // have changed, but only the name and the online state send a notice, name first.
    Flushed();
    const auto notices = journal.SiteNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->GetVal_enum_state(), CWorkStationObserverParam::State::NAME_CHANGE);
    EXPECT_EQ(notices[1]->GetVal_enum_state(), CWorkStationObserverParam::State::NETWORK_STATUS_CHANGE);
}

TEST_F(CSiteTest, TheConfigurationChangedFlagIsSetOnlyByANotQuietChangeToTrueAndNeverCleared) {
    // One call of SetThirdPartyConfiged() and the two flags expected right after it. The steps of
    // a case share one site: in the fourth case the first step sets both flags, the second clears
    // only the configured one and the third changes nothing.
    struct Step {
        bool configured;
        bool quiet;
        bool configuredAfter;
        bool changedAfter;
    };
    const std::vector<std::vector<Step>> cases = {
        {{true, false, true, true}},
        {{true, true, true, false}},
        {{true, true, true, false}, {true, false, true, false}},  // already true: no change
        {{true, false, true, true}, {false, false, false, true}, {false, true, false, true}},
        {{false, false, false, false}},
    };
    Inventory::ID id = 10;
    for (const auto& steps : cases) {
        SCOPED_TRACE(id);
        // A new site for each case, because the changed flag cannot be taken back once set. The
        // post-increment leaves the trace above with the id of the site under test.
        SiteRef site(new CWorkStation(SiteRecord(id++, "site")));
        for (const Step& step : steps) {
            site->SetThirdPartyConfiged(step.configured, step.quiet);
            EXPECT_EQ(site->IsThirdPartyConfiged(), step.configuredAfter);
            EXPECT_EQ(site->IsThirdPartyConfigChanged(), step.changedAfter);
        }
    }
    EXPECT_TRUE(Flushed().empty()) << "the site itself announces no configuration change";
}

TEST_F(CSiteTest, ConcurrentReadsWhileTheRecordIsModified) {
    SiteRef site = Site(3, "name-0");
    site->RemoveObserver(&siteObserver);
    std::atomic_bool stop{false};
    std::vector<std::thread> readers;
    std::atomic_int reads{0};
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const std::string name = site->GetName();
                // Each name the writer sets begins with name-, so a half-replaced string could
                // show here. The calls below whose results are dropped are there only to run
                // against the writer.
                EXPECT_EQ(name.rfind("name-", 0), 0u);
                EXPECT_FALSE(site->GetLoginParam()->GetVal_strLoginAddress().empty());
                EXPECT_FALSE(site->GetSoftVersion().empty());
                std::vector<unsigned int> codes;
                site->GetPermission(codes);
                site->IsOnline();
                site->GetTimeZones();
                ++reads;
            }
        });
    }
    for (int round = 1; round <= 300; ++round) {
        Inventory::WorkStationStruct next = SiteRecord(3, "name-" + std::to_string(round), {}, round % 2 == 0);
        next.login_param.strLoginAddress = "host-" + std::to_string(round) + ".example.invalid";
        // 32 characters do not fit the usual small-string buffers, so each round replaces heap
        // memory that an unlocked reader could still be copying from.
        next.soft_version = std::string(32, static_cast<char>('a' + round % 26));
        site->ModifyBasicInfor(next);
        site->SetTimeZones(round);
    }
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(site->GetName(), "name-300");
}

// Told of a change, it waits until released and then reads the site back
// through the pointer it registered with.
class CReadingBackObserver : public Inventory::CWorkStationObserver {
public:
    explicit CReadingBackObserver(CWorkStation* site) : m_site(site) {}

    void UpdateWorkStationState(const Param&) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        // Waiting gives up the mutex, which lets WaitEntered() and Release() take it. The
        // predicate covers both a spurious wake-up and a Release() that came first. There is no
        // time limit: the delivering thread stays here until released.
        m_changed.wait(lock, [this] { return m_released; });
        nameReadBack = m_site->GetName();
    }
    bool WaitEntered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    std::string nameReadBack;

private:
    // A plain pointer, since a counted reference here would keep the site alive and the case under
    // test could not arise.
    CWorkStation* const m_site;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
};

// The last reference to a site goes while one of its notices is being
// delivered: the site's data must outlive that call (a sanitizer flags the
// read of freed data otherwise).
TEST_F(CSiteTest, ASiteGoingAwayKeepsItsDataForTheNoticeBeingDelivered) {
    // Constructed directly and not through Site(), whose stored reference would keep this one from
    // being the last.
    SiteRef site(new CWorkStation(SiteRecord(4, "west")));
    CReadingBackObserver observer(site.get());
    ASSERT_TRUE(site->AddObserver(&observer));
    // Negating the current state makes this a real change whatever the record started with, and
    // only a real change sends a notice.
    site->SetNetworkStatus(!site->IsOnline());
    ASSERT_TRUE(observer.WaitEntered());

    // Dropped on its own thread because the destructor may block until the delivery ends, while
    // the delivery ends only after Release() below. Doing both on one thread could wait for ever.
    std::thread lastHolder([&site] { site = SiteRef(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the destructor is under way
    observer.Release();
    lastHolder.join();
    EXPECT_EQ(observer.nameReadBack, "west");
}

}  // namespace
