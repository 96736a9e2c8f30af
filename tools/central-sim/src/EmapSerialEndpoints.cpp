// E-maps, hot spots, camera serial numbers and the fisheye placement of a
// camera.
//
// Records of the model: e-maps (7000: "ID", "SiteID", "Name", "FilePath",
// "AreaIDs" as a text of ids joined by ","), hot spots (7002: "ID", "SiteID",
// "EmapID", "ResourceType", "ResourceID", "AreaID"), and cameras (1001),
// whose integer "SerialNumber" and "FECPlaceType" the serial-number and
// fisheye endpoints answer. A deleted camera is listed by the serial numbers
// with its "ElementID" and "Method" 2 only, as a deletion carries no serial
// number.
//
// The e-map list shares its paths with the e-map search: the list asks with
// a version (or, on the area-linked path, for a whole site), and every other
// body goes on to the search registered before. E-maps and hot spots are
// refused for users without control-permission item 10.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"
#include "central_sim/TextLists.h"

namespace CentralSim {
namespace details {
namespace {

constexpr const char* kEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps";
constexpr const char* kAreaLinkEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/AreaLinkEmaps";
constexpr const char* kHotSpotsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/HotSpots";
constexpr const char* kSerialNumbersPath = "/OPCAL/Hornbeam/Platform/V0/LogicalResource/Elements/SerialNumber";
constexpr const char* kFisheyePath = "/OPCAL/Hornbeam/Platform/V1/DAM/Cameras/{camera}/FishEyePlaceType";

constexpr int kHotSpotType = 7002;
constexpr const char* kEmapPermission = "10";
constexpr std::int64_t kAny = -1;

const ListShapeStruct kEmapShape{"EmapRequest", "EmapList", "Emap"};
const ListShapeStruct kAreaLinkEmapShape{"AreaLinkEmapRequest", "EmapList", "Emap"};
const ListShapeStruct kHotSpotShape{"HotSpotRequest", "HotSpotList", "HotSpot"};
const ListShapeStruct kSerialShape{"ElementSerialNumberRequest", "ElementSerialNumberList", "ElementSerialNumber"};

std::int64_t AnyOf(std::int64_t value) { return value < 0 || value == 0xFFFFFFFFLL ? kAny : value; }

bool AllowMaps(CCall& call) {
    if (call.Session() != nullptr && call.Session()->HasPermission(kEmapPermission)) {
        return true;
    }
    call.Fail(403, ErrorValues::kModule, ErrorValues::kNoPermission, "no control permission 10");
    return false;
}

// Whether `area` is `ancestor` or lies below it; bounded by the number of
// areas, so a cycle made by run-time edits cannot hang the walk.
class CAreaParents {
public:
    explicit CAreaParents(CInventoryModel& model) {
        for (const RecordEntryStruct& entry : model.List(ResourceTypes::kArea)) {
            parents_[entry.id] = AnyOf(GetInt(*entry.record, "ParentAreaID", kAny));
        }
    }
    bool AtOrBelow(std::int64_t area, std::int64_t ancestor) const {
        for (std::size_t steps = 0; area != kAny && steps <= parents_.size(); ++steps) {
            if (area == ancestor) {
                return true;
            }
            const auto found = parents_.find(area);
            area = found == parents_.end() ? kAny : found->second;
        }
        return false;
    }

private:
    std::map<std::int64_t, std::int64_t> parents_;
};

// `area` any: every e-map; else those linked to it (with `depth`, or below it).
bool LinkedTo(const rapidjson::Value& emap, const CAreaParents& areas, std::int64_t area, bool depth) {
    if (area == kAny) {
        return true;
    }
    for (std::int64_t linked : ParseNumberSet(GetString(emap, "AreaIDs"))) {
        if (depth ? areas.AtOrBelow(linked, area) : linked == area) {
            return true;
        }
    }
    return false;
}

// The e-map list of the central site: versioned, by keyword and area.
void ServeEmapList(CCall& call) {
    if (!AllowMaps(call)) {
        return;
    }
    const rapidjson::Value& body = call.Body();
    const std::string keyword = GetString(body, "/EmapRequest/SearchCriteria/Keyword");
    const std::int64_t area = AnyOf(GetInt(body, "/EmapRequest/SearchCriteria/AreaID", kAny));
    const bool depth = GetInt(body, "/EmapRequest/SearchCriteria/IncludeSubArea", 0) == 1;
    const CAreaParents areas(call.Model());
    std::vector<RecordEntryStruct> emaps;
    for (const RecordEntryStruct& entry : VersionedRecords(call, kEmapShape, {ResourceTypes::kEmap})) {
        const rapidjson::Value& emap = *entry.record;
        const bool deleted = entry.method == ChangeMethod::kDeleted;
        if (GetInt(emap, "SiteID", 0) == call.SiteId() &&
            (deleted || (ContainsNoCase(GetString(emap, "Name"), keyword) && LinkedTo(emap, areas, area, depth)))) {
            emaps.push_back(entry);
        }
    }
    WriteListPage(call, kEmapShape, emaps);
}

// The e-maps of one site linked to an area (any area: the whole site).
void ServeAreaLinkEmaps(CCall& call) {
    if (!AllowMaps(call)) {
        return;
    }
    const rapidjson::Value& body = call.Body();
    const std::int64_t site = GetInt(body, "/AreaLinkEmapRequest/SearchCriteria/SiteID", call.SiteId());
    const std::int64_t area = AnyOf(GetInt(body, "/AreaLinkEmapRequest/SearchCriteria/AreaID", kAny));
    const CAreaParents areas(call.Model());
    std::vector<RecordEntryStruct> emaps;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kEmap)) {
        if (GetInt(*entry.record, "SiteID", 0) == site && LinkedTo(*entry.record, areas, area, true)) {
            emaps.push_back(entry);
        }
    }
    WriteListPage(call, kAreaLinkEmapShape, emaps);
}

// The hot spots of one site; optionally only those of some e-maps and of one
// resource type (a whole page when the body names no page size).
void ServeHotSpots(CCall& call) {
    if (!AllowMaps(call)) {
        return;
    }
    const rapidjson::Value& body = call.Body();
    const std::string r = "/HotSpotRequest/SearchCriteria/";
    const std::int64_t site = GetInt(body, r + "SiteID", call.SiteId());
    const bool byEmap = FindPath(body, r + "EmapIDs") != nullptr;
    const std::set<std::int64_t> emapIds = ParseNumberSet(GetString(body, r + "EmapIDs"));
    const std::string typeText = GetString(body, r + "ResourceType");
    const std::set<std::int64_t> types = ParseNumberSet(typeText);
    std::vector<RecordEntryStruct> hotSpots;
    for (const RecordEntryStruct& entry : call.Model().List(kHotSpotType)) {
        const rapidjson::Value& hotSpot = *entry.record;
        if (GetInt(hotSpot, "SiteID", 0) != site || (byEmap && emapIds.count(GetInt(hotSpot, "EmapID", kAny)) == 0) ||
            (!typeText.empty() && types.count(GetInt(hotSpot, "ResourceType", kAny)) == 0)) {
            continue;
        }
        hotSpots.push_back(entry);
    }
    WriteListPage(call, kHotSpotShape, hotSpots);
}

// The serial numbers of the cameras of one site, versioned and paged.
void ServeSerialNumbers(CCall& call) {
    const std::int64_t site = GetInt(call.Body(), "/ElementSerialNumberRequest/SearchCriteria/SiteID", call.SiteId());
    std::vector<RecordEntryStruct> cameras;
    for (const RecordEntryStruct& entry : VersionedRecords(call, kSerialShape, {ResourceTypes::kCamera})) {
        const bool deleted = entry.method == ChangeMethod::kDeleted;
        const rapidjson::Value* serial = FindPath(*entry.record, "SerialNumber");
        if (GetInt(*entry.record, "SiteID", 0) == site && (deleted || (serial != nullptr && serial->IsInt64()))) {
            cameras.push_back(entry);
        }
    }
    WriteListPage(call, kSerialShape, cameras, [](rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
        const std::int64_t serial = GetInt(*entry.record, "SerialNumber", kAny);
        item.SetObject();
        SetInt(item, "ElementID", entry.id, alloc);
        if (entry.method != ChangeMethod::kDeleted) {
            SetInt(item, "SerialNumber", serial, alloc);
        }
        SetInt(item, "Method", static_cast<int>(entry.method), alloc);
    });
}

void ServeFisheyePlaceType(CCall& call) {
    std::uint32_t camera = 0;
    const RecordPtr record = call.PathParamId("camera", camera) ? call.Model().Find(ResourceTypes::kCamera, camera) : nullptr;
    if (!record) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, "no such camera");
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    SetInt(call.Reply().Data(), "FishEyePlaceTypeResponse/FECPlaceType", GetInt(*record, "FECPlaceType", 0), alloc);
}

bool IsEmapList(const rapidjson::Value& body) {
    return FindPath(body, "/EmapRequest/ClientResourceVersion") != nullptr ||
           FindPath(body, "/EmapRequest/SearchCriteria/Keyword") != nullptr;
}

bool IsWholeSiteEmapList(const rapidjson::Value& body) {
    return AnyOf(GetInt(body, "/AreaLinkEmapRequest/SearchCriteria/AreaID", kAny)) == kAny;
}

// Serves `list` for the bodies `isList` accepts and hands every other body
// to the handler registered before for the same route.
void AddBeside(CRouter& router, const char* path, HandlerFn list, bool (*isList)(const rapidjson::Value&)) {
    std::map<std::string, std::string> params;
    HandlerFn previous = router.Find("POST", path, params);
    router.Add("POST", path, [previous, list, isList](CCall& call) {
        if (isList(call.Body()) || !previous) {
            list(call);
        } else {
            previous(call);
        }
    });
}

}  // namespace
}  // namespace details

void RegisterEmapSerialEndpoints(CRouter& router) {
    details::AddBeside(router, details::kEmapsPath, &details::ServeEmapList, &details::IsEmapList);
    details::AddBeside(router, details::kAreaLinkEmapsPath, &details::ServeAreaLinkEmaps, &details::IsWholeSiteEmapList);
    router.Add("GET", details::kHotSpotsPath, &details::ServeHotSpots);
    router.Add("GET", details::kSerialNumbersPath, &details::ServeSerialNumbers);
    router.Add("GET", details::kFisheyePath, &details::ServeFisheyePlaceType);
}

}  // namespace CentralSim
