// The element lists of an area: per kind, shallow and deep (pre-order), the
// alarm inputs by device type, the direct numbers, and elements of another
// class than the list's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaElementsFixture.h"
#include "support/LogCapture.h"

namespace AreaElementsTest {
namespace {

class AreaElementListsTest : public CAreaElementsTest {
protected:
    // A(B(D), C) with cameras: A 10, 11; B 20; D 40; C 30, 31.
    void BuildTree() {
        Create(1, INVALID_ID, "A");
        Create(2, 1, "B");
        Create(3, 1, "C");
        Create(4, 2, "D");
        // Cameras are created out of tree order on purpose of the expectations: 30 comes first
        // here but near the end of the deep list, so the result can only follow the tree.
        for (const auto& placed : std::vector<std::pair<ID, ID>>{
                 {30, 3}, {10, 1}, {40, 4}, {20, 2}, {11, 1}, {31, 3}}) {
            // A failed ASSERT leaves only this helper, not the test that called it, so the test
            // would go on with a partly filled tree.
            ASSERT_TRUE(Store().CreateCameraElement(CameraIn(placed.first, placed.second), false));
        }
    }
    static CArea::Ref Area(ID id) { return Manager().FindAreaByID(id); }
};

// Each area lists its own cameras before those of its children, and a child's whole branch comes
// before the next child. D lies below B, so its camera 40 stands ahead of 30 and 31 from C.
TEST_F(AreaElementListsTest, DeepListRunsInPreOrderAndShallowListHoldsOnlyTheArea) {
    BuildTree();
    std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
    EXPECT_TRUE(Area(1)->GetCamerasOfCurrentArea(cameras, true));
    EXPECT_EQ(IdsOf(cameras), (std::vector<ID>{10, 11, 20, 40, 30, 31}));

    cameras.clear();
    EXPECT_TRUE(Area(1)->GetCamerasOfCurrentArea(cameras, false));
    EXPECT_EQ(IdsOf(cameras), (std::vector<ID>{10, 11}));

    // Appended after what the list held.
    EXPECT_TRUE(Area(2)->GetCamerasOfCurrentArea(cameras, true));
    EXPECT_EQ(IdsOf(cameras), (std::vector<ID>{10, 11, 20, 40}));
}

// These numbers ignore the children. A reports 2 cameras although its sub-tree holds 6, B reports
// 1 although D below it has another, and A reports no door although B has one.
TEST_F(AreaElementListsTest, DirectNumbersCountOnlyTheAreaItself) {
    BuildTree();
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(50, 2, comm_method::RESOURCE_DOOR), false);
    Store().CreateAlarmInputElement(KindIn<Inventory::AlarmInputStruct>(60, 2, comm_method::RESOURCE_ALARM_INPUT),
                                    false);
    Store().CreateAlarmInputElement(KindIn<Inventory::AlarmInputStruct>(61, 2, comm_method::RESOURCE_ALARM_INPUT),
                                    false);
    EXPECT_EQ(Area(1)->GetCameraTotalNum(), 2u);
    EXPECT_EQ(Area(2)->GetCameraTotalNum(), 1u);
    EXPECT_EQ(Area(2)->GetDoorTotalNum(), 1u);
    EXPECT_EQ(Area(2)->GetAlarmInputTotalNum(), 2u);
    EXPECT_EQ(Area(1)->GetDoorTotalNum(), 0u);
}

// The elements are spread over both areas, so the deep lists have to go down one level for the
// door, the elevator, the third-party element and the 1007 element.
TEST_F(AreaElementListsTest, EveryKindListsItsOwnTypeOnly) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Store().CreateCameraElement(CameraIn(10, 1), false);
    Store().CreateDoorElement(KindIn<Inventory::DoorStruct>(11, 2, comm_method::RESOURCE_DOOR), false);
    Store().CreateAlarmInputElement(KindIn<Inventory::AlarmInputStruct>(12, 1, comm_method::RESOURCE_ALARM_INPUT),
                                    false);
    Store().CreateElevatorElement(KindIn<Inventory::ElevatorElementStruct>(13, 2, comm_method::RESOURCE_ELEVATOR),
                                  false);
    Store().CreateRadarElement(KindIn<Inventory::RadarStruct>(14, 1, comm_method::RESOURCE_RADAR), false);
    Store().CreateThirdPartyElement(
        KindIn<Inventory::ThirdPartyElementStruct>(15, 2, comm_method::RESOURCE_THIRD_PARTY_ELEMENT), false);
    Store().CreateOtherElement(KindIn<Inventory::OtherElementStruct>(16, 2, comm_method::RESOURCE_OTHER_ELEMENT_1007),
                               false);
    Store().CreateOtherElement(KindIn<Inventory::OtherElementStruct>(17, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004),
                               false);
    const CArea::Ref top = Area(1);

    std::vector<Wren::Base::CScopedRefptr<Inventory::CDoorElement>> doors;
    std::vector<Wren::Base::CScopedRefptr<Inventory::CAlarmInputElement>> inputs;
    std::vector<Wren::Base::CScopedRefptr<Inventory::CElevatorElement>> elevators;
    std::vector<Wren::Base::CScopedRefptr<Inventory::CRadarElement>> radars;
    std::vector<Wren::Base::CScopedRefptr<Inventory::CThirdPartyElement>> external;
    // Both lists have the same element class; only the type passed to the call keeps 16 and 17
    // apart.
    std::vector<Wren::Base::CScopedRefptr<Inventory::COtherElement>> others1007;
    std::vector<Wren::Base::CScopedRefptr<Inventory::COtherElement>> others1004;
    EXPECT_TRUE(top->GetDoorStructOfCurrentArea(doors, true));
    EXPECT_TRUE(top->GetAllAlarmInputElements(inputs, true));
    EXPECT_TRUE(top->GetAllElevatorElements(elevators, true));
    EXPECT_TRUE(top->GetAllRadarElements(radars, true));
    EXPECT_TRUE(top->GetAllThirdPartyElements(external, true));
    EXPECT_TRUE(top->GetAllOtherElementsByType(others1007, comm_method::RESOURCE_OTHER_ELEMENT_1007, true));
    // A shallow call is enough because element 17 is in the top area itself.
    EXPECT_TRUE(top->GetAllOtherElementsByType(others1004, comm_method::RESOURCE_OTHER_ELEMENT_1004, false));
    // The braces build a list holding the one id 11; with parentheses this would be a vector of
    // eleven zeros.
    EXPECT_EQ(IdsOf(doors), std::vector<ID>{11});
    EXPECT_EQ(IdsOf(inputs), std::vector<ID>{12});
    EXPECT_EQ(IdsOf(elevators), std::vector<ID>{13});
    EXPECT_EQ(IdsOf(radars), std::vector<ID>{14});
    EXPECT_EQ(IdsOf(external), std::vector<ID>{15});
    EXPECT_EQ(IdsOf(others1007), std::vector<ID>{16});
    EXPECT_EQ(IdsOf(others1004), std::vector<ID>{17});

    doors.clear();
    // The door is in area 2, so the shallow list is empty, yet the call returns true. The result
    // must be judged by the list, not by the return value.
    EXPECT_TRUE(top->GetDoorStructOfCurrentArea(doors, false));
    EXPECT_TRUE(doors.empty());
}

// An empty list of device types means no restriction, not no result. Otherwise an input stays only
// if its device type is among those asked: 2001 keeps both inputs, while 2002 keeps none.
TEST_F(AreaElementListsTest, AlarmInputsByDeviceTypeKeepOnlyTheTypesAsked) {
    Create(1, INVALID_ID, "A");
    Create(2, 1, "B");
    Store().CreateAlarmInputElement(KindIn<Inventory::AlarmInputStruct>(60, 1, comm_method::RESOURCE_ALARM_INPUT),
                                    false);
    Store().CreateAlarmInputElement(KindIn<Inventory::AlarmInputStruct>(61, 2, comm_method::RESOURCE_ALARM_INPUT),
                                    false);
    const CArea::Ref top = Area(1);
    // Inputs served by no device read as of an encoding device (2001).
    struct Case {
        std::vector<comm_method::ResourceType> device_types;
        bool deep;
        std::vector<ID> expected;
    };
    const std::vector<Case> cases = {
        {{}, true, {60, 61}},
        {{comm_method::RESOURCE_ENCODE_DEVICE}, true, {60, 61}},
        {{comm_method::RESOURCE_ENCODE_DEVICE}, false, {60}},
        {{static_cast<comm_method::ResourceType>(2002)}, true, {}},
    };
    for (const Case& c : cases) {
        // A new list for each case keeps the ids of one case out of the next.
        std::vector<Wren::Base::CScopedRefptr<Inventory::CAlarmInputElement>> inputs;
        top->GetAlarmInputElementsByDeviceType(inputs, c.device_types, c.deep);
        EXPECT_EQ(IdsOf(inputs), c.expected) << c.device_types.size() << " types, deep " << c.deep;
    }
}

// The store files an element by the type in its record, while the typed list also needs the
// matching class. Element 11 claims type 1001 but is a COtherElement, so it is left out of the
// list and the call still succeeds.
TEST_F(AreaElementListsTest, ElementOfAnotherClassIsLoggedAndLeftOut) {
    Create(1, INVALID_ID, "A");
    Store().CreateCameraElement(CameraIn(10, 1), false);
    // An other element that says it is a camera stands in the camera list.
    Store().CreateOtherElement(KindIn<Inventory::OtherElementStruct>(11, 1, comm_method::RESOURCE_CAMERA), false);
    std::vector<Wren::Base::CScopedRefptr<Inventory::CElement>> hosted;
    Store().GetElementsByAreaID(1, comm_method::RESOURCE_CAMERA, hosted);
    // Confirms first that the store does return 11 among the cameras. Without this the later check
    // could pass simply because the element was never there.
    ASSERT_EQ(ElementIds(hosted), (std::vector<ID>{10, 11}));

    // The capture has to exist before the list is asked for, since the message is written during
    // that call.
    InventoryTest::LogCapture capture;
    std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
    EXPECT_TRUE(Area(1)->GetCamerasOfCurrentArea(cameras, false));
    EXPECT_EQ(IdsOf(cameras), std::vector<ID>{10});
    // The name in the message is the one KindIn derives from the id.
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "element type switch false, ID:11, name:element 11, type:1001"));
}

// E hangs below C, which has cameras 30 and 31. The search only goes down, so none of the parent's
// cameras appear in E's deep list.
TEST_F(AreaElementListsTest, AreaWithoutElementsListsNothing) {
    BuildTree();
    Create(5, 3, "E");
    std::vector<Wren::Base::CScopedRefptr<Inventory::CCameraElement>> cameras;
    EXPECT_TRUE(Area(5)->GetCamerasOfCurrentArea(cameras, true));
    EXPECT_TRUE(cameras.empty());
    EXPECT_EQ(Area(5)->GetCameraTotalNum(), 0u);
}

}  // namespace
}  // namespace AreaElementsTest
