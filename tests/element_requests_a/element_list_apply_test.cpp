// Downloaded alarm-input, elevator and other-element lists applied to the
// element store: creations, modifications, deletions of held elements only,
// and floors that arrive with their elevator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAlarmInputElementList.h"
#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Download/WebServiceComm/CmsOtherElementList.h"
#include "ElementServerFixture.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::ResourceTypes::kAlarmInput;
using CentralSim::ResourceTypes::kElevator;
using Inventory::CElementManagerInner;
using Inventory::ElementRequest;

constexpr int kAlarmOutput = comm_method::RESOURCE_OTHER_ELEMENT_1004;

class ElementListApplyTest : public ElementServerTest {
protected:
    CElementManagerInner& Store() { return CElementManagerInner::Instance(); }

    // Renames `id` of `table` and removes `gone`, as one change after the
    // returned version.
    int RenameAndRemove(int table, std::uint32_t id, std::uint32_t gone) {
        const int since = Model().Version();
        rapidjson::Document patch(rapidjson::kObjectType);
        CentralSim::SetString(patch, "Name", "renamed", patch.GetAllocator());
        EXPECT_TRUE(Model().Modify(table, id, patch));
        EXPECT_TRUE(Model().Remove(table, gone));
        return since;
    }

    template <typename List, typename Fetch>
    List Download(int version, Fetch fetch) {
        List list;
        ElementRequest request;
        request.nVersion = version;
        EXPECT_TRUE(fetch(list, request)) << list.error_code.ToString();
        return list;
    }
};

TEST_F(ElementListApplyTest, AlarmInputsAreCreatedModifiedAndDeleted) {
    AddElements(kAlarmInput, 1, 3);
    const auto fetch = [](Inventory::CmsAlarmInputElementList& l, const ElementRequest& r) {
        return Inventory::CmsAlarmInputElementList::GetCmsAlarmInputElementList(l, r);
    };
    auto full = Download<Inventory::CmsAlarmInputElementList>(-1, fetch);
    ASSERT_TRUE(Inventory::CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(&full, false));
    for (Inventory::ID id : {1u, 2u, 3u}) {
        EXPECT_TRUE(Store().FindAlarmInputElementByID(id)) << id;
    }

    const int since = RenameAndRemove(kAlarmInput, 2, 3);
    auto changes = Download<Inventory::CmsAlarmInputElementList>(since, fetch);
    ASSERT_EQ(changes.element_list.size(), 2u);
    ASSERT_TRUE(Inventory::CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(&changes, false));
    ASSERT_TRUE(Store().FindAlarmInputElementByID(2));
    EXPECT_EQ(Store().FindAlarmInputElementByID(2)->GetName(), "renamed");
    EXPECT_FALSE(Store().FindAlarmInputElementByID(3));
    EXPECT_TRUE(capture.Contains(
        kInfo, "[CreateAlarmInputElementsFromRawData]Method 2 AlarmInputElement [Workstationid: 0][element_id: 3]"
               "[name: element 3]"));
    EXPECT_TRUE(Inventory::CAlarmInputElementFactory::CreateAlarmInputElementsFromRawData(nullptr, true));
}

TEST_F(ElementListApplyTest, ElevatorsArriveWithTheirFloorsAndGoWhenDeleted) {
    CentralSim::ElementSpecStruct spec;
    spec.type = kElevator;
    spec.areaId = 1;
    spec.deviceId = 600;
    for (std::uint32_t id : {20u, 21u}) {
        spec.id = id;
        spec.name = "lift " + std::to_string(id);
        spec.guid = "lift-" + std::to_string(id);
        spec.floors = 3;
        spec.firstFloorId = id * 100;
        Add(kElevator, id, CentralSim::MakeElementRecord(spec));
    }
    const auto fetch = [](Inventory::CmsElevatorElementList& l, const ElementRequest& r) {
        return Inventory::CmsElevatorElementList::GetCmsElevatorElementList(l, r);
    };
    auto full = Download<Inventory::CmsElevatorElementList>(-1, fetch);
    std::string message = "untouched";
    ASSERT_TRUE(Inventory::CElevatorElementFactory::CreateElevatorElementsFromRawData(&full, false, message, false));
    auto lift = Store().FindElevatorElementByID(20);
    ASSERT_TRUE(lift);
    Inventory::CElevatorElement::FloorList floors;
    lift->GetRleatedFloorElements(floors);
    ASSERT_EQ(floors.size(), 3u);
    EXPECT_EQ(floors[0]->GetFloorNo(), 1u);
    EXPECT_EQ(floors[2]->GetFloorNo(), 3u);
    EXPECT_TRUE(Store().FindFloorElementByID(2101));

    const int since = RenameAndRemove(kElevator, 20, 21);
    auto changes = Download<Inventory::CmsElevatorElementList>(since, fetch);
    ASSERT_TRUE(Inventory::CElevatorElementFactory::CreateElevatorElementsFromRawData(&changes, false, message, false));
    ASSERT_TRUE(Store().FindElevatorElementByID(20));
    EXPECT_EQ(Store().FindElevatorElementByID(20)->GetName(), "renamed");
    EXPECT_FALSE(Store().FindElevatorElementByID(21));
    EXPECT_FALSE(Store().FindFloorElementByID(2101)) << "a deleted elevator's floors go with it";
}

TEST_F(ElementListApplyTest, ADeletionOfAnElementNotHeldChangesNothing) {
    Inventory::CmsElevatorElementList list;
    Inventory::CmsElevator gone;
    gone.element_attribute.element_id = 999;
    gone.method = 2;
    list.element_list.push_back(gone);
    Inventory::CmsElevator ignored;
    ignored.element_attribute.element_id = 998;
    ignored.method = 7;  // not a change operation
    list.element_list.push_back(ignored);
    std::string message = "untouched";
    EXPECT_TRUE(Inventory::CElevatorElementFactory::CreateElevatorElementsFromRawData(&list, true, message, false));
    EXPECT_FALSE(Store().FindElevatorElementByID(998));
    EXPECT_EQ(message, "untouched") << "no known area, no message";
}

TEST_F(ElementListApplyTest, OtherElementsAreAppliedUnderTheKindDownloaded) {
    AddElements(kAlarmOutput, 1, 2);
    const auto fetch = [](Inventory::CmsOtherElementList& l, const ElementRequest& r) {
        ElementRequest request = r;
        request.element_type = static_cast<comm_method::ResourceType>(kAlarmOutput);
        return Inventory::CmsOtherElementList::GetCmsOtherElementList(l, request);
    };
    const auto type = static_cast<comm_method::ResourceType>(kAlarmOutput);
    auto full = Download<Inventory::CmsOtherElementList>(-1, fetch);
    std::string message;
    ASSERT_TRUE(Inventory::COtherElementFactory::CreateOtherElementsFromRawData(&full, false, type, message, false));
    ASSERT_TRUE(Store().FindOtherElementByID(1));
    ASSERT_TRUE(Store().FindOtherElementByID(2));

    const int since = RenameAndRemove(kAlarmOutput, 1, 2);
    auto changes = Download<Inventory::CmsOtherElementList>(since, fetch);
    ASSERT_TRUE(Inventory::COtherElementFactory::CreateOtherElementsFromRawData(&changes, false, type, message, false));
    ASSERT_TRUE(Store().FindOtherElementByID(1));
    EXPECT_EQ(Store().FindOtherElementByID(1)->GetName(), "renamed");
    EXPECT_FALSE(Store().FindOtherElementByID(2));
}

}  // namespace
}  // namespace ElementRequestsTest
