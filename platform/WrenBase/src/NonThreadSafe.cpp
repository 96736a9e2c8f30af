#include "WrenBase/NonThreadSafe.h"

namespace Wren {
namespace Base {

CNonThreadSafe::CNonThreadSafe() : m_owner(std::this_thread::get_id()) {}

CNonThreadSafe::CNonThreadSafe(const CNonThreadSafe&) : m_owner(std::this_thread::get_id()) {}

bool CNonThreadSafe::CalledOnValidThread() const {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id owner = m_owner.load(std::memory_order_relaxed);
    if (owner == std::thread::id()) {
        // Detached: the first caller becomes the owner (or loses to a racing one).
        if (m_owner.compare_exchange_strong(owner, self, std::memory_order_relaxed)) {
            return true;
        }
    }
    return owner == self;
}

void CNonThreadSafe::DetachFromThread() { m_owner.store(std::thread::id(), std::memory_order_relaxed); }

}  // namespace Base
}  // namespace Wren
