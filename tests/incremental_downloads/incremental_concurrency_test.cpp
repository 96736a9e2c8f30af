// Many threads starting on-demand downloads at once: of concurrent
// asynchronous starts only one runs at a time, every start is either
// refused or downloads exactly once, the worker thread is replaced only once
// it has ended, and the downloading flag comes back to idle.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "IncrementalFixture.h"
#include "support/LogCapture.h"

namespace IncrementalTest {
namespace {

constexpr int kThreads = 16;
constexpr int kStartsPerThread = 50;

class IncrementalConcurrencyTest : public IncrementalFixture {
protected:
    // Runs `start` kStartsPerThread times on each of kThreads threads, all
    // released together.
    template <typename Start>
    void RunTogether(Start start) {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < kThreads) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < kStartsPerThread; ++i) {
                    start(t, i);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
};

// Each thread keeps starting until it has won kWinsPerThread downloads (at
// most kMaxAttempts tries), so that downloads follow each other while the
// other threads' starts meet them running.
TEST_F(IncrementalConcurrencyTest, ConcurrentStartsRunOneDownloadAtATimeThread) {
    constexpr int kWinsPerThread = 3;
    constexpr int kMaxAttempts = 200000;
    CRequestGate gate;
    GateElements(gate);
    InventoryTest::LogCapture log;  // the refusals' lines stay off the console
    std::atomic<int> started{0};
    std::atomic<int> refused{0};
    std::atomic<int> heldAlready{0};

    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
                std::this_thread::yield();
            }
            int wins = 0;
            for (int attempt = 0; attempt < kMaxAttempts && wins < kWinsPerThread; ++attempt) {
                // Forced, so that every start that wins has something to fetch.
                auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, t % 2 == 0 ? kAreaA : kAreaB);
                request->SetVal_b_force_update(true);
                bool nothingToDo = false;
                if (!manager().StartIncrementalDownloadLogicalResource(request, nothingToDo)) {
                    EXPECT_FALSE(nothingToDo);
                    EXPECT_TRUE(IsRefusal(Wren::Base::Error::GetLastError()));
                    refused.fetch_add(1);
                    std::this_thread::yield();
                } else if (nothingToDo) {
                    heldAlready.fetch_add(1);
                } else {
                    started.fetch_add(1);
                    ++wins;
                }
            }
            EXPECT_EQ(wins, kWinsPerThread);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(notices.WaitFor(static_cast<std::size_t>(started.load())));
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    constexpr std::size_t kDownloads = kThreads * kWinsPerThread;
    EXPECT_EQ(started.load(), static_cast<int>(kDownloads));
    EXPECT_GT(refused.load(), 0) << "starts met a download running";
    EXPECT_EQ(heldAlready.load(), 0);
    EXPECT_EQ(gate.Arrivals(), kDownloads) << "one request per download run";
    EXPECT_EQ(gate.MostInFlight(), 1) << "never two downloads at once";
    const auto told = notices.Notices();
    EXPECT_EQ(told.size(), kDownloads);
    for (const auto& notice : told) {
        EXPECT_EQ(notice.state, Keystone::CDownloadManagerObserverParam::kStateFinished);
    }
    std::map<ID, std::size_t> toldPerArea;
    for (const auto& notice : areaNotices.Notices()) {
        ++toldPerArea[notice.area];
    }
    EXPECT_EQ(toldPerArea, (std::map<ID, std::size_t>{{kAreaA, kDownloads / 2}, {kAreaB, kDownloads / 2}}))
        << "each download told its own area";
    EXPECT_FALSE(manager().IsDownloading());
    EXPECT_EQ(DoorsHeld(), (std::vector<ID>{601, 602, 603}));
}

TEST_F(IncrementalConcurrencyTest, ConcurrentInCameraStartsEachFetchTheirCamerasThread) {
    InventoryTest::LogCapture log;
    std::atomic<int> started{0};
    RunTogether([&](int t, int i) {
        // A camera of its own per start: never cached before.
        const ID camera = static_cast<ID>(10000 + t * kStartsPerThread + i);
        bool allHeld = true;
        ASSERT_TRUE(manager().StartDownloadExtraResourceInCamera(Inventory::RESOURCE_IN_CAMERA_QUEUE, {{0, {camera}}},
                                                                 allHeld, Inventory::CInnerCameraManager::kDefaultSubType));
        EXPECT_FALSE(allHeld);
        started.fetch_add(1);
    });
    ASSERT_TRUE(notices.WaitFor(static_cast<std::size_t>(started.load())));
    manager().UninitManager();  // joins the last in-camera thread
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(notices.Notices().size(), static_cast<std::size_t>(kThreads * kStartsPerThread));

    // Every camera asked for is known now, as one without rules.
    Inventory::RuleInCameraList rules;
    for (ID camera = 10000; camera < 10000 + kThreads * kStartsPerThread; ++camera) {
        ASSERT_TRUE(Inventory::CInnerCameraManager::Instance().GetQueues(camera, rules)) << camera;
        EXPECT_TRUE(rules.empty());
    }
}

TEST_F(IncrementalConcurrencyTest, StopsRacingWithStartsEndEveryThreadThread) {
    InventoryTest::LogCapture log;
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        for (int i = 0; i < 20 && !stop.load(); ++i) {
            manager().UninitManager();
            std::this_thread::yield();
        }
    });
    RunTogether([&](int t, int i) {
        if (i % 5 != 0) {
            return;
        }
        auto request = LogicalRequest({comm_method::RESOURCE_DOOR}, kAreaA);
        request->SetVal_b_force_update(true);
        bool nothingToDo = false;
        manager().StartIncrementalDownloadLogicalResource(request, nothingToDo);
        bool allHeld = false;
        manager().StartDownloadExtraResourceInCamera(Inventory::RESOURCE_IN_CAMERA_QUEUE,
                                                     {{0, {static_cast<ID>(20000 + t)}}}, allHeld,
                                                     Inventory::CInnerCameraManager::kDefaultSubType);
    });
    stop = true;
    stopper.join();
    manager().UninitManager();
    EXPECT_FALSE(manager().IsDownloading());
}

}  // namespace
}  // namespace IncrementalTest
