// The alarm-input list against the simulated server: what it sends, how it
// pages, how it reads an input's state, what it keeps when a page fails, and
// the lines it logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAlarmInputElementList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "ElementServerFixture.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kAlarmInput;
using Inventory::CmsAlarmInputElementList;
using Inventory::ElementRequest;

constexpr const char* kRequestHead =
    "[GetCmsAlarmInputElementList][CmsAlarmInputElementList::GetCmsAlarmInputElementList] ";

class AlarmInputListTest : public ElementServerTest {
protected:
    bool Fetch(ElementRequest request = {}) {
        return CmsAlarmInputElementList::GetCmsAlarmInputElementList(list, request);
    }

    CmsAlarmInputElementList list;
};

TEST_F(AlarmInputListTest, PagesThroughEveryInputAndAsksAsTheCallerSaid) {
    AddElements(kAlarmInput, 1, 2300);
    ElementRequest request;
    request.element_type = comm_method::RESOURCE_CAMERA;  // replaced: this list asks for alarm inputs only
    request.workstation_id = 0;
    request.area_id = 1;
    request.is_depth_traversal = true;
    ASSERT_TRUE(Fetch(request)) << list.error_code.ToString();

    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    const auto bodies = ElementBodies();
    ASSERT_EQ(bodies.size(), 3u);
    ASSERT_TRUE(bodies[0]);
    EXPECT_TRUE(CentralSim::JsonEquals(
        *bodies[0], ElementsBody(R"("PageIndex":1,"Types":"1003","SiteID":0,"AreaID":1,"DepthTraversal":1)")))
        << CentralSim::ToJsonText(*bodies[0]);
    EXPECT_EQ(CentralSim::GetInt(*bodies[2], "/ElementsRequest/PageIndex", -1), 3);

    ASSERT_EQ(list.element_list.size(), 2300u);
    EXPECT_EQ(list.element_list.front().element_attribute.element_id, 1u);
    EXPECT_EQ(list.element_list.back().element_attribute.element_id, 2300u);
    EXPECT_EQ(list.total_num, 2300u);
    EXPECT_EQ(list.error_code.GetSubError(), 0);
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));
    EXPECT_TRUE(capture.Contains(kInfo, std::string(kRequestHead) + "success"));
    EXPECT_TRUE(capture.Texts(kError).empty());
}

TEST_F(AlarmInputListTest, AChangeDownloadAsksTheWholeSiteSinceTheVersion) {
    AddElements(kAlarmInput, 1, 2);
    ElementRequest request;
    request.area_id = 12;
    request.nVersion = 0;
    ASSERT_TRUE(Fetch(request));
    const auto bodies = ElementBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(CentralSim::JsonEquals(*bodies[0], ElementsBody(R"("PageIndex":1,"Types":"1003","SiteID":-1,)"
                                                                R"("AreaID":-1,"DepthTraversal":1,)"
                                                                R"("ClientResourceVersion":0)")))
        << CentralSim::ToJsonText(*bodies[0]);
}

TEST_F(AlarmInputListTest, ReadsTheInputsStateAndItsSubSystems) {
    rapidjson::Document input = Element(kAlarmInput, 7, "hall");
    auto& a = input.GetAllocator();
    const std::string c = "Device/ChannelInfo/";
    CentralSim::SetInt(input, c + "Status/ArmStatus", 1, a);
    CentralSim::SetInt(input, c + "Status/BypassStatus", 2, a);
    CentralSim::SetInt(input, c + "Status/FaultStatus", 3, a);
    CentralSim::SetInt(input, c + "Status/AlarmStatus", 4, a);
    CentralSim::SetInt(input, c + "Status/DetectorConnectStatus", 5, a);
    CentralSim::RemovePath(input, c + "Status/PowerStatus");
    CentralSim::SetInt(input, c + "AlarmInputType", 6, a);
    CentralSim::SetInt(input, c + "SubSystem/ID", 41, a);
    CentralSim::SetString(input, c + "SubSystem/Name", "north", a);
    CentralSim::SetInt(input, c + "AbilitySet/IsSupportByPass", 2, a);
    rapidjson::Value linked(rapidjson::kArrayType);
    for (int no : {3, 5}) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("No", CentralSim::MakeString(std::to_string(no), a), a);
        linked.PushBack(std::move(entry), a);
    }
    linked.PushBack(rapidjson::Value(rapidjson::kObjectType), a);  // an entry without number
    CentralSim::SetValue(input, c + "LinkageSubSystemList/LinkageSubSystem", std::move(linked), a);
    Add(kAlarmInput, 7, std::move(input));

    // On an access controller the arming comes from "Arming".
    rapidjson::Document controller = Element(kAlarmInput, 8);
    CentralSim::SetInt(controller, "Device/DeviceInfo/BaseInfo/DeviceCategory", 2002, controller.GetAllocator());
    CentralSim::SetInt(controller, c + "Arming", 1, controller.GetAllocator());
    CentralSim::SetInt(controller, c + "Status/ArmStatus", 0, controller.GetAllocator());
    Add(kAlarmInput, 8, std::move(controller));
    rapidjson::Document unarmed = Element(kAlarmInput, 9);
    CentralSim::SetInt(unarmed, "Device/DeviceInfo/BaseInfo/DeviceCategory", 2002, unarmed.GetAllocator());
    CentralSim::RemovePath(unarmed, c + "Arming");
    CentralSim::RemovePath(unarmed, "Device/ChannelInfo/LinkageSubSystemList");
    Add(kAlarmInput, 9, std::move(unarmed));

    ASSERT_TRUE(Fetch());
    ASSERT_EQ(list.element_list.size(), 3u);
    const Inventory::AlarmInputStruct& hall = list.element_list[0];
    EXPECT_EQ(hall.element_attribute.name, "hall");
    EXPECT_EQ(hall.element_attribute.element_type, comm_method::RESOURCE_ALARM_INPUT);
    EXPECT_EQ(hall.method, 0);
    const Inventory::AlarmInputAttributeStruct& state = hall.alarm_input_attribute;
    EXPECT_TRUE(state.b_arming_enable);
    EXPECT_EQ(state.arm_status, 1);
    EXPECT_EQ(state.bypass_status, 2);
    EXPECT_EQ(state.fault_status, 3);
    EXPECT_EQ(state.alarm_status, 4);
    EXPECT_EQ(state.detect_status, 5);
    EXPECT_EQ(state.power_status, -1) << "a state the answer lacks reads -1";
    EXPECT_EQ(state.alarm_input_sub_type, 6);
    EXPECT_EQ(state.related_alarm_host_arm, 41u);
    EXPECT_EQ(state.related_alarm_host_name, "north");
    EXPECT_TRUE(state.b_support_guard);
    EXPECT_FALSE(state.b_support_bypass) << "only 1 means supported";
    EXPECT_EQ(state.alarm_host_no, "3:5:");

    EXPECT_TRUE(list.element_list[1].alarm_input_attribute.b_arming_enable);
    EXPECT_EQ(list.element_list[1].alarm_input_attribute.arm_status, 1);
    EXPECT_FALSE(list.element_list[2].alarm_input_attribute.b_arming_enable);
    EXPECT_EQ(list.element_list[2].alarm_input_attribute.arm_status, -1);
    EXPECT_EQ(list.element_list[2].alarm_input_attribute.alarm_host_no, "");
}

TEST_F(AlarmInputListTest, DeletionsOfAnyTypeAreKeptAndOtherTypesSkipped) {
    // Ids 10 and 12 exist at the client's version and are deleted after it;
    // 12 (filed with the alarm inputs) and 11 describe themselves as cameras.
    Add(kAlarmInput, 10, Element(kAlarmInput, 10));
    Add(kAlarmInput, 12, Element(comm_method::RESOURCE_CAMERA, 12));
    const int since = Model().Version();
    Add(kAlarmInput, 11, Element(comm_method::RESOURCE_CAMERA, 11));
    ASSERT_TRUE(Model().Remove(kAlarmInput, 10));
    ASSERT_TRUE(Model().Remove(kAlarmInput, 12));

    ElementRequest request;
    request.nVersion = since;
    ASSERT_TRUE(Fetch(request));
    ASSERT_EQ(list.element_list.size(), 2u);
    EXPECT_EQ(list.element_list[0].element_attribute.element_id, 10u);
    EXPECT_EQ(list.element_list[0].method, 2);
    EXPECT_EQ(list.element_list[1].element_attribute.element_id, 12u);
    EXPECT_EQ(list.element_list[1].method, 2);
    EXPECT_EQ(list.element_list[1].element_attribute.element_type, comm_method::RESOURCE_CAMERA);
    EXPECT_TRUE(capture.Contains(
        kError, "[ParseRawAlarmInputElementData]element_type miss match, get type:1003, response type:1001"));
}

TEST_F(AlarmInputListTest, AnErrorAnswerFailsAndKeepsTheEarlierPages) {
    AddElements(kAlarmInput, 1, 1500);
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kErrorEnvelope;
    fault.path = CentralSim::Paths::kElements;
    fault.page = 2;
    fault.errorModule = 20;
    fault.errorCode = 3;
    server->Faults().Add(fault);

    EXPECT_FALSE(Fetch());
    EXPECT_EQ(list.error_code.GetSubError(), 3);
    EXPECT_EQ(list.error_code.GetMainError(), 20);
    EXPECT_EQ(list.element_list.size(), 1000u) << "the first page stays";
    EXPECT_TRUE(capture.Contains(kError, std::string(kRequestHead) + "failed, [MainError: 20],[SubError: 3]"));
}

TEST_F(AlarmInputListTest, AnEmptyFirstAnswerFails) {
    AddElements(kAlarmInput, 1, 3);
    AddFault(FaultKind::kEmptyBody, 1);
    EXPECT_FALSE(Fetch());
    EXPECT_TRUE(list.element_list.empty());
    EXPECT_TRUE(capture.Contains(kError, std::string(kRequestHead) + "failed, strRawData empty"));
}

TEST_F(AlarmInputListTest, AFailedSendFailsWithTheTransportsError) {
    AddFault(FaultKind::kRefuse, 1, true);
    EXPECT_FALSE(Fetch());
    EXPECT_NE(list.error_code.GetSubError(), 0);
    EXPECT_TRUE(capture.Contains(kError, std::string(kRequestHead) + "failed, [MainError: "));
}

TEST_F(AlarmInputListTest, AShortPageEndsTrueAndMarksTheListIncomplete) {
    AddElements(kAlarmInput, 1, 1500);
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kShortPage;
    fault.path = CentralSim::Paths::kElements;
    fault.page = 2;
    fault.shortBy = 300;  // 200 of 500
    server->Faults().Add(fault);

    EXPECT_TRUE(Fetch());
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.element_list.size(), 1200u);
    EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));
    EXPECT_EQ(capture.Texts(kError), std::vector<std::string>{
                                         "[GetCmsAlarmInputElementList]failed, alarmin total: 1500, alarmin list size: 1200"});
}

TEST_F(AlarmInputListTest, AMissingTotalReadsAsNoLimitAndPagingStillEnds) {
    AddElements(kAlarmInput, 1, 1200);
    AddFault(FaultKind::kMissingTotalNum, 0, true);
    EXPECT_TRUE(Fetch());
    EXPECT_EQ(list.total_num, 0xFFFFFFFFu);
    EXPECT_EQ(list.element_list.size(), 1200u);
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2})) << "the short second page ends it";
}

TEST_F(AlarmInputListTest, ASinglePageIsFetchedAlone) {
    AddElements(kAlarmInput, 1, 1500);
    ElementRequest request;
    request.page_index = 2;
    request.page_size = 50;
    EXPECT_TRUE(Fetch(request));
    EXPECT_EQ(PagesAsked(), std::vector<int>{2});
    EXPECT_EQ(list.element_list.size(), 500u);
    EXPECT_EQ(CentralSim::GetInt(*ElementBodies().at(0), "/ElementsRequest/PageSize", -1), 1000);
    EXPECT_TRUE(capture.Contains(kInfo, "b_singel_page success"));
}

}  // namespace
}  // namespace ElementRequestsTest
