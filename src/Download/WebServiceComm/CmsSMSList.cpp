#include "Download/WebServiceComm/CmsSMSList.h"

#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/PhysicalListPaging.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kSMSsPath = "/OPCAL/Hornbeam/Platform/V0/SAM/Servers/SMSs";
constexpr const char* kSMSArrayPath = "/ResponseStatus/Data/SMSList/SMS";
constexpr const char* kListText = "[CmsSMSList::GetCmsSMSList]";

// "NetworkLocation" of a server reached at its LAN address.
constexpr int kLanLocation = 0;

}  // namespace

void SMSXmlToStruct(CmsStreamServer& record, const std::string& prefix,
                    std::shared_ptr<Wirelink::CRapidJsonProto> json) {
    if (!json) {
        return;
    }
    record.id = static_cast<ID>(json->get_int64(prefix + "ID", -1));
    record.name = json->get_string(prefix + "Name", "");
    const bool lan = json->get_int(prefix + "NetworkLocation", -1) == kLanLocation;
    record.address = json->get_string(prefix + (lan ? "LANAddress" : "WANAddress"), "");
    // The low 16 bits; an absent port gives 65535.
    record.port = static_cast<std::uint16_t>(json->get_int64(prefix + (lan ? "LANPort" : "WANPort"), -1));
    record.method = json->get_int(prefix + "Method", 0);
}

bool ParseRawStreamServerData(CmsSMSList& list, int& totalNum, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    totalNum = doc->get_int("/ResponseStatus/Data/SMSList/TotalNum", -1);
    const int n = doc->get_count(kSMSArrayPath);
    for (int i = 1; i <= n; ++i) {
        CmsStreamServer record;
        SMSXmlToStruct(record, ArrayItemPrefix(kSMSArrayPath, i), doc);
        list.sms_list.push_back(std::move(record));
    }
    return true;
}

}  // namespace details

bool CmsSMSList::GetCmsSMSList(CmsSMSList& list, int version) {
    details::PhysicalPagingStruct paging;
    paging.function = "GetCmsSMSList";
    paging.text = details::kListText;
    paging.pageSize = kPageSize;
    paging.send = [&](int pageIndex, std::string& raw) {
        details::WebServiceRequestStruct request("GetCmsSMSList", "POST", details::kSMSsPath);
        request.limits = Wren::Base::kStandardLogLimits;
        request.body = details::CRequestBody("SMSRequest")
                           .Set("PageSize", kPageSize)
                           .Set("PageIndex", pageIndex)
                           .Set("ClientResourceVersion", version)
                           .Text();
        request.timeoutMs = kTimeoutMs;
        request.sendFailedText = "[CmsSMSList::GetCmsSMSList] failed";
        request.emptyBodyText = "[CmsSMSList::GetCmsSMSList] failed, strRawData empty";
        return details::SendWebServiceRequest(request, raw, list.error_code);
    };
    paging.parse = [&](const std::string& raw, int& total) {
        total = 0;
        return details::ParseRawStreamServerData(list, total, raw);
    };
    details::BindPhysicalList(paging, list.sms_list, [](const auto& record) { return record.id; });
    return details::PagePhysicalList(paging, list.error_code);
}

bool CmsSMSList::GetCmsSMSByID(StreamMediaServerStruct& server, Wren::Base::Error::ErrorCode& error, int id,
                               int site) {
    details::WebServiceRequestStruct request("GetCmsSMSByID", "GET",
                                             std::string(details::kSMSsPath) + "/" + std::to_string(id));
    request.limits = Wren::Base::kStandardLogLimits;
    request.carrier = details::BodyCarrier::kNone;
    request.standardPattern = true;
    request.site = static_cast<unsigned int>(site);
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, error) != details::SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(raw);
    details::ParseError(error, doc);
    if (!details::IsServerSuccess(error)) {
        INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                                   error.GetSubError());
        return false;
    }
    CmsStreamServer record;
    details::SMSXmlToStruct(record, "/ResponseStatus/Data/SMS/", doc);
    server = static_cast<const StreamMediaServerStruct&>(record);  // the method is dropped
    return true;
}

}  // namespace Inventory
