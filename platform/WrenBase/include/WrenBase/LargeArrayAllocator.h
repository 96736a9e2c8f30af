#pragma once
// CLargeArrayAllocator: a standard allocator for arrays that grow large
// (hash tables, indexes) and are replaced whole when they grow.
//
// An array of kMapFrom bytes or more is mapped from the system and unmapped
// when it goes; a smaller one comes from the heap. Through the heap, a large
// array left behind by a growth stays as free heap of the thread that grew
// it, resident, until something else happens to fit in it; unmapped, it is
// given back at once. A mapped array of a huge page or more is made resident
// a huge page at a time (see MappedMemory.h). Stateless: any two allocators
// are equal.

#include <cstddef>
#include <new>

#include "WrenBase/MappedMemory.h"

namespace Wren {
namespace Base {
namespace details {

constexpr std::size_t kLargeArrayMapFrom = 256 * 1024;

inline void* AllocateLargeArray(std::size_t bytes) {
    if (bytes < kLargeArrayMapFrom) {
        return ::operator new(bytes);
    }
    void* const data = MapMemory(bytes);
    if (data == nullptr) {
        throw std::bad_alloc();
    }
    return data;
}

inline void FreeLargeArray(void* data, std::size_t bytes) noexcept {
    if (bytes < kLargeArrayMapFrom) {
        ::operator delete(data);
    } else {
        UnmapMemory(data, bytes);
    }
}

}  // namespace details

template <typename T>
class CLargeArrayAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the heap's and the system's alignment suffice");

    CLargeArrayAllocator() noexcept = default;
    template <typename U>
    CLargeArrayAllocator(const CLargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(details::AllocateLargeArray(count * sizeof(T)));
    }
    void deallocate(T* data, std::size_t count) noexcept { details::FreeLargeArray(data, count * sizeof(T)); }

    template <typename U>
    bool operator==(const CLargeArrayAllocator<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const CLargeArrayAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace Base
}  // namespace Wren
