// Pushes from several framework threads at once while the status thread
// polls: every message is applied once, in each thread's order, and the
// update tasks never overlap the poll's bookkeeping.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Download/WebServiceComm/CmsResourceStatus.h"
#include "HostDeckBackend/WebSocketSource.h"
#include "WebSocketFixture.h"
#include "support/FakeTransport.h"

namespace WebSocketTest {
namespace {

using Inventory::CResourceStatusManager;

class ThreadedPushTest : public CWebSocketTest {};

TEST_F(ThreadedPushTest, ConcurrentPushesAndTheStatusThreadLoseNothing) {
    constexpr int kPushers = 4;
    constexpr int kMessages = 60;
    // One camera per pusher; the poll answers for doors only, so the cameras'
    // last states are the last messages pushed.
    for (int p = 0; p < kPushers; ++p) {
        AddCamera(100 + static_cast<ID>(p), p % 2 == 0 ? kAreaA : kAreaB);
    }
    AddDoor(30, kAreaB);
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", Inventory::details::kResourceStatusVersionPath)
        .Reply(InventoryTest::FakeAnswer::Ok(
            R"({"StatusResource":{"GlobalVersion":1,"StatusInfo":[{"Type":1002,"OnlineIDs":"30"}]}})"));
    Inventory::CWebSockMessMgr::Instance();
    ASSERT_TRUE(CResourceStatusManager::Instance().InitManager());

    std::atomic<int> notices{0};
    std::vector<std::thread> pushers;
    for (int p = 0; p < kPushers; ++p) {
        pushers.emplace_back([p, &notices] {
            const std::string camera = std::to_string(100 + p);
            for (int i = 0; i < kMessages; ++i) {
                const bool online = i % 2 == 0;
                const std::string list = online ? R"("OnlineIDs":")" : R"("OfflineIDs":")";
                WrenHostDeck::CWebSocketSource::Instance().PushMessage(
                    Pushed(R"({"StatusVersion":{"GlobalVersion":)" + std::to_string(i + 2) +
                           R"(,"StatusInfo":[{"Type":1001,)" + list + camera + R"("}]}})"),
                    4, 1);
                WrenHostDeck::CWebSocketSource::Instance().PushMessage(
                    Pushed(R"({"ResourceStatus":{"ResourceType":1006,"ResourceID":)" + camera +
                           R"(,"RadarModuleArmStatus":1}})"),
                    210400, 1);
                ++notices;
            }
        });
    }
    for (auto& pusher : pushers) {
        pusher.join();
    }
    ASSERT_TRUE(Inventory::CMessageLoopForUpdate::Instance().WaitUntilIdle());
    ASSERT_TRUE(CResourceStatusManager::Instance().UninitManager());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    for (int p = 0; p < kPushers; ++p) {
        EXPECT_FALSE(CameraOnline(100 + static_cast<ID>(p))) << "the last message of each pusher set it offline";
    }
    EXPECT_EQ(statusNotices.Count(), static_cast<std::size_t>(notices.load()));
    EXPECT_GE(fake->RequestsTo(Inventory::details::kResourceStatusVersionPath).size(), 1u);
    EXPECT_TRUE(Store().FindDoorElementByID(30)->IsOnline()) << "the poll ran";
}

}  // namespace
}  // namespace WebSocketTest
