#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/TaskThreadPool.h"
#include "Keystone/ThreadPoolForFastTask.h"
#include "Keystone/ThreadPoolForSlowTask.h"
#include "WrenBase/Task.h"
#include "support/LogCapture.h"

using Keystone::details::CTaskThreadPool;
using Wren::Base::MakeTask;

namespace {

constexpr std::chrono::seconds kBound{5};

// Holds tasks inside Exec until released; counts how many are inside.
class CHoldingRoom {
public:
    std::shared_ptr<Wren::Base::CTask> MakeHeldTask() {
        return MakeTask([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_inside;
            m_changed.notify_all();
            m_changed.wait_for(lock, kBound, [this] { return m_released; });
            --m_inside;
        });
    }
    bool WaitForInside(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kBound, [&] { return m_inside == count; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_inside = 0;
    bool m_released = false;
};

// Each pool runs exactly its number of tasks at once: with one more task
// than workers held inside Exec, the last one stays queued.
template <typename Pool>
void ExpectRunsAtOnce(Pool& pool, int workers) {
    CHoldingRoom room;
    for (int i = 0; i < workers + 1; ++i) {
        ASSERT_TRUE(pool.PostTask(room.MakeHeldTask()));
    }
    EXPECT_TRUE(room.WaitForInside(workers));
    EXPECT_EQ(pool.PendingTaskCount(), 1u);
    room.Release();
    EXPECT_TRUE(pool.WaitUntilIdle());
    EXPECT_EQ(pool.PendingTaskCount(), 0u);
}

}  // namespace

TEST(ThreadPoolThreads, FastPoolRunsTwoTasksAtOnce) {
    auto& pool = Keystone::CThreadPoolForFastTask::Instance();
    EXPECT_EQ(&pool, &Keystone::CThreadPoolForFastTask::Instance());
    EXPECT_EQ(pool.GetThreadCount(), 2u);
    ExpectRunsAtOnce(pool, 2);
}

TEST(ThreadPoolThreads, SlowPoolRunsFourTasksAtOnce) {
    auto& pool = Keystone::CThreadPoolForSlowTask::Instance();
    EXPECT_EQ(pool.GetThreadCount(), 4u);
    ExpectRunsAtOnce(pool, 4);
}

TEST(ThreadPoolThreads, NullTaskIsRefused) {
    EXPECT_FALSE(Keystone::CThreadPoolForFastTask::Instance().PostTask(nullptr));
}

TEST(ThreadPoolThreads, WaitUntilIdleTimesOutWhileATaskRuns) {
    CTaskThreadPool pool("test", 1);
    CHoldingRoom room;
    pool.PostTask(room.MakeHeldTask());
    ASSERT_TRUE(room.WaitForInside(1));
    EXPECT_FALSE(pool.WaitUntilIdle(std::chrono::milliseconds(5)));
    room.Release();
    EXPECT_TRUE(pool.WaitUntilIdle());
}

TEST(ThreadPoolThreads, ShutdownRunsEveryTaskIncludingThoseTasksPost) {
    CTaskThreadPool pool("test", 3);
    std::atomic<int> ran{0};
    constexpr int kTasks = 300;
    for (int i = 0; i < kTasks; ++i) {
        pool.PostTask(MakeTask([&pool, &ran] {
            ++ran;
            pool.PostTask(MakeTask([&ran] { ++ran; }));  // posted while the pool may be stopping
        }));
    }
    ASSERT_TRUE(pool.Shutdown());
    EXPECT_EQ(ran, 2 * kTasks);
    EXPECT_EQ(pool.LiveWorkerCount(), 0u);
    EXPECT_EQ(pool.PendingTaskCount(), 0u);
}

TEST(ThreadPoolThreads, PoolStartsAgainAfterShutdown) {
    CTaskThreadPool pool("test", 2);
    std::atomic<int> ran{0};
    for (int round = 0; round < 3; ++round) {
        pool.PostTask(MakeTask([&ran] { ++ran; }));
        EXPECT_TRUE(pool.WaitUntilIdle());
        EXPECT_EQ(pool.LiveWorkerCount(), 2u);
        EXPECT_TRUE(pool.Shutdown());
        EXPECT_EQ(pool.LiveWorkerCount(), 0u);
        EXPECT_TRUE(pool.Shutdown()) << "a second shutdown is harmless";
    }
    EXPECT_EQ(ran, 3);
}

TEST(ThreadPoolThreads, CallsFromThePoolsOwnTasksDoNotWaitForThemselves) {
    CTaskThreadPool pool("test", 1);
    std::atomic<int> idle{-1};
    std::atomic<int> drained{-1};
    std::atomic<int> shut{-1};
    pool.PostTask(MakeTask([&] {
        idle = pool.WaitUntilIdle() ? 1 : 0;
        drained = pool.Drain() ? 1 : 0;
        shut = pool.Shutdown() ? 1 : 0;
    }));
    ASSERT_TRUE(pool.Drain());
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(drained, 0);
    EXPECT_EQ(shut, 0);
    EXPECT_EQ(pool.LiveWorkerCount(), 1u);
}

TEST(ThreadPoolThreads, ThrowingTaskIsDroppedAndTheWorkerGoesOn) {
    InventoryTest::LogCapture capture;
    CTaskThreadPool pool("CThrowingPool", 1);
    std::atomic<int> ran{0};
    pool.PostTask(MakeTask([] { throw std::runtime_error("boom"); }));
    pool.PostTask(MakeTask([&ran] { ++ran; }));
    ASSERT_TRUE(pool.WaitUntilIdle());
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Contains("Keystone", "CThrowingPool: a task threw and was dropped: boom"));
}

TEST(ThreadPoolThreads, ConcurrentPostsFromManyThreadsAllRun) {
    CTaskThreadPool pool("test", 4);
    constexpr int kPosters = 8;
    constexpr int kPerPoster = 500;
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&] {
            for (int i = 0; i < kPerPoster; ++i) {
                pool.PostTask(MakeTask([&ran] { ++ran; }));
            }
        });
    }
    // A shutdown racing the posters loses nothing either.
    std::thread stopper([&] { pool.Shutdown(); });
    for (auto& poster : posters) {
        poster.join();
    }
    stopper.join();
    EXPECT_TRUE(pool.WaitUntilIdle());
    EXPECT_EQ(ran, kPosters * kPerPoster);
}
