// Arrays through CLargeArrayAllocator keep their contents across growths
// on both sides of the size where they are mapped on their own, and a large
// one goes back to the system when it is freed.

#include <sys/mman.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "WrenBase/LargeArrayAllocator.h"

namespace {

using Wren::Base::CLargeArrayAllocator;
using Wren::Base::details::kLargeArrayMapFrom;

struct CellStruct {
    std::uint64_t key;
    std::uint32_t value;
};

using Cells = std::vector<CellStruct, CLargeArrayAllocator<CellStruct>>;

TEST(LargeArrayAllocator, GrowthsAcrossTheMappedSizeKeepEveryValue) {
    const std::size_t atThreshold = kLargeArrayMapFrom / sizeof(CellStruct);
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, atThreshold - 1, atThreshold, 4 * atThreshold + 3}) {
        SCOPED_TRACE(count);
        Cells cells;
        for (std::size_t i = 0; i < count; ++i) {
            cells.push_back(CellStruct{i * 7, static_cast<std::uint32_t>(i)});
        }
        Cells copy = cells;
        Cells moved = std::move(cells);
        ASSERT_EQ(copy.size(), count);
        ASSERT_EQ(moved.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(copy[i].key, i * 7);
            ASSERT_EQ(moved[i].value, i);
        }
        Cells().swap(moved);
        EXPECT_TRUE(moved.empty());
    }
}

TEST(LargeArrayAllocator, ALargeArrayIsUnmappedWhenFreed) {
    CLargeArrayAllocator<CellStruct> allocator;
    const std::size_t count = 2 * kLargeArrayMapFrom / sizeof(CellStruct);
    CellStruct* const cells = allocator.allocate(count);
    cells[count - 1] = CellStruct{1, 2};
    unsigned char resident = 0;
    const auto mapped = [&] { return mincore(static_cast<void*>(cells), 4096, &resident) == 0; };
    EXPECT_TRUE(mapped());
    allocator.deallocate(cells, count);
    EXPECT_FALSE(mapped());
}

}  // namespace
