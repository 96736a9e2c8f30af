#pragma once
// A platform user as the other plug-ins see it: id, name, whether the user
// is online in a client of type 1, and the pan-tilt-zoom control permission.

#include <cstdint>
#include <string>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

struct UserInfo {
    std::int64_t m_userID = -1;
    std::string m_strUsername;
    bool b_cs_online = false;  // an online session of client type 1 with clients
    int ptz_control_perm = 0;
};

class CUserInfo : public CWrapperRecord<UserInfo> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(m_userID)
    INVENTORY_RECORD_FIELD(m_strUsername)
    INVENTORY_RECORD_FIELD(b_cs_online)
    INVENTORY_RECORD_FIELD(ptz_control_perm)
};

}  // namespace Inventory
