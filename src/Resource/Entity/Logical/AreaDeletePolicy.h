#pragma once
// CAreaDeletePolicy: which areas' sub-items a caller holding such sub-items
// should drop first.
//
// The caller reports each area it works with as active or inactive; the
// policy keeps two recency lists of area ids (never areas), each bounded to
// kCapacity ids and dropping its least recently reported id when full. Asked
// for candidates, it names up to kMaxCandidates areas: the least recently
// reported inactive ones first, then the least recently reported active
// ones, never the caller's current area or one of its ancestors. A named
// area leaves its list.
//
// Drawing from a list stops at the first protected id it meets (the entries
// more recent than it are not examined), so a current area that was reported
// long ago shields the whole list behind it.
//
// Threads: each list guards itself, but a draw reads and then removes in
// separate steps, so an instance belongs to one caller thread. Other
// plug-ins create their own instances; nothing in this library calls it.

#include <cstddef>
#include <memory>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

namespace details {
struct AreaDeletePolicyData;
}  // namespace details

class CAreaDeletePolicy {
public:
    static constexpr std::size_t kCapacity = 20000;
    static constexpr std::size_t kMaxCandidates = 10;

    CAreaDeletePolicy();
    ~CAreaDeletePolicy();

    CAreaDeletePolicy(const CAreaDeletePolicy&) = delete;
    CAreaDeletePolicy& operator=(const CAreaDeletePolicy&) = delete;

    // Reports the area now: it becomes the most recent entry of the list of
    // its state and leaves the other list.
    void UpdateAreaOperate(ID area, bool active);

    // Appends candidates to `out` until it holds kMaxCandidates ids; an `out`
    // already that full is left as it is. An unknown `current` protects
    // nothing.
    void GetNeedDeleteSubItemAreas(std::vector<ID>& out, ID current);

    // Forgets every report.
    void ClearData();

private:
    std::shared_ptr<details::AreaDeletePolicyData> m_data;
};

}  // namespace Inventory
