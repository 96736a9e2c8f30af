#pragma once
// The private data of one CArea. Internal to the area's own source files.
//
// Each member table has its own reader-writer lock; no operation holds two of
// an area's locks at once, and children locks nest only parent before child
// (a deep listing descends while it holds the parent's lock shared). A site
// holds thousands of areas: the locks are std::shared_mutex (56 bytes), not
// std::shared_mutex (312).

#include <map>
#include <set>
#include <shared_mutex>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {

class CArea;

struct AreaData {
    explicit AreaData(const AreaStruct& initial) : record(initial) {}

    AreaStruct record;
    mutable std::shared_mutex record_mutex;

    // The child areas in the order they were added, each at most once.
    std::vector<Wren::Base::CScopedRefptr<CArea>> children;
    mutable std::shared_mutex children_mutex;

    // The elements this area has announced as added, per type.
    std::map<comm_method::ResourceType, std::set<ID>> announced_elements;
    mutable std::shared_mutex announced_mutex;
};

}  // namespace Inventory
