#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "central_sim/Endpoints.h"
#include "central_sim/Model.h"
#include "central_sim/Paging.h"
#include "central_sim/TextLists.h"

namespace CentralSim {
namespace details {
namespace {

const ListShapeStruct kAreaShape{"AreasRequest", "AreaList", "Area"};
const ListShapeStruct kCustomFieldShape{"CustomFieldRequest", "CustomFieldList", "CustomField", false, false};

constexpr std::int64_t kNoArea = -1;

// Normalises a parent id from the wire: -1 and 0xFFFFFFFF both mean none.
std::int64_t ParentOf(const rapidjson::Value& area) {
    const std::int64_t parent = GetInt(area, "ParentAreaID", kNoArea);
    return parent < 0 || parent == 0xFFFFFFFFLL ? kNoArea : parent;
}

// The live area tree, for parent and depth filters and for counting below.
class CAreaTree {
public:
    explicit CAreaTree(const std::vector<RecordEntryStruct>& liveAreas) {
        for (const RecordEntryStruct& entry : liveAreas) {
            parents_[entry.id] = ParentOf(*entry.record);
        }
    }

    // True when `ancestor` lies above `id`. The walk is bounded by the number
    // of areas, so a cycle made by run-time edits cannot hang it.
    bool IsBelow(std::uint32_t id, std::int64_t ancestor) const {
        std::int64_t current = ParentIdOf(id);
        for (std::size_t steps = 0; current != kNoArea && steps <= parents_.size(); ++steps) {
            if (current == ancestor) {
                return true;
            }
            current = ParentIdOf(static_cast<std::uint32_t>(current));
        }
        return false;
    }

    template <class Visit>
    void ForSelfAndAncestors(std::uint32_t id, Visit&& visit) const {
        std::int64_t current = id;
        for (std::size_t steps = 0; current != kNoArea && steps <= parents_.size(); ++steps) {
            visit(static_cast<std::uint32_t>(current));
            current = ParentIdOf(static_cast<std::uint32_t>(current));
        }
    }

private:
    std::int64_t ParentIdOf(std::uint32_t id) const {
        const auto it = parents_.find(id);
        return it == parents_.end() ? kNoArea : it->second;
    }

    std::map<std::uint32_t, std::int64_t> parents_;
};

struct CountStruct {
    int online = 0;
    int total = 0;
};
using AreaCountsType = std::map<std::uint32_t, std::map<int, CountStruct>>;

// Element counts per area and type, computed from the elements the model
// holds now, so that run-time edits show at once.
AreaCountsType CountElements(CInventoryModel& model, const CAreaTree& tree, const std::vector<int>& types, bool withSubAreas) {
    AreaCountsType counts;
    for (int type : types) {
        for (const RecordEntryStruct& element : model.List(type)) {
            const std::int64_t area = GetInt(*element.record, "AreaID", GetInt(*element.record, "BaseInfo/AreaID", kNoArea));
            if (area < 0 || area > 0xFFFFFFFFLL) {
                continue;
            }
            const bool online = GetInt(*element.record, "Online", GetInt(*element.record, "BaseInfo/Online", 0)) == 1;
            auto add = [&](std::uint32_t id) {
                CountStruct& count = counts[id][type];
                ++count.total;
                count.online += online ? 1 : 0;
            };
            if (withSubAreas) {
                tree.ForSelfAndAncestors(static_cast<std::uint32_t>(area), add);
            } else {
                add(static_cast<std::uint32_t>(area));
            }
        }
    }
    return counts;
}

// What an area list request asks for.
struct AreaQueryStruct {
    std::int64_t site = -1;  // -1: every site
    std::int64_t parent = kNoArea;
    bool depthTraversal = false;
    int version = -1;
    std::string name;
    std::vector<int> includeTypes;
    bool onlineOnly = false;
    bool withCustomFields = false;
    bool withTopAreas = false;
    std::vector<int> countTypes;
    bool countSubAreas = false;
};

AreaQueryStruct ReadAreaQuery(const rapidjson::Value& body, std::uint32_t localSite) {
    AreaQueryStruct q;
    const std::string r = "/AreasRequest/";
    q.site = GetInt(body, r + "SiteID", -1);
    if (q.site == 0xFFFFFFFFLL || q.site < 0) {
        q.site = -1;
    } else if (q.site == 0) {
        // A remote site's own listener is asked about itself as site 0.
        q.site = localSite;
    }
    q.parent = GetInt(body, r + "ParentAreaID", kNoArea);
    if (q.parent < 0 || q.parent == 0xFFFFFFFFLL) {
        q.parent = kNoArea;
    }
    q.depthTraversal = GetInt(body, r + "DepthTraversal", 0) == 1;
    q.version = ReadClientVersion(body, "AreasRequest");
    q.name = GetString(body, r + "SearchCriteria/Name");
    q.includeTypes = ParseCodeList(GetString(body, r + "SearchCriteria/IncludeElementTypes"));
    q.onlineOnly = GetInt(body, r + "SearchCriteria/ElementOnline", -1) == 1;
    const std::string field = GetString(body, r + "Field");
    q.withCustomFields = HasListToken(field, "CustomField");
    q.withTopAreas = HasListToken(field, "TopArea");
    q.countTypes = ParseCodeList(GetString(body, r + "CountElement/ElementTypes"));
    q.countSubAreas = GetInt(body, r + "CountElement/DepthTraversal", 0) == 1;
    return q;
}

bool InSite(const AreaQueryStruct& q, const rapidjson::Value& area) {
    return q.site < 0 || GetInt(area, "SiteID", -1) == q.site;
}

bool KeepArea(const AreaQueryStruct& q, const CAreaTree& tree, const AreaCountsType& typeCounts,
              const RecordEntryStruct& entry) {
    const rapidjson::Value& area = *entry.record;
    if (!InSite(q, area)) {
        return false;
    }
    if (entry.method == ChangeMethod::kDeleted) {
        return true;  // a deletion is reported whatever the search says
    }
    // A full list honours the parent and depth; a change list covers the
    // whole site, so that changes outside the asked branch are not lost.
    if (q.version < 0) {
        const std::int64_t parent = ParentOf(area);
        if (q.parent == kNoArea) {
            if (!q.depthTraversal && parent != kNoArea) {
                return false;
            }
        } else if (q.depthTraversal ? !tree.IsBelow(entry.id, q.parent) : parent != q.parent) {
            return false;
        }
    }
    if (!q.name.empty() && !ContainsNoCase(GetString(area, "Name"), q.name)) {
        return false;
    }
    if (!q.includeTypes.empty()) {
        const auto counts = typeCounts.find(entry.id);
        if (counts == typeCounts.end()) {
            return false;
        }
        const bool any = std::any_of(q.includeTypes.begin(), q.includeTypes.end(), [&](int type) {
            const auto c = counts->second.find(type);
            return c != counts->second.end() && (q.onlineOnly ? c->second.online > 0 : c->second.total > 0);
        });
        if (!any) {
            return false;
        }
    }
    return true;
}

void WriteTopAreas(CCall& call, const AreaQueryStruct& q, const std::vector<RecordEntryStruct>& liveAreas) {
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value tops(rapidjson::kArrayType);
    for (const RecordEntryStruct& entry : liveAreas) {
        if (!InSite(q, *entry.record) || ParentOf(*entry.record) != kNoArea) {
            continue;
        }
        rapidjson::Value top(rapidjson::kObjectType);
        SetInt(top, "ID", entry.id, alloc);
        SetInt(top, "SiteID", GetInt(*entry.record, "SiteID", 0), alloc);
        SetInt(top, "ParentID", kNoArea, alloc);
        tops.PushBack(std::move(top), alloc);
    }
    SetValue(call.Reply().Data(), "TopAreaList/TopArea", std::move(tops), alloc);
}

void AreaList(CCall& call) {
    const AreaQueryStruct q = ReadAreaQuery(call.Body(), call.SiteId());
    const std::vector<RecordEntryStruct> liveAreas = call.Model().List(ResourceTypes::kArea);
    const CAreaTree tree(liveAreas);
    const AreaCountsType typeCounts = q.includeTypes.empty() ? AreaCountsType{}
                                                             : CountElements(call.Model(), tree, q.includeTypes, true);
    const AreaCountsType shownCounts =
        q.countTypes.empty() ? AreaCountsType{} : CountElements(call.Model(), tree, q.countTypes, q.countSubAreas);

    ServeVersionedList(
        call, kAreaShape, {ResourceTypes::kArea},
        [&](const RecordEntryStruct& entry) { return KeepArea(q, tree, typeCounts, entry); },
        [&](rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
            if (!q.withCustomFields) {
                RemovePath(item, "CustomField");
            }
            if (q.countTypes.empty()) {
                return;
            }
            const auto counts = shownCounts.find(entry.id);
            rapidjson::Value list(rapidjson::kArrayType);
            for (int type : q.countTypes) {
                CountStruct count;
                if (counts != shownCounts.end()) {
                    const auto c = counts->second.find(type);
                    count = c == counts->second.end() ? CountStruct{} : c->second;
                }
                rapidjson::Value value(rapidjson::kObjectType);
                SetInt(value, "ElementType", type, alloc);
                SetInt(value, "OnlineNum", count.online, alloc);
                SetInt(value, "TotalNum", count.total, alloc);
                list.PushBack(std::move(value), alloc);
            }
            SetValue(item, "ElementCount", std::move(list), alloc);
        });

    // Top areas come with the first page only: the client appends what every
    // page reports.
    const bool firstPage = call.PageFaults().ignorePageIndex || ReadPage(call.Body(), kAreaShape.requestRoot).index == 1;
    if (q.withTopAreas && firstPage) {
        WriteTopAreas(call, q, liveAreas);
    }
}

void AreaById(CCall& call) {
    std::uint32_t id = 0;
    if (!call.PathParamId("areaId", id)) {
        call.Fail(400, ErrorValues::kModule, ErrorValues::kBadRequest, "the area id is not a number");
        return;
    }
    const RecordPtr area = call.Model().Find(ResourceTypes::kArea, id);
    if (!area) {
        call.Fail(404, ErrorValues::kModule, ErrorValues::kNotFound, "no such area");
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value item(*area, alloc);
    SetInt(item, "Method", static_cast<int>(ChangeMethod::kAdded), alloc);
    SetValue(call.Reply().Data(), "Area", std::move(item), alloc);
}

void AreaCustomFields(CCall& call) {
    ServeVersionedList(call, kCustomFieldShape, {ResourceTypes::kAreaCustomField});
}

}  // namespace
}  // namespace details

void RegisterAreaEndpoints(CRouter& router) {
    router.Add("GET", Paths::kAreas, &details::AreaList);
    // The element search asks the same list with POST.
    router.Add("POST", Paths::kAreas, &details::AreaList);
    router.Add("GET", Paths::kAreaById, &details::AreaById);
    router.Add("GET", Paths::kAreaCustomFields, &details::AreaCustomFields);
}

}  // namespace CentralSim
