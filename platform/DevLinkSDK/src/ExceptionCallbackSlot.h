#pragma once
// The process-wide exception callback and its user data.

#include <cstdint>
#include <mutex>

#include "DevLinkSDK/DevLinkSDK.h"

namespace DevLinkSim {
namespace details {

class CExceptionCallbackSlot {
public:
    // Installs the callback with its user data; a null callback removes both.
    void Set(DLK_DEV_ExceptionCallBack callback, void* user);
    bool IsInstalled() const;

    // Calls the installed callback on the calling thread, outside the lock so
    // that the callback may call the SDK. False when none is installed.
    bool Invoke(uint32_t type, int userId, int handle) const;

private:
    mutable std::mutex m_mutex;
    DLK_DEV_ExceptionCallBack m_callback = nullptr;
    void* m_user = nullptr;
};

}  // namespace details
}  // namespace DevLinkSim
