// The server entities: what each change of a storage, stream-media, audit
// or intelligent server stores, which notices it sends, and what it refuses.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DevLinkSDK/Simulator.h"
#include "Resource/Entity/Physical/Device/PhysicalInventory.h"
#include "ServersFixture.h"
#include "WrenBase/Error.h"
#include "support/LogCapture.h"

namespace PhysicalServersTest {
namespace {

using Inventory::CAuditSystemServer;
using Inventory::CIntelligentServer;
using Inventory::CStorageServer;
using Inventory::CStreamMediaServer;

// Drives single server entities through their setters and checks three things afterwards: the
// value stored, the state numbers the shared recorder heard, and the sessions closed on the device
// simulator. The fixtures build on CServersTest, which supplies Manager(), the recorder and the
// Heard, Forget and Reset helpers. A typical test attaches the recorder, calls Forget() so that
// earlier notices do not count, makes the change, reads the states and detaches the recorder.
// State numbers belong to their kind of server: 1 means disconnected for a storage server but
// online for an audit server.
class StorageServerTest : public CServersTest {
protected:
    void SetUp() override {
        CServersTest::SetUp();
        // The simulator is a singleton that outlives a test, so logouts recorded by an earlier
        // test would otherwise be counted by the checks on Logouts().
        DevLinkSim::CSimulator::Instance().Reset();
    }

    // A central storage server, observed, logged in with session 7.
    CStorageServer::Ref LoggedIn(const Inventory::StorageServerStruct& description) {
        // Forget() has to come last: it drops whatever creation and SetUserID announced, so a test
        // sees just the notices of its own change. The caller must remove the recorder from the
        // returned server.
        CStorageServer::Ref server = Manager().CreateStorageServer(description);
        server->AddObserver(&recorder);
        server->SetUserID(7);
        Forget();
        return server;
    }

    // Keeps the events tagged "storage" and reduces each to its state number, so {"storage", 5, 1}
    // becomes 5 and the manager's own events in the same journal drop out. The result of Heard()
    // is unused; it is called for its effect and must stay ahead of Select.
    std::vector<int> StorageStates() {
        Heard();
        return recorder.journal.Select([](const Event& e) { return std::get<0>(e) == "storage"; },
                                       [](const Event& e) { return std::get<1>(e); });
    }
};

TEST_F(StorageServerTest, ARenameSendsOneNoticeAndKeepsTheOpenSession) {
    // Created before the server, so the password check at the end also covers lines logged while
    // the server is created and logged in.
    InventoryTest::LogCapture capture;
    auto server = LoggedIn(Storage(1, "archive", "secret-one"));
    auto renamed = Storage(1, "vault", "secret-one");
    renamed.userID = -1;  // as every downloaded description says
    EXPECT_TRUE(server->ModifyBasicInfo(renamed));

    EXPECT_EQ(StorageStates(), std::vector<int>{5});
    const auto notices = recorder.storageNotices.Events();
    // One notice carries the whole description: the new name together with the address that did
    // not change.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].strName, "vault");
    EXPECT_EQ(notices[0].struLoginParam.strLoginAddress, "10.0.0.1");
    EXPECT_EQ(server->GetName(), "vault");
    EXPECT_EQ(server->GetUserID(), 7) << "a description never closes or forgets the live session";
    // The entity still storing 7 is not enough; the device side must not have seen a logout
    // either.
    EXPECT_TRUE(DevLinkSim::CSimulator::Instance().Logouts().empty());
    EXPECT_TRUE(capture.NoLineContains("secret-one"));
    server->RemoveObserver(&recorder);
}

// Compares the description fields that end a session with those that do not. Address, port, user
// name and password send 4 and then 5 and reset the user ID to -1; login mode and file-transfer
// port send nothing.
TEST_F(StorageServerTest, WhatAChangedDescriptionSends) {
    struct Case {
        const char* what;
        std::function<void(Inventory::StorageServerStruct&)> change;
        std::vector<int> states;
        bool loggedOut;
    };
    const std::vector<Case> cases = {
        {"password", [](auto& d) { d.struLoginParam.strUserPwd = "other"; }, {4, 5}, true},
        {"address", [](auto& d) { d.struLoginParam.strLoginAddress = "10.9.9.9"; }, {4, 5}, true},
        {"port", [](auto& d) { d.struLoginParam.uLoginPort = 8001; }, {4, 5}, true},
        {"user name", [](auto& d) { d.struLoginParam.strUserName = "other"; }, {4, 5}, true},
        {"login mode", [](auto& d) { d.struLoginParam.enumLoginMode = Inventory::LOGIN_MODE_DYNAMIC_DOMAIN; }, {},
         false},
        {"file-transfer port", [](auto& d) { d.struLoginParam.file_transfer_port = 9001; }, {}, false},
        {"file-transfer port and name",
         [](auto& d) {
             // The name alone accounts for the single 5, so the port adds no notice even when it
             // arrives with a change that is announced.
             d.struLoginParam.file_transfer_port = 9001;
             d.str_name = "vault";
         },
         {5},
         false},
        {"nothing", [](auto&) {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = LoggedIn(Storage(1));
        // Starts as an equal copy of what the server holds, so the one edit made by the case is
        // the whole difference that ModifyBasicInfo sees.
        auto changed = Storage(1);
        c.change(changed);
        EXPECT_TRUE(server->ModifyBasicInfo(changed));
        EXPECT_EQ(StorageStates(), c.states);
        EXPECT_EQ(server->GetUserID(), c.loggedOut ? -1 : 7);
        // Checked for every row: the two file-transfer rows must read back 9001, which shows that
        // the port is stored even where no state is sent.
        EXPECT_EQ(server->GetLoginParam()->GetVal_file_transfer_port(), changed.struLoginParam.file_transfer_port);
        server->RemoveObserver(&recorder);
        // Without this the next round's CreateStorageServer would find server 1 still held and
        // modify it, so the case would start from the previous case's values.
        Reset();
    }
}

// Runs the same password change on two record server types. The NVR sub-system keeps its password
// and session 7 and stays silent; the ordinary server takes the password, drops to -1 and sends 4.
TEST_F(StorageServerTest, APartialLoginChangeLeavesTheTokenCredentialsOfAnNvrSubsystemAlone) {
    for (const auto type : {Inventory::RECORD_SERVER_NVR_SUBSYSTEM, Inventory::RECORD_SERVER_STORAGE}) {
        SCOPED_TRACE(type);
        auto description = Storage(1);
        description.record_server_type = type;
        auto server = LoggedIn(description);
        // Copied from the server's own login, so the password is the one field that differs.
        auto login = std::make_shared<Inventory::CLoginParam>(description.struLoginParam);
        login->SetVal_strUserPwd("new-password");
        // The false asks for a partial change; the test of the full change passes true. Only a
        // login is handed over here, so the state 5 of a changed description does not follow.
        server->SetLoginParam(login, false);

        const bool nvr = type == Inventory::RECORD_SERVER_NVR_SUBSYSTEM;
        EXPECT_EQ(server->GetLoginParam()->GetVal_strUserPwd(), nvr ? "store-pw" : "new-password");
        EXPECT_EQ(server->GetUserID(), nvr ? 7 : -1);
        EXPECT_EQ(StorageStates(), nvr ? std::vector<int>{} : std::vector<int>{4});
        server->RemoveObserver(&recorder);
        Reset();
    }
}

TEST_F(StorageServerTest, AFullLoginChangeTakesEveryFieldButOnlySessionFieldsLogOut) {
    auto server = LoggedIn(Storage(1));
    Inventory::LoginParam next = Storage(1).struLoginParam;
    // Neither the login server ID nor the TLS flag identifies the open session, so both can be
    // taken while user ID 7 stays valid.
    next.strLoginServerID = "srv-1";
    next.enable_tls = true;
    server->SetLoginParam(std::make_shared<Inventory::CLoginParam>(next), true);
    EXPECT_EQ(server->GetLoginParam()->GetVal_strLoginServerID(), "srv-1");
    EXPECT_EQ(server->GetUserID(), 7);

    // The same object is reused, so the port is now the one difference from what the server holds,
    // and it is enough to log out.
    next.uLoginPort = 8100;
    server->SetLoginParam(std::make_shared<Inventory::CLoginParam>(next), true);
    EXPECT_EQ(server->GetUserID(), -1);
    EXPECT_EQ(server->GetPort(), 8100);
    EXPECT_TRUE(server->IsNeedCycleLogin());
    // A null login is ignored. The state list read next covers all three calls, and its single 4
    // comes from the port change.
    server->SetLoginParam(nullptr, true);
    EXPECT_EQ(StorageStates(), std::vector<int>{4});
    server->RemoveObserver(&recorder);
}

// A notice needs a real transition. The server starts disconnected, so true, true, false, false,
// true gives 0, 1, 0: the first true counts and both repeats are silent.
TEST_F(StorageServerTest, ConnectedStateIsAnnouncedOnlyWhenItChanges) {
    auto server = LoggedIn(Storage(1));
    for (const bool connected : {true, true, false, false, true}) {
        server->SetConnectedStatus(connected);
    }
    EXPECT_EQ(StorageStates(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(server->bIsConnected());
    server->RemoveObserver(&recorder);
}

TEST_F(StorageServerTest, ARecordServersConnectedStateReachesThePhysicalInventory) {
    using PhysicalState = Inventory::PhysicalInventoryObserverStates;
    // Observes the physical inventory, a separate singleton, and puts the workstation ID into the
    // event's tag. Server 3 of site 0 going online is journalled as "physical 0", the state and 3.
    class CPhysicalNotices : public Inventory::CPhysicalInventoryObserver {
    public:
        void UpdatePhysicalInventoryState(const Param& param) override {
            journal.Add({"physical " + std::to_string(param->GetVal_workstation_id()), param->GetVal_enumState(),
                         param->GetVal_resource_id()});
        }
        InventoryTest::CEventJournal<Event> journal;
    };
    struct Case {
        const char* what;
        Inventory::RecordServerType type;
        Events physical;
    };
    // The record server type decides whether the physical inventory is told. All three types still
    // send 0 and 1 to the entity's own observers.
    const Case cases[] = {
        {"record server",
         Inventory::RECORD_SERVER_STORAGE,
         {{"physical 0", PhysicalState::STORAGE_SERVER_ONLINE, 3}, {"physical 0", PhysicalState::STORAGE_SERVER_OFFLINE, 3}}},
        {"cloud storage", Inventory::RECORD_SERVER_CLOUD_STORAGE, {}},
        {"NVR sub-system", Inventory::RECORD_SERVER_NVR_SUBSYSTEM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new observer for each case starts with an empty journal, so no events carry over from
        // the type tested before.
        CPhysicalNotices physical;
        ASSERT_TRUE(Inventory::CPhysicalInventory::Instance().AddObserver(&physical));
        auto description = Storage(3);
        description.record_server_type = c.type;
        auto server = LoggedIn(description);
        server->SetConnectedStatus(true);
        // The repeat must be silent in both places: the physical journal expects one online and
        // one offline event, not two online ones.
        server->SetConnectedStatus(true);
        server->SetConnectedStatus(false);
        EXPECT_EQ(StorageStates(), (std::vector<int>{0, 1})) << "the entity's own notices";
        // The observer is a local object registered with a singleton, so it has to be removed
        // before it goes out of scope or the inventory would keep a dangling pointer.
        Inventory::CPhysicalInventory::Instance().RemoveObserver(&physical);
        EXPECT_EQ(physical.journal.Events(), c.physical);
        server->RemoveObserver(&recorder);
        Reset();
    }
}

// Shows that destruction closes a session even when Logout() no longer can. The inner block
// matters: Reset() gives up the manager's reference, the closing brace gives up the test's, and
// the simulator is asked after that.
TEST_F(StorageServerTest, ADestroyedServerClosesTheSessionItStillHeld) {
    {
        auto server = LoggedIn(Storage(1));
        server->RemoveObserver(&recorder);
        server->MarkNotAlive();
        server->Logout(false);
        EXPECT_EQ(server->GetUserID(), 7) << "a dead entity refuses Logout";
        Reset();  // drops the manager's reference
    }
    const auto logouts = DevLinkSim::CSimulator::Instance().Logouts();
    // Exactly one logout: the refused call reached no device, and destruction closed session 7
    // once.
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].userId, 7);
}

// ---- Stream-media servers ---------------------------------------------------

class StreamMediaServerTest : public CServersTest {
protected:
    void SetUp() override {
        CServersTest::SetUp();
        server = Manager().CreateStreamMediaServer(StreamMedia(4));
        server->AddObserver(&recorder);
        Forget();
    }
    // The reverse of SetUp: the recorder is detached and the test's reference dropped before the
    // base fixture cleans up, so the member does not keep the server alive through that step.
    void TearDown() override {
        server->RemoveObserver(&recorder);
        server = nullptr;
        CServersTest::TearDown();
    }
    std::vector<int> States() {
        Heard();
        return recorder.journal.Select([](const Event& e) { return std::get<0>(e) == "sms"; },
                                       [](const Event& e) { return std::get<1>(e); });
    }
    CStreamMediaServer::Ref server;
};

TEST_F(StreamMediaServerTest, ModifyBasicInfoStoresWhatDiffersAndRefusesAnUnusableAddress) {
    struct Case {
        const char* what;
        std::string name;
        std::string address;
        std::uint16_t port;
        bool result;
        std::vector<int> states;
    };
    const std::vector<Case> cases = {
        {"unchanged", "relay", "10.2.0.4", 554, true, {}},
        {"port only", "relay", "10.2.0.4", 8554, true, {2}},
        {"name only", "edge", "10.2.0.4", 8554, true, {2}},
        {"address and port", "edge", "10.2.0.5", 554, true, {2}},
        {"port 0", "x", "10.2.0.6", 0, false, {}},
        {"no address", "x", "", 554, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last error outlives a call, so it is cleared for each row; otherwise the expected 0
        // after a success could not be told from a leftover 3.
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode());
        EXPECT_EQ(server->ModifyBasicInfo(c.name, c.address, c.port), c.result);
        EXPECT_EQ(States(), c.states);
        const auto error = Wren::Base::Error::GetLastError();
        EXPECT_EQ(error.GetSubError(), c.result ? 0 : 3);
        if (!c.result) {
            EXPECT_EQ(error.GetMainError(), 20);
            EXPECT_EQ(error.GetSubSystemErrorCode(), 2);
        }
        Forget();
    }
    // These are the values of the last accepted row. The refused rows carried the name "x", and
    // even that valid field was not stored.
    EXPECT_EQ(server->GetName(), "edge");
    EXPECT_EQ(server->GetAddress(), "10.2.0.5");
    EXPECT_EQ(server->GetPort(), 554);
}

TEST_F(StreamMediaServerTest, NetworkStateAndProtocolAreAnnouncedWhenTheyChange) {
    server->SetNetState(true);
    server->SetNetState(true);
    server->SetNetState(false);
    server->ModifyProtocolType(static_cast<Inventory::Stream::ProtocolType>(2));
    server->ModifyProtocolType(static_cast<Inventory::Stream::ProtocolType>(2));
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 3}));
    // From here the setter is refused. The journal is not cleared, so the unchanged list of three
    // states means no new notice, and GetNetState() shows that the value was not stored either.
    server->MarkNotAlive();
    server->SetNetState(true);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(server->GetNetState());
}

// ---- Audit servers ------------------------------------------------------------

class AuditServerTest : public CServersTest {
protected:
    std::vector<int> States() {
        Heard();
        return recorder.journal.Select([](const Event& e) { return std::get<0>(e) == "audit"; },
                                       [](const Event& e) { return std::get<1>(e); });
    }
};

TEST_F(AuditServerTest, NetworkStateSequenceAndWhatModifyBasicInfoTakes) {
    auto server = Manager().CreateAuditSystemServer(Audit(6));
    server->AddObserver(&recorder);
    server->SetNetState(true);
    server->SetNetState(true);
    server->SetNetState(false);
    EXPECT_EQ(States(), (std::vector<int>{1, 2}));
    Forget();

    // The last SetNetState left the server offline, so the online field is a real change. It is
    // announced as 1, just as SetNetState(true) is, with no 3 for the description.
    auto online = Audit(6, "audit", true);  // unchanged but for the online field
    online.wan_address = "203.0.113.6";
    online.wan_port = 8443;
    EXPECT_TRUE(server->ModifyBasicInfo(online));
    EXPECT_EQ(States(), std::vector<int>{1});
    EXPECT_EQ(server->GetWanAddress(), "") << "the WAN pair is not taken";
    Forget();

    auto renamed = Audit(6, "journal", true);
    // The sum is 74979, and its low 16 bits are 9443 again, so the one remaining difference is the
    // name and a single 3 is sent.
    renamed.port = 0x10000 + 9443;  // the entity uses the low 16 bits: unchanged
    EXPECT_TRUE(server->ModifyBasicInfo(renamed));
    EXPECT_EQ(States(), std::vector<int>{3});
    EXPECT_EQ(server->GetPort(), 9443);
    Forget();

    // Name and online flag differ too, so a partly applied description would show up as a notice
    // or as an offline server.
    auto unusable = Audit(6, "x", false);
    unusable.port = 0;
    EXPECT_FALSE(server->ModifyBasicInfo(unusable));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 3);
    EXPECT_EQ(States(), std::vector<int>{});
    EXPECT_TRUE(server->GetNetState()) << "a refused description changes nothing";
    server->RemoveObserver(&recorder);
}

TEST_F(AuditServerTest, AServerBuiltFromValuesKnowsItsSiteAndIsOffline) {
    // Built without the manager. The site comes first and the server ID second, both plain
    // numbers, so the two getters below guard against a swap.
    CAuditSystemServer::Ref server(new CAuditSystemServer(5, 9, "guid-9", "journal", "10.4.0.9", 9443));
    EXPECT_EQ(server->GetWorkStationID(), 5u);
    EXPECT_EQ(server->GetID(), 9u);
    EXPECT_EQ(server->GetGuid(), "guid-9");
    EXPECT_EQ(server->GetPort(), 9443);
    EXPECT_FALSE(server->GetNetState());
}

// ---- Intelligent servers ------------------------------------------------------

class IntelligentServerTest : public CServersTest {};

TEST_F(IntelligentServerTest, OnlyANewNameOrKindIsAnnounced) {
    Manager().CreateIntelligentServer(Intelligent(3, 1, 2));
    auto server = Manager().FindIntelligentServerByID(3);
    ASSERT_TRUE(server);
    server->AddObserver(&recorder);
    Forget();

    auto relogin = Intelligent(3, 1, 2);
    // Password and online state are stored but not announced. The check uses the whole journal
    // rather than a filtered list, so the manager must be silent as well.
    relogin.login_param.strUserPwd = "analytics-pw";
    relogin.online = true;
    EXPECT_TRUE(server->ModifyBasicInfo(relogin));
    EXPECT_EQ(Heard(), Events{});
    EXPECT_TRUE(server->IsOnline());
    EXPECT_EQ(server->GetLoginParam()->GetVal_strUserPwd(), "analytics-pw");

    // Each description differs from the one before in one value: the name, then the type from 1 to
    // 2, then the sub type from 2 to 5. That gives three notices, all with state 1 and server ID
    // 3.
    for (const auto& changed : {Intelligent(3, 1, 2, "faces"), Intelligent(3, 2, 2, "faces"),
                                Intelligent(3, 2, 5, "faces")}) {
        EXPECT_TRUE(server->ModifyBasicInfo(changed));
    }
    EXPECT_EQ(Heard(), (Events{{"intelligent", 1, 3}, {"intelligent", 1, 3}, {"intelligent", 1, 3}}));
    EXPECT_EQ(server->GetServerSubType(), 5);
    server->RemoveObserver(&recorder);
}

// The library GUIDs are not part of a description, so a rename must leave them alone. A group
// without an entry reads as an empty string, and setting a group again replaces its GUID.
TEST_F(IntelligentServerTest, FaceMatchLibrariesAreRecordedPerGroupAndSurviveADescription) {
    CIntelligentServer::Ref server(new CIntelligentServer(Intelligent(3, 1, 1)));
    server->SetGroupFaceMatchLibGUID(7, "lib-7");
    server->SetGroupStrangerLibGUID("strangers");
    server->ModifyBasicInfo(Intelligent(3, 1, 1, "renamed"));
    EXPECT_EQ(server->GetGroupFaceMatchLibGUID(7), "lib-7");
    EXPECT_EQ(server->GetGroupFaceMatchLibGUID(8), "");
    EXPECT_EQ(server->GetStrangerLibGUID(), "strangers");
    server->SetGroupFaceMatchLibGUID(7, "lib-7b");
    EXPECT_EQ(server->GetGroupFaceMatchLibGUID(7), "lib-7b");
}

}  // namespace
}  // namespace PhysicalServersTest
