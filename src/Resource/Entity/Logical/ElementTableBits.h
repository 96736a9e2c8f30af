#pragma once
// What the element store's open-addressing tables (ElementKeyTable.h,
// ElementSlotTable.h) share about their sizes.

#include <cstddef>

namespace Inventory {
namespace details {

// The number of bits that count `size` places: the smallest b with
// 2^b >= size (0 for 0 and 1). The tables are a power of two in size, and
// a hash's top that many bits is a place's home.
inline unsigned TableLog2(std::size_t size) {
    return size <= 1 ? 0u : static_cast<unsigned>(64 - __builtin_clzll(static_cast<unsigned long long>(size - 1)));
}

}  // namespace details
}  // namespace Inventory
