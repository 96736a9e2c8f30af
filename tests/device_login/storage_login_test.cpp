// Storage-server logins: the main login (synchronous and queued), the
// pending cap, the file-transfer session, cloud storage (unsupported), the
// runtime's name resolution and the logouts.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "LoginFixture.h"
#include "Resource/Entity/Physical/Login/StorageServerLoginData.h"
#include "support/LogCapture.h"

namespace DeviceLoginTest {
namespace {

using States = std::vector<int>;

Inventory::StorageServerStruct StorageRecord(ID id, const std::string& address = "10.0.0.8",
                                             Inventory::RecordServerType type = Inventory::RECORD_SERVER_STORAGE) {
    Inventory::StorageServerStruct record;
    record.id = id;
    record.workstation_id = Inventory::kHostWorkstationID;
    record.str_name = "archive " + std::to_string(id);
    record.record_server_type = type;
    record.struLoginParam = Description(id, address).login_param;
    record.struLoginParam.file_transfer_port = 9000;
    return record;
}

std::shared_ptr<Inventory::CLoginParam> Login(const std::string& address) {
    auto login = std::make_shared<Inventory::CLoginParam>();
    login->SetVal_strLoginAddress(address);
    login->SetVal_uLoginPort(kPort);
    login->SetVal_strUserName(kUser);
    login->SetVal_strUserPwd(kPassword);
    return login;
}

class StorageLoginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        Sim().SetDevice("10.0.0.8", kPort, SimDevice());
    }
    void TearDown() override {
        for (const CStorageServer::Ref& server : m_observed) {
            server->RemoveObserver(&notices);
        }
        m_observed.clear();
        LoginTest::TearDown();
    }

    CStorageServer::Ref Observed(const Inventory::StorageServerStruct& record) {
        CStorageServer::Ref server = Servers().CreateStorageServer(record);
        server->AddObserver(&notices);
        m_observed.push_back(server);
        return server;
    }

    CStorageNotices notices;

private:
    std::vector<CStorageServer::Ref> m_observed;
};

TEST_F(StorageLoginTest, ASynchronousLoginOpensOneSessionAndAnnouncesIt) {
    const CStorageServer::Ref server = Observed(StorageRecord(1));
    InventoryTest::LogCapture capture;
    Wren::Base::Error::ErrorCode err;
    EXPECT_EQ(server->Login(err), 0);
    EXPECT_EQ(server->Login(err), 0) << "a logged-in server hands back its session";
    EXPECT_TRUE(err.IsSuccess());
    EXPECT_EQ(Sim().LoginAttempts().size(), 1u);
    EXPECT_TRUE(server->IsNeedCycleLogin());
    EXPECT_TRUE(Cap().IsLogined(Inventory::CPhysicalResourceLoginManager::StorageServerKey(0, 1)));
    EXPECT_EQ(notices.States(), States{2});
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "[RequestLoginData]Try login recorde server address: 10.0.0.8"));
    EXPECT_TRUE(capture.Contains("ClientInventoryError", "Success login record server address: 10.0.0.8"));
    EXPECT_TRUE(capture.Contains(
        "ClientInventoryInfo", "[CStorageServer::SetLoginData] login server success, device id: 1, device ip: 10.0.0.8"));
    EXPECT_TRUE(capture.NoLineContains(kPassword));
}

TEST_F(StorageLoginTest, LoginFailuresAndTheRetryFlag) {
    struct Case {
        std::uint32_t sdkError;
        bool retried;
    };
    for (const Case c : {Case{153, false}, Case{1, false}, Case{2100, false}, Case{7, true}}) {
        SCOPED_TRACE(c.sdkError);
        auto refusing = SimDevice();
        refusing.forcedLoginError = c.sdkError;
        Sim().SetDevice("10.0.0.9", kPort, refusing);
        const ID id = 10 + c.sdkError;
        const CStorageServer::Ref server = Observed(StorageRecord(id, "10.0.0.9"));
        notices.Forget();

        Wren::Base::Error::ErrorCode err;
        EXPECT_EQ(server->Login(err), -1);
        EXPECT_EQ(err, Wren::Base::Error::ErrorCode(2, 1, static_cast<int>(c.sdkError)));
        EXPECT_EQ(notices.States(), States{}) << "a synchronous failure reports through err only";

        ASSERT_TRUE(server->AsyncLogin(true));
        ASSERT_TRUE(FlushLoginLoop());
        EXPECT_EQ(notices.States(), States{3});
        EXPECT_EQ(notices.All()[0]->GetVal_error_code_(),
                  Wren::Base::Error::ErrorCode(2, 1, static_cast<int>(c.sdkError)));
        EXPECT_EQ(server->IsNeedCycleLogin(), c.retried);
    }
}

TEST_F(StorageLoginTest, QueuedLoginsArePendingAtMostTwiceAndAlwaysCountedDown) {
    struct Case {
        const char* what;
        Inventory::RecordServerType type;
        bool logsIn;
    };
    const std::vector<Case> cases = {
        {"record server", Inventory::RECORD_SERVER_STORAGE, true},
        {"a type without a login", static_cast<Inventory::RecordServerType>(6), false},
    };
    ID id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CStorageServer::Ref server = Servers().CreateStorageServer(StorageRecord(++id, "10.0.0.8", c.type));
        {
            CLoginLoopGate gate;
            ASSERT_TRUE(gate.Holding());
            EXPECT_TRUE(server->AsyncLogin(false));
            EXPECT_TRUE(server->AsyncLogin(false));
            EXPECT_FALSE(server->AsyncLogin(false));
            EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(2, 20, 2114));
            EXPECT_TRUE(server->AsyncLogin(true));
        }
        ASSERT_TRUE(FlushLoginLoop());
        EXPECT_EQ(server->GetPendingLoginCount(), 0);
        EXPECT_EQ(server->IsLogin(), c.logsIn);
        if (!c.logsIn) {
            EXPECT_TRUE(server->AsyncLogin(false)) << "never refused for ever";
            ASSERT_TRUE(FlushLoginLoop());
        }
    }
    EXPECT_EQ(Sim().OpenSessionCount(), 1u);
}

TEST_F(StorageLoginTest, CloudStorageIsRefusedAsAFailureNeverAsALogin) {
    const CStorageServer::Ref server = Observed(StorageRecord(1, "10.0.0.8", Inventory::RECORD_SERVER_CLOUD_STORAGE));
    InventoryTest::LogCapture capture;
    Wren::Base::Error::ErrorCode err;
    server->LoginCloudStorage(err);
    EXPECT_EQ(err, Wren::Base::Error::ErrorCode(2, 20, 5));
    ASSERT_TRUE(server->AsyncLogin(false));
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_FALSE(server->IsLogin());
    EXPECT_FALSE(server->IsNeedCycleLogin());
    EXPECT_EQ(notices.States(), States{3});
    EXPECT_TRUE(Sim().LoginAttempts().empty());
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "[CloudStorageLoginData::RequestLoginData] Feature not support yet on Mac"));
}

TEST_F(StorageLoginTest, HostNamesResolveThroughTheRuntimeWithIpv6InFullColonHexForm) {
    ASSERT_TRUE(Hosts().SetAddresses("v6.site", {"fe80::1:2"}));
    ASSERT_TRUE(Hosts().SetAddresses("both.site", {"fe80::9", "10.4.0.4"}));
    ASSERT_TRUE(Hosts().SetAddresses("none.site", {}));
    Hosts().SetFailure("broken.site", 3);
    struct Case {
        const char* host;
        std::string attempted;  // empty: no SDK call
        Wren::Base::Error::ErrorCode err;
    };
    const std::vector<Case> cases = {
        {"v6.site", "fe80:0000:0000:0000:0000:0000:0001:0002", {}},
        {"both.site", "fe80:0000:0000:0000:0000:0000:0000:0009", {}},
        {"none.site", "", {2, 20, 2119}},
        {"broken.site", "", {2, 20, 2119}},
    };
    ID id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Sim().Reset();
        if (!c.attempted.empty()) {
            Sim().SetDevice(c.attempted, kPort, SimDevice());
        }
        const CStorageServer::Ref server = Servers().CreateStorageServer(StorageRecord(++id, c.host));
        Wren::Base::Error::ErrorCode err;
        server->Login(err);
        EXPECT_EQ(err, c.err);
        const auto attempts = Sim().LoginAttempts();
        if (c.attempted.empty()) {
            EXPECT_TRUE(attempts.empty());
        } else {
            ASSERT_EQ(attempts.size(), 1u);
            EXPECT_EQ(attempts[0].address, c.attempted);
        }
    }
    const std::vector<std::string> failed = Inventory::details::GetAddressByName("broken.site");
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(Wren::Base::Error::GetLastError(), Wren::Base::Error::ErrorCode(2, 27, 3));
    EXPECT_TRUE(Inventory::details::GetAddressByName("").empty());
}

TEST_F(StorageLoginTest, TheFileTransferSessionIsItsOwn) {
    Sim().SetDevice("10.0.0.8", 9000, SimDevice());
    const CStorageServer::Ref server = Observed(StorageRecord(1));
    Wren::Base::Error::ErrorCode err;
    EXPECT_EQ(server->LoginFileTransfer(err), 0);
    EXPECT_EQ(server->LoginFileTransfer(err), 0);
    EXPECT_EQ(Sim().LoginAttempts().size(), 1u);
    EXPECT_EQ(Sim().LoginAttempts()[0].port, 9000);
    EXPECT_FALSE(server->IsLogin()) << "the main session is another one";
    EXPECT_EQ(notices.States(), States{});

    server->LogoutFileTransfer(false);
    EXPECT_EQ(server->GetFileTransferUserID(), -1);
    EXPECT_EQ(Sim().OpenSessionCount(), 0u);
}

TEST_F(StorageLoginTest, LogoutIsPostedAheadOfQueuedWorkAndTheSessionGoesAtOnce) {
    const CStorageServer::Ref server = Observed(StorageRecord(1));
    Wren::Base::Error::ErrorCode err;
    ASSERT_EQ(server->Login(err), 0);
    notices.Forget();
    auto logoutsSeenByQueuedTask = std::make_shared<std::size_t>(99);
    {
        CLoginLoopGate gate;
        ASSERT_TRUE(Inventory::CMessageLoopForDeviceLogin::Instance().PostTask(Wren::Base::MakeTask(
            [logoutsSeenByQueuedTask] { *logoutsSeenByQueuedTask = Sim().Logouts().size(); })));
        server->Logout(true);
        EXPECT_FALSE(server->IsLogin());
        EXPECT_FALSE(Cap().IsLogined(Inventory::CPhysicalResourceLoginManager::StorageServerKey(0, 1)));
        EXPECT_TRUE(Sim().Logouts().empty()) << "the SDK logout waits for the loop";
    }
    ASSERT_TRUE(FlushLoginLoop());
    EXPECT_EQ(*logoutsSeenByQueuedTask, 1u) << "the logout ran ahead of the task queued before it";
    ASSERT_EQ(Sim().Logouts().size(), 1u);
    EXPECT_EQ(Sim().Logouts()[0].userId, 0);
    EXPECT_EQ(notices.States(), States{4});
}

// A server leaving the manager is logged out after it left the map, with no
// lock held: while its SDK logout blocks, lookups of other servers go on.
TEST_F(StorageLoginTest, ARemovedServersSlowLogoutDoesNotHoldUpLookups) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        ID site;
        std::function<void()> remove;  // takes the logged-in server 1 of `site` out
    };
    constexpr ID kRemoteSite = 3;
    const Case cases[] = {
        {"Deleted", Inventory::kHostWorkstationID, [] { EXPECT_TRUE(Servers().DeleteStorageServer(0, 1)); }},
        // One login-only server more than the recency list holds drops the
        // least recently used one, server 1.
        {"EvictedByTheNextRemoteLogin", kRemoteSite,
         [] {
             for (ID id = 2; id <= Inventory::CServerManager::kRemoteLoginCapacity + 1; ++id) {
                 Servers().SetServerLoginParam(Login("10.0.0.8"), kRemoteSite, id, Inventory::StorageMediaType{1});
             }
         }},
    };
    DevLinkSim::DeviceStruct slow = SimDevice();
    slow.logoutLatency = 3s;
    Sim().SetDevice("10.0.0.9", kPort, slow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Servers().UninitManager();
        ASSERT_TRUE(FlushLoginLoop());
        const std::size_t logoutsBefore = Sim().Logouts().size();
        Servers().SetServerLoginParam(Login("10.0.0.9"), c.site, 1, Inventory::StorageMediaType{1});
        const CStorageServer::Ref server = Servers().FindStorageServerByID(1, c.site);
        ASSERT_TRUE(server);
        Wren::Base::Error::ErrorCode err;
        ASSERT_GE(server->Login(err), 0) << err.ToString();
        ASSERT_TRUE(server->IsLogin());
        Observed(StorageRecord(50));

        std::thread removing(c.remove);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (Sim().LogoutsInProgress() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(Sim().LogoutsInProgress(), 1u);
        auto lookup = std::async(std::launch::async, [] { return Servers().FindStorageServerByID(50, 0); });
        const bool answeredDuringTheLogout =
            lookup.wait_for(1500ms) == std::future_status::ready && Sim().LogoutsInProgress() == 1;
        removing.join();
        EXPECT_TRUE(answeredDuringTheLogout) << "the lookup waited for the SDK logout";
        EXPECT_TRUE(lookup.get());
        EXPECT_FALSE(Servers().FindStorageServerByID(1, c.site));
        EXPECT_FALSE(server->IsLogin());
        EXPECT_EQ(Sim().Logouts().size(), logoutsBefore + 1);
    }
    Servers().UninitManager();
}

}  // namespace
}  // namespace DeviceLoginTest
