// The hub of the device SDK's exception callback: events fired on the SDK's
// own threads reach the registered handlers, connection events mark the
// device or log out the storage server on the NetSDK loop, and the handler
// table stands registrations from other threads and from inside a delivery.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DevLinkSDK/Simulator.h"
#include "Resource/DeviceManager.h"
#include "Resource/SDKException.h"
#include "Resource/ServerManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/MessageLoopForNetSDK.h"
#include "WrenBase/Task.h"
#include "krt/Runtime.h"
#include "support/LogCapture.h"
#include "support/NotifyLoop.h"

namespace PeripheryTest {
namespace {

using Inventory::CSDKException;
namespace Type = Inventory::SDKExceptionType;

struct EventStruct {
    std::uint32_t type;
    std::int32_t userId;
    std::thread::id thread;
    bool operator==(const EventStruct& other) const { return type == other.type && userId == other.userId; }
};

// Events received by handlers, in arrival order, from any thread.
class CEventLog {
public:
    CSDKException::ExceptionHandler Handler(int tag) {
        return [this, tag](std::uint32_t type, std::int32_t userId) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back({type, userId, std::this_thread::get_id()});
            m_tags.push_back(tag);
        };
    }
    std::vector<EventStruct> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::vector<int> Tags() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tags;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<EventStruct> m_events;
    std::vector<int> m_tags;
};

// Waits until every task posted to the NetSDK loop before the call has run.
bool FlushNetSDKLoop() {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    if (!Wren::Base::CMessageLoopForNetSDK::Instance().PostTask(Wren::Base::MakeTask([done] { done->set_value(); }))) {
        return false;
    }
    return ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

class SDKExceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DevLinkSim::CSimulator::Instance().Reset();
        Reset();
        hub().InitException();
    }
    void TearDown() override {
        hub().UninitException();
        krt::SetDebugOutputSink({});
        Reset();
        DevLinkSim::CSimulator::Instance().Reset();
    }

    static void Reset() {
        Inventory::CDeviceManager::Instance().UninitManager();
        Inventory::CServerManager::Instance().UninitManager();
        Inventory::CWorkStationManager::Instance().UninitManager();
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    static CSDKException& hub() { return CSDKException::Instance(); }
    static DevLinkSim::CSimulator& sdk() { return DevLinkSim::CSimulator::Instance(); }

    // A central-site device logged in with SDK user id `userId`.
    static Inventory::CDevice::Ref LoggedInDevice(Inventory::ID id, std::int64_t userId) {
        Inventory::EncodeDeviceStruct record;
        record.id = id;
        record.site_id = Inventory::kHostWorkstationID;
        record.name = "gate recorder";
        record.online = true;
        record.login_param.strLoginAddress = "10.0.0.5";
        Inventory::CDeviceManager::Instance().CreateDevice(record);
        auto device = Inventory::CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(0, id);
        device->SetUserID(userId);
        return device;
    }

    static Inventory::CStorageServer::Ref LoggedInStorageServer(Inventory::ID id, std::int64_t userId) {
        Inventory::StorageServerStruct record;
        record.id = id;
        record.workstation_id = Inventory::kHostWorkstationID;
        record.str_name = "archive";
        record.struLoginParam.strLoginAddress = "10.0.0.8";
        record.userID = userId;
        return Inventory::CServerManager::Instance().CreateStorageServer(record);
    }

    CEventLog log;
    char keys[3] = {};  // registrant keys in ascending address order
};

TEST_F(SDKExceptionTest, AnEventFiredOnAnSdkThreadReachesEveryHandlerInKeyOrder) {
    hub().RegisterExceptionProcess(log.Handler(1), &keys[1]);
    hub().RegisterExceptionProcess(log.Handler(0), &keys[0]);

    ASSERT_TRUE(sdk().FireException(Type::kPlaybackOther, 3, 9));

    const auto events = log.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(log.Tags(), (std::vector<int>{0, 1}));
    for (const EventStruct& event : events) {
        EXPECT_EQ(event, (EventStruct{Type::kPlaybackOther, 3, {}}));
        EXPECT_NE(event.thread, std::this_thread::get_id());
    }
}

TEST_F(SDKExceptionTest, RegisteringUnderTheSameKeyReplacesTheHandler) {
    hub().RegisterExceptionProcess(log.Handler(0), &keys[0]);
    hub().RegisterExceptionProcess(log.Handler(1), &keys[0]);
    ASSERT_TRUE(sdk().FireException(Type::kConnectionRestored, 4, 0));
    EXPECT_EQ(log.Tags(), (std::vector<int>{1}));
}

TEST_F(SDKExceptionTest, ACallbackWithoutTheHubCallsNoHandler) {
    hub().RegisterExceptionProcess(log.Handler(0), &keys[0]);
    InventoryTest::LogCapture capture;
    CSDKException::SDKExceptionCallBack(Type::kPlaybackOther, 3, 9, nullptr);
    EXPECT_TRUE(log.Events().empty());
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo", "SDKExceptionCallBack pException is NULL! "));
}

TEST_F(SDKExceptionTest, AfterUninitNoEventReachesAHandler) {
    hub().RegisterExceptionProcess(log.Handler(0), &keys[0]);
    hub().UninitException();
    EXPECT_FALSE(sdk().IsExceptionCallbackInstalled());
    // Should the SDK still deliver one, the forgotten handler stays silent.
    CSDKException::SDKExceptionCallBack(Type::kConnectionLost, 3, 0, &hub());
    EXPECT_TRUE(log.Events().empty());

    hub().InitException();
    hub().RegisterExceptionProcess(log.Handler(1), &keys[1]);
    ASSERT_TRUE(sdk().FireException(Type::kConnectionLost, 3, 0));
    EXPECT_EQ(log.Tags(), (std::vector<int>{1}));
}

TEST_F(SDKExceptionTest, PlaybackEventsGoToHandlersAndDebugOutputButLeaveTheDeviceAlone) {
    auto device = LoggedInDevice(7, 3);
    hub().RegisterExceptionProcess(log.Handler(0), &keys[0]);
    std::vector<std::string> debug;
    krt::SetDebugOutputSink([&debug](const std::string& text) { debug.push_back(text); });
    InventoryTest::LogCapture capture;

    ASSERT_TRUE(sdk().FireException(0x8003, 3, 9));
    ASSERT_TRUE(FlushNetSDKLoop());

    EXPECT_EQ(log.Events(), (std::vector<EventStruct>{{0x8003, 3, {}}}));
    EXPECT_EQ(debug, (std::vector<std::string>{"[Express]SDKExceptionCallBack EXCEPTION_PLAYBACK, Handle id: 9\n"}));
    EXPECT_TRUE(
        capture.Contains("ClientInventoryInfo", "SDKExceptionCallBack EXCEPTION_PLAYBACK, Handle id: 9, type: 32771"));
    EXPECT_TRUE(device->bIsOnline());
    EXPECT_EQ(device->GetConnectExceptType(), 0);
}

TEST_F(SDKExceptionTest, ALostAndARestoredConnectionMarkTheDeviceOnTheNetSdkLoop) {
    auto device = LoggedInDevice(7, 3);
    InventoryTest::LogCapture capture;

    ASSERT_TRUE(sdk().FireException(Type::kConnectionLost, 3, 0));
    ASSERT_TRUE(FlushNetSDKLoop());
    EXPECT_FALSE(device->bIsOnline());
    EXPECT_EQ(device->GetConnectExceptType(), 2);
    EXPECT_TRUE(capture.Contains(
        "ClientInventoryInfo",
        "device sdk call back, type: 32768, device id: 7, device ip: 10.0.0.5, device name: gate recorder"));

    ASSERT_TRUE(sdk().FireException(Type::kConnectionRestored, 3, 0));
    ASSERT_TRUE(FlushNetSDKLoop());
    EXPECT_TRUE(device->bIsOnline());
    EXPECT_EQ(device->GetConnectExceptType(), 0);
}

TEST_F(SDKExceptionTest, ALostConnectionNoDeviceOwnsLogsTheStorageServerOutForALaterLogin) {
    auto server = LoggedInStorageServer(12, 5);
    InventoryTest::LogCapture capture;

    ASSERT_TRUE(sdk().FireException(Type::kConnectionLost, 5, 0));
    ASSERT_TRUE(FlushNetSDKLoop());

    EXPECT_EQ(server->GetUserID(), -1);
    const auto logouts = sdk().Logouts();
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].userId, 5);
    std::vector<Inventory::CStorageServer::Ref> listed;
    Inventory::CServerManager::Instance().GetAllExceptionLogoutServer(listed);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].get(), server.get());
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo",
                                 "erver exception logout, server id: 12, server ip: 10.0.0.8, server name: archive"));
}

TEST_F(SDKExceptionTest, ARestoredConnectionNoDeviceOwnsTouchesNoStorageServer) {
    auto server = LoggedInStorageServer(12, 5);
    ASSERT_TRUE(sdk().FireException(Type::kConnectionRestored, 5, 0));
    ASSERT_TRUE(FlushNetSDKLoop());
    EXPECT_EQ(server->GetUserID(), 5);
    EXPECT_TRUE(sdk().Logouts().empty());
    std::vector<Inventory::CStorageServer::Ref> listed;
    Inventory::CServerManager::Instance().GetAllExceptionLogoutServer(listed);
    EXPECT_TRUE(listed.empty());
}

TEST_F(SDKExceptionTest, AHandlerRegisteredDuringADeliveryReceivesTheNextEventOnly) {
    std::atomic<bool> registered{false};
    hub().RegisterExceptionProcess(
        [this, &registered](std::uint32_t, std::int32_t) {
            if (!registered.exchange(true)) {
                hub().RegisterExceptionProcess(log.Handler(2), &keys[2]);
            }
        },
        &keys[0]);

    ASSERT_TRUE(sdk().FireException(Type::kPlaybackOther, 1, 0));
    EXPECT_TRUE(log.Events().empty());
    ASSERT_TRUE(sdk().FireException(Type::kPlaybackOther, 2, 0));
    EXPECT_EQ(log.Events(), (std::vector<EventStruct>{{Type::kPlaybackOther, 2, {}}}));
}

TEST_F(SDKExceptionTest, ConcurrentRegistrationsAndEventsFromManyThreadsLoseNothing) {
    constexpr int kFirers = 4;
    constexpr int kEventsPerFirer = 25;
    constexpr int kRegistrars = 3;
    constexpr int kRegistrationsPerRegistrar = 50;
    std::vector<char> registrants(kRegistrars * kRegistrationsPerRegistrar);
    std::atomic<int> delivered{0};
    hub().RegisterExceptionProcess([&delivered](std::uint32_t, std::int32_t) { ++delivered; }, &keys[0]);

    std::vector<std::thread> threads;
    for (int f = 0; f < kFirers; ++f) {
        threads.emplace_back([f] {
            for (int i = 0; i < kEventsPerFirer; ++i) {
                sdk().FireException(Type::kPlaybackOther, f, i);
            }
        });
    }
    for (int r = 0; r < kRegistrars; ++r) {
        threads.emplace_back([this, r, &registrants] {
            for (int i = 0; i < kRegistrationsPerRegistrar; ++i) {
                hub().RegisterExceptionProcess([](std::uint32_t, std::int32_t) {},
                                               &registrants[r * kRegistrationsPerRegistrar + i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(delivered.load(), kFirers * kEventsPerFirer);

    // Every registration landed: one more event reaches them all.
    std::atomic<int> reached{0};
    for (char& registrant : registrants) {
        hub().RegisterExceptionProcess([&reached](std::uint32_t, std::int32_t) { ++reached; }, &registrant);
    }
    ASSERT_TRUE(sdk().FireException(Type::kPlaybackOther, 0, 0));
    EXPECT_EQ(reached.load(), static_cast<int>(registrants.size()));
}

}  // namespace
}  // namespace PeripheryTest
