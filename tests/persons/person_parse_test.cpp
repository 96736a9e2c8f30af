// Reading person answers: every key of a person, the defaults of missing
// keys, selection fields, additional information, cards, the envelope and
// the limit on the total.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsPersonList.h"
#include "PersonsTestSupport.h"
#include "WrenBase/TimeUtil.h"

namespace PersonsTest {
namespace {

using Inventory::CmsGetPersons;
using Inventory::PersonInfor;
using Inventory::details::ParseSearchResultRawDataPersons;

std::string Envelope(const std::string& data, int errorCode = 0) {
    return R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":)" + std::to_string(errorCode) +
           R"(,"CascadingErrorInfo":"cascade","Data":)" + data + "}}";
}

// Parses a list answer holding the one person object `person`.
PersonInfor ParseOne(const std::string& person, ID site = 0) {
    CmsGetPersons result;
    EXPECT_TRUE(ParseSearchResultRawDataPersons(result, result.total_num, Envelope(PersonListData({person}, 1)), -1,
                                                false, site));
    EXPECT_EQ(result.persons.size(), 1u);
    return result.persons.empty() ? PersonInfor() : result.persons[0];
}

class PersonParseTest : public ::testing::Test {
protected:
    ScopedVisibleCipher cipher;
};

TEST_F(PersonParseTest, EveryKeyOfAPersonLandsInItsField) {
    const std::string person = R"({"ID":17,"BaseInfo":{
        "FullName":")" + Enc("Ann Lee", 2) + R"(","GivenName":")" + Enc("Ann", 2) + R"(",
        "FamilyName":")" + Enc("Lee", 2) + R"(","Description":")" + Enc("guard", 2) + R"(",
        "Email":")" + Enc("ann@example.test", 2) + R"(","PhoneNum":")" + Enc("555-1", 2) + R"(",
        "Gender":2,"PersonCode":"P17","PersonGroupID":6,"FullPath":"All/Staff","IsNeedShowGroupName":1,
        "DisableStatus":3,"DisableReason":"left","PhotoUrl":"/p/17.jpg","SmallPhotoUrl":"/p/17s.jpg","Type":2,
        "BeginDate":"2026-01-01T00:00:00Z","EndDate":"2027-01-01T00:00:00Z"},
      "Additionalinfos":{"Additionalinfo":[
        {"Type":4,"Value":"7,8"},{"Type":7,"Value":")" + Enc("X-123", 2) + R"("},
        {"Type":10,"ID":31,"BaseInfo":{"Name":"VIP"},"ExtendInfo":{"Similarity":85}},
        {"Type":10,"ID":32,"BaseInfo":{"Name":"Staff"},"ExtendInfo":{"Similarity":70}},
        {"Type":11,"Value":"Hall"},{"Type":20,"Value":"R-9"},{"Type":5,"Value":"ignored"}]},
      "CardList":{"Card":[{"ID":5,"CardNo":"C5","SecondbandCardNo":"S5","Type":1,"IsVirtualCard":1,
        "IsTempCard":0,"Status":1,"DisableStatus":2,"DisableReason":"lost",
        "TempCardStartValidDatetime":"2026-01-01T00:00:00Z"}]},
      "FingerPrintList":{"FingerPrint":[{"ID":8,"Data":"ZmY=","Type":3,"Name":"thumb","RelatedCardNo":"C5"}]}})";
    const PersonInfor p = ParseOne(person, 2);
    EXPECT_EQ(p.person_id, 17u);
    EXPECT_EQ(p.person_full_name, "Ann Lee");
    EXPECT_EQ(p.person_given_name, "Ann");
    EXPECT_EQ(p.person_family_name, "Lee");
    EXPECT_EQ(p.description, "guard");
    EXPECT_EQ(p.email, "ann@example.test");
    EXPECT_EQ(p.phone, "555-1");
    EXPECT_EQ(p.identifiy_code, "X-123");
    EXPECT_EQ(p.gender, 2);
    EXPECT_EQ(p.person_code, "P17");
    EXPECT_EQ(p.person_group_id, 6u);
    EXPECT_EQ(p.group_full_path, "All/Staff");
    EXPECT_TRUE(p.b_group_path_valid);
    EXPECT_EQ(p.disable_status, 3);
    EXPECT_EQ(p.disable_reason, "left");
    EXPECT_EQ(p.photo_url, "/p/17.jpg");
    EXPECT_EQ(p.small_photo_url, "/p/17s.jpg");
    EXPECT_EQ(p.person_type, 2);
    EXPECT_EQ(p.begin_date, Wren::Base::TimeUtil::ISODatetime2TimeT("2026-01-01T00:00:00Z"));
    EXPECT_EQ(p.end_date, Wren::Base::TimeUtil::ISODatetime2TimeT("2027-01-01T00:00:00Z"));
    EXPECT_EQ(p.str_startvalid_date, "2026-01-01T00:00:00Z");
    EXPECT_EQ(p.str_endvalid_date, "2027-01-01T00:00:00Z");
    EXPECT_EQ(p.similarity, 0);
    EXPECT_EQ(p.temperature_status, -1);
    EXPECT_EQ(p.resident_info.device_ids, (std::vector<ID>{7, 8}));
    EXPECT_EQ(p.resident_info.device_name, "Hall");
    EXPECT_EQ(p.resident_info.resident_no, "R-9");
    ASSERT_EQ(p.vc_facial_match_groups.size(), 2u);
    EXPECT_EQ(p.vc_facial_match_groups[0].id, 31u);
    EXPECT_EQ(p.vc_facial_match_groups[0].name, "VIP");
    EXPECT_EQ(p.vc_facial_match_groups[0].similarity, 85);
    EXPECT_EQ(p.vc_facial_match_groups[1].name, "Staff");
    ASSERT_EQ(p.vc_card.size(), 1u);
    const Inventory::CardInfo& card = p.vc_card[0];
    EXPECT_EQ(card.id, 5u);
    EXPECT_EQ(card.card_no, "C5");
    EXPECT_EQ(card.secondband_cardno, "S5");
    EXPECT_EQ(card.card_type, 1);
    EXPECT_TRUE(card.is_virtual_card);
    EXPECT_FALSE(card.is_temp_card);
    EXPECT_TRUE(card.status);
    EXPECT_EQ(card.disable_status, 2);
    EXPECT_EQ(card.disable_reason, "lost");
    EXPECT_EQ(card.tmpcard_startvalid_date, 0) << "only a temporary card reads its validity";
    EXPECT_TRUE(card.str_tmpcard_startvalid_date.empty());
    ASSERT_EQ(p.vc_fingerprint.size(), 1u);
    EXPECT_EQ(p.vc_fingerprint[0].id, 8u);
    EXPECT_EQ(p.vc_fingerprint[0].data, "ZmY=");
    EXPECT_EQ(p.vc_fingerprint[0].type, 3);
    EXPECT_EQ(p.vc_fingerprint[0].name, "thumb");
    EXPECT_EQ(p.vc_fingerprint[0].related_card_no, "C5");
}

TEST_F(PersonParseTest, MissingKeysTakeTheReadsDefaults) {
    const PersonInfor p = ParseOne("{}");
    EXPECT_EQ(p.person_id, Inventory::INVALID_ID);
    EXPECT_EQ(p.gender, -1) << "not the record's 0";
    EXPECT_EQ(p.person_type, -1);
    EXPECT_EQ(p.disable_status, -1);
    EXPECT_EQ(p.person_group_id, Inventory::INVALID_ID);
    EXPECT_EQ(p.begin_date, -1);
    EXPECT_TRUE(p.b_group_path_valid);
    EXPECT_TRUE(p.person_full_name.empty());
    EXPECT_TRUE(p.vc_card.empty());
    EXPECT_TRUE(p.vc_custom_fields.empty());
}

TEST_F(PersonParseTest, OnlyAOneShowsTheGroupName) {
    const struct {
        const char* member;
        bool shown;
    } cases[] = {{"", true}, {R"("IsNeedShowGroupName":1)", true}, {R"("IsNeedShowGroupName":0)", false},
                 {R"("IsNeedShowGroupName":2)", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseOne(std::string(R"({"BaseInfo":{)") + c.member + "}}").b_group_path_valid, c.shown)
            << c.member;
    }
}

TEST_F(PersonParseTest, ASelectionFieldShowsTheTextOfItsChosenPreset) {
    const struct {
        const char* name;
        int type;
        const char* value;
        const char* presets;
        const char* expected;
    } cases[] = {
        {"chosen", 3, "2", R"([{"ID":1,"Value":"Red"},{"ID":2,"Value":"Blue"}])", "Blue"},
        {"not a selection", 1, "2", R"([{"ID":1,"Value":"Red"},{"ID":2,"Value":"Blue"}])", "2"},
        {"empty value reads as preset 0", 3, "", R"([{"ID":0,"Value":"None"},{"ID":2,"Value":"Blue"}])", "None"},
        {"replaced text is compared again", 3, "1", R"([{"ID":1,"Value":"2"},{"ID":2,"Value":"Blue"}])", "Blue"},
        {"no preset matches", 3, "9", R"([{"ID":1,"Value":"Red"}])", "9"},
    };
    for (const auto& c : cases) {
        const std::string person = std::string(R"({"CustomFieldList":{"CustomField":[{"ID":4,"CustomFieldName":"Colour",)") +
                                   R"("CustomFieldType":)" + std::to_string(c.type) + R"(,"CustomFieldValue":")" +
                                   c.value + R"(","PresetValueList":{"PresetValue":)" + c.presets + "}}]}}";
        const PersonInfor p = ParseOne(person);
        ASSERT_EQ(p.vc_custom_fields.size(), 1u) << c.name;
        const Inventory::CustomFieldInfor& field = p.vc_custom_fields[0];
        EXPECT_EQ(field.value, c.expected) << c.name;
        EXPECT_EQ(field.id, 4u);
        EXPECT_EQ(field.name, "Colour");
        EXPECT_EQ(field.custom_field_type_, c.type);
        EXPECT_FALSE(field.list_preset_values.empty()) << "every preset stays listed";
    }
}

TEST_F(PersonParseTest, DeviceIdsSkipEmptyPiecesAndALaterEntryWins) {
    const PersonInfor p = ParseOne(R"({"Additionalinfos":{"Additionalinfo":[
        {"Type":4,"Value":"99"},{"Type":4,"Value":",12,,13,"},{"Type":11,"Value":"A"},{"Type":11,"Value":"B"}]}})");
    EXPECT_EQ(p.resident_info.device_ids, (std::vector<ID>{12, 13}));
    EXPECT_EQ(p.resident_info.device_name, "B");
}

TEST_F(PersonParseTest, ATemporaryCardReadsItsValidity) {
    const PersonInfor p = ParseOne(R"({"CardList":{"Card":[{"ID":1,"IsTempCard":1,
        "TempCardStartValidDatetime":"2026-03-01T08:00:00Z","TempCardEndVaildDatetime":"2026-03-02T08:00:00Z"}]}})");
    ASSERT_EQ(p.vc_card.size(), 1u);
    EXPECT_EQ(p.vc_card[0].tmpcard_startvalid_date, Wren::Base::TimeUtil::ISODatetime2TimeT("2026-03-01T08:00:00Z"));
    EXPECT_EQ(p.vc_card[0].tmpcard_endvalid_date, Wren::Base::TimeUtil::ISODatetime2TimeT("2026-03-02T08:00:00Z"));
    EXPECT_EQ(p.vc_card[0].str_tmpcard_endvalid_date, "2026-03-02T08:00:00Z");
}

TEST_F(PersonParseTest, ATextThatDoesNotDecipherIsStoredEmpty) {
    Keystone::PrivateEncrypt::SetFakeDecryptFailure(true);
    const PersonInfor p = ParseOne(PersonJson(3, "Ann"));
    EXPECT_TRUE(p.person_full_name.empty()) << "never the cipher text";
    EXPECT_EQ(p.person_code, "P3") << "texts that are not personal are read as they are";
}

TEST_F(PersonParseTest, TheEnvelopeAndTheLimitDecide) {
    const struct {
        const char* name;
        std::string raw;
        int maxNum;
        bool ok;
        std::tuple<int, int, int> error;
        bool overLimit;
        std::size_t persons;
        int total;
    } cases[] = {
        {"within the limit", Envelope(PersonListData({PersonJson(1, "A"), PersonJson(2, "B")}, 600)), 600, true,
         {1, 20, 0}, false, 2, 600},
        {"over the limit", Envelope(PersonListData({PersonJson(1, "A")}, 600)), 500, false, {1, 20, 0}, true, 0, 600},
        {"no limit", Envelope(PersonListData({PersonJson(1, "A")}, 600)), -1, true, {1, 20, 0}, false, 1, 600},
        {"no total is never over", Envelope(R"({"PersonList":{"Person":[{"ID":1}]}})"), 0, true, {1, 20, 0}, false,
         1, -1},
        {"no person", Envelope(R"({"PersonList":{"TotalNum":0}})"), -1, true, {1, 20, 0}, false, 0, 0},
        {"server error", Envelope(PersonListData({PersonJson(1, "A")}, 1), 4102), -1, false, {1, 20, 4102}, false, 0,
         7},
        {"no error code", R"({"ResponseStatus":{"ErrorModule":0,"Data":{}}})", -1, false, {1, 0, -1}, false, 0, 7},
        {"not JSON", "not json", -1, false, {1, -1, -1}, false, 0, 7},
    };
    for (const auto& c : cases) {
        CmsGetPersons result;
        int total = 7;
        EXPECT_EQ(ParseSearchResultRawDataPersons(result, total, c.raw, c.maxNum, false, 0), c.ok) << c.name;
        EXPECT_EQ(Numbers(result.error), c.error) << c.name;
        EXPECT_EQ(result.b_over_limit, c.overLimit) << c.name;
        EXPECT_EQ(result.persons.size(), c.persons) << c.name;
        EXPECT_EQ(total, c.total) << c.name;
    }
}

TEST_F(PersonParseTest, ASingleAnswerReadsItsPersonAndLeavesTheTotal) {
    CmsGetPersons result;
    int total = 7;
    ASSERT_TRUE(ParseSearchResultRawDataPersons(result, total, Envelope(R"({"Person":{}})"), 5, true, 0));
    ASSERT_EQ(result.persons.size(), 1u) << "a person whose keys are all missing";
    EXPECT_EQ(result.persons[0].person_id, Inventory::INVALID_ID);
    EXPECT_EQ(total, 7);

    ASSERT_TRUE(ParseSearchResultRawDataPersons(result, total, Envelope(R"({"Person":)" + PersonJson(8, "Cy") + "}"),
                                                -1, true, 0));
    ASSERT_EQ(result.persons.size(), 2u) << "appended";
    EXPECT_EQ(result.persons[1].person_full_name, "Cy");

    ASSERT_TRUE(ParseSearchResultRawDataPersons(result, total, Envelope("{}"), -1, true, 0));
    EXPECT_EQ(result.persons.size(), 2u) << "an answer without a person names nobody";
}

}  // namespace
}  // namespace PersonsTest
