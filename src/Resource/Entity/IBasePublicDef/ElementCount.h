#pragma once
// Online and total numbers of one element type (of an area, per type).

#include <cstdint>
#include <map>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

// (-1, -1) stands for a count that cannot be given yet.
struct ElementCount {
    std::int32_t online_num = 0;
    std::int32_t total_num = 0;
};

class CElementCount : public CWrapperRecord<ElementCount> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(online_num)
    INVENTORY_RECORD_FIELD(total_num)
};

// Count changes of a batch of element edits: area id to element type to the
// numbers to add (negative for removals), ready for CArea::SetElementCount
// with its incremental flag set. A missing entry starts at {0, 0}.
using AreaCountChanges = std::map<ID, std::map<comm_method::ResourceType, ElementCount>>;

}  // namespace Inventory
