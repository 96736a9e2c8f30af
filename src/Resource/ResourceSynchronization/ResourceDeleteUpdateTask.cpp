#include <map>
#include <string>
#include <vector>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ResourceSynchronization/PushedMessage.h"
#include "Resource/ResourceSynchronization/UpdateTasks.h"

namespace Inventory {

namespace details {
namespace {

using IdList = std::vector<ID>;

// The deleted resources of one message, sorted by kind in message order
// (repeated ids kept).
struct DeletedResourcesStruct {
    std::map<ID, IdList> devices;  // site -> device ids the device manager holds
    IdList cameras, doors, alarm_inputs, elevators, radars, third_party;
    std::map<comm_method::ResourceType, IdList> others;

    void Add(int type, ID id, ID site) {
        switch (type) {
            case comm_method::RESOURCE_CAMERA: cameras.push_back(id); return;
            case comm_method::RESOURCE_DOOR: doors.push_back(id); return;
            case comm_method::RESOURCE_ALARM_INPUT: alarm_inputs.push_back(id); return;
            case comm_method::RESOURCE_ELEVATOR: elevators.push_back(id); return;
            case comm_method::RESOURCE_RADAR: radars.push_back(id); return;
            case comm_method::RESOURCE_THIRD_PARTY_ELEMENT: third_party.push_back(id); return;
            case comm_method::RESOURCE_OTHER_ELEMENT_2004:
                others[comm_method::RESOURCE_OTHER_ELEMENT_2004].push_back(id);
                return;
            default:
                break;
        }
        if (type >= 2000 && type <= 2999) {
            if (CDeviceManager::Instance().FindDeviceBySiteIDAndDevice(site, id)) {
                devices[site].push_back(id);
            }
        } else if (type >= 1000 && type <= 1999) {
            others[static_cast<comm_method::ResourceType>(type)].push_back(id);
        }
    }
};

using BatchDelete = bool (CElementManagerInner::*)(const IdList&, AreaCountChanges&);

}  // namespace
}  // namespace details

void CResourceDeleteUpdateTask::Exec() {
    details::CPushedMessage message(RawMessage(), "CResourceDeleteUpdateTask");
    if (!message.Parsed()) {
        return;
    }
    const std::string list = "/DeletedResource";
    const int count = message.Count(list);
    if (count < 1) {
        return;
    }
    details::DeletedResourcesStruct deleted;
    for (int i = 1; i <= count; ++i) {
        const std::string item = details::Item(list, i) + "/";
        deleted.Add(message.Int(item + "ResourceType"), static_cast<ID>(message.Int(item + "ID")),
                    static_cast<ID>(message.Int(item + "SiteID")));
    }

    // Devices first, then the elements kind by kind, then the area counts.
    for (const auto& [site, ids] : deleted.devices) {
        CDeviceManager::Instance().BatchDeleteDevice(ids, site);
    }
    CElementManagerInner& store = CElementManagerInner::Instance();
    AreaCountChanges changes;
    const std::pair<const details::IdList*, details::BatchDelete> batches[] = {
        {&deleted.cameras, &CElementManagerInner::BatchDeleteCameraElements},
        {&deleted.doors, &CElementManagerInner::BatchDeleteDoorElements},
        {&deleted.alarm_inputs, &CElementManagerInner::BatchDeleteAlarmInputElements},
        {&deleted.elevators, &CElementManagerInner::BatchDeleteElevatorElements},
        {&deleted.radars, &CElementManagerInner::BatchDeleteRadarElements},
        {&deleted.third_party, &CElementManagerInner::BatchDeleteThirdPartyElements},
    };
    for (const auto& [ids, batchDelete] : batches) {
        if (!ids->empty()) {
            (store.*batchDelete)(*ids, changes);
        }
    }
    if (!deleted.others.empty()) {
        store.BatchDeleteOtherElements(deleted.others, changes);
    }
    CAreaManager& areas = CAreaManager::Instance();
    for (const auto& [areaId, counts] : changes) {
        if (auto area = areas.FindAreaByID(areaId)) {
            area->SetElementCount(counts, true);
        }
    }
}

}  // namespace Inventory
