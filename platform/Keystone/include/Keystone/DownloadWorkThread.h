#pragma once
// CDownloadWorkThread: the download framework's work thread, where synch
// objects handed over with CWorkThreadSynch::PostToWorkThread apply their
// lists, one after the other in the order they were handed over.
//
// The thread starts with the first item and runs until Stop, which the
// framework's stop calls: Stop runs every item still queued, then ends and
// joins the thread, so an item handed over is always run and a run waiting
// for it always ends. A later item starts the thread again. An item that
// throws is logged on "Keystone" and counts as run.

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

    // Runs what is queued, then ends the thread and waits for it. Does
    // nothing on the work thread itself (an item cannot end its own thread).
    void Stop();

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
    bool m_stopping = false;
    std::thread m_thread;  // started by the first Post after a stop; joined by Stop
    std::mutex m_stopMutex;  // one Stop at a time
};

}  // namespace Keystone
