// Person groups, visitors and uploads against the simulated central server,
// over HTTP with a logged-in session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Download/WebServiceComm/CmsPersonList.h"
#include "PersonGroupTestSupport.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "support/CentralSimSession.h"
#include "support/LogCapture.h"

namespace PersonGroupTest {
namespace {

using namespace Inventory;
namespace Types = CentralSim::ResourceTypes;

class PersonGroupSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start(InventoryTest::CCentralSimSession::BareOptions())) << session.LastError();
        cipher = std::make_unique<ScopedVisibleCipher>();
        Add(Types::kPersonGroup, 1,
            R"({"ID":1,"PermissionStatus":1,"BaseInfo":{"Name":"Site","ParentID":-1,"IsHaveChildGroup":1}})");
        Add(Types::kPersonGroup, 2,
            R"({"ID":2,"PermissionStatus":1,"BaseInfo":{"Name":"Front desk","ParentID":1,"IsHaveChildGroup":1}})");
        Add(Types::kPersonGroup, 3, R"({"ID":3,"PermissionStatus":0,"BaseInfo":{"Name":"Night shift","ParentID":2}})");
        Add(Types::kFaceMatchGroup, 30, R"({"ID":30,"Name":"VIP"})");
        Add(Types::kVisitorGroup, 10, R"({"ID":10,"BaseInfo":{"Name":"Day guests"}})");
        Add(Types::kVisitorGroup, 11, R"({"ID":11,"BaseInfo":{"Name":"Night guests"}})");
        Add(Types::kVisitor, 41, Visitor(41, "Ann", 10));
        Add(Types::kVisitor, 42, Visitor(42, "Bob", 11));
    }
    void TearDown() override {
        manager.UninitManager();
        pool.UninitManager();
        cipher.reset();
    }

    static std::string Visitor(int id, const std::string& name, int group) {
        return R"({"ID":)" + std::to_string(id) + R"(,"BaseInfo":{"FullName":")" + Ciphered(name) +
               R"(","VisitorGroupID":)" + std::to_string(group) + R"(,"PersonCode":"V)" + std::to_string(id) +
               R"("},"CustomFieldList":{"CustomField":[{"ID":1,"CustomFieldName":"Host","CustomFieldValue":"x"}]}})";
    }
    void Add(int type, std::uint32_t id, const std::string& json) {
        rapidjson::Document record;
        ASSERT_TRUE(CentralSim::ParseJson(json, record));
        std::string error;
        ASSERT_TRUE(session.Server().Model(0)->Add(type, id, std::move(record), &error)) << error;
    }

    InventoryTest::CCentralSimSession session;
    std::unique_ptr<ScopedVisibleCipher> cipher;
    CPersonGroupManager& manager = CPersonGroupManager::Instance();
    CPersonnelPoolManager& pool = CPersonnelPoolManager::Instance();
};

TEST_F(PersonGroupSimTest, SubGroupsAtEveryDepthUnderAParent) {
    GroupJournal journal(manager);
    auto criteria = std::make_shared<CSearchPersonGroupParam>();
    criteria->SetVal_search_type(SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT);
    criteria->SetVal_parent_group_id(1);
    criteria->SetVal_b_depth_traversal(true);
    ASSERT_TRUE(manager.SearchPersonGroup(criteria));
    ASSERT_TRUE(journal->WaitFor(1));
    ASSERT_EQ(journal->Notices()[0].enum_state_, PersonGroupManagerObserverStates::GROUP_SEARCH_FINISHED);

    std::shared_ptr<CSearchGroupResult> result;
    manager.GetSearchGroupResult(result);
    std::vector<std::shared_ptr<CPersonGroupInfor>> groups;
    result->GetVal_vs_person_groups_(groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetVal_name(), "Front desk");
    EXPECT_TRUE(groups[0]->GetVal_has_sub_group());
    EXPECT_EQ(groups[1]->GetVal_parent_id(), 2u);
    EXPECT_FALSE(groups[1]->GetVal_has_permission());
}

TEST_F(PersonGroupSimTest, VisitorGroupsThenTheirVisitors) {
    GroupJournal journal(manager);
    auto groupCriteria = std::make_shared<CVisitorGroupParam>();
    groupCriteria->SetVal_group_name("Day");
    manager.SearchVisitorGroup(groupCriteria);
    auto visitorCriteria = std::make_shared<CVisitorParam>();
    visitorCriteria->SetVal_group_id(10);
    manager.SearchVisitor(visitorCriteria);
    ASSERT_TRUE(journal->WaitFor(2));
    EXPECT_EQ(journal->StateNumbers(),
              (std::vector<int>{PersonGroupManagerObserverStates::VISITOR_GROUP_SEARCH_FINISHED,
                                PersonGroupManagerObserverStates::VISITOR_SEARCH_FINISHED}));

    std::vector<std::shared_ptr<CVisitorGroup>> groups;
    manager.GetSearchVisitorGroupResult(groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetVal_id(), 10u);
    std::shared_ptr<CSearchVisitorResult> visitors;
    manager.GetSearchVisitorResult(visitors);
    ASSERT_TRUE(visitors);
    std::vector<std::shared_ptr<CPersonInfor>> persons;
    visitors->GetVal_vs_persons(persons);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0]->GetVal_person_full_name(), "Ann");
    EXPECT_EQ(visitors->GetVal_total_num(), 1);
}

TEST_F(PersonGroupSimTest, AVisitorByIdCarriesItsGroupAndFields) {
    CmsGetPersons result;
    ASSERT_TRUE(CmsGetPersons::GetVisitorByID(result, 42, 0));
    ASSERT_EQ(result.persons.size(), 1u);
    EXPECT_EQ(result.persons[0].person_full_name, "Bob");
    EXPECT_EQ(result.persons[0].person_group_id, 11u);
    ASSERT_EQ(result.persons[0].vc_custom_fields.size(), 1u);
    EXPECT_EQ(result.persons[0].vc_custom_fields[0].name, "Host");
}

TEST_F(PersonGroupSimTest, AChainedUploadStoresEveryPartOfThePerson) {
    InventoryTest::LogCapture capture;
    PoolJournal journal(pool);
    auto person = std::make_shared<CPersonInfor>();
    person->SetVal_person_full_name("Carla Diaz");
    person->SetVal_person_code("C-77");
    person->SetVal_str_temperature("36.4");
    CustomFieldInfor field;
    field.id = 1;
    field.name = "Badge";
    field.value = "B7";
    person->GetDataPtr()->vc_custom_fields.push_back(field);
    auto groups = std::make_shared<CSendPersonToFaceMatchGroupsParam>();
    groups->SetVal_group_ids({30});

    pool.AsynUploadPersonPhotoGroup(person, std::string("\xff\xd8 jpeg", 7), groups);
    pool.AsynUploadPersonPhotoGroup(person, "", groups);  // the same code again
    ASSERT_TRUE(journal->WaitFor(7));
    using S = PersonnelPoolManagerStates;
    EXPECT_EQ(journal->StateNumbers(),
              (std::vector<int>{S::UPLOAD_PERSON_SUCCESS, S::UPLOAD_PHOTO_SUCCESS, S::LINK_FACE_MATCH_SUCCESS,
                                S::UPLOAD_CUSTOM_FIELDS_SUCCESS, S::CHAINED_UPLOAD_ENDED, S::UPLOAD_PERSON_FAILED,
                                S::CHAINED_UPLOAD_ENDED}));
    EXPECT_TRUE(journal->Notices()[4].upload_all_success_);
    EXPECT_FALSE(journal->Notices()[6].upload_all_success_);

    const ID id = journal->Notices()[0].person_id_;
    const CentralSim::RecordPtr stored = session.Server().Model(0)->Find(Types::kPerson, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(CentralSim::GetString(*stored, "BaseInfo/FullName"), Ciphered("Carla Diaz"));
    EXPECT_EQ(CentralSim::GetString(*stored, "PersonPhotoData"), "/9gganBlZw==");
    EXPECT_EQ(CentralSim::GetString(*stored, "Additionalinfos/Additionalinfo[1]/Value"), "36.4");
    EXPECT_EQ(CentralSim::GetString(*stored, "CustomFieldList/CustomField[1]/CustomFieldValue"), "B7");
    EXPECT_EQ(CentralSim::GetInt(*stored, "FacialMatchGroupIDs[1]", -1), 30);
    EXPECT_TRUE(capture.NoLineContains("Carla"));
}

TEST_F(PersonGroupSimTest, ALinkToAnUnknownGroupListsThePair) {
    PoolJournal journal(pool);
    auto person = std::make_shared<CPersonInfor>();
    person->SetVal_person_code("D-1");
    auto groups = std::make_shared<CSendPersonToFaceMatchGroupsParam>();
    groups->SetVal_group_ids({30, 99});
    pool.AsynUploadPersonPhotoGroup(person, "jpeg", groups);
    ASSERT_TRUE(journal->WaitFor(4));
    using S = PersonnelPoolManagerStates;
    EXPECT_EQ(journal->StateNumbers(), (std::vector<int>{S::UPLOAD_PERSON_SUCCESS, S::UPLOAD_PHOTO_SUCCESS,
                                                         S::LINK_FACE_MATCH_FAILED, S::CHAINED_UPLOAD_ENDED}));
    std::vector<std::shared_ptr<CFaceMatchPersonError>> errors;
    pool.GetPersonToFaceMatchErrors(errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->GetVal_group_id(), 99u);
    EXPECT_EQ(errors[0]->GetVal_person_id(), journal->Notices()[0].person_id_);
}

}  // namespace
}  // namespace PersonGroupTest
