#include "Download/WebServiceComm/CmsSearchElementRequest.h"

#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/CmsEmapList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "WrenBase/Log.h"

namespace Inventory {
namespace details {
namespace {

constexpr const char* kEmapsByNamePath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps/GloabSearch";

constexpr unsigned int kSearchTimeoutMs = 30000;
constexpr unsigned int kEmapByAreaTimeoutMs = 60000;
constexpr const char* kElementFields = "DeviceInfo,Ability,RsmDevice,RsmChannel,RelatedElement,AreaRelation,SiteInfo,TopArea";

// Numbers (ids, type codes, enumerations) in decimal, joined by ",".
template <typename T>
std::string Join(const std::vector<T>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            text += ',';
        }
        text += std::to_string(static_cast<long long>(values[i]));
    }
    return text;
}

void SetPost(WebServiceRequestStruct& request, const char* path, unsigned int timeoutMs, const char* module = "") {
    request.method = "POST";
    request.path = path;
    request.carrier = BodyCarrier::kSendData;
    request.standardPattern = true;
    request.timeoutMs = timeoutMs;
    request.module = module;
}

void LogBody(const char* sender, const std::string& body) {
    WREN_LOG_AS(Info, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryInfo, sender,
                "send info:%s", body.c_str());
}

// The selections, each written once however often it repeats in a row.
void WriteOperations(CRequestBody& body, const std::string& prefix,
                     const std::vector<std::shared_ptr<CGetResourceOperate>>& operations, bool withSite) {
    std::shared_ptr<CGetResourceOperate> last;
    int k = 0;
    for (const std::shared_ptr<CGetResourceOperate>& operation : operations) {
        if (!operation || (last && last->IsEquality(operation))) {
            continue;
        }
        last = operation;
        const std::string p = prefix + std::to_string(++k) + "]/";
        body.Set(p + "Type", static_cast<int>(operation->GetResourceType()));
        if (withSite) {
            body.Set(p + "SiteID", static_cast<int>(operation->GetVal_site_id()));
        }
        std::vector<comm_method::ResourceType> types;
        operation->GetVal_source_types_in_area(types);
        if (!types.empty()) {
            body.Set(p + "ElementTypes", Join(types));
        }
        std::vector<ID> ids;
        operation->GetVal_checked_ids(ids);
        if (!ids.empty()) {
            body.Set(p + "CheckIDs", Join(ids));
        }
        ids.clear();
        operation->GetVal_Unchecked_ids(ids);
        if (!ids.empty()) {
            body.Set(p + "UnCheckIDs", Join(ids));
        }
        body.Set(p + "DepthTraversal", operation->GetVal_is_depth_traversal());
    }
}

void ElementsBody(WebServiceRequestStruct& request, const SearchElementParam& param, comm_method::ResourceType type) {
    CRequestBody body("ElementsRequest");
    if (param.page_index > 0 && param.page_size > 0) {
        body.Set("PageIndex", param.page_index).Set("PageSize", param.page_size);
    }
    body.Set("MiniInfo", 0);
    body.Set("Types", type != comm_method::RESOURCE_NONE ? std::to_string(static_cast<int>(type)) : Join(param.vc_type));
    if (param.workstation_id != INVALID_ID) {
        body.Set("SiteID", static_cast<int>(param.workstation_id));
    }
    if (!param.name.empty()) {
        body.Set("SearchCriteria/Name", param.name).Set("SearchCriteria/NameFilterCondition", "1");
    }
    if (!param.element_ids.empty()) {
        body.Set("SiteID", -1)
            .Set("ExtraRequest/ExtraRequestType", 4)
            .Set("ExtraRequest/ExtraRequestID", Join(param.element_ids));
    }
    if (param.b_depth_traversal) {
        body.Set("DepthTraversal", 1);
    }
    if (param.area_ids.size() == 1) {
        body.Set("AreaID", static_cast<int>(param.area_ids.front()));
    } else if (param.area_ids.size() >= 2) {
        body.Set("ExtraRequest/ExtraRequestType", 5).Set("ExtraRequest/ExtraRequestID", Join(param.area_ids));
    }

    if (param.filter_param) {
        const FilterAreaParam& filter = *param.filter_param->GetDataPtr();
        if (!filter.vc_device_type.empty()) {
            body.Set("DamSearchCriteria/DeviceTypes", Join(filter.vc_device_type));
        }
        if (!filter.protocal_type.empty()) {
            body.Set("DamSearchCriteria/DeviceAccessProtocolType", Join(filter.protocal_type));
        }
        std::string abilities;
        bool withAbilities = false;
        if (filter.ability_logical_operator == 3) {
            abilities = filter.custom_ability_set;
            withAbilities = true;
        } else {
            // Type 0 looks up key 0, which no filter fills.
            const auto entry = filter.ability_set.find(type);
            if (entry != filter.ability_set.end() && !entry->second.empty()) {
                abilities = Join(entry->second);
                withAbilities = true;
            }
        }
        if (withAbilities) {
            body.Set("AbilitySearchCriteria/AbilityTypes", abilities)
                .Set("AbilitySearchCriteria/LogicalOperator", filter.ability_logical_operator);
        }
        body.Set("Online", static_cast<int>(filter.online_element));
        if (!filter.vc_permission.empty()) {
            body.Set("PermissionSearchCriteria/PermissionType", Join(filter.vc_permission));
        }
    }

    if (!param.resource_operate.empty()) {
        body.Set("ExtraFilter/ConfigStatus", param.ConfigStatus);
        WriteOperations(body, "ExtraFilter/Operate[", param.resource_operate, true);
    }
    body.Set("Field", kElementFields);

    SetPost(request, kElementsPath, kSearchTimeoutMs);
    request.body = body.Text();
    LogBody("ElementsRequestSend", request.body);
}

}  // namespace

bool ElementsRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param,
                         comm_method::ResourceType type) {
    switch (type) {
        case comm_method::RESOURCE_AREA:
            AreaRequestSend(request, param);
            return true;
        case comm_method::RESOURCE_THIRD_PARTY_ELEMENT:
            ThirdPartyRequestSend(request, param);
            return true;
        case comm_method::RESOURCE_EMAP:
        case comm_method::RESOURCE_EMAP_CHANGE:
            return EmapRequestSend(request, param);
        default:
            ElementsBody(request, param, type);
            return true;
    }
}

void AreaRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param) {
    CRequestBody body("AreasRequest");
    body.Set("PageIndex", param.page_index)
        .Set("PageSize", param.page_size)
        .Set("SiteID", static_cast<int>(param.workstation_id))  // all sites go out as -1
        .Set("Field", param.workstation_id == INVALID_ID ? "SiteInfo,TopArea" : "TopArea");
    if (!param.name.empty()) {
        body.Set("SearchCriteria/Name", param.name);
    }
    if (param.area_ids.size() == 1) {
        body.Set("ParentAreaID", static_cast<int>(param.area_ids.front()));
    }
    if (param.b_depth_traversal) {
        body.Set("DepthTraversal", 1);
    }

    if (param.filter_param) {
        const FilterAreaParam& filter = *param.filter_param->GetDataPtr();
        std::vector<comm_method::ResourceType> types = filter.vc_types;
        for (comm_method::ResourceType& t : types) {
            if (t == comm_method::RESOURCE_EMAP) {
                t = comm_method::RESOURCE_EMAP_CHANGE;  // the server files e-maps under 7001 here
            }
        }
        body.Set("SearchCriteria/IncludeElementTypes", Join(types));
        int k = 0;
        for (const auto& entry : filter.ability_set) {
            if (entry.second.empty()) {
                continue;
            }
            const std::string p = "SearchCriteria/AbilitySetSearch[" + std::to_string(++k) + "]/";
            body.Set(p + "ElementType", static_cast<int>(entry.first))
                .Set(p + "IncludeAbilitySet", Join(entry.second))
                .Set(p + "LogicalOperator", filter.ability_logical_operator);
        }
        if (filter.ability_logical_operator == 3 && !filter.custom_ability_set.empty() && !filter.vc_types.empty()) {
            const std::string p = "SearchCriteria/AbilitySetSearch[" + std::to_string(++k) + "]/";
            body.Set(p + "ElementType", static_cast<int>(filter.vc_types.front()))
                .Set(p + "IncludeAbilitySet", filter.custom_ability_set)
                .Set(p + "LogicalOperator", 3);
        }
        if (!filter.vc_device_type.empty()) {
            body.Set("SearchCriteria/IncludeDeviceCategorys", Join(filter.vc_device_type));
        }
        body.Set("SearchCriteria/ElementOnline", static_cast<int>(filter.online_element));
    }

    if (!param.resource_operate.empty()) {
        // The area form always asks configuration status 0.
        body.Set("ExtraFilter/ConfigStatus", 0);
        WriteOperations(body, "ExtraFilter/Operate[", param.resource_operate, false);
    }

    SetPost(request, kAreasPath, kSearchTimeoutMs);
    request.body = body.Text();
    LogBody("AreaRequestSend", request.body);
}

bool EmapRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param) {
    if (!param.name.empty()) {
        CRequestBody body("Request");
        body.Set("Name", param.name).Set("PageIndex", param.page_index).Set("PageSize", param.page_size);
        SetPost(request, kEmapsByNamePath, kSearchTimeoutMs, CmsEmapList::kEmapModule);
        request.body = body.Text();
        LogBody("EmapRequestSend", request.body);
        return true;
    }
    if (param.area_ids.empty()) {
        return false;
    }
    const int area = static_cast<int>(param.area_ids.front());
    if (param.workstation_id == kHostWorkstationID) {
        CRequestBody body("EmapRequest");
        body.Set("SearchCriteria/AreaID", area)
            .Set("SearchCriteria/IncludeSubArea", param.b_depth_traversal)
            .Set("PageSize", param.page_size)
            .Set("PageIndex", param.page_index);
        SetPost(request, CmsEmapList::kEmapsPath, kEmapByAreaTimeoutMs, CmsEmapList::kEmapModule);
        request.body = body.Text();
    } else {
        CRequestBody body("AreaLinkEmapRequest");
        body.Set("SearchCriteria/SiteID", static_cast<int>(param.workstation_id))
            .Set("SearchCriteria/AreaID", area)
            .Set("PageSize", param.page_size)
            .Set("PageIndex", param.page_index);
        SetPost(request, CmsEmapList::kAreaLinkEmapsPath, kEmapByAreaTimeoutMs, CmsEmapList::kEmapModule);
        request.body = body.Text();
    }
    return true;
}

void ThirdPartyRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param) {
    CRequestBody body("ThirdPartyElementRequest");
    body.Set("PageIndex", param.page_index).Set("PageSize", param.page_size);
    if (!param.name.empty()) {
        body.Set("SearchCriteria/Name", param.name).Set("SearchCriteria/NameFilterCondition", "1");
    }
    if (!param.element_ids.empty()) {
        body.Set("ExtraRequest/ExtraRequestType", 1).Set("ExtraRequest/ExtraRequestID", Join(param.element_ids));
    }
    if (param.area_ids.size() == 1) {
        body.Set("AreaID", static_cast<int>(param.area_ids.front()));
    }
    if (param.b_depth_traversal) {
        body.Set("DepthTraversal", 1);
    }
    SetPost(request, kThirdPartyElementsPath, kSearchTimeoutMs, kThirdPartyModule);
    request.body = body.Text();
    LogBody("ThirdPartyRequestSend", request.body);
}

}  // namespace details
}  // namespace Inventory
