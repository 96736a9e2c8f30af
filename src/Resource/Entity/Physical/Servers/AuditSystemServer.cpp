#include "Resource/Entity/Physical/Servers/AuditSystemServer.h"

#include <mutex>

namespace Inventory {

CAuditSystemServer::CAuditSystemServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                                       const std::string& address, std::int32_t port)
    : CAddressedServer(id, std::make_shared<AuditSystemServerStruct>()) {
    SetIdentity(workstationId, id, guid, name, address, port);
}

CAuditSystemServer::CAuditSystemServer(const AuditSystemServerStruct& description)
    : CAddressedServer(description.id, std::make_shared<AuditSystemServerStruct>(description)) {}

CAuditSystemServer::~CAuditSystemServer() { RevokeNotices(); }

bool CAuditSystemServer::ModifyBasicInfo(const AuditSystemServerStruct& description) {
    std::lock_guard<KRT_Mutex> lock(Mutex());
    // The entity uses the low 16 bits of the ports.
    if (!TakeBasicInfoLocked(description.name, description.address, static_cast<std::uint16_t>(description.port))) {
        return false;
    }
    SetNetStateLocked(description.online);
    return true;
}

std::string CAuditSystemServer::GetWanAddress() const { return Read(&AuditSystemServerStruct::wan_address); }
std::uint16_t CAuditSystemServer::GetWanPort() const {
    return static_cast<std::uint16_t>(Read(&AuditSystemServerStruct::wan_port));
}

}  // namespace Inventory
