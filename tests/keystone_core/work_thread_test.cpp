// The download framework's work thread: what is handed over runs, in order,
// also when the framework stops, and a later hand-over starts it again.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Keystone/DownloadWorkThread.h"

namespace {

TEST(DownloadWorkThreadTest, StopRunsEverythingQueuedThenAPostStartsTheThreadAgain) {
    Keystone::CDownloadWorkThread& thread = Keystone::CDownloadWorkThread::Instance();
    std::mutex mutex;
    std::vector<int> ran;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(thread.Post([&, i] {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            std::lock_guard<std::mutex> lock(mutex);
            ran.push_back(i);
        }));
    }
    thread.Stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(ran.size(), 50u);
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(ran[i], i);
        }
    }
    thread.Stop();  // a second stop finds nothing to end

    std::atomic<bool> onWorkThread{false};
    ASSERT_TRUE(thread.Post([&] { onWorkThread = thread.IsWorkThread(); }));
    ASSERT_TRUE(thread.WaitUntilIdle());
    EXPECT_TRUE(onWorkThread.load());
    thread.Stop();
}

TEST(DownloadWorkThreadTest, AnItemStoppingItsOwnThreadDoesNotDeadlock) {
    Keystone::CDownloadWorkThread& thread = Keystone::CDownloadWorkThread::Instance();
    std::atomic<bool> ran{false};
    ASSERT_TRUE(thread.Post([&] {
        thread.Stop();
        ran = true;
    }));
    ASSERT_TRUE(thread.WaitUntilIdle());
    EXPECT_TRUE(ran.load());
    thread.Stop();
}

}  // namespace
