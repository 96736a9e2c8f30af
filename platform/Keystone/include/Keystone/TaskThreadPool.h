#pragma once
// CTaskThreadPool: a fixed number of worker threads running CTasks from one
// shared first-in, first-out queue. The business library's two process-wide
// pools (CThreadPoolForFastTask, CThreadPoolForSlowTask) are built on it.
//
// Tasks are never dropped and never cancelled: every task accepted by PostTask
// runs exactly once, also when it is posted while the pool shuts down. Tasks
// start in post order; with several workers they run at the same time and
// may finish in any order. A task that throws is dropped with a log line and
// the worker goes on.
//
// Lifecycle. The workers start with the first post. Shutdown() runs what is
// queued (including what those tasks post), then ends and joins the workers;
// the next post starts them again, so a pool can be drained at UninitKeystone
// and used after the next InitKeystone.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WrenBase/Task.h"

namespace Keystone {
namespace details {

class CTaskThreadPool {
public:
    static constexpr std::chrono::milliseconds kDefaultWaitTimeout{10000};

    CTaskThreadPool(std::string name, std::size_t threadCount);
    // Runs what is queued and joins the workers (see Shutdown).
    virtual ~CTaskThreadPool();

    CTaskThreadPool(const CTaskThreadPool&) = delete;
    CTaskThreadPool& operator=(const CTaskThreadPool&) = delete;

    // Queues the task; false only for a null task.
    bool PostTask(std::shared_ptr<Wren::Base::CTask> task);

    // Waits until no task is queued or running. False on time-out, and at
    // once when called from one of the pool's own tasks (it could never
    // become idle while the caller runs).
    bool WaitUntilIdle(std::chrono::milliseconds timeout = kDefaultWaitTimeout);
    // WaitUntilIdle without a bound: for shutdown, where every task must end.
    bool Drain();
    // Drains, then ends and joins the workers. False, doing nothing, when
    // called from one of the pool's own tasks.
    bool Shutdown();

    const std::string& GetName() const { return m_name; }
    std::size_t GetThreadCount() const { return m_threadCount; }
    // Tasks queued and not yet started.
    std::size_t PendingTaskCount() const;
    // Workers alive now (0 before the first post and after Shutdown).
    std::size_t LiveWorkerCount() const;

private:
    enum class State { kIdle, kRunning, kStopping };

    void WorkerLoop();
    void StartWorkersLocked();
    bool IsPoolThread() const;
    bool IsIdleLocked() const { return m_tasks.empty() && m_busy == 0; }
    void RunTask(const std::shared_ptr<Wren::Base::CTask>& task) const;

    const std::string m_name;
    const std::size_t m_threadCount;

    std::mutex m_shutdownMutex;  // one Shutdown at a time
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // workers: a task or the stop arrived
    std::condition_variable m_idle;  // waiters: queue empty and nothing running
    std::deque<std::shared_ptr<Wren::Base::CTask>> m_tasks;
    std::vector<std::thread> m_workers;
    std::size_t m_busy = 0;
    std::size_t m_liveWorkers = 0;
    State m_state = State::kIdle;
};

}  // namespace details
}  // namespace Keystone
