// The download manager's own thread body and stop, driven directly.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Download/DownloadInventory.h"
#include "support/FakeTransport.h"

namespace AreaDownloadTest {
namespace {

using Inventory::CDownloadInventory;

TEST(DownloadInventoryTest, RunWaitsForTheInitialDownloadThenEndsItsCalls) {
    InventoryTest::ScopedFakeTransport fake;  // no site list: no remote site to download
    CDownloadInventory& manager = CDownloadInventory::Instance();
    // The manager is one instance shared by the whole process, so the test first clears whatever
    // an earlier one left.
    manager.UninitManager();
    // True asks to be called again and false ends the calls. Before the initial download has
    // ended, Run does nothing but ask for another call.
    EXPECT_TRUE(manager.Run()) << "the initial download has not ended";
    EXPECT_FALSE(manager.IsResourceInitDownloadSuccess());

    manager.AsynStartInitDownload();
    ASSERT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_FALSE(manager.Run()) << "one remote-site phase per start";
    EXPECT_TRUE(manager.IsResourceInitDownloadSuccess());

    manager.UninitManager();
    EXPECT_FALSE(manager.IsResourceInitDownloadSuccess());
    EXPECT_FALSE(manager.IsDownloading());
    manager.UninitManager();  // nothing left to join or release
    // After the stop the manager is back at its beginning: Run waits for an initial download once
    // more.
    EXPECT_TRUE(manager.Run());
}

TEST(DownloadInventoryTest, UninitManagerKeepsTheTypesToDownload) {
    CDownloadInventory& manager = CDownloadInventory::Instance();
    manager.SetDownloadResourceTypes({comm_method::RESOURCE_AREA, comm_method::RESOURCE_DOOR});
    manager.UninitManager();
    EXPECT_EQ(manager.GetDownloadResourceTypes(),
              (std::vector<comm_method::ResourceType>{comm_method::RESOURCE_AREA, comm_method::RESOURCE_DOOR}));
    // The types outlive UninitManager, so they are cleared by hand to keep them from later tests.
    manager.SetDownloadResourceTypes({});
}

TEST(DownloadInventoryTest, TypesChangedWhileTheyAreReadThread) {
    CDownloadInventory& manager = CDownloadInventory::Instance();
    const std::vector<comm_method::ResourceType> a{comm_method::RESOURCE_AREA};
    const std::vector<comm_method::ResourceType> b{comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR};
    std::atomic<bool> stop{false};
    std::atomic<bool> reading{false};
    std::thread writer([&] {
        while (!reading.load()) {
            std::this_thread::yield();  // overlap the writes with the reads
        }
        for (int i = 0; i < 2000; ++i) {
            // The two lists differ in length and content, so a read that mixed two writes would
            // equal neither.
            manager.SetDownloadResourceTypes(i % 2 == 0 ? a : b);
        }
        stop = true;
    });
    int reads = 0;
    // The first pass always runs and releases the writer, which waits for `reading`. Until the
    // first write the list may be empty, which is why an empty result is accepted.
    do {
        const auto types = manager.GetDownloadResourceTypes();
        EXPECT_TRUE(types == a || types == b || types.empty());
        ++reads;
        reading = true;
    } while (!stop.load());
    writer.join();
    EXPECT_GT(reads, 0);
    manager.SetDownloadResourceTypes({});
}

}  // namespace
}  // namespace AreaDownloadTest
