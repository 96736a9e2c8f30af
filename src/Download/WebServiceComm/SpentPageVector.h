#pragma once
// CSpentPageVector<Entry, Kept>: the vectors of entries pages leave once
// they are done with (applied or completed), kept for the next pages read in
// full on other threads, so that a list's pages take their entries' storage
// neither freed where one page ends nor afresh where the next one is read.
// At most `Kept` vectors are kept (the oldest goes); they go with this
// object (the list's end). A page read ahead starts its full read before the
// page before it is done, so a kind whose spent vectors hold little beyond
// their storage keeps two: the next page's read then always finds one.
//
// What a vector still holds is the taker's to renew or clear: a taker that
// builds its entries anew clears it first; one that writes over spent
// entries renews each (RenewCameraRecord).

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace Inventory {
namespace details {

template <typename Entry, std::size_t Kept = 1>
class CSpentPageVector {
    static_assert(Kept >= 1, "keeps at least one vector");

public:
    // Keeps `spent`, leaving it empty; the oldest vector kept goes when
    // there is no room, out of the lock.
    void Keep(std::vector<Entry>& spent) {
        std::vector<Entry> older;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_count == Kept) {
                older.swap(m_spent[0]);
                for (std::size_t i = 1; i < Kept; ++i) {
                    m_spent[i - 1].swap(m_spent[i]);
                }
                --m_count;
            }
            m_spent[m_count++].swap(spent);
        }
    }

    // The vector kept last, if any (empty otherwise); it is no longer kept.
    std::vector<Entry> Take() {
        std::vector<Entry> spent;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count > 0) {
            spent.swap(m_spent[--m_count]);
        }
        return spent;
    }

private:
    std::mutex m_mutex;
    std::vector<Entry> m_spent[Kept];
    std::size_t m_count = 0;
};

}  // namespace details
}  // namespace Inventory
