// The element search: elements of several kinds, areas, e-maps and
// third-party elements matching a name, areas, ids and filters, page by
// page, each hit with its area path ("Area" entries root first; an area hit's
// path ends with the area itself) and its site ("SiteInfo").
//
// The element and third-party searches share their paths with the element
// lists; a search is told apart by its body (the element search asks the
// fields "...,SiteInfo,TopArea", the third-party search asks no "Field"), and
// every other body goes on to the list endpoint registered before. The area
// search is the POST form of the area path; a body asking for custom fields
// or counts goes on to the area list.
//
// E-map searches are refused for users without control-permission item 10.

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

constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
constexpr const char* kEmapsByNamePath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps/GloabSearch";
constexpr const char* kEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps";
constexpr const char* kAreaLinkEmapsPath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/AreaLinkEmaps";
constexpr const char* kThirdPartyPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements";

constexpr const char* kEmapPermission = "10";
constexpr std::int64_t kAny = -1;

// The first name is the body's root member. The readers below spell the same roots in their paths,
// so a change here needs one there too.
const ListShapeStruct kElementShape{"ElementsRequest", "ElementList", "Element"};
const ListShapeStruct kAreaShape{"AreasRequest", "AreaList", "Area"};
const ListShapeStruct kThirdPartyShape{"ThirdPartyElementRequest", "ThirdPartyElementList", "ThirdPartyElement"};
const ListShapeStruct kEmapByNameShape{"Request", "EmapList", "Emap"};
const ListShapeStruct kEmapShape{"EmapRequest", "EmapList", "Emap"};
const ListShapeStruct kAreaLinkEmapShape{"AreaLinkEmapRequest", "EmapList", "Emap"};

// -1 and 0xFFFFFFFF both mean "any" (or "none") on the wire.
std::int64_t AnyOf(std::int64_t value) { return value < 0 || value == 0xFFFFFFFFLL ? kAny : value; }

// The site a body names: any, or a site id (0 is the answering site itself).
std::int64_t AskedSite(const rapidjson::Value& body, const std::string& path, std::uint32_t localSite) {
    // With local site 5, a body asking 0 gets 5, 8 gets 8, and 4294967295 or no value gets kAny.
    const std::int64_t site = AnyOf(GetInt(body, path, kAny));
    return site == 0 ? localSite : site;
}

// The live areas: parents, names and types, for paths and sub-tree tests.
class CAreaIndex {
public:
    // Reads the areas of every site once, so a request's later walks work on one snapshot and do
    // not go back to the model.
    explicit CAreaIndex(CInventoryModel& model) {
        for (const RecordEntryStruct& entry : model.List(ResourceTypes::kArea)) {
            AreaStruct& area = areas_[entry.id];
            area.parent = AnyOf(GetInt(*entry.record, "ParentAreaID", kAny));
            area.name = GetString(*entry.record, "Name");
            area.type = GetInt(*entry.record, "AreaType", 0);
        }
    }

    // True when `id` is `ancestor` or lies below it. Bounded by the number of
    // areas, so a cycle made by run-time edits cannot hang the walk.
    bool AtOrBelow(std::int64_t id, std::int64_t ancestor) const {
        // Climbs one parent at a time: with 7 under 3 under 1, AtOrBelow(7, 1) tries 7, 3 and 1.
        // An id of kAny, such as that of an element without an area, lies below nothing.
        for (std::size_t steps = 0; id != kAny && steps <= areas_.size(); ++steps) {
            if (id == ancestor) {
                return true;
            }
            id = ParentOf(id);
        }
        return false;
    }

    // Whether an area lies in the asked part of the tree: below `parent`
    // (itself excluded), or, with no parent, anywhere.
    bool InScope(std::int64_t id, std::int64_t parent, bool depth) const {
        if (parent == kAny) {
            return true;
        }
        // Without depth only direct children pass. With 7 under 3 under 1 and parent 1, area 3
        // passes either way and area 7 only with depth.
        return depth ? id != parent && AtOrBelow(id, parent) : ParentOf(id) == parent;
    }

    // The "Area" entries from the top of the tree down to `id` (included).
    rapidjson::Value PathOf(std::int64_t id, JsonAllocator& alloc) const {
        std::vector<std::int64_t> chain;
        // The climb stops at an id that is not in the index, so a path whose upper area is gone
        // starts at the highest one found, and kAny or an unknown id gives an empty array. The
        // step limit ends a cycle.
        for (std::size_t steps = 0; id != kAny && steps <= areas_.size() && areas_.count(id) != 0; ++steps) {
            chain.push_back(id);
            id = ParentOf(id);
        }
        rapidjson::Value path(rapidjson::kArrayType);
        // The chain was gathered from the leaf up, so it is read backwards to put the root first:
        // 7, 3, 1 becomes 1, 3, 7.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const AreaStruct& area = areas_.at(*it);
            rapidjson::Value entry(rapidjson::kObjectType);
            SetInt(entry, "ID", *it, alloc);
            SetString(entry, "Name", area.name, alloc);
            SetInt(entry, "AreaType", area.type, alloc);
            path.PushBack(std::move(entry), alloc);
        }
        return path;
    }

private:
    struct AreaStruct {
        std::int64_t parent = kAny;
        std::string name;
        std::int64_t type = 0;
    };

    std::int64_t ParentOf(std::int64_t id) const {
        const auto it = areas_.find(id);
        return it == areas_.end() ? kAny : it->second.parent;
    }

    std::map<std::int64_t, AreaStruct> areas_;
};

std::string SiteName(CInventoryModel& model, std::int64_t site) {
    // A negative site is not looked up, because the cast would turn it into a large id. Such a
    // site, and one without a record, has an empty name.
    const RecordPtr record = site < 0 ? nullptr : model.Find(ResourceTypes::kSite, static_cast<std::uint32_t>(site));
    return record ? GetString(*record, "Name") : std::string();
}

void SetSiteInfo(rapidjson::Value& item, CInventoryModel& model, std::int64_t site, JsonAllocator& alloc) {
    SetInt(item, "SiteInfo/SiteID", site, alloc);
    SetString(item, "SiteInfo/SiteName", SiteName(model, site), alloc);
}

// The top areas of the site (every site for kAny), on the first page only:
// the client appends what each page reports.
void WriteTopAreas(CCall& call, const ListShapeStruct& shape, std::int64_t site) {
    // With ignorePageIndex set, the tops are written whatever page the body asks for.
    if (ReadPage(call.Body(), shape.requestRoot).index != 1 && !call.PageFaults().ignorePageIndex) {
        return;
    }
    JsonAllocator& alloc = call.Reply().Allocator();
    rapidjson::Value tops(rapidjson::kArrayType);
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kArea)) {
        const std::int64_t areaSite = GetInt(*entry.record, "SiteID", 0);
        // A top area is one whose ParentAreaID is missing, negative or 4294967295; a parent of 0
        // does not qualify.
        if ((site != kAny && areaSite != site) || AnyOf(GetInt(*entry.record, "ParentAreaID", kAny)) != kAny) {
            continue;
        }
        rapidjson::Value top(rapidjson::kObjectType);
        SetInt(top, "ID", entry.id, alloc);
        SetInt(top, "ParentID", kAny, alloc);
        tops.PushBack(std::move(top), alloc);
    }
    SetValue(call.Reply().Data(), "TopAreaList/TopArea", std::move(tops), alloc);
}

// The areas an e-map is placed in.
std::vector<std::int64_t> EmapAreas(const rapidjson::Value& emap) { return ParseNumberList(GetString(emap, "AreaIDs")); }

// ---- Elements ---------------------------------------------------------------

struct ElementQueryStruct {
    // Element types to list; with none named the search finds nothing.
    std::vector<int> types;
    std::int64_t site = kAny;
    std::string name;
    // Decides how extraIds is read: 4 takes them as element ids, 5 as area ids, and other values
    // leave them unused.
    std::int64_t extraType = 0;
    std::set<std::int64_t> extraIds;
    std::int64_t area = kAny;
    bool depth = false;
    // Only 0 and 1 filter; other values switch the filter off.
    std::int64_t online = kAny;
};

// Turns the body into plain values once, so KeepElement does not parse it again for each element.
// Missing members fall back to values that switch their filter off, except Types.
ElementQueryStruct ReadElementQuery(const rapidjson::Value& body, std::uint32_t localSite) {
    const std::string r = "/ElementsRequest/";
    ElementQueryStruct q;
    for (std::int64_t type : ParseNumberList(GetString(body, r + "Types"))) {
        q.types.push_back(static_cast<int>(type));
    }
    q.site = AskedSite(body, r + "SiteID", localSite);
    q.name = GetString(body, r + "SearchCriteria/Name");
    q.extraType = GetInt(body, r + "ExtraRequest/ExtraRequestType", 0);
    for (std::int64_t id : ParseNumberList(GetString(body, r + "ExtraRequest/ExtraRequestID"))) {
        q.extraIds.insert(id);
    }
    q.area = AnyOf(GetInt(body, r + "AreaID", kAny));
    q.depth = GetInt(body, r + "DepthTraversal", 0) == 1;
    q.online = GetInt(body, r + "Online", kAny);
    return q;
}

bool KeepElement(const ElementQueryStruct& q, const CAreaIndex& areas, const RecordEntryStruct& entry) {
    const rapidjson::Value& record = *entry.record;
    if (q.site != kAny && GetInt(record, "SiteID", 0) != q.site) {
        return false;
    }
    const std::int64_t area = GetInt(record, "AreaID", kAny);
    // An empty id list with type 4 or 5 rejects every element, since no id can match.
    if (q.extraType == 4 && q.extraIds.count(entry.id) == 0) {
        return false;
    }
    // One matching asked area is enough. With depth, an element in area 7 under 3 matches an asked
    // 3; without depth only an asked 7 matches.
    if (q.extraType == 5 &&
        std::none_of(q.extraIds.begin(), q.extraIds.end(), [&](std::int64_t asked) {
            return q.depth ? areas.AtOrBelow(area, asked) : area == asked;
        })) {
        return false;
    }
    if (q.area != kAny && (q.depth ? !areas.AtOrBelow(area, q.area) : area != q.area)) {
        return false;
    }
    if (!q.name.empty() && !ContainsNoCase(GetString(record, "Name"), q.name)) {
        return false;
    }
    // The record's Online is first brought to 0 or 1, so a value such as 2 counts as offline and
    // matches a query for 0.
    return !(q.online == 0 || q.online == 1) || (GetInt(record, "Online", 0) == 1 ? 1 : 0) == q.online;
}

void SearchElements(CCall& call) {
    const ElementQueryStruct q = ReadElementQuery(call.Body(), call.SiteId());
    const CAreaIndex areas(call.Model());
    std::vector<RecordEntryStruct> hits;
    // The set drops repeated types, which would list the same element twice, and puts hits in
    // ascending type order: 3, 1, 3 is served as 1, then 3.
    for (int type : std::set<int>(q.types.begin(), q.types.end())) {
        for (const RecordEntryStruct& entry : call.Model().List(type)) {
            if (KeepElement(q, areas, entry)) {
                hits.push_back(entry);
            }
        }
    }
    CInventoryModel& model = call.Model();
    WriteListPage(call, kElementShape, hits, [&](rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
        const std::int64_t site = GetInt(*entry.record, "SiteID", 0);
        // Elements of site 0 have no remote id and report -1; the others repeat their own id.
        SetInt(item, "IDInRemoteSite", site == 0 ? kAny : entry.id, alloc);
        SetInt(item, "IsChecked", 0, alloc);
        SetSiteInfo(item, model, site, alloc);
        SetValue(item, "Area", areas.PathOf(GetInt(*entry.record, "AreaID", kAny), alloc), alloc);
    });
    // Takes the asked site, not the sites of the hits, so top areas are reported even when no
    // element matched.
    WriteTopAreas(call, kElementShape, q.site);
}

// ---- Areas ------------------------------------------------------------------

void SearchAreas(CCall& call) {
    const rapidjson::Value& body = call.Body();
    const std::string r = "/AreasRequest/";
    const std::int64_t site = AskedSite(body, r + "SiteID", call.SiteId());
    const std::int64_t parent = AnyOf(GetInt(body, r + "ParentAreaID", kAny));
    const bool depth = GetInt(body, r + "DepthTraversal", 0) == 1;
    const std::string name = GetString(body, r + "SearchCriteria/Name");
    const std::vector<std::int64_t> includeTypes = ParseNumberList(GetString(body, r + "SearchCriteria/IncludeElementTypes"));
    const bool onlineOnly = GetInt(body, r + "SearchCriteria/ElementOnline", kAny) == 1;

    const CAreaIndex areas(call.Model());
    // Areas holding (at or below them) an element of the included types.
    std::set<std::int64_t> holding;
    for (std::int64_t type : includeTypes) {
        // The code one above kEmap is also served from the e-map records.
        const int code = type == ResourceTypes::kEmap + 1 ? ResourceTypes::kEmap : static_cast<int>(type);
        for (const RecordEntryStruct& element : call.Model().List(code)) {
            // Looks at the record's own Online first and then under BaseInfo, where the
            // third-party search reads its fields; with neither, the element counts as offline.
            if (onlineOnly && GetInt(*element.record, "Online", GetInt(*element.record, "BaseInfo/Online", 0)) != 1) {
                continue;
            }
            if (code == ResourceTypes::kEmap) {
                // An e-map can lie in several areas, so each of them counts as holding it.
                for (std::int64_t area : EmapAreas(*element.record)) {
                    holding.insert(area);
                }
                continue;
            }
            // An element with no area adds kAny, which lies below no area and so changes nothing
            // later.
            holding.insert(GetInt(*element.record, "AreaID", GetInt(*element.record, "BaseInfo/AreaID", kAny)));
        }
    }

    std::vector<RecordEntryStruct> hits;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kArea)) {
        const rapidjson::Value& area = *entry.record;
        if ((site != kAny && GetInt(area, "SiteID", 0) != site) || !areas.InScope(entry.id, parent, depth)) {
            continue;
        }
        if (!name.empty() && !ContainsNoCase(GetString(area, "Name"), name)) {
            continue;
        }
        // An area stays when something held lies in it or deeper: with a camera in 7 under 3, both
        // 7 and 3 stay. With types asked but no matching element, none does.
        if (!includeTypes.empty() &&
            std::none_of(holding.begin(), holding.end(), [&](std::int64_t held) { return areas.AtOrBelow(held, entry.id); })) {
            continue;
        }
        hits.push_back(entry);
    }
    CInventoryModel& model = call.Model();
    WriteListPage(call, kAreaShape, hits, [&](rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
        // Custom fields belong to the list endpoint that IsAreaSearch passes such bodies on to.
        RemovePath(item, "CustomField");
        SetInt(item, "IsChecked", 0, alloc);
        SetSiteInfo(item, model, GetInt(*entry.record, "SiteID", 0), alloc);
        SetValue(item, "Area", areas.PathOf(entry.id, alloc), alloc);
    });
    // Only written when the body's field list asks for TopArea; SearchElements has no such test
    // because IsElementSearch looks for the same token beforehand.
    if (HasListToken(GetString(body, r + "Field"), "TopArea")) {
        WriteTopAreas(call, kAreaShape, site);
    }
}

// ---- E-maps -------------------------------------------------------------------

bool AllowEmaps(CCall& call) {
    // A call without a session is refused just like one whose session lacks the permission.
    if (call.Session() != nullptr && call.Session()->HasPermission(kEmapPermission)) {
        return true;
    }
    // The reply is complete after this, so a caller that gets false must return without writing to
    // it.
    call.Fail(403, ErrorValues::kModule, ErrorValues::kNoPermission, "no control permission 10");
    return false;
}

// `keep` picks the e-maps; each hit's path is that of its first area.
template <typename Keep>
void ServeEmaps(CCall& call, const ListShapeStruct& shape, Keep keep) {
    // Comes before the index and the list are built, so a refused call reads nothing from the
    // model.
    if (!AllowEmaps(call)) {
        return;
    }
    const CAreaIndex areas(call.Model());
    std::vector<RecordEntryStruct> hits;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kEmap)) {
        if (keep(*entry.record, areas)) {
            hits.push_back(entry);
        }
    }
    WriteListPage(call, shape, hits, [&](rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
        const std::vector<std::int64_t> linked = EmapAreas(*entry.record);
        // Only the first area is used, so an e-map in areas 7 and 9 shows the path of 7; one
        // without areas shows an empty path.
        SetValue(item, "AreaList/Area", areas.PathOf(linked.empty() ? kAny : linked.front(), alloc), alloc);
    });
}

bool LinkedBelow(const rapidjson::Value& emap, const CAreaIndex& areas, std::int64_t area, bool depth) {
    const std::vector<std::int64_t> linked = EmapAreas(emap);
    // One link is enough, and an e-map without areas never matches.
    return std::any_of(linked.begin(), linked.end(),
                       [&](std::int64_t id) { return depth ? areas.AtOrBelow(id, area) : id == area; });
}

void SearchEmapsByName(CCall& call) {
    const std::string name = GetString(call.Body(), "/Request/Name");
    ServeEmaps(call, kEmapByNameShape, [&](const rapidjson::Value& emap, const CAreaIndex&) {
        return ContainsNoCase(GetString(emap, "Name"), name);
    });
}

void SearchEmapsByArea(CCall& call) {
    const std::int64_t area = AnyOf(GetInt(call.Body(), "/EmapRequest/SearchCriteria/AreaID", kAny));
    const bool depth = GetInt(call.Body(), "/EmapRequest/SearchCriteria/IncludeSubArea", 0) == 1;
    const std::int64_t site = call.SiteId();
    ServeEmaps(call, kEmapShape, [&](const rapidjson::Value& emap, const CAreaIndex& areas) {
        // Always limited to the answering site; the body has no say in it, unlike in
        // SearchAreaLinkEmaps.
        return GetInt(emap, "SiteID", 0) == site && LinkedBelow(emap, areas, area, depth);
    });
}

void SearchAreaLinkEmaps(CCall& call) {
    // Here the body picks the site, and a missing one means any.
    const std::int64_t site = AskedSite(call.Body(), "/AreaLinkEmapRequest/SearchCriteria/SiteID", call.SiteId());
    const std::int64_t area = AnyOf(GetInt(call.Body(), "/AreaLinkEmapRequest/SearchCriteria/AreaID", kAny));
    ServeEmaps(call, kAreaLinkEmapShape, [&](const rapidjson::Value& emap, const CAreaIndex& areas) {
        // Depth is fixed to true, so e-maps linked to areas below the asked one are included.
        return (site == kAny || GetInt(emap, "SiteID", 0) == site) && LinkedBelow(emap, areas, area, true);
    });
}

// ---- Third-party elements ------------------------------------------------------

void SearchThirdParty(CCall& call) {
    const rapidjson::Value& body = call.Body();
    const std::string r = "/ThirdPartyElementRequest/";
    const std::string name = GetString(body, r + "SearchCriteria/Name");
    // Type 1 selects by id here, while the element search uses 4 for that.
    const bool byIds = GetInt(body, r + "ExtraRequest/ExtraRequestType", 0) == 1;
    const std::vector<std::int64_t> idList = ParseNumberList(GetString(body, r + "ExtraRequest/ExtraRequestID"));
    const std::set<std::int64_t> ids(idList.begin(), idList.end());
    const std::int64_t area = AnyOf(GetInt(body, r + "AreaID", kAny));
    const bool depth = GetInt(body, r + "DepthTraversal", 0) == 1;

    const CAreaIndex areas(call.Model());
    std::vector<RecordEntryStruct> hits;
    for (const RecordEntryStruct& entry : call.Model().List(ResourceTypes::kThirdParty)) {
        const rapidjson::Value& record = *entry.record;
        // Third-party records keep area and name under BaseInfo, not at the top level as elements
        // do.
        const std::int64_t host = GetInt(record, "BaseInfo/AreaID", kAny);
        // Each part rejects on its own and is skipped when its filter is not set. With ids asked
        // but an empty list, nothing passes.
        if ((byIds && ids.count(entry.id) == 0) ||
            (area != kAny && (depth ? !areas.AtOrBelow(host, area) : host != area)) ||
            (!name.empty() && !ContainsNoCase(GetString(record, "BaseInfo/Name"), name))) {
            continue;
        }
        hits.push_back(entry);
    }
    WriteListPage(call, kThirdPartyShape, hits, [&](rapidjson::Value& item, const RecordEntryStruct& entry, JsonAllocator& alloc) {
        SetValue(item, "BaseInfo/Area", areas.PathOf(GetInt(*entry.record, "BaseInfo/AreaID", kAny), alloc), alloc);
    });
}

// Serves `search` for the bodies `isSearch` accepts and hands every other
// body to the handler registered before for the same route.
void AddBeside(CRouter& router, const char* path, HandlerFn search, bool (*isSearch)(const rapidjson::Value&)) {
    std::map<std::string, std::string> params;
    // Must run before Add, which replaces the handler of the same method and path. The list
    // endpoint has to be registered by then, or there is nothing to hand other bodies on to.
    HandlerFn previous = router.Find("POST", path, params);
    // The handlers are captured by value, so they stay valid in the route after this function
    // returns.
    router.Add("POST", path, [previous, search, isSearch](CCall& call) {
        if (isSearch(call.Body()) || !previous) {
            search(call);
        } else {
            previous(call);
        }
    });
}

bool IsElementSearch(const rapidjson::Value& body) {
    return HasListToken(GetString(body, "/ElementsRequest/Field"), "TopArea");
}

bool IsAreaSearch(const rapidjson::Value& body) {
    // The mere presence of CountElement, whatever its value, sends the body to the list.
    return FindPath(body, "/AreasRequest/CountElement") == nullptr &&
           !HasListToken(GetString(body, "/AreasRequest/Field"), "CustomField");
}

bool IsThirdPartySearch(const rapidjson::Value& body) {
    // Only the presence of Field is tested, so an empty one still goes to the list.
    return FindPath(body, "/ThirdPartyElementRequest/Field") == nullptr;
}

}  // namespace
}  // namespace details

void RegisterSearchEndpoints(CRouter& router) {
    // These three share routes with the list endpoints, so this function must be called after
    // those are registered.
    details::AddBeside(router, details::kElementsPath, &details::SearchElements, &details::IsElementSearch);
    details::AddBeside(router, details::kAreasPath, &details::SearchAreas, &details::IsAreaSearch);
    details::AddBeside(router, details::kThirdPartyPath, &details::SearchThirdParty, &details::IsThirdPartySearch);
    // The e-map paths are taken over whole: a handler added earlier for the same POST path would
    // be replaced.
    router.Add("POST", details::kEmapsByNamePath, &details::SearchEmapsByName);
    router.Add("POST", details::kEmapsPath, &details::SearchEmapsByArea);
    router.Add("POST", details::kAreaLinkEmapsPath, &details::SearchAreaLinkEmaps);
}

}  // namespace CentralSim
