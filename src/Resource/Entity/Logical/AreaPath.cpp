// CArea: walks up the tree, through the area manager's index.

#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"

namespace Inventory {

namespace details {
namespace {

// Calls visit(ancestor) for each ancestor of `area`, the parent first, while
// visit returns true. The walk ends at a top area, at an id the index does
// not hold, or at an area met before (a damaged tree), so it always ends.
template <typename Visit>
void ForEachAncestor(const CArea& area, Visit&& visit) {
    const CAreaManager& manager = CAreaManager::Instance();
    std::unordered_set<ID> seen{area.GetID()};
    for (ID next = area.GetParentID(); next != INVALID_ID && seen.insert(next).second;) {
        const CArea::Ref ancestor = manager.FindAreaByID(next);
        if (!ancestor || !visit(ancestor)) {
            return;
        }
        next = ancestor->GetParentID();
    }
}

// Puts `upward` (nearest first) in front of `out`, topmost first.
template <typename Entry>
void InsertTopDown(std::vector<Entry>& out, const std::vector<Entry>& upward) {
    out.insert(out.begin(), upward.rbegin(), upward.rend());
}

}  // namespace
}  // namespace details

void CArea::GetParentAreaPath(std::vector<Ref>& out) const {
    std::vector<Ref> upward;
    details::ForEachAncestor(*this, [&upward](const Ref& ancestor) {
        upward.push_back(ancestor);
        return true;
    });
    details::InsertTopDown(out, upward);
}

void CArea::GetAreaPath(std::vector<std::pair<ID, std::string>>& out) const {
    std::vector<std::pair<ID, std::string>> upward{{GetID(), GetName()}};
    details::ForEachAncestor(*this, [&upward](const Ref& ancestor) {
        upward.emplace_back(ancestor->GetID(), ancestor->GetName());
        return true;
    });
    details::InsertTopDown(out, upward);
}

void CArea::GetAreaPath(AreaLinkList& out) const {
    const auto stepOf = [](const CArea& area) {
        auto brief = std::make_shared<CAreaInfoBrief>();
        brief->SetAreaName(area.GetName());
        brief->SetAreaType(area.GetType());
        return AreaLinkList::value_type(area.GetID(), std::move(brief));
    };
    AreaLinkList upward{stepOf(*this)};
    details::ForEachAncestor(*this, [&upward, &stepOf](const Ref& ancestor) {
        upward.push_back(stepOf(*ancestor));
        return true;
    });
    details::InsertTopDown(out, upward);
}

bool CArea::IsWithinSubTreeOf(ID area) const {
    bool within = GetID() == area;
    if (!within) {
        details::ForEachAncestor(*this, [area, &within](const Ref& ancestor) {
            within = ancestor->GetID() == area;
            return !within;
        });
    }
    return within;
}

}  // namespace Inventory
