// Mapped memory: fresh, zeroed, writable to its last byte, given back whole;
// a mapping of a huge page or more starts on a huge-page boundary, is
// advised for huge pages and keeps nothing mapped beyond its own pages.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "WrenBase/MappedMemory.h"

namespace {

using Wren::Base::HugePageBytes;
using Wren::Base::MapMemory;
using Wren::Base::UnmapMemory;

struct MappingStruct {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string flags;  // the VmFlags line
};

// The mapping that holds `address`, as the system lists it.
bool FindMapping(const void* address, MappingStruct& found) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream head(line);
        // A mapping starts with a header line such as 7f0000000000-7f0000021000 and lists its
        // VmFlags further down, so inside carries the header's answer to that line. Lines in
        // between do not parse as hex, dash, hex and leave it alone.
        if (line.find("VmFlags:") == 0) {
            if (inside) {
                found.flags = line;
                return true;
            }
        } else if (head >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
            if (inside) {
                found.start = start;
                found.end = end;
            }
        }
    }
    return false;
}

bool IsMapped(const void* address) {
    unsigned char resident = 0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore() takes only a page-aligned start, so the address is rounded down: with 4096-byte
    // pages 0x12345 becomes 0x12000.
    void* const start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) / page * page);
    // The call fails for an unmapped page and succeeds for a mapped one even if it is not
    // resident, so the resident byte is not looked at.
    return mincore(start, 1, &resident) == 0;
}

TEST(MappedMemory, FreshZeroedWritableAndGivenBackWhole) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t huge = HugePageBytes() != 0 ? HugePageBytes() : 2 * 1024 * 1024;
    // The sizes sit at the edges of pages and huge pages. With 4096-byte pages and 2 MiB huge
    // pages, huge - page + 1 is 2093057 bytes, which rounds up to the full 2097152 and so already
    // counts as a huge mapping.
    for (const std::size_t bytes : {std::size_t{1}, page - 1, page + 1, huge - page + 1, huge, 3 * huge + 123}) {
        SCOPED_TRACE(bytes);
        auto* const data = static_cast<unsigned char*>(MapMemory(bytes));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % page, 0u);
        EXPECT_EQ(data[0], 0);
        EXPECT_EQ(data[bytes - 1], 0);
        data[0] = 1;
        data[bytes - 1] = 2;
        EXPECT_EQ(data[bytes - 1], 2);

        const std::size_t length = (bytes + page - 1) / page * page;
        MappingStruct mapping;
        ASSERT_TRUE(FindMapping(data, mapping));
        const bool onHugePages = HugePageBytes() != 0 && length >= HugePageBytes();
        if (onHugePages) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % HugePageBytes(), 0u);
            // In VmFlags, hg is the kernel's mark for memory advised for huge pages.
            EXPECT_NE(mapping.flags.find(" hg"), std::string::npos) << mapping.flags;
            // What was mapped more, to find the boundary, is given back.
            EXPECT_EQ(mapping.start, reinterpret_cast<std::uintptr_t>(data));
            EXPECT_EQ(mapping.end, reinterpret_cast<std::uintptr_t>(data) + length);
        } else {
            EXPECT_EQ(mapping.flags.find(" hg"), std::string::npos) << mapping.flags;
        }

        UnmapMemory(data, bytes);
        EXPECT_FALSE(IsMapped(data));
        EXPECT_FALSE(IsMapped(data + bytes - 1));
    }
}

TEST(MappedMemory, NothingForNoBytesOrMoreThanCanBeMapped) {
    EXPECT_EQ(MapMemory(0), nullptr);
    // SIZE_MAX wraps when rounded up to a page. With huge pages available, the next size survives
    // that rounding but wraps to 0 once a huge page is added for alignment.
    EXPECT_EQ(MapMemory(SIZE_MAX), nullptr);
    EXPECT_EQ(MapMemory(SIZE_MAX - HugePageBytes()), nullptr);
    UnmapMemory(nullptr, 4096);  // ignored
}

}  // namespace
