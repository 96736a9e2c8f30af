#include "Util/OrderedDelivery.h"

#include <utility>

#include "Util/NoThrow.h"

namespace Inventory {

COrderedDelivery::COrderedDelivery(const char* name) : m_name(name) {}

void COrderedDelivery::Post(Call call) {
    if (!call) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(call));
    ++m_posted;
}

void COrderedDelivery::Deliver() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_runner == self) {
        return;  // called back from a delivered call: the run up the stack goes on with ours
    }
    const std::uint64_t mine = m_posted;
    while (m_run < mine) {
        if (m_runner != std::thread::id()) {
            m_progress.wait(lock);  // another thread runs the queue, ours included
            continue;
        }
        m_runner = self;
        // Until the queue is empty: calls queued by calls coming back in on
        // this thread have no one else to run them.
        while (!m_queue.empty()) {
            Call call = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            RunLoggingExceptions(m_name, call);
            call = Call();  // what it holds goes before the lock is taken again
            lock.lock();
            ++m_run;
            m_progress.notify_all();
        }
        m_runner = std::thread::id();
        m_progress.notify_all();
    }
}

bool COrderedDelivery::IsDeliveringOnThisThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runner == std::this_thread::get_id();
}

}  // namespace Inventory
