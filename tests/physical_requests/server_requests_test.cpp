// The record, intelligent, audit and stream-media server requests against
// the simulated server: their bodies, their paging, how each record is read
// (addresses, ports, deciphered passwords) and what an error leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CmsAuditSystemServerList.h"
#include "Download/WebServiceComm/CmsIntelligentServerList.h"
#include "Download/WebServiceComm/CmsRecordServerList.h"
#include "Download/WebServiceComm/CmsSMSList.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "PhysicalServerFixture.h"

namespace PhysicalRequestsTest {
namespace {

using CentralSim::FaultKind;
namespace Types = CentralSim::ResourceTypes;

constexpr const char* kRecordServersPath = "/OPCAL/Hornbeam/DeviceResource/V0/Servers/RecordServers";
constexpr const char* kIntelligentPath = "/OPCAL/Hornbeam/DeviceResource/V0/IntelligentServers";
constexpr const char* kAuditPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/AuditSystems";
constexpr const char* kSMSPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs";

// ---- Record servers ---------------------------------------------------------

// A record server of `type` whose login lies in `block` (empty: none).
std::string RecordServer(std::uint32_t id, int type, const std::string& block, int location, int wanAccess,
                         const std::string& password) {
    std::string json = R"({"ID":)" + std::to_string(id) + R"(,"Name":"Store )" + std::to_string(id) +
                       R"(","Type":)" + std::to_string(type) + R"(,"ClientNetworkLocation":)" +
                       std::to_string(location) + R"(,"SecureEncryptType":1,)" +
                       R"("CVRInfo":{"LANConfig":{"LANFileStoragePort":9001},"WANConfig":{"WANFileStoragePort":9002}},)" +
                       R"("AllInOneStorageInfo":{"LANConfig":{"LANLoginAddress":"10.9.9.9"},"AbilitySet":"1,3,7"})";
    if (!block.empty()) {
        json += R"(,")" + block + R"(":{"LANConfig":{"LANLoginAddress":"10.1.1.)" + std::to_string(id) +
                R"(","LANControlPort":8000},"WANConfig":{"WANLoginAddress":"203.0.113.)" + std::to_string(id) +
                R"(","WANControlPort":18000},"IsEnableWANAccess":)" + std::to_string(wanAccess) +
                R"(,"UserName":"store","Password":")" + Sealed(password) + R"("})";
    }
    return json + "}";
}

class RecordServerRequestTest : public PhysicalServerTest {
protected:
    Inventory::CmsRecordServerList list;
};

TEST_F(RecordServerRequestTest, EachTypeReadsItsBlockAndAddressing) {
    Add(Types::kRecordServer, 1, RecordServer(1, 6, "NVRStorageInfo", 0, 1, "pw-nvr"));
    Add(Types::kRecordServer, 2, RecordServer(2, 4, "CloudStorageInfo", 1, 1, "pw-cloud"));
    Add(Types::kRecordServer, 3, RecordServer(3, 4, "CloudStorageInfo", 1, 0, "pw-cloud-lan"));
    Add(Types::kRecordServer, 4, RecordServer(4, 10, "", 1, 1, ""));
    Add(Types::kRecordServer, 5, RecordServer(5, 3, "", 0, 0, ""));
    ASSERT_TRUE(Inventory::CmsRecordServerList::GetCmsRecordServerList(list, -1));

    const auto requests = Requests(kRecordServersPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].pattern, "2");
    EXPECT_EQ(requests[0].bodySetter, "send_data");
    EXPECT_TRUE(BodyIs(requests[0], R"({"RecordServerRequest":{"ClientResourceVersion":-1}})"));

    ASSERT_EQ(list.record_server_list.size(), 5u);
    const auto& lan = list.record_server_list[0];
    EXPECT_EQ(lan.workstation_id, 0u);
    EXPECT_EQ(lan.record_server_type, 6);
    EXPECT_EQ(lan.struLoginParam.strLoginAddress, "10.1.1.1") << "the client is inside";
    EXPECT_EQ(lan.struLoginParam.uLoginPort, 8000);
    EXPECT_EQ(lan.struLoginParam.file_transfer_port, 9001);
    EXPECT_EQ(lan.struLoginParam.strUserName, "store");
    EXPECT_EQ(lan.struLoginParam.strUserPwd, "pw-nvr");

    const auto& wan = list.record_server_list[1];
    EXPECT_EQ(wan.struLoginParam.strLoginAddress, "203.0.113.2");
    EXPECT_EQ(wan.struLoginParam.uLoginPort, 18000);
    EXPECT_EQ(wan.struLoginParam.file_transfer_port, 9002);

    EXPECT_EQ(list.record_server_list[2].struLoginParam.strLoginAddress, "10.1.1.3") << "WAN access not allowed";

    const auto& nvr = list.record_server_list[3];
    EXPECT_EQ(nvr.struLoginParam.strLoginAddress, "10.9.9.9");
    EXPECT_EQ(nvr.struLoginParam.uLoginPort, 0);
    EXPECT_EQ(nvr.ability, (std::vector<std::int32_t>{1, 3, 7}));

    const auto& other = list.record_server_list[4];
    EXPECT_EQ(other.struLoginParam.strLoginAddress, "");
    EXPECT_EQ(other.struLoginParam.uLoginPort, 0);
    EXPECT_TRUE(other.ability.empty());

    for (const char* secret : {"pw-nvr", "pw-cloud", "pw-cloud-lan"}) {
        EXPECT_TRUE(capture.NoLineContains(secret));
    }
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetCmsRecordServerList][CmsRecordServerList::GetCmsRecordServerList] success");
}

TEST_F(RecordServerRequestTest, ChangesCarryTheirMethodsAndAnErrorAnswerFails) {
    Add(Types::kRecordServer, 1, RecordServer(1, 6, "NVRStorageInfo", 0, 0, "a"));
    Add(Types::kRecordServer, 2, RecordServer(2, 6, "NVRStorageInfo", 0, 0, "b"));
    const int version = Model().Version();
    std::string error;
    ASSERT_TRUE(Model().Remove(Types::kRecordServer, 2, &error)) << error;
    Add(Types::kRecordServer, 3, RecordServer(3, 6, "NVRStorageInfo", 0, 0, "c"));
    ASSERT_TRUE(Inventory::CmsRecordServerList::GetCmsRecordServerList(list, version));
    ASSERT_EQ(list.record_server_list.size(), 2u);
    EXPECT_EQ(list.record_server_list[0].id, 2u);
    EXPECT_EQ(list.record_server_list[0].method, 2);
    EXPECT_EQ(list.record_server_list[1].id, 3u);
    EXPECT_EQ(list.record_server_list[1].method, 0);

    Fault(FaultKind::kErrorEnvelope, kRecordServersPath);
    EXPECT_FALSE(Inventory::CmsRecordServerList::GetCmsRecordServerList(list, -1));
    EXPECT_EQ(list.record_server_list.size(), 2u) << "what was held stays";
    EXPECT_EQ(list.error_code.GetSubError(), 4711);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
    EXPECT_TRUE(capture.Contains(kError, "[CmsRecordServerList::GetCmsRecordServerList] failed, [MainError: 17],[SubError: 4711]"));
}

// ---- Intelligent servers ------------------------------------------------------

std::string IntelligentServer(std::uint32_t id, int type, int usesWan, const std::string& password) {
    return R"({"ID":)" + std::to_string(id) + R"(,"GUID":"ai-)" + std::to_string(id) + R"(","BaseInfo":{"Name":"AI )" +
           std::to_string(id) + R"(","Type":)" + std::to_string(type) +
           R"(,"UserName":"ai","SecureEncryptType":1,"Password":")" + Sealed(password) +
           R"(","IPAddress":"10.2.0.1","Port":8000,"IsUsingWANIP":)" + std::to_string(usesWan) +
           R"(,"WANIPAddress":"203.0.113.9","WANPort":65537},"StatusInfo":{"NetworkStatus":)" +
           std::to_string(id == 1 ? 1 : 2) + "}}";
}

TEST_F(PhysicalServerTest, IntelligentServersAreReadWithTheirKindAndLogin) {
    Add(Types::kIntelligentServer, 1, IntelligentServer(1, 2, 0, "ai-pw-1"));
    Add(Types::kIntelligentServer, 2, IntelligentServer(2, 5, 1, "ai-pw-2"));
    Inventory::CmsIntelligentServerList list;
    ASSERT_TRUE(Inventory::CmsIntelligentServerList::GetCmsIntelligentServerList(list, -1));

    const auto requests = Requests(kIntelligentPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].pattern, "2");
    EXPECT_EQ(requests[0].bodySetter, "send_data");
    EXPECT_EQ(CentralSim::FindPath(*requests[0].body, "/IntelligentServerReq"), nullptr)
        << "a full download sends no version: " << requests[0].rawBody;

    ASSERT_EQ(list.intelligent_server_list.size(), 2u);
    const auto& first = list.intelligent_server_list[0];
    EXPECT_EQ(first.server_type, 1);
    EXPECT_EQ(first.server_sub_type, 2);
    EXPECT_TRUE(first.online);
    EXPECT_EQ(first.password, "ai-pw-1");
    const auto& second = list.intelligent_server_list[1];
    EXPECT_EQ(second.server_type, 2);
    EXPECT_EQ(second.server_sub_type, 5);
    EXPECT_FALSE(second.online) << "network state 2";
    EXPECT_TRUE(second.using_wan_address);
    EXPECT_EQ(second.wan_port, 1) << "the low 16 bits";
    EXPECT_TRUE(capture.NoLineContains("ai-pw-"));

    const int version = Model().Version();
    Inventory::CmsIntelligentServerList changes;
    ASSERT_TRUE(Inventory::CmsIntelligentServerList::GetCmsIntelligentServerList(changes, version));
    EXPECT_TRUE(BodyIs(Requests(kIntelligentPath).back(),
                       R"({"IntelligentServerReq":{"ClientResourceVersion":)" + std::to_string(version) + "}}"));
    EXPECT_TRUE(changes.intelligent_server_list.empty());
}

// ---- Audit servers ------------------------------------------------------------

class AuditServerRequestTest : public PhysicalServerTest {
protected:
    void AddAuditServers(std::uint32_t firstId, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(firstId + static_cast<std::uint32_t>(i));
            Add(Types::kAuditSystemServer, firstId + static_cast<std::uint32_t>(i),
                R"({"BasicInfo":{"ID":)" + id + R"(,"Alias":"Audit )" + id +
                    R"(","SerialNo":"A1","FirmwareVersion":"1.2"},"Status":{"Online":1},"NetParam":{"IP":"10.3.0.1",
                    "Port":8443,"UserName":"audit","SecureEncryptType":2,"Password":")" +
                    Sealed("audit-pw-" + id) + R"(","PasswordStrength":2,"EnableWan":1,"WanIP":"203.0.113.3",
                    "WanPort":18443}})");
        }
    }

    bool Download() { return Inventory::CmsAuditSystemServerList::GetCmsAuditSystemServerList(list, -1); }

    Inventory::CmsAuditSystemServerList list;
};

TEST_F(AuditServerRequestTest, PagesOf300UntilTheTotalIsHeld) {
    AddAuditServers(1, 650);
    ASSERT_TRUE(Download());
    EXPECT_EQ(PagesAsked(kAuditPath, "AuditSystemRequest"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(BodyIs(Requests(kAuditPath).at(2),
                       R"({"AuditSystemRequest":{"PageIndex":3,"PageSize":300,"ClientResourceVersion":-1}})"));
    ASSERT_EQ(list.audit_server_list.size(), 650u);
    const auto& first = list.audit_server_list[0];
    EXPECT_EQ(first.method, 0);
    EXPECT_EQ(first.audit_server.id, 1u);
    EXPECT_EQ(first.audit_server.name, "Audit 1");
    EXPECT_EQ(first.audit_server.firmware_version, "1.2");
    EXPECT_TRUE(first.audit_server.online);
    EXPECT_EQ(first.audit_server.port, 8443);
    EXPECT_EQ(first.audit_server.password, "audit-pw-1");
    EXPECT_EQ(first.audit_server.password_strength, 2);
    EXPECT_TRUE(first.audit_server.wan_enabled);
    EXPECT_EQ(first.audit_server.wan_port, 18443);
    EXPECT_TRUE(capture.NoLineContains("audit-pw-"));
}

TEST_F(AuditServerRequestTest, AShortPageBelowTheTotalFailsWithAnOwnError) {
    AddAuditServers(1, 650);
    Fault(FaultKind::kShortPage, kAuditPath, 2, 100);
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.audit_server_list.size(), 500u);
    EXPECT_EQ(list.error_code.GetMainError(), 20);
    EXPECT_EQ(list.error_code.GetSubError(), 2001);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 2);
    EXPECT_TRUE(capture.Contains(kError, "failed, page size:300, camera size: 300, camera list size: 500"));
}

TEST_F(AuditServerRequestTest, AnEmptyOrErrorLaterPageFailsAndKeepsTheFirstPage) {
    AddAuditServers(1, 650);
    Fault(FaultKind::kEmptyBody, kAuditPath, 2);
    EXPECT_FALSE(Download());
    EXPECT_EQ(list.audit_server_list.size(), 300u);

    Inventory::CmsAuditSystemServerList second;
    Fault(FaultKind::kErrorEnvelope, kAuditPath, 2);
    EXPECT_FALSE(Inventory::CmsAuditSystemServerList::GetCmsAuditSystemServerList(second, -1));
    EXPECT_EQ(second.audit_server_list.size(), 300u);
    EXPECT_EQ(second.error_code.GetSubError(), 4711);
}

TEST_F(AuditServerRequestTest, WithoutTotalOnePageIsEnough) {
    AddAuditServers(1, 320);
    Fault(FaultKind::kMissingTotalNum, kAuditPath, 1);
    EXPECT_TRUE(Download());
    EXPECT_EQ(PagesAsked(kAuditPath, "AuditSystemRequest"), std::vector<int>{1});
    EXPECT_EQ(list.audit_server_list.size(), 300u);
}

// ---- Stream-media servers -----------------------------------------------------

std::string StreamServer(std::uint32_t id, const std::string& location) {
    std::string json = R"({"ID":)" + std::to_string(id) + R"(,"Name":"SMS )" + std::to_string(id) +
                       R"(","LANAddress":"10.4.0.1","LANPort":65554,"WANAddress":"203.0.113.4","WANPort":1554)";
    if (!location.empty()) {
        json += R"(,"NetworkLocation":)" + location;
    }
    return json + "}";
}

class StreamServerRequestTest : public PhysicalServerTest {
protected:
    Inventory::CmsSMSList list;
};

TEST_F(StreamServerRequestTest, PagesOf100AndChoosesTheAddressByLocation) {
    for (std::uint32_t id = 1; id <= 250; ++id) {
        Add(Types::kStreamMediaServer, id, StreamServer(id, id == 1 ? "0" : id == 2 ? "1" : ""));
    }
    const int version = -1;
    ASSERT_TRUE(Inventory::CmsSMSList::GetCmsSMSList(list, version));
    EXPECT_EQ(PagesAsked(kSMSPath, "SMSRequest"), (std::vector<int>{1, 2, 3}));
    for (const auto& request : Requests(kSMSPath)) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(CentralSim::GetInt(*request.body, "/SMSRequest/PageSize", -9), 100);
        EXPECT_EQ(CentralSim::GetInt(*request.body, "/SMSRequest/ClientResourceVersion", -9), -1);
    }
    ASSERT_EQ(list.sms_list.size(), 250u);
    EXPECT_EQ(list.sms_list[0].address, "10.4.0.1");
    EXPECT_EQ(list.sms_list[0].port, 65554 & 0xFFFF) << "the low 16 bits";
    EXPECT_EQ(list.sms_list[1].address, "203.0.113.4");
    EXPECT_EQ(list.sms_list[1].port, 1554);
    EXPECT_EQ(list.sms_list[2].address, "203.0.113.4") << "no location reads the WAN pair";
    EXPECT_EQ(list.sms_list[2].workstation_id, 0u);
}

TEST_F(StreamServerRequestTest, AnEmptyLaterPageEndsTrueButIncomplete) {
    for (std::uint32_t id = 1; id <= 150; ++id) {
        Add(Types::kStreamMediaServer, id, StreamServer(id, "0"));
    }
    Fault(FaultKind::kEmptyBody, kSMSPath, 2);
    EXPECT_TRUE(Inventory::CmsSMSList::GetCmsSMSList(list, -1));
    EXPECT_EQ(list.sms_list.size(), 100u);
    EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));

    Inventory::CmsSMSList first;
    Fault(FaultKind::kEmptyBody, kSMSPath, 1);
    EXPECT_FALSE(Inventory::CmsSMSList::GetCmsSMSList(first, -1));
    EXPECT_TRUE(capture.Contains(kError, "[CmsSMSList::GetCmsSMSList] failed, strRawData empty"));
}

TEST_F(StreamServerRequestTest, AnErrorAnswerFailsWithTheServersError) {
    Add(Types::kStreamMediaServer, 1, StreamServer(1, "0"));
    Fault(FaultKind::kErrorEnvelope, kSMSPath, 1);
    EXPECT_FALSE(Inventory::CmsSMSList::GetCmsSMSList(list, -1));
    EXPECT_TRUE(list.sms_list.empty());
    EXPECT_EQ(list.error_code.GetSubError(), 4711);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
}

TEST_F(StreamServerRequestTest, OneServerByIdFromARemoteSite) {
    StartServer(3);
    Add(Types::kStreamMediaServer, 12, StreamServer(12, "0"), 3);
    Inventory::StreamMediaServerStruct sms;
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(Inventory::CmsSMSList::GetCmsSMSByID(sms, error, 12, 3));
    const auto requests = Requests(std::string(kSMSPath) + "/12");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].listenerSiteId, 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].pattern, "2");
    EXPECT_EQ(sms.id, 12u);
    EXPECT_EQ(sms.name, "SMS 12");
    EXPECT_EQ(sms.workstation_id, 0u);

    Inventory::StreamMediaServerStruct missing;
    EXPECT_FALSE(Inventory::CmsSMSList::GetCmsSMSByID(missing, error, 13, 3));
    EXPECT_EQ(missing.id, Inventory::INVALID_ID);
    EXPECT_EQ(error.GetSubError(), CentralSim::ErrorValues::kNotFound);
}

}  // namespace
}  // namespace PhysicalRequestsTest
