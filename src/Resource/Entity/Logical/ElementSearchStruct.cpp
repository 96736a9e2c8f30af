#include "Resource/Entity/Logical/ElementSearchStruct.h"

namespace Inventory {

bool GetResourceOperate::IsEquality(const GetResourceOperate& other) const {
    return resource_type == other.resource_type && site_id == other.site_id &&
           is_depth_traversal == other.is_depth_traversal && checked_ids == other.checked_ids &&
           Unchecked_ids == other.Unchecked_ids && source_types_in_area == other.source_types_in_area;
}

bool CElementPathStruct::GetVal_vs_area_id_name(AreaIdNameList& out) const {
    for (const auto& link : Data().area_links) {
        out.emplace_back(link.first, link.second ? link.second->GetAreaName() : std::string());
    }
    return true;
}

}  // namespace Inventory
