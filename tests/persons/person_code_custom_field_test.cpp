// The person code requests and the custom field definitions against a
// scripted transport: where they go, what a success and a failure leave,
// and the definitions paged in twenties until a short page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsPersonCode.h"
#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"
#include "PersonsTestSupport.h"
#include "support/LogCapture.h"

namespace PersonsTest {
namespace {

using Inventory::CmsGetCustomFieldList;
using Inventory::CmsGetPersonCode;
using InventoryTest::FakeAnswer;

struct CodeSourceCase {
    const char* name;
    bool (*request)(CmsGetPersonCode&);
    const char* path;
    const char* prefix;
};

class PersonCodeTest : public ::testing::TestWithParam<CodeSourceCase> {
protected:
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_P(PersonCodeTest, ASuccessCarriesTheCodeAndSendsNoBody) {
    const CodeSourceCase& c = GetParam();
    fake->On(0, "GET", c.path).Reply(FakeAnswer::Ok(R"({"PersonCode":"P-0042"})"));
    CmsGetPersonCode result;
    ASSERT_TRUE(c.request(result));
    EXPECT_EQ(result.person_code, "P-0042");
    const auto requests = fake->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bodySetter, "");
    EXPECT_FALSE(requests[0].pattern.has_value());
    EXPECT_EQ(capture.Texts(kInfo).back(), std::string(c.prefix) + "[CmsGetPersonCode::GetCmsGetPersonCode] success");
}

TEST_P(PersonCodeTest, AnAnswerWithoutACodeIsAnEmptyCode) {
    const CodeSourceCase& c = GetParam();
    fake->On(0, "GET", c.path).Reply(FakeAnswer::Ok("{}"));
    CmsGetPersonCode result;
    EXPECT_TRUE(c.request(result));
    EXPECT_TRUE(result.person_code.empty());
}

TEST_P(PersonCodeTest, FailuresKeepNoCodeAndAreLogged) {
    const CodeSourceCase& c = GetParam();
    const struct {
        FakeAnswer answer;
        std::tuple<int, int, int> error;
        const char* logged;
    } cases[] = {
        {FakeAnswer::Envelope(20, 77, R"({"PersonCode":"ignored"})"), {1, 20, 77},
         "[CmsGetPersonCode::GetCmsGetPersonCode] failed, [MainError: 20],[SubError: 77]"},
        {FakeAnswer::Text(R"({"ResponseStatus":{"Data":{"PersonCode":"x"}}})"), {1, -1, -1},
         "[CmsGetPersonCode::GetCmsGetPersonCode] failed, [MainError: -1],[SubError: -1]"},
        {FakeAnswer::Empty(), {0, 0, 0}, "[CmsGetPersonCode::GetCmsGetPersonCode] failed, strRawData empty"},
        {FakeAnswer::Failure(3001), {2, 20, 3001},
         "[CmsGetPersonCode::GetCmsGetPersonCode] failed, [MainError: 20],[SubError: 3001]"},
    };
    for (const auto& failure : cases) {
        fake->Reset();
        fake->On(0, "GET", c.path).Reply(failure.answer);
        CmsGetPersonCode result;
        EXPECT_FALSE(c.request(result)) << failure.logged;
        EXPECT_TRUE(result.person_code.empty());
        EXPECT_EQ(Numbers(result.error), failure.error);
        EXPECT_EQ(capture.Texts(kError).back(), std::string(c.prefix) + failure.logged);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PersonCodeTest,
    ::testing::Values(CodeSourceCase{"Platform", &CmsGetPersonCode::GetCmsGetPersonCode, kPersonCodePath,
                                     "[GetCmsGetPersonCode]"},
                      CodeSourceCase{"Intelligent", &CmsGetPersonCode::GetCmsGetPersonCodeFromIntelligent,
                                     kIntelligentCodePath, "[GetCmsGetPersonCodeFromIntelligent]"}),
    [](const ::testing::TestParamInfo<CodeSourceCase>& info) { return std::string(info.param.name); });

// Definitions `first` .. `first + count - 1`, named "F<id>".
std::string Definitions(int first, int count) {
    std::string items;
    for (int id = first; id < first + count; ++id) {
        items += std::string(items.empty() ? "" : ",") + R"({"ID":)" + std::to_string(id) +
                 R"(,"CustomFieldName":"F)" + std::to_string(id) + R"(","CustomFieldType":1})";
    }
    return R"({"CustomFieldList":{"CustomField":[)" + items + "]}}";
}

class CustomFieldListTest : public ::testing::Test {
protected:
    std::vector<int> PagesAsked() const {
        std::vector<int> pages;
        for (const auto& request : fake->RequestsTo(kCustomFieldsPath)) {
            EXPECT_EQ(request.bodySetter, "send_data");
            EXPECT_EQ(BodyInt(request.body, "/CustomFieldsRequest/PageSize"), 20);
            pages.push_back(BodyInt(request.body, "/CustomFieldsRequest/PageIndex"));
        }
        return pages;
    }

    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_F(CustomFieldListTest, DefinitionsBeyondTheFirstTwentyAreFetchedTooWithTheirPresets) {
    fake->On(0, "GET", kCustomFieldsPath)
        .Reply(FakeAnswer::Ok(Definitions(1, 20)))
        .Reply(FakeAnswer::Ok(R"({"CustomFieldList":{"CustomField":[{"ID":21,"CustomFieldName":"Colour",
            "CustomFieldType":3,"CustomFieldValue":"2","PresetValueList":{"PresetValue":[
            {"ID":1,"Value":"Red"},{"ID":2,"Value":"Blue"},{"Value":"No id"}]}},
            {"CustomFieldName":"No id"}]}})"));
    CmsGetCustomFieldList result;
    ASSERT_TRUE(CmsGetCustomFieldList::GetCmsGetCustomFieldList(result));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    ASSERT_EQ(result.custom_field_list.size(), 22u);
    EXPECT_EQ(result.custom_field_list[19].name, "F20");
    const Inventory::CustomFieldInfor& colour = result.custom_field_list[20];
    EXPECT_EQ(colour.value, "Blue");
    ASSERT_EQ(colour.list_preset_values.size(), 3u);
    EXPECT_EQ(colour.list_preset_values.back().id_preset, Inventory::INVALID_ID);
    EXPECT_EQ(result.custom_field_list[21].id, Inventory::INVALID_ID);
    EXPECT_EQ(result.custom_field_list[21].custom_field_type_, -1);
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetCmsGetCustomFieldList]success");
}

TEST_F(CustomFieldListTest, AServerRepeatingItsFirstPageFailsAsIncompleteAfterTwoPages) {
    fake->On(0, "GET", kCustomFieldsPath).Reply(FakeAnswer::Ok(Definitions(1, 20)));
    CmsGetCustomFieldList result;
    EXPECT_FALSE(CmsGetCustomFieldList::GetCmsGetCustomFieldList(result));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(result.error), std::make_tuple(2, 20, 2001));
    EXPECT_EQ(result.custom_field_list.size(), 20u) << "the repeated page is not kept twice";
    EXPECT_EQ(capture.Texts(kError).back(),
              "[GetCmsGetCustomFieldList]page 2 brought no new definition or is the last allowed; paging stopped");
}

TEST_F(CustomFieldListTest, AServerThatNeverEndsFailsAsIncompleteAfterABoundedNumberOfPages) {
    int next = 1;
    fake->On(0, "GET", kCustomFieldsPath).ReplyWith([&next](const InventoryTest::FakeRequestStruct&) {
        const int first = next;
        next += 20;
        return FakeAnswer::Ok(Definitions(first, 20));
    });
    CmsGetCustomFieldList result;
    EXPECT_FALSE(CmsGetCustomFieldList::GetCmsGetCustomFieldList(result));
    EXPECT_EQ(PagesAsked().size(), static_cast<std::size_t>(CmsGetCustomFieldList::kMaxPages));
    EXPECT_EQ(Numbers(result.error), std::make_tuple(2, 20, 2001));
}

// Definitions without an id are told apart by what they say: full pages of
// them are distinct definitions, not one repeated.
TEST_F(CustomFieldListTest, FullPagesOfDefinitionsWithoutIdAreAllKept) {
    const auto withoutId = [](const std::string& prefix, int count) {
        std::string items;
        for (int i = 1; i <= count; ++i) {
            items += std::string(i > 1 ? "," : "") + R"({"CustomFieldName":")" + prefix + std::to_string(i) +
                     R"(","CustomFieldType":1})";
        }
        return R"({"CustomFieldList":{"CustomField":[)" + items + "]}}";
    };
    fake->On(0, "GET", kCustomFieldsPath)
        .Reply(FakeAnswer::Ok(withoutId("A", 20)))
        .Reply(FakeAnswer::Ok(withoutId("B", 20)))
        .Reply(FakeAnswer::Ok(withoutId("C", 3)));
    CmsGetCustomFieldList result;
    ASSERT_TRUE(CmsGetCustomFieldList::GetCmsGetCustomFieldList(result));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(result.custom_field_list.size(), 43u);
    EXPECT_EQ(result.custom_field_list[20].name, "B1");
    EXPECT_EQ(result.custom_field_list[42].id, Inventory::INVALID_ID);
}

TEST_F(CustomFieldListTest, AFailedPageFailsAndKeepsTheEarlierPages) {
    fake->On(0, "GET", kCustomFieldsPath)
        .Reply(FakeAnswer::Ok(Definitions(1, 20)))
        .Reply(FakeAnswer::Envelope(20, 55));
    CmsGetCustomFieldList result;
    EXPECT_FALSE(CmsGetCustomFieldList::GetCmsGetCustomFieldList(result));
    EXPECT_EQ(Numbers(result.error), std::make_tuple(1, 20, 55));
    EXPECT_EQ(result.custom_field_list.size(), 20u);
    EXPECT_EQ(capture.Texts(kError).back(), "[GetCmsGetCustomFieldList]failed, [MainError: 20],[SubError: 55]");

    fake->Reset();
    fake->On(0, "GET", kCustomFieldsPath).Reply(FakeAnswer::Empty());
    CmsGetCustomFieldList empty;
    EXPECT_FALSE(CmsGetCustomFieldList::GetCmsGetCustomFieldList(empty));
    EXPECT_EQ(capture.Texts(kError).back(), "[GetCmsGetCustomFieldList]failed, strRawData empty");
}

}  // namespace
}  // namespace PersonsTest
