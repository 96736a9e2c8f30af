#include "Download/WebServiceComm/CmsAreaList.h"

#include <functional>
#include <unordered_set>
#include <utility>

#include "Download/DownloadErrors.h"
#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/LogFormat.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kCustomFieldsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Area/CustomFields";

constexpr const char* kAreaArrayPath = "/ResponseStatus/Data/AreaList/Area";
constexpr const char* kTopAreaArrayPath = "/ResponseStatus/Data/TopAreaList/TopArea";
constexpr const char* kCustomFieldArrayPath = "/ResponseStatus/Data/CustomFieldList/CustomField";

// The texts the area requests share.
constexpr const char* kAreaRequestFailed = "[CmsAreaList::GetCmsAreaList] failed";
constexpr const char* kAreaRequestEmpty = "[CmsAreaList::GetCmsAreaList] failed, strRawData empty";

// Ids travel as 32-bit values; a missing one reads -1, that is INVALID_ID.
ID ReadId(const Wirelink::CJsonObjectView& at, std::string_view path) { return static_cast<ID>(at.Int64(path, -1)); }

// How one paged area request differs from the other.
struct AreaPagingStruct {
    const char* function;        // short name of the log lines
    unsigned int site;           // destination
    const char* sendFailedText;  // before ", [MainError: %d],[SubError: %d]"
    const char* shortPageText;   // before ": %d, area list size: %d"
    bool logRawBody;
    std::function<std::string(int pageIndex)> body;
};

void LogRawBody(const char* function, const std::string& raw) {
    for (const std::string& piece : Wren::Base::details::SplitIntoPieces(raw, Wren::Base::kLogPieceSize)) {
        DOWNLOAD_LOG_INFO_AS(function, "GetCmsAreaList raw data %s", piece.c_str());
    }
}

// Inserts the ids of `list`'s areas from `begin` on into `held`; returns how
// many were not there yet.
std::size_t CountFresh(const CmsAreaList& list, std::size_t begin, std::unordered_set<ID>& held) {
    std::size_t fresh = 0;
    for (std::size_t i = begin; i < list.area_list.size(); ++i) {
        fresh += held.insert(list.area_list[i].id).second ? 1 : 0;
    }
    return fresh;
}

bool PageAreas(CmsAreaList& list, const AreaPagingStruct& paging) {
    CTotalNumPager pager(CmsAreaList::kPageSize);
    std::unordered_set<ID> held;
    CountFresh(list, 0, held);
    bool result = false;
    for (;;) {
        WebServiceRequestStruct request(paging.function, "GET", kAreasPath);
        request.body = paging.body(pager.PageIndex());
        request.timeoutMs = CmsAreaList::kTimeoutMs;
        request.site = paging.site;
        request.sendFailedText = paging.sendFailedText;
        request.emptyBodyText = kAreaRequestEmpty;
        std::string raw;
        switch (SendWebServiceRequest(request, raw, list.error_code)) {
            case SendOutcome::kSendFailed:
                return false;
            case SendOutcome::kEmptyBody:
                if (result) {
                    MarkPartialList(list.error_code);  // the pages announced after this one never came
                }
                return result;
            case SendOutcome::kAnswered:
                break;
        }
        if (paging.logRawBody) {
            LogRawBody(paging.function, raw);
        }

        const std::size_t before = list.area_list.size();
        int total = -1;
        if (!ParseRawAreaData(list, total, raw)) {
            DOWNLOAD_LOG_ERROR_AS(paging.function, "%s, [MainError: %d],[SubError: %d]", kAreaRequestFailed,
                                  list.error_code.GetMainError(), list.error_code.GetSubError());
            return false;
        }
        DOWNLOAD_LOG_INFO_AS(paging.function, "[CmsAreaList::GetCmsAreaList] success");
        result = true;

        const std::size_t added = list.area_list.size() - before;
        const std::size_t fresh = CountFresh(list, before, held);
        const int size = static_cast<int>(list.area_list.size());
        // Held counts distinct areas: a page repeating areas already held
        // does not bring the list closer to its total.
        switch (pager.AfterPage(total, held.size(), added, fresh)) {
            case CTotalNumPager::Step::kComplete:
                return true;
            case CTotalNumPager::Step::kShortPage:
                DOWNLOAD_LOG_ERROR_AS(paging.function, "%s: %d, area list size: %d", paging.shortPageText, total, size);
                MarkPartialList(list.error_code);
                return true;
            case CTotalNumPager::Step::kRunaway:
                DOWNLOAD_LOG_ERROR_AS(paging.function,
                                      "%s: %d, area list size: %d, page %d brought %d new areas; paging stopped",
                                      paging.shortPageText, total, size, pager.PageIndex() - 1,
                                      static_cast<int>(fresh));
                DownloadError::SetOwnError(list.error_code, DownloadError::kIncompleteAnswer,
                                           "the area pages do not add up to their total");
                return false;
            case CTotalNumPager::Step::kNextPage:
                break;
        }
    }
}

}  // namespace

bool ParseRawAreaData(CmsAreaList& list, int& total, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(list.error_code, doc);
    if (!IsServerSuccess(list.error_code)) {
        return false;
    }
    total = doc->get_int("/ResponseStatus/Data/AreaList/TotalNum", -1);

    const int areas = doc->get_count(kAreaArrayPath);
    list.area_list.reserve(list.area_list.size() + static_cast<std::size_t>(areas > 0 ? areas : 0));
    for (int i = 1; i <= areas; ++i) {
        CmsArea area;
        ParseSingelAreaData(area, Wirelink::CJsonObjectView(*doc, ArrayItemPrefix(kAreaArrayPath, i)));
        list.area_list.push_back(std::move(area));
    }

    const int tops = doc->get_count(kTopAreaArrayPath);
    for (int i = 1; i <= tops; ++i) {
        const Wirelink::CJsonObjectView t(*doc, ArrayItemPrefix(kTopAreaArrayPath, i));
        TopAreaStruct top;
        top.id = ReadId(t, "ID");
        top.workstation_id = ReadId(t, "SiteID");
        top.parent_id = ReadId(t, "ParentID");
        list.top_area_list.push_back(top);
    }
    return true;
}

void ParseSingelAreaData(CmsArea& area, const Wirelink::CJsonObjectView& at) {
    area.id = ReadId(at, "ID");
    area.workstation_id = ReadId(at, "SiteID");
    area.parent_id = ReadId(at, "ParentAreaID");
    area.area_type = static_cast<AreaType>(ReadId(at, "AreaType"));
    area.name = at.String("Name", "");
    area.guid = at.String("GUID", "");
    area.method = at.Int("Method", RECORD_METHOD_ADD);

    const int fields = at.Count("CustomField");
    for (int i = 1; i <= fields; ++i) {
        const Wirelink::CJsonObjectView q = at.Item("CustomField", i);
        AreaCustomField field;
        field.id = ReadId(q, "ID");
        field.name = q.String("Name", "");
        field.type = static_cast<CAreaCustomField::CType>(q.Int("Type", -1));
        field.value = q.String("Value", "");
        field.i_method = 0;
        area.custom_fields.push_back(std::make_shared<CAreaCustomField>(field));
    }

    const int counts = at.Count("ElementCount");
    for (int i = 1; i <= counts; ++i) {
        const Wirelink::CJsonObjectView q = at.Item("ElementCount", i);
        const auto type = static_cast<comm_method::ResourceType>(q.Int("ElementType", -1));
        ElementCount& count = area.element_counts[type];  // a later entry of the same type replaces it
        count.online_num = q.Int("OnlineNum", -1);
        count.total_num = q.Int("TotalNum", -1);
    }
}

void ParseSingelAreaData(CmsArea& area, std::shared_ptr<Wirelink::CRapidJsonProto> doc, std::string prefix) {
    if (doc) {
        ParseSingelAreaData(area, Wirelink::CJsonObjectView(*doc, prefix));
    }
}

}  // namespace details

bool CmsAreaList::DownloadAreaList(CmsAreaList& list, ID site, int parentAreaId, int clientVersion,
                                   bool depthTraversal, bool wholeSite) {
    std::string countTypes;
    CIndustryConnectManager::Instance().GetStatisticsResourceType(countTypes);

    details::AreaPagingStruct paging;
    paging.function = "DownloadAreaList";
    paging.site = kHostWorkstationID;
    paging.sendFailedText = details::kAreaRequestFailed;
    paging.shortPageText = "failed, area total";
    paging.logRawBody = true;
    paging.body = [&](int pageIndex) {
        details::CRequestBody body("AreasRequest");
        body.Set("SiteID", static_cast<int>(site))  // all sites (INVALID_ID) go out as -1
            .Set("ParentAreaID", parentAreaId)
            .Set("DepthTraversal", depthTraversal)
            .Set("FilterAreaNoPermission", 1)
            .Set("ClientResourceVersion", clientVersion)
            .Set("PageIndex", pageIndex)
            .Set("PageSize", kPageSize)
            .Set("Field", "CustomField,TopArea")
            .Set("CountElement/ElementTypes", countTypes)
            .Set("CountElement/DepthTraversal", 1);
        if (wholeSite) {
            body.Set("ParentAreaID", -1).Set("DepthTraversal", 1);
        }
        return body.Text();
    };
    return details::PageAreas(list, paging);
}

bool CmsAreaList::GetCmsAreaList(CmsAreaList& list, const GetAreaParam& param) {
    const std::shared_ptr<FilterAreaParam> filter =
        param.filter_param ? param.filter_param->GetDataPtr() : std::shared_ptr<FilterAreaParam>();
    if (!filter) {
        DownloadError::SetOwnError(list.error_code, DownloadError::kRefused, "the area search has no filter");
        INVENTORY_LOG_ERROR_NARROW("failed, the area search has no filter");
        return false;
    }
    std::string includeTypes;
    details::Vector2String(includeTypes, filter->vc_types);
    std::string deviceTypes;
    details::Vector2String(deviceTypes, filter->vc_device_type);

    details::AreaPagingStruct paging;
    paging.function = "GetCmsAreaList";
    paging.site = param.is_remote_local_resource ? param.workstation_id : kHostWorkstationID;
    paging.sendFailedText = "failed";
    paging.shortPageText = "failed, total size";
    paging.logRawBody = false;
    paging.body = [&](int pageIndex) {
        details::CRequestBody body("AreasRequest");
        // A remote site is asked about itself as site 0.
        body.Set("SiteID", param.is_remote_local_resource ? 0 : static_cast<int>(param.workstation_id))
            .Set("ParentAreaID", param.idArea)
            .Set("SearchCriteria/Name", param.name)
            .Set("DepthTraversal", param.is_depth_traversal)
            .Set("FilterAreaNoPermission", 1)
            .Set("PageIndex", pageIndex)
            .Set("PageSize", kPageSize)
            .Set("Field", "CustomField")
            .Set("SearchCriteria/IncludeElementTypes", includeTypes)
            .Set("SearchCriteria/ElementOnline", static_cast<int>(filter->online_element))
            .Set("SearchCriteria/IncludeDeviceCategorys", deviceTypes);
        int j = 0;
        for (const auto& abilities : filter->ability_set) {
            const std::string entry = details::ArrayItemPrefix("SearchCriteria/AbilitySetSearch", ++j);
            body.Set(entry + "ElementType", static_cast<int>(abilities.first))
                .Set(entry + "IncludeAbilitySet", Wren::Base::StringUtil::Array2String(abilities.second, ','));
        }
        return body.Text();
    };
    return details::PageAreas(list, paging);
}

bool CmsAreaList::GetAreaByID(CmsAreaList& list, int areaId, ID site) {
    details::WebServiceRequestStruct request("GetAreaByID", "GET",
                                             std::string(details::kAreasPath) + "/" + std::to_string(areaId));
    request.carrier = details::BodyCarrier::kNone;
    request.site = site;
    request.sendFailedText = details::kAreaRequestFailed;
    request.emptyBodyText = details::kAreaRequestEmpty;
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, list.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(raw);
    // An error answer is a failure, not an area whose fields all kept their
    // defaults.
    details::ParseError(list.error_code, doc);
    if (!details::IsServerSuccess(list.error_code)) {
        INVENTORY_LOG_ERROR_NARROW("%s, [MainError: %d],[SubError: %d]", details::kAreaRequestFailed,
                                   list.error_code.GetMainError(), list.error_code.GetSubError());
        return false;
    }
    CmsArea area;
    details::ParseSingelAreaData(area, doc, "/ResponseStatus/Data/Area/");
    list.area_list.push_back(std::move(area));
    return true;
}

bool CmsAreaCustomFieldList::GetAreaCustomFieldList(CmsAreaCustomFieldList& list, int clientVersion) {
    details::WebServiceRequestStruct request("GetAreaCustomFieldList", "GET", details::kCustomFieldsPath);
    request.body = details::CRequestBody("CustomFieldRequest").Set("ClientResourceVersion", clientVersion).Text();
    request.sendFailedText = "Failed";
    request.emptyBodyText = nullptr;  // logged as a failure with the (cleared) receive error
    std::string raw;
    if (details::SendWebServiceRequest(request, raw, list.error_code) != details::SendOutcome::kAnswered) {
        return false;
    }
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = details::ParseAnswer(raw);
    // An error answer is a failure, not an empty list of definitions.
    Wren::Base::Error::ErrorCode envelope;
    details::ParseError(envelope, doc);
    if (!details::IsServerSuccess(envelope)) {
        list.error_code = envelope;
        INVENTORY_LOG_ERROR_NARROW("Failed, [MainError: %d],[SubError: %d]", envelope.GetMainError(),
                                   envelope.GetSubError());
        return false;
    }
    const int n = doc->get_count(details::kCustomFieldArrayPath);
    for (int i = 1; i <= n; ++i) {
        const Wirelink::CJsonObjectView q(*doc, details::ArrayItemPrefix(details::kCustomFieldArrayPath, i));
        AreaCustomField field;
        field.id = details::ReadId(q, "ID");
        field.name = q.String("Name", "");
        field.type = static_cast<CAreaCustomField::CType>(q.Int("Type", -1));
        field.i_method = q.Int("Method", -1);
        list.custom_field_list.push_back(std::move(field));
    }
    return true;
}

}  // namespace Inventory
