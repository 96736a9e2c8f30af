#include "Keystone/TaskThreadPool.h"

#include <exception>
#include <system_error>
#include <utility>

#include "WrenBase/Log.h"

namespace Keystone {
namespace details {

namespace {
// The pool whose task the current thread runs, if any.
thread_local const CTaskThreadPool* t_currentPool = nullptr;
}  // namespace

CTaskThreadPool::CTaskThreadPool(std::string name, std::size_t threadCount)
    : m_name(std::move(name)), m_threadCount(threadCount == 0 ? 1 : threadCount) {}

CTaskThreadPool::~CTaskThreadPool() { Shutdown(); }

bool CTaskThreadPool::PostTask(std::shared_ptr<Wren::Base::CTask> task) {
    if (!task) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
    // While stopping, live workers still take every task; once the last one
    // has left, the pool starts anew rather than keep the task waiting.
    if (m_state == State::kIdle || (m_state == State::kStopping && m_liveWorkers == 0)) {
        StartWorkersLocked();
    }
    m_wake.notify_one();
    return true;
}

bool CTaskThreadPool::WaitUntilIdle(std::chrono::milliseconds timeout) {
    if (IsPoolThread()) {
        return false;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return IsIdleLocked(); });
}

bool CTaskThreadPool::Drain() {
    if (IsPoolThread()) {
        return false;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return IsIdleLocked(); });
    return true;
}

bool CTaskThreadPool::Shutdown() {
    if (IsPoolThread()) {
        return false;
    }
    std::lock_guard<std::mutex> shutdownLock(m_shutdownMutex);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state != State::kRunning) {
            return true;
        }
        m_state = State::kStopping;
        workers.swap(m_workers);
    }
    m_wake.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == State::kStopping) {  // not restarted by a post meanwhile
        m_state = State::kIdle;
        if (!m_tasks.empty()) {
            StartWorkersLocked();
        }
    }
    return true;
}

std::size_t CTaskThreadPool::PendingTaskCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}

std::size_t CTaskThreadPool::LiveWorkerCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveWorkers;
}

void CTaskThreadPool::StartWorkersLocked() {
    for (std::size_t i = 0; i < m_threadCount; ++i) {
        try {
            m_workers.emplace_back(&CTaskThreadPool::WorkerLoop, this);
        } catch (const std::system_error& error) {
            // The queued tasks wait for the next post to try again.
            WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "%s: cannot start a worker: %s", m_name.c_str(),
                     error.what());
            break;
        }
        ++m_liveWorkers;  // the worker needs m_mutex to leave, so it cannot run ahead of this
    }
    if (m_liveWorkers > 0) {
        m_state = State::kRunning;
    }
}

void CTaskThreadPool::WorkerLoop() {
    t_currentPool = this;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_tasks.empty() || m_state == State::kStopping; });
        if (m_tasks.empty()) {
            break;  // stopping, and nothing is left to run
        }
        std::shared_ptr<Wren::Base::CTask> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        ++m_busy;
        lock.unlock();
        RunTask(task);
        task.reset();  // the task's destructor runs outside the lock too
        lock.lock();
        --m_busy;
        if (IsIdleLocked()) {
            m_idle.notify_all();
        }
    }
    --m_liveWorkers;
    t_currentPool = nullptr;
}

bool CTaskThreadPool::IsPoolThread() const { return t_currentPool == this; }

void CTaskThreadPool::RunTask(const std::shared_ptr<Wren::Base::CTask>& task) const {
    try {
        task->Exec();
    } catch (const std::exception& error) {
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "%s: a task threw and was dropped: %s", m_name.c_str(),
                 error.what());
    } catch (...) {
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "%s: a task threw and was dropped", m_name.c_str());
    }
}

}  // namespace details
}  // namespace Keystone
