#include "WrenBase/MappedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace Wren {
namespace Base {
namespace {

constexpr std::size_t kLargestHugePage = 32 * 1024 * 1024;

std::size_t RoundUp(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

std::size_t SystemPageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// The system's huge page, when the system lets a mapping ask for it. A
// size past kLargestHugePage (64 kB base pages) would ask every mapping to
// reserve that much address room for pages none of ours fills.
std::size_t ReadHugePageBytes() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    if (!std::getline(mode, modes) || modes.find("[never]") != std::string::npos) {
        return 0;
    }
    std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    std::size_t bytes = 0;
    if (!(size >> bytes) || bytes <= SystemPageBytes() || bytes > kLargestHugePage || (bytes & (bytes - 1)) != 0) {
        return 0;
    }
    return bytes;
}

void* MapPlain(std::size_t bytes) {
    void* const data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? nullptr : data;
}

// Maps a huge page more than asked and gives back what lies before the
// first boundary and after the end.
void* MapOnHugePages(std::size_t bytes, std::size_t huge) {
    const std::size_t length = RoundUp(bytes, SystemPageBytes());
    const std::size_t span = length + huge;
    auto* const mapped = static_cast<unsigned char*>(MapPlain(span));
    if (mapped == nullptr) {
        return nullptr;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    unsigned char* const start = mapped + (RoundUp(at, huge) - at);
    if (start != mapped) {
        munmap(mapped, static_cast<std::size_t>(start - mapped));
    }
    unsigned char* const end = start + length;
    if (end != mapped + span) {
        munmap(end, static_cast<std::size_t>(mapped + span - end));
    }
    // Only advice: refused, the mapping keeps small pages.
    madvise(start, length, MADV_HUGEPAGE);
    return start;
}

}  // namespace

std::size_t HugePageBytes() noexcept {
    static const std::size_t bytes = [] {
        try {
            return ReadHugePageBytes();
        } catch (...) {
            return std::size_t{0};
        }
    }();
    return bytes;
}

void* MapMemory(std::size_t bytes) noexcept {
    if (bytes == 0) {
        return nullptr;
    }
    const std::size_t huge = HugePageBytes();
    if (bytes > SIZE_MAX - 2 * huge - SystemPageBytes()) {
        return nullptr;
    }
    // What is mapped is whole pages.
    if (huge == 0 || RoundUp(bytes, SystemPageBytes()) < huge) {
        return MapPlain(bytes);
    }
    return MapOnHugePages(bytes, huge);
}

void UnmapMemory(void* data, std::size_t bytes) noexcept {
    if (data != nullptr) {
        munmap(data, bytes);
    }
}

}  // namespace Base
}  // namespace Wren
