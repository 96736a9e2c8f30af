#include "ModelSites.h"

#include <set>

#include "Resource/WorkStation/WorkStationManager.h"

namespace InventoryHost {
namespace View {

std::vector<Inventory::ID> ModelSites() {
    std::set<Inventory::ID> sites = {Inventory::kHostWorkstationID};
    std::vector<Inventory::CWorkStationManager::WorkStationRef> stations;
    Inventory::CWorkStationManager::Instance().GetAllWorkStations(stations);
    for (const auto& station : stations) {
        if (station) {
            sites.insert(station->GetWorkStationID());
        }
    }
    return {sites.begin(), sites.end()};
}

}  // namespace View
}  // namespace InventoryHost
