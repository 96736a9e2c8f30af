#include "Resource/ViewGroupManager.h"

#include <utility>

namespace Inventory {

void CViewGroupManager::UpdateViewsData(const std::string& text) { CallUpdateCallback(m_viewsCallback, text); }

void CViewGroupManager::UpdateViewGroupsData(const std::string& text) {
    CallUpdateCallback(m_viewGroupsCallback, text);
}

void CViewGroupManager::SetViewsUpdateCallback(UpdateCallback callback) {
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_viewsCallback = std::move(callback);
}

void CViewGroupManager::SetViewGroupsUpdateCallback(UpdateCallback callback) {
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_viewGroupsCallback = std::move(callback);
}

void CViewGroupManager::CallUpdateCallback(const UpdateCallback& slot, const std::string& text) {
    UpdateCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        callback = slot;
    }
    if (callback) {
        callback(text);
    }
}

}  // namespace Inventory
