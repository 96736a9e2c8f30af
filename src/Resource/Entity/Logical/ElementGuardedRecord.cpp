// The edit locks of the guarded records.

#include "Resource/Entity/Logical/ElementGuardedRecord.h"

#include <array>
#include <cstdint>

namespace Inventory {
namespace details {

std::mutex& GuardedRecordEditMutex(const void* record) {
    static std::array<std::mutex, 64> locks;
    // The top six bits of a multiplicative hash of the address: neighbouring
    // records (one element's) spread over the locks.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
    return locks[(address * 0x9E3779B97F4A7C15ull) >> 58];
}

}  // namespace details
}  // namespace Inventory
