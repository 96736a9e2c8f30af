#include "Download/WebServiceComm/CmsResourceStatus.h"

#include <memory>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

namespace {

constexpr const char* kStatusPrefix = "/ResponseStatus/Data/StatusResource/";

// A node that is present but gives no text stands for an empty list.
std::string ReadIdText(Wirelink::CRapidJsonProto& doc, const std::string& path) {
    std::string text = doc.get_string(path, "");
    if (text.empty() && doc.has_node(path)) {
        text = "-1";
    }
    return text;
}

}  // namespace

bool ParseStautsRawData(CmsResourceStatusVersion& result, const std::string& raw) {
    std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error_code, doc);
    if (!IsServerSuccess(result.error_code)) {
        return false;
    }
    const std::string prefix = kStatusPrefix;
    result.global_version = doc->get_int(prefix + "GlobalVersion", -1);
    const int count = doc->get_count(prefix + "StatusInfo");
    for (int i = 1; i <= count; ++i) {
        const std::string item = ArrayItemPrefix(prefix + "StatusInfo", i);
        const int type = doc->get_int(item + "Type", -1);
        result.online_ids[type] = ReadIdText(*doc, item + "OnlineIDs");
        result.offline_ids[type] = ReadIdText(*doc, item + "OfflineIDs");
    }
    return true;
}

}  // namespace details

bool CmsResourceStatusVersion::GetCmsResourceStatusVersion(CmsResourceStatusVersion& result,
                                                           std::uint32_t clientVersion) {
    details::WebServiceRequestStruct request("GetCmsResourceStatusVersion", "GET",
                                             details::kResourceStatusVersionPath);
    request.limits = Wren::Base::kStandardLogLimits;
    // The poll runs every few seconds: a server out of reach is told on the
    // info logger, not as an error each time.
    request.sendFailedLog = {Wren::Base::LogLevel::Info, Wren::Base::LoggerName::kInventoryInfo};
    Wirelink::CRapidJsonProto body;
    if (clientVersion != kNoClientVersion) {
        body.set_int64("/StatusResourceVersionRequest/ClientVersion", static_cast<int>(clientVersion));
    }
    request.body = body.get_str(Wirelink::CRapidJsonProto::kCompact);
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, result.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    const bool parsed = details::ParseStautsRawData(result, raw);
    result.client_version = static_cast<int>(clientVersion);
    INVENTORY_LOG_INFO("Resource version update:%s", raw.c_str());
    return parsed;
}

bool CmsCameraElementNetworkStatus::GetCmsCameraElementNetworkStatus(CmsCameraElementNetworkStatus& result) {
    static_cast<void>(result);
    return true;
}

}  // namespace Inventory
