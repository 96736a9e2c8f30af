// E-maps in the store, the presence test before on-demand downloads, and the
// area requests.

#include <gtest/gtest.h>

#include "Resource/Entity/Logical/AreaManager.h"
#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CEmapElement;

// E-maps are filed by area, so one that stands in several areas has several entries; the first
// tests follow those entries through listing, modification, deletion and remote loading. The
// presence tests then ask whether the things a download request names are already held, and read
// the answer both from the result and from the ids left in the request. A last test sends area
// requests that fail and checks that their output arguments stay as they were.
class CStoreEmapTest : public CStoreTest {};

TEST_F(CStoreEmapTest, EmapUnderTwoAreasIsListedTwice) {
    MakeArea(5, INVALID_ID, 0);
    MakeArea(6, 5, 0);
    // The areas form a chain, 5 above 6 above 7, so an e-map in area 7 is reached from area 5
    // through an area that has none.
    MakeArea(7, 6, 0);
    Inventory::CustomResourceInfo info;
    Store().CreateEmapElement(EmapRecord(1, 0, {7, 5}), false, info);
    Store().CreateEmapElement(EmapRecord(2, 3, {5}), false, info);  // another site

    RefList<CEmapElement> ofSite;
    Store().GetAllEmapElements(ofSite, 0);
    // The list has one entry for each area the e-map stands in, not one for each e-map. E-map 2 is
    // left out because it is of site 3.
    EXPECT_EQ(IdsOf(ofSite), (std::vector<ID>{1, 1}));
    RefList<CEmapElement> deep, shallow;
    EXPECT_TRUE(Store().GetEmapElementsByAreaIDs(deep, 5, true));
    EXPECT_TRUE(Store().GetEmapElementsByAreaIDs(shallow, 5, false));
    EXPECT_EQ(IdsOf(deep), (std::vector<ID>{1, 2, 1}));  // area 5, then area 7
    EXPECT_EQ(IdsOf(shallow), (std::vector<ID>{1, 2}));
    // The count follows the entries as well: two in area 5 and one in area 7 make 3, though there
    // are two e-maps. E-map 2 counts here, as an area listing does not filter by site.
    EXPECT_EQ(Store().CountEmapElementsByAreaIDs(5, true), 3u);
    EXPECT_EQ(Store().FindEmapElementByID(0, 1)->GetID(), 1u);
    EXPECT_FALSE(Store().FindEmapElementByID(0, 2));
    EXPECT_TRUE(Store().FindEmapElementByID(3, 2));
}

TEST_F(CStoreEmapTest, ModifyMovesTheEmapBetweenAreas) {
    for (const ID area : {1u, 2u, 3u}) {
        MakeArea(area, INVALID_ID, 0);
        WatchArea(area);
    }
    Inventory::CustomResourceInfo info;
    const Ref<CEmapElement> emap = Store().CreateEmapElement(EmapRecord(9, 0, {1, 2}), true, info);
    // The notice comes first, then two messages for each area: one with the e-map's id and one
    // with the area's own id.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notice 15 0 9 0", "area 1 add 9 7000", "area 1 add 1 7001",
                                                 "area 2 add 9 7000", "area 2 add 2 7001"}));
    Forget();

    // Just the difference between the two area lists is announced. Going from {1, 2} to {2, 3}
    // takes the e-map out of area 1 and puts it into area 3, while area 2 is in both and stays
    // silent. No notice is sent.
    EXPECT_TRUE(Store().ModifyEmapElement(EmapRecord(9, 0, {2, 3}), info));
    // These are the areas from before the change, which the caller could no longer get from the
    // store afterwards.
    EXPECT_EQ(info.original_area_id, (std::vector<ID>{1, 2}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"area 1 del 9 7000", "area 1 del 1 7001", "area 3 add 9 7000",
                                                 "area 3 add 3 7001"}));
    RefList<CEmapElement> inArea1, inArea3;
    Store().GetEmapElementsByAreaIDs(inArea1, 1, false);
    Store().GetEmapElementsByAreaIDs(inArea3, 3, false);
    EXPECT_TRUE(inArea1.empty());
    EXPECT_EQ(inArea3.front(), emap);

    // A record received again modifies the e-map held.
    EXPECT_EQ(Store().CreateEmapElement(EmapRecord(9, 0, {2, 3}), true, info), emap);
}

TEST_F(CStoreEmapTest, EmapWithoutAreasStandsNowhere) {
    Inventory::CustomResourceInfo info;
    // With no area to file it under, the e-map is returned and its notice is sent, but no lookup
    // can find it.
    EXPECT_TRUE(Store().CreateEmapElement(EmapRecord(9, 0, {}), true, info));
    EXPECT_FALSE(Store().FindEmapElementByID(0, 9));
    // Modifying an e-map that is not filed returns true, yet it neither creates it in area 1 nor
    // reports any original areas.
    EXPECT_TRUE(Store().ModifyEmapElement(EmapRecord(9, 0, {1}), info));
    EXPECT_TRUE(info.original_area_id.empty());
    EXPECT_FALSE(Store().FindEmapElementByID(0, 9));
    EXPECT_EQ(Lines(), std::vector<std::string>{"notice 15 0 9 0"});
}

TEST_F(CStoreEmapTest, OnlyCentralSiteEmapsAreAnnouncedOnDeletion) {
    MakeArea(1, INVALID_ID, 0);
    MakeArea(2, INVALID_ID, 5);
    Inventory::CustomResourceInfo info;
    Store().CreateEmapElement(EmapRecord(8, 0, {1}), false, info);
    Store().CreateEmapElement(EmapRecord(9, 5, {2}), false, info);
    WatchArea(1);
    WatchArea(2);
    Forget();

    std::vector<std::shared_ptr<Inventory::CCustomResourceInfo>> removed;
    EXPECT_TRUE(Store().BatchDeleteEmapElements(0, {8, 9}, removed));  // 9 is not of site 0
    EXPECT_TRUE(Store().BatchDeleteEmapElements(5, {9}, removed));
    // The two calls add to the same list. Id 9 asked for under site 0 adds nothing, so the entries
    // are e-map 8 from the first call and 9 from the second.
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0]->GetVal_id(), 8u);
    EXPECT_EQ(removed[0]->GetVal_method(), 2);
    std::vector<ID> original;
    removed[0]->GetVal_original_area_id(original);
    // The areas are kept in the record, since the e-map itself is gone from them.
    EXPECT_EQ(original, std::vector<ID>{1});
    // Area 2 is watched too, but the e-map of site 5 leaves it without a line; its removal shows
    // just in the list above.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"area 1 del 8 7000", "area 1 del 1 7001", "notice 16 0 8 0"}));
    EXPECT_FALSE(Store().FindEmapElementByID(5, 9));
}

TEST_F(CStoreEmapTest, RemoteLoadReplacesTheObjectsSilently) {
    Inventory::CustomResourceInfo info;
    const Ref<CEmapElement> first = Store().CreateEmapElement(EmapRecord(9, 4, {1, 2}), false, info);
    Forget();
    // The record names area 2 alone, so a new object takes the place there while area 1 keeps the
    // old one. From now on two objects with id 9 are held, and a lookup by id meets the one in
    // area 1 first.
    Store().UpdateRemoteEmapByArea({EmapRecord(9, 4, {2})});
    RefList<CEmapElement> inArea1, inArea2;
    Store().GetEmapElementsByAreaIDs(inArea1, 1, false);
    Store().GetEmapElementsByAreaIDs(inArea2, 2, false);
    EXPECT_EQ(inArea1.front(), first);  // areas the record no longer names keep theirs
    EXPECT_NE(inArea2.front(), first);
    EXPECT_EQ(Store().FindEmapElementByID(4, 9), first);  // smallest area first
    EXPECT_TRUE(Lines().empty());
}

// ---- Presence test ---------------------------------------------------------------------

std::shared_ptr<Inventory::CDownloadLogicalResource> Request(Inventory::ExtraRequestType kind, std::int32_t site,
                                                             std::set<ID> ids) {
    // The presence test writes its answer back into the request by removing the ids it finds. A
    // request is therefore used up by one test and has to be built anew for the next.
    auto request = std::make_shared<Inventory::CDownloadLogicalResource>();
    request->SetVal_extra_request_type(kind);
    request->SetVal_site_id(site);
    request->SetVal_extra_ids(std::move(ids));
    return request;
}

using Inventory::EXTRA_REQUEST_AREA_IDS;
using Inventory::EXTRA_REQUEST_ELEMENT_IDS;
using Inventory::EXTRA_REQUEST_ELEMENT_NUMBERS;

// Holds four elements whose ids, 1 to 4, and numbers, 11 to 14, do not overlap, so a search by the
// wrong key cannot succeed by chance. Camera 2 is of site 0 and the others are of site 2.
class CStorePresenceTest : public CStoreTest {
protected:
    void SetUp() override {
        CStoreTest::SetUp();
        Store().CreateCameraElement(Camera(1, 2, 5, 11), false);
        Store().CreateCameraElement(Camera(2, 0, 5, 12), false);
        Store().CreateDoorElement(Door(3, 2, 5, 13), false);
        Store().CreateOtherElement(Other(4, 2, 5, 14), false);
    }

    // The missing ids the request is left with, or {INVALID_ID} when the
    // test answered true while some are missing (or the reverse).
    std::set<ID> Missing(comm_method::ResourceType type, std::shared_ptr<Inventory::CDownloadLogicalResource> request) {
        // This call has to come before the ids are read, because it is what reduces them to the
        // missing ones.
        const bool complete = Store().IsElementExist(type, request);
        const std::set<ID> missing = request->GetVal_extra_ids();
        // True goes with an empty set and false with a filled one. Any other pairing gives
        // {INVALID_ID}, which no test expects, so the comparison there fails.
        return complete == missing.empty() ? missing : std::set<ID>{INVALID_ID};
    }
};

// Elements of one device are present once that device's (or the whole
// site's) elements of the type were downloaded; the ids do not matter.
TEST_F(CStorePresenceTest, ElementsOfADeviceArePresentOnceTheirSiteWasDownloaded) {
    const auto ofDevice = [] {
        auto request = Request(Inventory::EXTRA_REQUEST_DEVICE_ELEMENTS, 2, {3, 30});
        request->SetVal_device_id(7);
        return request;
    };
    // Door 3 is in the store and still counts as missing: for this kind the download mark decides,
    // not the elements held.
    EXPECT_EQ(Missing(comm_method::RESOURCE_DOOR, ofDevice()), (std::set<ID>{3, 30}));
    // INVALID_ID in place of a device marks the whole site, which covers device 7 as well.
    Inventory::CAreaManager::Instance().SetSiteResourceDown(2, INVALID_ID, comm_method::RESOURCE_DOOR, true);
    EXPECT_EQ(Missing(comm_method::RESOURCE_DOOR, ofDevice()), std::set<ID>{});
    EXPECT_EQ(Missing(comm_method::RESOURCE_RADAR, ofDevice()), (std::set<ID>{3, 30})) << "only the type marked";
    // The mark sits in a singleton that outlives this test, so it is not left to the tests that
    // follow.
    Inventory::CAreaManager::Instance().UnInit();
}

TEST_F(CStorePresenceTest, IdsAndNumbersAsTheKindMeansThem) {
    // Camera 2 is found although it is of site 0 and the request is for site 2: a search by id
    // does not look at the site.
    EXPECT_EQ(Missing(comm_method::RESOURCE_CAMERA, Request(EXTRA_REQUEST_ELEMENT_IDS, 2, {1, 2, 9})), std::set<ID>{9});
    // By number the site does matter. Number 12 belongs to the camera of site 0 and is missing for
    // site 2.
    EXPECT_EQ(Missing(comm_method::RESOURCE_CAMERA, Request(EXTRA_REQUEST_ELEMENT_NUMBERS, 2, {11, 12})),
              std::set<ID>{12});
    // The central site's cameras are never found by number.
    EXPECT_EQ(Missing(comm_method::RESOURCE_CAMERA, Request(EXTRA_REQUEST_ELEMENT_NUMBERS, 0, {12})), std::set<ID>{12});
    // Any other kind: every camera missing, the other kinds by number.
    EXPECT_EQ(Missing(comm_method::RESOURCE_CAMERA, Request(EXTRA_REQUEST_AREA_IDS, 2, {1})), std::set<ID>{1});
    EXPECT_TRUE(Missing(comm_method::RESOURCE_DOOR, Request(EXTRA_REQUEST_AREA_IDS, 2, {13})).empty());
    // 13 is the number of door 3, not an id, so it is missing when ids are asked for.
    EXPECT_EQ(Missing(comm_method::RESOURCE_DOOR, Request(EXTRA_REQUEST_ELEMENT_IDS, 2, {3, 13})), std::set<ID>{13});
    // Unlisted types are other elements.
    EXPECT_TRUE(Missing(comm_method::RESOURCE_OTHER_ELEMENT_1009, Request(EXTRA_REQUEST_ELEMENT_IDS, 2, {4})).empty());
    EXPECT_TRUE(Missing(comm_method::RESOURCE_OTHER_ELEMENT_1004, Request(EXTRA_REQUEST_AREA_IDS, 2, {14})).empty());
    // With no ids asked for nothing can be missing, and the answer is true.
    EXPECT_TRUE(Missing(comm_method::RESOURCE_CAMERA, Request(EXTRA_REQUEST_ELEMENT_IDS, 2, {})).empty());
}

TEST_F(CStorePresenceTest, EmptyRequestIsFalse) {
    std::shared_ptr<Inventory::CDownloadLogicalResource> none;
    EXPECT_FALSE(Store().IsElementExist(comm_method::RESOURCE_CAMERA, none));
}

TEST_F(CStorePresenceTest, CameraIsMissingWhenAnyAskedInCameraDataIsStale) {
    // Setting the queues makes this data count as fresh for camera 1, even though the list is
    // empty.
    Inventory::CInnerCameraManager::Instance().SetQueues(1, {});
    auto request = Request(EXTRA_REQUEST_ELEMENT_IDS, 2, {1});
    request->SetVal_inner_camera_type({Inventory::RESOURCE_IN_CAMERA_QUEUE});
    EXPECT_TRUE(Missing(comm_method::RESOURCE_CAMERA, request).empty());
    // Queues fresh, thermal data never fetched: the thermal data would be
    // missing after a skipped download.
    request = Request(EXTRA_REQUEST_ELEMENT_IDS, 2, {1});
    request->SetVal_inner_camera_type(
        {Inventory::RESOURCE_IN_CAMERA_THERMAL_IMAGERY, Inventory::RESOURCE_IN_CAMERA_QUEUE});
    // One kind of data that is not fresh is enough to make the camera missing, even though it is
    // in the store and its queues are fresh.
    EXPECT_EQ(Missing(comm_method::RESOURCE_CAMERA, request), std::set<ID>{1});
}

// ---- Area requests -------------------------------------------------------------------------

TEST_F(CStoreEmapTest, AreaRequestsFailWithoutTouchingTheirResults) {
    // The lists start with one empty entry and the total with 7, so that a failing request that
    // cleared or filled them would be noticed.
    RefList<Inventory::CRadarElement> radars(1);
    RefList<Inventory::CAlarmInputElement> inputs(1);
    int total = 7;
    Wren::Base::Error::ErrorCode error;
    EXPECT_FALSE(Store().RequestRadarByAreaId(radars, total, error, nullptr));
    // Without a request the call fails before any error is set; a request that cannot be sent, as
    // below, does set one.
    EXPECT_EQ(error.GetSubError(), 0);
    // Nobody is logged in here: the list request cannot be sent.
    const auto request = std::make_shared<Inventory::CElementRequest>();
    EXPECT_FALSE(Store().RequestRadarByAreaId(radars, total, error, request));
    EXPECT_NE(error.GetSubError(), 0);
    // The error is reset so that the code left by the radar request cannot satisfy the check after
    // the alarm input request.
    error = Wren::Base::Error::ErrorCode();
    EXPECT_FALSE(Store().RequestAlarmInputByAreaId(inputs, total, error, request));
    EXPECT_NE(error.GetSubError(), 0);
    EXPECT_EQ(total, 7);
    EXPECT_EQ(radars.size(), 1u);
    EXPECT_EQ(inputs.size(), 1u);
}

}  // namespace
}  // namespace StoreTest
