#pragma once
// Online and total numbers of one element type (of an area, per type).

#include <cstdint>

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

}  // namespace Inventory
