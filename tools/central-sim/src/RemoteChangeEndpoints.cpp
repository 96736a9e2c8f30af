// The resource-change report of a site: a snapshot of the answering site's
// areas (with their element counts and cameras), its cameras outside those
// areas and its top areas, under "Data/ResourceChangeData/". The records
// carry no "Method": the client compares the snapshot with what it holds.
// The exchange is the project's own (the client has no request of its own
// for it); tests fetch it to feed the client's parser a site's real answer.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Model.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kRemoteResourceChangesPath = "/OPCAL/Hornbeam/StandIn/V0/RemoteResourceChanges";
// Stands for no parent and no area, and is also what the reply reports as the parent of a top
// area.
constexpr std::int64_t kNoArea = -1;

// The element types an area counts.
constexpr int kCountedTypes[] = {ResourceTypes::kCamera, ResourceTypes::kDoor, ResourceTypes::kAlarmInput,
                                 ResourceTypes::kElevator, ResourceTypes::kRadar};

// Members of a camera record that only the attribute endpoints answer with.
constexpr const char* kAttributeMembers[] = {"FaceAttribute", "HumanAttribute"};

struct CountStruct {
    int online = 0;
    int total = 0;
};

// A record without a SiteID counts as site 0.
bool OfSite(const rapidjson::Value& record, std::uint32_t site) { return GetInt(record, "SiteID", 0) == site; }

std::int64_t ParentOf(const rapidjson::Value& area) {
    const std::int64_t parent = GetInt(area, "ParentAreaID", kNoArea);
    // Negative values and the unsigned form of -1 both become kNoArea: 4294967295 gives -1, while
    // 7 and 0 stay as they are.
    return parent < 0 || parent == 0xFFFFFFFFLL ? kNoArea : parent;
}

rapidjson::Value CameraItem(const RecordEntryStruct& camera, JsonAllocator& alloc) {
    // A deep copy in the reply's allocator, so the removals below leave the model's record whole.
    rapidjson::Value item(*camera.record, alloc);
    for (const char* member : kAttributeMembers) {
        RemovePath(item, member);
    }
    RemovePath(item, "Method");
    return item;
}

// Works in passes: it gathers the site's areas, then counts elements and sorts cameras by area,
// then writes one item for each area. The areas come first because their ids decide which cameras
// count as lying outside.
void RemoteResourceChanges(CCall& call) {
    const std::uint32_t site = call.SiteId();
    CInventoryModel& model = call.Model();
    // Values built here are moved into the reply, so they must use its allocator.
    JsonAllocator& alloc = call.Reply().Allocator();

    std::vector<RecordEntryStruct> areas;
    std::set<std::uint32_t> areaIds;
    for (RecordEntryStruct& entry : model.List(ResourceTypes::kArea)) {
        if (OfSite(*entry.record, site)) {
            areaIds.insert(entry.id);
            areas.push_back(std::move(entry));
        }
    }

    std::map<std::uint32_t, std::map<int, CountStruct>> counts;  // area -> type -> numbers
    for (int type : kCountedTypes) {
        for (const RecordEntryStruct& element : model.List(type)) {
            if (!OfSite(*element.record, site)) {
                continue;
            }
            // An element without an area is counted under -1 cast to 4294967295, apart from
            // ordinary area ids; the write pass looks up only the ids of the site's areas.
            CountStruct& count = counts[static_cast<std::uint32_t>(GetInt(*element.record, "AreaID", kNoArea))][type];
            ++count.total;
            // Any Online value other than 1 counts as offline. Three doors with Online 1, 0 and 1
            // give online 2 and total 3.
            count.online += GetInt(*element.record, "Online", 0) == 1 ? 1 : 0;
        }
    }

    std::map<std::uint32_t, rapidjson::Value> camerasByArea;
    rapidjson::Value loose(rapidjson::kArrayType);
    for (const RecordEntryStruct& camera : model.List(ResourceTypes::kCamera)) {
        if (!OfSite(*camera.record, site)) {
            continue;
        }
        const std::int64_t area = GetInt(*camera.record, "AreaID", kNoArea);
        // The sign test comes before the cast, which would turn -1 into 4294967295. A camera whose
        // area belongs to another site, or is gone, goes to the loose list.
        if (area >= 0 && areaIds.count(static_cast<std::uint32_t>(area)) != 0) {
            auto slot = camerasByArea.try_emplace(static_cast<std::uint32_t>(area), rapidjson::kArrayType).first;
            slot->second.PushBack(CameraItem(camera, alloc), alloc);
        } else {
            loose.PushBack(CameraItem(camera, alloc), alloc);
        }
    }

    rapidjson::Value areaItems(rapidjson::kArrayType);
    rapidjson::Value tops(rapidjson::kArrayType);
    for (const RecordEntryStruct& area : areas) {
        const std::int64_t parent = ParentOf(*area.record);
        rapidjson::Value item(rapidjson::kObjectType);
        SetInt(item, "ID", area.id, alloc);
        SetInt(item, "ParentAreaID", parent, alloc);
        SetString(item, "Name", GetString(*area.record, "Name"), alloc);
        SetString(item, "GUID", GetString(*area.record, "GUID"), alloc);
        rapidjson::Value countItems(rapidjson::kArrayType);
        // An area without counted elements gets an empty map here and so an empty ElementCount; a
        // type with no elements has no entry rather than a zero.
        for (const auto& [type, count] : counts[area.id]) {
            rapidjson::Value value(rapidjson::kObjectType);
            SetInt(value, "ElementType", type, alloc);
            SetInt(value, "OnlineNum", count.online, alloc);
            SetInt(value, "TotalNum", count.total, alloc);
            countItems.PushBack(std::move(value), alloc);
        }
        SetValue(item, "ElementCount", std::move(countItems), alloc);
        auto cameras = camerasByArea.find(area.id);
        // Areas without cameras still get an empty Element array. The cameras are moved out, so a
        // slot can be used only once.
        SetValue(item, "ElementList/Element",
                 cameras != camerasByArea.end() ? std::move(cameras->second) : rapidjson::Value(rapidjson::kArrayType),
                 alloc);
        areaItems.PushBack(std::move(item), alloc);

        // Only a missing parent makes a top area; a parent on another site does not.
        if (parent == kNoArea) {
            rapidjson::Value top(rapidjson::kObjectType);
            SetInt(top, "ID", area.id, alloc);
            SetInt(top, "ParentID", kNoArea, alloc);
            tops.PushBack(std::move(top), alloc);
        }
    }

    rapidjson::Value& data = call.Reply().Data();
    SetValue(data, "ResourceChangeData/AreaList/Area", std::move(areaItems), alloc);
    SetValue(data, "ResourceChangeData/ElementList/Element", std::move(loose), alloc);
    SetValue(data, "ResourceChangeData/TopAreaList/TopArea", std::move(tops), alloc);
}

}  // namespace
}  // namespace details

void RegisterRemoteChangeEndpoints(CRouter& router) {
    router.Add("GET", details::kRemoteResourceChangesPath, &details::RemoteResourceChanges);
}

}  // namespace CentralSim
