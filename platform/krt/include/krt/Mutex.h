#pragma once
// A plain (non-recursive) mutex of the portable runtime. It offers the
// runtime's own Lock/Unlock names and also meets the standard Lockable
// requirements, so std::lock_guard<KRT_Mutex> and std::unique_lock work.

#include <mutex>

class KRT_Mutex {
public:
    KRT_Mutex() = default;
    KRT_Mutex(const KRT_Mutex&) = delete;
    KRT_Mutex& operator=(const KRT_Mutex&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

    // Lockable spelling for the standard lock guards.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    std::mutex m_mutex;
};

// Holds a KRT_Mutex for the lifetime of the guard.
using KRT_AutoLock = std::lock_guard<KRT_Mutex>;
