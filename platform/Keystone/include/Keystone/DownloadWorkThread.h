#pragma once
// CDownloadWorkThread: the download framework's work thread, where synch
// objects handed over with CWorkThreadSynch::PostToWorkThread apply their
// lists, one after the other in the order they were handed over.
//
// The thread starts with the first item and lives as long as the process (the
// singleton is never destroyed), so an item handed over is always run: a run
// waiting for it always ends. An item that throws is logged on "Keystone"
// and counts as run.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "WrenBase/Singleton.h"

namespace Keystone {

class CDownloadWorkThread : public Wren::Base::CSingleton<CDownloadWorkThread> {
public:
    // Queues `item`; returns at once. False when the thread cannot be started
    // (the item is then not run and not kept).
    bool Post(std::function<void()> item);

    // True when the calling thread is the work thread.
    bool IsWorkThread() const;

    // ---- Test hook -----------------------------------------------------------
    // Waits until every item queued before the call has run; false on time-out.
    bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

private:
    friend class Wren::Base::CSingleton<CDownloadWorkThread>;
    CDownloadWorkThread() = default;
    ~CDownloadWorkThread() = default;

    void ThreadMain();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    std::thread m_thread;  // started by the first Post; never joined
};

}  // namespace Keystone
