#include "HeldKinds.h"

#include <vector>

#include "Download/ElementDownloadPlan.h"
#include "Inventory/Inventory.h"
#include "ModelSites.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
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

// The size of a kind's whole index (every site).
template <typename Element>
std::size_t CountIndex(void (Inventory::CElementManagerInner::*all)(Inventory::CElementManagerInner::RefMap<Element>&)
                           const) {
    Inventory::CElementManagerInner::RefMap<Element> elements;
    (Inventory::CElementManagerInner::Instance().*all)(elements);
    return elements.size();
}

std::size_t CountCameras() { return CountIndex(&Inventory::CElementManagerInner::GetAllCameraElements); }
std::size_t CountDoors() { return CountIndex(&Inventory::CElementManagerInner::GetAllDoorElements); }
std::size_t CountAlarmInputs() { return CountIndex(&Inventory::CElementManagerInner::GetAllAlarmInputElements); }
std::size_t CountElevators() { return CountIndex(&Inventory::CElementManagerInner::GetAllElevatorElements); }
std::size_t CountRadars() { return CountIndex(&Inventory::CElementManagerInner::GetAllRadarElements); }

std::size_t CountThirdPartyElements() {
    std::size_t total = 0;
    for (Inventory::ID site : ModelSites()) {
        Inventory::CElementManagerInner::RefList<Inventory::CThirdPartyElement> elements;
        Inventory::CElementManagerInner::Instance().GetAllThirdPartyElements(site, elements);
        total += elements.size();
    }
    return total;
}

// Every element code that has no kind of its own is held as other elements.
std::size_t CountOtherElements() {
    std::size_t total = 0;
    for (int code = 1000; code <= 2004; ++code) {
        const auto type = static_cast<comm_method::ResourceType>(code);
        switch (type) {
            case comm_method::RESOURCE_CAMERA:
            case comm_method::RESOURCE_DOOR:
            case comm_method::RESOURCE_ALARM_INPUT:
            case comm_method::RESOURCE_ELEVATOR:
            case comm_method::RESOURCE_RADAR:
            case comm_method::RESOURCE_AREA:
                continue;
            default:
                break;
        }
        if (Inventory::details::IsElementCode(type)) {
            Inventory::CElementManagerInner::RefList<Inventory::COtherElement> elements;
            Inventory::CElementManagerInner::Instance().GetAllOtherElementByType(elements, type);
            total += elements.size();
        }
    }
    return total;
}

}  // namespace

void RequestElementKinds() {
    Inventory::SetDownloadResourceTypes({
        comm_method::RESOURCE_CAMERA,
        comm_method::RESOURCE_DOOR,
        comm_method::RESOURCE_ALARM_INPUT,
        comm_method::RESOURCE_ELEVATOR,
        comm_method::RESOURCE_RADAR,
        comm_method::RESOURCE_THIRD_PARTY_ELEMENT,
        comm_method::RESOURCE_OTHER_ELEMENT_1026,
        comm_method::RESOURCE_OTHER_ELEMENT_1027,
        comm_method::RESOURCE_OTHER_ELEMENT_1033,
        comm_method::RESOURCE_OTHER_ELEMENT_2004,
    });
}

// A kind joins the summary with one entry here once its manager holds it.
const std::vector<HeldKindStruct>& HeldKinds() {
    static const std::vector<HeldKindStruct> kinds = {
        {"sites", &CountSites},
        {"areas", &CountAreas},
        {"cameras", &CountCameras},
        {"doors", &CountDoors},
        {"alarm inputs", &CountAlarmInputs},
        {"elevators", &CountElevators},
        {"radars", &CountRadars},
        {"third-party elements", &CountThirdPartyElements},
        {"other elements", &CountOtherElements},
    };
    return kinds;
}

}  // namespace View
}  // namespace InventoryHost
