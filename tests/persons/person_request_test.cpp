// The person search and person-by-id requests against a scripted transport:
// the search body for each kind of criterion, where each request goes, and
// how each kind of failure is reported and logged.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Download/WebServiceComm/CmsPersonList.h"
#include "PersonsTestSupport.h"
#include "support/LogCapture.h"

namespace PersonsTest {
namespace {

using Inventory::CmsGetPersons;
using Inventory::PersonnelPoolParam;
using InventoryTest::FakeAnswer;

constexpr const char* kMissing = "<missing>";

// One row of the table: prepare edits a default-constructed param, and the text found at path in
// the body written from it must equal expected. The name becomes the suffix of the test's name, so
// it must be unique within the table and hold only letters, digits and underscores.
struct BodyCase {
    const char* name;
    std::function<void(PersonnelPoolParam&)> prepare;
    std::string path;
    const char* expected;  // the text at the path, kMissing when absent
};

class SearchBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(SearchBodyTest, WritesTheCriterionAsTheServiceReadsIt) {
    const BodyCase& c = GetParam();
    PersonnelPoolParam param;
    c.prepare(param);
    // The body starts out non-empty, so each row also requires the writer to replace what the
    // caller's string held. If it appended, the leftover words would stand in front of the
    // request.
    std::string body = "left over";
    Inventory::details::SearchParamTOXML(body, param);
    EXPECT_EQ(BodyText(body, c.path), c.expected) << body;
}

// Rows that use this leave the param untouched, so they pin down what a search without any
// criterion sends and what it leaves out.
const auto kDefaults = [](PersonnelPoolParam&) {};
const auto kVideo = [](PersonnelPoolParam& p) { p.is_video_person = true; };
// The four paths below are built from this string while the program starts. Objects of one source
// file are initialized in the order they are written, so this one has to stay above them.
const std::string kCriteria = "/PersonListRequest/SearchCriteria/";
// The number in brackets counts from 1, so AdditionalInfo[1] is the first entry of the list.
const std::string kInfo1 = kCriteria + "AdditionalInfoList/AdditionalInfo[1]/";
const std::string kInfo2 = kCriteria + "AdditionalInfoList/AdditionalInfo[2]/";
const std::string kField1 = kCriteria + "CustomFieldList/CustomField[1]/";
const std::string kField2 = kCriteria + "CustomFieldList/CustomField[2]/";

// Some values depend on position. INVALID_ID as the first group id drops the whole PersonGroupIDs
// element, even with 7 behind it, while {7, INVALID_ID} is written as "7,4294967295". An empty
// name, code or id list is still sent as an empty element, but groups, types and custom fields are
// absent when unset; the kMissing rows and the "" rows keep these two apart.
INSTANTIATE_TEST_SUITE_P(
    Criteria, SearchBodyTest,
    ::testing::Values(
        BodyCase{"DefaultPage", kDefaults, "/PersonListRequest/PageIndex", "1"},
        BodyCase{"DefaultSize", kDefaults, "/PersonListRequest/PageSize", "500"},
        BodyCase{"EmptyNameSent", kDefaults, "/PersonListRequest/SearchCriteria/PersonName", ""},
        BodyCase{"EmptyCodeSent", kDefaults, "/PersonListRequest/SearchCriteria/PersonCode", ""},
        BodyCase{"EmptyIdListSent", kDefaults, "/PersonListRequest/SearchCriteria/PersonIDList", ""},
        BodyCase{"NoSubNodes", kDefaults, "/PersonListRequest/SearchCriteria/IncludeSubNodes", "0"},
        BodyCase{"OperatorAlways", kDefaults,
                 "/PersonListRequest/SearchCriteria/AdditionalInfoList/LogicalOperator", "0"},
        BodyCase{"NoGroups", kDefaults, "/PersonListRequest/SearchCriteria/PersonGroupIDs", kMissing},
        BodyCase{"NoTypes", kDefaults, "/PersonListRequest/SearchCriteria/PersonTypes", kMissing},
        BodyCase{"NoInfoFilter", kDefaults,
                 "/PersonListRequest/SearchCriteria/AdditionalInfoList/AdditionalInfo", kMissing},
        BodyCase{"NoFieldFilter", kDefaults, "/PersonListRequest/SearchCriteria/CustomFieldList", kMissing},
        BodyCase{"AnswerBlocks", kDefaults, "/PersonListRequest/Field",
                 "CardList,FingerPrintList,CustomFieldList,FullPath"},
        BodyCase{"AnswerInfoTypes", kDefaults, "/PersonListRequest/AdditionalInfoField", "4,20,10,11,74"},
        BodyCase{"VideoTypes", kVideo, "/PersonListRequest/SearchCriteria/PersonTypes", "0,2"},
        BodyCase{"VideoNoBlocks", kVideo, "/PersonListRequest/Field", kMissing},
        BodyCase{"VideoNoInfoTypes", kVideo, "/PersonListRequest/AdditionalInfoField", kMissing},
        BodyCase{"AllGroupsFirstSendsNoGroups",
                 [](PersonnelPoolParam& p) { p.vs_group_ids = {Inventory::INVALID_ID, 7}; },
                 "/PersonListRequest/SearchCriteria/PersonGroupIDs", kMissing},
        BodyCase{"AllGroupsLaterIsSentAsANumber",
                 [](PersonnelPoolParam& p) { p.vs_group_ids = {7, Inventory::INVALID_ID}; },
                 "/PersonListRequest/SearchCriteria/PersonGroupIDs", "7,4294967295"},
        BodyCase{"IdsJoined", [](PersonnelPoolParam& p) { p.person_ids = {3, 5, 8}; },
                 "/PersonListRequest/SearchCriteria/PersonIDList", "3,5,8"},
        BodyCase{"SubNodes", [](PersonnelPoolParam& p) { p.b_depth_traversal = true; },
                 "/PersonListRequest/SearchCriteria/IncludeSubNodes", "1"},
        BodyCase{"OnlyNameIsEntryOne", [](PersonnelPoolParam& p) { p.indoor_name = "Hall"; },
                 kInfo1 + "Type", "11"},
        BodyCase{"OnlyNameHasNoSecond", [](PersonnelPoolParam& p) { p.indoor_name = "Hall"; },
                 kInfo2 + "Type", kMissing},
        BodyCase{"LocationFirst",
                 [](PersonnelPoolParam& p) {
                     // The name is set before the location, yet the location must come out as the
                     // first entry. The order of entries is fixed by the writer and not by the
                     // order of assignment.
                     p.indoor_name = "Hall";
                     p.indoor_location = "B2";
                 },
                 kInfo1 + "Value", "B2"},
        BodyCase{"NameSecond",
                 [](PersonnelPoolParam& p) {
                     // The same criteria seen from the second entry: type 11, which a name on its
                     // own puts in entry one, has moved down to make room for the location.
                     p.indoor_name = "Hall";
                     p.indoor_location = "B2";
                 },
                 kInfo2 + "Type", "11"},
        BodyCase{"OrOperator", [](PersonnelPoolParam& p) { p.b_logical_operator = true; },
                 "/PersonListRequest/SearchCriteria/AdditionalInfoList/LogicalOperator", "1"},
        BodyCase{"SecondFieldFilter",
                 [](PersonnelPoolParam& p) {
                     // A default-constructed field stands in front of this one in the vector and
                     // still gets an entry of its own. If the writer skipped it, this field would
                     // move up to CustomField[1] and the path would find nothing.
                     Inventory::CustomFieldInfor field;
                     field.id = 9;
                     field.custom_field_type_ = Inventory::CustomFieldStatus::CUSTOM_FIELD_SELECTION;
                     field.value = "2";
                     p.custom_field_infos = {Inventory::CustomFieldInfor(), field};
                 },
                 kField2 + "CustomFieldValue", "2"},
        BodyCase{"FieldFilterType",
                 [](PersonnelPoolParam& p) {
                     Inventory::CustomFieldInfor field;
                     field.id = 9;
                     // The enumerator is written as its number, here "3". No value is set in this
                     // row, so the type must be written without one.
                     field.custom_field_type_ = Inventory::CustomFieldStatus::CUSTOM_FIELD_SELECTION;
                     p.custom_field_infos = {field};
                 },
                 kField1 + "CustomFieldType", "3"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// Members are destroyed in reverse order, so the cipher goes first and the scripted transport
// last. The parameterized failure tests below derive from this fixture and share its three
// members.
class PersonRequestTest : public ::testing::Test {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    // Stays in force for the whole test, so that text passed through Enc while an answer is built
    // reads back as plain text when the client parses it.
    ScopedVisibleCipher cipher;
};

TEST_F(PersonRequestTest, TheSearchGoesToTheCentralServerAsRequestData) {
    // The answer is scripted for site 0 and this path alone, so a search sent to another site or
    // address would not receive Ann.
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({PersonJson(4, "Ann")}, 1));
    CmsGetPersons result;
    ASSERT_TRUE(CmsGetPersons::GetCmsGetPersons(result, PersonnelPoolParam()));
    ASSERT_EQ(result.persons.size(), 1u);
    EXPECT_EQ(result.persons[0].person_full_name, "Ann");
    EXPECT_EQ(result.total_num, 1);
    const auto requests = fake->Requests();
    // Exactly one request: a repeated attempt or an unasked second page would make it two.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].site, 0u);
    // The request is a GET that nevertheless carries a body, so the way the body was attached is
    // part of what is checked.
    EXPECT_EQ(requests[0].bodySetter, "request_data");
    EXPECT_EQ(requests[0].module, "");
    EXPECT_FALSE(requests[0].pattern.has_value());
    EXPECT_TRUE(capture.Texts(kError).empty());
}

TEST_F(PersonRequestTest, APersonByIdGoesToItsSiteWithTheIdInThePath) {
    // The site given to PersonJson must match the site that answers, 3 in both places, because the
    // name is deciphered for that site.
    fake->On(3, "GET", PersonPath(42)).Reply(SinglePersonAnswer(PersonJson(42, "Bo", 3)));
    CmsGetPersons result;
    ASSERT_TRUE(CmsGetPersons::GetPersonByID(result, 42, 3, "4,7,20,10,11,74"));
    ASSERT_EQ(result.persons.size(), 1u);
    EXPECT_EQ(result.persons[0].person_full_name, "Bo") << "deciphered for the answering site";
    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The bodies are compared as JSON instead of character by character. The by-id request uses
    // the key AddtiondalInfoField where the search uses AdditionalInfoField, and its block list
    // has no FingerPrintList; both differences are part of the expected request.
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(
        requests[0].body,
        R"({"PersonListRequest":{"Field":"CardList,CustomFieldList,FullPath","AddtiondalInfoField":"4,7,20,10,11,74"}})"))
        << requests[0].body;
    EXPECT_EQ(requests[0].bodySetter, "request_data");
    // Both requests share the message text that names GetCmsGetPersons; only the leading bracket
    // tells which of them wrote the line.
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetPersonByID][CmsGetPersons::GetCmsGetPersons] success");
}

TEST_F(PersonRequestTest, OverTheLimitFailsWithoutPersonsAndNoLimitReadsThePage) {
    // The answer holds two persons but states a total of 1200. The limit is therefore held against
    // the stated total: 1200 is over 1000, although two persons would fit easily.
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({PersonJson(1, "A"), PersonJson(2, "B")}, 1200));
    PersonnelPoolParam param;
    param.max_num = 1000;
    CmsGetPersons limited;
    EXPECT_FALSE(CmsGetPersons::GetCmsGetPersons(limited, param));
    // A caller tells this outcome from a failed exchange by the flag: the call returns false in
    // both cases, but here the error stays at zero and the total is still filled in.
    EXPECT_TRUE(limited.b_over_limit);
    EXPECT_TRUE(limited.persons.empty());
    EXPECT_EQ(limited.total_num, 1200);
    EXPECT_EQ(limited.error.GetSubError(), 0);
    EXPECT_EQ(capture.Texts(kError).back(),
              "[GetCmsGetPersons][CmsGetPersons::GetCmsGetPersons] failed, [MainError: 0],[SubError: 0]");

    // Both values are above 2147483647. Taken as signed 32-bit numbers they would be -1 and
    // -1294967296, and a plain "total greater than limit" would then report 1200 as over the
    // limit. They have to count as no limit at all.
    for (const ID unlimited : {Inventory::INVALID_ID, ID{3000000000u}}) {
        param.max_num = unlimited;
        CmsGetPersons all;
        EXPECT_TRUE(CmsGetPersons::GetCmsGetPersons(all, param)) << unlimited;
        EXPECT_FALSE(all.b_over_limit);
        EXPECT_EQ(all.persons.size(), 2u);
    }
}

// One scripted answer and what it must lead to. The same answer is given to the search and to the
// request by id, so a row describes both.
struct FailureCase {
    const char* name;
    FakeAnswer answer;
    // The second number is the main error and the third the sub error, as the log texts show: {2,
    // 20, 3001} is logged as MainError 20 and SubError 3001.
    std::tuple<int, int, int> error;  // of the result afterwards
    const char* logged;               // the last error line, after the "[function]" prefix
    // Rows that leave this out get true; only EmptyAnswer sets it to false.
    bool searchLogs = true;           // false: the search fails without a line
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class PersonRequestFailureTest : public PersonRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PersonRequestFailureTest, BothRequestsFailAndSayWhy) {
    const FailureCase& c = GetParam();
    fake->On(0, "GET", kPersonsPath).Reply(c.answer);
    fake->On(0, "GET", PersonPath(5)).Reply(c.answer);
    for (const bool byId : {false, true}) {
        // Without this the lines of the search round would still be there and could satisfy the
        // checks of the by-id round.
        capture.Clear();
        CmsGetPersons result;
        result.error = Wren::Base::Error::ErrorCode(9, 9, 9);  // what an empty answer leaves alone
        const bool ok = byId ? CmsGetPersons::GetPersonByID(result, 5, 0, "4")
                             : CmsGetPersons::GetCmsGetPersons(result, PersonnelPoolParam());
        EXPECT_FALSE(ok) << byId;
        EXPECT_TRUE(result.persons.empty());
        EXPECT_EQ(Numbers(result.error), c.error) << byId;
        const std::string prefix = byId ? "[GetPersonByID]" : "[GetCmsGetPersons]";
        // A search that gets an empty answer fails silently, while the request by id still logs
        // its reason. The round ends here because the check below demands at least one error line.
        if (!byId && !c.searchLogs) {
            EXPECT_TRUE(capture.Texts(kError).empty());
            EXPECT_TRUE(capture.Texts(kInfo).empty());
            continue;
        }
        // This must be fatal: calling back() on an empty vector is undefined.
        ASSERT_FALSE(capture.Texts(kError).empty());
        EXPECT_EQ(capture.Texts(kError).back(), prefix + c.logged);
    }
}

// Failure takes the sub error first, so Failure(3001, 20, 2) ends as {2, 20, 3001}. An answer that
// is not JSON sets both main and sub error to -1. EmptyAnswer leaves the 9, 9, 9 put in
// beforehand.
INSTANTIATE_TEST_SUITE_P(
    Answers, PersonRequestFailureTest,
    ::testing::Values(
        FailureCase{"ExchangeFailed", FakeAnswer::Failure(3001, 20, 2), {2, 20, 3001},
                    "[CmsGetPersons::GetCmsGetPersons] failed, [MainError: 20],[SubError: 3001]"},
        FailureCase{"EmptyAnswer", FakeAnswer::Empty(), {9, 9, 9},
                    "[CmsGetPersons::GetCmsGetPersons] failed, strRawData empty", false},
        FailureCase{"ServerError", FakeAnswer::Envelope(20, 4102), {1, 20, 4102},
                    "[CmsGetPersons::GetCmsGetPersons] failed, [MainError: 20],[SubError: 4102]"},
        FailureCase{"NotJson", FakeAnswer::Text("<html>"), {1, -1, -1},
                    "[CmsGetPersons::GetCmsGetPersons] failed, [MainError: -1],[SubError: -1]"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(PersonRequestTest, PersonalTextsAreNeverLogged) {
    const std::string person =
        PersonJson(5, "Secret Name", 0,
                   R"("Additionalinfos":{"Additionalinfo":[{"Type":7,"Value":")" + Enc("ID-998877") + R"("}]})");
    fake->On(0, "GET", PersonPath(5)).Reply(SinglePersonAnswer(person));
    // The failing envelope still carries the person's data, so an error path that logged the
    // answer it received would be caught too.
    fake->On(0, "GET", kPersonsPath).Reply(FakeAnswer::Envelope(20, 4102, PersonListData({person}, 1)));
    CmsGetPersons byId;
    ASSERT_TRUE(CmsGetPersons::GetPersonByID(byId, 5, 0, "7"));
    // Shows that the client really held the identity code as plain text, without which its absence
    // from the log would prove nothing.
    EXPECT_EQ(byId.persons.at(0).identifiy_code, "ID-998877");
    CmsGetPersons search;
    EXPECT_FALSE(CmsGetPersons::GetCmsGetPersons(search, PersonnelPoolParam()));
    // Fragments are searched for instead of the full texts, so a line with only part of the name
    // or number fails as well.
    EXPECT_TRUE(capture.NoLineContains("Secret"));
    EXPECT_TRUE(capture.NoLineContains("998877"));
}

}  // namespace
}  // namespace PersonsTest
