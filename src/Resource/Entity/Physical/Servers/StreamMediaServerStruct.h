#pragma once
// A stream-media (streaming relay) server as the server lists it.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

struct StreamMediaServerStruct {
    ID workstation_id = kHostWorkstationID;
    ID id = INVALID_ID;
    std::string name;
    std::string address;
    std::uint16_t port = 0;
    Stream::ProtocolType protocol_type{};
    std::string guid;
};

}  // namespace Inventory
