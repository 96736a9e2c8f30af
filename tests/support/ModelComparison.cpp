#include "support/ModelComparison.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/ServerManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "central_sim/Json.h"

namespace InventoryTest {
namespace {

using Inventory::CElementManagerInner;
using Inventory::ID;

// Ids and other numbers as both sides write them: an unsigned 32-bit
// decimal, so that a server's -1 reads as the library's INVALID_ID.
std::string IdText(std::int64_t value) { return std::to_string(static_cast<std::uint32_t>(value)); }

// One compared field of a server record: where it lies and how it reads.
struct ServerFieldStruct {
    const char* field;
    const char* path;
    bool numeric;
};

// Where a kind's server records keep their id, site and fields.
struct ServerLayoutStruct {
    const char* idPath;
    const char* sitePath;  // absent: site 0
    std::vector<ServerFieldStruct> fields;
};

std::function<bool(const rapidjson::Value&, std::uint32_t&, std::uint32_t&, ComparedFields&)> ReadWith(
    ServerLayoutStruct layout) {
    return [layout = std::move(layout)](const rapidjson::Value& record, std::uint32_t& id, std::uint32_t& site,
                                        ComparedFields& fields) {
        const std::int64_t rawId = CentralSim::GetInt(record, layout.idPath, -1);
        if (rawId < 0 || rawId > 0xFFFFFFFFLL) {
            return false;
        }
        id = static_cast<std::uint32_t>(rawId);
        site = static_cast<std::uint32_t>(CentralSim::GetInt(record, layout.sitePath, 0));
        for (const ServerFieldStruct& f : layout.fields) {
            if (CentralSim::FindPath(record, f.path) == nullptr) {
                fields[f.field] = "<absent>";
            } else {
                fields[f.field] = f.numeric ? IdText(CentralSim::GetInt(record, f.path, -1))
                                            : CentralSim::GetString(record, f.path);
            }
        }
        return true;
    };
}

// The fields every element kind compares, from an element's getters.
template <typename Element>
ComparedFields ElementFields(const Element& element) {
    return {{"name", element.GetName()}, {"area", IdText(element.GetAreaID())},
            {"site", IdText(element.GetWorkStationID())}};
}

template <typename Element>
ComparedRecords ToRecords(const CElementManagerInner::RefList<Element>& elements, std::uint32_t site) {
    ComparedRecords records;
    for (const auto& element : elements) {
        if (element && element->GetWorkStationID() == site) {
            records[element->GetID()] = ElementFields(*element);
        }
    }
    return records;
}

// A kind the store lists per site.
template <typename Element>
std::function<ComparedRecords(std::uint32_t)> PerSite(
    void (CElementManagerInner::*list)(ID, CElementManagerInner::RefList<Element>&) const) {
    return [list](std::uint32_t site) {
        CElementManagerInner::RefList<Element> elements;
        (CElementManagerInner::Instance().*list)(site, elements);
        return ToRecords(elements, site);
    };
}

ComparedRecords HeldCameras(std::uint32_t site) {
    CElementManagerInner::RefList<Inventory::CCameraElement> cameras;
    CElementManagerInner::Instance().GetAllCameraElements(site, cameras);
    return ToRecords(cameras, site);
}

// The "other" element codes the downloads plan and the generator files.
const std::vector<int>& OtherElementTypes() {
    static const std::vector<int> types = {1004, 1007, 1008, 1009, 1026, 1027, 1033, 2004};
    return types;
}

ComparedRecords HeldOthers(std::uint32_t site) {
    ComparedRecords records;
    for (int type : OtherElementTypes()) {
        CElementManagerInner::RefList<Inventory::COtherElement> others;
        CElementManagerInner::Instance().GetAllOtherElementByType(others, static_cast<comm_method::ResourceType>(type));
        ComparedRecords ofType = ToRecords(others, site);
        records.insert(ofType.begin(), ofType.end());
    }
    return records;
}

ComparedRecords HeldAreas(std::uint32_t site) {
    std::vector<Inventory::CAreaManager::AreaRef> areas;
    Inventory::CAreaManager::Instance().GetAllAreas(areas, site);
    ComparedRecords records;
    for (const auto& area : areas) {
        if (area) {
            records[area->GetID()] = {{"name", area->GetName()}, {"parent", IdText(area->GetParentID())}};
        }
    }
    return records;
}

// Entities listed with their name and site, of the central site only.
template <typename Entity>
ComparedRecords NamedOfCentralSite(const std::vector<Wren::Base::CScopedRefptr<Entity>>& entities) {
    ComparedRecords records;
    for (const auto& entity : entities) {
        if (entity && entity->GetWorkStationID() == 0) {
            records[entity->GetID()] = {{"name", entity->GetName()}};
        }
    }
    return records;
}

// Listed once per area that shows the map; one record per map.
ComparedRecords HeldEmaps(std::uint32_t site) {
    CElementManagerInner::RefList<Inventory::CEmapElement> emaps;
    CElementManagerInner::Instance().GetAllEmapElements(emaps, site);
    ComparedRecords records;
    for (const auto& emap : emaps) {
        if (emap) {
            records[emap->GetID()] = {{"name", emap->GetName()}, {"file", emap->GetFilePath()}};
        }
    }
    return records;
}

ComparedRecords HeldDevices(std::uint32_t) {
    std::vector<Wren::Base::CScopedRefptr<Inventory::CDevice>> devices;
    Inventory::CDeviceManager::Instance().GetAllDeviceByType(devices, comm_method::RESOURCE_ENCODE_DEVICE);
    return NamedOfCentralSite(devices);
}

ComparedRecords HeldRecordServers(std::uint32_t) {
    std::vector<Inventory::CServerManager::StorageServerRef> servers;
    Inventory::CServerManager::Instance().GetAllStorageServers(servers);
    return NamedOfCentralSite(servers);
}

ComparedRecords HeldStreamMediaServers(std::uint32_t) {
    std::vector<Inventory::CServerManager::StreamMediaServerRef> servers;
    Inventory::CServerManager::Instance().GetAllStreamMediaServers(servers);
    return NamedOfCentralSite(servers);
}

const ServerLayoutStruct& ElementLayout() {
    static const ServerLayoutStruct layout{
        "ID", "SiteID", {{"name", "Name", false}, {"area", "AreaID", true}, {"site", "SiteID", true}}};
    return layout;
}

std::vector<ComparedKindStruct> BuildKinds() {
    using Store = CElementManagerInner;
    const ServerLayoutStruct thirdParty{"BaseInfo/ID",
                                        "SiteID",
                                        {{"name", "BaseInfo/Name", false},
                                         {"area", "BaseInfo/AreaID", true},
                                         {"site", "SiteID", true}}};
    return {
        {kAreas, {1010}, ReadWith({"ID", "SiteID", {{"name", "Name", false}, {"parent", "ParentAreaID", true}}}),
         &HeldAreas},
        {kCameras, {1001}, ReadWith(ElementLayout()), &HeldCameras},
        {kDoors, {1002}, ReadWith(ElementLayout()), PerSite(&Store::GetAllDoorElements)},
        {kAlarmInputs, {1003}, ReadWith(ElementLayout()), PerSite(&Store::GetAllAlarmInputElements)},
        {kElevators, {1005}, ReadWith(ElementLayout()), PerSite(&Store::GetAllElevatorElements)},
        {kRadars, {1006}, ReadWith(ElementLayout()), PerSite(&Store::GetAllRadarElements)},
        {kOtherElements, OtherElementTypes(), ReadWith(ElementLayout()), &HeldOthers},
        {kThirdPartyElements, {15000}, ReadWith(thirdParty), PerSite(&Store::GetAllThirdPartyElements)},
        {kEmaps, {CentralSim::ResourceTypes::kEmap}, ReadWith({"ID", "SiteID", {{"name", "Name", false}, {"file", "FilePath", false}}}), &HeldEmaps,
         true},
        {kDevices, {2001}, ReadWith({"BaseInfo/ID", "SiteID", {{"name", "BaseInfo/Alias", false}}}), &HeldDevices,
         true},
        {kRecordServers, {3001}, ReadWith({"ID", "SiteID", {{"name", "Name", false}}}), &HeldRecordServers, true},
        {kStreamMediaServers, {3002}, ReadWith({"ID", "SiteID", {{"name", "Name", false}}}), &HeldStreamMediaServers,
         true},
    };
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The differences of one kind's records.
void CompareRecords(const std::string& kind, std::uint32_t site, const ComparedRecords& expected,
                    const ComparedRecords& held, std::vector<ModelDifferenceStruct>& out) {
    using What = ModelDifferenceStruct::What;
    std::set<std::uint32_t> ids;
    for (const auto& entry : expected) {
        ids.insert(entry.first);
    }
    for (const auto& entry : held) {
        ids.insert(entry.first);
    }
    for (std::uint32_t id : ids) {
        const auto e = expected.find(id);
        const auto h = held.find(id);
        if (h == held.end()) {
            out.push_back({What::kMissing, kind, site, id, {}, {}, {}});
            continue;
        }
        if (e == expected.end()) {
            out.push_back({What::kExtra, kind, site, id, {}, {}, {}});
            continue;
        }
        for (const auto& [field, value] : e->second) {
            const auto heldField = h->second.find(field);
            const std::string heldValue = heldField == h->second.end() ? "<not compared>" : heldField->second;
            if (heldValue != value) {
                out.push_back({What::kMismatch, kind, site, id, field, value, heldValue});
            }
        }
    }
}

const ComparedRecords& RecordsOf(const InventoryViewStruct& view, const std::string& kind) {
    static const ComparedRecords kNone;
    const auto it = view.kinds.find(kind);
    return it == view.kinds.end() ? kNone : it->second;
}

std::set<std::string> KindNames(const InventoryViewStruct& a, const InventoryViewStruct& b) {
    std::set<std::string> names;
    for (const auto& entry : a.kinds) {
        names.insert(entry.first);
    }
    for (const auto& entry : b.kinds) {
        names.insert(entry.first);
    }
    return names;
}

}  // namespace

std::string ModelDifferenceStruct::ToString() const {
    std::string text = "site " + std::to_string(site) + " " + kind + " " + std::to_string(id) + ": ";
    switch (what) {
    case What::kMissing: return text + "missing";
    case What::kExtra: return text + "extra";
    case What::kMismatch: return text + field + " held " + Quoted(held) + ", expected " + Quoted(expected);
    }
    return text;
}

const std::vector<ComparedKindStruct>& ComparedKinds() {
    static const std::vector<ComparedKindStruct> kinds = BuildKinds();
    return kinds;
}

const ComparedKindStruct* FindComparedKind(const std::string& name) {
    for (const ComparedKindStruct& kind : ComparedKinds()) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

std::vector<std::string> LogicalKinds() {
    return {kAreas, kCameras, kDoors, kAlarmInputs, kElevators, kRadars, kOtherElements, kThirdPartyElements};
}

std::vector<std::string> MapKinds() { return {kEmaps}; }

std::vector<std::string> PhysicalKinds() { return {kDevices, kRecordServers, kStreamMediaServers}; }

InventoryViewStruct HeldView(std::uint32_t site, const std::vector<std::string>& kinds) {
    InventoryViewStruct view;
    view.site = site;
    for (const std::string& name : kinds) {
        const ComparedKindStruct* kind = FindComparedKind(name);
        view.kinds[name] = kind && (site == 0 || !kind->centralOnly) ? kind->held(site) : ComparedRecords{};
    }
    return view;
}

InventoryViewStruct ServerView(const CentralSim::CInventoryModel& model, std::uint32_t site,
                               const std::vector<std::string>& kinds) {
    InventoryViewStruct view;
    view.site = site;
    for (const std::string& name : kinds) {
        const ComparedKindStruct* kind = FindComparedKind(name);
        ComparedRecords& records = view.kinds[name];
        if (!kind || (site != 0 && kind->centralOnly)) {
            continue;
        }
        std::uint32_t unreadable = 0;
        for (int type : kind->serverTypes) {
            for (const CentralSim::RecordEntryStruct& entry : model.List(type)) {
                std::uint32_t id = 0;
                std::uint32_t recordSite = 0;
                ComparedFields fields;
                if (!kind->fromServer(*entry.record, id, recordSite, fields)) {
                    view.kinds[name + " (unreadable)"][unreadable++] = {{"record", CentralSim::ToJsonText(*entry.record)}};
                } else if (recordSite == site) {
                    records[id] = std::move(fields);
                }
            }
        }
    }
    return view;
}

std::vector<ModelDifferenceStruct> CompareViews(const InventoryViewStruct& expected, const InventoryViewStruct& held) {
    std::vector<ModelDifferenceStruct> out;
    for (const std::string& kind : KindNames(expected, held)) {
        CompareRecords(kind, expected.site, RecordsOf(expected, kind), RecordsOf(held, kind), out);
    }
    return out;
}

std::vector<ModelDifferenceStruct> CompareHeldToEither(const InventoryViewStruct& before,
                                                       const InventoryViewStruct& after,
                                                       const InventoryViewStruct& held) {
    std::vector<ModelDifferenceStruct> out;
    for (const std::string& kind : KindNames(after, held)) {
        const ComparedRecords& old = RecordsOf(before, kind);
        const ComparedRecords& now = RecordsOf(after, kind);
        const ComparedRecords& have = RecordsOf(held, kind);
        std::set<std::uint32_t> ids;
        for (const ComparedRecords* records : {&old, &now, &have}) {
            for (const auto& entry : *records) {
                ids.insert(entry.first);
            }
        }
        for (std::uint32_t id : ids) {
            const auto state = [id](const ComparedRecords& records) {
                const auto it = records.find(id);
                return it == records.end() ? std::optional<ComparedFields>() : std::optional<ComparedFields>(it->second);
            };
            const std::optional<ComparedFields> h = state(have);
            if (h == state(old) || h == state(now)) {
                continue;
            }
            ComparedRecords one;
            ComparedRecords heldOne;
            if (const auto n = state(now)) {
                one[id] = *n;
            }
            if (h) {
                heldOne[id] = *h;
            }
            CompareRecords(kind, after.site, one, heldOne, out);
        }
    }
    return out;
}

std::vector<ModelDifferenceStruct> CompareWithServer(CentralSim::CServer& server,
                                                     const std::vector<std::string>& kinds) {
    std::vector<ModelDifferenceStruct> out;
    const CentralSim::CInventoryModel* model = server.Model(0);
    if (model == nullptr) {
        return out;
    }
    for (const CentralSim::SiteAddressStruct& listener : server.Sites()) {
        std::vector<ModelDifferenceStruct> site =
            CompareViews(ServerView(*model, listener.siteId, kinds), HeldView(listener.siteId, kinds));
        out.insert(out.end(), std::make_move_iterator(site.begin()), std::make_move_iterator(site.end()));
    }
    return out;
}

std::string DescribeDifferences(const std::vector<ModelDifferenceStruct>& differences, std::size_t limit) {
    std::string text;
    const std::size_t shown = std::min(limit, differences.size());
    for (std::size_t i = 0; i < shown; ++i) {
        text += differences[i].ToString() + "\n";
    }
    if (differences.size() > shown) {
        text += "... and " + std::to_string(differences.size() - shown) + " more\n";
    }
    return text;
}

::testing::AssertionResult NoDifferences(const std::vector<ModelDifferenceStruct>& differences) {
    if (differences.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differences.size() << " differences:\n" << DescribeDifferences(differences);
}

::testing::AssertionResult HeldEqualsServer(CentralSim::CServer& server, const std::vector<std::string>& kinds) {
    return NoDifferences(CompareWithServer(server, kinds));
}

}  // namespace InventoryTest
