#include "Download/ResourceFactory.h"

#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

bool CStationFactory::CreateStationFromRawData(const CmsStationList* list) {
    if (list == nullptr) {
        return true;
    }
    auto& manager = CWorkStationManager::Instance();
    for (const CmsStation& station : list->station_list) {
        INVENTORY_LOG_INFO("Method %d Station [Workstationid: %d][name: %s]", station.method,
                           static_cast<int>(station.workstation_id), station.workstation_name.c_str());
        switch (station.method) {
            case RECORD_METHOD_ADD:
                manager.CreateWorkStation(station);
                break;
            case RECORD_METHOD_MODIFY:
                manager.ModifyWorkStation(station);
                break;
            case RECORD_METHOD_DELETE:
                manager.DeleteWorkStation(station.workstation_id);
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace Inventory
