#pragma once
// CWorkerThread: the one worker thread of a manager that runs asynchronous
// operations one at a time.
//
// Start() joins the previous worker and starts the new one; Join() waits for
// the current one. Both take the worker's own mutex, so a start and a stop
// coming from different threads (a caller's thread and the stop sequence, or
// the login loop) never assign or join the std::thread at the same time.
// A worker that starts or joins from inside its own body is refused: it could
// only wait for itself.

#include <functional>
#include <mutex>
#include <thread>

namespace Inventory {

class CWorkerThread {
public:
    // `name` appears in the log lines of refused or failed starts.
    explicit CWorkerThread(const char* name);
    // Joins the worker.
    ~CWorkerThread();

    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Waits for the previous worker, then runs `body` on a new thread. False
    // when called from the worker itself or when no thread could be made.
    // An exception leaving `body` is logged and ends the worker.
    bool Start(std::function<void()> body);
    // Waits for the worker to end. Does nothing when none was started, when
    // it was already joined, or from the worker itself.
    void Join();
    // True while a started worker has not been joined (it may have ended).
    bool IsJoinable() const;

private:
    bool IsOnWorker() const;
    void JoinLocked();

    const char* const m_name;
    mutable std::mutex m_mutex;
    std::thread m_thread;  // guarded by m_mutex
};

}  // namespace Inventory
