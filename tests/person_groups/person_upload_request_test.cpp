// The requests that write a person: the person record with its temperature,
// the photo, the face-match links and the custom field values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsPersonUpload.h"
#include "PersonGroupTestSupport.h"
#include "WrenBase/TimeUtil.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace PersonGroupTest {
namespace {

using namespace Inventory;
using InventoryTest::FakeAnswer;
using InventoryTest::FakeRequestStruct;

constexpr const char* kPersonsPath = CmsSendPerson::kPersonsPath;
constexpr const char* kFacePath = CmsSendPersonToFaceGroups::kFaceGroupPersonsPath;
const std::string kPerson5 = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/5";

FakeAnswer Created(int id) {
    return FakeAnswer::Ok(R"({"PersonList":{"Person":[{"ID":)" + std::to_string(id) + "}]}}");
}

PersonInfor Person() {
    PersonInfor person;
    person.person_full_name = "Ann Lee";
    person.person_given_name = "Ann";
    person.person_family_name = "Lee";
    person.email = "ann@example.org";
    person.phone = "555-0100";
    person.person_code = "P-1";
    person.gender = static_cast<PersonnelPoolStatus::Gender>(2);
    person.person_type = static_cast<PersonnelPoolStatus::PersonType>(1);
    return person;
}

class PersonUploadTest : public ::testing::Test {
protected:
    ScopedVisibleCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
};

TEST_F(PersonUploadTest, PersonBodyCarriesEncipheredTextsAndOnlyTheKeysThatAreSet) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    CmsSendPerson result;
    ASSERT_TRUE(CmsSendPerson::SendCmsSendPerson(result, Person()));
    EXPECT_EQ(result.person_id, 5u);

    ASSERT_EQ(fake->Requests().size(), 1u);  // no temperature text: one exchange
    const FakeRequestStruct request = fake->Requests()[0];
    EXPECT_EQ(request.bodySetter, "send_data");
    EXPECT_FALSE(request.pattern.has_value());
    const std::string base = "/PersonList/Person[1]/BaseInfo/";
    EXPECT_EQ(BodyText(request.body, base + "PersonGroupID"), "<missing>");
    EXPECT_EQ(BodyText(request.body, base + "BeginDate"), "<missing>");
    EXPECT_EQ(BodyText(request.body, base + "EndDate"), "<missing>");
    EXPECT_EQ(BodyText(request.body, base + "PersonCode"), "P-1");
    EXPECT_EQ(BodyInt(request.body, base + "Gender"), 2);
    EXPECT_EQ(BodyInt(request.body, base + "Type"), 1);
    EXPECT_EQ(BodyText(request.body, base + "FullName"), Ciphered("Ann Lee"));
    EXPECT_EQ(BodyText(request.body, base + "Email"), Ciphered("ann@example.org"));
    EXPECT_EQ(BodyText(request.body, base + "Description"), Ciphered(""));
}

TEST_F(PersonUploadTest, GroupAndValidityGoOutWhenSet) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    PersonInfor person = Person();
    person.person_group_id = 4;
    person.begin_date = 1714564800;
    person.end_date = 1714651200;
    person.person_code.clear();
    CmsSendPerson result;
    ASSERT_TRUE(CmsSendPerson::SendCmsSendPerson(result, person));
    const std::string body = fake->Requests().at(0).body;
    const std::string base = "/PersonList/Person[1]/BaseInfo/";
    EXPECT_EQ(BodyInt(body, base + "PersonGroupID"), 4);
    EXPECT_EQ(BodyText(body, base + "PersonCode"), "");
    EXPECT_EQ(Wren::Base::TimeUtil::ISODatetime2TimeT(BodyText(body, base + "BeginDate")), 1714564800);
    EXPECT_EQ(Wren::Base::TimeUtil::ISODatetime2TimeT(BodyText(body, base + "EndDate")), 1714651200);
}

TEST_F(PersonUploadTest, TemperatureFollowsTheCreatedPerson) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    fake->On(0, "PUT", kPerson5 + "/Additionalinfos").Reply(FakeAnswer::Ok());
    PersonInfor person = Person();
    person.str_temperature = "36.6";
    person.temperature_status = 1;
    CmsSendPerson result;
    ASSERT_TRUE(CmsSendPerson::SendCmsSendPerson(result, person));

    ASSERT_EQ(fake->Requests().size(), 2u);
    const std::string body = fake->Requests()[1].body;
    EXPECT_EQ(BodyInt(body, "/Additionalinfos/Additionalinfo[1]/Type"), 15);
    EXPECT_EQ(BodyText(body, "/Additionalinfos/Additionalinfo[1]/Value"), "36.6");
    EXPECT_EQ(BodyInt(body, "/Additionalinfos/Additionalinfo[2]/Type"), 16);
    EXPECT_EQ(BodyInt(body, "/Additionalinfos/Additionalinfo[2]/Value"), 1);
    EXPECT_EQ(result.error.GetSubError(), 0);
}

// The person exists once created, so a lost temperature does not fail the
// upload, but the caller can see it in the error value.
TEST_F(PersonUploadTest, ALostTemperatureIsReportedBesideTheCreatedPerson) {
    InventoryTest::LogCapture capture;
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    fake->On(0, "PUT", kPerson5 + "/Additionalinfos")
        .Reply(FakeAnswer::Failure(3005))
        .Reply(FakeAnswer::Envelope(20, 1401));
    PersonInfor person = Person();
    person.str_temperature = "36.6";

    CmsSendPerson lost;
    ASSERT_TRUE(CmsSendPerson::SendCmsSendPerson(lost, person));
    EXPECT_EQ(lost.person_id, 5u);
    EXPECT_EQ(lost.error.GetSubError(), 3005);
    EXPECT_TRUE(
        capture.Contains("ClientInventoryError", "[SendCmsSendPerson]failed, [MainError: 20],[SubError: 3005]"));

    CmsSendPerson refused;
    ASSERT_TRUE(CmsSendPerson::SendCmsSendPerson(refused, person));
    EXPECT_EQ(refused.error.GetSubError(), 1401);
}

// Without an id nothing can follow: a temperature, photo or link would be
// sent for a person that does not exist.
TEST_F(PersonUploadTest, AnAnswerWithoutIdFailsAndSendsNothingMore) {
    fake->On(0, "POST", kPersonsPath).Reply(FakeAnswer::Ok("{}"));
    PersonInfor person = Person();
    person.str_temperature = "36.6";
    CmsSendPerson result;
    EXPECT_FALSE(CmsSendPerson::SendCmsSendPerson(result, person));
    EXPECT_EQ(result.person_id, INVALID_ID);
    EXPECT_EQ(result.error.GetSubSystemErrorCode(), 2);
    EXPECT_EQ(result.error.GetMainError(), 20);
    EXPECT_EQ(result.error.GetSubError(), PersonUploadErrors::kNoPersonIdSubError);
    EXPECT_EQ(fake->Requests().size(), 1u);
}

struct PersonFailureCase {
    const char* name;
    FakeAnswer answer;
    int subError;
    const char* logged;
};

class PersonUploadFailureTest : public ::testing::TestWithParam<PersonFailureCase> {};

TEST_P(PersonUploadFailureTest, LeavesTheIdAsTheCallerSetIt) {
    const PersonFailureCase& c = GetParam();
    ScopedVisibleCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    fake->On(0, "POST", kPersonsPath).Reply(c.answer);
    CmsSendPerson result;
    EXPECT_FALSE(CmsSendPerson::SendCmsSendPerson(result, Person()));
    EXPECT_EQ(result.person_id, INVALID_ID);
    EXPECT_EQ(result.error.GetSubError(), c.subError);
    EXPECT_TRUE(capture.Contains("ClientInventoryError", c.logged));
    EXPECT_TRUE(capture.NoLineContains("Ann"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PersonUploadFailureTest,
    ::testing::Values(PersonFailureCase{"Refused",
                                        FakeAnswer::Envelope(20, 1402, R"({"PersonList":{"Person":[{"ID":5}]}})"), 1402,
                                        "[CmsSendPerson::SendCmsSendPerson] failed, [MainError: 20],[SubError: 1402]"},
                      PersonFailureCase{"ExchangeFailed", FakeAnswer::Failure(3001), 3001,
                                        "[CmsSendPerson::SendCmsSendPerson] failed, [MainError: 20],[SubError: 3001]"},
                      PersonFailureCase{"Empty", FakeAnswer::Empty(), 0,
                                        "[CmsSendPerson::SendCmsSendPerson] failed, strRawData empty"}),
    [](const ::testing::TestParamInfo<PersonFailureCase>& info) { return info.param.name; });

TEST(PersonUploadCipherTest, NothingIsSentWhenTheTextsCannotBeEnciphered) {
    namespace PE = Keystone::PrivateEncrypt;
    const PE::CipherKind previous = PE::GetSelectedCipher();
    PE::SelectCipher(PE::CipherKind::kSession);
    if (PE::HasSessionKey()) {
        PE::SelectCipher(previous);
        GTEST_SKIP() << "a session key is set in this process";
    }
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    CmsSendPerson result;
    EXPECT_FALSE(CmsSendPerson::SendCmsSendPerson(result, Person()));
    PE::SelectCipher(previous);
    EXPECT_EQ(result.error.GetSubError(), PersonUploadErrors::kEncipherFailedSubError);
    EXPECT_TRUE(fake->Requests().empty());
}

TEST(PersonPhotoTest, SendsThePictureBytesAsBase64ToThePersonsPhoto) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "PUT", kPerson5 + "/Photo").Reply(FakeAnswer::Ok());
    const std::string bytes("\xff\xd8\x00\x01", 4);
    CmsSendPersonPhoto result;
    ASSERT_TRUE(CmsSendPersonPhoto::SendCmsSendPersonPhoto(result, bytes, 5));
    const FakeRequestStruct request = fake->Requests().at(0);
    EXPECT_EQ(BodyText(request.body, "/PersonPhotoRequest/PersonPhotoData"), "/9gAAQ==");
    EXPECT_EQ(request.bodySetter, "send_data");
    EXPECT_FALSE(request.pattern.has_value());
}

struct PhotoCase {
    const char* name;
    FakeAnswer answer;
    bool ok;
    int subError;
};

class PersonPhotoAnswerTest : public ::testing::TestWithParam<PhotoCase> {};

// Sub error 3208 (the access configuration changed) means the photo was
// stored, whether the server or the exchange reports it.
TEST_P(PersonPhotoAnswerTest, CountsAccessChangeAsSuccess) {
    const PhotoCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "PUT", kPerson5 + "/Photo").Reply(c.answer);
    CmsSendPersonPhoto result;
    EXPECT_EQ(CmsSendPersonPhoto::SendCmsSendPersonPhoto(result, "jpeg", 5), c.ok);
    EXPECT_EQ(result.error.GetSubError(), c.subError);
}

const std::string kOkEnvelope = R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{}}})";
const std::string kAccessEnvelope = R"({"ResponseStatus":{"ErrorModule":20,"ErrorCode":3208,"Data":{}}})";

INSTANTIATE_TEST_SUITE_P(
    Answers, PersonPhotoAnswerTest,
    ::testing::Values(PhotoCase{"Accepted", FakeAnswer::Ok(), true, 0},
                      PhotoCase{"AccessChanged", FakeAnswer::Envelope(20, 3208), true, 0},
                      PhotoCase{"FailedExchangeWithAccessChangeAndAcceptedBody",
                                FakeAnswer::Failure(3208, 20, 2, kOkEnvelope), true, 0},
                      PhotoCase{"FailedExchangeWithAccessChangeTwice",
                                FakeAnswer::Failure(3208, 20, 2, kAccessEnvelope), true, 0},
                      PhotoCase{"FailedExchangeWithAccessChangeAndNoBody", FakeAnswer::Failure(3208), false, 0},
                      PhotoCase{"FailedExchange", FakeAnswer::Failure(3001, 20, 2, kOkEnvelope), false, 3001},
                      PhotoCase{"Refused", FakeAnswer::Envelope(20, 1403), false, 1403}),
    [](const ::testing::TestParamInfo<PhotoCase>& info) { return info.param.name; });

TEST(FaceMatchLinkTest, SendsBothIdListsAsCommaTexts) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kFacePath).Reply(FakeAnswer::Ok());
    SendPersonToFaceMatchGroupsParam param;
    param.person_ids = {7, 9};
    param.group_ids = {3};
    CmsSendPersonToFaceGroups result;
    ASSERT_TRUE(CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups(result, param));
    param.group_ids.clear();
    ASSERT_TRUE(CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups(result, param));

    const std::vector<FakeRequestStruct> requests = fake->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].module, "intelligencebiz.s");
    EXPECT_EQ(requests[0].bodySetter, "send_data");
    EXPECT_EQ(BodyText(requests[0].body, "/FacialMatchGroupsPersonsReq/PersonIDs"), "7,9");
    EXPECT_EQ(BodyText(requests[0].body, "/FacialMatchGroupsPersonsReq/GroupIDs"), "3");
    EXPECT_EQ(BodyText(requests[1].body, "/FacialMatchGroupsPersonsReq/GroupIDs"), "");
}

struct LinkCase {
    const char* name;
    FakeAnswer answer;
    bool ok;
    std::size_t errors;
};

class FaceMatchAnswerTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(FaceMatchAnswerTest, ListsTheRefusedPairsWhateverTheOutcome) {
    const LinkCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kFacePath).Reply(c.answer);
    CmsSendPersonToFaceGroups result;
    EXPECT_EQ(CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups(result, SendPersonToFaceMatchGroupsParam()),
              c.ok);
    EXPECT_EQ(result.face_match_errors.size(), c.errors);
}

const std::string kTwoRefusals = R"({"FacialMatchPersonErrorList":{"FacialMatchPersonError":[
    {"Person":{"ID":7,"BaseInfo":{"FullName":"x"}},"Group":{"ID":3,"Name":"vip"},"Error":12},{"Person":{"ID":9}}]}})";

INSTANTIATE_TEST_SUITE_P(Answers, FaceMatchAnswerTest,
                         ::testing::Values(LinkCase{"EmptyAnswerRefusedNoOne", FakeAnswer::Empty(), true, 0},
                                           LinkCase{"AcceptedWithEntries", FakeAnswer::Ok(kTwoRefusals), true, 2},
                                           LinkCase{"RefusedWithEntries", FakeAnswer::Envelope(20, 1404, kTwoRefusals),
                                                    false, 2},
                                           LinkCase{"ExchangeFailed", FakeAnswer::Failure(3001), false, 0}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST(FaceMatchAnswerTest, ReadsEachRefusedPair) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kFacePath).Reply(FakeAnswer::Envelope(20, 1404, kTwoRefusals));
    CmsSendPersonToFaceGroups result;
    ASSERT_FALSE(CmsSendPersonToFaceGroups::SendCmsSendPersonToFaceGroups(result, SendPersonToFaceMatchGroupsParam()));
    ASSERT_EQ(result.face_match_errors.size(), 2u);
    const FaceMatchPersonError& first = result.face_match_errors[0];
    EXPECT_EQ(first.person_id, 7u);
    EXPECT_EQ(first.person_name, "x");
    EXPECT_EQ(first.group_id, 3u);
    EXPECT_EQ(first.group_name, "vip");
    EXPECT_EQ(first.error_code, 12);
    EXPECT_EQ(result.face_match_errors[1].error_code, -1);
    EXPECT_EQ(result.face_match_errors[1].group_id, INVALID_ID);
}

TEST(CustomFieldUploadTest, SendsEachValueToThePersonsFields) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "PUT", kPerson5 + "/CustomFields").Reply(FakeAnswer::Ok());
    std::vector<CustomFieldInfor> fields(2);
    fields[0].id = 1;
    fields[0].name = "Badge";
    fields[0].value = "B7";
    fields[1].id = 2;
    fields[1].name = "Floor";
    fields[1].value = "3";
    fields[1].list_preset_values.push_back(StruPresetValue());
    CmsSendPersonCustomField result;
    ASSERT_TRUE(CmsSendPersonCustomField::SendCmsSendPersonCustomField(result, fields, 5));
    ASSERT_TRUE(CmsSendPersonCustomField::SendCmsSendPersonCustomField(result, {}, 5));

    const std::vector<FakeRequestStruct> requests = fake->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(InventoryTest::FakeTransport::SameJson(requests[0].body, R"({"CustomFieldList":{"CustomField":[
        {"ID":1,"CustomFieldName":"Badge","CustomFieldValue":"B7"},
        {"ID":2,"CustomFieldName":"Floor","CustomFieldValue":"3"}]}})"))
        << requests[0].body;
    EXPECT_EQ(requests[1].path, kPerson5 + "/CustomFields");  // an empty list is still sent
}

TEST(CustomFieldUploadTest, RefusedFieldsAreAppended) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "PUT", kPerson5 + "/CustomFields")
        .Reply(FakeAnswer::Envelope(20, 1405, R"({"CustomFieldErrorDataList":{"CustomFieldErrorData":[
            {"ID":1,"CustomFieldName":"Badge","ErrorCode":6},{"ID":2}]}})"))
        .Reply(FakeAnswer::Empty());
    CmsSendPersonCustomField result;
    result.custom_field_errors.resize(1);
    EXPECT_FALSE(CmsSendPersonCustomField::SendCmsSendPersonCustomField(result, {}, 5));
    ASSERT_EQ(result.custom_field_errors.size(), 3u);
    EXPECT_EQ(result.custom_field_errors[1].field_name, "Badge");
    EXPECT_EQ(result.custom_field_errors[1].error_code, 6);
    EXPECT_EQ(result.custom_field_errors[2].error_code, -1);
    EXPECT_EQ(result.error.GetSubError(), 1405);

    CmsSendPersonCustomField empty;
    EXPECT_FALSE(CmsSendPersonCustomField::SendCmsSendPersonCustomField(empty, {}, 5));
}

}  // namespace
}  // namespace PersonGroupTest
