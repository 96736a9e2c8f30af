// The edit locks of the guarded records.

#include "Resource/Entity/Logical/ElementGuardedRecord.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Inventory {
namespace details {

std::mutex& GuardedRecordEditMutex(const void* record) {
    static std::array<std::mutex, 64> locks;
    // Records lie at least a pointer apart: the low bits say nothing.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(record) >> 4;
    return locks[std::hash<std::uintptr_t>()(address * 0x9E3779B97F4A7C15ull >> 32) % locks.size()];
}

}  // namespace details
}  // namespace Inventory
