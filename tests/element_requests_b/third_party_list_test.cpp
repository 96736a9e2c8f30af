// The external-platform element list over HTTP: its own body and paging,
// totals that are missing, negative or larger than the list, servers that
// would keep it paging for ever, error answers, and the record layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CmsThirdPartyElementList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "ElementRequestsFixture.h"
#include "central_sim/Faults.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::ResourceTypes::kThirdParty;
using Inventory::CmsThirdPartyElementList;

class ThirdPartyListTest : public ElementRequestsFixture {
protected:
    bool Fetch(const Inventory::ElementRequest& request = {}) {
        return CmsThirdPartyElementList::GetCmsThirdPartyElementList(list, request);
    }

    std::vector<int> PagesAsked() const { return Pages(Requests(kThirdPartyPath)); }

    // Every answer of the list carries `total` as its "TotalNum".
    void AnswerWithTotal(std::int64_t total) {
        Intercept("POST", kThirdPartyPath, [this, total](CentralSim::CCall& call) {
            original_(call);
            rapidjson::Value& data = call.Reply().Data();
            CentralSim::SetInt(data, "ThirdPartyElementList/TotalNum", total, call.Reply().Allocator());
            return true;
        });
    }

    void SetUp() override {
        ElementRequestsFixture::SetUp();
        std::map<std::string, std::string> params;
        original_ = server->Router().Find("POST", kThirdPartyPath, params);
        ASSERT_TRUE(original_);
    }

    CmsThirdPartyElementList list;

private:
    CentralSim::HandlerFn original_;
};

TEST_F(ThirdPartyListTest, PagesOfThreeHundredUntilTheTotalIsHeld) {
    AddMany(kThirdParty, 1, 650);
    ASSERT_TRUE(Fetch()) << list.error_code.ToString();
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.element_list.size(), 650u);
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));

    const auto requests = Requests(kThirdPartyPath);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        ASSERT_TRUE(requests[i].body);
        EXPECT_TRUE(CentralSim::JsonEquals(
            *requests[i].body, R"({"ThirdPartyElementRequest":{"PageIndex":)" + std::to_string(i + 1) +
                                   R"(,"PageSize":300,"AreaID":-1,"DepthTraversal":0,)"
                                   R"("Field":"Permission,OperationList,StatusList"}})"))
            << requests[i].rawBody;
        EXPECT_EQ(requests[i].module.value_or(""), "integration.s");
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].timeoutMs.value_or(""), "60000");
    }
}

TEST_F(ThirdPartyListTest, ReadsItsOwnRecordLayout) {
    rapidjson::Document record = ElementRecord(kThirdParty, 900);
    auto& a = record.GetAllocator();
    CentralSim::SetInt(record, "BaseInfo/ResourceID", 17, a);
    CentralSim::SetInt(record, "SiteID", 3, a);
    CentralSim::SetInt(record, "Type", 1001, a);
    CentralSim::SetString(record, "Permission", "4,5", a);
    rapidjson::Value operations(rapidjson::kArrayType);
    rapidjson::Value operation(rapidjson::kObjectType);
    CentralSim::SetString(operation, "GUID", "op-guid", a);
    CentralSim::SetString(operation, "Name", "Open", a);
    CentralSim::SetInt(operation, "Status", 1, a);
    rapidjson::Value params(rapidjson::kArrayType);
    rapidjson::Value first(rapidjson::kObjectType);
    CentralSim::SetString(first, "Name", "duration", a);
    CentralSim::SetString(first, "Value", "5", a);
    CentralSim::SetString(first, "Unit", "s", a);
    CentralSim::SetString(first, "Description", "how long", a);
    rapidjson::Value second(rapidjson::kObjectType);
    CentralSim::SetString(second, "Name", "mode", a);
    params.PushBack(std::move(first), a);
    params.PushBack(std::move(second), a);
    CentralSim::SetValue(operation, "ParamList/Param", std::move(params), a);
    operations.PushBack(std::move(operation), a);
    CentralSim::SetValue(record, "OperationList/Operation", std::move(operations), a);
    Add(kThirdParty, 900, std::move(record));

    ASSERT_TRUE(Fetch());
    ASSERT_EQ(list.element_list.size(), 1u);
    const Inventory::CmsThirdPartyElement& element = list.element_list[0];
    EXPECT_EQ(element.element_attribute.channel_id, 17u);
    EXPECT_EQ(element.element_attribute.element_id, 900u);
    EXPECT_EQ(element.element_attribute.element_type, comm_method::RESOURCE_THIRD_PARTY_ELEMENT);
    EXPECT_EQ(element.element_attribute.name, "Element 900");
    EXPECT_EQ(element.element_attribute.guid, "guid-900");
    EXPECT_TRUE(element.element_attribute.b_online);
    EXPECT_EQ(element.element_attribute.area_id, kArea);
    EXPECT_EQ(element.element_attribute.permission, (std::vector<unsigned int>{4, 5}));
    EXPECT_EQ(element.device_attribute.workstation_id, 0u) << "every external element is the central site's";
    EXPECT_EQ(element.device_attribute.device_id, Inventory::INVALID_ID);
    EXPECT_EQ(element.third_party_attribute.platform_name, "Partner Platform");
    EXPECT_EQ(element.third_party_attribute.type_name, "Sensor");
    EXPECT_EQ(element.method, Inventory::RECORD_METHOD_ADD);
    ASSERT_EQ(element.third_party_attribute.operations.size(), 1u);
    const Inventory::ThirdPartyOperation& op = element.third_party_attribute.operations[0];
    EXPECT_EQ(op.str_guid, "op-guid");
    EXPECT_EQ(op.name, "Open");
    EXPECT_FALSE(op.operation_return_result) << "whatever Status holds";
    ASSERT_EQ(op.vs_params.size(), 2u);
    EXPECT_EQ(op.vs_params[0].unit, "s");
    EXPECT_EQ(op.vs_params[0].description, "how long");
    EXPECT_EQ(op.vs_params[1].name, "mode");
    EXPECT_EQ(op.vs_params[1].unit, "");
}

// Totals that do not match the list: paging goes on while pages are full,
// and ends at the short page with the whole list.
struct TotalCase {
    const char* name;
    std::int64_t total;  // written into every answer; -2: none
    bool partial;        // the list is marked incomplete
};

class ThirdPartyTotalTest : public ThirdPartyListTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(ThirdPartyTotalTest, PagesWhilePagesAreFull) {
    const TotalCase& c = GetParam();
    AddMany(kThirdParty, 1, 650);
    if (c.total == -2) {
        Fault(FaultKind::kMissingTotalNum, kThirdPartyPath, 0, true);
    } else {
        AnswerWithTotal(c.total);
    }
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(Fetch()) << list.error_code.ToString();
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.element_list.size(), 650u);
    EXPECT_EQ(Inventory::details::IsPartialList(list.error_code), c.partial);
    EXPECT_TRUE(capture.Texts(kError).empty()) << ::testing::PrintToString(capture.Texts(kError));
}

INSTANTIATE_TEST_SUITE_P(Totals, ThirdPartyTotalTest,
                         ::testing::Values(TotalCase{"Missing", -2, false}, TotalCase{"MinusOne", -1, false},
                                           TotalCase{"Negative", -5, false},
                                           TotalCase{"LowestInteger", -2147483648LL, false},
                                           TotalCase{"Huge", 2147483647LL, true},
                                           TotalCase{"BeyondThirtyTwoBits", 8589934592LL, true}),
                         [](const ::testing::TestParamInfo<TotalCase>& info) { return std::string(info.param.name); });

TEST_F(ThirdPartyListTest, AFullPageOfNoNewRecordsStopsTheRequestWithAnOwnError) {
    AddMany(kThirdParty, 1, 650);
    Fault(FaultKind::kMissingTotalNum, kThirdPartyPath, 0, true);
    Fault(FaultKind::kIgnorePageIndex, kThirdPartyPath, 0, true);
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2})) << "the repeated page is not asked for again";
    EXPECT_EQ(list.element_list.size(), 600u) << "what arrived is kept";
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), Inventory::DownloadError::kSubSystem);
    EXPECT_EQ(list.error_code.GetMainError(), Inventory::DownloadError::kMainError);
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
    EXPECT_TRUE(capture.Contains(kError, "paging stopped"));
}

TEST_F(ThirdPartyListTest, AnErrorAnswerIsAFailureAndKeepsTheEarlierPages) {
    AddMany(kThirdParty, 1, 650);
    Fault(FaultKind::kErrorEnvelope, kThirdPartyPath, 2, false, 5);
    InventoryTest::LogCapture capture;
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.element_list.size(), 300u);
    EXPECT_EQ(list.error_code.GetSubError(), 5);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1) << "reported by the server";
    EXPECT_TRUE(capture.Contains(kError, "[GetCmsThirdPartyElementList]failed, [MainError: 20],[SubError: 5]"));
}

TEST_F(ThirdPartyListTest, AFirstAnswerWithoutErrorCodeIsAFailure) {
    AddMany(kThirdParty, 1, 10);
    Fault(FaultKind::kMissingErrorCode, kThirdPartyPath, 1);
    EXPECT_FALSE(Fetch());
    EXPECT_TRUE(list.element_list.empty());
    EXPECT_EQ(list.error_code.GetSubError(), -1);
}

TEST_F(ThirdPartyListTest, ARefusedSendFailsAndKeepsTheEarlierPages) {
    AddMany(kThirdParty, 1, 650);
    Fault(FaultKind::kRefuse, kThirdPartyPath, 3);
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(list.element_list.size(), 600u);
    EXPECT_NE(list.error_code.GetSubError(), 0);
}

struct EmptyCase {
    const char* name;
    int page;
    std::size_t held;
    bool partial;
};

class ThirdPartyEmptyTest : public ThirdPartyListTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(ThirdPartyEmptyTest, AnEmptyAnswerEndsThePagingWithWhatIsHeld) {
    const EmptyCase& c = GetParam();
    AddMany(kThirdParty, 1, 650);
    Fault(FaultKind::kEmptyBody, kThirdPartyPath, c.page);
    EXPECT_TRUE(Fetch());
    EXPECT_EQ(list.element_list.size(), c.held);
    EXPECT_EQ(Inventory::details::IsPartialList(list.error_code), c.partial);
}

INSTANTIATE_TEST_SUITE_P(Pages, ThirdPartyEmptyTest,
                         ::testing::Values(EmptyCase{"FirstPage", 1, 0, false}, EmptyCase{"SecondPage", 2, 300, true}),
                         [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST_F(ThirdPartyListTest, ASinglePageRequestSendsTheCallersPageAndSize) {
    AddMany(kThirdParty, 1, 650);
    Inventory::ElementRequest request;
    request.page_index = 2;
    request.page_size = 100;
    InventoryTest::LogCapture capture;
    ASSERT_TRUE(Fetch(request));
    const auto requests = Requests(kThirdPartyPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(BodyInt(*requests[0].body, "ThirdPartyElementRequest/PageIndex"), 2);
    EXPECT_EQ(BodyInt(*requests[0].body, "ThirdPartyElementRequest/PageSize"), 100);
    ASSERT_EQ(list.element_list.size(), 100u);
    EXPECT_EQ(list.element_list.front().element_attribute.element_id, 101u);
    EXPECT_TRUE(capture.Contains(kInfo, "[GetCmsThirdPartyElementList]b_singel_page success"));
}

TEST_F(ThirdPartyListTest, AChangesDownloadAsksTheWholeSiteAndKeepsDeletions) {
    AddMany(kThirdParty, 1, 3);
    const int version = Model().Version();
    ASSERT_TRUE(Model().Remove(kThirdParty, 2));
    Inventory::ElementRequest request;
    request.nVersion = version;
    request.area_id = 12;
    ASSERT_TRUE(Fetch(request));
    const auto requests = Requests(kThirdPartyPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(BodyInt(*requests[0].body, "ThirdPartyElementRequest/AreaID"), -1);
    EXPECT_EQ(BodyInt(*requests[0].body, "ThirdPartyElementRequest/DepthTraversal"), 1);
    EXPECT_EQ(BodyInt(*requests[0].body, "ThirdPartyElementRequest/Filter/ClientResourceVersion"), version);
    ASSERT_EQ(list.element_list.size(), 1u);
    EXPECT_EQ(list.element_list[0].element_attribute.element_id, 2u);
    EXPECT_EQ(list.element_list[0].method, Inventory::RECORD_METHOD_DELETE);
}

}  // namespace
}  // namespace ElementRequestsTest
