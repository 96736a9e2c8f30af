#pragma once
// One entry of the simple element lists: a door or an elevator reduced to its
// type, id, name and site.

#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct SimpleElement {
    comm_method::ResourceType element_type = comm_method::RESOURCE_DOOR;  // 1002 door or 1005 elevator
    ID id_element = INVALID_ID;
    std::string str_name;
    ID workstation_id = kHostWorkstationID;
};

class CSimpleElement : public CWrapperRecord<SimpleElement> {
public:
    using CWrapperRecord::CWrapperRecord;
    ~CSimpleElement() override = default;

    INVENTORY_RECORD_FIELD(element_type)
    INVENTORY_RECORD_FIELD(id_element)
    INVENTORY_RECORD_FIELD(str_name)
    INVENTORY_RECORD_FIELD(workstation_id)
};

}  // namespace Inventory
