// The element lists: every logical element kind from one table, and the face
// and human attributes of cameras.
//
// Records are those of the model, already in the layout their site answers
// with ("Device/DeviceInfo/BaseInfo/" and "Device/ChannelInfo/" on the central
// site, "RsmDevice/" and "RsmChannel/" on a remote site). The element list is
// one path for every kind: "Types" names the code, and the model's records of
// that code are listed (an unknown code lists nothing). The third-party list
// has its own path and its records keep their keys under "BaseInfo/".
//
// A camera record may carry the members "FaceAttribute" (the texts of Mask,
// TemperatureStatus, AgeGroup, Gender, Glasses, Smile) and "HumanAttribute"
// (AgeGroup ... Direction); they are answered by the attribute endpoints
// only and left out of the element lists.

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

constexpr std::int64_t kAny = -1;

// Extra request types the element lists understand.
enum ExtraRequest : std::int64_t {
    kExtraIds = 1,           // third-party: element ids
    kExtraNumbers = 3,       // channel numbers of the asked site
    kExtraIdsAcrossSites = 4,
    kExtraAreas = 5,         // elements of these areas
    kExtraDeviceElements = 6,
};


// Members of a camera record that only the attribute endpoints answer.
constexpr const char* kFaceMember = "FaceAttribute";
constexpr const char* kHumanMember = "HumanAttribute";

// How one element-list path reads its body and its records.
struct ElementListRowStruct {
    const char* path;
    ListShapeStruct shape;
    const char* versionRoot;  // where "ClientResourceVersion" sits
    int fixedType;            // 0: the type comes from "Types"
    const char* keyPrefix;    // where ID, Name, AreaID and Online sit in a record
    bool readsSiteAndDevice;  // SiteID, device and name filters are sent
};

const ElementListRowStruct kElementRows[] = {
    {Paths::kElements, {"ElementsRequest", "ElementList", "Element"}, "ElementsRequest", 0, "", true},
    {Paths::kThirdPartyElements,
     {"ThirdPartyElementRequest", "ThirdPartyElementList", "ThirdPartyElement"},
     "ThirdPartyElementRequest/Filter",
     ResourceTypes::kThirdParty,
     "BaseInfo/",
     false},
};

std::int64_t SiteOf(const rapidjson::Value& record) { return GetInt(record, "SiteID", 0); }

std::string DevicePrefix(const rapidjson::Value& record) {
    return SiteOf(record) == 0 ? "Device/DeviceInfo/BaseInfo/" : "RsmDevice/";
}

std::string ChannelPrefix(const rapidjson::Value& record) {
    return SiteOf(record) == 0 ? "Device/ChannelInfo/" : "RsmChannel/";
}

// -1 and 0xFFFFFFFF both mean "any" on the wire.
std::int64_t AnyOf(std::int64_t value) { return value < 0 || value == 0xFFFFFFFFLL ? kAny : value; }

// The live area tree: whether an area lies at or below another. Walks are
// bounded by the number of areas, so an edited cycle cannot hang them.
class CAreaParents {
public:
    explicit CAreaParents(CInventoryModel& model) {
        for (const RecordEntryStruct& area : model.List(ResourceTypes::kArea)) {
            parents_[area.id] = AnyOf(GetInt(*area.record, "ParentAreaID", kAny));
        }
    }

    bool AtOrBelow(std::int64_t area, std::int64_t ancestor) const {
        for (std::size_t steps = 0; area != kAny && steps <= parents_.size(); ++steps) {
            if (area == ancestor) {
                return true;
            }
            const auto it = parents_.find(static_cast<std::uint32_t>(area));
            area = it == parents_.end() ? kAny : it->second;
        }
        return false;
    }

private:
    std::map<std::uint32_t, std::int64_t> parents_;
};

// What an element-list request asks for.
struct ElementQueryStruct {
    int type = 0;
    int version = -1;
    std::int64_t site = kAny;
    std::int64_t area = kAny;
    bool depth = false;
    std::int64_t device = kAny;
    std::int64_t extraType = 0;
    std::set<std::int64_t> extraIds;
    std::string name;
    std::set<std::int64_t> deviceTypes;
    std::int64_t online = kAny;
};

ElementQueryStruct ReadElementQuery(const ElementListRowStruct& row, const rapidjson::Value& body,
                                    std::uint32_t localSite) {
    ElementQueryStruct q;
    const std::string r = "/" + row.shape.requestRoot + "/";
    q.type = row.fixedType;
    if (q.type == 0) {
        // "Types" travels as a text.
        const std::vector<std::int64_t> types = ParseNumberList(GetString(body, r + "Types"), true);
        q.type = types.empty() ? 0 : static_cast<int>(types.front());
    }
    q.version = ReadClientVersion(body, row.versionRoot);
    q.area = AnyOf(GetInt(body, r + "AreaID", kAny));
    q.depth = GetInt(body, r + "DepthTraversal", 0) == 1;
    q.extraType = GetInt(body, r + "ExtraRequest/ExtraRequestType", 0);
    for (std::int64_t id : ParseNumberList(GetString(body, r + "ExtraRequest/ExtraRequestID"), true)) {
        q.extraIds.insert(id);
    }
    if (row.readsSiteAndDevice) {
        q.site = AnyOf(GetInt(body, r + "SiteID", kAny));
        if (q.site == 0) {
            q.site = localSite;  // a remote site's own listener is asked about itself as site 0
        }
        q.device = AnyOf(GetInt(body, r + "DamSearchCriteria/DeviceID", kAny));
        q.name = GetString(body, r + "SearchCriteria/Name");
        for (std::int64_t code : ParseNumberList(GetString(body, r + "DamSearchCriteria/DeviceTypes"), true)) {
            q.deviceTypes.insert(code);
        }
        q.online = GetInt(body, r + "Online", kAny);
    }
    return q;
}

bool KeepElement(const ElementListRowStruct& row, const ElementQueryStruct& q, const CAreaParents& areas,
                 const RecordEntryStruct& entry) {
    const rapidjson::Value& record = *entry.record;
    const std::string k = row.keyPrefix;
    if (q.site != kAny && SiteOf(record) != q.site) {
        return false;
    }
    if (q.extraType != 0 && !q.extraIds.empty()) {
        std::int64_t key = entry.id;
        switch (q.extraType) {
            case kExtraNumbers:
                key = GetInt(record, ChannelPrefix(record) + "No", kAny);
                break;
            case kExtraAreas:
                key = GetInt(record, k + "AreaID", kAny);
                break;
            case kExtraDeviceElements:
                key = GetInt(record, DevicePrefix(record) + "ID", kAny);
                break;
            default:
                break;
        }
        if (q.extraIds.count(key) == 0) {
            return false;
        }
    }
    if (entry.method == ChangeMethod::kDeleted) {
        return true;  // a deletion is reported whatever the search says
    }
    // A change list covers the whole site; a full list honours the area.
    if (q.version < 0 && q.area != kAny) {
        const std::int64_t area = GetInt(record, k + "AreaID", kAny);
        if (q.depth ? !areas.AtOrBelow(area, q.area) : area != q.area) {
            return false;
        }
    }
    if (q.device != kAny && GetInt(record, DevicePrefix(record) + "ID", kAny) != q.device) {
        return false;
    }
    if (!q.deviceTypes.empty() && q.deviceTypes.count(GetInt(record, DevicePrefix(record) + "DeviceCategory", kAny)) == 0) {
        return false;
    }
    if (!q.name.empty() && !ContainsNoCase(GetString(record, k + "Name"), q.name)) {
        return false;
    }
    if (q.online == 0 || q.online == 1) {
        if ((GetInt(record, k + "Online", 0) == 1 ? 1 : 0) != q.online) {
            return false;
        }
    }
    return true;
}

void ServeElementList(const ElementListRowStruct& row, CCall& call) {
    const ElementQueryStruct q = ReadElementQuery(row, call.Body(), call.SiteId());
    std::vector<RecordEntryStruct> records;
    if (q.type > 0) {
        records = q.version < 0 ? call.Model().List(q.type) : call.Model().Changes(q.type, q.version);
    }
    const CAreaParents areas(call.Model());
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const RecordEntryStruct& entry) { return !KeepElement(row, q, areas, entry); }),
                  records.end());
    WriteListPage(call, row.shape, records, [](rapidjson::Value& item, const RecordEntryStruct&, JsonAllocator&) {
        RemovePath(item, kFaceMember);
        RemovePath(item, kHumanMember);
    });
}

// ---- Face and human attributes ------------------------------------------------

struct AttributeEndpointStruct {
    const char* path;
    const char* idsField;  // "/<Root>/CameraElementIDs"
    const char* member;    // the camera record's member holding the texts
    const char* itemPath;  // where an answer entry keeps "ID" and the attributes
    const char* answerKey; // the attributes' key in an answer entry
};

const AttributeEndpointStruct kAttributeEndpoints[] = {
    {Paths::kFaceCaptureAttribute, "/FaceCaptureAttributeRequest/CameraElementIDs", kFaceMember, "", "Attribute"},
    {Paths::kHumanAttribute, "/HumanAttributeRequest/CameraElementIDs", kHumanMember, "CameraElement",
     "HumanAttribute"},
};

// The camera key the attribute requests name: the element id on the
// central site, the channel number on a remote site.
std::int64_t CameraKey(const RecordEntryStruct& camera, std::uint32_t localSite) {
    return localSite == 0 && SiteOf(*camera.record) == 0 ? camera.id
                                                          : GetInt(*camera.record, ChannelPrefix(*camera.record) + "No", kAny);
}

void ServeAttributes(const AttributeEndpointStruct& endpoint, CCall& call) {
    const std::vector<std::int64_t> asked = ParseNumberList(GetString(call.Body(), endpoint.idsField), true);
    const std::set<std::int64_t> wanted(asked.begin(), asked.end());
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value entries(rapidjson::kArrayType);
    for (const RecordEntryStruct& camera : call.Model().List(ResourceTypes::kCamera)) {
        const rapidjson::Value* attributes = FindPath(*camera.record, endpoint.member);
        const std::int64_t key = CameraKey(camera, call.SiteId());
        if (attributes == nullptr || wanted.count(key) == 0) {
            continue;
        }
        rapidjson::Value item(rapidjson::kObjectType);
        SetInt(item, "ID", key, alloc);
        SetValue(item, endpoint.answerKey, rapidjson::Value(*attributes, alloc), alloc);
        if (*endpoint.itemPath != '\0') {
            rapidjson::Value outer(rapidjson::kObjectType);
            SetValue(outer, endpoint.itemPath, std::move(item), alloc);
            entries.PushBack(std::move(outer), alloc);
        } else {
            entries.PushBack(std::move(item), alloc);
        }
    }
    SetValue(call.Reply().Data(), "CameraElementList", std::move(entries), alloc);
}

}  // namespace
}  // namespace details

void RegisterElementEndpoints(CRouter& router) {
    for (const details::ElementListRowStruct& row : details::kElementRows) {
        router.Add("POST", row.path, [&row](CCall& call) { details::ServeElementList(row, call); });
    }
    for (const details::AttributeEndpointStruct& endpoint : details::kAttributeEndpoints) {
        router.Add("POST", endpoint.path, [&endpoint](CCall& call) { details::ServeAttributes(endpoint, call); });
    }
}

}  // namespace CentralSim
