#pragma once
// CNonThreadSafe: marks a class whose objects take no lock of their own; the
// code that owns them keeps changes from overlapping.
//
// It records the thread that created the object, and CalledOnValidThread()
// tells whether the caller is that thread. It never asserts: the marked
// classes are read from many threads by design (the download thread, the loops,
// other plug-ins' threads), so the check is a diagnostic to call where one
// thread really is required. DetachFromThread() lets the next caller of
// CalledOnValidThread() become the owner, for objects handed to another thread.

#include <atomic>
#include <thread>

namespace Wren {
namespace Base {

class CNonThreadSafe {
public:
    bool CalledOnValidThread() const;
    void DetachFromThread();

protected:
    CNonThreadSafe();
    // A copy belongs to the thread that makes it.
    CNonThreadSafe(const CNonThreadSafe&);
    CNonThreadSafe& operator=(const CNonThreadSafe&) { return *this; }
    ~CNonThreadSafe() = default;

private:
    // Empty id: detached; the next CalledOnValidThread() binds.
    mutable std::atomic<std::thread::id> m_owner;
};

}  // namespace Base
}  // namespace Wren
