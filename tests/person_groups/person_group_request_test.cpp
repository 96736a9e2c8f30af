// The person group list request: its body, and the reading of its answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Download/WebServiceComm/CmsPersonGroupList.h"
#include "PersonGroupTestSupport.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace PersonGroupTest {
namespace {

using Inventory::CmsPersonGroupList;
using Inventory::INVALID_ID;
using InventoryTest::FakeAnswer;

constexpr const char* kPath = CmsPersonGroupList::kPersonGroupsPath;

struct BodyCase {
    const char* name;
    Inventory::ID parent;
    const char* groupName;
    bool depth;
    const char* expected;  // the whole body, as JSON
};

class PersonGroupBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(PersonGroupBodyTest, SendsTheCriteriaAsTheServerReadsThem) {
    const BodyCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kPath).Reply(FakeAnswer::Ok(R"({"PersonGroupList":{"TotalNum":0}})"));
    CmsPersonGroupList result;
    ASSERT_TRUE(CmsPersonGroupList::GetPersonGroupList(result, c.parent, c.groupName, c.depth));
    ASSERT_EQ(fake->Requests().size(), 1u);
    const InventoryTest::FakeRequestStruct request = fake->Requests()[0];
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(request.body, c.expected)) << request.body;
    EXPECT_EQ(request.bodySetter, "request_data");
    EXPECT_EQ(request.module, "");
}

INSTANTIATE_TEST_SUITE_P(
    Criteria, PersonGroupBodyTest,
    ::testing::Values(
        BodyCase{"FromTheTopWithoutName", INVALID_ID, "", false,
                 R"({"PersonGroupRequest":{"SearchCriteria":{"PersonGroupName":"","DepthTraversal":0}}})"},
        BodyCase{
            "UnderAParentWithNameAndDepth", 5, "lobby", true,
            R"({"PersonGroupRequest":{"SearchCriteria":{"ParentPersonGroupID":5,"PersonGroupName":"lobby","DepthTraversal":1}}})"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST(PersonGroupAnswerTest, ReadsEveryGroupOfOneAnswerAndAsksNoFurtherPage) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kPath).Reply(FakeAnswer::Ok(R"({"PersonGroupList":{"TotalNum":50,"PersonGroup":[
            {"ID":3,"PermissionStatus":2,"BaseInfo":{"Name":"staff","Type":4,"Description":"d","ParentID":1,"IsHaveChildGroup":1}},
            {"ID":4,"BaseInfo":{"Name":"guests"}},
            {"ID":5,"PermissionStatus":1}]}})"));
    CmsPersonGroupList result;
    ASSERT_TRUE(CmsPersonGroupList::GetPersonGroupList(result, INVALID_ID, "", false));
    EXPECT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(result.total_num, 50u);
    ASSERT_EQ(result.person_groups.size(), 3u);

    const Inventory::PersonGroupInfor& staff = result.person_groups[0];
    EXPECT_EQ(staff.id, 3u);
    EXPECT_EQ(staff.name, "staff");
    EXPECT_EQ(staff.enum_group_type, 4);
    EXPECT_EQ(staff.description, "d");
    EXPECT_EQ(staff.parent_id, 1u);
    EXPECT_FALSE(staff.has_permission);  // 2 is not 1
    EXPECT_TRUE(staff.has_sub_group);

    const Inventory::PersonGroupInfor& guests = result.person_groups[1];
    EXPECT_FALSE(guests.has_permission);  // absent reads -1
    EXPECT_EQ(guests.parent_id, INVALID_ID);
    EXPECT_EQ(guests.enum_group_type, -1);
    EXPECT_TRUE(result.person_groups[2].has_permission);
}

TEST(PersonGroupAnswerTest, AnAcceptedAnswerWithoutListHasAnUnknownTotal) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "GET", kPath).Reply(FakeAnswer::Ok("{}"));
    CmsPersonGroupList result;
    ASSERT_TRUE(CmsPersonGroupList::GetPersonGroupList(result, INVALID_ID, "", false));
    EXPECT_EQ(result.total_num, UINT64_MAX);
    EXPECT_TRUE(result.person_groups.empty());
}

struct FailureCase {
    const char* name;
    FakeAnswer answer;
    int mainError;
    int subError;
    int subSystem;
    const char* logged;
};

class PersonGroupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PersonGroupFailureTest, FailsWithTheErrorOfTheStepThatFailed) {
    const FailureCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    fake->On(0, "GET", kPath).Reply(c.answer);
    CmsPersonGroupList result;
    result.error = Wren::Base::Error::ErrorCode(7, 7, 7);  // what the caller set
    EXPECT_FALSE(CmsPersonGroupList::GetPersonGroupList(result, INVALID_ID, "", false));
    EXPECT_EQ(result.error.GetMainError(), c.mainError);
    EXPECT_EQ(result.error.GetSubError(), c.subError);
    EXPECT_EQ(result.error.GetSubSystemErrorCode(), c.subSystem);
    EXPECT_TRUE(result.person_groups.empty());
    EXPECT_TRUE(capture.Contains("ClientInventoryError", c.logged));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PersonGroupFailureTest,
    ::testing::Values(
        FailureCase{"Refused", FakeAnswer::Envelope(17, 1204, R"({"PersonGroupList":{"PersonGroup":[{"ID":1}]}})"), 17,
                    1204, 1, "[GetPersonGroupList]failed, [MainError: 17],[SubError: 1204]"},
        FailureCase{"ExchangeFailed", FakeAnswer::Failure(3001, 20, 2), 20, 3001, 2,
                    "[GetPersonGroupList]failed, [MainError: 20],[SubError: 3001]"},
        FailureCase{"EmptyAnswerLeavesTheError", FakeAnswer::Empty(), 7, 7, 7,
                    "[GetPersonGroupList]failed, strRawData empty"},
        FailureCase{"NotJson", FakeAnswer::Text("<html>"), -1, -1, 1, "failed, [MainError: -1],[SubError: -1]"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace PersonGroupTest
