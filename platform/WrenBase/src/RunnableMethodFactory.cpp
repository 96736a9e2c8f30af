#include "WrenBase/RunnableMethodFactory.h"

#include <algorithm>

namespace Wren {
namespace Base {
namespace details {

std::uint64_t CRunnableMethodState::TaskMade() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_pending;
    return m_generation;
}

void CRunnableMethodState::TaskDropped(std::uint64_t generation) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation == m_generation) {
        --m_pending;  // revoked generations were taken off the count already
    }
}

bool CRunnableMethodState::BeginRun(std::uint64_t generation) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_generation) {
        return false;
    }
    --m_pending;
    m_running.push_back(Run{std::this_thread::get_id(), generation});
    return true;
}

void CRunnableMethodState::EndRun() {
    bool revokerWaits = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        revokerWaits = m_revokersWaiting != 0;
        const std::thread::id self = std::this_thread::get_id();
        // The innermost run of this thread (a task may run another task).
        auto it = std::find_if(m_running.rbegin(), m_running.rend(), [&](const Run& run) { return run.thread == self; });
        if (it != m_running.rend()) {
            m_running.erase(std::next(it).base());
        }
    }
    if (revokerWaits) {
        m_runEnded.notify_all();
    }
}

bool CRunnableMethodState::RunningElsewhere(std::uint64_t beforeGeneration, std::thread::id self) const {
    return std::any_of(m_running.begin(), m_running.end(), [&](const Run& run) {
        return run.thread != self && run.generation < beforeGeneration;
    });
}

void CRunnableMethodState::RevokeAll() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_generation;
    m_pending = 0;
    const std::uint64_t revokedBelow = m_generation;
    const std::thread::id self = std::this_thread::get_id();
    ++m_revokersWaiting;
    m_runEnded.wait(lock, [&] { return !RunningElsewhere(revokedBelow, self); });
    --m_revokersWaiting;
}

std::size_t CRunnableMethodState::PendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending;
}

}  // namespace details
}  // namespace Base
}  // namespace Wren
