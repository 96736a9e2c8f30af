#include "Download/WebServiceComm/CmsAuditSystemServerList.h"

#include <utility>

#include "Download/WebServiceComm/PhysicalListPaging.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kAuditSystemsPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/AuditSystems";
constexpr const char* kAuditArrayPath = "/ResponseStatus/Data/AuditSystemList/AuditSystem";
constexpr const char* kListText = "[CmsAuditSystemServerList::GetCmsAuditSystemServerList]";

}  // namespace

bool ParseRawAuditSystemServerData(CmsAuditSystemServer& record, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                                   const std::string& prefix) {
    if (!doc) {
        return false;
    }
    const std::string& p = prefix;
    AuditSystemServerStruct& server = record.audit_server;
    record.method = doc->get_int(p + "Method", 0);
    server.id = static_cast<ID>(doc->get_int64(p + "BasicInfo/ID", -1));
    server.name = doc->get_string(p + "BasicInfo/Alias", "");
    server.serial_number = doc->get_string(p + "BasicInfo/SerialNo", "");
    server.firmware_version = doc->get_string(p + "BasicInfo/FirmwareVersion", "");
    server.online = doc->get_int(p + "Status/Online", -1) == 1;
    server.address = doc->get_string(p + "NetParam/IP", "");
    server.port = doc->get_int(p + "NetParam/Port", -1);
    server.user_name = doc->get_string(p + "NetParam/UserName", "");
    const std::string cipher = doc->get_string(p + "NetParam/Password", "");
    WipeSecretText(server.password);
    server.password =
        DecryptSecretField(cipher, doc->get_int(p + "NetParam/SecureEncryptType", -1), kHostWorkstationID);
    server.password_strength = doc->get_int(p + "NetParam/PasswordStrength", -1);
    server.wan_enabled = doc->get_int(p + "NetParam/EnableWan", -1) == 1;
    server.wan_address = doc->get_string(p + "NetParam/WanIP", "");
    server.wan_port = doc->get_int(p + "NetParam/WanPort", -1);
    return true;
}

bool ParseRawAuditSystemServerListData(int& total, CmsAuditSystemServerList& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    total = doc->get_int("/ResponseStatus/Data/AuditSystemList/TotalNum", -1);
    const int n = doc->get_count(kAuditArrayPath);
    for (int i = 1; i <= n; ++i) {
        CmsAuditSystemServer record;
        ParseRawAuditSystemServerData(record, doc, ArrayItemPrefix(kAuditArrayPath, i));
        list.audit_server_list.push_back(std::move(record));
    }
    return true;
}

}  // namespace details

bool CmsAuditSystemServerList::GetCmsAuditSystemServerList(CmsAuditSystemServerList& list, int version) {
    details::PhysicalPagingStruct paging;
    paging.function = "GetCmsAuditSystemServerList";
    paging.text = details::kListText;
    paging.pageSize = kPageSize;
    paging.emptyLaterPageFails = true;
    paging.shortPageFails = true;
    paging.send = [&](int pageIndex, std::string& raw) {
        details::WebServiceRequestStruct request("GetCmsAuditSystemServerList", "POST", details::kAuditSystemsPath);
        request.limits = Wren::Base::kStandardLogLimits;
        request.body = details::CRequestBody("AuditSystemRequest")
                           .Set("PageIndex", pageIndex)
                           .Set("PageSize", kPageSize)
                           .Set("ClientResourceVersion", version)
                           .Text();
        request.timeoutMs = kTimeoutMs;
        request.sendFailedText = "[CmsAuditSystemServerList::GetCmsAuditSystemServerList] failed";
        request.emptyBodyText = "[CmsAuditSystemServerList::GetCmsAuditSystemServerList] failed, strRawData empty";
        return details::SendWebServiceRequest(request, raw, list.error_code);
    };
    paging.parse = [&](const std::string& raw, int& total) {
        return details::ParseRawAuditSystemServerListData(total, list, raw);
    };
    details::BindPhysicalList(paging, list.audit_server_list, [](const auto& record) { return record.audit_server.id; });
    return details::PagePhysicalList(paging, list.error_code);
}

}  // namespace Inventory
