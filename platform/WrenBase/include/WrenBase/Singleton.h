#pragma once
// CSingleton<T>: one lazily created, process-wide instance of T.
//
//   class CAreaManager : public Wren::Base::CSingleton<CAreaManager> {
//       friend class Wren::Base::CSingleton<CAreaManager>;  // when the constructor is private
//       CAreaManager();
//   public:
//       virtual ~CAreaManager();
//   };
//   CAreaManager::Instance().Find(...);
//
// The first Instance() call from any thread creates the instance under a
// creation mutex of T's own, testing again once the mutex is held; later calls
// cost one acquire load. Instance() never returns an invalid object: if T's
// constructor throws, nothing is stored and the next call tries again.
//
// The instance and its mutex live in this library's registry, keyed by T's
// type, so that every shared object of the process that calls Instance()
// (this library, the plug-in, the tests) finds the same one.
//
// The instance is never destroyed. Singletons hold pooled entities, queued
// notices and running threads, and static destruction at exit runs in an order
// that none of them could rely on; leaking them keeps every holder valid until
// the process ends. T's constructor must not call T::Instance().

#include <atomic>
#include <typeinfo>

namespace Wren {
namespace Base {
namespace details {

// The instance registered for `type`, made by `create` under the type's own
// creation mutex if there is none yet. Exceptions of `create` propagate.
void* SingletonInstance(const std::type_info& type, void* (*create)());

}  // namespace details

template <typename T>
class CSingleton {
public:
    static T& Instance() {
        T* instance = s_instance.load(std::memory_order_acquire);
        if (instance == nullptr) {
            instance = static_cast<T*>(details::SingletonInstance(typeid(T), &Create));
            s_instance.store(instance, std::memory_order_release);
        }
        return *instance;
    }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    static void* Create() { return new T(); }

    // A cache of the registry's answer; constant-initialised, so valid
    // before any dynamic initialisation runs.
    inline static std::atomic<T*> s_instance{nullptr};
};

}  // namespace Base
}  // namespace Wren
