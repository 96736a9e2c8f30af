#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ThreadTestUtil.h"
#include "WrenBase/MessageLoop.h"
#include "WrenBase/RunnableMethodFactory.h"

using Wren::Base::CMessageLoopWorkThread;
using Wren::Base::CScopedRunnableMethodFactory;
using Wren::Base::CTask;
using Wren::Base::MakeTask;
using WrenBaseTest::CGate;
using WrenBaseTest::WaitFor;

namespace {

class CCounter {
public:
    void Add(int amount) { total += amount; }
    void AddText(const std::string& text, int times) { total += static_cast<int>(text.size()) * times; }
    void Block(CGate* entered, CGate* release) {
        entered->Open();
        release->Wait();
        ++finishedCalls;
    }
    void RevokeFromInside() {
        factory.RevokeAll();
        ++finishedCalls;
    }

    std::atomic<int> total{0};
    std::atomic<int> finishedCalls{0};
    CScopedRunnableMethodFactory<CCounter> factory{this};
};

}  // namespace

TEST(RunnableMethodFactory, TaskCallsTheMethodOnceWithCopiesOfItsArguments) {
    CCounter counter;
    std::string text = "abc";
    auto task = counter.factory.NewRunnableMethod(&CCounter::AddText, text, 2);
    text = "changed after binding";
    EXPECT_EQ(counter.factory.PendingTaskCount(), 1u);
    task->Exec();
    task->Exec();  // a bound call runs at most once
    EXPECT_EQ(counter.total, 6);
    EXPECT_EQ(counter.factory.PendingTaskCount(), 0u);
}

TEST(RunnableMethodFactory, TaskOutlivingItsObjectDoesNothing) {
    std::shared_ptr<CTask> task;
    {
        auto counter = std::make_unique<CCounter>();
        task = counter->factory.NewRunnableMethod(&CCounter::Add, 1);
    }
    task->Exec();  // under ASan a call here would be a use after free
    SUCCEED();
}

TEST(RunnableMethodFactory, PendingCountFallsWhenTasksRunAreDroppedOrRevoked) {
    CCounter counter;
    auto ran = counter.factory.NewRunnableMethod(&CCounter::Add, 1);
    auto dropped = counter.factory.NewRunnableMethod(&CCounter::Add, 10);
    auto revoked = counter.factory.NewRunnableMethod(&CCounter::Add, 100);
    EXPECT_EQ(counter.factory.PendingTaskCount(), 3u);
    ran->Exec();
    EXPECT_EQ(counter.factory.PendingTaskCount(), 2u);
    dropped.reset();
    EXPECT_EQ(counter.factory.PendingTaskCount(), 1u);
    counter.factory.RevokeAll();
    EXPECT_FALSE(counter.factory.HasPendingTasks());
    revoked->Exec();
    revoked.reset();  // a revoked task going away does not count twice
    EXPECT_EQ(counter.factory.PendingTaskCount(), 0u);
    EXPECT_EQ(counter.total, 1);

    auto later = counter.factory.NewRunnableMethod(&CCounter::Add, 1000);  // made after the revoke
    later->Exec();
    EXPECT_EQ(counter.total, 1001);
}

TEST(RunnableMethodFactory, QueuedTasksOfADestroyedObjectRunAsNoOpsOnTheLoop) {
    CMessageLoopWorkThread loop("FactoryLoop");
    ASSERT_TRUE(loop.Start());
    CGate gate;
    loop.PostTask(MakeTask([&] { gate.Wait(); }));
    ASSERT_TRUE(gate.WaitEntered());
    {
        auto counter = std::make_unique<CCounter>();
        for (int i = 0; i < 100; ++i) {
            loop.PostTask(counter->factory.NewRunnableMethod(&CCounter::Add, 1));
        }
    }
    gate.Open();
    EXPECT_TRUE(loop.WaitUntilIdle());
}

TEST(RunnableMethodFactory, RevokeWaitsForABoundCallRunningOnAnotherThread) {
    CMessageLoopWorkThread loop("FactoryLoop");
    ASSERT_TRUE(loop.Start());
    CCounter counter;
    CGate entered;
    CGate release;
    loop.PostTask(counter.factory.NewRunnableMethod(&CCounter::Block, &entered, &release));
    loop.PostTask(counter.factory.NewRunnableMethod(&CCounter::Add, 1));
    ASSERT_TRUE(entered.Wait());  // the bound call is running now

    EXPECT_EQ(counter.factory.PendingTaskCount(), 1u);
    auto revoked = std::async(std::launch::async, [&] { counter.factory.RevokeAll(); });
    // Release the running call only once the revoke has cancelled the queued
    // one, however late a loaded machine starts its thread: else the queued
    // call runs first. The revoke cannot return while the call is held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter.factory.PendingTaskCount() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(counter.factory.PendingTaskCount(), 0u);
    EXPECT_EQ(revoked.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    release.Open();
    revoked.get();
    EXPECT_EQ(counter.finishedCalls, 1);  // RevokeAll returned only after the running call
    ASSERT_TRUE(loop.WaitUntilIdle());
    EXPECT_EQ(counter.total, 0);  // the queued one was cancelled
}

TEST(RunnableMethodFactory, RevokeFromInsideTheRunningTaskDoesNotDeadlock) {
    CMessageLoopWorkThread loop("FactoryLoop");
    ASSERT_TRUE(loop.Start());
    CCounter counter;
    CGate gate;  // both tasks exist before the first one revokes
    loop.PostTask(MakeTask([&] { gate.Wait(); }));
    loop.PostTask(counter.factory.NewRunnableMethod(&CCounter::RevokeFromInside));
    loop.PostTask(counter.factory.NewRunnableMethod(&CCounter::Add, 1));
    gate.Open();
    ASSERT_TRUE(loop.WaitUntilIdle());
    EXPECT_EQ(counter.finishedCalls, 1);
    EXPECT_EQ(counter.total, 0);
}

TEST(RunnableMethodFactory, ConcurrentRunsAndDestructionNeverTouchADeadObjectThread) {
    // Tasks bound to short-lived objects run on several loops while the
    // objects die on the test thread; ASan and TSan check the rest.
    constexpr int kLoops = 4;
    std::vector<std::unique_ptr<CMessageLoopWorkThread>> loops;
    for (int i = 0; i < kLoops; ++i) {
        loops.push_back(std::make_unique<CMessageLoopWorkThread>("FactoryLoop" + std::to_string(i)));
        ASSERT_TRUE(loops.back()->Start());
    }
    for (int round = 0; round < 50; ++round) {
        auto counter = std::make_unique<CCounter>();
        for (int i = 0; i < 40; ++i) {
            loops[i % kLoops]->PostTask(counter->factory.NewRunnableMethod(&CCounter::Add, 1));
        }
        counter.reset();
    }
    for (auto& loop : loops) {
        EXPECT_TRUE(loop->WaitUntilIdle());
    }
}
