// The resource-update registry: tables per type and id, registration and
// unregistration, synchronous delivery in registration order, log lines, and
// unregistration against deliveries in flight on other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"
#include "WorkStationFixture.h"
#include "support/LogCapture.h"

namespace {

using Inventory::CResourceUpdateManager;
using Param = ResourceData::IResourceObserver::Param;
using WorkStationTest::RegistrationText;

// Appends "<name>:<id>:<enum_state>" to a shared list for every record.
class CNamedObserver : public ResourceData::IResourceObserver {
public:
    CNamedObserver(std::string name, std::vector<std::string>& calls) : m_name(std::move(name)), m_calls(calls) {}

    void UpdateResourceInfos(const Param& param) override {
        threads.push_back(std::this_thread::get_id());
        m_calls.push_back(m_name + ":" + param.id + ":" + std::to_string(param.enum_state));
        if (onCall) {
            onCall(param);
        }
    }
    std::string GetObjectName() override { return m_name; }

    std::function<void(const Param&)> onCall;
    std::vector<std::thread::id> threads;

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

Param RecordAbout(const std::string& id, int enumState = 2) {
    Param record;
    record.id = id;
    record.enum_state = enumState;
    return record;
}

class CResourceUpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Registry().UninitManager(); }
    void TearDown() override { Registry().UninitManager(); }

    static CResourceUpdateManager& Registry() { return CResourceUpdateManager::Instance(); }

    void Deliver(const std::string& id, ResourceData::ResourceType type, int enumState = 2) {
        Registry().UpdateResourceInfo(RecordAbout(id, enumState), type);
    }

    std::vector<std::string> calls;
};

TEST_F(CResourceUpdateManagerTest, RecordDefaultsAreThoseEverySenderStartsFrom) {
    const Param record;
    EXPECT_EQ(record.id, "");
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.online_state, 1);
    EXPECT_EQ(record.child_id, "");
    EXPECT_EQ(record.child_type, 1001);
    EXPECT_EQ(record.other_change_info, "");
}

TEST_F(CResourceUpdateManagerTest, DeliversSynchronouslyInRegistrationOrderToTheObserversOfTheId) {
    CNamedObserver first("first", calls);
    CNamedObserver second("second", calls);
    CNamedObserver elsewhere("elsewhere", calls);
    Registry().RegisterResourceUpdate(&second, RegistrationText(1001, "5"));
    Registry().RegisterResourceUpdate(&first, RegistrationText(1001, "5"));
    Registry().RegisterResourceUpdate(&elsewhere, RegistrationText(1001, "6"));

    Deliver("5", comm_method::RESOURCE_CAMERA);

    EXPECT_EQ(calls, (std::vector<std::string>{"second:5:2", "first:5:2"}));
    ASSERT_EQ(first.threads.size(), 1u);
    EXPECT_EQ(first.threads[0], std::this_thread::get_id());
}

TEST_F(CResourceUpdateManagerTest, ATwiceRegisteredObserverIsCalledTwiceAndOneUnregistrationRemovesBoth) {
    CNamedObserver observer("twice", calls);
    Registry().RegisterResourceUpdate(&observer, RegistrationText(1001, "5"));
    Registry().RegisterResourceUpdate(&observer, RegistrationText(1001, "5"));
    EXPECT_FALSE(Registry().NotHasCameraObserver(5));

    Deliver("5", comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(calls.size(), 2u);

    Registry().RegisterResourceUpdate(&observer, RegistrationText(1001, "5", false));
    EXPECT_TRUE(Registry().NotHasCameraObserver(5));
    Deliver("5", comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(calls.size(), 2u);
}

// Which registrations a record of type 11000 about "-1" reaches.
struct SiteTableCase {
    int type;
    const char* id;
    bool reached;
};

TEST_F(CResourceUpdateManagerTest, TheWorkStationTypesShareOneTable) {
    const SiteTableCase cases[] = {
        {11000, "-1", true},       {11001, "-1", true},  {11002, "-1", true},
        {11000, "4294967295", true}, {11000, "0", false}, {1010, "-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.id);
        calls.clear();
        CNamedObserver observer("site", calls);
        Registry().RegisterResourceUpdate(&observer, RegistrationText(c.type, c.id));
        Deliver("-1", comm_method::RESOURCE_WORKSTATION);
        EXPECT_EQ(calls.size(), c.reached ? 1u : 0u);
        Registry().RegisterResourceUpdate(&observer, RegistrationText(c.type, c.id, false));
    }
}

TEST_F(CResourceUpdateManagerTest, AllViewGroupRecordsReachTheViewGroupTableUnderTheInvalidId) {
    CNamedObserver byType16001("16001", calls);
    CNamedObserver byType16002("16002", calls);
    CNamedObserver oneGroup("group 3", calls);
    Registry().RegisterResourceUpdate(&byType16001, RegistrationText(16001, "-1"));
    Registry().RegisterResourceUpdate(&byType16002, RegistrationText(16002, "77"));
    Registry().RegisterResourceUpdate(&oneGroup, RegistrationText(16001, "3"));

    Deliver("3", comm_method::RESOURCE_VIEW_GROUP_ALL);

    EXPECT_EQ(calls, (std::vector<std::string>{"16001:3:2", "16002:3:2"}));
}

TEST_F(CResourceUpdateManagerTest, TypesWithoutATableAndMalformedRequestsRegisterNothing) {
    struct Case {
        const char* what;
        std::string request;
        ResourceData::ResourceType deliveredAs;
        const char* deliveredId;
    };
    const Case cases[] = {
        {"alarm input", RegistrationText(1003, "5"), comm_method::RESOURCE_ALARM_INPUT, "5"},
        {"empty object", "{}", comm_method::RESOURCE_CAMERA, "0"},
        {"not JSON", "ResourceType=1001", comm_method::RESOURCE_CAMERA, "0"},
        {"no IsRegister", R"({"ResourceType":1001,"ID":"5"})", comm_method::RESOURCE_CAMERA, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        CNamedObserver observer("o", calls);
        Registry().RegisterResourceUpdate(&observer, c.request);
        Deliver(c.deliveredId, c.deliveredAs);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(CResourceUpdateManagerTest, ANonNumericIdFilesTheObserverUnderZero) {
    CNamedObserver observer("abc", calls);
    Registry().RegisterResourceUpdate(&observer, RegistrationText(1001, "abc"));
    EXPECT_FALSE(Registry().NotHasCameraObserver(0));
    Deliver("0", comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CResourceUpdateManagerTest, UnregisteringWhatIsNotRegisteredChangesNothing) {
    CNamedObserver kept("kept", calls);
    CNamedObserver stranger("stranger", calls);
    Registry().RegisterResourceUpdate(&kept, RegistrationText(1010, "8"));
    Registry().RegisterResourceUpdate(&stranger, RegistrationText(1010, "8", false));
    Registry().RegisterResourceUpdate(&stranger, RegistrationText(1010, "9", false));
    Registry().RegisterResourceUpdate(nullptr, RegistrationText(1010, "8", false));

    EXPECT_FALSE(Registry().NotHasAreaObserver(8));
    EXPECT_TRUE(Registry().NotHasAreaObserver(9));
    Deliver("8", comm_method::RESOURCE_AREA);
    EXPECT_EQ(calls, std::vector<std::string>{"kept:8:2"});
}

TEST_F(CResourceUpdateManagerTest, MultiRegistrationFilesEachObserverUnderItsId) {
    CNamedObserver a("a", calls);
    CNamedObserver b("b", calls);
    const std::map<std::string, ResourceData::IResourceObserver*> observers{
        {"1", &a}, {"2", &b}, {"3", nullptr}};
    Registry().RegisterMultResourceUpdate(observers, R"({"ResourceType":1010,"IsRegister":true,"ID":"9"})");

    EXPECT_FALSE(Registry().NotHasAreaObserver(1));
    EXPECT_FALSE(Registry().NotHasAreaObserver(2));
    EXPECT_TRUE(Registry().NotHasAreaObserver(3));
    EXPECT_TRUE(Registry().NotHasAreaObserver(9)) << "the ID key is not read";

    Registry().RegisterMultResourceUpdate(observers, R"({"ResourceType":1010,"IsRegister":false})");
    EXPECT_TRUE(Registry().NotHasAreaObserver(1));
    EXPECT_TRUE(Registry().NotHasAreaObserver(2));
}

TEST_F(CResourceUpdateManagerTest, MultiRegistrationWithAnEmptyMapOrTheAllViewGroupsTypeChangesNothing) {
    CNamedObserver a("a", calls);
    Registry().RegisterMultResourceUpdate({}, R"({"ResourceType":1001,"IsRegister":true})");
    Registry().RegisterMultResourceUpdate({{"4", &a}}, R"({"ResourceType":16002,"IsRegister":true})");
    Deliver("4", comm_method::RESOURCE_VIEW_GROUP_ALL);
    Deliver("4", comm_method::RESOURCE_VIEW_GROUP);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CResourceUpdateManagerTest, UninitForgetsEveryRegistrationAndTheRegistryWorksAgainAfterwards) {
    CNamedObserver camera("camera", calls);
    CNamedObserver area("area", calls);
    Registry().RegisterResourceUpdate(&camera, RegistrationText(1001, "5"));
    Registry().RegisterResourceUpdate(&area, RegistrationText(1010, "5"));

    Registry().UninitManager();
    EXPECT_TRUE(Registry().NotHasCameraObserver(5));
    EXPECT_TRUE(Registry().NotHasAreaObserver(5));
    Deliver("5", comm_method::RESOURCE_CAMERA);
    EXPECT_TRUE(calls.empty());

    Registry().RegisterResourceUpdate(&camera, RegistrationText(1001, "5"));
    Deliver("5", comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(calls, std::vector<std::string>{"camera:5:2"});
}

TEST_F(CResourceUpdateManagerTest, RegistrationsAndDeliveriesAreLoggedWithTheirTexts) {
    InventoryTest::LogCapture capture;
    CNamedObserver observer("the observer", calls);
    Registry().RegisterResourceUpdate(&observer, RegistrationText(11000, "-1"));
    Param record = RecordAbout("-1", 8);
    record.other_change_info = R"({"AllPluginsUpdateResourceFinish":1})";
    record.child_type = 11002;
    Registry().UpdateResourceInfo(record, comm_method::RESOURCE_WORKSTATION);

    EXPECT_EQ(capture.Texts("ClientInventoryError"),
              std::vector<std::string>{
                  "[RegisterResourceUpdate]Is Registed:1, object name:the observer, resource_id:-1, resource type:11000"});
    EXPECT_EQ(capture.Texts("ClientInventoryWebsocket"),
              (std::vector<std::string>{
                  "[UpdateResourceInfo]for (auto it = map_observers[res_id].begin(); it < "
                  "map_observers[res_id].end(); ++it)",
                  "[UpdateResourceInfo]ptr_observer->UpdateResourceInfos(parma);parma.id:-1; "
                  "parma.other_change_info:{\"AllPluginsUpdateResourceFinish\":1},type:11000; parma.enum_state:8; "
                  "parma.child_type:11002"}));
}

TEST_F(CResourceUpdateManagerTest, ObserversMayRegisterUnregisterAndSendFromTheirCallbacks) {
    CNamedObserver self("self", calls);
    CNamedObserver late("late", calls);
    CNamedObserver removed("removed", calls);
    self.onCall = [&](const Param& param) {
        if (param.enum_state != 2) {
            return;
        }
        Registry().RegisterResourceUpdate(&self, RegistrationText(1001, "5", false));
        Registry().RegisterResourceUpdate(&late, RegistrationText(1001, "5"));
        Registry().RegisterResourceUpdate(&removed, RegistrationText(1001, "5", false));
        Deliver("6", comm_method::RESOURCE_CAMERA, 3);  // nested delivery on the same table
    };
    CNamedObserver other("other", calls);
    Registry().RegisterResourceUpdate(&self, RegistrationText(1001, "5"));
    Registry().RegisterResourceUpdate(&removed, RegistrationText(1001, "5"));
    Registry().RegisterResourceUpdate(&other, RegistrationText(1001, "6"));

    Deliver("5", comm_method::RESOURCE_CAMERA);
    // "late" joins from the next record on; "removed" was unregistered before
    // its turn and is not called any more.
    EXPECT_EQ(calls, (std::vector<std::string>{"self:5:2", "other:6:3"}));

    calls.clear();
    Deliver("5", comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(calls, std::vector<std::string>{"late:5:2"});
}

// An observer whose callback blocks until the test lets it go.
class CBlockingObserver : public ResourceData::IResourceObserver {
public:
    void UpdateResourceInfos(const Param&) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_calls;
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released; });
    }
    std::string GetObjectName() override { return "blocking"; }

    bool WaitUntilEntered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int Calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
    int m_calls = 0;
};

TEST_F(CResourceUpdateManagerTest, UnregistrationWaitsForACallInProgressOnAnotherThread) {
    CBlockingObserver observer;
    Registry().RegisterResourceUpdate(&observer, RegistrationText(1001, "5"));

    std::thread delivering([&] { Deliver("5", comm_method::RESOURCE_CAMERA); });
    ASSERT_TRUE(observer.WaitUntilEntered());

    std::atomic_bool unregistered{false};
    std::thread unregistering([&] {
        Registry().RegisterResourceUpdate(&observer, RegistrationText(1001, "5", false));
        unregistered = true;
    });
    // Give a wrong registry the chance to return early.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(unregistered.load()) << "the observer could be destroyed while it is still being called";

    observer.Release();
    unregistering.join();
    delivering.join();
    EXPECT_TRUE(unregistered.load());

    Deliver("5", comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(observer.Calls(), 1);
}

// An observer that is destroyed by its owner right after unregistering it,
// while other threads keep delivering: every call must hit a living object.
class CCountingObserver : public ResourceData::IResourceObserver {
public:
    ~CCountingObserver() { alive = false; }
    void UpdateResourceInfos(const Param&) override {
        EXPECT_TRUE(alive.load());
        ++calls;
    }
    std::string GetObjectName() override { return "counting"; }

    std::atomic_bool alive{true};
    std::atomic_int calls{0};
};

TEST_F(CResourceUpdateManagerTest, ConcurrentDeliveriesNeverReachAnUnregisteredDestroyedObserver) {
    InventoryTest::LogCapture capture;  // keeps the delivery lines off the console
    std::atomic_bool stop{false};
    std::vector<std::thread> deliverers;
    for (int i = 0; i < 3; ++i) {
        deliverers.emplace_back([&] {
            while (!stop.load()) {
                Deliver("5", comm_method::RESOURCE_CAMERA);
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        auto observer = std::make_unique<CCountingObserver>();
        Registry().RegisterResourceUpdate(observer.get(), RegistrationText(1001, "5"));
        std::this_thread::yield();
        Registry().RegisterResourceUpdate(observer.get(), RegistrationText(1001, "5", false));
        observer.reset();
    }
    stop = true;
    for (auto& thread : deliverers) {
        thread.join();
    }
    EXPECT_TRUE(Registry().NotHasCameraObserver(5));
}

}  // namespace
