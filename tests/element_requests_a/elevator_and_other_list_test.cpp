// The elevator and other-element lists against the simulated server: floors,
// the kind the caller picks, related cameras fetched after the last page, and
// what an error answer keeps.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Download/WebServiceComm/CmsOtherElementList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "ElementServerFixture.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kElevator;
using Inventory::CmsElevatorElementList;
using Inventory::CmsOtherElementList;
using Inventory::ElementRequest;

constexpr int kAlarmOutput = comm_method::RESOURCE_OTHER_ELEMENT_1004;

// One floor as the server lists it; without `withStates` it has no
// "FloorStatus", and a null `permission` leaves "Permission" out.
rapidjson::Value Floor(std::int64_t id, int no, const char* permission, bool withStates,
                       CentralSim::JsonAllocator& a) {
    rapidjson::Value floor(rapidjson::kObjectType);
    if (id >= 0) {
        CentralSim::SetInt(floor, "BaseInfo/ID", id, a);
    }
    CentralSim::SetInt(floor, "BaseInfo/IDInRemoteSite", 0, a);
    CentralSim::SetString(floor, "BaseInfo/GUID", "floor-" + std::to_string(no), a);
    CentralSim::SetString(floor, "BaseInfo/Name", "floor " + std::to_string(no), a);
    CentralSim::SetInt(floor, "BaseInfo/FloorNo", no, a);
    if (withStates) {
        CentralSim::SetInt(floor, "FloorStatus/LockState", 1, a);
        CentralSim::SetInt(floor, "FloorStatus/PolicyState", 2, a);
    }
    if (permission) {
        CentralSim::SetString(floor, "Permission", permission, a);
    }
    return floor;
}

void RelateCamera(rapidjson::Document& record, std::uint32_t camera) {
    auto& a = record.GetAllocator();
    rapidjson::Value related(rapidjson::kArrayType);
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("RelatedElementType", 1001, a);
    entry.AddMember("RelatedElementID", camera, a);
    related.PushBack(std::move(entry), a);
    CentralSim::SetValue(record, "RelatedElementList/RelatedElement", std::move(related), a);
}

using ElevatorListTest = ElementServerTest;

TEST_F(ElevatorListTest, ReadsTheFloorsInAnswerOrderWithTheAnswersDefaults) {
    rapidjson::Document elevator = Element(kElevator, 20, "lift");
    auto& a = elevator.GetAllocator();
    CentralSim::SetString(elevator, "AbilityExtend/DoorControl", "1,2,3", a);
    CentralSim::SetString(elevator, "AbilityExtend/DoorStatusDiaplay", "4,,5", a);
    rapidjson::Value floors(rapidjson::kArrayType);
    floors.PushBack(Floor(31, 3, "3,,7", true, a), a);
    floors.PushBack(Floor(32, 1, nullptr, false, a), a);
    floors.PushBack(Floor(-1, 2, "1", true, a), a);
    CentralSim::SetValue(elevator, "FloorElementList/FloorElement", std::move(floors), a);
    Add(kElevator, 20, std::move(elevator));
    rapidjson::Document bare = Element(kElevator, 21);
    CentralSim::RemovePath(bare, "FloorElementList");
    Add(kElevator, 21, std::move(bare));

    CmsElevatorElementList list;
    ElementRequest request;
    request.element_type = comm_method::RESOURCE_DOOR;  // replaced by the elevator type
    ASSERT_TRUE(CmsElevatorElementList::GetCmsElevatorElementList(list, request)) << list.error_code.ToString();
    EXPECT_EQ(TypesAsked(), std::vector<std::string>{"1005"});

    ASSERT_EQ(list.element_list.size(), 2u);
    const Inventory::CmsElevator& lift = list.element_list[0];
    EXPECT_EQ(lift.element_attribute.name, "lift");
    EXPECT_EQ(lift.elevator_attribute.door_control_ability, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(lift.elevator_attribute.door_status_show_type, (std::vector<std::int32_t>{4, 5}));
    const auto& got = lift.elevator_attribute.floors;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, 31u);
    EXPECT_EQ(got[0].name, "floor 3");
    EXPECT_EQ(got[0].guid, "floor-3");
    EXPECT_EQ(got[0].floor_no, 3u);
    EXPECT_EQ(got[0].lock_state, 1);
    EXPECT_EQ(got[0].open_policy, 2);
    EXPECT_EQ(got[0].permission, (std::vector<unsigned int>{3, 7}));
    EXPECT_EQ(got[1].id, 32u);
    EXPECT_EQ(got[1].lock_state, -1) << "a state the answer lacks reads -1";
    EXPECT_EQ(got[1].open_policy, -1);
    EXPECT_TRUE(got[1].permission.empty());
    EXPECT_EQ(got[2].id, Inventory::INVALID_ID);
    EXPECT_TRUE(list.element_list[1].elevator_attribute.floors.empty()) << "an elevator without floors is kept";
    EXPECT_TRUE(list.camera_list.empty());
}

TEST_F(ElevatorListTest, PagesAndSkipsOtherTypesButKeepsTheirDeletions) {
    AddElements(kElevator, 1, 1100);
    Add(kElevator, 5000, Element(comm_method::RESOURCE_DOOR, 5000));
    CmsElevatorElementList list;
    ASSERT_TRUE(CmsElevatorElementList::GetCmsElevatorElementList(list, ElementRequest{}));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.element_list.size(), 1100u);
    EXPECT_TRUE(capture.Contains(
        kError, "[ParseRawElevatorElementData]element_type miss match, get type:1005, response type:1002"));

    const int version = Model().Version();
    ASSERT_TRUE(Model().Remove(kElevator, 5000));
    CmsElevatorElementList changes;
    ElementRequest request;
    request.nVersion = version;
    ASSERT_TRUE(CmsElevatorElementList::GetCmsElevatorElementList(changes, request));
    ASSERT_EQ(changes.element_list.size(), 1u);
    EXPECT_EQ(changes.element_list[0].element_attribute.element_id, 5000u);
    EXPECT_EQ(changes.element_list[0].method, 2);
}

TEST_F(ElevatorListTest, FetchesTheMissingRelatedCamerasOnceAfterTheLastPage) {
    AddElements(kElevator, 1, 1100);
    for (std::uint32_t id : {3u, 1050u}) {  // one on each page, both relating camera 9
        rapidjson::Document elevator = Element(kElevator, id);
        RelateCamera(elevator, 9);
        rapidjson::Document patch(rapidjson::kObjectType);
        CentralSim::SetValue(patch, "RelatedElementList",
                             rapidjson::Value(*CentralSim::FindPath(elevator, "RelatedElementList"),
                                              patch.GetAllocator()),
                             patch.GetAllocator());
        ASSERT_TRUE(Model().Modify(kElevator, id, patch));
    }
    Add(comm_method::RESOURCE_CAMERA, 9, Element(comm_method::RESOURCE_CAMERA, 9, "door camera"));

    CmsElevatorElementList list;
    ASSERT_TRUE(CmsElevatorElementList::GetCmsElevatorElementList(list, ElementRequest{}));
    EXPECT_EQ(TypesAsked(), (std::vector<std::string>{"1005", "1005", "1001"}));
    const auto bodies = ElementBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(CentralSim::GetString(*bodies[2], "/ElementsRequest/ExtraRequest/ExtraRequestID"), "9");
    EXPECT_EQ(CentralSim::GetInt(*bodies[2], "/ElementsRequest/ExtraRequest/ExtraRequestType", -1), 4);
    // The camera request applies its complete pages to the store itself.
    EXPECT_TRUE(Inventory::CElementManagerInner::Instance().FindCameraElementByID(9));
}

// What the three lists of this family share when a page fails.
struct KindCase {
    const char* name;
    int table;
    std::function<bool(std::size_t& held)> fetch;
};

class ErrorAnswerTest : public ElementServerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ErrorAnswerTest, AnErrorEnvelopeFailsKeepsThePagesBeforeAndFetchesNoCamera) {
    AddElements(GetParam().table, 1, 1200);
    rapidjson::Document related = Element(GetParam().table, 5000);
    RelateCamera(related, 77);
    Add(GetParam().table, 5000, std::move(related));
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kErrorEnvelope;
    fault.path = CentralSim::Paths::kElements;
    fault.page = 2;
    fault.errorCode = 9;
    server->Faults().Add(fault);

    std::size_t held = 0;
    EXPECT_FALSE(GetParam().fetch(held));
    EXPECT_EQ(held, 1000u);
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2})) << "no camera request after a failure";
}

TEST_P(ErrorAnswerTest, AnAnswerWithoutErrorCodeIsAFailureNotAnEmptyList) {
    AddElements(GetParam().table, 1, 3);
    AddFault(FaultKind::kMissingErrorCode, 1);
    std::size_t held = 0;
    EXPECT_FALSE(GetParam().fetch(held));
    EXPECT_EQ(held, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorAnswerTest,
    ::testing::Values(
        KindCase{"Elevators", kElevator,
                 [](std::size_t& held) {
                     CmsElevatorElementList list;
                     const bool ok = CmsElevatorElementList::GetCmsElevatorElementList(list, ElementRequest{});
                     held = list.element_list.size();
                     return ok || list.error_code.GetSubError() == 0;
                 }},
        KindCase{"OtherElements", kAlarmOutput,
                 [](std::size_t& held) {
                     CmsOtherElementList list;
                     ElementRequest request;
                     request.element_type = static_cast<comm_method::ResourceType>(kAlarmOutput);
                     const bool ok = CmsOtherElementList::GetCmsOtherElementList(list, request);
                     held = list.element_list.size();
                     return ok || list.error_code.GetSubError() == 0;
                 }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

using OtherElementListTest = ElementServerTest;

TEST_F(OtherElementListTest, AsksForTheCallersKindAndMatchesEveryElementAgainstIt) {
    AddElements(kAlarmOutput, 1, 1100);
    Add(kAlarmOutput, 4000, Element(comm_method::RESOURCE_OTHER_ELEMENT_1007, 4000));
    CmsOtherElementList list;
    ElementRequest request;
    request.element_type = static_cast<comm_method::ResourceType>(kAlarmOutput);
    request.device_id = 501;
    ASSERT_TRUE(CmsOtherElementList::GetCmsOtherElementList(list, request));
    EXPECT_EQ(TypesAsked(), (std::vector<std::string>{"1004"}));
    const auto bodies = ElementBodies();
    EXPECT_TRUE(CentralSim::JsonEquals(*bodies.at(0), R"({"ElementsRequest":{"PageIndex":1,"PageSize":1000,
        "MiniInfo":0,"Types":"1004","SiteID":-1,"AreaID":-1,"DamSearchCriteria":{"DeviceID":501},"DepthTraversal":0,
        "Field":"DeviceInfo,Ability,Permission,PictureStorageCfg,RsmDevice,RsmChannel,RelatedElement,AbilityExtend,AreaRelation"}})"))
        << CentralSim::ToJsonText(*bodies.at(0));
    for (const Inventory::OtherElementStruct& element : list.element_list) {
        EXPECT_EQ(element.element_attribute.element_type, kAlarmOutput);
    }
}

TEST_F(OtherElementListTest, PagesAndLogsAShortPageAsAlarmOutputsWhateverTheKind) {
    constexpr int kKind = comm_method::RESOURCE_OTHER_ELEMENT_1026;
    AddElements(kKind, 1, 1200);
    Add(kKind, 4000, Element(comm_method::RESOURCE_OTHER_ELEMENT_1007, 4000));
    CmsOtherElementList list;
    ElementRequest request;
    request.element_type = static_cast<comm_method::ResourceType>(kKind);
    ASSERT_TRUE(CmsOtherElementList::GetCmsOtherElementList(list, request));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.element_list.size(), 1200u);
    EXPECT_EQ(list.total_num, 1201u) << "the skipped element counts in the total";
    EXPECT_TRUE(capture.Contains(
        kError, "[ParseRawOtherElementData]element_type miss match, get type:1026, response type:1007"));
    EXPECT_TRUE(capture.Contains(
        kError, "[GetCmsOtherElementList]failed, alarm output total: 1201, alarm output list size: 1200"));
    EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));
}

// Each member of the family logs its outcomes in its own words: the elevator
// (like the door) and the other-element lines carry only the short name, and
// some of them a leading blank.
struct FamilyTextCase {
    const char* name;
    bool elevator;          // else an alarm output
    std::optional<FaultKind> fault;  // none: a plain answer
    const char* level;
    const char* expected;
};

class FamilyTextTest : public ElementServerTest, public ::testing::WithParamInterface<FamilyTextCase> {};

TEST_P(FamilyTextTest, LogsTheKindsOwnText) {
    const FamilyTextCase& c = GetParam();
    const int type = c.elevator ? kElevator : kAlarmOutput;
    AddElements(type, 1, 2);
    if (c.fault) {
        AddFault(*c.fault, 1);
    }
    ElementRequest request;
    request.element_type = static_cast<comm_method::ResourceType>(type);
    if (c.elevator) {
        CmsElevatorElementList list;
        CmsElevatorElementList::GetCmsElevatorElementList(list, request);
    } else {
        CmsOtherElementList list;
        CmsOtherElementList::GetCmsOtherElementList(list, request);
    }
    EXPECT_TRUE(capture.Contains(c.level, c.expected)) << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FamilyTextTest,
    ::testing::Values(
        FamilyTextCase{"ElevatorSuccess", true, std::nullopt, kInfo, "[GetCmsElevatorElementList] success"},
        FamilyTextCase{"ElevatorEmptyBody", true, FaultKind::kEmptyBody, kError,
                       "[GetCmsElevatorElementList] failed, strRawData empty"},
        FamilyTextCase{"ElevatorErrorAnswer", true, FaultKind::kErrorEnvelope, kError,
                       "[GetCmsElevatorElementList]failed, [MainError: "},
        FamilyTextCase{"OtherSuccess", false, std::nullopt, kInfo, "[GetCmsOtherElementList] success"},
        FamilyTextCase{"OtherEmptyBody", false, FaultKind::kEmptyBody, kError,
                       "[GetCmsOtherElementList]failed, strRawData empty"},
        FamilyTextCase{"OtherErrorAnswer", false, FaultKind::kErrorEnvelope, kError,
                       "[GetCmsOtherElementList] failed, [MainError: "}),
    [](const ::testing::TestParamInfo<FamilyTextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ElementRequestsTest
