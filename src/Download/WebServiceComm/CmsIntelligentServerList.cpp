#include "Download/WebServiceComm/CmsIntelligentServerList.h"

#include <utility>

#include "Download/WebServiceComm/PhysicalListPaging.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

CmsIntelligentServer::~CmsIntelligentServer() { details::WipeSecretText(password); }

namespace details {
namespace {

constexpr const char* kIntelligentServersPath = "/OPCAL/Hornbeam/DeviceResource/V0/IntelligentServers";
constexpr const char* kServerArrayPath = "/ResponseStatus/Data/IntelligentServerList/IntelligentServer";

}  // namespace

void IntelligentServerXmlToStruct(CmsIntelligentServer& record, const std::string& prefix,
                                  std::shared_ptr<Wirelink::CRapidJsonProto> doc, int /*index*/) {
    if (!doc) {
        return;
    }
    const std::string& p = prefix;
    const std::string b = p + "BaseInfo/";
    record.id = static_cast<ID>(doc->get_int64(p + "ID", -1));
    record.guid = doc->get_string(p + "GUID", "");
    record.name = doc->get_string(b + "Name", "");
    const int kind = doc->get_int(b + "Type", -1);
    record.server_type = kind == 1 || kind == 2 ? 1 : 2;
    record.server_sub_type = kind;
    record.user_name = doc->get_string(b + "UserName", "");
    const std::string cipher = doc->get_string(b + "Password", "");
    WipeSecretText(record.password);
    record.password = DecryptSecretField(cipher, doc->get_int(b + "SecureEncryptType", -1), kHostWorkstationID);
    record.address = doc->get_string(b + "IPAddress", "");
    record.port = static_cast<std::uint16_t>(doc->get_int(b + "Port", -1));
    record.using_wan_address = doc->get_int(b + "IsUsingWANIP", -1) == 1;
    record.wan_address = doc->get_string(b + "WANIPAddress", "");
    record.wan_port = static_cast<std::uint16_t>(doc->get_int(b + "WANPort", -1));
    record.method = doc->get_int(p + "Method", 0);
    record.online = doc->get_int(p + "StatusInfo/NetworkStatus", -1) == 1;
}

bool ParseIntelligentServerData(CmsIntelligentServerList& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    const int n = doc->get_count(kServerArrayPath);
    for (int i = 1; i <= n; ++i) {
        CmsIntelligentServer record;
        IntelligentServerXmlToStruct(record, ArrayItemPrefix(kServerArrayPath, i), doc, i);
        list.intelligent_server_list.push_back(std::move(record));
    }
    return true;
}

}  // namespace details

bool CmsIntelligentServerList::GetCmsIntelligentServerList(CmsIntelligentServerList& list, int version) {
    details::CRequestBody body("IntelligentServerReq");
    if (version >= 0) {
        body.Set("ClientResourceVersion", version);
    }
    details::WebServiceRequestStruct request("GetCmsIntelligentServerList", "GET", details::kIntelligentServersPath);
    request.limits = Wren::Base::kStandardLogLimits;
    request.carrier = details::BodyCarrier::kSendData;
    request.standardPattern = true;
    request.body = body.Text();
    request.timeoutMs = kTimeoutMs;
    request.sendFailedText = "ClientSynSend failed";
    request.emptyBodyText = "ClientSynSend failed, strRawData empty";
    return details::RequestWholeList(
        request, "GetCmsIntelligentServerList",
        [&](const std::string& raw) { return details::ParseIntelligentServerData(list, raw); }, list.error_code);
}

}  // namespace Inventory
