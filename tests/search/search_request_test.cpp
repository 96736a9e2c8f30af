// The bodies of the element search pages and the reading of their answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Download/WebServiceComm/CmsSearchElementParse.h"
#include "Download/WebServiceComm/CmsSearchElementRequest.h"
#include "SearchTestSupport.h"

namespace SearchTest {
namespace {

using Inventory::CmsElementPathList;
using Inventory::SearchElementParam;
using Inventory::details::WebServiceRequestStruct;

// One check of a request body. prepare alters a param that already asks for page 1 of 20 hits,
// type selects the form that is written, and one key of the result is compared with expected.
// Numbers are compared as text too, so a key holding minus one is expected as "-1".
struct BodyCase {
    const char* name;
    comm_method::ResourceType type;
    std::function<void(SearchElementParam&)> prepare;
    const char* path;       // the body key looked at
    const char* expected;   // its text ("<missing>" when absent), or an integer as text
};

std::string Value(const std::string& body, const std::string& path) {
    const std::string text = BodyText(body, path);
    return text;
}

// Builds a selection with a single checked id. It comes back as a shared pointer, so a case can
// list the same object twice as well as two separate objects with equal content.
std::shared_ptr<Inventory::CGetResourceOperate> Operation(comm_method::ResourceType type, Inventory::ID checked) {
    auto operation = std::make_shared<Inventory::CGetResourceOperate>();
    operation->SetResourceType(type);
    operation->SetVal_checked_ids({checked});
    return operation;
}

class SearchBodyTest : public ::testing::TestWithParam<BodyCase> {};

// Runs once per BodyCase: the param gets its defaults, the case changes it, ElementsRequestSend
// fills the request, and one key of the body is read back.
TEST_P(SearchBodyTest, WritesTheKeyAsTheServerExpectsIt) {
    const BodyCase& c = GetParam();
    SearchElementParam param;
    // Paging is set before prepare runs, so a case can override it; the cases that set page_size
    // to 0 depend on this order.
    param.page_index = 1;
    param.page_size = 20;
    c.prepare(param);
    WebServiceRequestStruct request("test", "POST", "");
    ASSERT_TRUE(Inventory::details::ElementsRequestSend(request, param, c.type));
    EXPECT_EQ(Value(request.body, c.path), c.expected) << request.body;
}

const comm_method::ResourceType kCamera = comm_method::RESOURCE_CAMERA;
// The type zero of the case names. A request for it takes its types from vc_type: camera and alarm
// input give "1001,1003".
const comm_method::ResourceType kAll = comm_method::RESOURCE_NONE;

INSTANTIATE_TEST_SUITE_P(
    Keys, SearchBodyTest,
    ::testing::Values(
        BodyCase{"NoPagingWithoutAPageSize", kCamera, [](SearchElementParam& p) { p.page_size = 0; },
                 "/ElementsRequest/PageIndex", "<missing>"},
        BodyCase{"MiniInfoAlways", kCamera, [](SearchElementParam& p) { p.page_size = 0; }, "/ElementsRequest/MiniInfo",
                 "0"},
        BodyCase{"TypesOfTheListForTypeZero", kAll,
                 [](SearchElementParam& p) { p.vc_type = {kCamera, comm_method::RESOURCE_ALARM_INPUT}; },
                 "/ElementsRequest/Types", "1001,1003"},
        BodyCase{"AllSitesSendNoSite", kCamera, [](SearchElementParam&) {}, "/ElementsRequest/SiteID", "<missing>"},
        BodyCase{"ElementIdsAskAcrossSites", kCamera,
                 [](SearchElementParam& p) {
                     // Site 2 is set here, yet once element ids are given the body carries SiteID
                     // -1 instead of 2.
                     p.workstation_id = 2;
                     p.element_ids = {5, 9};
                 },
                 "/ElementsRequest/SiteID", "-1"},
        BodyCase{"AreasReplaceTheElementIds", kCamera,
                 [](SearchElementParam& p) {
                     // Both id lists are filled, and they share one key. The area ids take it, so
                     // "3,4" is expected and 5 and 9 are not sent there. With one area, as in the
                     // next case, the id goes to AreaID.
                     p.element_ids = {5, 9};
                     p.area_ids = {3, 4};
                 },
                 "/ElementsRequest/ExtraRequest/ExtraRequestID", "3,4"},
        BodyCase{"OneAreaIsTheAreaId", kCamera, [](SearchElementParam& p) { p.area_ids = {3}; },
                 "/ElementsRequest/AreaID", "3"},
        BodyCase{"AbilitiesOfTheType", kCamera,
                 [](SearchElementParam& p) {
                     // The abilities are kept by element type. A camera request picks the camera's
                     // entry, 2 and 4; the next case gives the same map to type zero, which
                     // selects no entry, and the key is absent.
                     p.filter_param->SetVal_ability_set({{kCamera, {2, 4}}});
                 },
                 "/ElementsRequest/AbilitySearchCriteria/AbilityTypes", "2,4"},
        BodyCase{"NoAbilitiesForTypeZero", kAll,
                 [](SearchElementParam& p) { p.filter_param->SetVal_ability_set({{kCamera, {2, 4}}}); },
                 "/ElementsRequest/AbilitySearchCriteria/AbilityTypes", "<missing>"},
        BodyCase{"RepeatedSelectionsOnce", kCamera,
                 [](SearchElementParam& p) {
                     // By checked id the list reads 1, 1, 2, 1. The first and last are one object,
                     // while the second is a separate object with the same content, so both kinds
                     // of repeat occur.
                     const auto a = Operation(kCamera, 1);
                     p.resource_operate = {a, Operation(kCamera, 1), Operation(kCamera, 2), a};
                 },
                 "/ElementsRequest/ExtraFilter/Operate[3]/CheckIDs", "1"},
        BodyCase{"AreaFormAllSitesAsMinusOne", comm_method::RESOURCE_AREA, [](SearchElementParam&) {},
                 "/AreasRequest/SiteID", "-1"},
        BodyCase{"AreaFormAllSitesAskSiteInfo", comm_method::RESOURCE_AREA, [](SearchElementParam&) {},
                 "/AreasRequest/Field", "SiteInfo,TopArea"},
        BodyCase{"AreaFormEmapTypeAs7001", comm_method::RESOURCE_AREA,
                 [](SearchElementParam& p) { p.filter_param->SetVal_vc_types({comm_method::RESOURCE_EMAP, kCamera}); },
                 "/AreasRequest/SearchCriteria/IncludeElementTypes", "7001,1001"},
        BodyCase{"AreaFormSkipsEmptyAbilityEntries", comm_method::RESOURCE_AREA,
                 [](SearchElementParam& p) {
                     // The camera comes first but has no abilities. Its entry is skipped, so the
                     // one found belongs to the alarm input, type 1003.
                     p.filter_param->SetVal_ability_set({{kCamera, {}}, {comm_method::RESOURCE_ALARM_INPUT, {2, 4}}});
                 },
                 "/AreasRequest/SearchCriteria/AbilitySetSearch[1]/ElementType", "1003"},
        BodyCase{"AreaFormConfigStatusZero", comm_method::RESOURCE_AREA,
                 [](SearchElementParam& p) {
                     // The 2 given here must not reach the area form, where ConfigStatus is
                     // written as 0.
                     p.ConfigStatus = 2;
                     p.resource_operate = {Operation(kCamera, 1)};
                 },
                 "/AreasRequest/ExtraFilter/ConfigStatus", "0"},
        BodyCase{"ThirdPartyByIds", comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
                 [](SearchElementParam& p) { p.element_ids = {7, 8}; },
                 "/ThirdPartyElementRequest/ExtraRequest/ExtraRequestType", "1"},
        BodyCase{"EmapByNameIgnoresAreas", comm_method::RESOURCE_EMAP,
                 [](SearchElementParam& p) {
                     // A name and an area are both set. The name decides the form: the body has
                     // the root Request and carries "lobby".
                     p.name = "lobby";
                     p.area_ids = {3};
                 },
                 "/Request/Name", "lobby"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST(SearchRequestTest, FormsGoToTheirPathsWithTheirServiceAndTimeout) {
    struct FormCase {
        comm_method::ResourceType type;
        std::function<void(SearchElementParam&)> prepare;
        const char* path;
        const char* module;
        unsigned int timeoutMs;
    };
    const FormCase cases[] = {
        {comm_method::RESOURCE_DOOR, [](SearchElementParam&) {}, kElementsPath, "", 30000},
        {comm_method::RESOURCE_AREA, [](SearchElementParam&) {}, kAreasPath, "", 30000},
        {comm_method::RESOURCE_THIRD_PARTY_ELEMENT, [](SearchElementParam&) {}, kThirdPartyPath, "integration.s", 30000},
        {comm_method::RESOURCE_EMAP, [](SearchElementParam& p) { p.name = "x"; }, kEmapsByNamePath, "map.s", 30000},
        {comm_method::RESOURCE_EMAP_CHANGE,
         [](SearchElementParam& p) {
             p.workstation_id = 0;
             p.area_ids = {3};
         },
         "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps", "map.s", 60000},
        {comm_method::RESOURCE_EMAP_CHANGE,
         [](SearchElementParam& p) {
             // Only the site differs from the case above: site 0 asks Emaps, site 4 asks
             // AreaLinkEmaps.
             p.workstation_id = 4;
             p.area_ids = {3};
         },
         "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/AreaLinkEmaps", "map.s", 60000},
    };
    for (const FormCase& c : cases) {
        SearchElementParam param;
        c.prepare(param);
        // Started as GET, so the POST expected below can only come from ElementsRequestSend.
        WebServiceRequestStruct request("test", "GET", "");
        ASSERT_TRUE(Inventory::details::ElementsRequestSend(request, param, c.type)) << c.path;
        EXPECT_EQ(std::string(request.method), "POST") << c.path;
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.module, c.module) << c.path;
        // A request without a timeout reads as 0, which matches no case, so it fails the check
        // instead of throwing.
        EXPECT_EQ(request.timeoutMs.value_or(0), c.timeoutMs) << c.path;
        EXPECT_EQ(request.carrier, Inventory::details::BodyCarrier::kSendData) << c.path;
        EXPECT_TRUE(request.standardPattern) << c.path;
    }
}

TEST(SearchResponseTest, ElementHitsAreFiledByTheirOwnTypeAndTheTotalGoesToTheFirstType) {
    // The first hit holds two camera types, 5 under RsmChannel and 9 under Device, which shows
    // which one is read for a remote site. The second hit has no Online key, and the hits are of
    // two types.
    const std::string raw = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"ElementList":{"TotalNum":40,
        "Element":[{"ID":1,"Type":1001,"Online":1,"AbilitySet":"3,7,12",
                    "RelatedElementList":{"RelatedElement":[{"RelatedElementType":1002},{"RelatedElementType":1001}]},
                    "RsmChannel":{"Type":5},"Device":{"ChannelInfo":{"Type":9}},
                    "Area":[{"ID":1,"Name":"a"},{"ID":2,"Name":"b"},{"ID":3,"Name":"c"}]},
                   {"ID":2,"Type":1001},
                   {"ID":3,"Type":1003,"Device":{"ChannelInfo":{"AlarmInputType":2}}}]},
        "TopAreaList":{"TopArea":[{"ID":1,"ParentID":-1}]}}}})";
    CmsElementPathList list;
    // RESOURCE_NONE leaves the filing to each hit's own Type: two go to 1001 and one to 1003. Site
    // 5 is stamped on the hits.
    ASSERT_TRUE(Inventory::details::ParseElementRawData(list, raw, 5, comm_method::RESOURCE_NONE));

    const auto& cameras = list.map_element_path.at(comm_method::RESOURCE_CAMERA);
    EXPECT_EQ(cameras.first, 40);
    ASSERT_EQ(cameras.second.size(), 2u);
    const Inventory::ElementPathStruct& first = cameras.second.front();
    EXPECT_TRUE(first.is_online);
    EXPECT_FALSE(cameras.second.back().is_online);
    EXPECT_TRUE(first.is_linked_camera);
    EXPECT_EQ(first.vc_ability, (std::vector<std::uint32_t>{3, 7, 12}));
    EXPECT_EQ(static_cast<int>(first.camera_type), 5);  // a remote site reads the remote channel
    EXPECT_EQ(first.area_links.size(), 3u);
    EXPECT_EQ(first.site_id, 5u);
    const auto& inputs = list.map_element_path.at(comm_method::RESOURCE_ALARM_INPUT);
    // TotalNum covers the whole answer, so it is stored once. Storing 40 under both types would
    // make a sum over the types give 80.
    EXPECT_EQ(inputs.first, 0);
    EXPECT_EQ(static_cast<int>(inputs.second.front().alarm_input_type), 2);
    EXPECT_EQ(list.iTotalNum, 40);
    ASSERT_EQ(list.vsTopArea.size(), 1u);
    EXPECT_EQ(list.vsTopArea.front().parent_id, Inventory::INVALID_ID);
}

TEST(SearchResponseTest, AllSitesSearchTakesEachHitsOwnSite) {
    const std::string raw = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"AreaList":{"TotalNum":1,
        "Area":[{"ID":8,"Name":"x","SiteInfo":{"SiteID":3,"SiteName":"north"},"Area":[{"ID":8}]}]}}}})";
    CmsElementPathList list;
    // No single site was searched, so the site id and name come from SiteInfo in the hit.
    ASSERT_TRUE(Inventory::details::ParseElementRawData(list, raw, Inventory::INVALID_ID, comm_method::RESOURCE_AREA));
    const Inventory::ElementPathStruct& area = list.map_element_path.at(comm_method::RESOURCE_AREA).second.front();
    EXPECT_EQ(area.site_id, 3u);
    EXPECT_EQ(area.str_site_name, "north");
    EXPECT_TRUE(area.area_links.empty());  // a path of one entry is the area itself
    // The answer has no Online key. An area still counts as online, whereas an element without the
    // key reads as offline.
    EXPECT_TRUE(area.is_online);
}

}  // namespace
}  // namespace SearchTest
