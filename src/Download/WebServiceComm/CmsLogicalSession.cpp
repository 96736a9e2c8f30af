#include "Download/WebServiceComm/CmsLogicalSession.h"

#include <memory>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kSiteArrayPath = "/ResponseStatus/Data/SiteList/Site";
constexpr const char* kSiteRequestFailed = "[CmsStationList::GetCmsStationList] failed";

void ParseSingleStation(CmsStation& station, Wirelink::CRapidJsonProto& doc, const std::string& p) {
    LoginParam& login = station.login_param;
    login.enumLoginMode = static_cast<LoginMode>(doc.get_int(p + "LoginMode", -1));
    login.strLoginAddress = doc.get_string(p + "Address", "");
    login.uLoginPort = static_cast<std::uint16_t>(doc.get_int(p + "Port", -1));  // missing: 65535
    login.strUserName = doc.get_string(p + "UserName", "");
    Wren::Base::StringUtil::String2Array(doc.get_string(p + "Permission", ""), ',', station.permission);
    station.workstation_id = static_cast<ID>(doc.get_int64(p + "ID", -1));
    station.guid = doc.get_string(p + "GUID", "");
    station.workstation_name = doc.get_string(p + "Name", "");
    station.time_zones = doc.get_int(p + "TimeZones", -1);
    station.soft_version = doc.get_string(p + "SoftVersion", "");
    station.b_online = doc.get_int(p + "Status/Network", -1) == 1;
    station.method = doc.get_int(p + "Method", RECORD_METHOD_ADD);
}

}  // namespace
}  // namespace details

WorkStationStruct::WorkStationStruct(ID workstationId, std::string guidText, LoginParam login, std::string name,
                                     std::int32_t timeZones, std::vector<unsigned int> permissions,
                                     std::string softVersion, bool online)
    : workstation_id(workstationId),
      guid(std::move(guidText)),
      login_param(std::move(login)),
      workstation_name(std::move(name)),
      permission(std::move(permissions)),
      time_zones(timeZones),
      soft_version(std::move(softVersion)),
      b_online(online) {}

CmsRemoteSiteResourceList::CmsRemoteSiteResourceList() = default;

bool CmsRemoteSiteResourceList::GetCmsRemoteSiteResourceList(CmsRemoteSiteResourceList& /*list*/) { return true; }

bool CmsStationList::GetCmsStationList(CmsStationList& list, int clientVersion) {
    details::CRequestBody body("SiteRequest");
    body.Set("ClientResourceVersion", clientVersion);
    details::WebServiceRequestStruct request("GetCmsStationList", "GET", kSitesPath);
    request.body = body.Text();
    request.timeoutMs = kTimeoutMs;
    request.sendFailedText = details::kSiteRequestFailed;
    request.emptyBodyText = "[CmsStationList::GetCmsStationList] failed, strRawData empty";
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, list.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    if (!ParseRawStationData(list, raw)) {
        DOWNLOAD_LOG_ERROR_AS(request.function, "%s, [MainError: %d],[SubError: %d]", details::kSiteRequestFailed,
                              list.error_code.GetMainError(), list.error_code.GetSubError());
        return false;
    }
    DOWNLOAD_LOG_INFO_AS(request.function, "[CmsStationList::GetCmsStationList] success");
    return true;
}

bool CmsStationList::ParseRawStationData(CmsStationList& list, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(raw);
    details::ParseError(list.error_code, doc);
    if (!details::IsServerSuccess(list.error_code)) {
        return false;
    }
    const int sites = doc->get_count(details::kSiteArrayPath);
    for (int i = 1; i <= sites; ++i) {
        CmsStation station;
        details::ParseSingleStation(station, *doc, details::ArrayItemPrefix(details::kSiteArrayPath, i));
        INVENTORY_LOG_INFO_NARROW("permission type:%s,ID:%d",
                                  Wren::Base::StringUtil::Array2String(station.permission, ',').c_str(),
                                  static_cast<int>(station.workstation_id));
        list.station_list.push_back(std::move(station));
    }
    return true;
}

}  // namespace Inventory
