#pragma once
// Large buffers mapped from the system, apart from the heap.
//
// A mapping of at least one huge page (HugePageBytes(), 2 MB on x86-64;
// its bytes rounded up to whole pages) starts on a huge-page boundary and is advised for transparent huge pages:
// the system then makes each of its whole huge pages resident in one page
// fault, instead of a fault (and a trip into the kernel) for every 4 kB
// page. What lies past its last whole huge page keeps small pages. Where
// the system has no transparent huge pages, or gives none, the mapping is
// an ordinary one: only the faults differ, never the memory's contents.
//
// Every byte of a fresh mapping reads as zero. Every function may be called
// from any thread.

#include <cstddef>

namespace Wren {
namespace Base {

// `bytes` of fresh memory (`bytes` > 0), or nullptr when none could be
// mapped.
void* MapMemory(std::size_t bytes) noexcept;

// Gives back what MapMemory(bytes) gave, with the same `bytes`. Null is
// ignored.
void UnmapMemory(void* data, std::size_t bytes) noexcept;

// The size of a transparent huge page, or 0 where the system offers none.
std::size_t HugePageBytes() noexcept;

}  // namespace Base
}  // namespace Wren
