#include "HeldKinds.h"

#include <map>
#include <vector>

#include "Download/ElementDownloadPlan.h"
#include "Inventory/Inventory.h"
#include "ModelSites.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Material/MaterialManager.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/ServerManager.h"
#include "Resource/VideoResource/RecordSettingManage.h"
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

std::size_t CountEmaps() {
    std::size_t total = 0;
    for (Inventory::ID site : ModelSites()) {
        Inventory::CElementManagerInner::RefList<Inventory::CEmapElement> emaps;
        Inventory::CElementManagerInner::Instance().GetAllEmapElements(emaps, site);
        total += emaps.size();
    }
    return total;
}

// The central site's devices of every device kind the initial download takes.
std::size_t CountDevices() {
    std::size_t total = 0;
    for (comm_method::ResourceType type :
         {comm_method::RESOURCE_ENCODE_DEVICE, comm_method::RESOURCE_ACCESS_CONTROLLER, comm_method::RESOURCE_ALARM_HOST,
          comm_method::RESOURCE_ELEVATOR_CONTROLLER, comm_method::RESOURCE_VIDEO_INTERCOM,
          comm_method::RESOURCE_DEVICE_2020, comm_method::RESOURCE_DEVICE_2025}) {
        std::vector<Inventory::CDevice::Ref> devices;
        Inventory::CDeviceManager::Instance().GetAllDeviceByType(devices, type);
        total += devices.size();
    }
    return total;
}

// The size of a server manager's list.
template <typename Ref>
std::size_t CountServers(bool (Inventory::CServerManager::*all)(std::vector<Ref>&) const) {
    std::vector<Ref> servers;
    (Inventory::CServerManager::Instance().*all)(servers);
    return servers.size();
}

std::size_t CountRecordServers() { return CountServers(&Inventory::CServerManager::GetAllStorageServers); }
std::size_t CountStreamMediaServers() { return CountServers(&Inventory::CServerManager::GetAllStreamMediaServers); }
std::size_t CountAuditServers() { return CountServers(&Inventory::CServerManager::GetAllAuditSystemServers); }

std::size_t CountIntelligentServers() {
    std::map<Inventory::ID, Inventory::CServerManager::IntelligentServerRef> servers;
    Inventory::CServerManager::Instance().GetAllIntelligentServers(servers);
    return servers.size();
}

std::size_t CountIcons() {
    std::vector<Inventory::CMaterialManager::IconRef> icons;
    Inventory::CMaterialManager::Instance().GetAllIcons(icons);
    return icons.size();
}

std::size_t CountRecordSettings() { return Inventory::CRecordSettingManage::Instance().Count(); }
std::size_t CountDeployControlGroups() { return Inventory::CDeployControlGroupManage::Instance().Count(); }

}  // namespace

void RequestElementKinds() {
    // Everything the initial download can fetch, the areas first; cameras,
    // alarm inputs, hot spots and record settings come in all-download mode.
    Inventory::SetDownloadResourceTypes({
        comm_method::RESOURCE_AREA,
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
        comm_method::RESOURCE_AREA_CUSTOM_FIELD,
        comm_method::RESOURCE_EMAP,
        comm_method::RESOURCE_HOT_SPOT,
        comm_method::RESOURCE_ENCODE_DEVICE,
        comm_method::RESOURCE_ACCESS_CONTROLLER,
        comm_method::RESOURCE_ALARM_HOST,
        comm_method::RESOURCE_ELEVATOR_CONTROLLER,
        comm_method::RESOURCE_VIDEO_INTERCOM,
        comm_method::RESOURCE_RECORD_SERVER,
        comm_method::RESOURCE_INTELLIGENT_SERVER,
        comm_method::RESOURCE_ICON,
        comm_method::RESOURCE_RECORD_SETTING,
        comm_method::RESOURCE_DEPLOY_CONTROL_GROUP,
        comm_method::RESOURCE_PLATFORM_CONFIG,
        comm_method::RESOURCE_WEEK_SCHEDULE,
        comm_method::RESOURCE_MAP_CONFIG,
        comm_method::RESOURCE_WATER_MARK,
        comm_method::RESOURCE_VIEW_GROUP,
        comm_method::RESOURCE_VIEW,
        comm_method::RESOURCE_FAVORITES,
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
        {"e-maps", &CountEmaps},
        {"devices", &CountDevices},
        {"record servers", &CountRecordServers},
        {"stream-media servers", &CountStreamMediaServers},
        {"intelligent servers", &CountIntelligentServers},
        {"audit servers", &CountAuditServers},
        {"icons", &CountIcons},
        {"record settings", &CountRecordSettings},
        {"deploy-control groups", &CountDeployControlGroups},
    };
    return kinds;
}

}  // namespace View
}  // namespace InventoryHost
