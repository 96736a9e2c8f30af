#include "HeldKinds.h"

#include <vector>

#include "ModelSites.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace InventoryHost {
namespace View {

namespace {

std::size_t CountSites() {
    std::vector<Inventory::CWorkStationManager::WorkStationRef> stations;
    Inventory::CWorkStationManager::Instance().GetAllWorkStations(stations);
    return stations.size();
}

std::size_t CountAreas() {
    std::size_t total = 0;
    for (Inventory::ID site : ModelSites()) {
        total += Inventory::CAreaManager::Instance().GetAreaTotalNum(site);
    }
    return total;
}

}  // namespace

// A kind joins the summary with one entry here once its manager holds it.
const std::vector<HeldKindStruct>& HeldKinds() {
    static const std::vector<HeldKindStruct> kinds = {
        {"sites", &CountSites},
        {"areas", &CountAreas},
    };
    return kinds;
}

}  // namespace View
}  // namespace InventoryHost
