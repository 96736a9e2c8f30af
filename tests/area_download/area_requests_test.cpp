// The area requests against a scripted transport: what they send, how they
// page, what they keep when a page fails, and the lines they log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace AreaDownloadTest {
namespace {

using Inventory::CmsAreaList;
using InventoryTest::FakeAnswer;

class AreaRequestTest : public ::testing::Test {
protected:
    bool Download(int version = -1, bool wholeSite = true, Inventory::ID site = 0) {
        return CmsAreaList::DownloadAreaList(list, site, -1, version, true, wholeSite);
    }

    InventoryTest::FakeTransport::Rule& Areas() { return fake->On(0, "GET", kAreasPath); }

    std::vector<std::string> Errors() const { return capture.Texts(kError); }

    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    CmsAreaList list;
};

TEST_F(AreaRequestTest, DownloadSendsTheBodyOfItsPageOnTheCentralServer) {
    Areas().Reply(Page(1, 1, 1));
    EXPECT_TRUE(CmsAreaList::DownloadAreaList(list, 0xFFFFFFFFu, 12, 37, false, false));

    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].site, 0u);
    EXPECT_EQ(requests[0].bodySetter, "request_data");
    EXPECT_EQ(requests[0].timeoutMs, 60000u);
    EXPECT_FALSE(requests[0].pattern.has_value());
    EXPECT_EQ(requests[0].module, "");
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        requests[0].body,
        R"({"AreasRequest":{"SiteID":-1,"ParentAreaID":12,"DepthTraversal":0,"FilterAreaNoPermission":1,
            "ClientResourceVersion":37,"PageIndex":1,"PageSize":2000,"Field":"CustomField,TopArea",
            "CountElement":{"ElementTypes":"","DepthTraversal":1}}})"))
        << requests[0].body;
}

TEST_F(AreaRequestTest, WholeSiteAsksForEveryAreaWhateverParentAndDepthSay) {
    Areas().Reply(Page(1, 1, 1));
    EXPECT_TRUE(CmsAreaList::DownloadAreaList(list, 4, 12, -1, false, true));
    const std::string body = fake->Requests().at(0).body;
    EXPECT_EQ(BodyInt(body, "/AreasRequest/ParentAreaID"), -1);
    EXPECT_EQ(BodyInt(body, "/AreasRequest/DepthTraversal"), 1);
    EXPECT_EQ(BodyInt(body, "/AreasRequest/ClientResourceVersion"), -1) << "sent also when -1";
    EXPECT_EQ(BodyInt(body, "/AreasRequest/SiteID"), 4);
}

TEST_F(AreaRequestTest, PagesUntilTheTotalIsHeld) {
    Areas().Reply(Page(1, 2000, 4500)).Reply(Page(2001, 2000, 4500)).Reply(Page(4001, 500, 4500));
    EXPECT_TRUE(Download());
    EXPECT_EQ(PagesAsked(*fake), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(list.area_list.size(), 4500u);
    EXPECT_EQ(list.area_list.front().id, 1u);
    EXPECT_EQ(list.area_list.back().id, 4500u);
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(capture.Texts(kInfo).back(), "[DownloadAreaList][CmsAreaList::GetCmsAreaList] success");
}

struct ShortPageCase {
    const char* name;
    int total;
    int secondPage;
    std::size_t held;
    const char* error;  // "" for none
};

class AreaShortPageTest : public AreaRequestTest, public ::testing::WithParamInterface<ShortPageCase> {};

TEST_P(AreaShortPageTest, EndsTrueAfterTheShortPage) {
    const ShortPageCase& c = GetParam();
    Areas().Reply(Page(1, 2000, c.total)).Reply(Page(2001, c.secondPage, c.total)).Reply(Page(9001, 2000, c.total));
    EXPECT_TRUE(Download());
    EXPECT_EQ(PagesAsked(*fake), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.area_list.size(), c.held);
    if (*c.error != '\0') {
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code)) << "a short list must not count as complete";
    } else {
        EXPECT_TRUE(Errors().empty());
        EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AreaShortPageTest,
    ::testing::Values(
        ShortPageCase{"SecondPageCompletesTheTotal", 2500, 500, 2500, ""},
        ShortPageCase{"SecondPageShort", 2500, 300, 2300,
                      "[DownloadAreaList]failed, area total: 2500, area list size: 2300"},
        ShortPageCase{"ThreePagesAnnouncedSecondShort", 4500, 1500, 3500,
                      "[DownloadAreaList]failed, area total: 4500, area list size: 3500"}),
    [](const ::testing::TestParamInfo<ShortPageCase>& info) { return std::string(info.param.name); });

TEST_F(AreaRequestTest, APageWithoutTotalEndsThePaging) {
    Areas().Reply(FakeAnswer::Ok(PageData(Roots(1, 2000), -2)));
    EXPECT_TRUE(Download());
    EXPECT_EQ(PagesAsked(*fake), std::vector<int>{1});
    EXPECT_EQ(list.area_list.size(), 2000u);
}

TEST_F(AreaRequestTest, EmptyFirstBodyFails) {
    Areas().Reply(FakeAnswer::Empty());
    EXPECT_FALSE(Download());
    EXPECT_TRUE(list.area_list.empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{"[DownloadAreaList][CmsAreaList::GetCmsAreaList] failed, strRawData empty"});
}

TEST_F(AreaRequestTest, EmptyLaterBodyKeepsTheEarlierPagesAsAnIncompleteList) {
    Areas().Reply(Page(1, 2000, 4500)).Reply(FakeAnswer::Empty());
    EXPECT_TRUE(Download());
    EXPECT_EQ(list.area_list.size(), 2000u);
    EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));
}

TEST_F(AreaRequestTest, ErrorOnPageTwoKeepsPageOneAndFails) {
    Areas().Reply(Page(1, 2000, 4500)).Reply(FakeAnswer::Envelope(20, 216));
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.area_list.size(), 2000u);
    EXPECT_EQ(list.error_code.GetSubError(), 216);
    EXPECT_EQ(list.error_code.GetMainError(), 20);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"[DownloadAreaList][CmsAreaList::GetCmsAreaList] failed, [MainError: 20],[SubError: 216]"});
}

TEST_F(AreaRequestTest, FailedSendCarriesTheTransportError) {
    Areas().Reply(FakeAnswer::Failure(3001));
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.error_code, Wren::Base::Error::ErrorCode(2, 20, 3001));
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"[DownloadAreaList][CmsAreaList::GetCmsAreaList] failed, [MainError: 20],[SubError: 3001]"});
}

TEST_F(AreaRequestTest, AServerRepeatingFullPagesEnds) {
    Areas().Reply(Page(1, 2000, 6000));  // every page is page 1 again
    EXPECT_FALSE(Download());
    EXPECT_EQ(PagesAsked(*fake), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), Inventory::DownloadError::kSubSystem);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("failed, area total: 6000, area list size: 4000"), std::string::npos) << Errors()[0];
}

TEST_F(AreaRequestTest, ATotalThatNeverFillsUpBoundsThePages) {
    // Full pages of new areas, and a total that keeps growing ahead of them.
    int page = 0;
    Areas().ReplyWith([&page](const InventoryTest::FakeRequestStruct&) {
        ++page;
        return Page(page * 2000 + 1, 2000, 2000 * page + 1);
    });
    EXPECT_FALSE(Download());
    EXPECT_LE(PagesAsked(*fake).size(), 4u);
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
}

TEST_F(AreaRequestTest, TheRawBodyIsLoggedInPiecesOf1024) {
    std::vector<AreaDownloadTest::AreaSpec> areas = Roots(1, 40);
    const std::string data = PageData(areas, 40);
    Areas().Reply(FakeAnswer::Ok(data));
    EXPECT_TRUE(Download());
    std::vector<std::string> pieces;
    for (const std::string& text : capture.Texts(kInfo)) {
        if (text.rfind("[DownloadAreaList]GetCmsAreaList raw data ", 0) == 0) {
            pieces.push_back(text);
        }
    }
    ASSERT_GE(pieces.size(), 2u);
    // Each line is cut at the download code's narrow limits.
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), 1022u);
    }
}

TEST_F(AreaRequestTest, AreaRecordsAreParsedFieldByField) {
    Areas().Reply(FakeAnswer::Ok(R"({"AreaList":{"TotalNum":2,"Area":[
        {"ID":7,"SiteID":3,"ParentAreaID":2,"AreaType":4,"Name":"Hall","GUID":"g7","Method":1,
         "CustomField":[{"ID":11,"Name":"floor","Type":2,"Value":"3"}],
         "ElementCount":[{"ElementType":1001,"OnlineNum":2,"TotalNum":5},{"ElementType":1001,"OnlineNum":3,"TotalNum":4},
                         {"ElementType":1002,"OnlineNum":0,"TotalNum":1}]},
        {"Name":"bare"}]},
        "TopAreaList":{"TopArea":[{"ID":2,"SiteID":3,"ParentID":-1},{}]}})"));
    EXPECT_TRUE(Download());
    ASSERT_EQ(list.area_list.size(), 2u);
    const Inventory::CmsArea& hall = list.area_list[0];
    EXPECT_EQ(hall.id, 7u);
    EXPECT_EQ(hall.workstation_id, 3u);
    EXPECT_EQ(hall.parent_id, 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(hall.area_type), 4u);
    EXPECT_EQ(hall.name, "Hall");
    EXPECT_EQ(hall.guid, "g7");
    EXPECT_EQ(hall.method, 1);
    ASSERT_EQ(hall.custom_fields.size(), 1u);
    EXPECT_EQ(hall.custom_fields[0]->GetVal_id(), 11u);
    EXPECT_EQ(hall.custom_fields[0]->GetVal_name(), "floor");
    EXPECT_EQ(static_cast<int>(hall.custom_fields[0]->GetVal_type()), 2);
    EXPECT_EQ(hall.custom_fields[0]->GetVal_value(), "3");
    EXPECT_EQ(hall.custom_fields[0]->GetVal_i_method(), 0);
    ASSERT_EQ(hall.element_counts.size(), 2u);
    EXPECT_EQ(hall.element_counts.at(comm_method::RESOURCE_CAMERA).online_num, 3) << "the later entry replaces";
    EXPECT_EQ(hall.element_counts.at(comm_method::RESOURCE_CAMERA).total_num, 4);

    const Inventory::CmsArea& bare = list.area_list[1];
    EXPECT_EQ(bare.id, Inventory::INVALID_ID);
    EXPECT_EQ(bare.workstation_id, Inventory::INVALID_ID);
    EXPECT_EQ(bare.parent_id, Inventory::INVALID_ID);
    EXPECT_EQ(bare.method, 0);

    ASSERT_EQ(list.top_area_list.size(), 2u);
    EXPECT_EQ(list.top_area_list[0].id, 2u);
    EXPECT_EQ(list.top_area_list[0].workstation_id, 3u);
    EXPECT_EQ(list.top_area_list[0].parent_id, Inventory::INVALID_ID);
    EXPECT_EQ(list.top_area_list[1].id, Inventory::INVALID_ID);
}

TEST_F(AreaRequestTest, MalformedAnswerFailsWithoutTouchingTheList) {
    Areas().Reply(FakeAnswer::Text("{\"ResponseStatus\": [1, 2"));
    list.area_list.resize(3);
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.area_list.size(), 3u);
    EXPECT_EQ(list.error_code.GetSubError(), -1);
}

// ---- The area search ----------------------------------------------------------

Inventory::GetAreaParam SearchParam() {
    Inventory::GetAreaParam param;
    param.workstation_id = 7;
    param.idArea = 12;
    param.name = "Hall \"B\"";
    param.is_depth_traversal = true;
    auto filter = param.filter_param->GetDataPtr();
    filter->vc_types = {comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_DOOR};
    filter->vc_device_type = {comm_method::RESOURCE_ENCODE_DEVICE};
    filter->online_element = Inventory::FILTER_ONLINE_BOTH;
    filter->ability_set[comm_method::RESOURCE_DOOR] = {4, 5};
    filter->ability_set[comm_method::RESOURCE_CAMERA] = {1, 2, 3};
    filter->ability_logical_operator = 3;  // not sent
    filter->custom_ability_set = "(1)";    // not sent
    return param;
}

TEST_F(AreaRequestTest, SearchSendsItsCriteriaToTheCentralServer) {
    Areas().Reply(Page(1, 1, 1));
    EXPECT_TRUE(CmsAreaList::GetCmsAreaList(list, SearchParam()));
    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].timeoutMs, 60000u);
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        requests[0].body,
        R"({"AreasRequest":{"SiteID":7,"ParentAreaID":12,"DepthTraversal":1,"FilterAreaNoPermission":1,
            "PageIndex":1,"PageSize":2000,"Field":"CustomField",
            "SearchCriteria":{"Name":"Hall \"B\"","IncludeElementTypes":"1001,1002","ElementOnline":-1,
              "IncludeDeviceCategorys":"2001",
              "AbilitySetSearch":[{"ElementType":1001,"IncludeAbilitySet":"1,2,3"},
                                  {"ElementType":1002,"IncludeAbilitySet":"4,5"}]}}})"))
        << requests[0].body;
    EXPECT_EQ(capture.CountContaining("raw data"), 0u) << "the search does not log the raw body";
}

TEST_F(AreaRequestTest, SearchOfARemoteSiteAsksThatSiteAboutItself) {
    fake->On(7, "GET", kAreasPath).Reply(Page(1, 1, 1));
    Inventory::GetAreaParam param = SearchParam();
    param.is_remote_local_resource = true;
    EXPECT_TRUE(CmsAreaList::GetCmsAreaList(list, param));
    ASSERT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(fake->Requests()[0].site, 7u);
    EXPECT_EQ(BodyInt(fake->Requests()[0].body, "/AreasRequest/SiteID"), 0);
}

TEST_F(AreaRequestTest, SearchTextsDifferFromTheDownloadsWhereTheyShould) {
    Areas().Reply(Page(1, 2000, 2500)).Reply(Page(2001, 300, 2500)).Reply(FakeAnswer::Failure(3001));
    EXPECT_TRUE(CmsAreaList::GetCmsAreaList(list, SearchParam()));
    Inventory::CmsAreaList failed;
    EXPECT_FALSE(CmsAreaList::GetCmsAreaList(failed, SearchParam()));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"[GetCmsAreaList]failed, total size: 2500, area list size: 2300",
                                                  "[GetCmsAreaList]failed, [MainError: 20],[SubError: 3001]"}));
}

TEST_F(AreaRequestTest, SearchWithoutFilterIsRefused) {
    Inventory::GetAreaParam param = SearchParam();
    param.filter_param.reset();
    EXPECT_FALSE(CmsAreaList::GetCmsAreaList(list, param));
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kRefused);
    EXPECT_TRUE(fake->Requests().empty());
}

// ---- One area by id ----------------------------------------------------------

TEST_F(AreaRequestTest, GetAreaByIdAsksTheGivenSiteWithoutBody) {
    fake->On(5, "GET", std::string(kAreasPath) + "/42")
        .Reply(FakeAnswer::Ok(R"({"Area":{"ID":42,"SiteID":5,"ParentAreaID":-1,"Name":"Roof"}})"));
    EXPECT_TRUE(CmsAreaList::GetAreaByID(list, 42, 5));
    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bodySetter, "");
    EXPECT_EQ(requests[0].timeoutMs, 30000u) << "the transport's default";
    ASSERT_EQ(list.area_list.size(), 1u);
    EXPECT_EQ(list.area_list[0].id, 42u);
    EXPECT_EQ(list.area_list[0].name, "Roof");
}

TEST_F(AreaRequestTest, GetAreaByIdRefusedIsAFailureNotADefaultArea) {
    fake->On(0, "GET", std::string(kAreasPath) + "/42").Reply(FakeAnswer::Envelope(20, 4004));
    EXPECT_FALSE(CmsAreaList::GetAreaByID(list, 42, 0));
    EXPECT_TRUE(list.area_list.empty());
    EXPECT_EQ(list.error_code.GetSubError(), 4004);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"[GetAreaByID][CmsAreaList::GetCmsAreaList] failed, [MainError: 20],[SubError: 4004]"});
}

TEST_F(AreaRequestTest, GetAreaByIdEmptyBody) {
    fake->On(0, "GET", std::string(kAreasPath) + "/42").Reply(FakeAnswer::Empty());
    EXPECT_FALSE(CmsAreaList::GetAreaByID(list, 42, 0));
    EXPECT_EQ(Errors(), std::vector<std::string>{"[GetAreaByID][CmsAreaList::GetCmsAreaList] failed, strRawData empty"});
}

// ---- Custom-field definitions ------------------------------------------------

TEST(AreaCustomFieldTest, DefinitionsWithoutMethodReadMinusOne) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kCustomFieldsPath)
        .Reply(FakeAnswer::Ok(R"({"CustomFieldList":{"CustomField":[{"ID":3,"Name":"floor","Type":1},
                                                                     {"ID":4,"Name":"owner","Type":0,"Method":2}]}})"));
    Inventory::CmsAreaCustomFieldList fields;
    EXPECT_TRUE(Inventory::CmsAreaCustomFieldList::GetAreaCustomFieldList(fields, 12));
    ASSERT_EQ(fields.custom_field_list.size(), 2u);
    EXPECT_EQ(fields.custom_field_list[0].id, 3u);
    EXPECT_EQ(fields.custom_field_list[0].name, "floor");
    EXPECT_EQ(static_cast<int>(fields.custom_field_list[0].type), 1);
    EXPECT_EQ(fields.custom_field_list[0].i_method, -1);
    EXPECT_EQ(fields.custom_field_list[0].value, "");
    EXPECT_EQ(fields.custom_field_list[1].i_method, 2);

    const auto request = fake->Requests().at(0);
    EXPECT_EQ(request.bodySetter, "request_data");
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(request.body, R"({"CustomFieldRequest":{"ClientResourceVersion":12}})"));
}

TEST(AreaCustomFieldTest, FailuresAndTheirTexts) {
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    fake->On(0, "GET", kCustomFieldsPath)
        .Reply(FakeAnswer::Failure(3002))
        .Reply(FakeAnswer::Empty())
        .Reply(FakeAnswer::Envelope(20, 1));

    Inventory::CmsAreaCustomFieldList sendFailed;
    EXPECT_FALSE(Inventory::CmsAreaCustomFieldList::GetAreaCustomFieldList(sendFailed, -1));
    EXPECT_EQ(sendFailed.error_code.GetSubError(), 3002);

    Inventory::CmsAreaCustomFieldList empty;
    EXPECT_FALSE(Inventory::CmsAreaCustomFieldList::GetAreaCustomFieldList(empty, -1));
    EXPECT_EQ(empty.error_code, Wren::Base::Error::ErrorCode()) << "left as it was";

    Inventory::CmsAreaCustomFieldList refused;
    EXPECT_FALSE(Inventory::CmsAreaCustomFieldList::GetAreaCustomFieldList(refused, -1));
    EXPECT_EQ(refused.error_code.GetSubError(), 1);
    EXPECT_TRUE(refused.custom_field_list.empty());

    EXPECT_EQ(capture.Texts(kError), (std::vector<std::string>{
                                         "[GetAreaCustomFieldList]Failed, [MainError: 20],[SubError: 3002]",
                                         "[GetAreaCustomFieldList]Failed, [MainError: 0],[SubError: 0]",
                                         "[GetAreaCustomFieldList]Failed, [MainError: 20],[SubError: 1]",
                                     }));
}

}  // namespace
}  // namespace AreaDownloadTest
