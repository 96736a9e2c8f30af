// The upload operations of the personnel-pool manager: each upload alone,
// the chained upload of a person with photo, face-match groups and custom
// fields, and the errors they keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsPersonUpload.h"
#include "PersonGroupTestSupport.h"
#include "support/FakeTransport.h"

namespace PersonGroupTest {
namespace {

using namespace Inventory;
using InventoryTest::FakeAnswer;
using S = PersonnelPoolManagerStates;

constexpr const char* kPersonsPath = CmsSendPerson::kPersonsPath;
constexpr const char* kFacePath = CmsSendPersonToFaceGroups::kFaceGroupPersonsPath;
const std::string kPerson5 = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/5";

FakeAnswer Created(int id) {
    return FakeAnswer::Ok(R"({"PersonList":{"Person":[{"ID":)" + std::to_string(id) + "}]}}");
}

std::shared_ptr<CPersonInfor> Person(bool withFields) {
    auto person = std::make_shared<CPersonInfor>();
    person->SetVal_person_full_name("Ann Lee");
    if (withFields) {
        CustomFieldInfor field;
        field.id = 1;
        field.value = "B7";
        person->GetDataPtr()->vc_custom_fields.push_back(field);
    }
    return person;
}

std::shared_ptr<CSendPersonToFaceMatchGroupsParam> Links(std::vector<ID> persons, std::vector<ID> groups) {
    auto links = std::make_shared<CSendPersonToFaceMatchGroupsParam>();
    links->SetVal_person_ids(persons);
    links->SetVal_group_ids(groups);
    return links;
}

class PersonUploadOperationsTest : public ::testing::Test {
protected:
    CPersonnelPoolManager& manager = CPersonnelPoolManager::Instance();
    ScopedVisibleCipher cipher;
    InventoryTest::ScopedFakeTransport fake;
    PoolJournal journal{manager};

    std::vector<int> RunChain(const std::shared_ptr<CPersonInfor>& person, const std::string& photo,
                              const std::shared_ptr<CSendPersonToFaceMatchGroupsParam>& groups) {
        const std::size_t before = journal->Notices().size();
        manager.AsynUploadPersonPhotoGroup(person, photo, groups);
        manager.UninitManager();  // waits for the worker
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        const std::vector<int> all = journal->StateNumbers();
        return std::vector<int>(all.begin() + static_cast<long>(before), all.end());
    }
    PersonnelPoolManagerObserverParam Last() { return journal->Notices().back(); }
};

TEST_F(PersonUploadOperationsTest, AChainWithoutGroupsOrFieldsEndsWithThePhotoOutcome) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    fake->On(0, "PUT", kPerson5 + "/Photo").Reply(FakeAnswer::Ok()).Reply(FakeAnswer::Envelope(20, 1601));

    EXPECT_EQ(RunChain(Person(false), "", Links({}, {})),
              (std::vector<int>{S::UPLOAD_PERSON_SUCCESS, S::UPLOAD_PHOTO_SUCCESS, S::CHAINED_UPLOAD_ENDED}));
    EXPECT_TRUE(Last().upload_all_success_);
    EXPECT_EQ(journal->Notices()[0].person_id_, 5u);
    EXPECT_EQ(journal->Notices()[1].person_id_, 5u);

    EXPECT_EQ(RunChain(Person(false), "jpeg", nullptr),
              (std::vector<int>{S::UPLOAD_PERSON_SUCCESS, S::UPLOAD_PHOTO_FAILED, S::CHAINED_UPLOAD_ENDED}));
    EXPECT_FALSE(Last().upload_all_success_);
    EXPECT_EQ(journal->Notices()[4].error_code_.GetSubError(), 1601);
    EXPECT_EQ(journal->Notices()[4].person_id_, 5u);
}

TEST_F(PersonUploadOperationsTest, AFailedPhotoStopsTheLinkAndTheFields) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    fake->On(0, "PUT", kPerson5 + "/Photo").Reply(FakeAnswer::Envelope(20, 1601));
    EXPECT_EQ(RunChain(Person(true), "jpeg", Links({}, {3})),
              (std::vector<int>{S::UPLOAD_PERSON_SUCCESS, S::UPLOAD_PHOTO_FAILED, S::CHAINED_UPLOAD_ENDED}));
    EXPECT_FALSE(Last().upload_all_success_);
    EXPECT_TRUE(fake->RequestsTo(kFacePath).empty());
    EXPECT_TRUE(fake->RequestsTo(kPerson5 + "/CustomFields").empty());
}

TEST_F(PersonUploadOperationsTest, AFailedPersonUploadsNothingElse) {
    fake->On(0, "POST", kPersonsPath).Reply(FakeAnswer::Envelope(20, 1602));
    EXPECT_EQ(RunChain(Person(true), "jpeg", Links({}, {3})),
              (std::vector<int>{S::UPLOAD_PERSON_FAILED, S::CHAINED_UPLOAD_ENDED}));
    EXPECT_EQ(journal->Notices()[0].error_code_.GetSubError(), 1602);
    EXPECT_FALSE(Last().upload_all_success_);
    EXPECT_EQ(fake->Requests().size(), 1u);
}

// The answer named no id: no photo, link or field goes to a person that
// does not exist.
TEST_F(PersonUploadOperationsTest, APersonWithoutIdStopsTheChain) {
    fake->On(0, "POST", kPersonsPath).Reply(FakeAnswer::Ok("{}"));
    EXPECT_EQ(RunChain(Person(true), "jpeg", Links({}, {3})),
              (std::vector<int>{S::UPLOAD_PERSON_FAILED, S::CHAINED_UPLOAD_ENDED}));
    EXPECT_EQ(journal->Notices()[0].error_code_.GetSubError(), PersonUploadErrors::kNoPersonIdSubError);
    EXPECT_EQ(fake->Requests().size(), 1u);
}

TEST_F(PersonUploadOperationsTest, TheFullChainLinksOnlyTheNewPerson) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    fake->On(0, "PUT", kPerson5 + "/Photo").Reply(FakeAnswer::Ok());
    fake->On(0, "POST", kFacePath).Reply(FakeAnswer::Ok());
    fake->On(0, "PUT", kPerson5 + "/CustomFields").Reply(FakeAnswer::Ok());
    EXPECT_EQ(RunChain(Person(true), "jpeg", Links({1, 2}, {3, 4})),
              (std::vector<int>{S::UPLOAD_PERSON_SUCCESS, S::UPLOAD_PHOTO_SUCCESS, S::LINK_FACE_MATCH_SUCCESS,
                                S::UPLOAD_CUSTOM_FIELDS_SUCCESS, S::CHAINED_UPLOAD_ENDED}));
    EXPECT_TRUE(Last().upload_all_success_);
    const std::string link = fake->RequestsTo(kFacePath).at(0).body;
    EXPECT_EQ(BodyText(link, "/FacialMatchGroupsPersonsReq/PersonIDs"), "5");
    EXPECT_EQ(BodyText(link, "/FacialMatchGroupsPersonsReq/GroupIDs"), "3,4");
    EXPECT_EQ(BodyText(fake->RequestsTo(kPerson5 + "/CustomFields").at(0).body,
                       "/CustomFieldList/CustomField[1]/CustomFieldValue"),
              "B7");
}

TEST_F(PersonUploadOperationsTest, TheUploadSendsThePersonAsItWasWhenStarted) {
    fake->On(0, "POST", kPersonsPath).Reply(Created(5));
    std::shared_ptr<CPersonInfor> person = Person(false);
    manager.UploadPersonToPool(person);
    person->SetVal_person_full_name("changed afterwards");
    manager.UninitManager();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(BodyText(fake->Requests().at(0).body, "/PersonList/Person[1]/BaseInfo/FullName"), Ciphered("Ann Lee"));
    EXPECT_EQ(journal->StateNumbers(), (std::vector<int>{S::UPLOAD_PERSON_SUCCESS}));
}

TEST_F(PersonUploadOperationsTest, FieldErrorsGatherAndLinkErrorsAreReplaced) {
    fake->On(0, "PUT", kPerson5 + "/CustomFields")
        .Reply(FakeAnswer::Envelope(20, 1603, R"({"CustomFieldErrorDataList":{"CustomFieldErrorData":[{"ID":1}]}})"));
    fake->On(0, "POST", kFacePath)
        .Reply(FakeAnswer::Envelope(20, 1604, R"({"FacialMatchPersonErrorList":{"FacialMatchPersonError":[
            {"Person":{"ID":7}},{"Person":{"ID":8}}]}})"))
        .Reply(FakeAnswer::Envelope(20, 1604, R"({"FacialMatchPersonErrorList":{"FacialMatchPersonError":[
            {"Person":{"ID":9}}]}})"));

    std::vector<std::shared_ptr<CCustomFieldPersonError>> before;
    manager.GetPersonCustomFieldErrors(before);
    manager.UploadPersonCustomField({}, 5);  // an empty list is still sent
    manager.UploadPersonCustomField({std::make_shared<CCustomFieldInfor>()}, 5);
    manager.UploadPersonToFaceMatchGroup(Links({7, 8}, {3}));
    manager.UploadPersonToFaceMatchGroup(Links({9}, {3}));
    manager.UninitManager();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(journal->StateNumbers(), (std::vector<int>{S::UPLOAD_CUSTOM_FIELDS_FAILED, S::UPLOAD_CUSTOM_FIELDS_FAILED,
                                                         S::LINK_FACE_MATCH_FAILED, S::LINK_FACE_MATCH_FAILED}));
    EXPECT_EQ(fake->RequestsTo(kPerson5 + "/CustomFields").size(), 2u);

    std::vector<std::shared_ptr<CCustomFieldPersonError>> fieldErrors;
    manager.GetPersonCustomFieldErrors(fieldErrors);
    EXPECT_EQ(fieldErrors.size(), before.size() + 2);

    std::vector<std::shared_ptr<CFaceMatchPersonError>> linkErrors{std::make_shared<CFaceMatchPersonError>()};
    manager.GetPersonToFaceMatchErrors(linkErrors);
    ASSERT_EQ(linkErrors.size(), 2u);  // the caller's entry, then the last failure's one
    EXPECT_EQ(linkErrors[1]->GetVal_person_id(), 9u);
}

TEST_F(PersonUploadOperationsTest, UploadsWithoutPersonOrCriteriaFailWithAnOwnError) {
    manager.UploadPersonToPool(nullptr);
    manager.UploadPersonToFaceMatchGroup(nullptr);
    manager.UninitManager();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_EQ(journal->StateNumbers(), (std::vector<int>{S::UPLOAD_PERSON_FAILED, S::LINK_FACE_MATCH_FAILED}));
    for (const auto& notice : journal->Notices()) {
        EXPECT_EQ(notice.error_code_.GetSubError(), PersonUploadErrors::kNothingGivenSubError);
    }
    EXPECT_TRUE(fake->Requests().empty());
}

}  // namespace
}  // namespace PersonGroupTest
