// What the stop sequence leaves behind in the managers it stops, and the
// worker thread that the asynchronous managers share.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Download/DownloadInventory.h"
#include "LifecycleFixture.h"
#include "Resource/DeviceManager.h"
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Physical/Device/DeviceIPManager.h"
#include "Resource/Entity/Physical/Login/PhysicalResourceLoginManager.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Util/WorkerThread.h"
#include "WebSocket/ResourceStatusManager.h"

namespace LifecycleTest {
namespace {

using namespace Inventory;

class CManagerStopTest : public CLifecycleTest {};

TEST_F(CManagerStopTest, StopWorkingEmptiesWhatTheManagersHold) {
    ASSERT_TRUE(Init(kConfig));
    CDeviceManager::Instance().SetDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE);
    CDeviceIPManager::Instance().AddIP(7, "10.0.0.7");
    CPhysicalResourceLoginManager::Instance().AddLoginedDevice(MultiResourceKey(0, 7, 0xFFFFFFFF, -1, 2001));
    CWorkStationManager::Instance().SetPermission(comm_method::RESOURCE_CAMERA, 3, {797, 798});
    CDeviceNetworkDetectManager::Instance().AddNeedDetectDevice({7, 8, 7});
    CResourceStatusManager::Instance().SetPMXStatusVersion(12);
    CResourceStatusManager::Instance().SetCenterVersion(11);
    CDownloadInventory::Instance().SetDownloadResourceTypes({comm_method::RESOURCE_AREA});
    EXPECT_EQ(CDeviceNetworkDetectManager::Instance().GetNeedDetectDevices(), (std::vector<std::uint32_t>{7, 8}));
    EXPECT_TRUE(CElementManagerInner::Instance().IsInitialised());

    ASSERT_TRUE(StopWorking(0));

    EXPECT_FALSE(CDeviceManager::Instance().IsDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE));
    EXPECT_EQ(CDeviceIPManager::Instance().GetIP(7), "");
    EXPECT_EQ(CPhysicalResourceLoginManager::Instance().GetLoginedCount(), 0u);
    std::vector<unsigned int> codes{1};
    CWorkStationManager::Instance().GetPermission(codes, comm_method::RESOURCE_CAMERA, 3);
    EXPECT_EQ(codes, std::vector<unsigned int>{1}) << "no permission left to copy out";
    EXPECT_TRUE(CDeviceNetworkDetectManager::Instance().GetNeedDetectDevices().empty());
    EXPECT_EQ(CDeviceNetworkDetectManager::Instance().GetDetectState(), CDeviceNetworkDetectManager::kIdle);
    EXPECT_FALSE(CDeviceNetworkDetectManager::Instance().IsStopping());
    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 0u);
    EXPECT_EQ(CResourceStatusManager::Instance().GetCenterVersion(), 0xFFFFFFFFu);
    EXPECT_FALSE(CResourceStatusManager::Instance().IsThreadRunning());
    EXPECT_FALSE(CDownloadInventory::Instance().IsThreadRunning());
    EXPECT_FALSE(CDownloadInventory::Instance().IsResourceInitDownloadSuccess());
    EXPECT_FALSE(CDeviceIPManager::Instance().IsThreadRunning());
    EXPECT_FALSE(CElementManagerInner::Instance().IsInitialised());
    EXPECT_TRUE(CElementManagerInner::Instance().IsStopping());
    // What the download is limited to is a setting, not state of one run.
    EXPECT_EQ(CDownloadInventory::Instance().GetDownloadResourceTypes(),
              std::vector<comm_method::ResourceType>{comm_method::RESOURCE_AREA});
    CDownloadInventory::Instance().SetDownloadResourceTypes({});
}

TEST_F(CManagerStopTest, StartResetsTheStatusVersionsSoTheFirstTickPolls) {
    CResourceStatusManager::Instance().SetPMXStatusVersion(5);
    CResourceStatusManager::Instance().SetCenterVersion(5);

    ASSERT_TRUE(UpdateFrame(0));

    EXPECT_EQ(CResourceStatusManager::Instance().GetPMXStatusVersion(), 0u);
    EXPECT_EQ(CResourceStatusManager::Instance().GetCenterVersion(), 0xFFFFFFFFu);
    EXPECT_TRUE(CResourceStatusManager::Instance().IsThreadRunning());
    EXPECT_TRUE(CElementManagerInner::Instance().IsInitialised());
    EXPECT_FALSE(CElementManagerInner::Instance().IsStopping());
}

TEST(CWorkerThreadTest, StartWaitsForThePreviousWorkerAndJoinWaitsForTheCurrentOne) {
    CWorkerThread worker("test");
    std::vector<int> order;  // written by one worker at a time
    ASSERT_TRUE(worker.Start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        order.push_back(1);
    }));
    ASSERT_TRUE(worker.Start([&] { order.push_back(2); }));
    worker.Join();

    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(worker.IsJoinable());
    worker.Join();  // nothing left to join
}

TEST(CWorkerThreadTest, ConcurrentStartsAndJoinsFromSeveralThreadsAreSafe) {
    CWorkerThread worker("test");
    std::atomic<int> runs{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&worker, &runs, t] {
            for (int i = 0; i < 50; ++i) {
                if ((i + t) % 4 == 0) {
                    worker.Join();
                } else {
                    worker.Start([&runs] { ++runs; });
                }
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    worker.Join();

    EXPECT_GT(runs.load(), 0);
}

TEST(CWorkerThreadTest, WorkerCannotStartOrJoinFromInsideItselfAndSurvivesAnException) {
    CWorkerThread worker("test");
    std::atomic<bool> startedFromInside{true};
    ASSERT_TRUE(worker.Start([&] {
        startedFromInside = worker.Start([] {});
        worker.Join();  // returns at once instead of waiting for itself
        throw std::runtime_error("worker failed");
    }));
    worker.Join();

    EXPECT_FALSE(startedFromInside.load());
    EXPECT_TRUE(worker.Start([] {}));
}

}  // namespace
}  // namespace LifecycleTest
