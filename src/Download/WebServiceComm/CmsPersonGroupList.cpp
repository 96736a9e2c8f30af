#include "Download/WebServiceComm/CmsPersonGroupList.h"

#include <utility>

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServiceSend.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kGroupArrayPath = "/ResponseStatus/Data/PersonGroupList/PersonGroup";
constexpr const char* kTotalNumPath = "/ResponseStatus/Data/PersonGroupList/TotalNum";

ID ReadId(Wirelink::CRapidJsonProto& doc, const std::string& path) { return static_cast<ID>(doc.get_int64(path, -1)); }

}  // namespace

void SearchPersonGroupsParamTOXML(std::string& body, ID parent_group_id, std::string name, bool depth_traversal) {
    CRequestBody request("PersonGroupRequest");
    if (parent_group_id != INVALID_ID) {
        request.Set("SearchCriteria/ParentPersonGroupID", parent_group_id);
    }
    request.Set("SearchCriteria/PersonGroupName", name);
    request.Set("SearchCriteria/DepthTraversal", depth_traversal);
    body = request.Text();
}

bool ParsePersonGroupRawData(PersonGroupInfor& group, const std::shared_ptr<Wirelink::CRapidJsonProto>& doc,
                             const std::string& prefix) {
    if (!doc) {
        return false;
    }
    group.id = ReadId(*doc, prefix + "ID");
    group.name = doc->get_string(prefix + "BaseInfo/Name", "");
    group.enum_group_type = static_cast<PersonnelPoolStatus::GroupType>(doc->get_int(prefix + "BaseInfo/Type", -1));
    group.description = doc->get_string(prefix + "BaseInfo/Description", "");
    group.parent_id = ReadId(*doc, prefix + "BaseInfo/ParentID");
    group.has_permission = doc->get_int(prefix + "PermissionStatus", -1) == 1;
    group.has_sub_group = doc->get_int(prefix + "BaseInfo/IsHaveChildGroup", -1) == 1;
    return true;
}

bool ParsePersonGroupListRawData(CmsPersonGroupList& result, std::uint64_t& total_num, const std::string& raw) {
    const std::shared_ptr<Wirelink::CRapidJsonProto> doc = ParseAnswer(raw);
    ParseError(result.error, doc);
    if (!IsServerSuccess(result.error)) {
        return false;
    }
    total_num = static_cast<std::uint64_t>(doc->get_int64(kTotalNumPath, -1));
    const int count = doc->get_count(kGroupArrayPath);
    for (int i = 1; i <= count; ++i) {
        PersonGroupInfor group;
        ParsePersonGroupRawData(group, doc, ArrayItemPrefix(kGroupArrayPath, i));
        result.person_groups.push_back(std::move(group));
    }
    return true;
}

}  // namespace details

bool CmsPersonGroupList::GetPersonGroupList(CmsPersonGroupList& result, ID parent_group_id, std::string name,
                                            bool depth_traversal) {
    using namespace details;
    WebServiceRequestStruct request("GetPersonGroupList", "GET", kPersonGroupsPath);
    request.limits = Wren::Base::kStandardLogLimits;
    SearchPersonGroupsParamTOXML(request.body, parent_group_id, std::move(name), depth_traversal);
    std::string raw;
    if (SendWebServiceRequest(request, raw, result.error) != SendOutcome::kAnswered) {
        return false;
    }
    if (!ParsePersonGroupListRawData(result, result.total_num, raw)) {
        INVENTORY_LOG_ERROR("failed, [MainError: %d],[SubError: %d]", result.error.GetMainError(),
                                   result.error.GetSubError());
        return false;
    }
    return true;
}

}  // namespace Inventory
