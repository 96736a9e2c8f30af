#include "Resource/Entity/Physical/Login/QueuedLogin.h"

#include "Resource/Entity/Physical/Login/LoginErrors.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

void LowerPendingLogins(std::atomic<std::int32_t>& pending) {
    std::int32_t current = pending.load();
    while (current > 0 && !pending.compare_exchange_weak(current, current - 1)) {
    }
}

bool PostQueuedLogin(const std::shared_ptr<Wren::Base::CTask>& task, bool priority,
                     std::atomic<std::int32_t>& pending) {
    using Wren::Base::Error::SetLastError;
    auto& loop = CMessageLoopForDeviceLogin::Instance();
    if (priority) {
        if (!loop.PostPriorityTask(task)) {
            SetLastError(LoginError::Own(LoginError::kPostFailed));
            return false;
        }
        return true;
    }
    std::int32_t waiting = pending.load();
    do {
        if (waiting >= kMaxPendingLogins) {
            SetLastError(LoginError::Own(LoginError::kTooManyPending));
            return false;
        }
    } while (!pending.compare_exchange_weak(waiting, waiting + 1));
    if (!loop.PostTask(task)) {
        LowerPendingLogins(pending);
        SetLastError(LoginError::Own(LoginError::kPostFailed));
        return false;
    }
    return true;
}

}  // namespace details
}  // namespace Inventory
