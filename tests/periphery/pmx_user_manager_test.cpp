// The users download against the simulated server: paging, the one terminal
// notice, and failures that must not pass for success.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Download/WebServiceComm/WebServicePaging.h"
#include "Keystone/ThreadPoolForFastTask.h"
#include "PeripheryServer.h"
#include "Resource/User/PmxUserManager.h"
#include "central_sim/Endpoints.h"
#include "support/LogCapture.h"
#include "support/NotifyLoop.h"

namespace PeripheryTest {
namespace {

using Inventory::CPmxUserManager;
using Inventory::IPmxUserObserverParam;

// Runs whole user downloads against the simulated server and checks the pages requested, the users
// kept and the single notice that ends each run. The fixture puts users on the server, starts the
// download, waits for the worker pool and then the notify loop, and only then reads the recorder
// and the user manager. Failures are provoked by faults placed on the users path, some of them for
// one page. The last tests hand answer texts straight to the parser, without a server. The
// recorder copies each notice under a lock, as notices are delivered outside the test body.
class CNoticeRecorder : public Inventory::IPmxUserObserver {
public:
    void UpdatePmxUserState(const Param& param) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(*param->GetDataPtr());
    }
    std::vector<IPmxUserObserverParam> Notices() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }

private:
    // Mutable because Notices is const but must still lock while it copies the list.
    mutable std::mutex m_mutex;
    std::vector<IPmxUserObserverParam> m_notices;
};

// The permission follows from the id so that a test can foretell it: user 5 is named "user5" and
// gets 5 % 3 = 2.
std::string UserRecord(int id) {
    return R"({"ID":)" + std::to_string(id) + R"(,"Name":"user)" + std::to_string(id) +
           R"(","PTZControlPemission":)" + std::to_string(id % 3) + "}";
}

class PmxUserManagerTest : public CServerFixture {
protected:
    // The user manager outlives each test, so the list and the downloaded flag left by an earlier
    // one are cleared before the recorder is added.
    void SetUp() override {
        CServerFixture::SetUp();
        CPmxUserManager::Instance().SetPmxUsers({});
        CPmxUserManager::Instance().SetDownloaded(false);
        CPmxUserManager::Instance().AddObserver(&recorder);
    }
    void TearDown() override {
        // The manager holds a plain pointer to the recorder, which dies with the fixture, so it
        // has to be removed here.
        CPmxUserManager::Instance().RemoveObserver(&recorder);
        CServerFixture::TearDown();
    }

    void AddUsers(int count) {
        std::vector<std::string> records;
        for (int id = 1; id <= count; ++id) {
            records.push_back(UserRecord(id));
        }
        AddRecords(CentralSim::UserViewRecordTypes::kUser, records);
    }

    // Runs one download to its end and every notice it queued; a download
    // of every page a limit allows takes long under a sanitizer.
    void Download(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        ASSERT_TRUE(CPmxUserManager::Instance().StartDownLoadPmxUser());
        // The pool must be idle before the notify loop is flushed. Flushed earlier, the loop could
        // run dry before the download has queued its final notice, and the test would find none.
        ASSERT_TRUE(Keystone::CThreadPoolForFastTask::Instance().WaitUntilIdle(limit));
        ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    }

    static Inventory::PmxUserList Users() {
        Inventory::PmxUserList users;
        CPmxUserManager::Instance().GetPmxUsers(users);
        return users;
    }

    // Also checks the form of each request on the way. The fallbacks given to GetInt, 0 and -1,
    // differ from the expected 500 and 0, so a missing field fails too.
    std::vector<int> RequestedPages() {
        std::vector<int> pages;
        for (const auto& entry : Requests(CPmxUserManager::kUsersPath)) {
            pages.push_back(entry.page);
            EXPECT_EQ(entry.method, "GET");
            EXPECT_EQ(CentralSim::GetInt(*entry.body, "/UsersRequest/PageSize", 0), 500);
            EXPECT_EQ(CentralSim::GetInt(*entry.body, "/UsersRequest/SearchCriteria/MiniInfo", -1), 0);
        }
        return pages;
    }

    static void ExpectOneNotice(const std::vector<IPmxUserObserverParam>& notices, int state, int subSystem,
                                int mainError, int subError) {
        // Stops here on any other count, since the lines below read the first notice. Both a
        // missing notice and a second one are failures.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].enumState, state);
        EXPECT_EQ(notices[0].stru_error_code.GetSubSystemErrorCode(), subSystem);
        EXPECT_EQ(notices[0].stru_error_code.GetMainError(), mainError);
        EXPECT_EQ(notices[0].stru_error_code.GetSubError(), subError);
    }

    CNoticeRecorder recorder;
};

TEST_F(PmxUserManagerTest, TwelveHundredUsersComeInThreePagesInOrderWithOneFinish) {
    AddUsers(1200);
    Download();

    // 1200 users at 500 a page make pages of 500, 500 and 200.
    EXPECT_EQ(RequestedPages(), (std::vector<int>{1, 2, 3}));
    const auto users = Users();
    ASSERT_EQ(users.size(), 1200u);
    // Ids were given from 1 upwards, so index i must hold id i + 1; a page lost, repeated or added
    // out of order breaks this. The assert ends the test at the first mismatch.
    for (std::size_t i = 0; i < users.size(); ++i) {
        ASSERT_EQ(users[i]->GetVal_m_userID(), static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(users[4]->GetVal_m_strUsername(), "user5");
    EXPECT_EQ(users[4]->GetVal_ptz_control_perm(), 2);
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FINISH, 1, -1, -1);
    EXPECT_TRUE(CPmxUserManager::Instance().IsDownloaded());
}

TEST_F(PmxUserManagerTest, FiveHundredUsersTakeOnePage) {
    AddUsers(500);
    Download();
    // A full page is no reason by itself to ask for another: the 500 users received already match
    // the total, so page 2 is not requested.
    EXPECT_EQ(RequestedPages(), (std::vector<int>{1}));
    EXPECT_EQ(Users().size(), 500u);
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FINISH, 1, -1, -1);
}

TEST_F(PmxUserManagerTest, NoUsersAtAllIsAFinishedDownloadWithAnEmptyList) {
    Download();
    // One request is still needed, because the total is known only from an answer. An empty list
    // then counts as downloaded, unlike the empty list after a failure.
    EXPECT_EQ(RequestedPages(), (std::vector<int>{1}));
    EXPECT_TRUE(Users().empty());
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FINISH, 1, -1, -1);
    EXPECT_TRUE(CPmxUserManager::Instance().IsDownloaded());
}

TEST_F(PmxUserManagerTest, AnErrorEnvelopeIsAFailureNotAnEmptySuccess) {
    AddUsers(1200);
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kErrorEnvelope;
    fault.path = CPmxUserManager::kUsersPath;
    // Page 1 succeeds and page 2 gets the error, so the test covers a download that breaks off
    // halfway. The module 20 and code 4006 set below must turn up unchanged in the notice and in
    // the log.
    fault.page = 2;
    fault.errorModule = 20;
    fault.errorCode = 4006;
    server->Faults().Add(fault);
    InventoryTest::LogCapture capture;

    Download();

    // Page 3 is not requested after the error, though 1200 users would need it. The 500 users of
    // page 1 remain, so a filled list does not prove a complete download; the downloaded flag has
    // to be asked.
    EXPECT_EQ(RequestedPages(), (std::vector<int>{1, 2}));
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FAIL, 1, 20, 4006);
    EXPECT_FALSE(CPmxUserManager::Instance().IsDownloaded());
    EXPECT_EQ(Users().size(), 500u);  // the first page stays
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "[MainError: 20],[SubError: 4006]"));
}

TEST_F(PmxUserManagerTest, AnEmptyAnswerSendsOneFailureOnly) {
    AddUsers(700);
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kEmptyBody;
    fault.path = CPmxUserManager::kUsersPath;
    // 700 users need a second page, so the empty answer comes while 200 are still outstanding.
    fault.page = 2;
    server->Faults().Add(fault);
    InventoryTest::LogCapture capture;

    Download();

    // An empty body cannot carry error codes, so 20 and 2002 are supplied by the client side.
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FAIL, 1, 20, 2002);
    EXPECT_FALSE(CPmxUserManager::Instance().IsDownloaded());
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "[CPmxUserDownTask] failed, strRawData empty"));
}

TEST_F(PmxUserManagerTest, ATransportFailureOnTheFirstPageLeavesNothing) {
    AddUsers(10);
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kRefuse;
    fault.path = CPmxUserManager::kUsersPath;
    fault.persistent = true;  // the transport may retry a closed connection
    server->Faults().Add(fault);

    Download();

    const auto notices = recorder.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].enumState, IPmxUserObserverParam::USER_DOWNLOAD_FAIL);
    // The exact transport code is left open. What matters is that it is not 0 and that the
    // subsystem is not 1, the one used for failures found in an answer, so that the two kinds can
    // be told apart.
    EXPECT_NE(notices[0].stru_error_code.GetSubError(), 0);
    EXPECT_NE(notices[0].stru_error_code.GetSubSystemErrorCode(), 1);
    EXPECT_FALSE(CPmxUserManager::Instance().IsDownloaded());
    EXPECT_TRUE(Users().empty());
}

TEST_F(PmxUserManagerTest, AServerThatIgnoresThePageIndexEndsInAFailureNotAnEndlessLoop) {
    AddUsers(1200);
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kIgnorePageIndex;
    fault.path = CPmxUserManager::kUsersPath;
    fault.persistent = true;
    server->Faults().Add(fault);

    Download();

    // Page 2 brings the users of page 1 again. The total of 1200 would never be reached this way,
    // so the download gives up after the second request because nobody new arrived.
    EXPECT_EQ(RequestedPages(), (std::vector<int>{1, 2}));
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FAIL, 1, 20, 2003);
    EXPECT_FALSE(CPmxUserManager::Instance().IsDownloaded());
}

TEST_F(PmxUserManagerTest, AServerSendingNewUsersForEverStopsAtThePageLimit) {
    AddUsers(10);
    CentralSim::FaultStruct fault;
    fault.kind = CentralSim::FaultKind::kEndlessPages;  // full pages of new ids, a total of 2^31-1
    fault.path = CPmxUserManager::kUsersPath;
    fault.persistent = true;
    server->Faults().Add(fault);

    // Neither of the other stops applies here: each page has new users, and the total of
    // 2147483647 would take over four million pages. The page limit alone ends the run, which
    // needs more than the default ten seconds.
    Download(std::chrono::seconds(240));

    const std::vector<int> pages = RequestedPages();
    // Taken from the same page size as the download, so the test follows if that size changes.
    const int limit = Inventory::details::MaxPagesFor(CPmxUserManager::kPageSize);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(limit)) << "asked up to its hard limit, and no further";
    EXPECT_EQ(pages.back(), limit);
    ExpectOneNotice(recorder.Notices(), IPmxUserObserverParam::USER_DOWNLOAD_FAIL, 1, 20, 2003);
    EXPECT_FALSE(CPmxUserManager::Instance().IsDownloaded());
}

struct SessionCase {
    const char* name;
    const char* sessions;  // the OnlineSession array
    bool online;
};

class PmxUserSessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(PmxUserSessionTest, TheFirstSessionOfClientTypeOneDecides) {
    // The case's session array is set into an answer with one user. The closing text ends, in
    // order, the session list, the user, the user array, the user list, the data, the response
    // status and the whole object.
    const std::string text = std::string(R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":{"UserList":)"
                                         R"({"TotalNum":1,"User":[{"ID":8589934593,"Name":"u",)"
                                         R"("OnlineSessionList":{"OnlineSession":)") +
                             GetParam().sessions + "}}]}}}}";
    // Starts at -1 so that the 0 expected below must have been written by the parser.
    int mainError = -1;
    int subError = -1;
    Inventory::PmxUserList users;
    Inventory::PmxUserParam param;
    ASSERT_TRUE(Inventory::PawRawPmxUserInfo(mainError, subError, users, param, text));
    EXPECT_EQ(subError, 0);
    EXPECT_EQ(param.total, 1);
    // After a good answer the parameter already names the next page to ask for.
    EXPECT_EQ(param.page_index, 2);
    ASSERT_EQ(users.size(), 1u);
    // The id is 2^33 + 1; cut to 32 bits anywhere on the way it would read as 1.
    EXPECT_EQ(users[0]->GetVal_m_userID(), 8589934593LL);
    EXPECT_EQ(users[0]->GetVal_b_cs_online(), GetParam().online);
}

// Clients of another type do not count: three of type 2 leave the user offline, with or without a
// type 1 entry of 0 clients. A type 1 entry must have clients for the user to be online.
INSTANTIATE_TEST_SUITE_P(
    Cases, PmxUserSessionTest,
    ::testing::Values(
        SessionCase{"TypeOneWithClients", R"([{"OnlineClientType":1,"OnlineClientNum":2}])", true},
        SessionCase{"TypeOneWithoutClientsAfterTypeTwo",
                    R"([{"OnlineClientType":2,"OnlineClientNum":3},{"OnlineClientType":1,"OnlineClientNum":0}])",
                    false},
        SessionCase{"OnlyTypeTwo", R"([{"OnlineClientType":2,"OnlineClientNum":3}])", false},
        SessionCase{"NoSessions", "[]", false}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

TEST(PmxUserParseTest, AnAnswerThatIsNotJsonReadsAsAFailedEnvelope) {
    int mainError = 0;
    int subError = 0;
    Inventory::PmxUserList users;
    Inventory::PmxUserParam param;
    // The parser returns true even for text that is not JSON, so a caller must look at the error
    // codes and not just the return value. Both start at 0 here, which shows that the -1 is
    // written by the call.
    ASSERT_TRUE(Inventory::PawRawPmxUserInfo(mainError, subError, users, param, "<html>"));
    EXPECT_EQ(mainError, -1);
    EXPECT_EQ(subError, -1);
    EXPECT_EQ(param.total, -1);
    EXPECT_TRUE(users.empty());
}

}  // namespace
}  // namespace PeripheryTest
