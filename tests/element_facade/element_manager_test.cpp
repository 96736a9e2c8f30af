// The facade's own operations: names, the other elements of an area, the
// elements matching an area request; and that lookups answer what the store
// answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FacadeFixture.h"

namespace ElementFacadeTest {
namespace {

template <typename Kind>
using RefList = std::vector<Wren::Base::CScopedRefptr<Kind>>;

class ElementManagerTest : public CFacadeTest {
protected:
    static Inventory::OtherElementStruct OtherRecord(ID id, ID area, comm_method::ResourceType type) {
        Inventory::OtherElementStruct record;
        record.element_attribute = Attribute(id, "other " + std::to_string(id), area, type);
        return record;
    }
};

// --- Names ----------------------------------------------------------------------------

struct NameGetter {
    const char* name;
    std::function<std::string(ID)> get;
};

const NameGetter kNameGetters[] = {
    {"GetElementName", [](ID id) { return CElementManager::Instance().GetElementName(id); }},
    {"GetDoorElementName", [](ID id) { return CElementManager::Instance().GetDoorElementName(id); }},
    {"GetCameraElementName", [](ID id) { return CElementManager::Instance().GetCameraElementName(id); }},
    {"GetAlarmInputElementName", [](ID id) { return CElementManager::Instance().GetAlarmInputElementName(id); }},
    {"GetElevatorElementName", [](ID id) { return CElementManager::Instance().GetElevatorElementName(id); }},
};

TEST_F(ElementManagerTest, EveryNameGetterNamesAnElementOfAnyKind) {
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "lobby camera"), false));
    ASSERT_TRUE(Store().CreateDoorElement(DoorRecord(2, "back door"), false));
    ASSERT_TRUE(Store().CreateAlarmInputElement(AlarmInputRecord(3, "smoke sensor", INVALID_ID, INVALID_ID), false));

    for (const NameGetter& getter : kNameGetters) {
        EXPECT_EQ(getter.get(1), "lobby camera") << getter.name;
        EXPECT_EQ(getter.get(2), "back door") << getter.name;
        EXPECT_EQ(getter.get(3), "smoke sensor") << getter.name;
    }
}

TEST_F(ElementManagerTest, NameOfUnknownIdIsEmptyAndLeavesTheDoorsLastError) {
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "lobby camera"), false));
    for (const NameGetter& getter : kNameGetters) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
        EXPECT_EQ(getter.get(77), "") << getter.name;
        EXPECT_TRUE(Wren::Base::Error::GetLastError() == Wren::Base::Error::ErrorCode(2, 20, 2140)) << getter.name;
    }
}

// --- Other elements of an area -----------------------------------------------------------

TEST_F(ElementManagerTest, OtherElementsOfAreaFollowTheAreaTree) {
    CreateArea(1, INVALID_ID, "site");
    CreateArea(2, 1, "floor");
    ASSERT_TRUE(Store().CreateOtherElement(OtherRecord(10, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004), false));
    ASSERT_TRUE(Store().CreateOtherElement(OtherRecord(11, 2, comm_method::RESOURCE_OTHER_ELEMENT_1004), false));
    ASSERT_TRUE(Store().CreateOtherElement(OtherRecord(12, 2, comm_method::RESOURCE_OTHER_ELEMENT_1007), false));

    RefList<Inventory::COtherElement> own;
    Facade().GetOtherElementByAreaID(own, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004, false);
    EXPECT_EQ(IdsOf(own), (std::vector<ID>{10}));

    RefList<Inventory::COtherElement> deep;
    Facade().GetOtherElementByAreaID(deep, 1, comm_method::RESOURCE_OTHER_ELEMENT_1004, true);
    EXPECT_EQ(IdsOf(deep), (std::vector<ID>{10, 11}));
}

TEST_F(ElementManagerTest, OtherElementsOfAreaNotHeldLeaveTheListAsItWas) {
    ASSERT_TRUE(Store().CreateOtherElement(OtherRecord(10, 5, comm_method::RESOURCE_OTHER_ELEMENT_1004), false));
    const auto kept = Store().FindOtherElementByID(10);
    RefList<Inventory::COtherElement> out{kept};

    Facade().GetOtherElementByAreaID(out, 5, comm_method::RESOURCE_OTHER_ELEMENT_1004, true);
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{10}));
}

// --- Elements matching an area request ----------------------------------------------------

TEST_F(ElementManagerTest, ElementsInAreaWithoutRequestLeaveTheListAsItWas) {
    CreateArea(1, INVALID_ID, "site");
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "camera", 0, 1), false));
    RefList<Inventory::CElement> out{Wren::Base::CScopedRefptr<Inventory::CElement>()};

    Facade().GetElementsInArea(nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out.front());
}

TEST_F(ElementManagerTest, ElementsInAreaAnswerTheWrappedRequest) {
    CreateArea(1, INVALID_ID, "site");
    CreateArea(2, 1, "floor");
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "camera", 0, 1), false));
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(2, "camera", 0, 2), false));
    ASSERT_TRUE(Store().CreateDoorElement(DoorRecord(3, "door", 1), false));

    auto request = std::make_shared<Inventory::CReqElementsInArea>();
    request->SetVal_element_type(comm_method::RESOURCE_CAMERA);
    request->SetVal_workstation_id(0);
    request->SetVal_area_id(1);
    request->SetVal_is_depth_traversal(true);

    RefList<Inventory::CElement> facade;
    Facade().GetElementsInArea(request, facade);
    RefList<Inventory::CElement> store;
    Store().GetElementsInArea(*request->GetDataPtr(), store);
    EXPECT_EQ(IdsOf(facade), IdsOf(store));
    EXPECT_EQ(IdsOf(facade), (std::vector<ID>{1, 2}));
}

// --- Lookups answer what the store answers ---------------------------------------------------

TEST_F(ElementManagerTest, LookupsHandOutTheStoresElements) {
    ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(1, "camera", 3, INVALID_ID, 41), false));
    ASSERT_TRUE(Store().CreateDoorElement(DoorRecord(2, "door"), false));

    EXPECT_EQ(Facade().FindElementByID(1).get(), Store().FindElementByID(1).get());
    EXPECT_EQ(Facade().FindCameraElementByCameraNo(3, 41).get(), Store().FindCameraElementByID(1).get());
    EXPECT_EQ(Facade().FindDoorElementByID(2).get(), Store().FindDoorElementByID(2).get());
    EXPECT_TRUE(Facade().FindCameraElementByID(1));

    RefList<Inventory::CCameraElement> cameras;
    EXPECT_TRUE(Facade().GetAllCameraElements(3, cameras));
    EXPECT_EQ(IdsOf(cameras), (std::vector<ID>{1}));

    // A miss reports the store's error value.
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
    EXPECT_FALSE(Facade().FindRadarElementByID(9));
    EXPECT_TRUE(Wren::Base::Error::GetLastError() == Wren::Base::Error::ErrorCode(2, 20, 2115));
}

}  // namespace
}  // namespace ElementFacadeTest
