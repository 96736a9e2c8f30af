// Batch deletions: what leaves the store, the count decrements, the notices
// and area messages in order, the hand-over; and the store's stop.

#include <gtest/gtest.h>

#include "Resource/Entity/Logical/Area.h"
#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CAboutToDeleteManager;
using Inventory::CCameraElement;
using Inventory::CElement;

// Elements are created, taken out in batches, and then looked for in the lookups, the area counts,
// the recorded lines and the queue of elements waiting to be destroyed. Forget() usually separates
// the two halves, so that Lines() holds just what the deletion sent. An element passes through two
// stages: it leaves the store at once and is destroyed later by a delayed task, while a reference
// still held keeps the object readable. The last test stops the whole store the same way and
// starts it again.
class CStoreDeleteTest : public CStoreTest {};

TEST_F(CStoreDeleteTest, CamerasLeaveEverywhereAndCountsAddUp) {
    MakeArea(7, INVALID_ID, 0);
    for (const auto& camera : {Camera(1, 0, 7, 1, true), Camera(2, 0, 7, 2, true), Camera(3, 0, 7, 3, false)}) {
        Store().CreateCameraElement(camera, false);
    }
    Forget();
    Inventory::AreaCountChanges changes;
    // The changes start at {1, 1} to show that a deletion adds to what the caller passes in and
    // does not overwrite it. Cameras 1 and 2 are online and 3 is not, so online goes from 1 to 1 -
    // 2 = -1 and total from 1 to 1 - 3 = -2.
    changes[7][comm_method::RESOURCE_CAMERA] = {1, 1};
    // Id 99 is unknown. It is passed over without a failure, a notice or a hand-over, and the ids
    // after it are still deleted.
    EXPECT_TRUE(Store().BatchDeleteCameraElements({3, 99, 1, 2}, changes));

    const Inventory::ElementCount count = changes[7][comm_method::RESOURCE_CAMERA];
    EXPECT_EQ(count.online_num, -1);
    EXPECT_EQ(count.total_num, -2);
    EXPECT_EQ(changes.size(), 1u);
    for (const ID id : {1u, 2u, 3u}) {
        EXPECT_FALSE(Store().FindCameraElementByID(id));
        EXPECT_FALSE(Store().FindCameraElementByCameraNo(0, id));
    }
    RefList<CElement> inArea;
    Store().GetElementsByAreaID(7, comm_method::RESOURCE_CAMERA, inArea);
    EXPECT_TRUE(inArea.empty());
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_CAMERA), 3u);
    // In the order of the ids given.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notice 3 0 3 0", "notice 3 0 1 0", "notice 3 0 2 0"}));
}

TEST_F(CStoreDeleteTest, EmptyListChangesNothing) {
    Inventory::AreaCountChanges changes;
    EXPECT_TRUE(Store().BatchDeleteCameraElements({}, changes));
    EXPECT_TRUE(Store().BatchDeleteDoorElements({42}, changes));
    // An unknown id must not leave even a zero entry for some area in the map.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_CAMERA), 0u);
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_DOOR), 0u);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CStoreDeleteTest, MixedKindsEachTellInTheirOwnWay) {
    MakeArea(5, INVALID_ID, 0);
    WatchArea(5);
    Store().CreateDoorElement(Door(10, 0, 5, 1, true), false);
    Store().CreateAlarmInputElement(AlarmInput(11, 0, 5, 1), false);
    Store().CreateRadarElement(Radar(12, 0, 5, 1), false);
    Store().CreateElevatorElement(Elevator(13, 0, 5, 1), false);
    Store().CreateThirdPartyElement(ThirdParty(14, 0, 5, 1), false);
    Store().CreateOtherElement(Other(15, 0, 5, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004), false);
    Store().CreateOtherElement(Other(16, 0, 5, 2, comm_method::RESOURCE_OTHER_ELEMENT_1007), false);
    Store().CreateOtherElement(Other(17, 0, 5, 3, comm_method::RESOURCE_OTHER_ELEMENT_1007), false);
    // Eight elements were created but seven lines are there: the alarm input sends no notice, and
    // these creations add no area lines although area 5 is watched.
    EXPECT_EQ(Lines().size(), 7u);  // the creation notices
    Forget();

    Inventory::AreaCountChanges changes;
    Store().BatchDeleteDoorElements({10}, changes);
    Store().BatchDeleteAlarmInputElements({11}, changes);
    Store().BatchDeleteRadarElements({12}, changes);
    Store().BatchDeleteElevatorElements({13}, changes);
    Store().BatchDeleteThirdPartyElements({14}, changes);
    // 17 is listed under the wrong type and stays.
    Store().BatchDeleteOtherElements(
        {{comm_method::RESOURCE_OTHER_ELEMENT_1007, {16}}, {comm_method::RESOURCE_OTHER_ELEMENT_1004, {15, 17}}},
        changes);

    // For one element the area message comes before the notice. A notice line carries its code,
    // the site, the element id and a last field, which is the type for other elements and 0 for
    // the rest. Type 1004 comes before 1007 although the call names 1007 first.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "area 5 del 10 1002",
                           "notice 8 0 10 0",     //
                           "area 5 del 11 1003",  // alarm inputs send no notice
                           "area 5 del 12 1006",
                           "notice 10 0 12 0",  //
                           "area 5 del 13 1005",
                           "notice 12 0 13 0",  //
                           "area 5 del 14 15000",
                           "notice 14 0 14 0",
                           "area 5 del 15 1004",
                           "notice 5 0 15 1004",  // types ascending
                           "area 5 del 16 1007",
                           "notice 5 0 16 1007",
                       }));
    // Element 17 is of type 1007 but was asked for under 1004, so it is neither deleted nor
    // counted.
    EXPECT_TRUE(Store().FindOtherElementByID(17));
    const std::map<comm_method::ResourceType, Inventory::ElementCount>& counts = changes[5];
    // Door, alarm input, radar, elevator, third party and the two other types make seven entries,
    // all under area 5.
    EXPECT_EQ(counts.size(), 7u);
    EXPECT_EQ(counts.at(comm_method::RESOURCE_DOOR).total_num, -1);
    EXPECT_EQ(counts.at(comm_method::RESOURCE_DOOR).online_num, -1);
    // This would be -2 if element 17 had been counted along with 16.
    EXPECT_EQ(counts.at(comm_method::RESOURCE_OTHER_ELEMENT_1007).total_num, -1);
    // Other elements are filed under their own type.
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_OTHER_ELEMENT_1004), 1u);
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_OTHER_ELEMENT_1007), 1u);
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_NONE), 0u);
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_ELEVATOR), 1u);
}

TEST_F(CStoreDeleteTest, CameraWithoutAreaIsStillNoticedAndHandedOver) {
    Store().CreateCameraElement(Camera(1, 0, 404, 1, true), false);
    Forget();
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteCameraElements({1}, changes);
    // Area 404 was never made, so there is no area whose counts could change. The notice and the
    // hand-over must not depend on finding one.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Store().CountElementsByAreaID(404, comm_method::RESOURCE_CAMERA), 0u);
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_CAMERA), 1u);
    EXPECT_EQ(Lines(), std::vector<std::string>{"notice 3 0 1 0"});
}

TEST_F(CStoreDeleteTest, LastCameraOfARemoteAreaUnrelatesItFromTheMap) {
    MakeArea(60, INVALID_ID, 2);
    MakeArea(70, INVALID_ID, 0);
    Store().CreateCameraElement(Camera(1, 2, 60, 1), false);
    Store().CreateCameraElement(Camera(2, 2, 60, 2), false);
    Store().CreateCameraElement(Camera(3, 0, 70, 3), false);
    WatchArea(60);
    WatchArea(70);
    Forget();
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteCameraElements({1, 2, 3}, changes);
    // Camera 1 leaves camera 2 behind in area 60, so just its own messages follow. Camera 2 is the
    // last one there, and a further line with the area's own id comes between its area message and
    // its notice. Area 70 belongs to site 0 and gets no such line, though it loses its last camera
    // too.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"area 60 del 1 1001", "notice 3 2 1 0",  //
                                                 "area 60 del 2 1001", "area 60 del 60 7001", "notice 3 2 2 0",
                                                 "area 70 del 3 1001", "notice 3 0 3 0"}));
}

TEST_F(CStoreDeleteTest, SiteDeletionTakesOnlyThatSitesCameras) {
    MakeArea(60, INVALID_ID, 2);
    Store().CreateCameraElement(Camera(1, 2, 60, 1), false);
    // This camera is of site 3 but stands in an area of site 2. It must survive the deletion for
    // site 2, which goes by the camera's own site and not by that of its area.
    Store().CreateCameraElement(Camera(2, 3, 60, 2), false);
    Store().BatchDeleteCameraElementsByWorkstationID(2);
    Store().BatchDeleteCameraElementsByWorkstationID(9);  // no cameras: nothing handed over
    EXPECT_FALSE(Store().FindCameraElementByID(1));
    EXPECT_TRUE(Store().FindCameraElementByID(2));
    EXPECT_EQ(CAboutToDeleteManager::Instance().PendingCount(comm_method::RESOURCE_CAMERA), 1u);
}

TEST_F(CStoreDeleteTest, DeletedElementLivesOnWhileHeld) {
    Store().CreateDoorElement(Door(10, 0, 5, 1), false);
    const Ref<Inventory::CDoorElement> held = Store().FindDoorElementByID(10);
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteDoorElements({10}, changes);
    // Stopping this manager, flushing the loop and running the delayed tasks makes the destruction
    // happen inside the test, before the checks below.
    CAboutToDeleteManager::Instance().UninitManager();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    // Destroying an element ends its life but does not free it: the reference held still gives
    // access to its name.
    EXPECT_FALSE(held->IsAlive());
    EXPECT_EQ(held->GetName(), "element 10");
}

TEST_F(CStoreDeleteTest, UninitEmptiesEveryIndexAndReleasesLate) {
    MakeArea(5, INVALID_ID, 0);
    // One element of each kind is filed, with a floor, a GUID, an e-map and an area name besides,
    // so that an index left uncleared would show up below.
    const Ref<CCameraElement> camera = Store().CreateCameraElement(Camera(1, 2, 5, 1), false);
    Store().CreateDoorElement(Door(2, 2, 5, 1), false);
    Store().CreateAlarmInputElement(AlarmInput(3, 2, 5, 1), false);
    Store().CreateRadarElement(Radar(4, 2, 5, 1), false);
    Store().CreateElevatorElement(Elevator(5, 2, 5, 1, {50}), false);
    Store().CreateThirdPartyElement(ThirdParty(6, 2, 5, 1, "g"), false);
    Store().CreateOtherElement(Other(7, 2, 5, 1), false);
    Inventory::CustomResourceInfo info;
    Store().CreateEmapElement(EmapRecord(8, 2, {5}), false, info);
    Store().AddAreaInfor(99, "name");

    Store().UninitManager();
    EXPECT_FALSE(Store().IsInitialised());
    EXPECT_TRUE(Store().IsStopping());
    EXPECT_TRUE(camera->IsAlive());  // its destroy task has not run yet
    for (ID id = 1; id <= 7; ++id) {
        EXPECT_FALSE(Store().FindElementByID(id)) << id;
    }
    EXPECT_FALSE(Store().FindFloorElementByID(50));
    EXPECT_FALSE(Store().FindThirdPartyElementByGUID("g"));
    // E-maps are looked up by site and id, so the loop over ids 1 to 7 does not cover this one.
    EXPECT_FALSE(Store().FindEmapElementByID(2, 8));
    RefList<CCameraElement> cameras;
    Store().GetAllCameraElements(2, cameras);
    EXPECT_TRUE(cameras.empty());
    EXPECT_EQ(Store().CountElementsByAreaID(5, comm_method::RESOURCE_CAMERA), 0u);
    std::string name;
    EXPECT_FALSE(Store().GetAreaNameByID(99, name));

    // The destroy task queued by the stop runs now. The camera held changes to not alive and stays
    // readable.
    ASSERT_TRUE(TestSupport::RunDelayedTasksNow());
    EXPECT_FALSE(camera->IsAlive());
    EXPECT_EQ(camera->GetName(), "element 1");

    // Usable again, and empty until filled.
    Store().InitManager();
    EXPECT_TRUE(Store().IsInitialised());
    EXPECT_FALSE(Store().FindCameraElementByID(1));
    // The same id, site and number as before the stop are taken again, and the camera must be
    // found under them.
    Store().CreateCameraElement(Camera(1, 2, 5, 1), false);
    EXPECT_TRUE(Store().FindCameraElementByCameraNo(2, 1));
}

}  // namespace
}  // namespace StoreTest
