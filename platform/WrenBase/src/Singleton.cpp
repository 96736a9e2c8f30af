#include "WrenBase/Singleton.h"

#include <map>
#include <mutex>
#include <typeindex>

namespace Wren {
namespace Base {
namespace details {
namespace {

struct SingletonSlot {
    std::mutex creationMutex;
    std::atomic<void*> instance{nullptr};
};

// Leaked, like the instances: a late Instance() call during exit must never
// meet a destroyed registry.
class CSingletonRegistry {
public:
    static CSingletonRegistry& Get() {
        static CSingletonRegistry* registry = new CSingletonRegistry();
        return *registry;
    }

    SingletonSlot& SlotFor(const std::type_info& type) {
        std::lock_guard<std::mutex> lock(m_mutex);
        SingletonSlot*& slot = m_slots[std::type_index(type)];
        if (slot == nullptr) {
            slot = new SingletonSlot();
        }
        return *slot;
    }

private:
    std::mutex m_mutex;  // guards the map only, never held while an instance is made
    std::map<std::type_index, SingletonSlot*> m_slots;
};

}  // namespace

void* SingletonInstance(const std::type_info& type, void* (*create)()) {
    SingletonSlot& slot = CSingletonRegistry::Get().SlotFor(type);
    void* instance = slot.instance.load(std::memory_order_acquire);
    if (instance != nullptr) {
        return instance;
    }
    std::lock_guard<std::mutex> lock(slot.creationMutex);
    instance = slot.instance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        instance = create();
        slot.instance.store(instance, std::memory_order_release);
    }
    return instance;
}

}  // namespace details
}  // namespace Base
}  // namespace Wren
