/*
 * Keeps a list of distinct observers and a record of the calls now running on them, both under one
 * mutex. A notifier takes a Snapshot, then brackets each call with BeginCall and EndCall; the
 * calls themselves run without the lock. Remove uses that record to wait until other threads have
 * left the observer.
 */
#include "WrenBase/Observer.h"

#include <algorithm>

namespace Wren {
namespace Base {
namespace details {

bool CObserverList::Add(void* observer) {
    if (observer == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) {
        return false;
    }
    m_observers.push_back(observer);
    return true;
}

bool CObserverList::Remove(void* observer) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end()) {
        return false;
    }
    m_observers.erase(it);
    const std::thread::id self = std::this_thread::get_id();
    // Calls on this thread are not waited for, so an observer may remove itself from within its
    // own notice without blocking forever.
    m_callEnded.wait(lock, [&] { return !CalledElsewhere(observer, self); });
    return true;
}

std::size_t CObserverList::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_observers.size();
}

std::vector<void*> CObserverList::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_observers;
}

// A snapshot may be out of date, so registration is checked again here. False means the observer
// must not be called.
bool CObserverList::BeginCall(void* observer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        return false;
    }
    m_calls.push_back(Call{observer, std::this_thread::get_id()});
    return true;
}

void CObserverList::EndCall(void* observer) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::thread::id self = std::this_thread::get_id();
        // Searches from the back to end the innermost of nested calls. If entries 0 and 2 match,
        // the search stops at 2, and next(it).base() turns that into the forward iterator to entry
        // 2.
        auto it = std::find_if(m_calls.rbegin(), m_calls.rend(),
                               [&](const Call& call) { return call.observer == observer && call.thread == self; });
        if (it != m_calls.rend()) {
            m_calls.erase(std::next(it).base());
        }
    }
    m_callEnded.notify_all();
}

bool CObserverList::CalledElsewhere(void* observer, std::thread::id self) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& call) { return call.observer == observer && call.thread != self; });
}

// On the loop's own thread waiting would block the delivery itself, so only the present state is
// reported.
bool WaitUntilNoticesDelivered(bool (*pending)(const void*), const void* subject, std::chrono::milliseconds bound) {
    CMessageLoopForNotify& loop = CMessageLoopForNotify::Instance();
    if (loop.IsOnLoopThread()) {
        return !pending(subject);
    }
    loop.ReleaseHeldWake();  // the notices this thread holds back must not wait for its scope's end
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (pending(subject)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kNoticePollInterval);
    }
    return true;
}

}  // namespace details
}  // namespace Base
}  // namespace Wren
