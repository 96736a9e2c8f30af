#pragma once
// CSingleBaseThread: one thread that calls the virtual Run() periodically.
//
//   BeginThread(ms)  starts the thread. The first Run() comes at once, then one
//                    every `ms` milliseconds (measured from the end of the
//                    previous Run) as long as Run() returns true.
//                    On a running thread: keeps it and takes the new period for
//                    the next wait. If that thread is inside Run() when the call
//                    comes and Run() then returns false, the thread goes on:
//                    a BeginThread always gets at least one Run() that starts
//                    after it.
//                    After Run() has returned false: joins the old thread and
//                    starts a new one.
//   EndThread()      interrupts the period wait, lets a running Run() finish,
//                    and joins the thread. Harmless when the thread never began
//                    and when called twice. From inside Run() it cannot join
//                    its own thread: no further Run() comes, and the next
//                    BeginThread, EndThread or the destructor joins it.
//
// Starting and ending a thread are recorded in the call journal as
// "<name>::BeginThread" and "<name>::EndThread".
//
// A derived class must call EndThread() in its own destructor: the thread
// calls the derived Run(), which must not outlive the derived part.
// Tests may call Run() directly, without any thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Wren {
namespace Base {

class CSingleBaseThread {
public:
    // `name` heads the journal entries, e.g. "CDownloadInventory".
    explicit CSingleBaseThread(std::string name);
    virtual ~CSingleBaseThread();
    CSingleBaseThread(const CSingleBaseThread&) = delete;
    CSingleBaseThread& operator=(const CSingleBaseThread&) = delete;

    // True when the thread runs after the call.
    bool BeginThread(std::uint32_t periodMs);
    void EndThread();

    // One periodic call: true to be called again after the period, false when
    // no further call is needed until the next BeginThread.
    virtual bool Run() = 0;

    // True from BeginThread until Run() returns false or EndThread.
    bool IsThreadRunning() const;
    std::uint32_t GetPeriod() const;
    const std::string& GetThreadName() const { return m_name; }
    // The periodic thread, or an empty id when none runs.
    std::thread::id GetThreadID() const;

private:
    void ThreadMain();
    bool CallRun();  // Run() with a throwing call taken as "no further calls"
    bool IsOnOwnThread() const;

    const std::string m_name;
    std::mutex m_lifecycleMutex;  // serialises BeginThread/EndThread from outside the thread
    std::thread m_thread;         // guarded by m_lifecycleMutex

    mutable std::mutex m_mutex;   // guards everything below
    std::condition_variable m_wake;
    std::thread::id m_threadId;
    std::uint32_t m_periodMs = 0;
    std::uint64_t m_beginCount = 0;  // BeginThread calls on the running thread
    bool m_active = false;           // the thread still makes Run() calls
    bool m_stopRequested = false;
};

}  // namespace Base
}  // namespace Wren
