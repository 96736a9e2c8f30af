#pragma once
// CRefCountedThreadSafe: the intrusive reference count of objects held through
// CScopedRefptr from several threads at once.
//
// The count starts at 0; the first CScopedRefptr takes it to 1. The Release
// that drops the last reference deletes the object exactly once, whichever
// thread it runs on. Deletion goes through the virtual destructor, so the
// most derived class's operator delete is the one used: a class served by a
// CMemoryPool gets its block back in its pool.

#include <atomic>

namespace Wren {
namespace Base {

class CRefCountedThreadSafe {
public:
    void AddRef() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    void Release() const {
        // acq_rel: every write made through other references happens before
        // the destructor that the last Release runs.
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

    // True when the caller's reference is the only one left.
    bool HasOneRef() const { return m_refCount.load(std::memory_order_acquire) == 1; }

    // For diagnostics and tests; other threads may change it at any time.
    int RefCount() const { return m_refCount.load(std::memory_order_relaxed); }

    CRefCountedThreadSafe(const CRefCountedThreadSafe&) = delete;
    CRefCountedThreadSafe& operator=(const CRefCountedThreadSafe&) = delete;

protected:
    CRefCountedThreadSafe() = default;
    virtual ~CRefCountedThreadSafe();

private:
    mutable std::atomic<int> m_refCount{0};
};

}  // namespace Base
}  // namespace Wren
