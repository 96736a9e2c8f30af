#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/DestroyEntityTask.h"
#include "Keystone/Entity.h"
#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/ScopedRefptr.h"
#include "support/NotifyLoop.h"

using Keystone::CDestroyEntityTask;
using Keystone::CEntity;
using Wren::Base::CMessageLoopForNotify;
using Wren::Base::CScopedRefptr;

namespace {

// Counts its deletions and remembers the thread that deleted it.
class CTracedEntity : public CEntity {
public:
    CTracedEntity(std::uint32_t id, std::atomic<int>& deletions, std::thread::id* deletedOn = nullptr)
        : CEntity(id), m_deletions(deletions), m_deletedOn(deletedOn) {}

protected:
    ~CTracedEntity() override {
        if (m_deletedOn != nullptr) {
            *m_deletedOn = std::this_thread::get_id();
        }
        ++m_deletions;
    }

private:
    std::atomic<int>& m_deletions;
    std::thread::id* m_deletedOn;
};

// Destroy tasks wait a minute here, so that only the loop's "run delayed
// tasks now" hook (or a test's own setting) lets them run.
class DestroyEntityTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
        CDestroyEntityTask::SetDelayMs(60000);
    }
    void TearDown() override {
        CDestroyEntityTask::SetDelayMs(CDestroyEntityTask::kDefaultDelayMs);
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    }
};

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(Entity, KeepsItsIdAndLosesAliveOnlyWhenMarked) {
    std::atomic<int> deletions{0};
    CScopedRefptr<CEntity> entity(new CTracedEntity(0xFFFFFFFE, deletions));
    EXPECT_EQ(entity->GetID(), 0xFFFFFFFEu);
    EXPECT_TRUE(entity->IsAlive());
    entity->MarkNotAlive();
    EXPECT_FALSE(entity->IsAlive());
    entity->MarkNotAlive();
    EXPECT_FALSE(entity->IsAlive());
    entity.reset();
    EXPECT_EQ(deletions, 1);
}

TEST_F(DestroyEntityTaskTest, RunsAfterQueuedNoticesThenClearsAliveAndReleases) {
    std::atomic<int> deletions{0};
    CScopedRefptr<CEntity> holder(new CTracedEntity(7, deletions));
    std::atomic<bool> aliveAtNotice{false};

    // A notice queued before the destroy task must still see a live entity.
    CScopedRefptr<CEntity> forNotice = holder;
    CMessageLoopForNotify::Instance().PostTask(
        Wren::Base::MakeTask([forNotice, &aliveAtNotice] { aliveAtNotice = forNotice->IsAlive(); }));
    ASSERT_TRUE(Keystone::PostDestroyEntity(holder));
    forNotice.reset();

    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(aliveAtNotice);
    EXPECT_TRUE(holder->IsAlive()) << "the destroy task waits for its delay";
    EXPECT_GE(CMessageLoopForNotify::Instance().PendingDelayedTaskCount(), 1u);

    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(holder->IsAlive());
    EXPECT_EQ(deletions, 0) << "another holder still keeps the entity";
    EXPECT_TRUE(holder->HasOneRef());
    holder.reset();
    EXPECT_EQ(deletions, 1);
}

TEST_F(DestroyEntityTaskTest, LastReferenceDiesOnTheNotificationLoop) {
    std::atomic<int> deletions{0};
    std::thread::id deletedOn;
    std::thread::id loopThread = CMessageLoopForNotify::Instance().GetRunThreadID();
    {
        CScopedRefptr<CEntity> entity(new CTracedEntity(1, deletions, &deletedOn));
        ASSERT_TRUE(Keystone::PostDestroyEntity(entity));
    }
    EXPECT_EQ(deletions, 0);
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(deletedOn, loopThread);
}

TEST_F(DestroyEntityTaskTest, TaskThatNeverRunsStillReleasesButLeavesAlive) {
    std::atomic<int> deletions{0};
    CScopedRefptr<CEntity> holder(new CTracedEntity(2, deletions));
    {
        CDestroyEntityTask task(holder);
        EXPECT_EQ(holder->RefCount(), 2);
    }
    EXPECT_TRUE(holder->HasOneRef());
    EXPECT_TRUE(holder->IsAlive());

    CDestroyEntityTask task(holder);
    task.Exec();
    task.Exec();  // a second run has nothing left to release
    EXPECT_FALSE(holder->IsAlive());
    EXPECT_TRUE(holder->HasOneRef());
}

TEST_F(DestroyEntityTaskTest, NullEntityIsNotPosted) {
    EXPECT_FALSE(Keystone::PostDestroyEntity(CScopedRefptr<CEntity>()));
}

TEST_F(DestroyEntityTaskTest, PostedTasksBecomeDueAfterTheConfiguredDelay) {
    EXPECT_EQ(CDestroyEntityTask::kDefaultDelayMs, 1000u);
    CDestroyEntityTask::SetDelayMs(1);
    EXPECT_EQ(CDestroyEntityTask::GetDelayMs(), 1u);

    std::atomic<int> deletions{0};
    CScopedRefptr<CEntity> holder(new CTracedEntity(3, deletions));
    ASSERT_TRUE(Keystone::PostDestroyEntity(holder));
    EXPECT_TRUE(WaitUntil([&] { return !holder->IsAlive(); })) << "no hook runs it: only the short delay";
}

TEST_F(DestroyEntityTaskTest, ConcurrentReleasesAndDestroyTasksDeleteEachEntityOnce) {
    constexpr int kEntities = 200;
    constexpr int kHolders = 4;
    std::atomic<int> deletions{0};
    std::vector<std::vector<CScopedRefptr<CEntity>>> held(kHolders);
    for (int i = 0; i < kEntities; ++i) {
        CScopedRefptr<CEntity> entity(new CTracedEntity(static_cast<std::uint32_t>(i), deletions));
        for (auto& holder : held) {
            holder.push_back(entity);
        }
        ASSERT_TRUE(Keystone::PostDestroyEntity(entity));
    }
    std::vector<std::thread> threads;
    for (auto& holder : held) {
        threads.emplace_back([&holder] { holder.clear(); });
    }
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(deletions, kEntities);
}
