// Persons end to end against the simulated central server over HTTP: the
// client's paging of a search, each search criterion as the service applies
// it, persons by id from the central server and a remote site, and the
// preparation of a new person through the manager.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsPersonCustomFieldList.h"
#include "Download/WebServiceComm/CmsPersonList.h"
#include "PersonsTestSupport.h"
#include "central_sim/Generator.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/NotifyLoop.h"

namespace PersonsTest {
namespace {

using Inventory::CmsGetPersons;
using Inventory::PersonInfor;
using Inventory::PersonnelPoolParam;

// With pages of 12 this gives pages of 12, 12 and 6 persons, so the last page is a short one.
constexpr int kPersons = 30;
// More than one page of 20 definitions, so fetching them all takes two requests.
constexpr int kDefinitions = 25;

// Each test gets a freshly started server and an emptied manager. The manager is a single instance
// shared by the whole process, so what one test cached would otherwise be visible to the next.
class PersonServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.remoteSites = 1;
        options.generator.persons = kPersons;
        options.generator.personCustomFields = kDefinitions;
        // When the start fails, the test body is skipped but TearDown still runs; the cipher is
        // then a null pointer, which reset accepts.
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        // After the login, which selects the configured cipher.
        cipher = std::make_unique<ScopedVisibleCipher>();
        Inventory::CPersonnelPoolManager::Instance().UninitManager();
    }

    void TearDown() override {
        // The order matters: the manager's worker is joined first, then the notices it queued are
        // delivered, and only then does the server stop. The cipher goes last, since work still
        // running until then may need it.
        Inventory::CPersonnelPoolManager::Instance().UninitManager();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        session.Stop();
        cipher.reset();
    }

    // Returns the ids as a set, so the order of the answer does not matter. The check inside is an
    // EXPECT because ASSERT can only be used in functions returning void. It also keeps a failed
    // search from passing as an empty result, which the "another group" row expects.
    std::set<ID> Search(const std::function<void(PersonnelPoolParam&)>& prepare) {
        PersonnelPoolParam param;
        prepare(param);
        CmsGetPersons result;
        EXPECT_TRUE(CmsGetPersons::GetCmsGetPersons(result, param));
        std::set<ID> ids;
        for (const PersonInfor& person : result.persons) {
            ids.insert(person.person_id);
        }
        return ids;
    }

    InventoryTest::CCentralSimSession session;
    // Held by pointer because it can only be created after the session has started, not along with
    // the fixture.
    std::unique_ptr<ScopedVisibleCipher> cipher;
};

TEST_F(PersonServiceTest, TheClientPagesThroughEveryPersonWithAllItsBlocks) {
    std::vector<PersonInfor> all;
    PersonnelPoolParam param;
    param.page_size = 12;
    // The loop has no end condition of its own: it stops at the first page with fewer than 12
    // persons. With a total that is a multiple of 12 it would need one more, empty page to stop.
    for (param.page_index = 1;; ++param.page_index) {
        CmsGetPersons page;
        ASSERT_TRUE(CmsGetPersons::GetCmsGetPersons(page, param)) << param.page_index;
        // The total counts every match and not the persons on the page, so it is 30 on all three
        // pages.
        EXPECT_EQ(page.total_num, kPersons);
        all.insert(all.end(), page.persons.begin(), page.persons.end());
        if (page.persons.size() < 12u) {
            break;
        }
    }
    EXPECT_EQ(param.page_index, 3);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kPersons));
    // Index 6 is person 7: ids start at 1 and the pages arrive in ascending order.
    const PersonInfor& p = all[6];
    EXPECT_EQ(p.person_id, 7u);
    EXPECT_EQ(p.person_full_name, "Person 7");
    EXPECT_EQ(p.person_given_name, "Person");
    EXPECT_EQ(p.phone, "555-7");
    EXPECT_TRUE(p.identifiy_code.empty()) << "type 7 is not asked for by a search";
    EXPECT_EQ(p.person_code, "P7");
    EXPECT_EQ(p.group_full_path, "All Persons");
    EXPECT_EQ(p.resident_info.device_ids, (std::vector<ID>{1, 2}));
    EXPECT_EQ(p.resident_info.device_name, "Room 7");
    ASSERT_EQ(p.vc_card.size(), 1u);
    EXPECT_EQ(p.vc_card[0].card_no, "C7");
    ASSERT_EQ(p.vc_fingerprint.size(), 1u);
    ASSERT_EQ(p.vc_custom_fields.size(), static_cast<std::size_t>(kDefinitions));
    EXPECT_EQ(p.vc_custom_fields[0].value, "value 7");
    // 7 % 3 is 1, and adding 1 gives preset 2. The client puts the preset's name in the value, not
    // its number.
    EXPECT_EQ(p.vc_custom_fields[2].value, "Green") << "7 % 3 + 1 names the preset Green";
    EXPECT_EQ(p.vc_custom_fields[2].list_preset_values.size(), 3u);
}

TEST_F(PersonServiceTest, EachCriterionNarrowsTheSearch) {
    // Name and code need not match in full: "P2" also finds P20 to P29, and "Person 3" also finds
    // Person 30. "Person 13" is not found, because the text "Person 3" does not occur in it.
    const struct {
        const char* name;
        std::function<void(PersonnelPoolParam&)> prepare;
        std::set<ID> expected;
    } cases[] = {
        {"ids", [](PersonnelPoolParam& p) { p.person_ids = {3, 5}; }, {3, 5}},
        {"code", [](PersonnelPoolParam& p) { p.person_code = "P2"; }, {2, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"name", [](PersonnelPoolParam& p) { p.person_name = "Person 3"; }, {3, 30}},
        {"video persons",
         [](PersonnelPoolParam& p) {
             // The ids keep the expected set short. Of these five, 3 and 6 are dropped by the
             // person types that a video search adds.
             p.is_video_person = true;
             p.person_ids = {1, 2, 3, 6, 7};
         },
         {1, 2, 7}},
        {"custom field",
         [](PersonnelPoolParam& p) {
             Inventory::CustomFieldInfor field;
             field.id = 1;
             field.value = "value 8";
             p.custom_field_infos = {field};
         },
         {8}},
        {"location and room",
         [](PersonnelPoolParam& p) {
             // The operator is left at its default, so both filters must hold: whoever else the
             // location finds, only person 12 also has Room 12.
             p.indoor_location = "R-1";
             p.indoor_name = "Room 12";
         },
         {12}},
        {"location or room",
         [](PersonnelPoolParam& p) {
             // With the operator set, one match is enough, so each filter brings in its own
             // person: 4 through the location and 9 through the room.
             p.indoor_location = "R-4";
             p.indoor_name = "Room 9";
             p.b_logical_operator = true;
         },
         {4, 9}},
        {"all groups", [](PersonnelPoolParam& p) { p.vs_group_ids = {Inventory::INVALID_ID}; p.person_ids = {1}; },
         {1}},
        {"another group", [](PersonnelPoolParam& p) { p.vs_group_ids = {2}; }, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(c.prepare), c.expected) << c.name;
    }
}

TEST_F(PersonServiceTest, AVideoSearchCarriesNoOptionalBlocks) {
    PersonnelPoolParam param;
    param.is_video_person = true;
    param.person_ids = {1};
    CmsGetPersons result;
    ASSERT_TRUE(CmsGetPersons::GetCmsGetPersons(result, param));
    ASSERT_EQ(result.persons.size(), 1u);
    // The blocks are empty because a video search does not ask for them; the paging test shows
    // that an ordinary search brings cards and custom fields.
    EXPECT_TRUE(result.persons[0].vc_card.empty());
    EXPECT_TRUE(result.persons[0].vc_custom_fields.empty());
    EXPECT_TRUE(result.persons[0].group_full_path.empty());
    EXPECT_TRUE(result.persons[0].identifiy_code.empty());
    EXPECT_EQ(result.persons[0].person_full_name, "Person 1");

    // Starting from a new param drops the video flag and the single id. With them kept, one person
    // would match and a limit of 10 would not be exceeded; without them it is 30 against 10.
    param = PersonnelPoolParam();
    param.max_num = 10;
    CmsGetPersons limited;
    EXPECT_FALSE(CmsGetPersons::GetCmsGetPersons(limited, param));
    EXPECT_TRUE(limited.b_over_limit);
}

TEST_F(PersonServiceTest, PersonsByIdComeFromTheSiteAsked) {
    CentralSim::PersonSpecStruct remote;
    remote.id = 77;
    remote.siteId = 1;
    remote.fullName = "Remote Person";
    remote.personCode = "R77";
    remote.identityCode = "RID-77";
    // The person is put into the model of site 1 alone, so a query sent to the wrong site cannot
    // find it.
    ASSERT_TRUE(session.Server().Model(1)->Add(CentralSim::ResourceTypes::kPerson, 77,
                                               CentralSim::MakePersonRecord(remote)));

    CmsGetPersons central;
    ASSERT_TRUE(CmsGetPersons::GetPersonByID(central, 4, 0, "4,7,20,10,11,74"));
    ASSERT_EQ(central.persons.size(), 1u);
    EXPECT_EQ(central.persons[0].person_full_name, "Person 4");
    EXPECT_TRUE(central.persons[0].vc_fingerprint.empty()) << "not asked for by id";
    EXPECT_EQ(central.persons[0].vc_card.size(), 1u);

    auto& pool = Inventory::CPersonnelPoolManager::Instance();
    std::shared_ptr<Inventory::CPersonInfor> person;
    ASSERT_TRUE(pool.QueryPersonbyIdSyn(person, 77, 1));
    EXPECT_EQ(person->GetVal_person_full_name(), "Remote Person") << "deciphered for site 1";
    EXPECT_EQ(person->GetVal_identifiy_code(), "RID-77");
    // The same id was fetched from site 1 just before. This query must still fail, so a person
    // held for one site may not answer for another.
    EXPECT_FALSE(pool.QueryPersonbyIdSyn(person, 77, 0)) << "the central server does not know it";
    EXPECT_EQ(Numbers(Wren::Base::Error::GetLastError()), std::make_tuple(1, 20, 4004));
}

TEST_F(PersonServiceTest, PreparingANewPersonFetchesAFreeCodeAndEveryDefinition) {
    // Created before the preparation starts, so that no early notice is missed.
    CPoolNoticeJournal notices;
    auto& pool = Inventory::CPersonnelPoolManager::Instance();
    pool.AsynGetAllNecessaryParamBeforeUpPerson();
    ASSERT_TRUE(notices.WaitFor(3));
    EXPECT_EQ(notices.States().back(), Inventory::PersonnelPoolManagerStates::PREPARE_SUCCESS);
    // The generated persons use P1 to P30, which makes P31 the next free code.
    EXPECT_EQ(pool.GetPersonCode(), "P31");
    std::vector<std::shared_ptr<Inventory::CCustomFieldInfor>> fields;
    pool.GetCustomFields(fields);
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(kDefinitions)) << "beyond the first page of 20";
    EXPECT_EQ(fields[2]->GetVal_custom_field_type_(), 3);
    EXPECT_EQ(fields[2]->GetVal_list_preset_values().size(), 3u);
    // Two requests bring 20 and then 5 definitions, and no third one goes out.
    EXPECT_EQ(session.Server().Journal().ForPath(Inventory::CmsGetCustomFieldList::kCustomFieldsPath).size(), 2u);
}

}  // namespace
}  // namespace PersonsTest
