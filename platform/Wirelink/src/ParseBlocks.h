#pragma once
// Storage for the values of documents parsed from large texts (answer pages).
//
// Such a document takes its values from one block sized from its text. When
// the document goes, its block is kept as a spare for the next one, so that
// page after page the same memory is written again instead of fresh memory,
// which the system must map and zero first and which the heap of the thread
// that parsed would keep, free, once the page is done. Blocks are mapped from
// the system, not taken from the heap: what the spares hold is never heap,
// and ReleaseSpareParseBlocks gives it back at once. A block's pages that no
// document wrote are never made resident, but for a block of a huge page or
// more (a page of a paged list), which is made resident a huge page at a
// time (see WrenBase/MappedMemory.h).
//
// Every member may be called from any thread.

#include <cstddef>

namespace Wirelink {
namespace details {

class CParseBlock {
public:
    // Texts shorter than this parse into the document's usual chunks.
    static constexpr std::size_t kMinText = 64 * 1024;
    // A block larger than this is unmapped once its document is done
    // instead of kept: one huge answer must not stay resident.
    static constexpr std::size_t kMaxKept = 8 * 1024 * 1024;
    // A block of room for the values of a text of `textLength` bytes (about
    // twice the text at most, for its values and members), a spare when one
    // is large enough; an empty block when the text is short or no memory
    // could be mapped.
    static CParseBlock ForText(std::size_t textLength);

    CParseBlock() = default;
    ~CParseBlock();
    CParseBlock(CParseBlock&& other) noexcept;
    CParseBlock& operator=(CParseBlock&& other) noexcept;
    CParseBlock(const CParseBlock&) = delete;
    CParseBlock& operator=(const CParseBlock&) = delete;

    void* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    CParseBlock(void* data, std::size_t size) : m_data(data), m_size(size) {}
    void GiveBack();

    void* m_data = nullptr;
    std::size_t m_size = 0;
};

// Unmaps the spare blocks. The blocks in use are kept by their documents.
void ReleaseSpareParseBlocks();

// The number of spare blocks and their bytes, for tests.
struct SpareParseBlocksStruct {
    std::size_t count = 0;
    std::size_t bytes = 0;
};
SpareParseBlocksStruct SpareParseBlocks();

}  // namespace details
}  // namespace Wirelink
