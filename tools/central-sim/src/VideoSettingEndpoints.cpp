// Record settings, deploy-control groups and icons.
//
// Records of the model:
//   record settings (18001): the items of "RecordSettingList/RecordSetting",
//     keyed by "ID" and carrying "CameraElementID" and "SiteID";
//   deploy-control groups (32101): "ID", "Name", "GroupType", "Status" and
//     "CameraElementList": {"Element": [{"ElementID": n}, ...]};
//   icons (14004): "ID", "TypeName", "CustomIcon", "FilePath".
// Every list is versioned by its body's "ClientResourceVersion".
//
// Record settings are paged by "TotalNum" and filtered by the one camera of
// "CameraElementIDs" and by "IsRSM" (remote sites) or "IsGetCentral" (the
// central site). Deploy-control groups are paged and answered in the array
// form "ControlGroupList[i]/ControlGroup/...", which has no room for a total.
// Icons come whole, for the type names of the comma text "TypeNames" (all
// icons for an empty text).

#include <algorithm>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kRecordConfigPath = "/OPCAL/Hornbeam/BaseVideo/V0/RecordSetting/RecordConfig";
constexpr const char* kControlGroupPath = "/OPCAL/Hornbeam/VideoFocus/V0/ControlTracking/ControlGroup";
constexpr const char* kIconsPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/Icons";

const ListShapeStruct kRecordSettingShape{"CameraRecordSettingRequest", "RecordSettingList", "RecordSetting"};
// The group page is written under a scratch key, then moved into the
// array form the client reads.
const ListShapeStruct kControlGroupPageShape{"ControlGroupRequest", "ControlGroupPage", "ControlGroup", false};
const ListShapeStruct kIconShape{"IconRequest", "IconList", "Icon", false, false};

constexpr std::int64_t kNoCamera = -1;

void RecordSettings(CCall& call) {
    const rapidjson::Value& body = call.Body();
    const std::int64_t camera = GetInt(body, "/CameraRecordSettingRequest/CameraElementIDs[1]", kNoCamera);
    const bool remote = GetInt(body, "/CameraRecordSettingRequest/IsRSM", 0) == 1;
    const bool central = GetInt(body, "/CameraRecordSettingRequest/IsGetCentral", 0) == 1;
    if (remote == central) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "exactly one of IsRSM and IsGetCentral is 1");
        return;
    }
    ServeVersionedList(call, kRecordSettingShape, {ResourceTypes::kRecordSetting},
                       [camera, remote](const RecordEntryStruct& entry) {
                           const std::int64_t site = GetInt(*entry.record, "SiteID", -1);
                           if ((site != 0) != remote) {
                               return false;
                           }
                           return camera == kNoCamera || GetInt(*entry.record, "CameraElementID", -1) == camera;
                       });
}

void ControlGroups(CCall& call) {
    if (GetString(call.Body(), "/ControlGroupRequest/SearchCritical/Filter") != "CameraList") {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "SearchCritical/Filter must be CameraList");
        return;
    }
    ServeVersionedList(call, kControlGroupPageShape, {ResourceTypes::kDeployControlGroup});
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value& data = call.Reply().Data();
    rapidjson::Value groups(rapidjson::kArrayType);
    const auto page = data.FindMember("ControlGroupPage");
    if (page != data.MemberEnd() && page->value.IsObject()) {
        const auto items = page->value.FindMember("ControlGroup");
        if (items != page->value.MemberEnd() && items->value.IsArray()) {
            for (rapidjson::Value& item : items->value.GetArray()) {
                rapidjson::Value wrapped(rapidjson::kObjectType);
                wrapped.AddMember("ControlGroup", std::move(item), alloc);
                groups.PushBack(std::move(wrapped), alloc);
            }
        }
    }
    RemovePath(data, "ControlGroupPage");
    SetValue(data, "ControlGroupList", std::move(groups), alloc);
}

std::set<std::string> SplitNames(const std::string& text) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) {
            names.insert(text.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return names;
}

void Icons(CCall& call) {
    const std::set<std::string> names = SplitNames(GetString(call.Body(), "/IconRequest/TypeNames"));
    ServeVersionedList(call, kIconShape, {ResourceTypes::kIcon}, [&names](const RecordEntryStruct& entry) {
        return names.empty() || names.count(GetString(*entry.record, "TypeName")) != 0;
    });
}

}  // namespace
}  // namespace details

void RegisterVideoSettingEndpoints(CRouter& router) {
    router.Add("GET", details::kRecordConfigPath, &details::RecordSettings);
    router.Add("GET", details::kControlGroupPath, &details::ControlGroups);
    router.Add("GET", details::kIconsPath, &details::Icons);
}

}  // namespace CentralSim
