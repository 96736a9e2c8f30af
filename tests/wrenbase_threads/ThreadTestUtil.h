#pragma once
// Small synchronisation helpers for the threading tests: no test sleeps to
// synchronise; each waits on a condition with a bound.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace WrenBaseTest {

constexpr std::chrono::milliseconds kWaitBound{5000};

// Polls `condition` until it holds or the bound passes.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = kWaitBound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A one-shot gate: Wait() blocks until Open(); Entered() tells whether
// someone is (or was) waiting at it.
class CGate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool Wait(std::chrono::milliseconds bound = kWaitBound) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        return m_changed.wait_for(lock, bound, [&] { return m_open; });
    }
    bool WaitEntered(std::chrono::milliseconds bound = kWaitBound) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return m_entered; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_entered = false;
};

}  // namespace WrenBaseTest
