#include "Download/WebServiceComm/CmsEncodeDeviceList.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/EncodeDeviceParse.h"
#include "Download/WebServiceComm/PhysicalListPaging.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Physical/Device/SearchDownloadDevice.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kDevicesPath = "/OPCAL/Hornbeam/DeviceResource/V1/PhysicalResource/Devices";
constexpr const char* kDeviceArrayPath = "/ResponseStatus/Data/DeviceList/Device";
constexpr const char* kListText = "[CmsEncodeDeviceList::GetCmsEncodeDeviceList]";

// What the full download asks for besides the base information: the
// categories with ports or cameras want those too.
std::string FieldsFor(comm_method::ResourceType type) {
    std::string fields = "Status,Permission,TimeZoneInfo";
    if (type == comm_method::RESOURCE_NETWORK_DEVICE) {
        fields += ",PortList";
    } else if (type == comm_method::RESOURCE_VIDEO_INTERCOM || type == comm_method::RESOURCE_ACCESS_CONTROLLER) {
        fields += ",CameraList";
    }
    return fields;
}

// A device request that is not the paged download: "GET" to `path`, the
// body (if any) as send data, to `site`.
WebServiceRequestStruct DeviceRequest(const char* function, std::string path, ID site) {
    WebServiceRequestStruct request(function, "GET", std::move(path));
    request.limits = Wren::Base::kStandardLogLimits;
    request.carrier = BodyCarrier::kSendData;
    request.timeoutMs = CmsEncodeDeviceList::kTimeoutMs;
    request.site = site;
    return request;
}

// The brief records of one page of the devices held for the search, when
// the search is for the central site and its category was downloaded; false
// when the server must be asked. A page size of 0 or less (or a page index
// below 1) asks for no paging: the whole filtered list.
bool AnswerBriefSearchLocally(CmsEncodeDeviceList& list, const SearchPhysicalResource& s) {
    if (s.WorkstationID != kHostWorkstationID || !CDeviceManager::Instance().IsDeviceDownload(s.DeviceType)) {
        return false;
    }
    std::vector<CDevice::Ref> devices;
    CDeviceManager::Instance().GetAllDeviceByType(devices, s.DeviceType);
    std::vector<CDevice::Ref> kept;
    for (const CDevice::Ref& device : devices) {
        if (s.DeviceClass != EncDevice::ENCODE_DEVICE_CLASS_ANY && device->GetEncodeDeviceClass() != s.DeviceClass) {
            continue;
        }
        if (!s.FilterName.empty() && CaseInsensitiveFind(device->GetName(), s.FilterName) == std::string::npos) {
            continue;
        }
        if (s.AccessProtocol != Device::ACCESS_PROTOCOL_ANY && device->GetAccessProtocol() != s.AccessProtocol) {
            continue;
        }
        if (s.DeviceSubType != EncDevice::DEVICE_SUB_TYPE_ANY && device->GetDeviceSubType() != s.DeviceSubType) {
            continue;
        }
        kept.push_back(device);
    }
    const std::size_t total = kept.size();
    std::size_t begin = 0;
    std::size_t end = total;
    if (s.PageSize > 0 && s.PageIndex >= 1) {
        const std::size_t size = static_cast<std::size_t>(s.PageSize);
        begin = std::min(total, size * static_cast<std::size_t>(s.PageIndex - 1));
        end = std::min(total, size * static_cast<std::size_t>(s.PageIndex));
    }
    list.brief_total = static_cast<int>(total);
    for (std::size_t i = begin; i < end; ++i) {
        auto brief = std::make_shared<CDeviceBriefInfo>();
        brief->SetDeviceID(kept[i]->GetID());
        brief->SetDeviceName(kept[i]->GetName());
        brief->SetIsOnline(kept[i]->bIsOnline());
        list.brief_list.push_back(std::move(brief));
    }
    return true;
}

bool ReportEnvelopeFailure(const char* function, const Wren::Base::Error::ErrorCode& error) {
    REQUEST_LOG_ERROR_AS(function, "failed, [MainError: %d],[SubError: %d]", error.GetMainError(),
                         error.GetSubError());
    return false;
}

}  // namespace

namespace {

SendOutcome SendDeviceListRequest(Wren::Base::Error::ErrorCode& error, const DeviceRequestParam& param,
                                  std::string& raw) {
    CRequestBody body("DevicesRequest");
    body.Set("DeviceType", param.DeviceType);
    if (param.PageSize != 0) {
        body.Set("PageSize", param.PageSize).Set("PageIndex", param.PageIndex);
    }
    if (!param.Field.empty()) {
        body.Set("Field", param.Field);
    }
    body.Set("ClientResourceVersion", param.ClientResourceVersion);

    WebServiceRequestStruct request("DeviceRequestForJSON", "POST", kDevicesPath);
    request.limits = Wren::Base::kStandardLogLimits;
    request.body = body.Text();
    request.timeoutMs = CmsEncodeDeviceList::kTimeoutMs;
    const std::string failed = "failed, [DeviceType: " + std::to_string(param.DeviceType) + "]";
    request.sendFailedText = failed.c_str();
    request.sendFailedJoin = ",";
    request.logsEmptyBody = false;  // the download that asked logs it under its own name
    return SendWebServiceRequest(request, raw, error);
}

}  // namespace

std::string DeviceRequestForJSON(Wren::Base::Error::ErrorCode& error, const DeviceRequestParam& param) {
    std::string raw;
    SendDeviceListRequest(error, param, raw);
    return raw;
}

bool ParseGeneralInfo(Wren::Base::Error::ErrorCode& error, int& total, int& count,
                      std::shared_ptr<Wirelink::CRapidJsonProto> doc) {
    ParseError(error, doc);
    if (!doc || !IsServerSuccess(error)) {
        return false;
    }
    total = doc->get_int("/ResponseStatus/Data/DeviceList/TotalNum", -1);
    count = doc->get_count(kDeviceArrayPath);
    return true;
}

bool ParseRawEncodeDeviceData(int& total, CmsEncodeDeviceList& list, const std::string& raw, ID site) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    int count = 0;
    if (!ParseGeneralInfo(list.error_code, total, count, doc)) {
        return false;
    }
    list.raw_data = AnswerWithoutSecretMembers(*doc, raw);
    list.device_list.reserve(list.device_list.size() + static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 1; i <= count; ++i) {
        EncodeDeviceStruct device;
        EncodeDeviceXmlToStruct(device, doc, i, site);
        list.device_list.push_back(std::move(device));
    }
    return true;
}

bool ParseRawEncodeDeviceData(CmsEncodeDeviceList& list, const std::string& raw, ID site) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    list.raw_data = AnswerWithoutSecretMembers(*doc, raw);
    EncodeDeviceStruct device;
    EncodeDeviceXmlToStruct(device, doc, -1, site);
    list.device_list.push_back(std::move(device));
    return true;
}

}  // namespace details

bool CmsEncodeDeviceList::GetCmsEncodeDeviceList(CmsEncodeDeviceList& list, comm_method::ResourceType type,
                                                 int version) {
    details::PhysicalPagingStruct paging;
    paging.function = "GetCmsEncodeDeviceList";
    paging.text = details::kListText;
    paging.pageSize = kPageSize;
    paging.emptyLaterPageFails = true;
    paging.send = [&](int pageIndex, std::string& raw) {
        DeviceRequestParam param;
        param.DeviceType = static_cast<std::uint32_t>(type);
        param.PageIndex = static_cast<std::uint32_t>(pageIndex);
        param.PageSize = kPageSize;
        param.ClientResourceVersion = version;
        param.Field = details::FieldsFor(type);
        const details::SendOutcome outcome = details::SendDeviceListRequest(list.error_code, param, raw);
        if (outcome == details::SendOutcome::kEmptyBody) {
            REQUEST_LOG_ERROR_AS("GetCmsEncodeDeviceList", "%s failed, strRawData empty", details::kListText);
        }
        return outcome;
    };
    paging.parse = [&](const std::string& raw, int& total) {
        return details::ParseRawEncodeDeviceData(total, list, raw, kHostWorkstationID);
    };
    details::BindPhysicalList(paging, list.device_list, [](const auto& record) { return record.id; });
    return details::PagePhysicalList(paging, list.error_code);
}

bool CmsEncodeDeviceList::GetCmsEncodeDeviceByID(CmsEncodeDeviceList& list, ID device, ID site) {
    details::WebServiceRequestStruct request = details::DeviceRequest(
        "GetCmsEncodeDeviceByID", std::string(details::kDevicesPath) + "/" + std::to_string(device), site);
    request.carrier = details::BodyCarrier::kNone;
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, list.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    if (!details::ParseRawEncodeDeviceData(list, raw, site)) {
        return details::ReportEnvelopeFailure("GetCmsEncodeDeviceByID", list.error_code);
    }
    INVENTORY_LOG_INFO("success");
    return true;
}

bool CmsEncodeDeviceList::GetCmsEncodeDeviceByIDs(CmsEncodeDeviceList& list, const std::vector<ID>& ids,
                                                  comm_method::ResourceType type, ID site) {
    std::set<unsigned int> missing;
    for (ID id : ids) {
        if (!CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(site, id)) {
            missing.insert(id);
        }
    }
    if (missing.empty()) {
        return true;
    }
    std::string joined;
    details::Set2String(joined, missing);

    details::WebServiceRequestStruct request =
        details::DeviceRequest("GetCmsEncodeDeviceByIDs", details::kDevicesPath, site);
    request.body = details::CRequestBody("DevicesRequest")
                       .Set("DeviceType", static_cast<int>(type))
                       .Set("SearchCriteria/DeviceIDs", joined)
                       .Text();
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, list.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    int total = -1;
    // The devices answer for the site that was asked.
    if (!details::ParseRawEncodeDeviceData(total, list, raw, site)) {
        return details::ReportEnvelopeFailure("GetCmsEncodeDeviceByIDs", list.error_code);
    }
    INVENTORY_LOG_INFO("success");
    return true;
}

bool CmsEncodeDeviceList::GetDeviceBriefInfo(CmsEncodeDeviceList& list,
                                             const std::shared_ptr<CSearchPhysicalResource>& search) {
    if (!search) {
        INVENTORY_LOG_ERROR("failed, no search");
        return false;
    }
    const SearchPhysicalResource& s = *search->GetDataPtr();
    if (details::AnswerBriefSearchLocally(list, s)) {
        return true;
    }
    details::CRequestBody body("DevicesRequest");
    body.Set("DeviceType", static_cast<int>(s.DeviceType));
    if (s.PageSize != 0) {
        body.Set("PageSize", s.PageSize).Set("PageIndex", s.PageIndex);
    }
    if (!s.FilterName.empty()) {
        body.Set("SearchCriteria/DeviceName", s.FilterName).Set("SearchCriteria/SearchType", "1");
    }
    if (s.DeviceClass != EncDevice::ENCODE_DEVICE_CLASS_ANY) {
        body.Set("SearchCriteria/DeviceClass", std::to_string(static_cast<int>(s.DeviceClass)));
    }
    if (s.AccessProtocol != Device::ACCESS_PROTOCOL_ANY) {
        body.Set("SearchCriteria/DeviceProtocolType", std::to_string(static_cast<int>(s.AccessProtocol)));
    }
    if (s.DeviceSubType != EncDevice::DEVICE_SUB_TYPE_ANY) {
        body.Set("SearchCriteria/DeviceSubCategorys", std::to_string(static_cast<int>(s.DeviceSubType)));
    }

    details::WebServiceRequestStruct request =
        details::DeviceRequest("GetDeviceBriefInfo", details::kDevicesPath, s.WorkstationID);
    request.body = body.Text();
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, list.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(raw);
    int total = -1;
    int count = 0;
    if (!details::ParseGeneralInfo(list.error_code, total, count, doc)) {
        return details::ReportEnvelopeFailure("GetDeviceBriefInfo", list.error_code);
    }
    list.brief_total = total;
    for (int i = 1; i <= count; ++i) {
        const std::string d = details::ArrayItemPrefix(details::kDeviceArrayPath, i);
        auto brief = std::make_shared<CDeviceBriefInfo>();
        brief->SetDeviceID(static_cast<ID>(doc->get_int64(d + "BaseInfo/ID", -1)));
        brief->SetDeviceName(doc->get_string(d + "BaseInfo/Alias", ""));
        brief->SetIsOnline(doc->get_int(d + "Status/Network", -1) == 1);
        list.brief_list.push_back(std::move(brief));
    }
    return true;
}

}  // namespace Inventory
