// Areas shared by threads: count changes climbing from different leaves at
// once, readers of counts, lists and paths meanwhile, and announcements of
// the same elements from several threads.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AreaElementsFixture.h"

namespace AreaElementsTest {
namespace {

class AreaElementsConcurrencyTest : public CAreaElementsTest {};

TEST_F(AreaElementsConcurrencyTest, ConcurrentChangesFromLeavesAddUpInEveryAncestor) {
    // top 1 with two branches 2 and 3, each with leaves: 2 > 20, 21; 3 > 30, 31.
    const CArea::Ref top = Create(1, INVALID_ID, "top");
    Create(2, 1, "left");
    Create(3, 1, "right");
    const std::vector<ID> leaves = {20, 21, 30, 31};
    for (ID leaf : leaves) {
        Create(leaf, leaf / 10, "leaf " + std::to_string(leaf));
        Store().CreateCameraElement(CameraIn(1000 + leaf, leaf), false);
    }
    constexpr int kRounds = 200;
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (ID leaf : leaves) {
        threads.emplace_back([leaf] {
            const CArea::Ref area = CAreaManager::Instance().FindAreaByID(leaf);
            for (int round = 0; round < kRounds; ++round) {
                area->SetElementCount({{comm_method::RESOURCE_CAMERA, {1, 2}}, {comm_method::RESOURCE_DOOR, {0, 1}}},
                                      true);
            }
        });
    }
    std::thread reader([&writing, &top] {
        while (writing.load()) {
            std::shared_ptr<Inventory::CElementCount> count;
            top->GetElementCounts({comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR}, count);
            std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
            top->GetCamerasOfCurrentArea(cameras, true);
            std::vector<std::pair<ID, std::string>> path;
            CAreaManager::Instance().FindAreaByID(31)->GetAreaPath(path);
            EXPECT_EQ(path.size(), 3u);
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    writing = false;
    reader.join();

    EXPECT_EQ(StoredCount(top, comm_method::RESOURCE_CAMERA), std::make_pair(4 * kRounds, 8 * kRounds));
    EXPECT_EQ(StoredCount(top, comm_method::RESOURCE_DOOR), std::make_pair(0, 4 * kRounds));
    for (ID branch : {2u, 3u}) {
        EXPECT_EQ(StoredCount(Manager().FindAreaByID(branch), comm_method::RESOURCE_CAMERA),
                  std::make_pair(2 * kRounds, 4 * kRounds));
    }
    for (ID leaf : leaves) {
        EXPECT_EQ(StoredCount(Manager().FindAreaByID(leaf), comm_method::RESOURCE_CAMERA),
                  std::make_pair(kRounds, 2 * kRounds));
    }
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
}

TEST_F(AreaElementsConcurrencyTest, ConcurrentAnnouncementsOfOneElementAreToldOnce) {
    const CArea::Ref area = Create(7, INVALID_ID, "Lobby");
    Watch(area);
    constexpr int kThreads = 4;
    constexpr ID kElements = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&area] {
            for (ID id = 0; id < kElements; ++id) {
                area->SendAddElementMsg(id, comm_method::RESOURCE_CAMERA);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Settled();
    EXPECT_EQ(journal.Notices().size(), kElements);
    EXPECT_EQ(journal.Records().size(), kElements);
}

}  // namespace
}  // namespace AreaElementsTest
