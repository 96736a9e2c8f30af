#include "Resource/ResourceSynchronization/AboutToDeleteManager.h"

#include <boost/thread/locks.hpp>

namespace Inventory {

void CAboutToDeleteManager::UninitManager() {}

void CAboutToDeleteManager::RegisterResourceDelete(DeleteCallback callback, void* user) {
    if (user == nullptr) {
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_callbackMutex);
    if (callback != nullptr) {
        m_callbacks[user] = callback;
    } else {
        m_callbacks.erase(user);
    }
}

void CAboutToDeleteManager::ClearRegisterResourceDelete() {
    boost::unique_lock<boost::shared_mutex> lock(m_callbackMutex);
    m_callbacks.clear();
}

std::size_t CAboutToDeleteManager::RegisteredCallbackCount() const {
    boost::shared_lock<boost::shared_mutex> lock(m_callbackMutex);
    return m_callbacks.size();
}

}  // namespace Inventory
