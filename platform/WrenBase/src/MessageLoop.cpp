#include "WrenBase/MessageLoop.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "WrenBase/CallJournal.h"

namespace Wren {
namespace Base {

// ---- CMessageLoopBase ------------------------------------------------------

CMessageLoopBase::CMessageLoopBase(std::string name) : m_name(std::move(name)) {}

CMessageLoopBase::~CMessageLoopBase() = default;

bool CMessageLoopBase::PostTask(std::shared_ptr<CTask> task) { return Enqueue(std::move(task), false); }

bool CMessageLoopBase::PostPriorityTask(std::shared_ptr<CTask> task) { return Enqueue(std::move(task), true); }

bool CMessageLoopBase::PostDelayTask(std::shared_ptr<CTask> task, std::uint32_t delayMs) {
    if (!task) {
        return false;
    }
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_accepting) {
            return false;  // the task is dropped by the caller's reference going away
        }
        // A waiting loop sleeps until its first delayed task falls due: it
        // needs waking only for a task due before that one, or for work
        // ready now. A busy loop looks at its queues before it waits.
        const bool first = m_delayedTasks.empty() || due < m_delayedTasks.begin()->first;
        m_delayedTasks.emplace(due, DelayedTask{m_nextDelaySequence++, std::move(task)});
        const std::size_t ready = m_tasks.size();
        PromoteDueDelayedTasks(Clock::now());
        wake = m_sleeping && (first || m_tasks.size() != ready);
    }
    if (wake) {
        m_wake.notify_one();
    }
    return true;
}

bool CMessageLoopBase::Enqueue(std::shared_ptr<CTask> task, bool priority) {
    if (!task) {
        return false;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_accepting) {
            return false;
        }
        // Tasks that fell due before this post go ahead of it, busy loop or not
        // (without a delayed task, no clock to read).
        if (!m_delayedTasks.empty()) {
            PromoteDueDelayedTasks(Clock::now());
        }
        (priority ? m_priorityTasks : m_tasks).push_back(std::move(task));
        wake = m_sleeping;
    }
    if (!HoldWake(wake) && wake) {
        m_wake.notify_one();
    }
    return true;
}

// ---- Held wake-ups -----------------------------------------------------------

namespace {
thread_local CMessageLoopBase::CHeldWakes* t_heldWakes = nullptr;  // the thread's innermost scope
}  // namespace

CMessageLoopBase::CHeldWakes::CHeldWakes(CMessageLoopBase& loop)
    : m_loop(loop), m_outer(t_heldWakes), m_holds(Holding(&loop) == nullptr) {
    t_heldWakes = this;
}

CMessageLoopBase::CHeldWakes::~CHeldWakes() {
    if (m_holds) {
        Release();
    }
    t_heldWakes = m_outer;
}

CMessageLoopBase::CHeldWakes* CMessageLoopBase::CHeldWakes::Holding(const CMessageLoopBase* loop) {
    for (CHeldWakes* scope = t_heldWakes; scope != nullptr; scope = scope->m_outer) {
        if (&scope->m_loop == loop && scope->m_holds) {
            return scope;
        }
    }
    return nullptr;
}

void CMessageLoopBase::CHeldWakes::Release() {
    m_held = 0;
    if (m_owed) {
        m_owed = false;
        // The tasks were queued while the loop waited, so it still waits or
        // is already running them: either way one wake-up is enough.
        m_loop.m_wake.notify_one();
    }
}

bool CMessageLoopBase::HoldWake(bool wake) {
    CHeldWakes* const scope = CHeldWakes::Holding(this);
    if (scope == nullptr) {
        return false;
    }
    scope->m_owed = scope->m_owed || wake;
    if (++scope->m_held >= kHeldPostLimit) {
        scope->Release();
    }
    return true;
}

void CMessageLoopBase::ReleaseHeldWake() {
    if (CHeldWakes* const scope = CHeldWakes::Holding(this)) {
        scope->Release();
    }
}

void CMessageLoopBase::Run() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_running && m_runThread != self) {
        return;  // another thread runs this loop: one thread only
    }
    m_running = true;
    m_runThread = self;
    for (;;) {
        // Only an empty queue needs the clock: a delayed task joins the tail,
        // and every post made after it fell due promoted it ahead of itself,
        // so promoting it before each task would put it in the same place.
        if (m_priorityTasks.empty() && m_tasks.empty() && !m_delayedTasks.empty()) {
            PromoteDueDelayedTasks(Clock::now());
        }
        std::shared_ptr<CTask> task = PopReadyTask();
        if (task) {
            // Neither Exec nor the task's destruction may run under the lock:
            // both may post to this loop.
            lock.unlock();
            Execute(std::move(task));
            lock.lock();
            continue;
        }
        if (m_quit) {
            break;  // Quit promoted every delayed task, so nothing is left
        }
        m_sleeping = true;
        if (m_delayedTasks.empty()) {
            m_wake.wait(lock);
        } else {
            // A copy: the node may be gone while the lock is released.
            const Clock::time_point nextDue = m_delayedTasks.begin()->first;
            m_wake.wait_until(lock, nextDue);
        }
        m_sleeping = false;
    }
    m_running = false;
    m_runThread = std::thread::id();
}

void CMessageLoopBase::Quit() { QuitOnce(); }

bool CMessageLoopBase::QuitOnce() {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_accepting || !m_quit;
        m_accepting = false;
        m_quit = true;
        PromoteAllDelayedTasks();
    }
    m_wake.notify_all();
    return changed;
}

bool CMessageLoopBase::IsQuitting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quit;
}

void CMessageLoopBase::Reopen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accepting = true;
    m_quit = false;
}

std::thread CMessageLoopBase::SpawnRunThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The new thread blocks in Run() on m_mutex until the bookkeeping below
    // is done, so the loop counts as running before Start returns.
    std::thread thread([this] { Run(); });
    m_running = true;
    m_runThread = thread.get_id();
    return thread;
}

std::thread::id CMessageLoopBase::GetRunThreadID() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runThread;
}

bool CMessageLoopBase::IsAcceptingTasks() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepting;
}

bool CMessageLoopBase::IsOnLoopThread() const { return GetRunThreadID() == std::this_thread::get_id(); }

void CMessageLoopBase::PromoteDueDelayedTasks(Clock::time_point now) {
    auto it = m_delayedTasks.begin();
    for (; it != m_delayedTasks.end() && it->first <= now; ++it) {
        m_tasks.push_back(std::move(it->second.task));
    }
    m_delayedTasks.erase(m_delayedTasks.begin(), it);
}

void CMessageLoopBase::PromoteAllDelayedTasks() {
    std::vector<DelayedTask> pending;
    pending.reserve(m_delayedTasks.size());
    for (auto& entry : m_delayedTasks) {
        pending.push_back(std::move(entry.second));
    }
    m_delayedTasks.clear();
    std::sort(pending.begin(), pending.end(),
              [](const DelayedTask& a, const DelayedTask& b) { return a.sequence < b.sequence; });
    for (auto& entry : pending) {
        m_tasks.push_back(std::move(entry.task));
    }
}

std::shared_ptr<CTask> CMessageLoopBase::PopReadyTask() {
    std::deque<std::shared_ptr<CTask>>& queue = m_priorityTasks.empty() ? m_tasks : m_priorityTasks;
    if (queue.empty()) {
        return nullptr;
    }
    std::shared_ptr<CTask> task = std::move(queue.front());
    queue.pop_front();
    return task;
}

void CMessageLoopBase::Execute(std::shared_ptr<CTask> task) const {
    try {
        task->Exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: a task threw and was dropped: %s\n", m_name.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: a task threw and was dropped\n", m_name.c_str());
    }
    try {
        task.reset();  // the loop drops the task after Exec, still off the lock
    } catch (...) {
        std::fprintf(stderr, "%s: a task's destructor threw\n", m_name.c_str());
    }
}

bool CMessageLoopBase::WaitUntilIdle(std::chrono::milliseconds timeout) {
    if (IsOnLoopThread()) {
        return false;  // the marker could only run after we return
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running) {
            return false;
        }
    }
    struct Marker {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
    };
    auto marker = std::make_shared<Marker>();
    const bool posted = PostTask(MakeTask([marker] {
        std::lock_guard<std::mutex> lock(marker->mutex);
        marker->done = true;
        marker->ran.notify_all();
    }));
    if (!posted) {
        return false;
    }
    ReleaseHeldWake();  // the marker must not wait for the end of this thread's scope
    std::unique_lock<std::mutex> lock(marker->mutex);
    return marker->ran.wait_for(lock, timeout, [&] { return marker->done; });
}

bool CMessageLoopBase::RunDelayedTasksNow(std::chrono::milliseconds timeout) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        PromoteAllDelayedTasks();
    }
    m_wake.notify_all();
    return WaitUntilIdle(timeout);
}

std::size_t CMessageLoopBase::PendingDelayedTaskCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delayedTasks.size();
}

std::size_t CMessageLoopBase::PendingTaskCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_priorityTasks.size() + m_tasks.size();
}

// ---- CMessageLoopWorkThread ------------------------------------------------

CMessageLoopWorkThread::CMessageLoopWorkThread(std::string name) : CMessageLoopWorkThread(std::move(name), true) {}

CMessageLoopWorkThread::CMessageLoopWorkThread(std::string name, bool recordInJournal)
    : CMessageLoopBase(std::move(name)), m_recordInJournal(recordInJournal) {}

void CMessageLoopWorkThread::Journal(const char* transition) const {
    if (m_recordInJournal) {
        CCallJournal::Instance().Record(GetName() + "::" + transition);
    }
}

CMessageLoopWorkThread::~CMessageLoopWorkThread() {
    if (IsOnLoopThread()) {
        // Destroyed by one of its own tasks: the thread cannot be joined from
        // here. This breaks the class's contract; detach rather than end the
        // process in std::thread's destructor.
        QuitOnce();
        m_thread.detach();
        return;
    }
    CMessageLoopWorkThread::Stop();
}

bool CMessageLoopWorkThread::Start() {
    if (IsOnLoopThread()) {
        return IsAcceptingTasks();  // cannot join and restart our own thread
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    if (m_started.load() && !IsQuitting()) {
        return true;
    }
    if (m_thread.joinable()) {
        m_thread.join();  // a run that was stopped from inside or quit
    }
    Reopen();
    try {
        m_thread = SpawnRunThread();
    } catch (const std::system_error&) {
        m_started.store(false);
        return false;
    }
    m_started.store(true);
    Journal("Start");
    return true;
}

void CMessageLoopWorkThread::Stop() {
    if (IsOnLoopThread()) {
        if (QuitOnce()) {
            Journal("Stop");
        }
        return;
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    if (!m_started.load()) {
        return;
    }
    if (QuitOnce()) {
        Journal("Stop");
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_started.store(false);
}

bool CMessageLoopWorkThread::IsRunning() const { return m_started.load() && !IsQuitting(); }

}  // namespace Base
}  // namespace Wren
