#pragma once
// The bookkeeping of queued logins that devices and storage servers share:
// at most two non-priority logins of one resource wait on the device-login
// loop at a time; a priority login always goes.

#include <atomic>
#include <cstdint>
#include <memory>

#include "WrenBase/Task.h"

namespace Inventory {
namespace details {

inline constexpr std::int32_t kMaxPendingLogins = 2;

// Lowers a pending count that a queued login raised, never below 0.
void LowerPendingLogins(std::atomic<std::int32_t>& pending);

// Posts `task` to the device-login loop. A non-priority task is counted in
// `pending` before the post (a task run at once never lowers the count
// first, and two callers can never both take the last slot) and refused
// while kMaxPendingLogins wait. False with the last error set on a refusal
// or a failed post.
bool PostQueuedLogin(const std::shared_ptr<Wren::Base::CTask>& task, bool priority,
                     std::atomic<std::int32_t>& pending);

// Lowers the pending count of a queued non-priority login on every way out
// of its task, stored result or not.
class CPendingLoginGuard {
public:
    CPendingLoginGuard(std::atomic<std::int32_t>& pending, bool priority) : m_pending(pending), m_active(!priority) {}
    ~CPendingLoginGuard() {
        if (m_active) {
            LowerPendingLogins(m_pending);
        }
    }
    CPendingLoginGuard(const CPendingLoginGuard&) = delete;
    CPendingLoginGuard& operator=(const CPendingLoginGuard&) = delete;

private:
    std::atomic<std::int32_t>& m_pending;
    const bool m_active;
};

}  // namespace details
}  // namespace Inventory
