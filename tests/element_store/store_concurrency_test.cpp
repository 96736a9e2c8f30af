// The store under concurrent use: lookups and lists on several threads while
// another thread creates, renumbers, moves and deletes elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CCameraElement;
using Inventory::CElement;

// One writer thread creates, renumbers, moves and deletes cameras, doors and e-maps of a single
// site while three reader threads run lookups and lists on the same ids. They share the store, the
// flag that tells the readers to stop and a counter of contradictory answers. Once all threads are
// joined, a single-threaded pass checks how the cameras left are filed.
constexpr ID kSite = 2;
constexpr ID kFirstId = 1;
constexpr ID kIds = 40;
constexpr int kRounds = 150;

class CStoreConcurrencyTest : public CStoreTest {};

TEST_F(CStoreConcurrencyTest, ConcurrentLookupsWhileTheStoreChanges) {
    MakeArea(1, INVALID_ID, kSite);
    MakeArea(2, 1, kSite);
    std::atomic_bool writing{true};

    std::thread writer([&] {
        Inventory::CustomResourceInfo info;
        for (int round = 0; round < kRounds; ++round) {
            const ID id = kFirstId + static_cast<ID>(round) % kIds;
            const ID area = 1 + static_cast<ID>(round) % 2;
            // A camera is created in one area with number id, id + 1 or id + 2, then modified to
            // the other area with number id. In round 40, camera 1 enters area 1 with number 2,
            // which camera 2 still bears from round 1, and then moves to area 2 with number 1. Two
            // cameras can thus share a number for a moment.
            auto camera = Camera(id, kSite, area, id + static_cast<ID>(round) % 3);
            camera.device_attribute.device_id = 70 + static_cast<ID>(round) % 2;
            Store().CreateCameraElement(camera, round % 2 == 0);
            Store().ModifyCameraElement(Camera(id, kSite, 3 - area, id));
            Store().CreateDoorElement(Door(id + 100, kSite, area, id), false);
            Store().CreateEmapElement(EmapRecord(id, kSite, {area}), false, info);
            // Since 40 leaves 1 when divided by 3, the deletions hit other ids in the next pass:
            // id 1 goes in rounds 0 and 120 but stays after rounds 40 and 80.
            if (round % 3 == 0) {
                Inventory::AreaCountChanges changes;
                Store().BatchDeleteCameraElements({id}, changes);
                Store().BatchDeleteDoorElements({id + 100}, changes);
                std::vector<std::shared_ptr<Inventory::CCustomResourceInfo>> removed;
                Store().BatchDeleteEmapElements(kSite, {id}, removed);
            }
        }
        writing.store(false);
    });

    std::atomic<int> failures{0};
    const auto reader = [&](unsigned seed) {
        unsigned step = seed;
        // The test at the end gives a reader one full pass even if the writer has finished before
        // it starts.
        do {
            const ID id = kFirstId + step % kIds;
            // A camera not found is a valid answer, as it may be deleted or not yet created. A
            // camera found under a foreign id is not.
            if (const Ref<CCameraElement> camera = Store().FindCameraElementByID(id)) {
                failures += camera->GetID() != id;
            }
            if (const Ref<CCameraElement> camera = Store().FindCameraElementByCameraNo(kSite, id)) {
                // The id is not compared here, because another camera may bear this number for a
                // moment; the site is the same for all.
                failures += camera->GetWorkStationID() != kSite;
            }
            Store().FindCameraElementByDeviceIDAndCameraNo(kSite, 70, id);
            Store().FindElementByID(id + 100);
            Store().FindEmapElementByID(kSite, id);
            RefList<CCameraElement> cameras;
            Store().GetAllCameraElements(kSite, cameras);
            Store().GetCameraElementByEncodeDeviceID(kSite, 71, cameras);
            for (const auto& camera : cameras) {
                failures += !camera;
            }
            RefList<CElement> inArea;
            Store().GetElementsByAreaID(1 + step % 2, comm_method::RESOURCE_CAMERA, inArea);
            Inventory::ReqElementsInArea request;
            request.element_type = comm_method::RESOURCE_DOOR;
            request.workstation_id = kSite;
            request.area_id = 1;
            // Area 2 lies below area 1, so the traversal also takes in the doors that change
            // there.
            request.is_depth_traversal = true;
            Store().GetElementsInArea(request, inArea);
            Store().CountElementsInArea(request);
            RefList<Inventory::CEmapElement> emaps;
            Store().GetEmapElementsByAreaIDs(emaps, 1, true);
            ++step;
        } while (writing.load());
    };
    std::vector<std::thread> readers;
    for (unsigned seed = 0; seed < 3; ++seed) {
        readers.emplace_back(reader, seed * 7);
    }
    writer.join();
    for (std::thread& thread : readers) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);

    // Every camera left is filed under exactly the keys it now carries.
    std::map<ID, Ref<CCameraElement>> all;
    Store().GetAllCameraElements(all);
    for (const auto& entry : all) {
        const Ref<CCameraElement>& camera = entry.second;
        EXPECT_EQ(Store().FindCameraElementByCameraNo(kSite, camera->GetCameraNo())->GetCameraNo(),
                  camera->GetCameraNo());
        RefList<CElement> inArea;
        Store().GetElementsByAreaID(camera->GetAreaID(), comm_method::RESOURCE_CAMERA, inArea);
        // Zero would mean that a move lost the camera, two that it was filed twice.
        EXPECT_EQ(std::count(inArea.begin(), inArea.end(), Ref<CElement>(camera)), 1) << entry.first;
    }
}

}  // namespace
}  // namespace StoreTest
