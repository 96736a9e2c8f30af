#pragma once
// The area-update message: one JSON text telling the other plug-ins which
// areas to refresh.
//
//   {"AreaUpdateFinish":{"Sites":[{"ID":0,"Areas":[{"ID":1,"AreaLink":""},
//                                                  {"ID":5,"AreaLink":"1"},
//                                                  {"ID":12,"AreaLink":"1,5"}]}],
//                        "SourceType":"1001"}}
//
// Sites come in ascending id. Within a site, areas come by ascending depth
// (the number of ancestors) and, within a depth, by ascending id, so that
// every ancestor comes before its descendants; the ancestors of each area
// asked for are listed too. "AreaLink" holds an area's ancestors, root
// first; "SourceType" the changed resource types, in the caller's order.
// CAreaManager::GetAreaSendMsg builds it; CWorkStationManager sends it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Area.h"

namespace Inventory {

// One area of the message.
struct AreaSendMsg {
    std::vector<ID> ancestors;  // root first, the parent last
    ID id = INVALID_ID;
};

namespace details {

// Site, then depth, then area id.
using AreaSendMsgTable = std::map<ID, std::map<std::int32_t, std::map<ID, AreaSendMsg>>>;

// Files the area (a null one does nothing) and, with `withAncestors`, each
// of its ancestors.
void AddtoAreaSendMsg(const CArea::Ref& area, bool withAncestors, AreaSendMsgTable& table);

// Builds the message for the areas of `ids` (ids that name no area are
// skipped) into `out`. An empty set returns at once; when no area is found
// `out` keeps what it held.
void GetAreaSendMsg(std::string& out, const std::vector<int>& sourceTypes, const std::set<ID>& ids);

}  // namespace details

}  // namespace Inventory
