#pragma once
// Message loops: a queue of tasks run one at a time by a single thread.
//
// CMessageLoopBase holds the queue and the loop body; CMessageLoopWorkThread
// adds the thread that runs it.
//
// Order. Ordinary tasks (PostTask) run in post order. A priority task
// (PostPriorityTask) runs ahead of every ordinary task still queued; priority
// tasks among themselves run in post order. A delayed task (PostDelayTask)
// becomes due `delayMs` after its post and then joins the tail of the ordinary
// queue (ahead of posts made after it fell due), so it always runs after every
// ordinary task posted before it, however far the loop lags behind.
//
// Posting. A post never runs the task inline and never waits for it, also when
// it comes from one of the loop's own tasks (the task simply queues behind the
// current one). A post returns false, and drops the task, when the loop no
// longer accepts posts (after Stop or Quit, including posts made by the tasks
// that a stopping loop still runs). Posts made before the first Start are
// queued and run once the loop starts.
//
// Lifecycle of CMessageLoopWorkThread (each real transition, not a repeated
// Start or Stop, is recorded in the call journal as "<name>::Start" and
// "<name>::Stop"):
//   Start()  makes the thread. On a running loop it returns true and makes no
//            second thread. After Stop it makes a new thread and accepts posts
//            again.
//   Stop()   stops accepting posts, lets the running task finish, runs the
//            tasks already queued (delayed ones included, due or not, in post
//            order), then joins the thread. Harmless on a loop that never
//            started (queued posts stay queued for the first Start) and on a
//            stopped one. A concurrent second Stop returns once the first one
//            has joined.
//   Stop() from one of the loop's own tasks cannot join its own thread: it
//            stops accepting posts and returns at once; the thread ends after
//            the current task and the queued ones, and the next Start, Stop
//            or the destructor joins it. Start() from one of the loop's own
//            tasks returns whether the loop still accepts posts.
// A loop must not be destroyed from one of its own tasks.
//
// Exceptions: a task that throws is dropped and the loop goes on (an exception
// leaving the thread would end the process).
//
// Held wake-ups. While a CHeldWakes for a loop lives on a thread, the tasks
// that thread posts to the loop are queued at once and in order, exactly as
// without it, but a loop that waits for work is woken for them only once:
// when the scope ends, after every kHeldPostLimit posts, or when the thread
// waits for the loop itself (WaitUntilIdle, ReleaseHeldWake). A thread that
// applies a page of changes hands the page's notices over with one wake-up
// instead of one a notice; a post from another thread still wakes the loop,
// which then runs everything queued. Scopes nest (the outermost one holds);
// the loop must outlive them.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "WrenBase/Task.h"

namespace Wren {
namespace Base {

class CMessageLoopBase {
public:
    // Delay of PostDelayTask when the caller gives none.
    static constexpr std::uint32_t kDefaultDelayMs = 1000;
    // Bound of the test hooks' waits.
    static constexpr std::chrono::milliseconds kDefaultWaitTimeout{10000};

    virtual ~CMessageLoopBase();
    CMessageLoopBase(const CMessageLoopBase&) = delete;
    CMessageLoopBase& operator=(const CMessageLoopBase&) = delete;

    // Each returns whether the task was queued; a null task is refused.
    bool PostTask(std::shared_ptr<CTask> task);
    bool PostPriorityTask(std::shared_ptr<CTask> task);
    bool PostDelayTask(std::shared_ptr<CTask> task, std::uint32_t delayMs = kDefaultDelayMs);

    // The loop body: runs tasks on the calling thread until Quit() and the
    // tasks queued before it have run.
    virtual void Run();
    // Stops accepting posts; Run() returns once the queued tasks (delayed
    // ones included) have run. Does not wait; safe from the loop's own tasks.
    virtual void Quit();
    // The thread running the loop, or an empty id when none runs.
    virtual std::thread::id GetRunThreadID() const;

    const std::string& GetName() const { return m_name; }
    bool IsAcceptingTasks() const;
    bool IsOnLoopThread() const;

    // Posts held by one CHeldWakes before it wakes the loop anyway.
    static constexpr std::size_t kHeldPostLimit = 1000;

    class CHeldWakes {
    public:
        explicit CHeldWakes(CMessageLoopBase& loop);
        ~CHeldWakes();
        CHeldWakes(const CHeldWakes&) = delete;
        CHeldWakes& operator=(const CHeldWakes&) = delete;

    private:
        friend class CMessageLoopBase;
        // The scope of this thread that holds `loop`'s wake-ups, if any.
        static CHeldWakes* Holding(const CMessageLoopBase* loop);
        void Release();

        CMessageLoopBase& m_loop;
        CHeldWakes* const m_outer;  // the thread's enclosing scope
        bool m_holds;               // false when an enclosing scope holds this loop
        bool m_owed = false;        // a post found the loop waiting
        std::size_t m_held = 0;     // posts since the last wake-up
    };

    // Wakes the loop now for the posts this thread holds back, if any.
    void ReleaseHeldWake();

    // ---- Test hooks -------------------------------------------------------
    // Posts a marker and waits until it has run, so that every task queued
    // before the call has run. False when the loop does not run or no longer
    // accepts posts, when called from the loop's own thread, or on time-out.
    bool WaitUntilIdle(std::chrono::milliseconds timeout = kDefaultWaitTimeout);
    // Makes every pending delayed task due at once, in post order, behind the
    // ordinary tasks queued now, and waits until they have run (as
    // WaitUntilIdle). From the loop's own thread the tasks only become due,
    // and the call returns false.
    bool RunDelayedTasksNow(std::chrono::milliseconds timeout = kDefaultWaitTimeout);
    // Delayed tasks not yet due.
    std::size_t PendingDelayedTaskCount() const;
    // Ordinary and priority tasks waiting to run (not the running one).
    std::size_t PendingTaskCount() const;

protected:
    explicit CMessageLoopBase(std::string name);

    // Makes a thread that runs Run(); the thread counts as the run thread
    // from the moment this returns. Throws what std::thread throws.
    std::thread SpawnRunThread();
    // Accepts posts again after Quit (the previous run must have ended).
    void Reopen();
    // Quit() that tells whether this call made the loop stop accepting posts.
    bool QuitOnce();
    bool IsQuitting() const;

private:
    using Clock = std::chrono::steady_clock;
    struct DelayedTask {
        std::uint64_t sequence;
        std::shared_ptr<CTask> task;
    };

    bool Enqueue(std::shared_ptr<CTask> task, bool priority);
    // After a post: whether this thread's scope took over its wake-up.
    bool HoldWake(bool wake);
    // The lock is held by the caller for these three.
    void PromoteDueDelayedTasks(Clock::time_point now);
    void PromoteAllDelayedTasks();
    std::shared_ptr<CTask> PopReadyTask();
    void Execute(std::shared_ptr<CTask> task) const;

    const std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<CTask>> m_priorityTasks;
    std::deque<std::shared_ptr<CTask>> m_tasks;
    std::multimap<Clock::time_point, DelayedTask> m_delayedTasks;  // equal times keep post order
    std::uint64_t m_nextDelaySequence = 0;
    bool m_accepting = true;
    bool m_quit = false;
    bool m_running = false;
    // The run thread waits for work: only then does a post need to wake it
    // (a busy loop looks at its queues again before it waits).
    bool m_sleeping = false;
    std::thread::id m_runThread;
};

class CMessageLoopWorkThread : public CMessageLoopBase {
public:
    // `name` heads the journal entries, e.g. "CMessageLoopForUpdate".
    explicit CMessageLoopWorkThread(std::string name);
    ~CMessageLoopWorkThread() override;

    // True when the loop runs after the call (see the lifecycle above).
    bool Start();
    virtual void Stop();
    // True between a Start and the Stop (or Quit) that ends it.
    bool IsRunning() const;

protected:
    // For loops whose start and stop nobody calls (the notification loop):
    // their transitions would only be noise in the journal.
    CMessageLoopWorkThread(std::string name, bool recordInJournal);

private:
    void Journal(const char* transition) const;

    const bool m_recordInJournal;
    std::mutex m_lifecycleMutex;  // serialises Start and Stop from outside the loop
    std::thread m_thread;
    std::atomic<bool> m_started{false};  // written under m_lifecycleMutex
};

}  // namespace Base
}  // namespace Wren
