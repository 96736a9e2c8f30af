// The person-group manager: its searches of groups, persons and visitors,
// the results it keeps, and the notices it sends.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Download/WebServiceComm/CmsPersonGroupList.h"
#include "Download/WebServiceComm/CmsPersonList.h"
#include "Download/WebServiceComm/CmsVisitor.h"
#include "PersonGroupTestSupport.h"
#include "support/FakeTransport.h"

namespace PersonGroupTest {
namespace {

using namespace Inventory;
using InventoryTest::FakeAnswer;
using States = PersonGroupManagerObserverStates;

constexpr const char* kGroupsPath = CmsPersonGroupList::kPersonGroupsPath;
constexpr const char* kPersonsPath = CmsGetPersons::kPersonsPath;

std::string Group(int id, const std::string& name, int parent = -1) {
    return R"({"ID":)" + std::to_string(id) + R"(,"PermissionStatus":1,"BaseInfo":{"Name":")" + name +
           R"(","ParentID":)" + std::to_string(parent) + "}}";
}

FakeAnswer Groups(const std::vector<std::string>& groups) {
    std::string items;
    for (const std::string& g : groups) {
        items += (items.empty() ? "" : ",") + g;
    }
    return FakeAnswer::Ok(R"({"PersonGroupList":{"TotalNum":)" + std::to_string(groups.size()) + R"(,"PersonGroup":[)" +
                          items + "]}}");
}

FakeAnswer Persons(int count, int total) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += std::string(items.empty() ? "" : ",") + R"({"ID":)" + std::to_string(100 + i) + "}";
    }
    return FakeAnswer::Ok(R"({"PersonList":{"TotalNum":)" + std::to_string(total) + R"(,"Person":[)" + items + "]}}");
}

std::shared_ptr<CSearchPersonGroupParam> GroupCriteria(SearchPersonGroupTypes::SearchGroupType type,
                                                       const std::string& name = "", ID parent = INVALID_ID,
                                                       int pageSize = 0) {
    auto criteria = std::make_shared<CSearchPersonGroupParam>();
    criteria->SetVal_search_type(type);
    criteria->SetVal_filter_name(name);
    criteria->SetVal_parent_group_id(parent);
    criteria->SetVal_page_size(pageSize);
    return criteria;
}

std::vector<std::string> GroupNames(const CPersonGroupManager& manager) {
    std::shared_ptr<CSearchGroupResult> result;
    manager.GetSearchGroupResult(result);
    std::vector<std::string> names;
    for (const PersonGroupInfor& g : result->GetDataPtr()->vs_person_groups_) {
        names.push_back(g.name);
    }
    return names;
}

class PersonGroupManagerTest : public ::testing::Test {
protected:
    CPersonGroupManager& manager = CPersonGroupManager::Instance();
    InventoryTest::ScopedFakeTransport fake;
    GroupJournal journal{manager};

    // Runs `start` and waits for the notices it brings.
    void Run(const std::function<void()>& start, std::size_t notices = 1) {
        const std::size_t before = journal->Notices().size();
        start();
        ASSERT_TRUE(journal->WaitFor(before + notices));
    }
    PersonGroupManagerObserverParam Last() { return journal->Notices().back(); }
};

TEST_F(PersonGroupManagerTest, SubGroupsOfAParentNeverListTheParent) {
    fake->On(0, "GET", kGroupsPath).Reply(Groups({Group(7, "top"), Group(8, "a", 7), Group(9, "b", 7)}));
    Run([&] {
        manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT, "ignored", 7));
    });

    EXPECT_EQ(Last().enum_state_, States::GROUP_SEARCH_FINISHED);
    EXPECT_EQ(Last().group_id_, 7u);
    EXPECT_EQ(GroupNames(manager), (std::vector<std::string>{"a", "b"}));
    const std::string body = fake->Requests().at(0).body;
    EXPECT_EQ(BodyInt(body, "/PersonGroupRequest/SearchCriteria/ParentPersonGroupID"), 7);
    EXPECT_EQ(BodyText(body, "/PersonGroupRequest/SearchCriteria/PersonGroupName"), "");
}

TEST_F(PersonGroupManagerTest, ANameSearchKeepsNamesHoldingTheFilterAsOneRun) {
    fake->On(0, "GET", kGroupsPath)
        .Reply(Groups({Group(1, "lobby staff"), Group(2, "Lobby"), Group(3, "lob-by"), Group(4, "LOBBY"),
                       Group(5, "main lobby")}));
    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME, "lobby", 7)); });
    EXPECT_EQ(GroupNames(manager), (std::vector<std::string>{"lobby staff", "main lobby"}));
    EXPECT_EQ(Last().group_id_, 7u);
    const std::string body = fake->Requests().at(0).body;
    EXPECT_EQ(BodyInt(body, "/PersonGroupRequest/SearchCriteria/ParentPersonGroupID"), -99) << "asked from the top";
    EXPECT_EQ(BodyText(body, "/PersonGroupRequest/SearchCriteria/PersonGroupName"), "lobby");

    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME)); });
    EXPECT_EQ(GroupNames(manager).size(), 5u);
}

TEST_F(PersonGroupManagerTest, AnUnknownSearchTypeStillAsksButKeepsNothing) {
    fake->On(0, "GET", kGroupsPath).Reply(Groups({Group(1, "a")}));
    Run([&] {
        manager.SearchPersonGroup(GroupCriteria(static_cast<SearchPersonGroupTypes::SearchGroupType>(5), "a", 7));
    });
    EXPECT_EQ(Last().enum_state_, States::GROUP_SEARCH_FINISHED);
    std::shared_ptr<CSearchGroupResult> result;
    manager.GetSearchGroupResult(result);
    EXPECT_EQ(result->GetVal_total_num(), 0u);
    const std::string body = fake->Requests().at(0).body;
    EXPECT_EQ(BodyText(body, "/PersonGroupRequest/SearchCriteria/PersonGroupName"), "");
    EXPECT_EQ(BodyInt(body, "/PersonGroupRequest/SearchCriteria/ParentPersonGroupID"), -99);
}

TEST_F(PersonGroupManagerTest, PagesAreCountedFromTheGroupsKept) {
    std::vector<std::string> seven;
    for (int i = 1; i <= 7; ++i) {
        seven.push_back(Group(i, "g"));
    }
    fake->On(0, "GET", kGroupsPath).Reply(Groups(seven)).Reply(Groups({Group(1, "g")}));
    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME, "", 0, 3)); });
    std::shared_ptr<CSearchGroupResult> result;
    manager.GetSearchGroupResult(result);
    EXPECT_EQ(result->GetVal_total_num(), 7u);
    EXPECT_EQ(result->GetVal_total_pages(), 3u);

    // Without a page size the page count of the previous search stays.
    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME)); });
    manager.GetSearchGroupResult(result);
    EXPECT_EQ(result->GetVal_total_num(), 1u);
    EXPECT_EQ(result->GetVal_total_pages(), 3u);
}

TEST_F(PersonGroupManagerTest, AFailedGroupSearchKeepsThePreviousResult) {
    fake->On(0, "GET", kGroupsPath).Reply(Groups({Group(1, "kept")})).Reply(FakeAnswer::Envelope(20, 1501));
    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME)); });
    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT, "", 4)); });
    EXPECT_EQ(Last().enum_state_, States::GROUP_SEARCH_FAILED);
    EXPECT_EQ(Last().group_id_, 4u);
    EXPECT_EQ(Last().error_code_.GetSubError(), 1501);
    EXPECT_EQ(GroupNames(manager), (std::vector<std::string>{"kept"}));
}

struct PersonPageCase {
    const char* name;
    int pageIndex;
    int pageSize;
    int serverTotal;
    int sentIndex;
    int sentSize;
    int totalPages;
};

class PersonSearchPageTest : public PersonGroupManagerTest, public ::testing::WithParamInterface<PersonPageCase> {};

TEST_P(PersonSearchPageTest, AsksTheGivenPageOrTheFirstOf500) {
    const PersonPageCase& c = GetParam();
    fake->On(0, "GET", kPersonsPath).Reply(Persons(2, c.serverTotal));
    auto criteria = std::make_shared<CSearchPersonParam>();
    criteria->SetVal_page_index(c.pageIndex);
    criteria->SetVal_page_size(c.pageSize);
    Run([&] { EXPECT_TRUE(manager.SearchPersons(criteria)); });
    EXPECT_EQ(Last().enum_state_, States::PERSON_SEARCH_FINISHED);
    EXPECT_EQ(Last().group_id_, INVALID_ID);

    const std::string body = fake->Requests().at(0).body;
    EXPECT_EQ(BodyInt(body, "/PersonListRequest/PageIndex"), c.sentIndex);
    EXPECT_EQ(BodyInt(body, "/PersonListRequest/PageSize"), c.sentSize);
    std::shared_ptr<CSearchPersonResult> result;
    manager.GetSearchPersonResult(result);
    EXPECT_EQ(result->GetVal_total_num(), c.serverTotal);
    EXPECT_EQ(result->GetVal_total_pages(), c.totalPages);
    EXPECT_EQ(result->GetDataPtr()->search_param.page_index, c.pageIndex);  // the criteria as given
    EXPECT_EQ(result->GetDataPtr()->vs_persons_.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Pages, PersonSearchPageTest,
                         ::testing::Values(PersonPageCase{"NoIndex", 0, 20, 41, 1, 500, 1},
                                           PersonPageCase{"NoSize", 3, 0, 1000, 1, 500, 2},
                                           PersonPageCase{"Given", 2, 20, 41, 2, 20, 3},
                                           PersonPageCase{"Exact", 2, 20, 40, 2, 20, 2}),
                         [](const ::testing::TestParamInfo<PersonPageCase>& info) { return info.param.name; });

struct NameCase {
    const char* name;
    SearchPersonTypes::SearchPersonType type;
    const char* personName;
    const char* firstFilter;  // "<missing>" when no additional filter goes out
    const char* secondFilter;
};

class PersonSearchNameTest : public PersonGroupManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PersonSearchNameTest, PutsTheFilterIntoTheCriteriaOfItsType) {
    const NameCase& c = GetParam();
    fake->On(0, "GET", kPersonsPath).Reply(Persons(0, 0));
    auto criteria = std::make_shared<CSearchPersonParam>();
    criteria->SetVal_search_type(c.type);
    criteria->SetVal_filter_name("Ann");
    criteria->SetVal_vs_group_ids({4, 5});
    Run([&] { manager.SearchPersons(criteria); });
    const std::string body = fake->Requests().at(0).body;
    const std::string filters = "/PersonListRequest/SearchCriteria/AdditionalInfoList/AdditionalInfo";
    EXPECT_EQ(BodyText(body, "/PersonListRequest/SearchCriteria/PersonName"), c.personName);
    EXPECT_EQ(BodyText(body, filters + "[1]/Value"), c.firstFilter);
    EXPECT_EQ(BodyText(body, filters + "[2]/Value"), c.secondFilter);
    EXPECT_EQ(BodyText(body, "/PersonListRequest/SearchCriteria/PersonGroupIDs"), "4,5");
    EXPECT_EQ(BodyText(body, "/PersonListRequest/AdditionalInfoField"), "4,6,10,11,74");
}

INSTANTIATE_TEST_SUITE_P(
    Types, PersonSearchNameTest,
    ::testing::Values(
        NameCase{"ByName", SearchPersonTypes::SEARCH_PERSON_BY_NAME, "Ann", "<missing>", "<missing>"},
        NameCase{"WithoutName", SearchPersonTypes::SEARCH_PERSON_WITHOUT_NAME, "", "<missing>", "<missing>"},
        NameCase{"ByFullName", SearchPersonTypes::SEARCH_PERSON_BY_FULL_NAME, "Ann", "<missing>", "<missing>"},
        NameCase{"ByIndoor", SearchPersonTypes::SEARCH_PERSON_BY_INDOOR, "", "Ann", "Ann"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(PersonGroupManagerTest, APersonSearchWithoutCriteriaStartsNothing) {
    EXPECT_FALSE(manager.SearchPersons(nullptr));
    EXPECT_FALSE(manager.SearchPersonGroup(nullptr));
    manager.UninitManager();
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(journal->Notices().empty());
    EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(PersonGroupManagerTest, AFailedGroupStepSkipsThePersonsAndLeavesThem) {
    fake->On(0, "GET", kPersonsPath).Reply(Persons(3, 3));
    fake->On(0, "GET", kGroupsPath).Reply(FakeAnswer::Envelope(20, 1502));
    Run([&] { manager.SearchPersons(std::make_shared<CSearchPersonParam>()); });
    fake->Reset();
    fake->On(0, "GET", kGroupsPath).Reply(FakeAnswer::Envelope(20, 1502));

    Run([&] {
        manager.SearchGroupAndPersons(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT, "", 6),
                                      std::make_shared<CSearchPersonParam>());
    });
    EXPECT_EQ(Last().enum_state_, States::GROUP_AND_PERSON_SEARCH_FAILED);
    EXPECT_EQ(Last().group_id_, 6u);
    EXPECT_EQ(Last().error_code_.GetSubError(), 1502);
    EXPECT_TRUE(fake->RequestsTo(kPersonsPath).empty());
    std::shared_ptr<CSearchPersonResult> persons;
    manager.GetSearchPersonResult(persons);
    EXPECT_EQ(persons->GetDataPtr()->vs_persons_.size(), 3u);
}

TEST_F(PersonGroupManagerTest, AFailedPersonStepKeepsTheNewGroups) {
    fake->On(0, "GET", kGroupsPath).Reply(Groups({Group(8, "new", 6)}));
    fake->On(0, "GET", kPersonsPath).Reply(FakeAnswer::Envelope(20, 1503));
    Run([&] {
        manager.SearchGroupAndPersons(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT, "", 6),
                                      std::make_shared<CSearchPersonParam>());
    });
    EXPECT_EQ(Last().enum_state_, States::GROUP_AND_PERSON_SEARCH_FAILED);
    EXPECT_EQ(Last().error_code_.GetSubError(), 1503);
    EXPECT_EQ(GroupNames(manager), (std::vector<std::string>{"new"}));

    fake->Reset();
    fake->On(0, "GET", kGroupsPath).Reply(Groups({}));
    fake->On(0, "GET", kPersonsPath).Reply(Persons(1, 1));
    Run([&] {
        manager.SearchGroupAndPersons(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_PARENT, "", 6),
                                      std::make_shared<CSearchPersonParam>());
    });
    EXPECT_EQ(Last().enum_state_, States::GROUP_AND_PERSON_SEARCH_FINISHED);
    EXPECT_EQ(Last().group_id_, INVALID_ID);
}

TEST_F(PersonGroupManagerTest, VisitorGroupsOfTheLastSuccessfulSearchOnly) {
    const std::string path = CmsVisitorPaths::kVisitorGroupsPath;
    fake->On(0, "GET", path)
        .Reply(FakeAnswer::Ok(R"({"VisitorGroupList":{"VisitorGroup":[{"ID":1},{"ID":2}]}})"))
        .Reply(FakeAnswer::Ok(R"({"VisitorGroupList":{"VisitorGroup":[{"ID":3}]}})"))
        .Reply(FakeAnswer::Failure(3001));
    auto criteria = std::make_shared<CVisitorGroupParam>();
    Run([&] { manager.SearchVisitorGroup(criteria); });
    Run([&] { manager.SearchVisitorGroup(criteria); });
    EXPECT_EQ(Last().enum_state_, States::VISITOR_GROUP_SEARCH_FINISHED);
    std::vector<std::shared_ptr<CVisitorGroup>> groups;
    manager.GetSearchVisitorGroupResult(groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetVal_id(), 3u);

    Run([&] { manager.SearchVisitorGroup(criteria); });
    EXPECT_EQ(Last().enum_state_, States::VISITOR_GROUP_SEARCH_FAILED);
    EXPECT_EQ(Last().error_code_.GetSubError(), 3001);
    manager.GetSearchVisitorGroupResult(groups);
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(PersonGroupManagerTest, AFailedVisitorSearchLeavesThePreviousPage) {
    const std::string path = CmsVisitorPaths::kVisitorsPath;
    fake->On(0, "GET", path)
        .Reply(FakeAnswer::Ok(R"({"VisitorList":{"TotalNum":1,"Visitor":[{"ID":41}]}})"))
        .Reply(FakeAnswer::Envelope(20, 1504));
    auto criteria = std::make_shared<CVisitorParam>();
    criteria->SetVal_group_id(9);
    Run([&] { manager.SearchVisitor(criteria); });
    EXPECT_EQ(Last().enum_state_, States::VISITOR_SEARCH_FINISHED);
    EXPECT_EQ(Last().group_id_, 9u);
    std::shared_ptr<CSearchVisitorResult> first;
    manager.GetSearchVisitorResult(first);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetVal_total_num(), 1);
    EXPECT_EQ(first->GetDataPtr()->search_param.group_id, 9u);

    criteria->SetVal_group_id(10);
    Run([&] { manager.SearchVisitor(criteria); });
    EXPECT_EQ(Last().enum_state_, States::VISITOR_SEARCH_FAILED);
    EXPECT_EQ(Last().group_id_, 10u);
    std::shared_ptr<CSearchVisitorResult> after;
    manager.GetSearchVisitorResult(after);
    EXPECT_EQ(after, first);
}

TEST_F(PersonGroupManagerTest, UninitEmptiesTheListsButKeepsCriteriaAndTotals) {
    fake->On(0, "GET", kGroupsPath).Reply(Groups({Group(1, "a"), Group(2, "b")}));
    Run([&] { manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME, "", 0, 1)); });
    manager.UninitManager();
    std::shared_ptr<CSearchGroupResult> result;
    manager.GetSearchGroupResult(result);
    EXPECT_TRUE(result->GetDataPtr()->vs_person_groups_.empty());
    EXPECT_EQ(result->GetVal_total_num(), 2u);
    EXPECT_EQ(result->GetVal_total_pages(), 2u);
}

// A search started while another runs waits for it: the caller blocks, and
// the notices arrive in the order the searches were started.
TEST_F(PersonGroupManagerTest, ThreadStartingDuringASearchWaitsForIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> entered;
    fake->On(0, "GET", kGroupsPath).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        entered.set_value();
        released.wait();
        return Groups({Group(1, "a")});
    });
    fake->On(0, "GET", kPersonsPath).Reply(Persons(1, 1));

    ASSERT_TRUE(manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME)));
    entered.get_future().wait();
    std::atomic<bool> secondStarted{false};
    std::thread second([&] {
        manager.SearchPersons(std::make_shared<CSearchPersonParam>());
        secondStarted = true;
    });
    // The second starter cannot return while the first search is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(secondStarted.load());
    release.set_value();
    second.join();
    ASSERT_TRUE(journal->WaitFor(2));
    EXPECT_EQ(journal->StateNumbers(),
              (std::vector<int>{States::GROUP_SEARCH_FINISHED, States::PERSON_SEARCH_FINISHED}));
}

// Plug-ins read the results while searches replace them.
TEST_F(PersonGroupManagerTest, ThreadGettersReadWhileSearchesReplace) {
    fake->On(0, "GET", kGroupsPath).Reply(Groups({Group(1, "a"), Group(2, "b")}));
    fake->On(0, "GET", CmsVisitorPaths::kVisitorsPath)
        .Reply(FakeAnswer::Ok(R"({"VisitorList":{"TotalNum":1,"Visitor":[{"ID":41}]}})"));
    fake->On(0, "GET", CmsVisitorPaths::kVisitorGroupsPath)
        .Reply(FakeAnswer::Ok(R"({"VisitorGroupList":{"VisitorGroup":[{"ID":3}]}})"));
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            std::shared_ptr<CSearchGroupResult> groups;
            manager.GetSearchGroupResult(groups);
            const std::size_t size = groups->GetDataPtr()->vs_person_groups_.size();
            EXPECT_TRUE(size == 0 || size == 2 || size == 1);
            std::shared_ptr<CSearchVisitorResult> visitors;
            manager.GetSearchVisitorResult(visitors);
            std::vector<std::shared_ptr<CVisitorGroup>> visitorGroups;
            manager.GetSearchVisitorGroupResult(visitorGroups);
        }
    });
    for (int i = 0; i < 10; ++i) {
        manager.SearchPersonGroup(GroupCriteria(SearchPersonGroupTypes::SEARCH_GROUP_BY_NAME));
        manager.SearchVisitor(std::make_shared<CVisitorParam>());
        manager.SearchVisitorGroup(std::make_shared<CVisitorGroupParam>());
    }
    ASSERT_TRUE(journal->WaitFor(30));
    done = true;
    reader.join();
    for (const auto& notice : journal->Notices()) {
        EXPECT_TRUE(notice.enum_state_ == States::GROUP_SEARCH_FINISHED ||
                    notice.enum_state_ == States::VISITOR_SEARCH_FINISHED ||
                    notice.enum_state_ == States::VISITOR_GROUP_SEARCH_FINISHED)
            << notice.enum_state_;
    }
}

}  // namespace
}  // namespace PersonGroupTest
