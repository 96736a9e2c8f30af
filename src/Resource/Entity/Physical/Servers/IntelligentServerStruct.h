#pragma once
// An intelligent (analytics) server as the client describes it: its kind,
// its login and whether it is online. The password is held decrypted (the
// logins of other plug-ins need it); it is never logged, and the record
// wipes it when it goes.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"

namespace Inventory {

// The server's main kind: 1 for the face-recognition kinds (sub types 1
// and 2), 2 for every other; the notices of the server manager tell them
// apart.
enum IntelligentServerType : std::int32_t {
    INTELLIGENT_SERVER_TYPE_ANY = 0,  // in queries: every type
    INTELLIGENT_SERVER_TYPE_FACE = 1,
    INTELLIGENT_SERVER_TYPE_OTHER = 2,
};

// The kind as the server sends it ("BaseInfo/Type"); stored and compared.
enum IntelligentServerSubType : std::int32_t {
    INTELLIGENT_SERVER_SUB_TYPE_ANY = -1,  // in queries (0xFFFFFFFF): every sub type
};

struct IntelligentServerStruct {
    ID id = INVALID_ID;
    ID workstation_id = kHostWorkstationID;
    std::int64_t userID = -1;  // SDK session; -1 when none
    bool online = false;
    std::string guid;
    std::string name;
    IntelligentServerType server_type = INTELLIGENT_SERVER_TYPE_OTHER;
    IntelligentServerSubType server_sub_type = INTELLIGENT_SERVER_SUB_TYPE_ANY;
    LoginParam login_param;

    IntelligentServerStruct() = default;
    // Online last, although it is stored fourth.
    IntelligentServerStruct(ID serverId, ID workstationId, std::int64_t userId, std::string serverGuid,
                            std::string serverName, IntelligentServerType type, IntelligentServerSubType subType,
                            const LoginParam& login, bool isOnline);
    IntelligentServerStruct(const IntelligentServerStruct&) = default;
    IntelligentServerStruct(IntelligentServerStruct&&) = default;
    // Copies every field.
    IntelligentServerStruct& operator=(const IntelligentServerStruct&);
    IntelligentServerStruct& operator=(IntelligentServerStruct&&) = default;
    ~IntelligentServerStruct();
};

}  // namespace Inventory
