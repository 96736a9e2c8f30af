#include "Resource/Entity/Material/MaterialManager.h"

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <map>
#include <new>

#include "Keystone/DestroyEntityTask.h"
#include "WrenBase/Error.h"
#include "WrenBase/Log.h"

namespace Inventory {

struct CMaterialManager::MaterialManagerData {
    std::map<std::string, IconRef> icons;  // by type name
    mutable boost::shared_mutex mutex;
};

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

}  // namespace

CMaterialManager::CMaterialManager() : m_data(std::make_shared<MaterialManagerData>()) {}

CMaterialManager::~CMaterialManager() {
    WaitForPendingNotices();
    RevokeNotices();
}

void CMaterialManager::QueueNotice(MaterialManagerObserverStates::State state, const std::string& typeName,
                                   const std::string& filePath) {
    AddToNotifyQueue(
        std::make_shared<CMaterialManagerObserverParam>(MaterialManagerObserverParam(state, typeName, filePath)));
}

CMaterialManager::IconRef CMaterialManager::CreateIcon(const IconStruct& description, bool /*announce*/) {
    if (FindIconByTypeName(description.type_name)) {
        return IconRef();
    }
    IconRef icon;
    try {
        icon = new CIcon(description);
    } catch (const std::bad_alloc&) {
        INVENTORY_LOG_ERROR("CreateIcon element failed.");
        return IconRef();
    }
    WriteLock lock(m_data->mutex);
    if (!m_data->icons.emplace(description.type_name, icon).second) {
        lock.unlock();
        INVENTORY_LOG_ERROR("CreateIcon element insert failed.");
        return IconRef();
    }
    // Queued under the lock, so that observers see the changes in order.
    QueueNotice(MaterialManagerObserverStates::ICON_CREATED, description.type_name, description.file_path);
    return icon;
}

CMaterialManager::IconRef CMaterialManager::FindIconByTypeName(const std::string& typeName) const {
    {
        ReadLock lock(m_data->mutex);
        const auto it = m_data->icons.find(typeName);
        if (it != m_data->icons.end()) {
            return it->second;
        }
    }
    Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(2, 20, kIconNotFoundSubError));
    return IconRef();
}

bool CMaterialManager::GetAllIcons(std::vector<IconRef>& icons) const {
    ReadLock lock(m_data->mutex);
    for (const auto& entry : m_data->icons) {
        icons.push_back(entry.second);
    }
    return true;
}

bool CMaterialManager::ModifyIcon(const IconStruct& description) {
    WriteLock lock(m_data->mutex);
    const auto it = m_data->icons.find(description.type_name);
    if (it == m_data->icons.end()) {
        return false;
    }
    it->second->SetBasicInfor(description);
    QueueNotice(MaterialManagerObserverStates::ICON_MODIFIED, description.type_name, description.file_path);
    return true;
}

void CMaterialManager::UninitManager() {
    WriteLock lock(m_data->mutex);
    for (const auto& entry : m_data->icons) {
        Keystone::PostDestroyEntity(entry.second);
    }
    m_data->icons.clear();
}

void CMaterialManager::NotifyObserversEIT(const CMaterialManagerObserver::Param& param) {
    Notify(&CMaterialManagerObserver::UpdateMaterialManagerState, param);
}

}  // namespace Inventory
