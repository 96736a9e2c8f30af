// Change synchronisation: the framework asks the server which types changed
// since the client's version, this plan names their download objects (each
// asking for the changes since that version), and one area-update message
// for the planned element types follows the run.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Download/DownloadDeviceObject.h"
#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/DownloadPlans.h"
#include "Download/ElementDownloadPlan.h"
#include "Download/ResourceDownloadPlan.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

bool CDownloadInventory::StartSynResource(Wren::Base::Error::ErrorCode& error) {
    bool result = false;
    {
        // The area-update types are planned during the framework's run and
        // read after it: one synchronisation at a time from here to the
        // message. The message leaves in that order, but only once the lock
        // is released, so that a plug-in told of it may synchronise again.
        std::lock_guard<std::mutex> oneAtATime(m_data->sync_mutex);
        result = Keystone::CBaseDownloadManager::StartSynResource(error);
        const std::vector<int> types = GetAreaUpdateTypes();
        if (!types.empty()) {
            std::string text;
            CAreaManager::Instance().GetAreaSendMsg(text, types);
            m_data->area_update_messages.Post(
                [text] { CWorkStationManager::Instance().SendAreaUpdateFinish(text); });
        }
    }
    m_data->area_update_messages.Deliver();
    return result;
}

namespace details {

std::vector<int> PlanChangeList(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                const std::vector<int>& changed, int version) {
    std::vector<int> areaUpdateTypes;
    bool favoritesDue = false;
    for (int changedCode : changed) {
        const auto code = static_cast<comm_method::ResourceType>(changedCode);
        if (code == comm_method::RESOURCE_FAVORITES || code == comm_method::RESOURCE_FAVORITES_CHANGE) {
            favoritesDue = true;
        } else if (code == comm_method::RESOURCE_AREA) {
            areaUpdateTypes.push_back(changedCode);
            list.push_back(std::make_shared<CDownloadAreaResource>(owner, INVALID_ID, INVALID_ID, version, true, true));
        } else if (IsElementCode(code)) {
            areaUpdateTypes.push_back(changedCode);
            // The all-download mode plays no part in a change.
            AppendElementDownloadObject(list, owner, code, WholeSiteElementRequest(kHostWorkstationID, code, version),
                                        true);
        } else if (IsDeviceCode(code)) {
            list.push_back(std::make_shared<CDownloadDeviceResource>(owner, code, version));
        } else {
            AppendResourceDownloadObjects(list, owner, code, version, ResourcePlanKind::kChange, true);
        }
    }
    if (favoritesDue) {
        list.push_back(std::make_shared<CDownloadFavoritesResource>(owner, version));
    }
    return areaUpdateTypes;
}

}  // namespace details

void CDownloadInventory::CreateSynDownloadObjects(Keystone::DownloadObjectList& list) {
    std::vector<int> changed;
    GetLastUpdateTypes(changed);
    std::vector<int> areaUpdateTypes = details::PlanChangeList(list, GetUpdateCDownloadResource(), changed,
                                                               Get_Version()->GetCurrentClientVersion());
    std::lock_guard<std::mutex> lock(m_data->area_update_types_mutex);
    m_data->area_update_types.swap(areaUpdateTypes);
}

std::vector<int> CDownloadInventory::GetAreaUpdateTypes() const {
    std::lock_guard<std::mutex> lock(m_data->area_update_types_mutex);
    return m_data->area_update_types;
}

}  // namespace Inventory
