#include "ParseBlocks.h"

#include <cstdint>
#include <utility>

#include "BestFitSpares.h"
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

struct BlockRoom {
    std::size_t operator()(const BlockStruct& block) const { return block.size; }
};
using CSpares = CBestFitSpares<BlockStruct, BlockRoom, kMaxSpare>;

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
    const BlockStruct dropped = CSpares::Instance().Keep(block);
    Unmap(dropped.data, dropped.size);
}

void ReleaseSpareParseBlocks() {
    for (const BlockStruct& block : CSpares::Instance().TakeAll()) {
        Unmap(block.data, block.size);
    }
}

SpareParseBlocksStruct SpareParseBlocks() {
    const CSpares::CountStruct spares = CSpares::Instance().Count();
    SpareParseBlocksStruct count;
    count.count = spares.count;
    count.bytes = spares.bytes;
    return count;
}

}  // namespace details
}  // namespace Wirelink
