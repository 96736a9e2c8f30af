// The personnel-pool manager against a scripted transport: searches and
// their notices, the three kinds of query by id with the person cache, the
// preparation of a new person, the order of operations on the one worker,
// and concurrent use from several threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Keystone/ThreadPoolForSlowTask.h"
#include "PersonsTestSupport.h"
#include "Resource/Entity/Person/PersonnelPoolManager.h"
#include "support/LogCapture.h"
#include "support/NotifyLoop.h"

namespace PersonsTest {
namespace {

using Inventory::CPersonInfor;
using Inventory::CPersonnelPoolManager;
using Inventory::CPersonnelPoolParam;
using InventoryTest::FakeAnswer;
using States = Inventory::PersonnelPoolManagerStates;

// Tests start an operation, wait for its notices and then look at the stores or at the recorded
// requests. The journal is declared last and so destroyed first, which is why TearDown has to
// leave no notice undelivered.
class PersonnelPoolManagerTest : public ::testing::Test {
protected:
    // The manager outlives each test, so its stores are emptied before the test as well as after
    // it.
    void SetUp() override { Pool().UninitManager(); }

    void TearDown() override {
        // Follows the path of the work: first the manager's worker, then the slow-task pool, then
        // the notice loop. Flushing the loop first would miss notices queued by work that was
        // still running.
        Pool().UninitManager();
        EXPECT_TRUE(Keystone::CThreadPoolForSlowTask::Instance().WaitUntilIdle());
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    }

    static CPersonnelPoolManager& Pool() { return CPersonnelPoolManager::Instance(); }

    // Waits for the worker's operation and every notice it queued.
    void Settle() {
        Pool().UninitManager();  // joins the worker (and empties the stores)
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    }

    // Runs `start`, then waits until `count` notices in all have arrived.
    void StartAndWait(const std::function<void()>& start, std::size_t count) {
        start();
        // The count runs from the start of the test, so a second operation with one notice waits
        // for 2. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(notices.WaitFor(count)) << notices.States().size();
    }

    std::vector<std::string> Names(const CPersonnelPoolManager::PersonList& persons) {
        std::vector<std::string> names;
        for (const auto& person : persons) {
            names.push_back(person->GetVal_person_full_name());
        }
        return names;
    }

    std::vector<std::string> SearchResultNames() {
        // A new list each time, because GetSearchResult appends to what it is given.
        CPersonnelPoolManager::PersonList out;
        Pool().GetSearchResult(out);
        return Names(out);
    }

    void ServePerson(ID site, ID id, const std::string& name) {
        // The site is used twice, for the address and for building the person, so that the name
        // can be deciphered for the site that answers. One scripted reply serves repeated requests
        // too, which the test with many threads relies on.
        fake->On(site, "GET", PersonPath(id)).Reply(SinglePersonAnswer(PersonJson(id, name, site)));
    }

    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    ScopedVisibleCipher cipher;
    CPoolNoticeJournal notices;
};

TEST_F(PersonnelPoolManagerTest, ASearchKeepsItsPersonsUntilASuccessfulSearchReplacesThem) {
    // The replies are used up in order, one for each search: two persons, a total over the limit,
    // a server error, and one person.
    fake->On(0, "GET", kPersonsPath)
        .Reply(PersonListAnswer({PersonJson(1, "Ann"), PersonJson(2, "Bo")}, 2))
        .Reply(PersonListAnswer({PersonJson(3, "Cy")}, 900))
        .Reply(FakeAnswer::Envelope(20, 4102))
        .Reply(PersonListAnswer({PersonJson(4, "Di")}, 1));
    auto param = std::make_shared<CPersonnelPoolParam>();
    // The second reply states a total of 900, which is over 500; the other totals, 2 and 1, are
    // within it.
    param->SetVal_max_num(500);

    // The return value only says that the search was started. Its outcome arrives later as a
    // notice, so the result may be read only after the wait.
    StartAndWait([&] { EXPECT_TRUE(Pool().SearchPersonsInfor(param)); }, 1);
    EXPECT_EQ(SearchResultNames(), (std::vector<std::string>{"Ann", "Bo"}));
    StartAndWait([&] { Pool().SearchPersonsInfor(param); }, 2);
    StartAndWait([&] { Pool().SearchPersonsInfor(param); }, 3);
    EXPECT_EQ(SearchResultNames(), (std::vector<std::string>{"Ann", "Bo"})) << "over the limit and failed keep it";
    // A null param is not refused: the search runs and its result replaces the old one.
    StartAndWait([&] { Pool().SearchPersonsInfor(nullptr); }, 4);
    EXPECT_EQ(SearchResultNames(), (std::vector<std::string>{"Di"}));

    const auto seen = notices.Notices();
    EXPECT_EQ(notices.States(), (std::vector<int>{States::SEARCH_SUCCESS, States::SEARCH_OVER_LIMIT,
                                                  States::SEARCH_FAILED, States::SEARCH_SUCCESS}));
    EXPECT_EQ(seen[1].error, std::make_tuple(0, 0, 0)) << "an over-limit notice carries no error";
    EXPECT_EQ(seen[2].error, std::make_tuple(1, 20, 4102));
    // A search is not about one person, so its notice carries INVALID_ID where a query by id
    // carries the id asked for.
    EXPECT_EQ(seen[0].person_id, Inventory::INVALID_ID);
}

TEST_F(PersonnelPoolManagerTest, ASearchUsesTheCriteriaAsTheyWereWhenItStartedOnItsThread) {
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({}, 0));
    auto param = std::make_shared<CPersonnelPoolParam>();
    param->SetVal_person_name("Ann");
    Pool().SearchPersonsInfor(param);
    // The change comes as soon as the start call has returned. The request must still say "Ann",
    // so the criteria have to be copied before that return; reading the shared object later would
    // pick up the new name.
    param->SetVal_person_name("changed while the search runs");
    ASSERT_TRUE(notices.WaitFor(1));
    EXPECT_EQ(BodyText(fake->Requests().at(0).body, "/PersonListRequest/SearchCriteria/PersonName"), "Ann");
}

TEST_F(PersonnelPoolManagerTest, TheSearchResultIsAppendedAsCopies) {
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({PersonJson(1, "Ann")}, 1));
    StartAndWait([&] { Pool().SearchPersonsInfor(std::make_shared<CPersonnelPoolParam>()); }, 1);
    CPersonnelPoolManager::PersonList out;
    Pool().GetSearchResult(out);
    Pool().GetSearchResult(out);
    ASSERT_EQ(out.size(), 2u) << "not emptied first";
    // The change is made to the list handed out. The stored person must keep its name, so callers
    // may edit what they receive without touching the manager's result.
    out[0]->SetVal_person_full_name("changed");
    EXPECT_EQ(SearchResultNames(), (std::vector<std::string>{"Ann"}));
}

TEST_F(PersonnelPoolManagerTest, AVersionOneQueryReplacesTheResultAndCachesUnderItsSite) {
    ServePerson(0, 7, "Ann");
    ServePerson(5, 8, "Bo");
    StartAndWait([&] { EXPECT_TRUE(Pool().QueryPersonById(7, 0, false)); }, 1);
    StartAndWait([&] { EXPECT_TRUE(Pool().QueryPersonById(8, 5, false)); }, 2);
    // Only Bo is left: the second query replaced the result instead of adding to it.
    EXPECT_EQ(SearchResultNames(), (std::vector<std::string>{"Bo"}));
    EXPECT_EQ(notices.Notices()[1].person_id, 8u);

    std::shared_ptr<CPersonInfor> found;
    // Ann has left the search result but can still be found here. The result and the person cache
    // are separate stores, and replacing the one does not touch the other.
    ASSERT_TRUE(Pool().GetPersonById(found, 7));
    EXPECT_EQ(found->GetVal_person_full_name(), "Ann");
    std::shared_ptr<CPersonInfor> other;
    EXPECT_FALSE(Pool().GetPersonById(other, 8)) << "only the central site's persons";
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(BodyText(fake->RequestsTo(PersonPath(7)).at(0).body, "/PersonListRequest/AddtiondalInfoField"),
              "4,7,20,10,11,74");
}

TEST_F(PersonnelPoolManagerTest, AQueryAnsweredWithNobodyEmptiesTheResultAndStillSucceeds) {
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({PersonJson(1, "Ann")}, 1));
    // A successful answer with no person in it, which this kind of query treats as success with an
    // empty result.
    fake->On(0, "GET", PersonPath(9)).Reply(FakeAnswer::Ok("{}"));
    // Fills the result first, so that finding it empty afterwards is the work of the query.
    StartAndWait([&] { Pool().SearchPersonsInfor(std::make_shared<CPersonnelPoolParam>()); }, 1);
    StartAndWait([&] { Pool().QueryPersonById(9, 0, false); }, 2);
    EXPECT_TRUE(SearchResultNames().empty());
    EXPECT_EQ(notices.Notices()[1].state, States::SEARCH_SUCCESS);
    // The id in the notice is the one asked for, since the answer names no person.
    EXPECT_EQ(notices.Notices()[1].person_id, 9u);
    std::shared_ptr<CPersonInfor> found;
    EXPECT_FALSE(Pool().GetPersonById(found, 9));
    EXPECT_FALSE(Pool().GetPersonById(found, Inventory::INVALID_ID)) << "no made-up person is cached";
}

TEST_F(PersonnelPoolManagerTest, QueriesOfNoIdAreRefusedAndFailuresAreAnnounced) {
    // A refusal is told by the return value at once; it sends no request and gives no notice.
    EXPECT_FALSE(Pool().QueryPersonById(Inventory::INVALID_ID, 0, false));
    EXPECT_FALSE(Pool().QueryPersonByIdV2(Inventory::INVALID_ID, 0, false));
    fake->On(0, "GET", PersonPath(4)).Reply(FakeAnswer::Failure(3001));
    StartAndWait([&] { Pool().QueryPersonById(4, 0, false); }, 1);
    StartAndWait([&] { Pool().QueryPersonByIdV2(4, 0, false); }, 2);
    // Waits for all work to end before counting, so that a late request or notice from the refused
    // calls would be seen.
    Settle();
    EXPECT_EQ(fake->Requests().size(), 2u) << "nothing went out for the refused ids";
    EXPECT_EQ(notices.States(), (std::vector<int>{States::SEARCH_FAILED, States::SEARCH_FAILED}));
    EXPECT_EQ(notices.Notices()[1].error, std::make_tuple(2, 20, 3001));
}

TEST_F(PersonnelPoolManagerTest, AVersionTwoQueryAnswersFromItsSitesCacheAndLeavesTheResult) {
    ServePerson(0, 7, "Ann");
    ServePerson(3, 7, "Ann on three");
    // The version-one query files person 7 under site 0 and sets the search result, which the
    // version-two queries below must leave as it is.
    StartAndWait([&] { Pool().QueryPersonById(7, 0, false); }, 1);
    ASSERT_EQ(fake->Requests().size(), 1u);

    // An answer from the cache still gives a notice, so a caller can wait in the same way whether
    // or not a request goes out.
    StartAndWait([&] { EXPECT_TRUE(Pool().QueryPersonByIdV2(7, 0, false)); }, 2);
    EXPECT_EQ(fake->Requests().size(), 1u) << "answered from the cache";
    // The cache key includes the site: person 7 is known for site 0, but for site 3 a request must
    // go out.
    StartAndWait([&] { Pool().QueryPersonByIdV2(7, 3, false); }, 3);
    EXPECT_EQ(fake->RequestsTo(PersonPath(7)).back().site, 3u) << "cached under another site only";
    EXPECT_EQ(SearchResultNames(), (std::vector<std::string>{"Ann"})) << "version 2 leaves the result";
    for (const NoticeStruct& notice : notices.Notices()) {
        EXPECT_EQ(notice.state, States::SEARCH_SUCCESS);
        EXPECT_EQ(notice.person_id, 7u);
    }
    StartAndWait([&] { Pool().QueryPersonByIdV2(7, 3, false); }, 4);
    // Still two requests, one for each site, because the last query was answered from what the
    // third one had filed.
    EXPECT_EQ(fake->RequestsTo(PersonPath(7)).size(), 2u);
}

TEST_F(PersonnelPoolManagerTest, AVisitorIsAskedOfTheVisitorService) {
    fake->On(6, "GET", kVisitorsPath).Reply(FakeAnswer::Ok(R"({"VisitorList":{"TotalNum":0}})"));
    // The third argument turns the query into one for a visitor: the same site is asked, but at
    // the visitors' address and not at the person's own path.
    StartAndWait([&] { Pool().QueryPersonById(12, 6, true); }, 1);
    const auto asked = fake->RequestsTo(kVisitorsPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].site, 6u);
    EXPECT_TRUE(fake->RequestsTo(PersonPath(12)).empty());
}

TEST_F(PersonnelPoolManagerTest, SynchronousQueriesCacheAndReportThroughTheLastError) {
    ServePerson(0, 7, "Ann");
    // An answer without a person is a failure for this synchronous query, although the
    // asynchronous one announces success for the same answer.
    fake->On(0, "GET", PersonPath(8)).Reply(FakeAnswer::Ok("{}"));
    fake->On(2, "GET", PersonPath(9)).Reply(FakeAnswer::Envelope(20, 4102));

    std::shared_ptr<CPersonInfor> ann;
    ASSERT_TRUE(Pool().QueryPersonbyIdSyn(ann, 7, 0));
    EXPECT_EQ(ann->GetVal_person_full_name(), "Ann");
    CPersonnelPoolManager::PersonList list;
    // The two names differ by one letter's case. This one takes no site, asks for a central person
    // and adds it to a list; the one above takes a site and fills a single pointer.
    ASSERT_TRUE(Pool().QueryPersonByIdSyn(list, 7));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(fake->RequestsTo(PersonPath(7)).size(), 1u) << "the second came from the cache";

    std::shared_ptr<CPersonInfor> nobody;
    EXPECT_FALSE(Pool().QueryPersonbyIdSyn(nobody, 8, 0));
    // The answer itself held no error, so this one is set by the client. It must be read before
    // another call can replace the last error.
    EXPECT_EQ(Numbers(Wren::Base::Error::GetLastError()), std::make_tuple(2, 20, 2002));
    EXPECT_FALSE(Pool().QueryPersonByIdSyn(list, 8));
    // The failed query leaves the list as it was, with Ann as its only entry.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(Pool().QueryPersonbyIdSyn(nobody, 9, 2));
    EXPECT_EQ(Numbers(Wren::Base::Error::GetLastError()), std::make_tuple(1, 20, 4102));
    EXPECT_EQ(nobody, nullptr);
    // Synchronous queries report through the return value and the last error alone, whether they
    // succeed or fail.
    EXPECT_TRUE(notices.Notices().empty());
}

TEST_F(PersonnelPoolManagerTest, ASearchByIdsAppendsAndCachesUnderTheCentralSite) {
    fake->On(0, "GET", kPersonsPath)
        .Reply(PersonListAnswer({PersonJson(3, "Cy"), PersonJson(5, "Ed")}, 2))
        .Reply(PersonListAnswer({}, 0))
        .Reply(FakeAnswer::Envelope(20, 66));
    CPersonnelPoolManager::PersonList out;
    // The last argument asks for video persons, which shows in the body as the person types "0,2".
    ASSERT_TRUE(Pool().QueryPersonByIdsSyn(out, {3, 5}, true));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Cy", "Ed"}));
    const std::string body = fake->Requests().at(0).body;
    EXPECT_EQ(BodyText(body, "/PersonListRequest/SearchCriteria/PersonIDList"), "3,5");
    EXPECT_EQ(BodyText(body, "/PersonListRequest/SearchCriteria/PersonTypes"), "0,2");
    std::shared_ptr<CPersonInfor> cached;
    // Person 5 was never queried alone; the search by ids filed each person it found, so later
    // lookups need no request.
    ASSERT_TRUE(Pool().GetPersonById(cached, 5));
    EXPECT_EQ(cached->GetVal_person_full_name(), "Ed");

    EXPECT_TRUE(Pool().QueryPersonByIdsSyn(out, {11}, false)) << "nobody found is no failure";
    // The empty answer adds nothing and keeps Cy and Ed, the two persons from the first call.
    EXPECT_EQ(out.size(), 2u);
    EXPECT_FALSE(Pool().QueryPersonByIdsSyn(out, {11}, false));
    EXPECT_EQ(Numbers(Wren::Base::Error::GetLastError()), std::make_tuple(1, 20, 66));
    EXPECT_TRUE(notices.Notices().empty());
}

TEST_F(PersonnelPoolManagerTest, AfterClearingTheCacheEveryQueryAsksTheServerAgain) {
    ServePerson(0, 7, "Ann");
    std::shared_ptr<CPersonInfor> ann;
    ASSERT_TRUE(Pool().QueryPersonbyIdSyn(ann, 7, 0));
    Pool().ClearPersonInfo();
    std::shared_ptr<CPersonInfor> cached;
    EXPECT_FALSE(Pool().GetPersonById(cached, 7));
    // A version-two query sends no request when it finds the person cached, so the second request
    // shows that the cache was really emptied.
    StartAndWait([&] { Pool().QueryPersonByIdV2(7, 0, false); }, 1);
    EXPECT_EQ(fake->RequestsTo(PersonPath(7)).size(), 2u);
}

// Every resource-update message clears the cache on the update loop: a slow
// query by id must not hold it up, and files its answer once it comes.
TEST_F(PersonnelPoolManagerTest, ASlowQueryByIdHoldsTheCacheForNobody) {
    // The first promise tells the test that the request has arrived, the second holds the answer
    // back until the test allows it. The window between them is where the clearing must get
    // through.
    std::promise<void> asked;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake->On(0, "GET", PersonPath(7)).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        // A promise can be set only once, so the handler must not run twice; a second request for
        // this person would throw here.
        asked.set_value();
        released.wait();
        return SinglePersonAnswer(PersonJson(7, "Ann", 0));
    });
    // The async policy is needed: a deferred task would run only when get is called, and the wait
    // for the request below would never end.
    auto query = std::async(std::launch::async, [&] {
        std::shared_ptr<CPersonInfor> ann;
        return Pool().QueryPersonbyIdSyn(ann, 7, 0) ? ann->GetVal_person_full_name() : std::string("failed");
    });
    asked.get_future().wait();
    auto clear = std::async(std::launch::async, [&] {
        Pool().ClearPersonInfo();
        std::shared_ptr<CPersonInfor> none;
        return Pool().GetPersonById(none, 7);
    });
    // The outcome is kept and checked only after the release. Leaving the test before that would
    // hang, because the futures from std::async wait for their tasks when destroyed and the
    // query's task waits for the release.
    const bool clearedInTime = clear.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(clearedInTime) << "the cache waited for the server";
    // The lookup ran while the answer was still held back, so it must find nothing.
    EXPECT_FALSE(clear.get());
    EXPECT_EQ(query.get(), "Ann");
    std::shared_ptr<CPersonInfor> cached;
    // The answer came after the clearing and is filed all the same: clearing removes what is there
    // at that moment and does not cancel a query under way.
    ASSERT_TRUE(Pool().GetPersonById(cached, 7));
    EXPECT_EQ(cached->GetVal_person_full_name(), "Ann");
}

TEST_F(PersonnelPoolManagerTest, PreparingANewPersonAnnouncesEachStepAndTheOutcome) {
    fake->On(0, "GET", kPersonCodePath).Reply(FakeAnswer::Ok(R"({"PersonCode":"P-1"})"));
    fake->On(0, "GET", kIntelligentCodePath).Reply(FakeAnswer::Ok(R"({"PersonCode":"F-1"})"));
    fake->On(0, "GET", kCustomFieldsPath)
        .Reply(FakeAnswer::Ok(R"({"CustomFieldList":{"CustomField":[{"ID":4,"CustomFieldName":"Team"}]}})"));
    // Three notices make up one preparation: the code, the definitions, and the outcome of the
    // whole.
    StartAndWait([&] { Pool().AsynGetAllNecessaryParamBeforeUpPerson(); }, 3);
    EXPECT_EQ(notices.States(), (std::vector<int>{States::GET_PERSON_CODE_SUCCESS, States::GET_CUSTOM_FIELDS_SUCCESS,
                                                  States::PREPARE_SUCCESS}));
    EXPECT_EQ(notices.Notices()[0].person_code, "P-1");
    EXPECT_EQ(Pool().GetPersonCode(), "P-1");
    // The two null entries make the difference visible: appending would leave three entries,
    // replacing leaves one.
    std::vector<std::shared_ptr<Inventory::CCustomFieldInfor>> fields{nullptr, nullptr};
    Pool().GetCustomFields(fields);
    ASSERT_EQ(fields.size(), 1u) << "replaced, not appended";
    EXPECT_EQ(fields[0]->GetVal_name(), "Team");

    // The same three steps, with the code taken from the other address. The count goes from 3 to
    // 6.
    StartAndWait([&] { Pool().AsynGetAllNecessaryParamBeforeUpPersonFromIntelligent(); }, 6);
    EXPECT_EQ(Pool().GetPersonCode(), "F-1");
    // A step started on its own gives one notice and no outcome for a preparation, so the count
    // rises by one for each of these two calls.
    StartAndWait([&] { Pool().AsynGetPersonCode(); }, 7);
    StartAndWait([&] { Pool().AsynGetCustomFields(); }, 8);
    EXPECT_EQ(notices.States().back(), States::GET_CUSTOM_FIELDS_SUCCESS);
}

TEST_F(PersonnelPoolManagerTest, AFailedStepEndsThePreparationWithItsError) {
    fake->On(0, "GET", kPersonCodePath).Reply(FakeAnswer::Envelope(20, 71)).Reply(FakeAnswer::Ok(R"({"PersonCode":"P-2"})"));
    fake->On(0, "GET", kCustomFieldsPath).Reply(FakeAnswer::Envelope(20, 72));
    // Two notices instead of three: the failed code, then the failed preparation, with the
    // definitions skipped.
    StartAndWait([&] { Pool().AsynGetAllNecessaryParamBeforeUpPerson(); }, 2);
    EXPECT_TRUE(fake->RequestsTo(kCustomFieldsPath).empty()) << "no definitions without a code";
    // The second run gets its code and fails at the definitions, which adds three notices to the
    // first two.
    StartAndWait([&] { Pool().AsynGetAllNecessaryParamBeforeUpPerson(); }, 5);
    const auto seen = notices.Notices();
    EXPECT_EQ(notices.States(), (std::vector<int>{States::GET_PERSON_CODE_FAILED, States::PREPARE_FAILED,
                                                  States::GET_PERSON_CODE_SUCCESS, States::GET_CUSTOM_FIELDS_FAILED,
                                                  States::PREPARE_FAILED}));
    EXPECT_EQ(seen[0].error, std::make_tuple(1, 20, 71));
    // The closing notice repeats the error of the step that failed, so a listener that waits only
    // for the outcome still learns the reason.
    EXPECT_EQ(seen[1].error, seen[0].error);
    EXPECT_EQ(seen[4].error, std::make_tuple(1, 20, 72));
    // The code fetched in the second run is kept, although the preparation as a whole failed after
    // it.
    EXPECT_EQ(Pool().GetPersonCode(), "P-2");
}

TEST_F(PersonnelPoolManagerTest, AStartFromAnotherThreadWaitsForTheRunningOperation) {
    std::promise<void> requestArrived;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake->On(0, "GET", kPersonCodePath).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        requestArrived.set_value();
        // Keeps the manager's worker busy inside its request until the test releases it.
        released.wait();
        return FakeAnswer::Ok(R"({"PersonCode":"P-3"})");
    });
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({PersonJson(1, "Ann")}, 1));

    Pool().AsynGetPersonCode();
    // The worker must be inside the request before the second start is tried; otherwise the search
    // could come first.
    requestArrived.get_future().wait();
    std::atomic<bool> started{false};
    std::thread searcher([&] {
        Pool().SearchPersonsInfor(std::make_shared<CPersonnelPoolParam>());
        // Set only after the start call has returned, so while it is false the caller has not got
        // past that call.
        started = true;
    });
    // Gives the searcher time to reach the manager. If the thread is slow to begin, the flag is
    // false as well, so a busy machine cannot make the next check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(started) << "the second start waits for the first operation";
    release.set_value();
    searcher.join();
    EXPECT_TRUE(started);
    ASSERT_TRUE(notices.WaitFor(2));
    // The notices come in the order of the starts, because the search could begin only after the
    // code operation had ended.
    EXPECT_EQ(notices.States(), (std::vector<int>{States::GET_PERSON_CODE_SUCCESS, States::SEARCH_SUCCESS}));
}

// Three threads start operations while a fourth reads the stores, clears the cache and stops the
// manager. The test has no fixed order of events; it checks that each started operation ends in
// success and gives exactly one notice.
TEST_F(PersonnelPoolManagerTest, StartersReadersAndTheStopFromManyThreadsAtOnce) {
    fake->On(0, "GET", kPersonsPath).Reply(PersonListAnswer({PersonJson(1, "Ann"), PersonJson(2, "Bo")}, 2));
    // Serves ids 1 to 4 on sites 0 and 1, which covers each pair the threads can ask for.
    for (ID id = 1; id <= 4; ++id) {
        ServePerson(0, id, "P" + std::to_string(id));
        ServePerson(1, id, "R" + std::to_string(id));
    }
    constexpr int kRounds = 30;
    std::vector<std::thread> threads;
    threads.emplace_back([] {
        for (int i = 0; i < kRounds; ++i) {
            Pool().SearchPersonsInfor(std::make_shared<CPersonnelPoolParam>());
        }
    });
    threads.emplace_back([] {
        for (int i = 0; i < kRounds; ++i) {
            // The rounds go through id 1 on site 0, 2 on site 1, 3 on site 0 and 4 on site 1, and
            // then start again.
            Pool().QueryPersonById(1 + i % 4, i % 2, false);
        }
    });
    threads.emplace_back([] {
        for (int i = 0; i < kRounds; ++i) {
            Pool().QueryPersonByIdV2(1 + i % 4, i % 2, false);
            std::shared_ptr<CPersonInfor> out;
            // Runs on this thread beside the manager's worker, so the cache is used from both. It
            // gives no notice and is not part of the final count.
            Pool().QueryPersonbyIdSyn(out, 1 + i % 4, 1);
        }
    });
    threads.emplace_back([] {
        for (int i = 0; i < kRounds; ++i) {
            CPersonnelPoolManager::PersonList out;
            Pool().GetSearchResult(out);
            std::shared_ptr<CPersonInfor> person;
            Pool().GetPersonById(person, 1 + i % 4);
            // True in rounds 0, 10 and 20, so the manager is stopped three times while the other
            // threads keep starting operations.
            if (i % 10 == 0) {
                Pool().ClearPersonInfo();
                // A stop must let the running operation finish and must not prevent later starts;
                // an operation lost here would leave the final count short.
                Pool().UninitManager();
            }
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The same order as in TearDown: the count below is final only once the worker, the pool and
    // the notice loop have nothing left to do.
    Pool().UninitManager();
    ASSERT_TRUE(Keystone::CThreadPoolForSlowTask::Instance().WaitUntilIdle());
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    for (const NoticeStruct& notice : notices.Notices()) {
        EXPECT_EQ(notice.state, States::SEARCH_SUCCESS);
    }
    // Three starting calls in each of 30 rounds make 90 notices, whether a version-two query was
    // answered from the cache or by the server.
    EXPECT_EQ(notices.Notices().size(), 3u * kRounds);
}

}  // namespace
}  // namespace PersonsTest
