#pragma once
// CElementKeyCells<Cell>: the flat table under a key table (ElementKeyTable.h):
// cells found by a key's three numbers, open addressing with linear probing,
// at most three quarters full, a power of two in size.
//
// A Cell has `numbers`, reads as free when default-made (`Free()`), and is
// moved as a whole. The table finds and places cells by the numbers and a
// hash of them the caller gives (its high bits are a cell's home); what else
// a cell holds is its owner's.
//
// Not thread-safe: the index's lock guards it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Resource/Entity/Logical/ElementTableBits.h"
#include "WrenBase/LargeArrayAllocator.h"

namespace Inventory {
namespace details {

using KeyNumbers = std::array<std::uint32_t, 3>;

// The hash of a number key, which does not depend on a table's size
// (multiplicative hashing: the high bits depend on every bit).
inline std::uint64_t HashKeyNumbers(const KeyNumbers& numbers, std::uint64_t textHash = 0) {
    const std::uint64_t low = numbers[0] | (static_cast<std::uint64_t>(numbers[1]) << 32);
    const std::uint64_t high = numbers[2] ^ textHash;
    return (low + high * 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
}

template <typename Cell>
class CElementKeyCells {
public:
    std::size_t Size() const { return m_count; }

    // The cell of the numbers, or null.
    Cell* Find(const KeyNumbers& numbers, std::uint64_t hash) {
        if (m_count == 0) {
            return nullptr;
        }
        Cell& cell = m_cells[Locate(numbers, hash)];
        return cell.Free() ? nullptr : &cell;
    }
    const Cell* Find(const KeyNumbers& numbers, std::uint64_t hash) const {
        return const_cast<CElementKeyCells*>(this)->Find(numbers, hash);
    }

    // The cell of the numbers; when there was none, a free one given the
    // numbers (`made` set), which the caller then fills so that it is not
    // free. May grow the table.
    Cell& Place(const KeyNumbers& numbers, std::uint64_t hash, bool& made) {
        if ((m_count + 1) * 4 > m_cells.size() * 3) {
            Rehash(m_cells.empty() ? kFirstCells : m_cells.size() * 2);
        }
        Cell& cell = m_cells[Locate(numbers, hash)];
        made = cell.Free();
        if (made) {
            cell.numbers = numbers;
            ++m_count;
        }
        return cell;
    }

    // Empties a cell of the table; the cells after it in its run move back,
    // so that no search stops short of them.
    void Remove(Cell& removed) {
        std::size_t hole = static_cast<std::size_t>(&removed - m_cells.data());
        m_cells[hole] = Cell();
        --m_count;
        for (std::size_t at = Next(hole); !m_cells[at].Free(); at = Next(at)) {
            const std::size_t home = Home(HashKeyNumbers(m_cells[at].numbers));
            // Stays unless its home lies after the hole, up to `at`
            // (cyclically).
            const bool homeInGap = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (!homeInGap) {
                m_cells[hole] = std::move(m_cells[at]);
                m_cells[at] = Cell();
                hole = at;
            }
        }
    }

    // Asks for the cache line of the cell where a search starts.
    void Prefetch(std::uint64_t hash) const {
        if (!m_cells.empty()) {
            __builtin_prefetch(&m_cells[Home(hash)]);
        }
    }

    // Makes room for `keys` keys in all: filing up to that many grows the
    // table no more, and skips the tables of every size in between (each
    // a fresh array, written whole).
    void Reserve(std::size_t keys) {
        std::size_t cells = m_cells.empty() ? kFirstCells : m_cells.size();
        while (keys * 4 > cells * 3) {
            cells *= 2;
        }
        if (cells > m_cells.size()) {
            Rehash(cells);
        }
    }

    void Clear() {
        Cells().swap(m_cells);
        m_count = 0;
        m_shift = 64;
    }

private:
    static constexpr std::size_t kFirstCells = 8;
    // A large table is mapped on its own, so that the one a growth replaces
    // goes back to the system instead of staying behind as free heap.
    using Cells = std::vector<Cell, Wren::Base::CLargeArrayAllocator<Cell>>;

    std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> m_shift); }
    std::size_t Next(std::size_t at) const { return (at + 1) & (m_cells.size() - 1); }

    static bool Same(const KeyNumbers& held, const KeyNumbers& numbers) {
        // Word by word: the arrays' own comparison is a call of memcmp, the
        // most frequent call of a filing.
        return ((held[0] ^ numbers[0]) | (held[1] ^ numbers[1]) | (held[2] ^ numbers[2])) == 0;
    }

    // The cell of the numbers, or the free cell where they would go. The
    // table has cells, and a free one.
    std::size_t Locate(const KeyNumbers& numbers, std::uint64_t hash) const {
        std::size_t at = Home(hash);
        while (!m_cells[at].Free() && !Same(m_cells[at].numbers, numbers)) {
            at = Next(at);
        }
        return at;
    }

    // Moves every cell into a table of `cells` cells (a power of two, larger).
    void Rehash(std::size_t cells) {
        Cells old(cells);
        old.swap(m_cells);
        m_shift = 64 - TableLog2(m_cells.size());
        for (Cell& cell : old) {
            if (!cell.Free()) {
                std::size_t at = Home(HashKeyNumbers(cell.numbers));
                while (!m_cells[at].Free()) {
                    at = Next(at);
                }
                m_cells[at] = std::move(cell);
            }
        }
    }

    Cells m_cells;  // a power of two in size, or empty
    std::size_t m_count = 0;
    unsigned m_shift = 64;
};

}  // namespace details
}  // namespace Inventory
