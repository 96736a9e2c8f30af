#pragma once
// The bookkeeping of one run of one download object: its report, its synch
// result callbacks, and the synch objects it handed to the work thread that
// the run waits for. Shared by the object, the callbacks it gave out and the
// work-thread items, so a late callback finds its own run. Thread safe.

#include <condition_variable>
#include <mutex>
#include <optional>

#include "WrenBase/Error.h"

namespace Keystone {
namespace details {

class CDownloadRun {
public:
    // Keeps the first report.
    void Report(const Wren::Base::Error::ErrorCode& error) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_result) {
            m_result = error;
        }
    }
    void SynchApplied() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_synchCount;
    }

    // A synch object the run waits for was queued / has been applied.
    void BeginHeldWork() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_heldWork;
    }
    void EndHeldWork() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_heldWork;
        }
        m_changed.notify_all();
    }
    // Waits until every held synch object has been applied. The work thread
    // applies every item it was given, so the wait ends.
    void WaitForHeldWork() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_heldWork == 0; });
    }

    std::optional<Wren::Base::Error::ErrorCode> Result() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_result;
    }
    int SynchCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_synchCount;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Wren::Base::Error::ErrorCode> m_result;
    int m_synchCount = 0;
    int m_heldWork = 0;
};

}  // namespace details
}  // namespace Keystone
