#include "Resource/Entity/Physical/Servers/AuditSystemServer.h"

#include <mutex>

#include "Resource/Entity/Physical/Servers/ServerErrors.h"

namespace Inventory {

CAuditSystemServer::CAuditSystemServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                                       const std::string& address, std::int32_t port)
    : Keystone::CEntity(id), m_server(std::make_shared<AuditSystemServerStruct>()) {
    m_server->id = id;
    m_server->workstation_id = workstationId;
    m_server->guid = guid;
    m_server->name = name;
    m_server->address = address;
    m_server->port = port;
}

CAuditSystemServer::CAuditSystemServer(const AuditSystemServerStruct& description)
    : Keystone::CEntity(description.id), m_server(std::make_shared<AuditSystemServerStruct>(description)) {}

CAuditSystemServer::~CAuditSystemServer() { RevokeNotices(); }

bool CAuditSystemServer::ModifyBasicInfo(const AuditSystemServerStruct& description) {
    std::lock_guard<KRT_Mutex> lock(m_mutex);
    // The entity uses the low 16 bits of the ports.
    const auto port = static_cast<std::uint16_t>(description.port);
    if (description.address.empty() || port == 0) {
        Wren::Base::Error::SetLastError(details::MissingAddressError());
        return false;
    }
    auto heldPort = static_cast<std::uint16_t>(m_server->port);
    if (details::TakeBasicInfo(m_server->name, m_server->address, heldPort, description.name, description.address,
                               port)) {
        m_server->port = heldPort;
        QueueNotice(AUDIT_SERVER_BASIC_INFO_CHANGED);
    }
    SetNetStateLocked(description.online);
    return true;
}

void CAuditSystemServer::SetNetState(bool online) {
    std::lock_guard<KRT_Mutex> lock(m_mutex);
    SetNetStateLocked(online);
}

void CAuditSystemServer::SetNetStateLocked(bool online) {
    if (!IsAlive() || m_server->online == online) {
        return;
    }
    m_server->online = online;
    QueueNotice(online ? AUDIT_SERVER_ONLINE : AUDIT_SERVER_OFFLINE);
}

template <typename Field>
Field CAuditSystemServer::Read(Field AuditSystemServerStruct::*field) const {
    std::lock_guard<KRT_Mutex> lock(m_mutex);
    return (*m_server).*field;
}

ID CAuditSystemServer::GetWorkStationID() const { return Read(&AuditSystemServerStruct::workstation_id); }
std::string CAuditSystemServer::GetGuid() const { return Read(&AuditSystemServerStruct::guid); }
std::string CAuditSystemServer::GetName() const { return Read(&AuditSystemServerStruct::name); }
std::string CAuditSystemServer::GetAddress() const { return Read(&AuditSystemServerStruct::address); }
std::uint16_t CAuditSystemServer::GetPort() const {
    return static_cast<std::uint16_t>(Read(&AuditSystemServerStruct::port));
}
std::string CAuditSystemServer::GetWanAddress() const { return Read(&AuditSystemServerStruct::wan_address); }
std::uint16_t CAuditSystemServer::GetWanPort() const {
    return static_cast<std::uint16_t>(Read(&AuditSystemServerStruct::wan_port));
}
bool CAuditSystemServer::GetNetState() const { return Read(&AuditSystemServerStruct::online); }

// Called with the mutex held.
void CAuditSystemServer::QueueNotice(AuditSystemServerObserverStates::State state) {
    AddToNotifyQueue(std::make_shared<CAuditSystemServerObserverParam>(
        AuditSystemServerObserverParam(m_server->workstation_id, GetID(), state)));
}

void CAuditSystemServer::NotifyObserversEIT(const CAuditSystemServerObserver::Param& param) {
    Notify(&CAuditSystemServerObserver::UpdateAuditSystemServerState, param);
}

}  // namespace Inventory
