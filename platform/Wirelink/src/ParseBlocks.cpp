#include "ParseBlocks.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

#include "WrenBase/MappedMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WIRELINK_PARSE_BLOCKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define WIRELINK_PARSE_BLOCKS_ASAN 1
#endif
#endif

namespace Wirelink {
namespace details {
namespace {

// Sizes are whole granules, so that a spare fits the next page of a list
// whose pages differ by a little.
constexpr std::size_t kGranule = 1024 * 1024;
// Two documents of large texts are alive at most at once in a paged
// download (a page read while the one before is read elsewhere); a third
// spare would only sit.
constexpr std::size_t kMaxSpare = 2;
// Pages of a list take blocks of a few granules; a block kept for a one-off
// huge answer would stay resident until some paged list happened to end.
static_assert(CParseBlock::kMaxKept % kGranule == 0 && CParseBlock::kMaxKept >= 4 * kGranule,
              "a page's block is kept");

// Under the address checker a spare reads as freed memory, so that a value
// read through a document that is gone is reported, as it is for the heap.
void MarkSpare(void* data, std::size_t size) {
#if defined(WIRELINK_PARSE_BLOCKS_ASAN)
    ASAN_POISON_MEMORY_REGION(data, size);
#else
    (void)data;
    (void)size;
#endif
}

void MarkInUse(void* data, std::size_t size) {
#if defined(WIRELINK_PARSE_BLOCKS_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(data, size);
#else
    (void)data;
    (void)size;
#endif
}

void Unmap(void* data, std::size_t size) {
    if (data != nullptr) {
        MarkInUse(data, size);  // memory mapped later at the same place starts clean
        Wren::Base::UnmapMemory(data, size);
    }
}

struct BlockStruct {
    void* data;
    std::size_t size;
};

// The spares, in a fixed array: keeping and taking never allocate.
class CSpares {
public:
    using Blocks = std::array<BlockStruct, kMaxSpare + 1>;

    static CSpares& Instance() {
        static CSpares* const spares = new CSpares();  // never destroyed: documents may outlive statics
        return *spares;
    }

    // The smallest spare of at least `size` bytes, or none.
    BlockStruct Take(std::size_t size) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t best = m_count;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_blocks[i].size >= size && (best == m_count || m_blocks[i].size < m_blocks[best].size)) {
                best = i;
            }
        }
        return best == m_count ? BlockStruct{nullptr, 0} : RemoveAt(best);
    }

    // Keeps the block; when that makes too many, the smallest is unmapped
    // (after the lock).
    void Keep(BlockStruct block) {
        BlockStruct dropped{nullptr, 0};
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_blocks[m_count++] = block;
            if (m_count > kMaxSpare) {
                std::size_t smallest = 0;
                for (std::size_t i = 1; i < m_count; ++i) {
                    smallest = m_blocks[i].size < m_blocks[smallest].size ? i : smallest;
                }
                dropped = RemoveAt(smallest);
            }
        }
        Unmap(dropped.data, dropped.size);
    }

    // Every spare, handed over; `count` says how many.
    Blocks TakeAll(std::size_t& count) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        count = std::exchange(m_count, 0);
        return m_blocks;
    }

    SpareParseBlocksStruct Count() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        SpareParseBlocksStruct count;
        count.count = m_count;
        for (std::size_t i = 0; i < m_count; ++i) {
            count.bytes += m_blocks[i].size;
        }
        return count;
    }

private:
    BlockStruct RemoveAt(std::size_t i) {
        const BlockStruct block = m_blocks[i];
        m_blocks[i] = m_blocks[--m_count];
        return block;
    }

    std::mutex m_mutex;
    Blocks m_blocks{};
    std::size_t m_count = 0;
};

}  // namespace

CParseBlock CParseBlock::ForText(std::size_t textLength) {
    if (textLength < kMinText || textLength > (SIZE_MAX - kGranule) / 2) {
        return CParseBlock();
    }
    const std::size_t size = (2 * textLength + kGranule - 1) / kGranule * kGranule;
    const BlockStruct spare = CSpares::Instance().Take(size);
    if (spare.data != nullptr) {
        MarkInUse(spare.data, spare.size);
        return CParseBlock(spare.data, spare.size);
    }
    void* const data = Wren::Base::MapMemory(size);
    if (data == nullptr) {
        return CParseBlock();
    }
    return CParseBlock(data, size);
}

CParseBlock::~CParseBlock() { GiveBack(); }

CParseBlock::CParseBlock(CParseBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

CParseBlock& CParseBlock::operator=(CParseBlock&& other) noexcept {
    if (this != &other) {
        GiveBack();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void CParseBlock::GiveBack() {
    if (m_data == nullptr) {
        return;
    }
    const BlockStruct block{std::exchange(m_data, nullptr), std::exchange(m_size, 0)};
    if (block.size > CParseBlock::kMaxKept) {
        Unmap(block.data, block.size);
        return;
    }
    MarkSpare(block.data, block.size);
    CSpares::Instance().Keep(block);
}

void ReleaseSpareParseBlocks() {
    std::size_t count = 0;
    const CSpares::Blocks blocks = CSpares::Instance().TakeAll(count);
    for (std::size_t i = 0; i < count; ++i) {
        Unmap(blocks[i].data, blocks[i].size);
    }
}

SpareParseBlocksStruct SpareParseBlocks() { return CSpares::Instance().Count(); }

}  // namespace details
}  // namespace Wirelink
