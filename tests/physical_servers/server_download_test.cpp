// The four server downloads over real HTTP against the simulated central
// server: a full download fills the server manager, a download with a
// version applies the additions, changes and deletions made since, and a
// failed download leaves the manager as it was.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Download/DownloadServerObjects.h"
#include "Keystone/PrivateEncrypt.h"
#include "ServersFixture.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/LogCapture.h"

namespace PhysicalServersTest {
namespace {

namespace Types = CentralSim::ResourceTypes;

std::string Sealed(const std::string& plain) {
    std::string cipher;
    EXPECT_TRUE(Keystone::PrivateEncrypt::EncryptForSite(cipher, plain, 0));
    return cipher;
}

std::string Secret(ID id) { return "server-secret-" + std::to_string(id); }

std::string RecordServerJson(ID id, const std::string& name) {
    const std::string n = std::to_string(id);
    return R"({"ID":)" + n + R"(,"Name":")" + name +
           R"(","Type":1,"ClientNetworkLocation":0,"SecureEncryptType":1,"CVRInfo":{"LANConfig":{"LANLoginAddress":"10.1.0.)" +
           n + R"(","LANControlPort":8000,"LANFileStoragePort":9001},"IsEnableWANAccess":0,"UserName":"store","Password":")" +
           Sealed(Secret(id)) + R"("}})";
}

std::string StreamServerJson(ID id, const std::string& name, int port) {
    return R"({"ID":)" + std::to_string(id) + R"(,"Name":")" + name +
           R"(","NetworkLocation":0,"LANAddress":"10.2.0.1","LANPort":)" + std::to_string(port) + "}";
}

std::string IntelligentServerJson(ID id, const std::string& name, int type) {
    return R"({"ID":)" + std::to_string(id) + R"(,"GUID":"ai-)" + std::to_string(id) + R"(","BaseInfo":{"Name":")" +
           name + R"(","Type":)" + std::to_string(type) +
           R"(,"UserName":"ai","SecureEncryptType":1,"Password":")" + Sealed(Secret(id)) +
           R"(","IPAddress":"10.3.0.1","Port":8000,"IsUsingWANIP":0},"StatusInfo":{"NetworkStatus":1}})";
}

std::string AuditServerJson(ID id, const std::string& name) {
    const std::string n = std::to_string(id);
    return R"({"BasicInfo":{"ID":)" + n + R"(,"Alias":")" + name +
           R"("},"Status":{"Online":1},"NetParam":{"IP":"10.4.0.1","Port":8443,"UserName":"audit","SecureEncryptType":1,"Password":")" +
           Sealed(Secret(id)) + R"("}})";
}

class ServerDownloadTest : public CServersTest {
protected:
    void SetUp() override {
        CServersTest::SetUp();
        CentralSim::ServerOptionsStruct options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.recordServers = 0;  // each test puts the servers it needs
        options.generator.streamMediaServers = 0;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
    }
    void TearDown() override {
        session.Stop();
        CServersTest::TearDown();
    }

    CentralSim::CInventoryModel& Model() { return *session.Server().Model(0); }

    void Put(int type, ID id, const std::string& json, bool replace = false) {
        rapidjson::Document doc;
        std::string error;
        ASSERT_TRUE(CentralSim::ParseJson(json, doc, &error)) << error << ": " << json;
        ASSERT_TRUE(replace ? Model().Replace(type, id, std::move(doc), &error)
                            : Model().Add(type, id, std::move(doc), &error))
            << error;
    }
    void Remove(int type, ID id) {
        std::string error;
        ASSERT_TRUE(Model().Remove(type, id, &error)) << error;
    }

    // Runs one download object of every server kind, as the download thread
    // would, and checks each reported once with its kind's description.
    void DownloadAll(int version, int expectedSubError = 0) {
        struct Kind {
            std::unique_ptr<Keystone::CDownloadResourceObject> object;
            const char* description;
        };
        Kind kinds[] = {
            {std::make_unique<Inventory::CDownloadRecordServersResource>(nullptr, version), "Resource Server"},
            {std::make_unique<Inventory::CDownloadSMSResource>(nullptr, version), "SMS"},
            {std::make_unique<Inventory::CDownloadIntelligentServersResource>(nullptr, version),
             "Face Recognition Server"},
            {std::make_unique<Inventory::CDownloadAuditSystemResource>(nullptr, version), "Audit System"},
        };
        for (Kind& kind : kinds) {
            SCOPED_TRACE(kind.description);
            kind.object->DownloadEIT();
            const auto reported = kind.object->GetReportedResult();
            ASSERT_TRUE(reported.has_value());
            EXPECT_EQ(reported->GetSubError(), expectedSubError);
            EXPECT_EQ(reported->GetDetail("description"), kind.description);
            EXPECT_EQ(kind.object->GetSynchResultCount(), 1);
        }
    }

    InventoryTest::CCentralSimSession session;
};

TEST_F(ServerDownloadTest, AFullDownloadFillsTheManagerAndAVersionedOneAppliesTheChanges) {
    InventoryTest::LogCapture capture;
    Put(Types::kRecordServer, 1, RecordServerJson(1, "Store 1"));
    Put(Types::kRecordServer, 2, RecordServerJson(2, "Store 2"));
    Put(Types::kStreamMediaServer, 11, StreamServerJson(11, "Relay 11", 554));
    Put(Types::kStreamMediaServer, 12, StreamServerJson(12, "Relay 12", 554));
    Put(Types::kIntelligentServer, 21, IntelligentServerJson(21, "Faces 21", 1));
    Put(Types::kIntelligentServer, 22, IntelligentServerJson(22, "Analytics 22", 5));
    Put(Types::kAuditSystemServer, 31, AuditServerJson(31, "Audit 31"));
    Put(Types::kAuditSystemServer, 32, AuditServerJson(32, "Audit 32"));
    DownloadAll(-1);

    const auto store = Manager().FindStorageServerByID(1, 0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetName(), "Store 1");
    EXPECT_EQ(store->GetIPAddress(), "10.1.0.1");
    EXPECT_EQ(store->GetLoginParam()->GetVal_strUserPwd(), Secret(1));
    ASSERT_TRUE(Manager().FindStreamMediaServerByID(12, 0));
    EXPECT_EQ(Manager().FindStreamMediaServerByID(12, 0)->GetAddress(), "10.2.0.1");
    ASSERT_TRUE(Manager().FindIntelligentServerByID(22));
    EXPECT_EQ(Manager().FindIntelligentServerByID(22)->GetServerType(), Inventory::INTELLIGENT_SERVER_TYPE_OTHER);
    EXPECT_TRUE(Manager().FindIntelligentServerByID(21)->IsOnline());
    ASSERT_TRUE(Manager().FindAuditSystemServerByID(31));
    EXPECT_TRUE(Manager().FindAuditSystemServerByID(31)->GetNetState());
    EXPECT_EQ(Heard().size(), 10u) << "2 storage, 2 SMS, 2 + 2 intelligent, 2 audit additions";
    Forget();

    const int version = Model().Version();
    Put(Types::kRecordServer, 1, RecordServerJson(1, "Vault 1"), true);
    Remove(Types::kRecordServer, 2);
    Put(Types::kRecordServer, 3, RecordServerJson(3, "Store 3"));
    Put(Types::kStreamMediaServer, 11, StreamServerJson(11, "Relay 11", 8554), true);
    Remove(Types::kStreamMediaServer, 12);
    Put(Types::kIntelligentServer, 21, IntelligentServerJson(21, "Faces renamed", 1), true);
    Remove(Types::kIntelligentServer, 22);
    Put(Types::kAuditSystemServer, 31, AuditServerJson(31, "Audit renamed"), true);
    Remove(Types::kAuditSystemServer, 32);
    Put(Types::kAuditSystemServer, 33, AuditServerJson(33, "Audit 33"));
    DownloadAll(version);

    EXPECT_EQ(Manager().FindStorageServerByID(1, 0), store) << "changed in place";
    EXPECT_EQ(store->GetName(), "Vault 1");
    EXPECT_FALSE(Manager().FindStorageServerByID(2, 0));
    EXPECT_TRUE(Manager().FindStorageServerByID(3, 0));
    EXPECT_EQ(Manager().FindStreamMediaServerByID(11, 0)->GetPort(), 8554);
    EXPECT_FALSE(Manager().FindStreamMediaServerByID(12, 0));
    EXPECT_EQ(Manager().FindIntelligentServerByID(21)->GetName(), "Faces renamed");
    EXPECT_FALSE(Manager().FindIntelligentServerByID(22));
    EXPECT_EQ(Manager().FindAuditSystemServerByID(31)->GetName(), "Audit renamed");
    EXPECT_FALSE(Manager().FindAuditSystemServerByID(32));
    EXPECT_TRUE(Manager().FindAuditSystemServerByID(33));
    EXPECT_EQ(Heard(), (Events{{"manager", 1, 2},
                               {"manager", 0, 3},
                               {"manager", 3, 12},
                               {"manager", 7, 22},
                               {"manager", 9, 22},
                               {"manager", 11, 32},
                               {"manager", 10, 33}}));
    for (const ID id : {1u, 2u, 3u, 21u, 22u, 31u, 32u, 33u}) {
        EXPECT_TRUE(capture.NoLineContains(Secret(id)));
    }
}

TEST_F(ServerDownloadTest, AFailedDownloadLeavesTheManagerAsItWas) {
    Put(Types::kRecordServer, 1, RecordServerJson(1, "Store 1"));
    Put(Types::kStreamMediaServer, 11, StreamServerJson(11, "Relay 11", 554));
    Put(Types::kIntelligentServer, 21, IntelligentServerJson(21, "Faces 21", 1));
    Put(Types::kAuditSystemServer, 31, AuditServerJson(31, "Audit 31"));
    DownloadAll(-1);
    Forget();

    Put(Types::kRecordServer, 1, RecordServerJson(1, "Vault 1"), true);
    Remove(Types::kStreamMediaServer, 11);
    Put(Types::kIntelligentServer, 22, IntelligentServerJson(22, "Analytics 22", 5));
    Remove(Types::kAuditSystemServer, 31);
    for (const char* path : {"/OPCAL/Hornbeam/DeviceResource/V0/Servers/RecordServers",
                             "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs",
                             "/OPCAL/Hornbeam/DeviceResource/V0/IntelligentServers",
                             "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/AuditSystems"}) {
        CentralSim::FaultStruct fault;
        fault.kind = CentralSim::FaultKind::kErrorEnvelope;
        fault.path = path;
        fault.errorModule = 17;
        fault.errorCode = 217;
        session.Server().Faults().Add(fault);
    }
    InventoryTest::LogCapture capture;
    DownloadAll(-1, 217);

    EXPECT_EQ(Manager().FindStorageServerByID(1, 0)->GetName(), "Store 1");
    EXPECT_TRUE(Manager().FindStreamMediaServerByID(11, 0)) << "sub error 217 is not applied to servers";
    EXPECT_FALSE(Manager().FindIntelligentServerByID(22));
    EXPECT_TRUE(Manager().FindAuditSystemServerByID(31));
    EXPECT_EQ(Heard(), Events{});
    EXPECT_TRUE(capture.Contains(
        "ClientInventoryError", "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsServerList, error code: 217"));
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "[CDownloadFaceRecoginitionServersResource::DownloadEIT()]Failed to "
                                 "GetCmsFaceRecoginitionServerList, error code: 217"));
    EXPECT_TRUE(capture.Contains(
        "ClientInventoryError",
        "[CDownloadServersResource::DownloadEIT()]Failed to GetCmsAuditSystemServerList, error code: 217"));
}

TEST_F(ServerDownloadTest, AStreamMediaServerNotHeldIsFetchedByIdAndStored) {
    Put(Types::kStreamMediaServer, 11, StreamServerJson(11, "Relay 11", 554));
    Inventory::CServerManager::StreamMediaServerRef out;
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(Manager().AsynDownloadSMS(out, error, 11, 0));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetName(), "Relay 11");
    EXPECT_EQ(out->GetWorkStationID(), 0u);
    EXPECT_EQ(Manager().FindStreamMediaServerByID(11, 0), out);

    EXPECT_FALSE(Manager().AsynDownloadSMS(out, error, 12, 0));
    EXPECT_FALSE(out) << "a failed fetch leaves the output empty";
    EXPECT_NE(error.GetSubError(), 0);
    EXPECT_EQ(Heard(), (Events{{"manager", 2, 11}}));
}

}  // namespace
}  // namespace PhysicalServersTest
