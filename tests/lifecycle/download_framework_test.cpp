// The initial-download part of the download framework: a start returns at
// once, the finished state belongs to the latest start only, and stopping or
// restarting never leaves two framework threads on one std::thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/DownloadManager.h"
#include "WrenBase/CallJournal.h"

namespace LifecycleTest {
namespace {

using namespace std::chrono_literals;

// The longest wait at a gate. It is far above what a working run needs and is there so that a
// broken one ends in a failed check instead of hanging.
constexpr auto kBound = 5s;

// A gate that download objects wait at until the test opens it.
class CGate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        // Wakes all, since objects waiting for the opening and a test waiting for arrivals share
        // this condition variable.
        m_changed.notify_all();
    }
    // Announces the arrival before blocking, so that WaitForWaiters can tell when a download has
    // really reached the gate. After kBound it goes on even if the gate is still closed.
    void Pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait_for(lock, kBound, [this] { return m_open; });
    }
    bool WaitForWaiters(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kBound, [&] { return m_waiting >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    // Arrivals so far; it is not lowered when a waiter leaves, so it also counts objects that have
    // already passed.
    int m_waiting = 0;
};

class CGatedObject : public Keystone::CDownloadResourceObject {
public:
    CGatedObject(CGate* gate, std::atomic<int>* runs) : CDownloadResourceObject(nullptr, -1, false), m_gate(gate), m_runs(runs) {}
    void DownloadEIT() override {
        if (m_gate != nullptr) {
            m_gate->Pass();
        }
        // Counted after the gate, so an object still held there does not show up as run.
        ++*m_runs;
    }

private:
    CGate* m_gate;
    std::atomic<int>* m_runs;
};

class CTestDownloadManager : public Keystone::CBaseDownloadManager {
public:
    // Stops the download while this derived part still exists. By the time the base destructor
    // runs, the override below and the counters it uses would be gone.
    ~CTestDownloadManager() override { UninitManager(); }

    void CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& objects) override {
        ++plans;
        for (int i = 0; i < objectCount; ++i) {
            objects.push_back(std::make_shared<CGatedObject>(gate, &runs));
        }
    }

    // Atomic, because the tests read and change these values while a download may be running.
    std::atomic<int> objectCount{0};
    CGate* gate = nullptr;
    std::atomic<int> plans{0};
    std::atomic<int> runs{0};
};

TEST(CBaseDownloadManagerTest, StartWithoutObjectsFinishesAndInitManagerResetsIt) {
    CTestDownloadManager manager;
    EXPECT_FALSE(manager.IsAsynStartInitDownloadFinish());

    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_EQ(manager.plans.load(), 1);

    manager.InitManager();
    EXPECT_FALSE(manager.IsAsynStartInitDownloadFinish());
    manager.AsynStartInitDownload();
    EXPECT_TRUE(manager.WaitForAsynInitDownloadFinish());
    manager.UninitManager();
    EXPECT_FALSE(manager.IsAsynStartInitDownloadFinish());
}

TEST(CBaseDownloadManagerTest, StartReturnsAtOnceAndFinishesAfterItsObjects) {
    // Declared before the manager and so destroyed after it: the manager's destructor stops a
    // download that may still be using the gate.
    CGate gate;
    CTestDownloadManager manager;
    manager.objectCount = 2;
    manager.gate = &gate;

    manager.AsynStartInitDownload();  // returns while the first object waits
    // With the first object known to be held at the gate, the unfinished state below does not
    // depend on timing.
    ASSERT_TRUE(gate.WaitForWaiters(1));
    EXPECT_FALSE(manager.IsAsynStartInitDownloadFinish());

    gate.Open();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_EQ(manager.runs.load(), 2);
}

TEST(CBaseDownloadManagerTest, RestartWhileRunningSupersedesTheOldDownload) {
    CGate gate;
    CTestDownloadManager manager;
    manager.objectCount = 3;
    manager.gate = &gate;
    manager.AsynStartInitDownload();
    ASSERT_TRUE(gate.WaitForWaiters(1));

    // A re-login: the framework's start resets the state while the old
    // download still runs; its end must not count for the new start.
    manager.InitManager();
    gate.Open();
    // Expected to time out: the old download may end within these 20 ms, but it belongs to a start
    // that InitManager has already replaced.
    EXPECT_FALSE(manager.WaitForAsynInitDownloadFinish(20ms));

    // The second start gets no objects, so whatever runs counts comes from the old download: the
    // one object that was at the gate, out of three planned.
    manager.objectCount = 0;
    manager.AsynStartInitDownload();  // joins the old download first
    EXPECT_EQ(manager.runs.load(), 1) << "a superseded download stops before its next object";
    EXPECT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_EQ(manager.plans.load(), 2);
}

TEST(CBaseDownloadManagerTest, ConcurrentStartsAndStopsKeepOneThreadAtATime) {
    CTestDownloadManager manager;
    manager.objectCount = 1;
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&manager, t] {
            for (int i = 0; i < 25; ++i) {
                // The offset t makes the callers stop in different rounds, so stops and restarts
                // overlap. Caller 0 stops at i = 0, 3, ... 24, which is 9 of its 25 rounds.
                if ((i + t) % 3 == 0) {
                    manager.UninitManager();
                } else {
                    manager.InitManager();
                    manager.AsynStartInitDownload();
                }
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }

    // The state left by the callers depends on their interleaving, so a fresh start is made; it
    // must still be able to finish.
    manager.InitManager();
    manager.AsynStartInitDownload();
    EXPECT_TRUE(manager.WaitForAsynInitDownloadFinish());
}

TEST(CBaseDownloadManagerTest, OperationsAreJournalled) {
    auto& journal = Wren::Base::CCallJournal::Instance();
    journal.Clear();
    journal.Enable(true);
    {
        // The scope destroys the manager while the journal is still on. Its destructor calls
        // UninitManager again, which may add entries, so just the first three are compared.
        CTestDownloadManager manager;
        manager.InitManager();
        manager.AsynStartInitDownload();
        manager.UninitManager();
    }
    journal.Enable(false);
    const std::vector<std::string> entries = journal.Entries();
    journal.Clear();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 3),
              (std::vector<std::string>{"CBaseDownloadManager::InitManager",
                                        "CBaseDownloadManager::AsynStartInitDownload",
                                        "CBaseDownloadManager::UninitManager"}));
}

}  // namespace
}  // namespace LifecycleTest
