// Finds and lists of the element store: every key answers after creation,
// the smallest id wins among elements sharing a key, and the edge cases of
// the central site, INVALID_ID and the last errors.

#include <gtest/gtest.h>

#include "element_store/StoreFixture.h"

namespace StoreTest {
namespace {

using Inventory::CCameraElement;

class CStoreFindTest : public CStoreTest {};

TEST_F(CStoreFindTest, CameraAnswersEveryKey) {
    auto record = Camera(7, 3, 50, 12);
    record.device_attribute.device_id = 40;
    Store().CreateCameraElement(record, false);
    auto central = Camera(8, 0, 51, 13);
    central.device_attribute.device_id = 41;
    Store().CreateCameraElement(central, false);

    EXPECT_EQ(IdsOf<CCameraElement>({
                  Store().FindCameraElementByID(7),
                  Store().FindCameraElementByCameraNo(3, 12),
                  Store().FindCameraElementByPhysicsID(99, 107),  // any site
                  Store().FindCameraElementByRemoteChannelID(3, 507),
                  Store().FindCameraElementByDeviceIDAndCameraNo(3, 40, 12),
                  Store().FindCameraElementByDeviceIDAndOPCALNo(3, 40, 907),
              }),
              std::vector<ID>(6, 7));
    // The central site is looked up by channel id, among its own cameras.
    EXPECT_EQ(IdsOf<CCameraElement>({Store().FindCameraElementByRemoteChannelID(0, 108),
                                     Store().FindCameraElementByRemoteChannelID(0, 508),
                                     Store().FindCameraElementByRemoteChannelID(3, 107)}),
              (std::vector<ID>{8, INVALID_ID, INVALID_ID}));

    RefList<CCameraElement> byDevice;
    EXPECT_TRUE(Store().GetCameraElementByEncodeDeviceID(3, 40, byDevice));
    EXPECT_TRUE(Store().GetCameraElementByEncodeDeviceID(0, 40, byDevice));  // other site: nothing
    EXPECT_EQ(IdsOf(byDevice), std::vector<ID>{7});
    RefList<CCameraElement> ofSite;
    Store().GetAllCameraElements(3, ofSite);
    EXPECT_EQ(IdsOf(ofSite), std::vector<ID>{7});
    std::map<ID, Ref<CCameraElement>> all{{1000, nullptr}};
    Store().GetAllCameraElements(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all.count(1000), 0u);
}

TEST_F(CStoreFindTest, OtherKindsAnswerTheirKeys) {
    auto door = Door(10, 2, 50, 1);
    door.device_attribute.device_id = 60;
    Store().CreateDoorElement(door, false);
    Store().CreateAlarmInputElement(AlarmInput(11, 0, 50, 1), false);
    auto radar = Radar(12, 2, 50, 1);
    radar.device_attribute.device_id = 61;
    Store().CreateRadarElement(radar, false);
    Store().CreateElevatorElement(Elevator(13, 2, 50, 1, {300, 301}), false);
    Store().CreateThirdPartyElement(ThirdParty(14, 2, 50, 1, "Guid-A"), false);
    auto other = Other(15, 2, 50, 1, comm_method::RESOURCE_OTHER_ELEMENT_1007);
    other.device_attribute.device_id = 62;
    Store().CreateOtherElement(other, false);

    EXPECT_EQ(Store().FindDoorElementByDoorNo(2, 1)->GetID(), 10u);
    EXPECT_EQ(Store().FindAlarmInputElementByAlarmInputNo(0, 1)->GetID(), 11u);  // site 0 found by number
    EXPECT_EQ(Store().FindAlarmInputElementByPhysicsID(111)->GetID(), 11u);
    EXPECT_EQ(Store().FindRadarElementByRadarNo(2, 1)->GetID(), 12u);
    EXPECT_EQ(Store().FindRadarElementByDeviceID(61)->GetID(), 12u);
    EXPECT_EQ(Store().FindElevatorElementByElevatorNo(2, 1)->GetID(), 13u);
    ASSERT_TRUE(Store().FindFloorElementByID(301));
    EXPECT_EQ(Store().FindFloorElementByID(301)->GetID(), 301u);
    EXPECT_FALSE(Store().FindFloorElementByID(302));
    EXPECT_EQ(Store().FindThirdPartyElementByThirdPartyNo(2, 1)->GetID(), 14u);
    EXPECT_EQ(Store().FindThirdPartyElementByGUID("Guid-A")->GetID(), 14u);
    EXPECT_EQ(Store().FindOtherElementByOtherNo(2, 1)->GetID(), 15u);

    RefList<Inventory::CDoorElement> doors;
    Store().GetDoorElementByAccessControlDeviceID(60, doors);
    EXPECT_EQ(IdsOf(doors), std::vector<ID>{10});
    RefList<Inventory::COtherElement> others;
    Store().GetAllOtherElementByType(others, comm_method::RESOURCE_OTHER_ELEMENT_1007);
    Store().GetAllOtherElementByType(others, comm_method::RESOURCE_OTHER_ELEMENT_1004);
    EXPECT_TRUE(Store().GetOtherElementByDeviceID(others, 62, comm_method::RESOURCE_OTHER_ELEMENT_1007));
    EXPECT_TRUE(Store().GetOtherElementByDeviceID(others, 62, comm_method::RESOURCE_OTHER_ELEMENT_1004));
    EXPECT_EQ(IdsOf(others), (std::vector<ID>{15, 15}));

    Ref<Inventory::CElement> any = Store().FindElementByID(13);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->GetElementType(), comm_method::RESOURCE_ELEVATOR);
}

TEST_F(CStoreFindTest, SmallestIdWinsAmongElementsSharingAKey) {
    for (const ID id : {30u, 10u, 20u}) {
        Store().CreateCameraElement(Camera(id, 4, 50, 5), false);
    }
    EXPECT_EQ(Store().FindCameraElementByCameraNo(4, 5)->GetID(), 10u);
    RefList<CCameraElement> ofSite;
    Store().GetAllCameraElements(4, ofSite);
    EXPECT_EQ(IdsOf(ofSite), (std::vector<ID>{10, 20, 30}));

    // Once the smallest leaves the key, by renumbering or deletion, the next
    // one answers.
    Store().ModifyCameraElement(Camera(10, 4, 50, 6));
    EXPECT_EQ(Store().FindCameraElementByCameraNo(4, 5)->GetID(), 20u);
    Inventory::AreaCountChanges changes;
    Store().BatchDeleteCameraElements({20}, changes);
    EXPECT_EQ(Store().FindCameraElementByCameraNo(4, 5)->GetID(), 30u);
    EXPECT_EQ(Store().FindCameraElementByCameraNo(4, 6)->GetID(), 10u);
}

TEST_F(CStoreFindTest, CentralSiteCamerasAndDoorsAreNotFoundByNumber) {
    Store().CreateCameraElement(Camera(1, 0, 50, 5), false);
    Store().CreateDoorElement(Door(2, 0, 50, 5), false);
    Store().CreateRadarElement(Radar(3, 0, 50, 5), false);
    EXPECT_FALSE(Store().FindCameraElementByCameraNo(0, 5));
    EXPECT_FALSE(Store().FindDoorElementByDoorNo(0, 5));
    EXPECT_TRUE(Store().FindRadarElementByRadarNo(0, 5));
}

// The last error each failed find leaves, from a clean slate; 0 is "no error".
struct MissCase {
    const char* name;
    std::function<bool(CElementManagerInner&)> find;  // true when something was found
    int sub_error;
};

class CStoreMissTest : public CStoreTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(CStoreMissTest, LeavesTheKindsLastError) {
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
    EXPECT_FALSE(GetParam().find(Store()));
    EXPECT_EQ(LastSubError(), GetParam().sub_error);
    if (GetParam().sub_error != 0) {
        EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubSystemErrorCode(), 2);
        EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Misses, CStoreMissTest,
    ::testing::Values(
        MissCase{"AnyKind", [](CElementManagerInner& s) { return bool(s.FindElementByID(77)); }, 2140},
        MissCase{"Camera", [](CElementManagerInner& s) { return bool(s.FindCameraElementByID(77)); }, 0},
        MissCase{"Radar", [](CElementManagerInner& s) { return bool(s.FindRadarElementByID(77)); }, 2115},
        MissCase{"RadarNone", [](CElementManagerInner& s) { return bool(s.FindRadarElementByID(INVALID_ID)); }, 0},
        MissCase{"Elevator", [](CElementManagerInner& s) { return bool(s.FindElevatorElementByID(77)); }, 2115},
        MissCase{"ThirdParty", [](CElementManagerInner& s) { return bool(s.FindThirdPartyElementByID(77)); }, 2115},
        MissCase{"AlarmInput", [](CElementManagerInner& s) { return bool(s.FindAlarmInputElementByID(77)); }, 2116},
        MissCase{"Door", [](CElementManagerInner& s) { return bool(s.FindDoorElementByID(77)); }, 2140},
        MissCase{"Guid", [](CElementManagerInner& s) { return bool(s.FindThirdPartyElementByGUID("x")); }, 2115},
        MissCase{"EmptyGuid", [](CElementManagerInner& s) { return bool(s.FindThirdPartyElementByGUID("")); }, 0},
        MissCase{"RadarDevice", [](CElementManagerInner& s) { return bool(s.FindRadarElementByDeviceID(5)); }, 2115},
        MissCase{"RadarNoDevice",
                 [](CElementManagerInner& s) { return bool(s.FindRadarElementByDeviceID(INVALID_ID)); }, 0},
        MissCase{"PhysicsNone",
                 [](CElementManagerInner& s) { return bool(s.FindCameraElementByPhysicsID(0, INVALID_ID)); }, 0}),
    [](const ::testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

TEST_F(CStoreFindTest, InvalidIdsFindNothingEvenWhenAnElementCarriesThem) {
    // A camera whose physical and remote channel ids are INVALID_ID.
    auto record = Camera(1, 3, 50, 5);
    record.element_attribute.channel_id = INVALID_ID;
    record.element_attribute.remote_channel_id = INVALID_ID;
    Store().CreateCameraElement(record, false);
    EXPECT_FALSE(Store().FindCameraElementByPhysicsID(3, INVALID_ID));
    EXPECT_FALSE(Store().FindCameraElementByRemoteChannelID(3, INVALID_ID));
}

TEST_F(CStoreFindTest, GuidIsComparedByteForByte) {
    Store().CreateThirdPartyElement(ThirdParty(1, 2, 50, 1, "abc"), false);
    EXPECT_TRUE(Store().FindThirdPartyElementByGUID("abc"));
    EXPECT_FALSE(Store().FindThirdPartyElementByGUID("ABC"));
    EXPECT_FALSE(Store().FindThirdPartyElementByGUID(std::string("abc\0", 4)));
}

}  // namespace
}  // namespace StoreTest
