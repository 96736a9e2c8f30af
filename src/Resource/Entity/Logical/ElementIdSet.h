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

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

class CElementIdSet {
public:
    static constexpr std::size_t kChunkIds = 512;

    explicit CElementIdSet(ID first) : m_single(first) {}

    void Insert(ID id) {
        if (!m_many) {
            if (id != m_single) {
                m_many = std::make_unique<Chunks>();
                m_many->lists.push_back(id < m_single ? Chunk{id, m_single} : Chunk{m_single, id});
                m_many->count = 2;
            }
            return;
        }
        Chunks& many = *m_many;
        Chunk& last = many.lists.back();
        if (id > last.back()) {
            // Downloads file ids ascending: past the largest id the insertion
            // costs no search, and fills the chunks up.
            if (last.size() < kChunkIds) {
                last.push_back(id);
            } else {
                many.lists.push_back(Chunk{id});
            }
            ++many.count;
            return;
        }
        const auto chunk = ChunkFor(many, id);  // not the end: id <= the largest id
        const auto at = std::lower_bound(chunk->begin(), chunk->end(), id);
        if (*at == id) {
            return;
        }
        chunk->insert(at, id);
        ++many.count;
        if (chunk->size() > kChunkIds) {
            const auto half = chunk->begin() + static_cast<std::ptrdiff_t>(chunk->size() / 2);
            Chunk upper(half, chunk->end());
            chunk->erase(half, chunk->end());
            many.lists.insert(std::next(chunk), std::move(upper));
        }
    }

    // Takes `id` out; false when no id is left (the set is then spent and
    // its key is to be dropped).
    bool Erase(ID id) {
        if (!m_many) {
            return id != m_single;
        }
        Chunks& many = *m_many;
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
            m_single = many.lists.front().front();
            m_many.reset();
        }
        return true;
    }

    ID Smallest() const { return m_many ? m_many->lists.front().front() : m_single; }
    std::size_t Size() const { return m_many ? m_many->count : 1; }

    // Calls fn(id) for every id, ascending.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        if (!m_many) {
            fn(m_single);
            return;
        }
        for (const Chunk& chunk : m_many->lists) {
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

    ID m_single;                     // the only id while m_many is null
    std::unique_ptr<Chunks> m_many;  // two ids or more
};

}  // namespace Inventory
