/*
 * Checks how the websocket source hands pushed messages to its single delivery callback:
 * synchronously, on the pushing thread, with text and both type numbers unchanged. The source is
 * one process-wide instance, so the fixture clears the callback on both sides of each test.
 * PushMessage returns whether a receiver was set, not whether that receiver coped with the
 * message. The last test replaces the callback while several threads are pushing.
 */
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "HostDeckBackend/RegisterBase.h"
#include "HostDeckBackend/WebSocketSource.h"
#include "support/LogCapture.h"

using WrenHostDeck::CWebSocketSource;

namespace {

class WebSocketSourceTest : public ::testing::Test {
protected:
    void SetUp() override { CWebSocketSource::Instance().ClearDeliveryCallback(); }
    void TearDown() override { CWebSocketSource::Instance().ClearDeliveryCallback(); }
};

// A receiver the way a plug-in's registration forwards messages.
class CRecordingRegistration : public WrenHostDeck::CRegisterBase {
public:
    void OnWebSocketMessageCallback(const std::string& text, int msgType, int wsMsgType) override {
        // Messages arrive on whichever thread pushes, so the lock keeps both vectors consistent
        // and entry i of one belongs to entry i of the other.
        std::lock_guard<std::mutex> lock(m_mutex);
        received.emplace_back(text, msgType, wsMsgType);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex m_mutex;
    std::vector<std::tuple<std::string, int, int>> received;
    std::vector<std::thread::id> threads;
};

}  // namespace

TEST_F(WebSocketSourceTest, DeliversEveryMessageOnThePushingThreadWhateverItsTypes) {
    auto& source = CWebSocketSource::Instance();
    EXPECT_FALSE(source.PushMessage("{}", 4, 1)) << "no receiver yet";

    CRecordingRegistration registration;
    // The callback holds a reference to the local registration, so nothing may be pushed once that
    // object is gone.
    source.SetDeliveryCallback([&registration](const std::string& text, int msgType, int wsMsgType) {
        registration.OnWebSocketMessageCallback(text, msgType, wsMsgType);
    });
    EXPECT_TRUE(source.HasDeliveryCallback());

    const std::vector<std::tuple<std::string, int, int>> messages = {
        {R"({"a":1})", 3, 1}, {"", 103, 1}, {"raw", 210400, 2}, {"x", 240003, 0}, {"y", 99999, 7}};
    for (const auto& message : messages) {
        EXPECT_TRUE(source.PushMessage(std::get<0>(message), std::get<1>(message), std::get<2>(message)));
    }
    std::thread framework([&] { source.PushMessage("from the framework", 4, 1); });
    // The id has to be read before join(), after which the thread object no longer represents a
    // thread and returns a default id.
    const std::thread::id frameworkId = framework.get_id();
    framework.join();

    // The extra one is the message from the second thread. This has to be an assertion that stops
    // the test, since the loop below indexes both vectors by message.
    ASSERT_EQ(registration.received.size(), messages.size() + 1);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(registration.received[i], messages[i]);
        EXPECT_EQ(registration.threads[i], std::this_thread::get_id());
    }
    EXPECT_EQ(registration.threads.back(), frameworkId);

    source.ClearDeliveryCallback();
    EXPECT_FALSE(source.PushMessage("{}", 4, 1));
    EXPECT_EQ(registration.received.size(), messages.size() + 1);
}

TEST_F(WebSocketSourceTest, ReceiverThatThrowsDoesNotReachThePusher) {
    InventoryTest::LogCapture capture;
    auto& source = CWebSocketSource::Instance();
    source.SetDeliveryCallback([](const std::string&, int, int) { throw std::runtime_error("bad message"); });
    // The exception ends inside the source and becomes a log line; the push still counts as
    // delivered because a receiver was there.
    EXPECT_TRUE(source.PushMessage("{}", 4, 1));
    EXPECT_TRUE(capture.Contains("hostdeck", "websocket receiver threw: bad message"));
}

TEST_F(WebSocketSourceTest, ConcurrentPushesAndReplacementsLoseNoDeliveryCount) {
    auto& source = CWebSocketSource::Instance();
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    source.SetDeliveryCallback([&first](const std::string&, int, int) { ++first; });

    constexpr int kPushers = 4;
    constexpr int kPushes = 500;
    std::atomic<int> delivered{0};
    std::vector<std::thread> pushers;
    for (int p = 0; p < kPushers; ++p) {
        pushers.emplace_back([&] {
            for (int i = 0; i < kPushes; ++i) {
                if (source.PushMessage("{}", 4, 1)) {
                    ++delivered;
                }
            }
        });
    }
    // The swap happens while pushers may be running, so how many calls each receiver gets varies
    // from run to run. Only the sum is fixed: 4 threads with 500 pushes each make 2000, and a push
    // that found no receiver during the swap would lower it.
    source.SetDeliveryCallback([&second](const std::string&, int, int) { ++second; });
    // The callbacks and pushers use local counters by reference, so every pusher must end before
    // the totals are read and the locals go away.
    for (auto& pusher : pushers) {
        pusher.join();
    }
    EXPECT_EQ(delivered, kPushers * kPushes);
    EXPECT_EQ(first + second, kPushers * kPushes);
}
