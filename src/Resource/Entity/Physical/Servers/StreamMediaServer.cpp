#include "Resource/Entity/Physical/Servers/StreamMediaServer.h"

#include <mutex>

#include "Resource/Entity/Physical/Servers/ServerErrors.h"

namespace Inventory {

CStreamMediaServer::CStreamMediaServer(ID workstationId, ID id, const std::string& guid, const std::string& name,
                                       const std::string& address, std::uint16_t port, std::uint16_t rtspPort,
                                       std::uint16_t networkPort, Stream::ProtocolType protocol)
    : Keystone::CEntity(id), m_data(std::make_shared<StreamMediaServerData>()) {
    m_data->workstation_id = workstationId;
    m_data->id = id;
    m_data->guid = guid;
    m_data->name = name;
    m_data->address = address;
    m_data->port = port;
    m_data->rtsp_port = rtspPort;
    m_data->network_port = networkPort;
    m_data->protocol_type = protocol;
}

CStreamMediaServer::CStreamMediaServer(const StreamMediaServerStruct& description)
    : Keystone::CEntity(description.id), m_data(std::make_shared<StreamMediaServerData>()) {
    static_cast<StreamMediaServerStruct&>(*m_data) = description;
}

CStreamMediaServer::~CStreamMediaServer() { RevokeNotices(); }

bool CStreamMediaServer::ModifyBasicInfo(const std::string& name, const std::string& address, std::uint16_t port) {
    std::lock_guard<KRT_Mutex> lock(m_data->mutex);
    if (port == 0 || address.empty()) {
        Wren::Base::Error::SetLastError(details::MissingAddressError());
        return false;
    }
    if (details::TakeBasicInfo(m_data->name, m_data->address, m_data->port, name, address, port)) {
        QueueNotice(SMS_BASIC_INFO_CHANGED);
    }
    return true;
}

void CStreamMediaServer::ModifyProtocolType(Stream::ProtocolType protocol) {
    std::lock_guard<KRT_Mutex> lock(m_data->mutex);
    if (m_data->protocol_type != protocol) {
        m_data->protocol_type = protocol;
        QueueNotice(SMS_PROTOCOL_CHANGED);
    }
}

void CStreamMediaServer::SetNetState(bool online) {
    std::lock_guard<KRT_Mutex> lock(m_data->mutex);
    if (!IsAlive() || m_data->net_state == online) {
        return;
    }
    m_data->net_state = online;
    QueueNotice(online ? SMS_ONLINE : SMS_OFFLINE);
}

template <typename Field, typename Owner>
Field CStreamMediaServer::Read(Field Owner::*field) const {
    std::lock_guard<KRT_Mutex> lock(m_data->mutex);
    return (*m_data).*field;
}

ID CStreamMediaServer::GetWorkStationID() const { return Read(&StreamMediaServerData::workstation_id); }
std::string CStreamMediaServer::GetGuid() const { return Read(&StreamMediaServerData::guid); }
std::string CStreamMediaServer::GetName() const { return Read(&StreamMediaServerData::name); }
std::string CStreamMediaServer::GetAddress() const { return Read(&StreamMediaServerData::address); }
std::uint16_t CStreamMediaServer::GetPort() const { return Read(&StreamMediaServerData::port); }
std::uint16_t CStreamMediaServer::GetRtspPort() const { return Read(&StreamMediaServerData::rtsp_port); }
std::uint16_t CStreamMediaServer::GetNetworkPort() const { return Read(&StreamMediaServerData::network_port); }
Stream::ProtocolType CStreamMediaServer::GetProtocolType() const {
    return Read(&StreamMediaServerData::protocol_type);
}
bool CStreamMediaServer::GetNetState() const { return Read(&StreamMediaServerData::net_state); }

// Called with the record's mutex held.
void CStreamMediaServer::QueueNotice(StreamMediaServerObserverStates::State state) {
    AddToNotifyQueue(std::make_shared<CStreamMediaServerObserverParam>(
        StreamMediaServerObserverParam(m_data->workstation_id, GetID(), state)));
}

void CStreamMediaServer::NotifyObserversEIT(const CStreamMediaServerObserver::Param& param) {
    Notify(&CStreamMediaServerObserver::UpdateStreamMediaServerState, param);
}

}  // namespace Inventory
