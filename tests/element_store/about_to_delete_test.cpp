// The about-to-delete manager fed by the store's batch deletions: what each
// kind tells the observers and the registered callbacks, the pending lists
// (replaced per kind, other elements per type), their listing and their
// destruction, and callbacks that call back in or race a removal.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CAboutToDeleteManager;
using Inventory::CAboutToDeleteObserver;
using State = Inventory::AboutToDeleteObserverData::State;
using Keys = CAboutToDeleteManager::ResourceKeyList;

CAboutToDeleteManager& Pending() { return CAboutToDeleteManager::Instance(); }

// What the callbacks received, with the user pointer each call carried.
struct CallbackLog {
    std::mutex mutex;
    std::vector<std::pair<void*, std::string>> calls;

    static void Record(const std::string& text, void* user);
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> texts;
        for (const auto& call : calls) {
            texts.push_back(call.second);
        }
        return texts;
    }
};
CallbackLog g_log;

void CallbackLog::Record(const std::string& text, void* user) {
    std::lock_guard<std::mutex> lock(g_log.mutex);
    g_log.calls.emplace_back(user, text);
}

class CNoticeRecorder : public CAboutToDeleteObserver {
public:
    void UpdateAboutToDeleteState(const Param& param) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.emplace_back(param->GetValstate_type(), param->GetResource_type());
    }
    std::vector<std::pair<State, comm_method::ResourceType>> Notices() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<State, comm_method::ResourceType>> m_notices;
};

class CAboutToDeleteTest : public CStoreTest {
protected:
    void SetUp() override {
        CStoreTest::SetUp();
        MakeArea(5, INVALID_ID, 0);
        ASSERT_TRUE(Pending().AddObserver(&notices));
        {
            std::lock_guard<std::mutex> lock(g_log.mutex);
            g_log.calls.clear();
        }
        Pending().RegisterResourceDelete(&CallbackLog::Record, &userA);
    }
    void TearDown() override {
        Pending().ClearRegisterResourceDelete();
        Pending().RemoveObserver(&notices);
        CStoreTest::TearDown();
    }

    std::vector<std::pair<State, comm_method::ResourceType>> FlushedNotices() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return notices.Notices();
    }

    void DeleteCameras(const std::vector<ID>& ids) {
        for (ID id : ids) {
            Store().CreateCameraElement(Camera(id, 3, 5, id), false);
        }
        Inventory::AreaCountChanges changes;
        Store().BatchDeleteCameraElements(ids, changes);
    }

    CNoticeRecorder notices;
    int userA = 0;
    int userB = 0;
};

TEST_F(CAboutToDeleteTest, EachKindTellsTheObserversAndTheCallbacksItsOwnWay) {
    struct Case {
        const char* kind;
        std::function<void()> createAndDelete;
        State state;
        comm_method::ResourceType noticeType;
        const char* text;  // "" when the callbacks hear nothing
    };
    Inventory::AreaCountChanges changes;
    const Case cases[] = {
        {"cameras",
         [&] {
             for (ID id : {12u, 15u, 40u}) {
                 Store().CreateCameraElement(Camera(id, 0, 5, id), false);
             }
             Store().BatchDeleteCameraElements({12, 15, 40}, changes);
         },
         State::CAMERA_ABOUT_TO_DELETE, comm_method::RESOURCE_NONE, R"({"Elements":{"Type":1001,"IDs":"12,15,40"}})"},
        {"doors",
         [&] {
             Store().CreateDoorElement(Door(21, 0, 5, 1), false);
             Store().BatchDeleteDoorElements({21}, changes);
         },
         State::DOOR_ABOUT_TO_DELETE, comm_method::RESOURCE_NONE, R"({"Elements":{"Type":1002,"IDs":"21"}})"},
        {"radars",
         [&] {
             Store().CreateRadarElement(Radar(22, 0, 5, 1), false);
             Store().BatchDeleteRadarElements({22}, changes);
         },
         State::RADAR_ABOUT_TO_DELETE, comm_method::RESOURCE_NONE, R"({"Elements":{"Type":1006,"IDs":"22"}})"},
        {"elevators",
         [&] {
             Store().CreateElevatorElement(Elevator(23, 0, 5, 1), false);
             Store().BatchDeleteElevatorElements({23}, changes);
         },
         State::ELEVATOR_ABOUT_TO_DELETE, comm_method::RESOURCE_NONE, R"({"Elements":{"Type":1005,"IDs":"23"}})"},
        {"third-party elements",
         [&] {
             Store().CreateThirdPartyElement(ThirdParty(24, 0, 5, 1), false);
             Store().BatchDeleteThirdPartyElements({24}, changes);
         },
         State::THIRD_PARTY_ELEMENT_ABOUT_TO_DELETE, comm_method::RESOURCE_NONE,
         R"({"Elements":{"Type":15000,"IDs":"24"}})"},
        {"alarm inputs",
         [&] {
             Store().CreateAlarmInputElement(AlarmInput(25, 0, 5, 1), false);
             Store().BatchDeleteAlarmInputElements({25}, changes);
         },
         State::ALARM_INPUT_ABOUT_TO_DELETE, comm_method::RESOURCE_NONE, ""},
        {"other elements",
         [&] {
             Store().CreateOtherElement(Other(26, 0, 5, 1, comm_method::RESOURCE_OTHER_ELEMENT_1007), false);
             Store().BatchDeleteOtherElements({{comm_method::RESOURCE_OTHER_ELEMENT_1007, {26}}}, changes);
         },
         State::OTHER_ELEMENT_ABOUT_TO_DELETE, comm_method::RESOURCE_OTHER_ELEMENT_1007, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::size_t noticesBefore = FlushedNotices().size();
        const std::size_t callsBefore = g_log.Texts().size();
        c.createAndDelete();
        const auto all = FlushedNotices();
        ASSERT_EQ(all.size(), noticesBefore + 1);
        EXPECT_EQ(all.back().first, c.state);
        EXPECT_EQ(all.back().second, c.noticeType);
        const auto texts = g_log.Texts();
        if (*c.text == '\0') {
            EXPECT_EQ(texts.size(), callsBefore);
        } else {
            ASSERT_EQ(texts.size(), callsBefore + 1);
            EXPECT_EQ(texts.back(), c.text);
        }
    }
}

TEST_F(CAboutToDeleteTest, CallbacksAreCalledInUserOrderAndReplacedOrRemovedPerUser) {
    void* low = &userA < &userB ? static_cast<void*>(&userA) : static_cast<void*>(&userB);
    void* high = low == &userA ? static_cast<void*>(&userB) : static_cast<void*>(&userA);
    Pending().RegisterResourceDelete(&CallbackLog::Record, high);
    Pending().RegisterResourceDelete(&CallbackLog::Record, low);
    Pending().RegisterResourceDelete(&CallbackLog::Record, nullptr);
    EXPECT_EQ(Pending().RegisteredCallbackCount(), 2u) << "a null user is ignored";
    DeleteCameras({1});
    {
        std::lock_guard<std::mutex> lock(g_log.mutex);
        ASSERT_EQ(g_log.calls.size(), 2u);
        EXPECT_EQ(g_log.calls[0].first, low);
        EXPECT_EQ(g_log.calls[1].first, high);
        g_log.calls.clear();
    }

    static std::atomic<int> replaced{0};
    Pending().RegisterResourceDelete([](const std::string&, void*) { ++replaced; }, high);
    Pending().RegisterResourceDelete(nullptr, low);
    DeleteCameras({2});
    EXPECT_EQ(replaced.load(), 1);
    EXPECT_TRUE(g_log.Texts().empty()) << "the removed callback is not called";
}

TEST_F(CAboutToDeleteTest, ADeletionReplacesWhatItsKindHadPendingAndNothingElse) {
    DeleteCameras({1, 2});
    Store().CreateDoorElement(Door(9, 4, 5, 1), false);
    Store().CreateRadarElement(Radar(8, 4, 5, 1), false);
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteDoorElements({9}, changes);
    Store().BatchDeleteRadarElements({8}, changes);
    DeleteCameras({3});

    Keys keys{{77, 77}};
    EXPECT_TRUE(Pending().GetDeleteResourceByType(comm_method::RESOURCE_CAMERA, keys));
    EXPECT_EQ(keys, (Keys{{77, 77}, {3, 3}})) << "appended; only the second batch of cameras";
    EXPECT_EQ(g_log.Texts().back(), R"({"Elements":{"Type":1001,"IDs":"3"}})");

    struct Case {
        comm_method::ResourceType code;
        bool listed;
        Keys keys;
    };
    const Case cases[] = {
        {comm_method::RESOURCE_DOOR, true, {{4, 9}}},
        {comm_method::RESOURCE_RADAR, true, {{0, 8}}},  // radars carry no site
        {comm_method::RESOURCE_ALARM_INPUT, true, {}},
        {static_cast<comm_method::ResourceType>(2004), true, {}},
        {comm_method::RESOURCE_OTHER_ELEMENT_1004, false, {}},
        {static_cast<comm_method::ResourceType>(4242), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Keys listed;
        EXPECT_EQ(Pending().GetDeleteResourceByType(c.code, listed), c.listed);
        EXPECT_EQ(listed, c.keys);
    }
}

TEST_F(CAboutToDeleteTest, OtherElementsArePendingAndDestroyedPerType) {
    Store().CreateOtherElement(Other(31, 0, 5, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004), false);
    Store().CreateOtherElement(Other(32, 0, 5, 2, comm_method::RESOURCE_OTHER_ELEMENT_1007), false);
    Store().CreateOtherElement(Other(33, 0, 5, 3, comm_method::RESOURCE_OTHER_ELEMENT_1007), false);
    const auto first = Store().FindOtherElementByID(31);
    const auto second = Store().FindOtherElementByID(32);
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteOtherElements({{comm_method::RESOURCE_OTHER_ELEMENT_1004, {31}},
                                      {comm_method::RESOURCE_OTHER_ELEMENT_1007, {32}}},
                                     changes);
    EXPECT_EQ(FlushedNotices(), (std::vector<std::pair<State, comm_method::ResourceType>>{
                                    {State::OTHER_ELEMENT_ABOUT_TO_DELETE, comm_method::RESOURCE_OTHER_ELEMENT_1004},
                                    {State::OTHER_ELEMENT_ABOUT_TO_DELETE, comm_method::RESOURCE_OTHER_ELEMENT_1007}}));

    // A later batch of 1007 leaves what 1004 has pending.
    Store().BatchDeleteOtherElements({{comm_method::RESOURCE_OTHER_ELEMENT_1007, {33}}}, changes);
    EXPECT_EQ(Pending().PendingCount(comm_method::RESOURCE_OTHER_ELEMENT_1004), 1u);
    EXPECT_EQ(Pending().PendingCount(comm_method::RESOURCE_OTHER_ELEMENT_1007), 1u);
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_TRUE(first->IsAlive());
    EXPECT_FALSE(second->IsAlive()) << "replaced, then released late";

    Pending().ExhaustiveDeleteResource(comm_method::RESOURCE_OTHER_ELEMENT_1004);
    EXPECT_TRUE(first->IsAlive()) << "destroyed by a delayed task";
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(Pending().PendingCount(comm_method::RESOURCE_OTHER_ELEMENT_1004), 0u);
    EXPECT_EQ(Pending().PendingCount(comm_method::RESOURCE_OTHER_ELEMENT_1007), 1u);
    Pending().ExhaustiveDeleteResource(comm_method::RESOURCE_OTHER_ELEMENT_1004);  // nothing left: nothing happens
}

TEST_F(CAboutToDeleteTest, ExhaustiveDeletionAndTheStopDestroyWhatIsPending) {
    DeleteCameras({1});
    const auto door = Store().CreateDoorElement(Door(9, 0, 5, 1), false);
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteDoorElements({9}, changes);
    Pending().ExhaustiveDeleteResource(comm_method::RESOURCE_CAMERA);
    Pending().ExhaustiveDeleteResource(comm_method::RESOURCE_CAMERA);
    Keys keys;
    EXPECT_TRUE(Pending().GetDeleteResourceByType(comm_method::RESOURCE_CAMERA, keys));
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(Pending().PendingCount(comm_method::RESOURCE_DOOR), 1u);

    Pending().UninitManager();
    EXPECT_EQ(Pending().PendingCount(comm_method::RESOURCE_DOOR), 0u);
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(door->IsAlive());
    EXPECT_EQ(Pending().RegisteredCallbackCount(), 1u) << "the stop keeps the callbacks";
}

// Calls back into the manager from inside its callback.
void ListPendingCameras(const std::string&, void* user) {
    Keys keys;
    Pending().GetDeleteResourceByType(comm_method::RESOURCE_CAMERA, keys);
    Pending().ExhaustiveDeleteResource(comm_method::RESOURCE_DOOR);
    *static_cast<Keys*>(user) = keys;
    Pending().RegisterResourceDelete(nullptr, user);
}

TEST_F(CAboutToDeleteTest, ACallbackMayCallBackIntoTheManager) {
    Keys seen;
    Pending().RegisterResourceDelete(&ListPendingCameras, &seen);
    DeleteCameras({4, 6});
    EXPECT_EQ(seen, (Keys{{3, 4}, {3, 6}}));
    EXPECT_EQ(Pending().RegisteredCallbackCount(), 1u) << "it removed itself";
}

// Blocks the first call until released; tells when it has started.
struct BlockingCallback {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;

    static void Call(const std::string& text, void* user) {
        auto& self = *static_cast<BlockingCallback*>(user);
        std::unique_lock<std::mutex> lock(self.mutex);
        self.texts.push_back(text);
        self.threads.push_back(std::this_thread::get_id());
        self.started = true;
        self.changed.notify_all();
        self.changed.wait_for(lock, std::chrono::seconds(10), [&] { return self.released; });
    }
    void WaitStarted() {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return started; }));
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST_F(CAboutToDeleteTest, DeletionsDuringACallbackAreNotHeldUpAndAreToldInOrderThread) {
    Pending().ClearRegisterResourceDelete();
    BlockingCallback blocking;
    Pending().RegisterResourceDelete(&BlockingCallback::Call, &blocking);
    Store().CreateCameraElement(Camera(1, 0, 5, 1), false);
    Store().CreateCameraElement(Camera(2, 0, 5, 2), false);
    Store().CreateDoorElement(Door(3, 0, 5, 3), false);
    auto first = std::async(std::launch::async, [&] {
        Inventory::AreaCountChanges changes;
        Store().BatchDeleteCameraElements({1}, changes);
    });
    blocking.WaitStarted();

    // The callback is running with the first batch: the deletions go on.
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteCameraElements({2}, changes);
    Store().BatchDeleteDoorElements({3}, changes);
    Keys keys;
    EXPECT_TRUE(Pending().GetDeleteResourceByType(comm_method::RESOURCE_CAMERA, keys));
    EXPECT_EQ(keys, (Keys{{0, 2}}));

    blocking.Release();
    first.get();
    std::lock_guard<std::mutex> lock(blocking.mutex);
    EXPECT_EQ(blocking.texts, (std::vector<std::string>{R"({"Elements":{"Type":1001,"IDs":"1"}})",
                                                        R"({"Elements":{"Type":1001,"IDs":"2"}})",
                                                        R"({"Elements":{"Type":1002,"IDs":"3"}})"}));
}

TEST_F(CAboutToDeleteTest, ARemovalFromAnotherThreadWaitsForTheCallInProgressThread) {
    BlockingCallback blocking;
    Pending().RegisterResourceDelete(&BlockingCallback::Call, &blocking);
    auto deletion = std::async(std::launch::async, [&] { DeleteCameras({1}); });
    blocking.WaitStarted();

    std::atomic_bool removed{false};
    std::thread remover([&] {
        Pending().RegisterResourceDelete(nullptr, &blocking);
        removed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(removed.load()) << "the callback is still running";
    blocking.Release();
    remover.join();
    deletion.get();
    EXPECT_TRUE(removed.load());
}

}  // namespace
}  // namespace StoreTest
