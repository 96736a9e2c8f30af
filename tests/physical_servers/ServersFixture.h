#pragma once
// The server manager emptied before and after each test, and one observer of
// the manager and of every server kind that journals what it hears.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "Resource/ServerManager.h"
#include "support/EventJournal.h"
#include "support/NotifyLoop.h"

namespace PhysicalServersTest {

using Inventory::ID;

// (source, state, server id): source is "manager", "storage", "sms",
// "intelligent" or "audit".
using Event = std::tuple<std::string, int, ID>;
using Events = std::vector<Event>;

class CRecorder : public Inventory::CServerManagerObserver,
                  public Inventory::CStorageServerObserver,
                  public Inventory::CStreamMediaServerObserver,
                  public Inventory::CIntelligentServerObserver,
                  public Inventory::CAuditSystemServerObserver {
public:
    void UpdateServerManagerState(const Inventory::CServerManagerObserver::Param& p) override {
        journal.Add({"manager", p->GetVal_enumState(), p->GetVal_idStorageServer()});
    }
    void UpdateStorageServerState(const Inventory::CStorageServerObserver::Param& p) override {
        journal.Add({"storage", p->GetVal_enumState(), p->GetVal_idStorage()});
        storageNotices.Add(*p->GetDataPtr());
    }
    void UpdateStreamMediaServerState(const Inventory::CStreamMediaServerObserver::Param& p) override {
        journal.Add({"sms", p->GetVal_enumState(), p->GetVal_idSMS()});
    }
    void UpdateIntelligentServerState(const Inventory::CIntelligentServerObserver::Param& p) override {
        journal.Add({"intelligent", p->GetVal_state(), p->GetVal_server_id()});
    }
    void UpdateAuditSystemServerState(const Inventory::CAuditSystemServerObserver::Param& p) override {
        journal.Add({"audit", p->GetVal_enumState(), p->GetVal_id_audit_server()});
    }

    InventoryTest::CEventJournal<Event> journal;
    InventoryTest::CEventJournal<Inventory::StorageServerObserverParam> storageNotices;
};

class CServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Manager().AddObserver(&recorder);
    }
    void TearDown() override {
        Manager().RemoveObserver(&recorder);
        Reset();
    }

    static void Reset() {
        Inventory::CServerManager::Instance().UninitManager();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    }

    static Inventory::CServerManager& Manager() { return Inventory::CServerManager::Instance(); }

    // What the observers heard so far, after every queued notice arrived.
    Events Heard() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        return recorder.journal.Events();
    }
    void Forget() {
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        recorder.journal.Clear();
    }

    static Inventory::StorageServerStruct Storage(ID id, const std::string& name = "archive",
                                                  const std::string& password = "store-pw") {
        Inventory::StorageServerStruct s;
        s.workstation_id = 0;
        s.id = id;
        s.str_name = name;
        s.struLoginParam.strLoginAddress = "10.0.0." + std::to_string(id);
        s.struLoginParam.uLoginPort = 8000;
        s.struLoginParam.strUserName = "store";
        s.struLoginParam.strUserPwd = password;
        return s;
    }

    static Inventory::StreamMediaServerStruct StreamMedia(ID id, ID site = 0, const std::string& name = "relay") {
        Inventory::StreamMediaServerStruct s;
        s.workstation_id = site;
        s.id = id;
        s.name = name;
        s.address = "10.2.0." + std::to_string(id);
        s.port = 554;
        return s;
    }

    static Inventory::IntelligentServerStruct Intelligent(ID id, std::int32_t type, std::int32_t subType,
                                                          const std::string& name = "analytics") {
        Inventory::LoginParam login;
        login.strLoginAddress = "10.3.0." + std::to_string(id);
        login.uLoginPort = 8443;
        return Inventory::IntelligentServerStruct(id, 0, -1, "guid-" + std::to_string(id), name,
                                                  static_cast<Inventory::IntelligentServerType>(type),
                                                  static_cast<Inventory::IntelligentServerSubType>(subType), login,
                                                  false);
    }

    static Inventory::AuditSystemServerStruct Audit(ID id, const std::string& name = "audit", bool online = false) {
        Inventory::AuditSystemServerStruct s;
        s.id = id;
        s.workstation_id = 0;
        s.name = name;
        s.address = "10.4.0." + std::to_string(id);
        s.port = 9443;
        s.online = online;
        return s;
    }

    CRecorder recorder;
};

}  // namespace PhysicalServersTest
