#pragma once
// CScopedRunnableMethodFactory<T>: makes tasks that call a member function of
// one object, and cancels them when the object goes.
//
//   class CThing {
//       Wren::Base::CScopedRunnableMethodFactory<CThing> m_factory{this};  // last member
//       void DoEIT(int value);
//       ...
//       loop.PostTask(m_factory.NewRunnableMethod(&CThing::DoEIT, 42));
//   };
//
// A task binds copies of its arguments. It calls the method at most once: on
// its first Exec(), if the factory still exists and RevokeAll() has not been
// called since the task was made; otherwise Exec() does nothing.
//
// RevokeAll() (and the destructor) cancel every task made so far and then
// wait until no task of this factory is still running on another thread, so
// that once it returns no bound call runs or will run on the object. Called
// from inside one of its own tasks, it does not wait for that task (the caller
// is in it) but still for tasks running on other threads. Tasks made after a
// RevokeAll() run normally.
//
// A task's block (with its shared count) is kept for the next tasks once the
// task and what shares it are gone (CRecycledBlockAllocator): tasks are made
// on the threads that queue them and freed on the loop that ran them.
//
// The pending count (tasks made, not yet run nor destroyed, not revoked) is
// what destructors of observable subjects wait on; it falls when a task runs,
// when a task that never ran is destroyed, and to 0 on RevokeAll().
//
// Declare the factory as the object's last member, so that it is destroyed
// (and waits for a running call) before the members that calls use.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "WrenBase/RecycledBlocks.h"
#include "WrenBase/Task.h"

namespace Wren {
namespace Base {
namespace details {

// What the factory and its tasks share; outlives the factory while tasks exist.
class CRunnableMethodState {
public:
    // A new task of the current generation.
    std::uint64_t TaskMade();
    // The task of `generation` that never ran is going away.
    void TaskDropped(std::uint64_t generation);
    // Claims the right to run for a task of `generation`; false when revoked.
    bool BeginRun(std::uint64_t generation);
    void EndRun();
    // Cancels every task made so far and waits for running ones (see above).
    void RevokeAll();
    std::size_t PendingCount() const;

private:
    struct Run {
        std::thread::id thread;
        std::uint64_t generation;
    };
    bool RunningElsewhere(std::uint64_t beforeGeneration, std::thread::id self) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_runEnded;
    std::uint64_t m_generation = 0;
    std::size_t m_pending = 0;
    std::vector<Run> m_running;
    // RevokeAll calls waiting for runs to end: only they need EndRun's wake-up.
    std::size_t m_revokersWaiting = 0;
};

// What every task of a factory does around its call: counted as pending from
// its making, runs at most once, and not at all once revoked.
class CRunnableMethodTaskBase : public CTask {
protected:
    explicit CRunnableMethodTaskBase(std::shared_ptr<CRunnableMethodState> state)
        : m_state(std::move(state)), m_generation(m_state->TaskMade()) {}

    ~CRunnableMethodTaskBase() override {
        if (!m_consumed) {
            m_state->TaskDropped(m_generation);
        }
    }

    // Runs `call` on the first Exec unless the task was revoked.
    template <typename Call>
    void RunOnce(Call&& call) {
        if (m_consumed) {
            return;
        }
        m_consumed = true;
        if (!m_state->BeginRun(m_generation)) {
            return;
        }
        struct EndRun {
            CRunnableMethodState& state;
            ~EndRun() { state.EndRun(); }
        } endRun{*m_state};
        call();
    }

private:
    std::shared_ptr<CRunnableMethodState> m_state;
    const std::uint64_t m_generation;
    bool m_consumed = false;
};

template <typename T, typename Method, typename... Args>
class CRunnableMethodTask final : public CRunnableMethodTaskBase {
public:
    CRunnableMethodTask(std::shared_ptr<CRunnableMethodState> state, T* object, Method method, Args... args)
        : CRunnableMethodTaskBase(std::move(state)), m_object(object), m_method(method), m_args(std::move(args)...) {}

    void Exec() override {
        RunOnce([this] { std::apply([this](auto&... args) { (m_object->*m_method)(args...); }, m_args); });
    }

private:
    T* const m_object;
    const Method m_method;
    std::tuple<Args...> m_args;
};

// A task that holds its argument, a Payload, in place and hands the method a
// pointer to it that shares the task's own ownership: whatever the method
// keeps of the payload keeps the task's memory alive, and the payload costs
// no allocation of its own.
template <typename T, typename Method, typename Payload>
class CRunnableMethodPayloadTask final
    : public CRunnableMethodTaskBase,
      public std::enable_shared_from_this<CRunnableMethodPayloadTask<T, Method, Payload>> {
public:
    template <typename... PayloadArgs>
    CRunnableMethodPayloadTask(std::shared_ptr<CRunnableMethodState> state, T* object, Method method,
                               PayloadArgs&&... payloadArgs)
        : CRunnableMethodTaskBase(std::move(state)),
          m_object(object),
          m_method(method),
          m_payload(std::forward<PayloadArgs>(payloadArgs)...) {}

    void Exec() override {
        // Through std::invoke: g++ with the sanitizers takes the by-value
        // argument of a direct (object->*method)(...) call for uninitialized.
        RunOnce([this] {
            std::invoke(m_method, m_object, std::shared_ptr<Payload>(this->shared_from_this(), &m_payload));
        });
    }

private:
    T* const m_object;
    const Method m_method;
    Payload m_payload;
};

}  // namespace details

template <typename T>
class CScopedRunnableMethodFactory {
public:
    // The shared state is made with the first task: most objects (the
    // elements of a large site) never make one, and the state is the
    // largest part of an object's notice machinery.
    explicit CScopedRunnableMethodFactory(T* object) : m_object(object) {}
    ~CScopedRunnableMethodFactory() { RevokeAll(); }
    CScopedRunnableMethodFactory(const CScopedRunnableMethodFactory&) = delete;
    CScopedRunnableMethodFactory& operator=(const CScopedRunnableMethodFactory&) = delete;

    // A task calling (object->*method)(args...) with copies of args.
    template <typename Method, typename... Args>
    std::shared_ptr<CTask> NewRunnableMethod(Method method, Args&&... args) {
        static_assert(std::is_member_function_pointer<Method>::value, "NewRunnableMethod takes a member function");
        using Task = details::CRunnableMethodTask<T, Method, std::decay_t<Args>...>;
        return std::allocate_shared<Task>(CRecycledBlockAllocator<Task>(), State(), m_object, method,
                                          std::forward<Args>(args)...);
    }

    // A task calling (object->*method)(payload) with a std::shared_ptr to a
    // Payload(payloadArgs...) made inside the task (one allocation for both;
    // see CRunnableMethodPayloadTask). The task must be owned by a
    // std::shared_ptr when it runs, as a loop's tasks are.
    template <typename Payload, typename Method, typename... PayloadArgs>
    std::shared_ptr<CTask> NewRunnableMethodWithPayload(Method method, PayloadArgs&&... payloadArgs) {
        static_assert(std::is_member_function_pointer<Method>::value,
                      "NewRunnableMethodWithPayload takes a member function");
        using Task = details::CRunnableMethodPayloadTask<T, Method, Payload>;
        return std::allocate_shared<Task>(CRecycledBlockAllocator<Task>(), State(), m_object, method,
                                          std::forward<PayloadArgs>(payloadArgs)...);
    }

    // Without a state no task was made: nothing to revoke nor to wait for.
    void RevokeAll() {
        if (details::CRunnableMethodState* state = m_made.load(std::memory_order_acquire)) {
            state->RevokeAll();
        }
    }

    bool HasPendingTasks() const { return PendingTaskCount() != 0; }
    std::size_t PendingTaskCount() const {
        const details::CRunnableMethodState* state = m_made.load(std::memory_order_acquire);
        return state ? state->PendingCount() : 0;
    }

private:
    // The state, made once; tasks made on several threads at once share it.
    // Once it is made, m_made says so without std::call_once's thread-local
    // bookkeeping (a notice is queued for every element made).
    const std::shared_ptr<details::CRunnableMethodState>& State() {
        if (m_made.load(std::memory_order_acquire) != nullptr) {
            return m_state;  // written before m_made, never again
        }
        std::call_once(m_once, [this] {
            m_state = std::make_shared<details::CRunnableMethodState>();
            m_made.store(m_state.get(), std::memory_order_release);
        });
        return m_state;
    }

    T* const m_object;
    std::once_flag m_once;
    std::shared_ptr<details::CRunnableMethodState> m_state;  // written once, under m_once
    // m_state's object once it is made; read without m_once.
    std::atomic<details::CRunnableMethodState*> m_made{nullptr};
};

}  // namespace Base
}  // namespace Wren
