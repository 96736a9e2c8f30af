#pragma once
// An audit-system server as the server lists it: its LAN and WAN addresses
// and its login. The password is held decrypted (the login needs it); it is
// never logged, and the record wipes it when it goes.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

struct AuditSystemServerStruct {
    ID id = INVALID_ID;
    ID workstation_id = INVALID_ID;
    std::string guid;
    std::string name;
    std::string serial_number;
    std::string firmware_version;
    bool online = false;
    std::string address;
    std::int32_t port = 0;  // the entity uses the low 16 bits
    std::string user_name;
    std::string password;  // decrypted: never log it
    std::int32_t password_strength = 0;
    bool wan_enabled = false;
    std::string wan_address;
    std::int32_t wan_port = 0;  // the entity uses the low 16 bits

    AuditSystemServerStruct() = default;
    AuditSystemServerStruct(const AuditSystemServerStruct&) = default;
    AuditSystemServerStruct(AuditSystemServerStruct&&) = default;
    AuditSystemServerStruct& operator=(const AuditSystemServerStruct&) = default;
    AuditSystemServerStruct& operator=(AuditSystemServerStruct&&) = default;
    ~AuditSystemServerStruct();
};

}  // namespace Inventory
