#include "ExceptionCallbackSlot.h"

namespace DevLinkSim {
namespace details {

void CExceptionCallbackSlot::Set(DLK_DEV_ExceptionCallBack callback, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_user = callback != nullptr ? user : nullptr;
}

bool CExceptionCallbackSlot::IsInstalled() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback != nullptr;
}

bool CExceptionCallbackSlot::Invoke(uint32_t type, int userId, int handle) const {
    DLK_DEV_ExceptionCallBack callback = nullptr;
    void* user = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
        user = m_user;
    }
    if (callback == nullptr) {
        return false;
    }
    callback(type, userId, handle, user);
    return true;
}

}  // namespace details
}  // namespace DevLinkSim
