// CAreaManager: the side tables (top-area lists, download flags, custom
// resources placed in areas, area custom-field definitions).

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/AreaManagerData.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

namespace {

void TellTopAreasChanged(const std::set<ID>& sites) {
    const CWorkStationManager& stations = CWorkStationManager::Instance();
    for (ID site : sites) {
        if (auto station = stations.FindWorkStationByID(site)) {
            station->SetTopAreaInfoSendMsg();
        }
    }
}

bool FlagOf(const std::map<ID, ResourceDownload>& siteFlags, ID area, comm_method::ResourceType type,
            bool withSubAreas) {
    auto entry = siteFlags.find(area);
    if (entry == siteFlags.end()) {
        return false;
    }
    const auto& flags = withSubAreas ? entry->second.with_sub_areas : entry->second.area_alone;
    auto flag = flags.find(type);
    return flag != flags.end() && flag->second;
}

void MarkDownloaded(ResourceDownload& flags, comm_method::ResourceType type, bool withSubAreas) {
    flags.area_alone[type] = true;
    if (withSubAreas) {
        flags.with_sub_areas[type] = true;
    }
}

using PlacementTable = std::map<ID, std::map<comm_method::ResourceType, std::set<ID>>>;

void Place(PlacementTable& table, const std::vector<ID>& areas, comm_method::ResourceType type, ID resource,
           std::set<ID>& touched) {
    for (ID area : areas) {
        table[area][type].insert(resource);
        touched.insert(area);
    }
}

void Unplace(PlacementTable& table, const std::vector<ID>& areas, comm_method::ResourceType type, ID resource,
             std::set<ID>& touched) {
    for (ID area : areas) {
        touched.insert(area);
        auto inArea = table.find(area);
        if (inArea == table.end()) {
            continue;
        }
        auto ofType = inArea->second.find(type);
        if (ofType != inArea->second.end()) {
            ofType->second.erase(resource);
        }
    }
}

}  // namespace

}  // namespace details

// ---- Top areas ----------------------------------------------------------------

bool CAreaManager::SetTopAreaInfo(ID site, const std::vector<TopAreaStruct>& topAreas) {
    std::set<ID> cleared;
    std::set<ID> set;
    std::string ids;
    {
        details::IndexWriteLock lock(m_data->index_mutex);
        auto& table = m_data->top_areas;
        if (site != INVALID_ID) {
            table.erase(site);
            cleared.insert(site);
        } else {
            for (const auto& list : table) {
                cleared.insert(list.first);
            }
            table.clear();
        }
        for (const TopAreaStruct& entry : topAreas) {
            table[entry.workstation_id].push_back(entry);
            set.insert(entry.workstation_id);
            cleared.erase(entry.workstation_id);
            ids += std::to_string(entry.id);
            ids += ' ';
        }
    }
    INVENTORY_LOG_INFO("[CAreaManager::Update TopAreas] Success! Top Area ID: %s", ids.c_str());
    details::TellTopAreasChanged(set);
    details::TellTopAreasChanged(cleared);
    return true;
}

bool CAreaManager::GetTopAreas(ID site, std::vector<TopAreaStruct>& out) const {
    {
        details::IndexReadLock lock(m_data->index_mutex);
        auto list = m_data->top_areas.find(site);
        if (list != m_data->top_areas.end()) {
            out = list->second;
            return true;
        }
    }
    INVENTORY_LOG_INFO("[CAreaManager::Get TopAreas] Failed. workstation ID: %d", static_cast<int>(site));
    return false;
}

bool CAreaManager::GetAllTopAreas(std::vector<ID>& out) const {
    details::IndexReadLock lock(m_data->index_mutex);
    for (const auto& list : m_data->top_areas) {
        for (const TopAreaStruct& entry : list.second) {
            out.push_back(entry.id);
        }
    }
    return true;
}

// ---- Download flags ------------------------------------------------------------

void CAreaManager::SetSiteResourceDown(ID site, ID area, comm_method::ResourceType type, bool deep) {
    if (area != INVALID_ID && GetSiteResourceIsDown(site, INVALID_ID, type, true)) {
        return;
    }
    // Listed before the flags lock is taken: a filtered listing holds
    // children locks while it reads the flags.
    std::vector<AreaRef> below;
    if (deep) {
        if (AreaRef top = FindAreaByID(area)) {
            top->GetAllChildAreas(below, true);
        }
    }
    details::WriteLock lock(m_data->flags_mutex);
    auto& siteFlags = m_data->download_flags[site];
    details::MarkDownloaded(siteFlags[area], type, deep);
    for (const AreaRef& descendant : below) {
        details::MarkDownloaded(siteFlags[descendant->GetID()], type, true);
    }
}

bool CAreaManager::GetSiteResourceIsDown(ID site, ID area, comm_method::ResourceType type, bool deep) const {
    details::ReadLock lock(m_data->flags_mutex);
    auto siteFlags = m_data->download_flags.find(site);
    if (siteFlags == m_data->download_flags.end()) {
        return false;
    }
    if (area != INVALID_ID && details::FlagOf(siteFlags->second, INVALID_ID, type, true)) {
        return true;
    }
    return details::FlagOf(siteFlags->second, area, type, deep);
}

// ---- Custom resources ------------------------------------------------------------

void CAreaManager::SetCustomResourceInfoInArea(const std::shared_ptr<CCustomResourceInArea>& placements) {
    if (!placements) {
        return;
    }
    const CustomResourceInArea batch = *placements->GetDataPtr();
    const comm_method::ResourceType type = batch.source_type;
    std::set<ID> touched;
    {
        details::WriteLock lock(m_data->custom_resource_mutex);
        auto& table = m_data->custom_resources;
        for (const auto& wrapper : batch.resource_data) {
            if (!wrapper) {
                continue;
            }
            const CustomResourceInfo& info = *wrapper->GetDataPtr();
            switch (info.method) {
                case 0:
                    details::Place(table, info.area_id, type, info.id, touched);
                    break;
                case 1:
                    details::Unplace(table, info.original_area_id, type, info.id, touched);
                    details::Place(table, info.area_id, type, info.id, touched);
                    break;
                case 2:
                    details::Unplace(table, info.original_area_id, type, info.id, touched);
                    break;
                default:
                    break;
            }
        }
    }
    if (batch.b_send_msg) {
        std::string message;
        GetAreaSendMsg(message, {static_cast<int>(type)}, touched);
        CWorkStationManager::Instance().SendAreaUpdateFinish(message);
    }
}

std::uint32_t CAreaManager::GetCustomResourceCounts(ID area, comm_method::ResourceType type, bool deep) const {
    const AreaRef found = FindAreaByID(area);
    if (!found) {
        return 0;
    }
    if (type == comm_method::RESOURCE_EMAP && found->GetWorkStationID() != kHostWorkstationID) {
        // A remote site's e-maps are elements, not placements.
        return CElementManagerInner::Instance().CountEmapElementsByAreaIDs(area, deep);
    }
    std::vector<AreaRef> areas;
    if (deep) {
        found->GetAllChildAreas(areas, true);
    }
    areas.push_back(found);

    const bool countRelatedAreas = type == comm_method::RESOURCE_EMAP_CHANGE;
    const comm_method::ResourceType key = countRelatedAreas ? comm_method::RESOURCE_EMAP : type;
    std::uint32_t total = 0;
    details::ReadLock lock(m_data->custom_resource_mutex);
    for (const AreaRef& counted : areas) {
        auto inArea = m_data->custom_resources.find(counted->GetID());
        if (inArea == m_data->custom_resources.end()) {
            continue;
        }
        auto ofType = inArea->second.find(key);
        if (ofType == inArea->second.end()) {
            continue;
        }
        if (countRelatedAreas) {
            total += ofType->second.empty() ? 0 : 1;
        } else {
            total += static_cast<std::uint32_t>(ofType->second.size());
        }
    }
    return total;
}

// ---- Area custom-field definitions ----------------------------------------------------

void CAreaManager::SetAreaCustomFields(const std::vector<AreaCustomField>& fields) {
    details::WriteLock lock(m_data->custom_field_mutex);
    std::vector<AreaRef> areas;
    bool listed = false;
    for (const AreaCustomField& field : fields) {
        if (field.i_method == 2) {
            m_data->area_custom_fields.erase(field.id);
        } else {
            m_data->area_custom_fields[field.id] = std::make_shared<CAreaCustomField>(field);
        }
        if (field.i_method != 1 && field.i_method != 2) {
            continue;
        }
        if (!listed) {
            // The areas are changed after the index lock is released: an
            // area's record lock is never taken under the index lock.
            details::IndexReadLock indexLock(m_data->index_mutex);
            areas = details::AreasInIdOrder(m_data->area_index);
            listed = true;
        }
        AreaCustomField change = field;
        for (const AreaRef& area : areas) {
            area->SetCustomField(change);
        }
    }
}

void CAreaManager::GetAreaCustomFields(std::map<ID, std::shared_ptr<CAreaCustomField>>& out) const {
    details::ReadLock lock(m_data->custom_field_mutex);
    out = m_data->area_custom_fields;
}

}  // namespace Inventory
