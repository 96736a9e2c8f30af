#include "Download/WebServiceComm/CmsRecordServerList.h"

#include <map>
#include <utility>

#include "Download/WebServiceComm/PhysicalListPaging.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kRecordServersPath = "/OPCAL/Hornbeam/DeviceResource/V0/Servers/RecordServers";
constexpr const char* kRecordServerArrayPath = "/ResponseStatus/Data/RecordServerList/RecordServer";
constexpr const char* kListText = "[CmsRecordServerList::GetCmsRecordServerList]";

constexpr int kNvrSubSystemType = RECORD_SERVER_NVR_SUBSYSTEM;
// "ClientNetworkLocation" of a client outside the servers' network.
constexpr int kClientOutside = 1;

// The block holding the login of each type that has one.
const char* LoginBlockOf(int type) {
    static const std::map<int, const char*> blocks = {
        {1, "CVRInfo/"}, {4, "CloudStorageInfo/"}, {5, "PCNVRStorageInfo/"}, {6, "NVRStorageInfo/"},
        {7, "SACStorageInfo/"},
    };
    const auto it = blocks.find(type);
    return it == blocks.end() ? nullptr : it->second;
}

std::uint16_t ReadPort(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    return static_cast<std::uint16_t>(doc.get_int(path, -1));  // the low 16 bits; absent gives 65535
}

}  // namespace

void RecordServerXmlToStruct(CmsStorageServer& record, std::shared_ptr<Wirelink::CRapidJsonProto> doc, int index) {
    if (!doc) {
        return;
    }
    const std::string p = ArrayItemPrefix(kRecordServerArrayPath, index);
    LoginParam& login = record.struLoginParam;
    record.workstation_id = kHostWorkstationID;  // every server of this list is the central site's
    record.id = static_cast<ID>(doc->get_int64(p + "ID", -1));
    record.str_name = doc->get_string(p + "Name", "");
    const int type = doc->get_int(p + "Type", -1);
    record.record_server_type = static_cast<RecordServerType>(type);
    const int location = doc->get_int(p + "ClientNetworkLocation", -1);
    record.method = doc->get_int(p + "Method", 0);
    login.enumLoginMode = LOGIN_MODE_ADDRESS;
    const int encryptType = doc->get_int(p + "SecureEncryptType", -1);

    std::string cipher;
    const char* block = LoginBlockOf(type);
    if (block != nullptr) {
        const std::string b = p + block;
        const bool wan = location == kClientOutside && doc->get_int(b + "IsEnableWANAccess", -1) == 1;
        login.strLoginAddress =
            doc->get_string(b + (wan ? "WANConfig/WANLoginAddress" : "LANConfig/LANLoginAddress"), "");
        login.uLoginPort = ReadPort(*doc, b + (wan ? "WANConfig/WANControlPort" : "LANConfig/LANControlPort"));
        login.strUserName = doc->get_string(b + "UserName", "");
        cipher = doc->get_string(b + "Password", "");
        login.file_transfer_port =
            ReadPort(*doc, p + (wan ? "CVRInfo/WANConfig/WANFileStoragePort" : "CVRInfo/LANConfig/LANFileStoragePort"));
    } else {
        if (type == kNvrSubSystemType) {
            login.strLoginAddress = doc->get_string(p + "AllInOneStorageInfo/LANConfig/LANLoginAddress", "");
            Wren::Base::StringUtil::String2Array(doc->get_string(p + "AllInOneStorageInfo/AbilitySet", ""), ',',
                                                 record.ability);
        }
        login.uLoginPort = 0;
        login.file_transfer_port = ReadPort(*doc, p + "CVRInfo/LANConfig/LANFileStoragePort");
    }
    WipeSecretText(login.strUserPwd);
    login.strUserPwd = DecryptSecretField(cipher, encryptType, kHostWorkstationID);
}

bool ParseRawRecordServerData(CmsRecordServerList& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    const int n = doc->get_count(kRecordServerArrayPath);
    for (int i = 1; i <= n; ++i) {
        CmsStorageServer record;
        RecordServerXmlToStruct(record, doc, i);
        list.record_server_list.push_back(std::move(record));
    }
    return true;
}

}  // namespace details

bool CmsRecordServerList::GetCmsRecordServerList(CmsRecordServerList& list, int version) {
    details::WebServiceRequestStruct request("GetCmsRecordServerList", "POST", details::kRecordServersPath);
    request.limits = Wren::Base::kStandardLogLimits;
    request.body = details::CRequestBody("RecordServerRequest").Set("ClientResourceVersion", version).Text();
    request.timeoutMs = kTimeoutMs;
    request.sendFailedText = "[CmsRecordServerList::GetCmsRecordServerList] failed";
    request.emptyBodyText = "[CmsRecordServerList::GetCmsRecordServerList] failed, strRawData empty";
    return details::RequestWholeList(
        request, details::kListText,
        [&](const std::string& raw) { return details::ParseRawRecordServerData(list, raw); }, list.error_code);
}

}  // namespace Inventory
