#include "WrenBase/SingleBaseThread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "WrenBase/CallJournal.h"

namespace Wren {
namespace Base {

CSingleBaseThread::CSingleBaseThread(std::string name) : m_name(std::move(name)) {}

CSingleBaseThread::~CSingleBaseThread() {
    if (IsOnOwnThread()) {
        // Destroyed from its own Run(): cannot join; see the class contract.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopRequested = true;
        }
        m_thread.detach();
        return;
    }
    EndThread();
}

bool CSingleBaseThread::IsOnOwnThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threadId == std::this_thread::get_id();
}

bool CSingleBaseThread::BeginThread(std::uint32_t periodMs) {
    if (IsOnOwnThread()) {
        // From inside Run(): the thread is ours and running; keep it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_periodMs = periodMs;
        m_stopRequested = false;
        m_active = true;
        ++m_beginCount;
        return true;
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable() && m_active && !m_stopRequested) {
            m_periodMs = periodMs;
            ++m_beginCount;
            m_wake.notify_all();  // the current wait ends at the new period
            return true;
        }
    }
    if (m_thread.joinable()) {
        m_thread.join();  // its Run() returned false, or it was ended from inside
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_periodMs = periodMs;
        m_stopRequested = false;
        m_active = true;
        try {
            // The thread waits on m_mutex until its id is recorded.
            m_thread = std::thread([this] { ThreadMain(); });
        } catch (const std::system_error&) {
            m_active = false;
            return false;
        }
        m_threadId = m_thread.get_id();
    }
    CCallJournal::Instance().Record(m_name + "::BeginThread");
    return true;
}

void CSingleBaseThread::EndThread() {
    if (IsOnOwnThread()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_active && !m_stopRequested) {
            CCallJournal::Instance().Record(m_name + "::EndThread");
        }
        m_stopRequested = true;
        return;
    }
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    if (!m_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stopRequested) {
            CCallJournal::Instance().Record(m_name + "::EndThread");
        }
        m_stopRequested = true;
    }
    m_wake.notify_all();
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_active = false;
    m_threadId = std::thread::id();
}

void CSingleBaseThread::ThreadMain() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopRequested) {
            break;
        }
        const std::uint64_t beginsBefore = m_beginCount;
        lock.unlock();
        const bool again = CallRun();
        lock.lock();
        if (m_stopRequested) {
            break;
        }
        if (!again && m_beginCount == beginsBefore) {
            break;  // no further calls until the next BeginThread
        }
        // Wait one period; a new period (BeginThread) restarts the count from
        // the end of the last Run.
        const Clock::time_point runEnded = Clock::now();
        std::uint64_t beginsSeen = m_beginCount;
        for (;;) {
            const Clock::time_point due = runEnded + std::chrono::milliseconds(m_periodMs);
            m_wake.wait_until(lock, due, [&] { return m_stopRequested || m_beginCount != beginsSeen; });
            if (m_stopRequested || Clock::now() >= runEnded + std::chrono::milliseconds(m_periodMs)) {
                break;
            }
            beginsSeen = m_beginCount;
        }
    }
    m_active = false;
    m_threadId = std::thread::id();
}

bool CSingleBaseThread::CallRun() {
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: Run threw, no further calls: %s\n", m_name.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: Run threw, no further calls\n", m_name.c_str());
    }
    return false;
}

bool CSingleBaseThread::IsThreadRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active && !m_stopRequested;
}

std::uint32_t CSingleBaseThread::GetPeriod() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_periodMs;
}

std::thread::id CSingleBaseThread::GetThreadID() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threadId;
}

}  // namespace Base
}  // namespace Wren
