// The server factory: each record applied by its change operation, what a
// record that names an unknown server changes (nothing), the intelligent
// server's login address, and the log lines (never a password).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/ServerFactory.h"
#include "ServersFixture.h"
#include "support/LogCapture.h"

namespace PhysicalServersTest {
namespace {

using Inventory::CServerFactory;

// Builds download records, passes lists of them to the static CServerFactory calls and looks in
// the server manager for the outcome. A record's method picks the operation: 0 creates, 1 modifies
// a held server and 2 deletes it. Records are applied in list order, so one list can add a server
// and then change it. The recorder hears the manager announce additions and deletions, while
// modifications show in the entity and in the log. Log captures are made before the first factory
// call, so their password checks cover every record of the test.
Inventory::CmsStorageServer RecordServer(ID id, int method, const std::string& name,
                                         std::vector<std::int32_t> abilities = {}) {
    Inventory::CmsStorageServer record;
    record.workstation_id = 0;
    record.id = id;
    record.str_name = name;
    record.struLoginParam.strLoginAddress = "10.0.0." + std::to_string(id);
    record.struLoginParam.uLoginPort = 8000;
    record.struLoginParam.strUserPwd = "record-secret";
    record.ability = std::move(abilities);
    record.method = method;
    return record;
}

class ServerFactoryTest : public CServersTest {};

TEST_F(ServerFactoryTest, RecordServersAreAppliedByMethodWithTheirAbilities) {
    InventoryTest::LogCapture capture;
    Inventory::CmsRecordServerList list;
    // Servers 1 and 2 are added. Record 9 asks to change a server that is not held, which must not
    // create it, and method 7 is none of the three operations.
    list.record_server_list = {RecordServer(1, 0, "one", {1, 3}), RecordServer(2, 0, "two"),
                               RecordServer(9, 1, "unknown", {5}), RecordServer(3, 7, "odd")};
    EXPECT_TRUE(CServerFactory::CreateRecordServerFromRawData(&list));
    // The second list changes server 1 and deletes server 2. The abilities of server 1 go from {1,
    // 3} to {7}: the new set replaces the old one and is not merged with it.
    list.record_server_list = {RecordServer(1, 1, "uno", {7}), RecordServer(2, 2, "two")};
    EXPECT_TRUE(CServerFactory::CreateRecordServerFromRawData(&list));
    // A null list is accepted and reported as success. So were the skipped records above, which
    // means the return value does not tell whether each record took effect.
    EXPECT_TRUE(CServerFactory::CreateRecordServerFromRawData(nullptr));

    std::vector<Inventory::CServerManager::StorageServerRef> all;
    Manager().GetAllStorageServers(all);
    ASSERT_EQ(all.size(), 1u) << "the unknown id and the odd method changed nothing";
    EXPECT_EQ(all[0]->GetName(), "uno");
    std::vector<std::int32_t> abilities;
    all[0]->GetAbilitySet(abilities);
    EXPECT_EQ(abilities, std::vector<std::int32_t>{7});
    // Two additions (0) and one deletion (1). The change of server 1 adds no manager event.
    EXPECT_EQ(Heard(), (Events{{"manager", 0, 1}, {"manager", 0, 2}, {"manager", 1, 2}}));
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo",
                                 "Method 1 RecordServer [Workstationid: 0][element_id: 1][name: uno]"));
    EXPECT_TRUE(capture.NoLineContains("record-secret"));
}

TEST_F(ServerFactoryTest, StreamMediaServersAreAppliedByMethod) {
    Inventory::CmsSMSList list;
    Inventory::CmsStreamServer added = {};
    // Assigns just the base part of the record through a reference. The method lies outside that
    // part and keeps the zero from the initialisation, so this record means "add".
    static_cast<Inventory::StreamMediaServerStruct&>(added) = StreamMedia(4);
    Inventory::CmsStreamServer changed = added;
    changed.method = 1;
    changed.address = "10.2.9.9";
    changed.port = 8554;
    // Copied from the changed record, so port 0 is the one reason for its refusal. It comes last
    // in the list; had it been applied, the port read back below would not be 8554.
    Inventory::CmsStreamServer unusable = changed;
    unusable.port = 0;
    list.sms_list = {added, changed, unusable};
    EXPECT_TRUE(CServerFactory::CreateSMSFromRawData(&list));
    const auto server = Manager().FindStreamMediaServerByID(4, 0);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->GetAddress(), "10.2.9.9");
    EXPECT_EQ(server->GetPort(), 8554) << "a record without a port changes nothing";

    Inventory::CmsStreamServer deleted = added;
    deleted.method = 2;
    list.sms_list = {deleted};
    EXPECT_TRUE(CServerFactory::CreateSMSFromRawData(&list));
    EXPECT_FALSE(Manager().FindStreamMediaServerByID(4, 0));
    // One addition (2) and one deletion (3) for server 4; neither the change nor the refused
    // record is announced by the manager.
    EXPECT_EQ(Heard(), (Events{{"manager", 2, 4}, {"manager", 3, 4}}));
}

TEST_F(ServerFactoryTest, AnIntelligentServerLogsInThroughThePairItsRecordNames) {
    Inventory::CmsIntelligentServer record;
    record.id = 3;
    record.guid = "ai-3";
    record.name = "faces";
    record.server_type = 1;
    record.server_sub_type = 2;
    record.online = true;
    record.address = "10.3.0.3";
    record.port = 8000;
    record.wan_address = "203.0.113.3";
    record.wan_port = 18000;
    record.user_name = "ai";
    record.password = "ai-secret";
    for (const bool wan : {false, true}) {
        record.using_wan_address = wan;
        const Inventory::IntelligentServerStruct server = CServerFactory::IntelligentServerOf(record);
        EXPECT_EQ(server.login_param.strLoginAddress, wan ? "203.0.113.3" : "10.3.0.3");
        EXPECT_EQ(server.login_param.uLoginPort, wan ? 18000 : 8000);
        EXPECT_EQ(server.login_param.strUserPwd, "ai-secret");
        EXPECT_EQ(server.workstation_id, 0u);
        // A record knows no session, so the description carries -1, the value an entity reports
        // when it is logged out.
        EXPECT_EQ(server.userID, -1);
        EXPECT_TRUE(server.online);
        EXPECT_EQ(server.server_sub_type, 2);
    }
}

TEST_F(ServerFactoryTest, IntelligentAndAuditServersAreAppliedByMethod) {
    InventoryTest::LogCapture capture;
    Inventory::CmsIntelligentServerList intelligent;
    Inventory::CmsIntelligentServer ai;
    ai.id = 3;
    ai.name = "faces";
    ai.server_type = 1;
    ai.server_sub_type = 1;
    ai.address = "10.3.0.3";
    ai.password = "ai-secret";
    intelligent.intelligent_server_list.push_back(ai);
    // The list holds a copy of the first record, so the same variable can be turned into the
    // change that follows it. The first one left the method at its default, which the log line
    // below shows to be 0.
    ai.method = 1;
    ai.name = "faces 2";
    intelligent.intelligent_server_list.push_back(ai);
    EXPECT_TRUE(CServerFactory::CreateIntelligentServerFromRawData(&intelligent));
    // An assertion rather than an expectation, because the next line dereferences the result of
    // the same lookup.
    ASSERT_TRUE(Manager().FindIntelligentServerByID(3));
    EXPECT_EQ(Manager().FindIntelligentServerByID(3)->GetName(), "faces 2");

    Inventory::CmsAuditSystemServerList audit;
    Inventory::CmsAuditSystemServer record;
    record.audit_server = Audit(6, "audit");
    record.audit_server.password = "audit-secret";
    audit.audit_server_list.push_back(record);
    record.method = 1;
    record.audit_server.name = "journal";
    audit.audit_server_list.push_back(record);
    EXPECT_TRUE(CServerFactory::CreateAuditSystemFromRawData(&audit));
    ASSERT_TRUE(Manager().FindAuditSystemServerByID(6));
    EXPECT_EQ(Manager().FindAuditSystemServerByID(6)->GetName(), "journal");

    // Both variables still hold method 1 from the change, so the copies in the lists are switched
    // to 2 to turn them into deletions.
    intelligent.intelligent_server_list = {ai};
    intelligent.intelligent_server_list[0].method = 2;
    audit.audit_server_list = {record};
    audit.audit_server_list[0].method = 2;
    EXPECT_TRUE(CServerFactory::CreateIntelligentServerFromRawData(&intelligent));
    EXPECT_TRUE(CServerFactory::CreateAuditSystemFromRawData(&audit));
    EXPECT_FALSE(Manager().FindIntelligentServerByID(3));
    EXPECT_FALSE(Manager().FindAuditSystemServerByID(6));
    // An intelligent server of type 1 gives two events per step, one for its type and one for
    // intelligent servers in general: 4 and 8 when added, 5 and 9 when deleted. An audit server
    // gives one, 10 or 11. The two renames are absent.
    EXPECT_EQ(Heard(), (Events{{"manager", 4, 3},
                               {"manager", 8, 3},
                               {"manager", 10, 6},
                               {"manager", 5, 3},
                               {"manager", 9, 3},
                               {"manager", 11, 6}}));
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo",
                                 "Method 0 IntelligentServer [Workstationid: 0][element_id: 3][name: faces]"));
    EXPECT_TRUE(capture.Contains("ClientInventoryInfo",
                                 "Method 1 AuditSystem [Workstationid: 0][element_id: 6][name: journal]"));
    // Both passwords went through an addition, a change and a deletion while the capture was
    // running.
    EXPECT_TRUE(capture.NoLineContains("ai-secret"));
    EXPECT_TRUE(capture.NoLineContains("audit-secret"));
}

}  // namespace
}  // namespace PhysicalServersTest
