#include "WebSocket/CenterCameraStatusTask.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsResourceStatus.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/ServerManager.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WebSocket/ResourceStatusManager.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

namespace details {
namespace {

template <typename T>
using Ref = Wren::Base::CScopedRefptr<T>;

constexpr int kIntelligentServerType = 3004;
constexpr int kSiteType = 11001;

// The ids of one list text: "-1" is a present but empty list.
std::vector<unsigned int> ParseIdList(const std::string& text) {
    std::vector<unsigned int> ids;
    if (text != "-1") {
        Wren::Base::StringUtil::String2Array(text, ',', ids);
    }
    return ids;
}

// The state setters: elements report whether the state changed; devices,
// servers and sites do not record areas, so their answer is not needed.
inline bool ApplyOnline(CCameraElement& camera, bool online) { return camera.SetChannelConnectedStatus(online); }
template <typename Element>
bool ApplyOnline(Element& element, bool online) {
    return element.SetOnlineStatus(online);
}
inline bool ApplyOnline(CDevice& device, bool online) {
    device.SetOnlineStatus(online);
    return false;
}
inline bool ApplyOnline(CIntelligentServer& server, bool online) {
    server.SetOnlineStatus(online);
    return false;
}
inline bool ApplyOnline(CWorkStation& site, bool online) {
    site.SetNetworkStatus(online);
    return false;
}

template <typename Entity>
Entity& Deref(const Ref<Entity>& ref) {
    return *ref;
}
template <typename Entity>
Entity& Deref(const std::pair<const ID, Ref<Entity>>& entry) {
    return *entry.second;
}

// One list to apply: the listed ids, their set when the list is complete
// (null otherwise), the listed state, and the areas of changed elements.
struct ListApplyStruct {
    const std::vector<unsigned int>& ids;
    const std::set<unsigned int>* complete;
    bool online;
    std::set<unsigned int>& changedAreas;
};

// Applies one kind's list: the listed state to each listed id found, and,
// when the list is complete, the opposite state to every resource of the
// kind not in it. Elements whose state changed add their area.
template <typename Entity, typename Find, typename ListAll>
void ApplyKind(const ListApplyStruct& list, Find find, ListAll listAll) {
    const auto apply = [&](Entity& entity, bool state) {  // `list` only for elements
        if (ApplyOnline(entity, state)) {
            if constexpr (std::is_base_of_v<CElement, Entity>) {
                list.changedAreas.insert(entity.GetAreaID());
            }
        }
    };
    for (unsigned int id : list.ids) {
        if (Ref<Entity> found = find(id)) {
            apply(*found, list.online);
        }
    }
    if (list.complete == nullptr) {
        return;
    }
    for (const auto& item : listAll()) {
        Entity& entity = Deref(item);
        if (list.complete->count(entity.GetID()) == 0) {
            apply(entity, !list.online);
        }
    }
}

// An element kind with an index of its own in the store.
template <typename Kind>
void ApplyStoreKind(const ListApplyStruct& list, CElementManagerInner::Ref<Kind> (CElementManagerInner::*find)(ID) const,
                    void (CElementManagerInner::*listAll)(CElementManagerInner::RefMap<Kind>&) const) {
    CElementManagerInner& store = CElementManagerInner::Instance();
    ApplyKind<Kind>(
        list, [&store, find](ID id) { return (store.*find)(id); },
        [&store, listAll] {
            CElementManagerInner::RefMap<Kind> out;
            (store.*listAll)(out);
            return out;
        });
}

bool IsDeviceType(int type) { return type >= 2000 && type <= 2999 && type != 2004; }
bool IsElementType(int type) { return (type >= 1000 && type <= 1999) || type == 2004; }

void ApplyType(int type, const ListApplyStruct& list) {
    using Store = CElementManagerInner;
    const auto code = static_cast<comm_method::ResourceType>(type);
    switch (type) {
        case comm_method::RESOURCE_CAMERA:
            return ApplyStoreKind<CCameraElement>(list, &Store::FindCameraElementByID, &Store::GetAllCameraElements);
        case comm_method::RESOURCE_DOOR:
            return ApplyStoreKind<CDoorElement>(list, &Store::FindDoorElementByID, &Store::GetAllDoorElements);
        case comm_method::RESOURCE_ALARM_INPUT:
            return ApplyStoreKind<CAlarmInputElement>(list, &Store::FindAlarmInputElementByID,
                                                      &Store::GetAllAlarmInputElements);
        case comm_method::RESOURCE_ELEVATOR:
            return ApplyStoreKind<CElevatorElement>(list, &Store::FindElevatorElementByID,
                                                    &Store::GetAllElevatorElements);
        case comm_method::RESOURCE_RADAR:
            return ApplyStoreKind<CRadarElement>(list, &Store::FindRadarElementByID, &Store::GetAllRadarElements);
        case kIntelligentServerType: {
            CServerManager& servers = CServerManager::Instance();
            return ApplyKind<CIntelligentServer>(
                list, [&servers](ID id) { return servers.FindIntelligentServerByID(id); },
                [&servers] {
                    std::map<ID, Ref<CIntelligentServer>> out;
                    servers.GetAllIntelligentServers(out);
                    return out;
                });
        }
        case kSiteType: {
            CWorkStationManager& sites = CWorkStationManager::Instance();
            return ApplyKind<CWorkStation>(
                list, [&sites](ID id) { return sites.FindWorkStationByID(id); },
                [&sites] {
                    std::vector<Ref<CWorkStation>> out;
                    sites.GetAllWorkStations(out);
                    return out;
                });
        }
        default:
            break;
    }
    if (IsDeviceType(type)) {
        CDeviceManager& devices = CDeviceManager::Instance();
        ApplyKind<CDevice>(
            list, [&devices](ID id) { return devices.FindDeviceByID(id); },
            [&devices, code] {
                std::vector<Ref<CDevice>> out;
                devices.GetAllDeviceByType(out, code);
                return out;
            });
    } else if (IsElementType(type)) {
        // Every other element code (1004, 1010, 2004 among them).
        CElementManagerInner& store = CElementManagerInner::Instance();
        ApplyKind<COtherElement>(
            list, [&store](ID id) { return store.FindOtherElementByID(id); },
            [&store, code] {
                CElementManagerInner::RefList<COtherElement> out;
                store.GetAllOtherElementByType(out, code);
                return out;
            });
    }
}

}  // namespace
}  // namespace details

void CCenterCameraStatusTask::ProcessStatusInfo(std::set<unsigned int>& changed_areas,
                                                const std::map<int, std::string>& lists, bool online,
                                                unsigned int version) {
    for (const auto& [type, text] : lists) {
        if (text.empty()) {
            continue;
        }
        const std::vector<unsigned int> ids = details::ParseIdList(text);
        std::set<unsigned int> complete;
        const bool isComplete = version == kCompleteListsVersion;
        if (isComplete) {
            complete.insert(ids.begin(), ids.end());
        }
        details::ApplyType(type, {ids, isComplete ? &complete : nullptr, online, changed_areas});
    }
}

void SendCameraAreaUpdate(const std::set<ID>& changed_areas) {
    if (changed_areas.empty()) {
        return;
    }
    std::string message;
    CAreaManager::Instance().GetAreaSendMsg(message, {comm_method::RESOURCE_CAMERA}, changed_areas);
    CWorkStationManager::Instance().SendAreaUpdateFinish(message);
}

void CCenterCameraStatusTask::Exec() {
    CResourceStatusManager& manager = CResourceStatusManager::Instance();
    CmsResourceStatusVersion result;
    if (!CmsResourceStatusVersion::GetCmsResourceStatusVersion(result, manager.GetCenterVersion())) {
        return;
    }
    manager.SetCenterVersion(static_cast<std::uint32_t>(result.global_version));
    const auto sentVersion = static_cast<unsigned int>(result.client_version);
    std::set<unsigned int> changedAreas;
    ProcessStatusInfo(changedAreas, result.online_ids, true, sentVersion);
    ProcessStatusInfo(changedAreas, result.offline_ids, false, sentVersion);
    SendCameraAreaUpdate(changedAreas);
}

void CRemoteCameraStatusTask::Exec() {
    CmsCameraElementNetworkStatus result;
    if (!CmsCameraElementNetworkStatus::GetCmsCameraElementNetworkStatus(result)) {
        return;
    }
    CElementManagerInner& store = CElementManagerInner::Instance();
    for (const auto& [camera, connected] : result.camera_connected) {
        if (auto found = store.FindCameraElementByID(camera)) {
            found->SetChannelConnectedStatus(connected);
        }
    }
    CAreaManager& areas = CAreaManager::Instance();
    for (const auto& [area, counts] : result.area_counts) {
        if (auto found = areas.FindAreaByID(area)) {
            found->SetElementCount(counts, false);
        }
    }
}

}  // namespace Inventory
