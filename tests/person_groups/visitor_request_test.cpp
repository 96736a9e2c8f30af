// The visitor service's requests: the visitor groups, a page of visitors
// and a visitor by id, with their bodies and the reading of their answers.

#include <gtest/gtest.h>

#include <string>

#include "Download/WebServiceComm/CmsPersonList.h"
#include "Download/WebServiceComm/CmsVisitor.h"
#include "PersonGroupTestSupport.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace PersonGroupTest {
namespace {

using namespace Inventory;
using InventoryTest::FakeAnswer;

constexpr const char* kGroupsPath = CmsVisitorPaths::kVisitorGroupsPath;
constexpr const char* kVisitorsPath = CmsVisitorPaths::kVisitorsPath;

// One visitor entry of an answer, its personal texts enciphered for `site`.
std::string VisitorEntry(int id, const std::string& name, unsigned int site, const std::string& extra = "") {
    return R"({"ID":)" + std::to_string(id) + R"(,"BaseInfo":{"FullName":")" + Ciphered(name, site) + R"(","Email":")" +
           Ciphered(name + "@site", site) + R"(","IdentifiyCode":")" + Ciphered("ID-" + name, site) +
           R"(","Gender":1,"PersonCode":"V)" + std::to_string(id) +
           R"(","PersonGroupID":8,"VisitorGroupID":9,"Type":3,"PhotoUrl":"/p.jpg","BeginDate":"2024-05-01T12:00:00Z","EndDate":""})" +
           extra + "}";
}

TEST(VisitorRequestTest, DefaultCriteriaSendUnsetPagesGroupAndName) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kVisitorsPath).Reply(FakeAnswer::Ok(R"({"VisitorList":{"TotalNum":0}})"));
    CmsGetVisitor result;
    ASSERT_TRUE(CmsGetVisitor::GetCmsCmsGetVisitor(result, VisitorParam()));
    ASSERT_EQ(fake->Requests().size(), 1u);
    const InventoryTest::FakeRequestStruct request = fake->Requests()[0];
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        request.body,
        R"({"VisitorListRequest":{"PageIndex":-1,"PageSize":-1,"SearchCriteria":{"VisitorGroupID":-1,"PersonName":""}}})"))
        << request.body;
    EXPECT_EQ(request.module, "visitor.s");
    EXPECT_EQ(request.bodySetter, "request_data");
}

TEST(VisitorRequestTest, APageOfVisitorsIsDecipheredForTheCentralSite) {
    ScopedVisibleCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kVisitorsPath)
        .Reply(FakeAnswer::Ok(R"({"VisitorList":{"TotalNum":12,"Visitor":[)" + VisitorEntry(41, "Ann", 0) + "," +
                              R"({"BaseInfo":{"FullName":""}}]}})"));
    VisitorParam criteria;
    criteria.group_id = 9;
    criteria.i_page_index = 2;
    criteria.i_page_size = 10;
    CmsGetVisitor result;
    ASSERT_TRUE(CmsGetVisitor::GetCmsCmsGetVisitor(result, criteria));

    EXPECT_EQ(result.visitor_page.total_num, 12);
    EXPECT_EQ(result.visitor_page.search_param.group_id, 9u);
    ASSERT_EQ(result.visitor_page.vs_persons.size(), 2u);
    const PersonInfor& ann = result.visitor_page.vs_persons[0];
    EXPECT_EQ(ann.person_id, 41u);
    EXPECT_EQ(ann.person_full_name, "Ann");
    EXPECT_EQ(ann.email, "Ann@site");
    EXPECT_EQ(ann.identifiy_code, "ID-Ann");
    EXPECT_EQ(ann.person_code, "V41");
    EXPECT_EQ(ann.person_group_id, 8u);  // the search names the person group
    EXPECT_EQ(ann.person_type, 3);
    EXPECT_EQ(ann.begin_date, 1714564800);
    EXPECT_EQ(ann.end_date, -1);
    EXPECT_TRUE(ann.b_group_path_valid);
    EXPECT_EQ(result.visitor_page.vs_persons[1].person_id, INVALID_ID);
}

TEST(VisitorRequestTest, VisitorGroupsMatchingANameKeepTheAnswersOrder) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kGroupsPath)
        .Reply(FakeAnswer::Ok(
            R"({"VisitorGroupList":{"VisitorGroup":[{"ID":5,"BaseInfo":{"Name":"day"}},{"BaseInfo":{"Name":"night"}}]}})"));
    VisitorGroupParam criteria;
    criteria.group_name = "da";
    CmsGetVisitorGroup result;
    ASSERT_TRUE(CmsGetVisitorGroup::GetCmsCmsGetVisitorGroup(result, criteria));
    EXPECT_EQ(BodyText(fake->Requests().at(0).body, "/PersonGroupRequest/SearchCriteria/VisitorGroupName"), "da");
    ASSERT_EQ(result.group_list.size(), 2u);
    EXPECT_EQ(result.group_list[0].id, 5u);
    EXPECT_EQ(result.group_list[0].group_name, "day");
    EXPECT_EQ(result.group_list[1].id, INVALID_ID);
}

// A refusal is an error, not an empty list: the observers are told the
// search failed instead of "no visitors".
struct RefusalCase {
    const char* name;
    FakeAnswer answer;
    int subError;
};

class VisitorRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(VisitorRefusalTest, BothSearchesFailOnAnAnswerThatIsNoSuccess) {
    const RefusalCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kGroupsPath).Reply(c.answer);
    fake->On(0, "GET", kVisitorsPath).Reply(c.answer);

    CmsGetVisitorGroup groups;
    EXPECT_FALSE(CmsGetVisitorGroup::GetCmsCmsGetVisitorGroup(groups, VisitorGroupParam()));
    EXPECT_EQ(groups.error.GetSubError(), c.subError);
    EXPECT_TRUE(groups.group_list.empty());

    CmsGetVisitor visitors;
    EXPECT_FALSE(CmsGetVisitor::GetCmsCmsGetVisitor(visitors, VisitorParam()));
    EXPECT_EQ(visitors.error.GetSubError(), c.subError);
    EXPECT_TRUE(visitors.visitor_page.vs_persons.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, VisitorRefusalTest,
    ::testing::Values(RefusalCase{"Refused",
                                  FakeAnswer::Envelope(20, 1301, R"({"VisitorList":{"Visitor":[{"ID":1}]}})"), 1301},
                      RefusalCase{"NotJson", FakeAnswer::Text("{broken"), -1},
                      RefusalCase{"ExchangeFailed", FakeAnswer::Failure(3001), 3001}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(VisitorByIdTest, AsksTheSiteAndReadsTheVisitorGroupAndCustomFields) {
    ScopedVisibleCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
    const std::string fields = R"(,"CustomFieldList":{"CustomField":[
        {"ID":1,"CustomFieldName":"Host","CustomFieldValue":"22","CustomFieldType":3,
         "PresetValueList":{"PresetValue":[{"ID":21,"Value":"Bob"},{"ID":22,"Value":"Eve"}]}},
        {"ID":2,"CustomFieldName":"Note","CustomFieldValue":"22","CustomFieldType":1,
         "PresetValueList":{"PresetValue":[{"ID":22,"Value":"x"}]}}]})";
    fake->On(3, "GET", kVisitorsPath)
        .Reply(
            FakeAnswer::Ok(R"({"VisitorList":{"TotalNum":1,"Visitor":[)" + VisitorEntry(41, "Ann", 3, fields) + "]}}"));
    CmsGetPersons result;
    ASSERT_TRUE(CmsGetPersons::GetVisitorByID(result, 41, 3));

    const InventoryTest::FakeRequestStruct request = fake->Requests().at(0);
    EXPECT_EQ(request.module, "");
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        request.body,
        R"({"VisitorListRequest":{"Field":"CardList,CustomFieldList","SearchCriteria":{"VisitorIDList":"41"}}})"));
    ASSERT_EQ(result.persons.size(), 1u);
    const PersonInfor& ann = result.persons[0];
    EXPECT_EQ(ann.person_full_name, "Ann");  // deciphered for site 3
    EXPECT_EQ(ann.person_group_id, 9u);      // the visitor group
    EXPECT_EQ(ann.person_type, 0);           // not read by id
    ASSERT_EQ(ann.vc_custom_fields.size(), 2u);
    EXPECT_EQ(ann.vc_custom_fields[0].value, "Eve");  // a selection names its preset
    EXPECT_EQ(ann.vc_custom_fields[0].list_preset_values.size(), 2u);
    EXPECT_EQ(ann.vc_custom_fields[1].value, "22");
    EXPECT_EQ(result.total_num, 1);
}

TEST(VisitorByIdTest, AnAcceptedAnswerWithoutVisitorAddsNobody) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kVisitorsPath).Reply(FakeAnswer::Ok("{}"));
    CmsGetPersons result;
    EXPECT_TRUE(CmsGetPersons::GetVisitorByID(result, 41, 0));
    EXPECT_TRUE(result.persons.empty());
    EXPECT_EQ(result.total_num, -1);
}

TEST(VisitorByIdTest, FailsOnAnEmptyAnswerOrARefusal) {
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    fake->On(0, "GET", kVisitorsPath).Reply(FakeAnswer::Empty()).Reply(FakeAnswer::Envelope(20, 1302));
    CmsGetPersons empty;
    EXPECT_FALSE(CmsGetPersons::GetVisitorByID(empty, 41, 0));
    EXPECT_EQ(empty.error.GetSubError(), 0);  // left as it was
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "[GetVisitorByID]failed, strRawData empty"));

    CmsGetPersons refused;
    EXPECT_FALSE(CmsGetPersons::GetVisitorByID(refused, 41, 0));
    EXPECT_EQ(refused.error.GetSubError(), 1302);
    EXPECT_EQ(refused.error.GetSubSystemErrorCode(), 1);
}

TEST(VisitorByIdTest, NoPersonalTextReachesTheLog) {
    ScopedVisibleCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    fake->On(0, "GET", kVisitorsPath)
        .Reply(FakeAnswer::Ok(R"({"VisitorList":{"Visitor":[)" + VisitorEntry(41, "Zelda", 0) + "]}}"));
    CmsGetPersons result;
    ASSERT_TRUE(CmsGetPersons::GetVisitorByID(result, 41, 0));
    EXPECT_TRUE(capture.NoLineContains("Zelda"));
}

}  // namespace
}  // namespace PersonGroupTest
