#pragma once
// A custom field of an area: its definition and its value.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

// Kind of a custom field, as the server numbers it.
enum AreaCustomFieldType : std::int32_t {};

struct AreaCustomField {
    ID id = INVALID_ID;
    std::string value;
    std::string name;
    AreaCustomFieldType type{};
    std::int32_t i_method = 0;  // change carried with the field: 0 new, 1 changed, 2 deleted
};

class CAreaCustomField : public CWrapperRecord<AreaCustomField> {
public:
    using CType = AreaCustomFieldType;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(value)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(type)
    INVENTORY_RECORD_FIELD(i_method)
};

}  // namespace Inventory
