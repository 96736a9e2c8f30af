#pragma once
// COrderedDelivery: hands calls into other plug-ins over in the order one of
// our locks gives them, but only once that lock has been let go.
//
// The holder of the lock queues its calls with Post while it holds the lock,
// and calls Deliver right after releasing it:
//
//   {
//       std::lock_guard<std::mutex> lock(m_mutex);
//       ... change the model ...
//       m_delivery.Post([record] { Tell(record); });
//   }
//   m_delivery.Deliver();
//
// Deliver runs what is queued, oldest first, on one thread at a time, and
// returns once every call queued before it has run: the calls of two lock
// holders never overtake one another, and a caller still sees its own calls
// made before it goes on. The one exception is a call that comes back in: a
// delivered call that takes the lock again and calls Deliver on the same
// thread finds the queue already being run further up its own stack; its
// calls wait behind the current one, which the outer Deliver runs next,
// instead of waiting for themselves.
//
// No lock is held while a call runs. A call that throws is logged and counts
// as run.
//
// CDeliverAtScopeEnd calls Deliver when its scope ends; declared before the
// lock guard, it runs once the lock has been released, whichever way the
// scope is left:
//
//   const COrderedDelivery::CDeliverAtScopeEnd tell(m_delivery);
//   std::lock_guard<std::mutex> lock(m_mutex);

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Inventory {

class COrderedDelivery {
public:
    using Call = std::function<void()>;

    // `name` appears in the log line of a call that threw.
    explicit COrderedDelivery(const char* name);
    COrderedDelivery(const COrderedDelivery&) = delete;
    COrderedDelivery& operator=(const COrderedDelivery&) = delete;

    class CDeliverAtScopeEnd {
    public:
        explicit CDeliverAtScopeEnd(COrderedDelivery& delivery) : m_delivery(delivery) {}
        ~CDeliverAtScopeEnd() { m_delivery.Deliver(); }
        CDeliverAtScopeEnd(const CDeliverAtScopeEnd&) = delete;
        CDeliverAtScopeEnd& operator=(const CDeliverAtScopeEnd&) = delete;

    private:
        COrderedDelivery& m_delivery;
    };

    void Post(Call call);
    void Deliver();

    // True when the calling thread is running this queue's calls.
    bool IsDeliveringOnThisThread() const;

private:
    const char* const m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_progress;
    std::deque<Call> m_queue;
    std::uint64_t m_posted = 0;  // calls ever queued
    std::uint64_t m_run = 0;     // calls ever run
    std::thread::id m_runner;    // the thread running the queue; none when idle
};

}  // namespace Inventory
