#include "Resource/Entity/Physical/Servers/StorageServer.h"

#include "DevLinkSDK/DevLinkSDK.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "WrenBase/Log.h"

namespace Inventory {

CStorageServer::CStorageServer(const StorageServerStruct& description)
    : Keystone::CEntity(description.id), m_description(description), m_userId(description.userID) {}

CStorageServer::~CStorageServer() { details::WipeSecretText(m_description.struLoginParam.strUserPwd); }

ID CStorageServer::GetWorkStationID() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.workstation_id;
}

std::string CStorageServer::GetName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description.str_name;
}

std::shared_ptr<CLoginParam> CStorageServer::GetLoginParam() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::make_shared<CLoginParam>(m_description.struLoginParam);
}

void CStorageServer::Logout(bool exception) {
    const std::int64_t userId = m_userId.exchange(-1);
    if (userId < 0) {
        return;
    }
    DLK_DEV_Logout_V30(static_cast<int>(userId));
    INVENTORY_LOG_INFO("storage server logout, server id: %d, exception: %d", static_cast<int>(GetID()),
                       exception ? 1 : 0);
}

void CStorageServer::SetLoginParam(const LoginParam& login) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description.struLoginParam = login;
}

}  // namespace Inventory
