// Creation and modification: notices, area messages, the area buffer, and
// the keys filed again when a later record changes them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Resource/Entity/Logical/AreaManager.h"
#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CCameraElement;
using Inventory::CElement;

class CStoreModifyTest : public CStoreTest {};

TEST_F(CStoreModifyTest, LaterRecordRefilesEveryKey) {
    auto before = Camera(1, 3, 50, 5);
    before.device_attribute.device_id = 40;
    const Ref<CCameraElement> camera = Store().CreateCameraElement(before, false);
    auto after = Camera(1, 4, 51, 6);
    after.device_attribute.device_id = 41;
    after.element_attribute.channel_id = 700;
    after.element_attribute.remote_channel_id = 701;
    after.element_attribute.opcal_no = 702;
    EXPECT_TRUE(Store().ModifyCameraElement(after));

    EXPECT_EQ(Store().FindCameraElementByID(1), camera);  // updated in place
    EXPECT_FALSE(Store().FindCameraElementByCameraNo(3, 5));
    EXPECT_FALSE(Store().FindCameraElementByPhysicsID(0, 101));
    EXPECT_FALSE(Store().FindCameraElementByRemoteChannelID(3, 501));
    EXPECT_FALSE(Store().FindCameraElementByDeviceIDAndCameraNo(3, 40, 5));
    EXPECT_FALSE(Store().FindCameraElementByDeviceIDAndOPCALNo(3, 40, 901));
    EXPECT_EQ(Store().FindCameraElementByCameraNo(4, 6), camera);
    EXPECT_EQ(Store().FindCameraElementByPhysicsID(0, 700), camera);
    EXPECT_EQ(Store().FindCameraElementByRemoteChannelID(4, 701), camera);
    EXPECT_EQ(Store().FindCameraElementByDeviceIDAndCameraNo(4, 41, 6), camera);
    EXPECT_EQ(Store().FindCameraElementByDeviceIDAndOPCALNo(4, 41, 702), camera);

    RefList<CCameraElement> site3, site4, device40, device41;
    Store().GetAllCameraElements(3, site3);
    Store().GetAllCameraElements(4, site4);
    Store().GetCameraElementByEncodeDeviceID(3, 40, device40);
    Store().GetCameraElementByEncodeDeviceID(4, 41, device41);
    EXPECT_TRUE(site3.empty());
    EXPECT_TRUE(device40.empty());
    EXPECT_EQ(IdsOf(site4), std::vector<ID>{1});
    EXPECT_EQ(IdsOf(device41), std::vector<ID>{1});

    RefList<CElement> area50, area51;
    Store().GetElementsByAreaID(50, comm_method::RESOURCE_CAMERA, area50);
    Store().GetElementsByAreaID(51, comm_method::RESOURCE_CAMERA, area51);
    EXPECT_TRUE(area50.empty());
    EXPECT_EQ(IdsOf(area51), std::vector<ID>{1});
}

TEST_F(CStoreModifyTest, OtherKindsRefileTheirKeys) {
    Store().CreateElevatorElement(Elevator(1, 2, 50, 1, {300}), false);
    Store().ModifyElevatorElement(Elevator(1, 2, 50, 1, {301}));
    EXPECT_FALSE(Store().FindFloorElementByID(300));
    EXPECT_TRUE(Store().FindFloorElementByID(301));

    Store().CreateThirdPartyElement(ThirdParty(2, 2, 50, 1, "old"), false);
    Store().ModifyThirdPartyElement(ThirdParty(2, 2, 50, 1, "new"));
    EXPECT_FALSE(Store().FindThirdPartyElementByGUID("old"));
    EXPECT_TRUE(Store().FindThirdPartyElementByGUID("new"));

    auto radar = Radar(3, 2, 50, 1);
    radar.device_attribute.device_id = 60;
    Store().CreateRadarElement(radar, false);
    radar.device_attribute.device_id = 61;
    radar.element_attribute.channel_no = 2;
    Store().ModifyRadarElement(radar);
    EXPECT_FALSE(Store().FindRadarElementByDeviceID(60));
    EXPECT_FALSE(Store().FindRadarElementByRadarNo(2, 1));
    EXPECT_TRUE(Store().FindRadarElementByDeviceID(61));
    EXPECT_TRUE(Store().FindRadarElementByRadarNo(2, 2));

    Store().CreateOtherElement(Other(4, 2, 50, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004), false);
    Store().ModifyOtherElement(Other(4, 2, 50, 1, comm_method::RESOURCE_OTHER_ELEMENT_1009));
    RefList<Inventory::COtherElement> of1004, of1009;
    Store().GetAllOtherElementByType(of1004, comm_method::RESOURCE_OTHER_ELEMENT_1004);
    Store().GetAllOtherElementByType(of1009, comm_method::RESOURCE_OTHER_ELEMENT_1009);
    EXPECT_TRUE(of1004.empty());
    EXPECT_EQ(IdsOf(of1009), std::vector<ID>{4});
}

TEST_F(CStoreModifyTest, MoveTellsBothAreasAndSendsTheNewArea) {
    MakeArea(50, INVALID_ID, 3);
    MakeArea(51, INVALID_ID, 3);
    WatchArea(50);
    WatchArea(51);
    WatchRecords(comm_method::RESOURCE_CAMERA, 1);
    Store().CreateCameraElement(Camera(1, 3, 50, 5), true);
    Store().ModifyCameraElement(Camera(1, 3, 51, 5));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "notice 19 3 1 0",
                           "area 50 add 1 1001",
                           "area 50 add 50 7001",  // a remote area's first camera
                           "area 50 del 1 1001",
                           "area 50 del 50 7001",  // its last camera left
                           "record 1 8 {\"AreaID\":\"51\"}",
                           "area 51 add 1 1001",
                           "area 51 add 51 7001",
                       }));
}

TEST_F(CStoreModifyTest, AMoveChangesBothAreasCountsAndTheElementsPath) {
    MakeArea(50, INVALID_ID);
    MakeArea(52, INVALID_ID);
    MakeArea(53, 52);
    Store().CreateCameraElement(Camera(1, 0, 50, 5), false);
    Store().CreateCameraElement(Camera(2, 0, 50, 6), false);
    Store().ModifyCameraElement(Camera(1, 0, 53, 5));

    const auto area = [](ID id) { return Inventory::CAreaManager::Instance().FindAreaByID(id); };
    EXPECT_EQ(area(50)->GetCameraTotalNum(), 1u);
    EXPECT_EQ(area(53)->GetCameraTotalNum(), 1u);
    RefList<Inventory::CCameraElement> below52;
    area(52)->GetCamerasOfCurrentArea(below52, true);
    EXPECT_EQ(IdsOf(below52), std::vector<ID>{1});

    Inventory::AreaIdNameList path;
    Store().FindCameraElementByID(1)->GetAreaPath(path);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].first, 52u);
    EXPECT_EQ(path[1].first, 53u);
}

TEST_F(CStoreModifyTest, MoveToAnAreaNotHeldRecordsItsName) {
    MakeArea(50, INVALID_ID, 0);
    WatchArea(50);
    WatchRecords(comm_method::RESOURCE_CAMERA, 1);
    Store().CreateCameraElement(Camera(1, 0, 50, 5), false);
    auto moved = Camera(1, 0, 77, 5);
    moved.element_attribute.area_name = "far away";
    Store().ModifyCameraElement(moved);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "notice 19 0 1 0",
                           "area 50 del 1 1001",
                           "record 1 8 {\"AreaID\":\"77\"}",
                       }));
    std::string name;
    EXPECT_TRUE(Store().GetAreaNameByID(77, name));
    EXPECT_EQ(name, "far away");
    RefList<CElement> inArea;
    Store().GetElementsByAreaID(77, comm_method::RESOURCE_CAMERA, inArea);
    EXPECT_EQ(IdsOf(inArea), std::vector<ID>{1});
}

TEST_F(CStoreModifyTest, RecordReceivedTwiceIsNoticedTwiceButAnnouncedOnce) {
    MakeArea(50, INVALID_ID, 0);
    WatchArea(50);
    const Ref<CCameraElement> first = Store().CreateCameraElement(Camera(1, 0, 50, 5), true);
    const Ref<CCameraElement> second = Store().CreateCameraElement(Camera(1, 0, 50, 5), true);
    EXPECT_EQ(first, second);
    // A central-site area records no e-map relation for its first camera.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notice 19 0 1 0", "area 50 add 1 1001", "notice 19 0 1 0"}));
}

TEST_F(CStoreModifyTest, OnlyTheFirstCameraOfARemoteAreaRelatesItToAMap) {
    MakeArea(60, INVALID_ID, 2);
    WatchArea(60);
    Store().CreateCameraElement(Camera(1, 2, 60, 1), true);
    Store().CreateCameraElement(Camera(2, 2, 60, 2), true);
    Store().CreateCameraElement(Camera(3, 2, 61, 3), false);  // no area, no notify
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notice 19 2 1 0", "area 60 add 1 1001", "area 60 add 60 7001",
                                                 "notice 19 2 2 0", "area 60 add 2 1001", "notice 19 2 3 0"}));
}

TEST_F(CStoreModifyTest, KindsNoticeAsTheirTableSays) {
    MakeArea(50, INVALID_ID, 0);
    Store().CreateAlarmInputElement(AlarmInput(1, 5, 50, 1), false);
    Store().ModifyAlarmInputElement(AlarmInput(1, 5, 50, 1));
    Store().CreateRadarElement(Radar(2, 5, 50, 1), false);
    Store().ModifyRadarElement(Radar(2, 5, 50, 1));
    Store().CreateThirdPartyElement(ThirdParty(3, 5, 50, 1), false);
    Store().ModifyThirdPartyElement(ThirdParty(3, 5, 50, 1));
    Store().CreateDoorElement(Door(4, 5, 50, 1), false);
    Store().ModifyDoorElement(Door(4, 6, 50, 1));  // the door's notice names the site it had
    Store().CreateElevatorElement(Elevator(5, 5, 50, 1), false);
    Store().ModifyElevatorElement(Elevator(5, 5, 50, 1));
    Store().CreateOtherElement(Other(6, 5, 50, 1, comm_method::RESOURCE_OTHER_ELEMENT_1007), false);
    Store().ModifyOtherElement(Other(6, 6, 50, 1, comm_method::RESOURCE_OTHER_ELEMENT_1007));  // the record's site
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notice 9 5 2 0", "notice 13 5 3 0", "notice 7 5 4 0",
                                                 "notice 17 5 4 0", "notice 11 5 5 0", "notice 18 5 5 0",
                                                 "notice 4 5 6 1007", "notice 6 6 6 1007"}));
}

TEST_F(CStoreModifyTest, ModifyingAnElementNotHeldCreatesItAndTellsItsArea) {
    MakeArea(50, INVALID_ID, 0);
    WatchArea(50);
    EXPECT_TRUE(Store().ModifyDoorElement(Door(4, 0, 50, 1)));
    EXPECT_TRUE(Store().FindDoorElementByID(4));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notice 7 0 4 0", "area 50 add 4 1002"}));
}

TEST_F(CStoreModifyTest, AreaNotHeldKeepsItsNameAndItsList) {
    auto record = Camera(1, 0, 88, 1);
    record.element_attribute.area_name = "unlisted";
    Store().CreateCameraElement(record, true);
    std::string name = "untouched";
    EXPECT_FALSE(Store().GetAreaNameByID(89, name));
    EXPECT_EQ(name, "untouched");
    EXPECT_TRUE(Store().GetAreaNameByID(88, name));
    EXPECT_EQ(name, "unlisted");
    EXPECT_EQ(Store().CountElementsByAreaID(88, comm_method::RESOURCE_CAMERA), 1u);
}

// The names of areas not held, through runs that repeat the name written
// last, renames, deletions and returns, against a plain map.
TEST_F(CStoreModifyTest, AreaNamesReadAsLastWritten) {
    struct Step {
        bool erase;
        ID area;
        const char* name;
    };
    const Step steps[] = {
        {false, 61, "north"}, {false, 61, "north"}, {false, 62, "south"}, {false, 61, "north"},
        {false, 61, "renamed"}, {false, 61, "renamed"}, {true, 61, ""},     {false, 61, "renamed"},
        {true, 62, ""},       {false, 62, "south"},  {false, 62, ""},       {false, 62, "south"},
        {true, 63, ""},       {false, 63, "east"},   {true, 63, ""},
    };
    std::map<ID, std::string> model;
    for (const Step& step : steps) {
        if (step.erase) {
            Store().DeleteAreaInfor(step.area);
            model.erase(step.area);
        } else {
            Store().AddAreaInfor(step.area, step.name);
            model[step.area] = step.name;
        }
        for (const ID area : {61u, 62u, 63u}) {
            std::string name = "none";
            const bool held = Store().GetAreaNameByID(area, name);
            const auto want = model.find(area);
            ASSERT_EQ(held, want != model.end()) << "area " << area << " after " << step.area << " " << step.name;
            EXPECT_EQ(name, held ? want->second : "none");
        }
    }
}

TEST_F(CStoreModifyTest, AreaListsKeepEntryOrder) {
    for (const ID id : {30u, 10u, 20u}) {
        Store().CreateDoorElement(Door(id, 0, 50, id), false);
    }
    RefList<CElement> doors;
    Store().GetElementsByAreaID(50, comm_method::RESOURCE_DOOR, doors);
    EXPECT_EQ(IdsOf(doors), (std::vector<ID>{30, 10, 20}));
    RefList<CElement> untouched = doors;
    Store().GetElementsByAreaID(50, comm_method::RESOURCE_CAMERA, untouched);
    Store().GetElementsByAreaID(51, comm_method::RESOURCE_DOOR, untouched);
    EXPECT_EQ(IdsOf(untouched), (std::vector<ID>{30, 10, 20}));
}

TEST_F(CStoreModifyTest, ElementsInAreaFollowTheTreeAndTheFilter) {
    MakeArea(1, INVALID_ID, 0);
    MakeArea(2, 1, 0);
    MakeArea(3, 2, 0);
    MakeArea(4, 1, 0);
    Store().CreateCameraElement(Camera(13, 0, 3, 1, true), false);
    Store().CreateCameraElement(Camera(11, 0, 1, 2, false), false);
    Store().CreateCameraElement(Camera(14, 0, 4, 3, true), false);
    Store().CreateCameraElement(Camera(12, 0, 2, 4, true), false);
    Store().CreateDoorElement(Door(20, 0, 2, 1), false);

    const auto request = [](ID area, bool deep) {
        Inventory::ReqElementsInArea req;
        req.element_type = comm_method::RESOURCE_CAMERA;
        req.workstation_id = 0;
        req.area_id = area;
        req.is_depth_traversal = deep;
        return req;
    };
    const auto listed = [this](const Inventory::ReqElementsInArea& req) {
        RefList<CElement> out;
        Store().GetElementsInArea(req, out);
        return IdsOf(out);
    };
    EXPECT_EQ(listed(request(1, true)), (std::vector<ID>{11, 12, 13, 14}));  // pre-order
    EXPECT_EQ(listed(request(2, false)), std::vector<ID>{12});
    EXPECT_TRUE(listed(request(0, false)).empty());
    EXPECT_EQ(listed(request(0, true)).size(), 4u);

    auto onlineOnly = request(1, true);
    onlineOnly.filter_param = std::make_shared<Inventory::CFilterElementParam>();
    onlineOnly.filter_param->SetVal_online_element(Inventory::FILTER_ONLINE_ONLINE_ONLY);
    EXPECT_EQ(listed(onlineOnly), (std::vector<ID>{12, 13, 14}));

    const Inventory::ElementCount count = Store().CountElementsInArea(request(1, true));
    EXPECT_EQ(count.total_num, 4);
    EXPECT_EQ(count.online_num, 3);
    EXPECT_EQ(Store().CountElementsByAreaID(2, comm_method::RESOURCE_DOOR), 1u);
}

}  // namespace
}  // namespace StoreTest
