#pragma once
// Observers and observable subjects.
//
// IBaseObserver is the base of every observer interface. It declares no
// virtual operation: an interface's notification operation is its first
// virtual one, and an implementing class's destructor follows it. Its
// destructor is protected, so an observer is never deleted through this base.
//
// CObserverableWrap<T, Observer> makes T observable:
//
//   class CAreaObserver : public Wren::Base::IBaseObserver {
//   public:
//       using Param = std::shared_ptr<CAreaObserverParam>;
//       virtual void UpdateAreaState(const Param& param) = 0;
//   };
//
//   class CArea : public Keystone::CEntity,
//                 public Wren::Base::CObserverableWrap<CArea, CAreaObserver> {
//   public:
//       // Runs on the notification loop; hands the notice to every observer.
//       void NotifyObserversEIT(const CAreaObserver::Param& param) {
//           Notify(&CAreaObserver::UpdateAreaState, param);
//       }
//       ...
//       AddToNotifyQueue(param);  // returns at once
//   };
//
// T supplies a public NotifyObserversEIT(const typename Observer::Param&),
// which says how its observers are called; Notify() does the calling.
//
// Delivery. AddToNotifyQueue(param) (or AddInPlaceToNotifyQueue, whose
// parameter lives in the task itself) binds a copy of param to
// T::NotifyObserversEIT through the subject's runnable-method factory and
// posts it to CMessageLoopForNotify, which runs notices of every subject in
// post order. Notify() calls each registered observer in registration order,
// skipping any observer removed since (also one removed during this very
// notification by another observer). It holds no lock while an observer runs,
// so an observer may add or remove observers, queue notices, or call back
// into its subject from inside its callback. An observer added during a
// notification receives the next notices, not the current one.
//
// Removal. RemoveObserver() returns once the observer is no longer called:
// from another thread it waits for a call of that observer in progress, so
// the caller may destroy the observer afterwards. From inside a callback it
// does not wait for the callback it is in. A thread that removes an observer
// (or destroys a subject) must therefore not hold a lock that the observer's
// callback takes.
//
// Destruction. The wrapper's destructor revokes the subject's queued notices
// (they will call nothing) and waits for a notice being delivered on another
// thread to finish, so no notice reaches a destroyed subject. Because T's
// members are destroyed before the wrapper's destructor runs, a T whose
// NotifyObserversEIT reads members of its own calls RevokeNotices() first in
// its destructor. Managers that should deliver what they queued before they
// go call WaitForPendingNotices() (it polls every 15 ms, up to a bound) and
// then RevokeNotices() first thing in their destructors.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "WrenBase/MessageLoopForNotify.h"
#include "WrenBase/RunnableMethodFactory.h"

namespace Wren {
namespace Base {

class IBaseObserver {
protected:
    IBaseObserver() = default;
    IBaseObserver(const IBaseObserver&) = default;
    IBaseObserver& operator=(const IBaseObserver&) = default;
    ~IBaseObserver() = default;
};

namespace details {

// The type-independent part of the wrapper: registered observers in order,
// and which of them are being called on which thread.
class CObserverList {
public:
    bool Add(void* observer);     // false for null or already registered
    bool Remove(void* observer);  // false when not registered; see "Removal"
    std::size_t Count() const;
    std::vector<void*> Snapshot() const;

    // Marks a call of `observer` as in progress on this thread; false when
    // the observer is no longer registered (skip it).
    bool BeginCall(void* observer);
    void EndCall(void* observer);

private:
    struct Call {
        void* observer;
        std::thread::id thread;
    };
    bool CalledElsewhere(void* observer, std::thread::id self) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_callEnded;
    std::vector<void*> m_observers;
    std::vector<Call> m_calls;
};

// A subject's observer list, made with its first observer: most subjects (the
// elements of a large site) never have one, and the list with its lock is
// the largest part of a subject's notice machinery.
class CLazyObserverList {
public:
    // The list, or null while no observer was ever added.
    CObserverList* Find() const { return m_made.load(std::memory_order_acquire); }
    CObserverList& Make() {
        std::call_once(m_once, [this] {
            m_list = std::make_unique<CObserverList>();
            m_made.store(m_list.get(), std::memory_order_release);
        });
        return *m_list;
    }

private:
    std::once_flag m_once;
    std::unique_ptr<CObserverList> m_list;  // written once, under m_once
    std::atomic<CObserverList*> m_made{nullptr};
};

// How long WaitForPendingNotices waits by default, and how often it looks.
constexpr std::chrono::milliseconds kNoticeWaitBound{2000};
constexpr std::chrono::milliseconds kNoticePollInterval{15};

// Polls `pending()` every kNoticePollInterval until it is false or `bound`
// has passed; returns at once, false, on the notification loop's own thread
// (the notices could only run after the caller returns).
bool WaitUntilNoticesDelivered(bool (*pending)(const void*), const void* subject, std::chrono::milliseconds bound);

}  // namespace details

template <typename T, typename Observer>
class CObserverableWrap {
public:
    using ObserverParam = typename Observer::Param;

    CObserverableWrap(const CObserverableWrap&) = delete;
    CObserverableWrap& operator=(const CObserverableWrap&) = delete;

    // True when the observer was added (false for null or a repeat).
    bool AddObserver(Observer* observer) { return observer != nullptr && m_observers.Make().Add(observer); }
    // True when the observer was registered.
    bool RemoveObserver(Observer* observer) {
        details::CObserverList* const list = m_observers.Find();
        return list != nullptr && list->Remove(observer);
    }
    std::size_t ObserverCount() const {
        const details::CObserverList* const list = m_observers.Find();
        return list != nullptr ? list->Count() : 0;
    }

    // Queues a notice for T::NotifyObserversEIT(param) on the notification
    // loop and returns at once.
    void AddToNotifyQueue(const ObserverParam& param) {
        CMessageLoopForNotify::Instance().PostTask(
            m_factory.NewRunnableMethod(&CObserverableWrap::DeliverEIT, param));
    }

    // The same as AddToNotifyQueue(param), for a notice whose parameter can
    // live in the task that carries it: Notice(args...) is made in place in
    // the task (one allocation for both), and on the loop
    // Notice::MakeParam(notice) gives the parameter, which shares the task's
    // ownership (std::shared_ptr<Notice>). Same order and revocation as
    // AddToNotifyQueue.
    template <typename Notice, typename... Args>
    void AddInPlaceToNotifyQueue(Args&&... args) {
        CMessageLoopForNotify::Instance().PostTask(m_factory.template NewRunnableMethodWithPayload<Notice>(
            &CObserverableWrap::DeliverInPlaceEIT<Notice>, std::forward<Args>(args)...));
    }

    // Notices queued and not yet delivered (nor revoked).
    bool HasPendingNotices() const { return m_factory.HasPendingTasks(); }
    std::size_t PendingNoticeCount() const { return m_factory.PendingTaskCount(); }

protected:
    CObserverableWrap() = default;
    ~CObserverableWrap() { RevokeNotices(); }

    // Calls (observer->*method)(args...) on every registered observer; see
    // "Delivery" above. `method` is a member function of Observer.
    template <typename Method, typename... Args>
    void Notify(Method method, const Args&... args) {
        static_assert(std::is_member_function_pointer<Method>::value, "Notify takes a member function of Observer");
        details::CObserverList* const list = m_observers.Find();
        if (list == nullptr) {
            return;
        }
        for (void* key : list->Snapshot()) {
            if (!list->BeginCall(key)) {
                continue;
            }
            struct EndCall {
                details::CObserverList& list;
                void* key;
                ~EndCall() { list.EndCall(key); }
            } endCall{*list, key};
            std::invoke(method, static_cast<Observer*>(key), args...);
        }
    }

    // Queued notices will call nothing; waits for one being delivered on
    // another thread. Safe to call more than once.
    void RevokeNotices() { m_factory.RevokeAll(); }

    // Waits, polling every 15 ms, until the queued notices have been
    // delivered or `bound` has passed; true when none is pending.
    bool WaitForPendingNotices(std::chrono::milliseconds bound = details::kNoticeWaitBound) const {
        return details::WaitUntilNoticesDelivered(
            [](const void* subject) { return static_cast<const CObserverableWrap*>(subject)->HasPendingNotices(); },
            this, bound);
    }

private:
    void DeliverEIT(const ObserverParam& param) { static_cast<T*>(this)->NotifyObserversEIT(param); }
    template <typename Notice>
    void DeliverInPlaceEIT(std::shared_ptr<Notice> notice) {
        static_cast<T*>(this)->NotifyObserversEIT(Notice::MakeParam(std::move(notice)));
    }

    details::CLazyObserverList m_observers;
    // Last: destroyed first, after waiting for a notice in delivery.
    CScopedRunnableMethodFactory<CObserverableWrap> m_factory{this};
};

}  // namespace Base
}  // namespace Wren
