// The edit locks of the guarded records.

#include "Resource/Entity/Logical/ElementGuardedRecord.h"

#include <array>
#include <cstdint>
#include <thread>

namespace Inventory {
namespace details {

std::mutex& GuardedRecordEditMutex(const void* record) {
    static std::array<std::mutex, 64> locks;
    // The top six bits of a multiplicative hash of the address: neighbouring
    // records (one element's) spread over the locks.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
    return locks[(address * 0x9E3779B97F4A7C15ull) >> 58];
}

CGuardedRecordReadLocks::Slot CGuardedRecordReadLocks::s_slots[std::size_t{1} << kBits];

void CRecordReadLock::WaitUntilFree() noexcept {
    // A holder copies a pointer or a few numbers; it takes longer only when
    // its thread was preempted, so then give the core up.
    constexpr int kSpinsBeforeYield = 64;
    for (int spins = 0; m_held.load(std::memory_order_relaxed); ++spins) {
        if (spins >= kSpinsBeforeYield) {
            std::this_thread::yield();
        }
    }
}

}  // namespace details
}  // namespace Inventory
