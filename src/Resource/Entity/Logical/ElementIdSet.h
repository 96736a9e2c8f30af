#pragma once
// CElementIdSet: the ids the element store files under one lookup key, in
// ascending order. Most keys name a single element (a physical id, a channel
// of a device), so one id is held inline; only a second id moves the ids
// into a list of sorted chunks, and they move back inline when one is left.
//
// The chunks hold the ids of the keys that many elements share (a site, a
// device) at four bytes an id, where a tree node took ten times that; no
// chunk grows past kChunkIds, so an insertion or erasure in the middle moves
// at most that many ids.
//
// A set is one word (a key table holds one per key, several keys an
// element): the id itself, tagged in the lowest bit, or the chunks' address.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

class CElementIdSet {
public:
    static constexpr std::size_t kChunkIds = 512;
    static constexpr std::size_t kFirstChunkIds = 6;

    explicit CElementIdSet(ID first) : m_bits(SingleBits(first)) {}
    ~CElementIdSet() { delete Many(); }

    CElementIdSet(CElementIdSet&& other) noexcept : m_bits(other.m_bits) { other.m_bits = SingleBits(0); }
    CElementIdSet& operator=(CElementIdSet&& other) noexcept {
        std::swap(m_bits, other.m_bits);
        return *this;
    }
    CElementIdSet(const CElementIdSet&) = delete;
    CElementIdSet& operator=(const CElementIdSet&) = delete;

    // Adds `id`; false when it was held already.
    bool Insert(ID id) {
        if (!Many()) {
            const ID single = Single();
            if (id == single) {
                return false;
            }
            auto many = std::make_unique<Chunks>();
            many->lists.emplace_back();
            Chunk& first = many->lists.back();
            // A key shared by a few elements (a device's cameras) grows one id
            // at a time; six ids take the heap's smallest block, as two do,
            // and save the growths to four and six.
            first.reserve(kFirstChunkIds);
            first.push_back(std::min(id, single));
            first.push_back(std::max(id, single));
            many->count = 2;
            m_bits = reinterpret_cast<std::uintptr_t>(many.release());
            return true;
        }
        Chunks& many = *Many();
        Chunk& last = many.lists.back();
        if (id > last.back()) {
            // Downloads file ids ascending: past the largest id the insertion
            // costs no search, and fills the chunks up.
            if (last.size() < kChunkIds) {
                if (last.size() == last.capacity()) {
                    // Doubled up to a full chunk, not past it.
                    last.reserve(std::min(last.capacity() * 2, kChunkIds));
                }
                last.push_back(id);
            } else {
                many.lists.push_back(Chunk{id});
            }
            ++many.count;
            return true;
        }
        const auto chunk = ChunkFor(many, id);  // not the end: id <= the largest id
        const auto at = std::lower_bound(chunk->begin(), chunk->end(), id);
        if (*at == id) {
            return false;
        }
        chunk->insert(at, id);
        ++many.count;
        if (chunk->size() > kChunkIds) {
            const auto half = chunk->begin() + static_cast<std::ptrdiff_t>(chunk->size() / 2);
            Chunk upper(half, chunk->end());
            chunk->erase(half, chunk->end());
            many.lists.insert(std::next(chunk), std::move(upper));
        }
        return true;
    }

    // Takes `id` out; false when no id is left (the set is then spent and
    // its key is to be dropped).
    bool Erase(ID id) {
        if (!Many()) {
            return id != Single();
        }
        Chunks& many = *Many();
        const auto chunk = ChunkFor(many, id);
        if (chunk == many.lists.end()) {
            return true;
        }
        const auto at = std::lower_bound(chunk->begin(), chunk->end(), id);
        if (*at != id) {
            return true;
        }
        chunk->erase(at);
        --many.count;
        if (chunk->empty()) {
            many.lists.erase(chunk);
        }
        if (many.count == 1) {
            const ID left = many.lists.front().front();
            delete &many;
            m_bits = SingleBits(left);
        }
        return true;
    }

    ID Smallest() const { return Many() ? Many()->lists.front().front() : Single(); }
    std::size_t Size() const { return Many() ? Many()->count : 1; }

    // Calls fn(id) for every id, ascending.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        if (!Many()) {
            fn(Single());
            return;
        }
        for (const Chunk& chunk : Many()->lists) {
            for (const ID id : chunk) {
                fn(id);
            }
        }
    }

private:
    using Chunk = std::vector<ID>;  // ascending, never empty
    struct Chunks {
        std::vector<Chunk> lists;  // ascending from chunk to chunk
        std::size_t count = 0;
    };

    // The chunk that holds `id` or would: the first whose largest id is not
    // below it; the end when `id` is past every id.
    static std::vector<Chunk>::iterator ChunkFor(Chunks& many, ID id) {
        return std::partition_point(many.lists.begin(), many.lists.end(),
                                    [id](const Chunk& chunk) { return chunk.back() < id; });
    }

    static std::uintptr_t SingleBits(ID id) { return (static_cast<std::uintptr_t>(id) << 1) | 1u; }
    ID Single() const { return static_cast<ID>(m_bits >> 1); }
    // The chunks (owned), or null while one id is held.
    Chunks* Many() const { return (m_bits & 1u) != 0 ? nullptr : reinterpret_cast<Chunks*>(m_bits); }

    std::uintptr_t m_bits;  // the only id (tagged), or the chunks of two ids or more
};

}  // namespace Inventory
