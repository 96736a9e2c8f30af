// CArea: live element counts against an area filter.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace Inventory {

namespace details {
namespace {

// Kinds that are always downloaded together with their site.
bool IsDownloadedWithSite(comm_method::ResourceType type) {
    static constexpr comm_method::ResourceType kTypes[] = {
        comm_method::RESOURCE_DOOR,
        comm_method::RESOURCE_ELEVATOR,
        comm_method::RESOURCE_RADAR,
        comm_method::RESOURCE_OTHER_ELEMENT_1026,
        comm_method::RESOURCE_OTHER_ELEMENT_1027,
        comm_method::RESOURCE_OTHER_ELEMENT_1033,
        comm_method::RESOURCE_OTHER_ELEMENT_2004,
        comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
        static_cast<comm_method::ResourceType>(32001),
    };
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Whether the elements of the type are held for the site, so that counting
// them means something.
bool IsTypeDownloaded(comm_method::ResourceType type, ID site) {
    if (IsDownloadedWithSite(type)) {
        return true;
    }
    CDownloadInventory& downloads = CDownloadInventory::Instance();
    if (type == comm_method::RESOURCE_CAMERA) {
        return downloads.IsResourceAllDownloadMode();
    }
    auto request = std::make_shared<CDownloadLogicalResource>();
    request->SetVal_site_id(static_cast<std::int32_t>(site));
    request->SetVal_is_depth_traversal(true);
    request->SetVal_area_id(-1);
    request->SetVal_source_type(std::vector<comm_method::ResourceType>{type});
    return downloads.CheckAlreadyDownload(request);
}

std::shared_ptr<CElementCount> NewCount(std::int32_t online, std::int32_t total) {
    ElementCount count;
    count.online_num = online;
    count.total_num = total;
    return std::make_shared<CElementCount>(count);
}

}  // namespace
}  // namespace details

void CArea::GetElementCount(const std::shared_ptr<CFilterAreaParam>& filter,
                            std::shared_ptr<CElementCount>& out) const {
    if (!filter) {
        return;
    }
    const FilterAreaParam criteria = *filter->GetDataPtr();
    const ID site = GetWorkStationID();
    for (comm_method::ResourceType type : criteria.vc_types) {
        if (!details::IsTypeDownloaded(type, site)) {
            out = details::NewCount(-1, -1);
            return;
        }
    }
    const CElementManagerInner& store = CElementManagerInner::Instance();
    const CAreaManager& manager = CAreaManager::Instance();
    std::int32_t online = 0;
    std::int32_t total = 0;
    for (comm_method::ResourceType type : criteria.vc_types) {
        std::vector<Wren::Base::CScopedRefptr<CElement>> found;
        store.GetElementsInArea(ReqElementsInArea(criteria, type, site, GetID()), found);
        if (!found.empty()) {
            total += static_cast<std::int32_t>(found.size());
            online += static_cast<std::int32_t>(
                std::count_if(found.begin(), found.end(), [](const Wren::Base::CScopedRefptr<CElement>& element) {
                    return element && element->IsOnline();
                }));
        } else {
            // Kinds the store does not hold (e-maps and the like) are counted
            // from their placements in the areas.
            const auto placed = static_cast<std::int32_t>(manager.GetCustomResourceCounts(GetID(), type, true));
            online += placed;
            total += placed;
        }
    }
    out = details::NewCount(online, total);
}

bool CArea::FilterEmptyArea(const std::shared_ptr<CFilterAreaParam>& filter) const {
    if (!filter || filter->GetDataPtr()->vc_types.empty()) {
        return false;
    }
    std::shared_ptr<CElementCount> count;
    GetElementCount(filter, count);
    return count && count->GetVal_total_num() == 0;
}

}  // namespace Inventory
