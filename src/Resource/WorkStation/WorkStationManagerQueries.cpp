// The work-station manager's answers on areas, elements, camera numbers and
// devices: each is asked of the store that holds the data.

#include <algorithm>
#include <utility>

#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {

static CElementManagerInner& ElementStore() { return CElementManagerInner::Instance(); }
static CAreaManager& Areas() { return CAreaManager::Instance(); }

// Asks `list` of the area with that id; false, `out` untouched, when the
// area is not held.
template <typename Kind, typename List>
bool ListOfArea(ID area, std::vector<Wren::Base::CScopedRefptr<Kind>>& out, bool deep, List list) {
    const CArea::Ref held = Areas().FindAreaByID(area);
    if (!held) {
        return false;
    }
    return ((*held).*list)(out, deep);
}

}  // namespace details

using details::Areas;
using details::ElementStore;

// --- Areas ------------------------------------------------------------------------

bool CWorkStationManager::GetAllAreas(ID site, QueryList<CArea>& out) const {
    return Areas().GetAllAreas(out, site);
}

CWorkStationManager::QueryRef<CArea> CWorkStationManager::FindAreaByID(ID area) const {
    return Areas().FindAreaByID(area);
}

CWorkStationManager::QueryRef<CArea> CWorkStationManager::FindAreaByID(ID /*site*/, ID area) const {
    return FindAreaByID(area);
}

bool CWorkStationManager::FilterEmptyArea(ID /*site*/, ID area, const std::shared_ptr<CFilterAreaParam>& filter) const {
    const CArea::Ref held = Areas().FindAreaByID(area);
    return held ? held->FilterEmptyArea(filter) : true;
}

void CWorkStationManager::GetAreasByParent(QueryList<CArea>& out, ID site, ID parent, bool deep) const {
    if (parent == 0 || parent == INVALID_ID) {
        if (deep) {
            Areas().GetAllAreas(out, site);
        } else {
            Areas().GetAllNoParentsAreas(out, site);
        }
        return;
    }
    const CArea::Ref held = Areas().FindAreaByID(parent);
    if (held) {
        held->GetAllChildAreas(out, deep);
    }
}

bool CWorkStationManager::GetTopAreas(ID site, std::vector<std::pair<ID, ID>>& out) const {
    std::vector<ID> sites;
    if (site != INVALID_ID) {
        sites.push_back(site);
    } else {
        // The host site (id 0) first, then the remote sites ascending; each
        // read takes the site lock shared and releases it before the area
        // manager is asked.
        if (GetHostWorkStation()) {
            sites.push_back(kHostWorkstationID);
        }
        std::vector<WorkStationRef> remote;
        GetRemoteWorkStations(remote);
        for (const WorkStationRef& station : remote) {
            sites.push_back(station->GetID());
        }
    }
    for (ID each : sites) {
        std::vector<TopAreaStruct> tops;
        Areas().GetTopAreas(each, tops);
        for (const TopAreaStruct& top : tops) {
            out.emplace_back(top.id, top.parent_id);
        }
    }
    return true;
}

// --- Elements of one area -------------------------------------------------------

bool CWorkStationManager::GetCameraElementByAreaID(ID area, QueryList<CCameraElement>& out, bool deep) const {
    return details::ListOfArea(area, out, deep, &CArea::GetCamerasOfCurrentArea);
}

bool CWorkStationManager::GetDoorElementByAreaID(ID area, QueryList<CDoorElement>& out, bool deep) const {
    return details::ListOfArea(area, out, deep, &CArea::GetDoorStructOfCurrentArea);
}

bool CWorkStationManager::GetRadarElementByAreaID(ID area, QueryList<CRadarElement>& out, bool deep) const {
    return details::ListOfArea(area, out, deep, &CArea::GetAllRadarElements);
}

bool CWorkStationManager::GetElevatorElementByAreaID(ID area, QueryList<CElevatorElement>& out, bool deep) const {
    return details::ListOfArea(area, out, deep, &CArea::GetAllElevatorElements);
}

bool CWorkStationManager::GetThirdPartyElementByAreaID(ID area, QueryList<CThirdPartyElement>& out,
                                                       bool deep) const {
    return details::ListOfArea(area, out, deep, &CArea::GetAllThirdPartyElements);
}

bool CWorkStationManager::GetAllEmapElementByAreaID(QueryList<CEmapElement>& out, ID area, bool deep) const {
    return details::ListOfArea(area, out, deep, &CArea::GetAllEmapElements);
}

bool CWorkStationManager::GetAlarmInputElementByAreaID(ID area, QueryList<CAlarmInputElement>& out, bool deep,
                                                       bool keepBoundInputs) const {
    const CArea::Ref held = Areas().FindAreaByID(area);
    if (!held) {
        return false;
    }
    out.clear();
    held->GetAllAlarmInputElements(out, deep);
    if (!keepBoundInputs) {
        // An input bound to a sub-system of an alarm host is armed through
        // the host, not on its own.
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const QueryRef<CAlarmInputElement>& input) {
                                     return input->GetRelatedAlarmHostArm() != INVALID_ID;
                                 }),
                  out.end());
    }
    return true;
}

// --- The element store's answers ----------------------------------------------------

bool CWorkStationManager::GetAllCameraElements(ID site, QueryList<CCameraElement>& out) const {
    return ElementStore().GetAllCameraElements(site, out);
}

CWorkStationManager::QueryRef<CCameraElement> CWorkStationManager::FindCameraElementByID(ID id) const {
    return ElementStore().FindCameraElementByID(id);
}

CWorkStationManager::QueryRef<CCameraElement> CWorkStationManager::FindCameraElementByCameraNo(
    ID site, std::uint32_t cameraNo) const {
    return ElementStore().FindCameraElementByCameraNo(site, cameraNo);
}

CWorkStationManager::QueryRef<CCameraElement> CWorkStationManager::FindCameraElementByPhysicsID(ID site,
                                                                                              ID physicsID) const {
    return ElementStore().FindCameraElementByPhysicsID(site, physicsID);
}

CWorkStationManager::QueryRef<CCameraElement> CWorkStationManager::FindCameraElementByDeviceIDAndCameraNo(
    ID site, ID device, std::uint32_t cameraNo) const {
    return ElementStore().FindCameraElementByDeviceIDAndCameraNo(site, device, cameraNo);
}

bool CWorkStationManager::GetCameraElementByEncodeDeviceID(ID site, ID device, QueryList<CCameraElement>& out) const {
    return ElementStore().GetCameraElementByEncodeDeviceID(site, device, out);
}

void CWorkStationManager::GetAllAlarmInputElements(ID site, QueryList<CAlarmInputElement>& out) const {
    ElementStore().GetAllAlarmInputElements(site, out);
}

CWorkStationManager::QueryRef<CAlarmInputElement> CWorkStationManager::FindAlarmInputElementByID(ID id) const {
    return ElementStore().FindAlarmInputElementByID(id);
}

CWorkStationManager::QueryRef<CAlarmInputElement> CWorkStationManager::FindAlarmInputElementByPhysicsID(
    ID physicsID) {
    return ElementStore().FindAlarmInputElementByPhysicsID(physicsID);
}

CWorkStationManager::QueryRef<CDoorElement> CWorkStationManager::FindDoorElementByID(ID id) const {
    return ElementStore().FindDoorElementByID(id);
}

void CWorkStationManager::GetDoorElementByAccessControlDeviceID(ID device, QueryList<CDoorElement>& out) const {
    ElementStore().GetDoorElementByAccessControlDeviceID(device, out);
}

void CWorkStationManager::GetAllDoorElements(ID site, QueryList<CDoorElement>& out) const {
    ElementStore().GetAllDoorElements(site, out);
}

void CWorkStationManager::GetAllRadarElements(ID site, QueryList<CRadarElement>& out) const {
    ElementStore().GetAllRadarElements(site, out);
}

CWorkStationManager::QueryRef<CRadarElement> CWorkStationManager::FindRadarElementByID(ID id) const {
    return ElementStore().FindRadarElementByID(id);
}

CWorkStationManager::QueryRef<CRadarElement> CWorkStationManager::FindRadarElementByDeviceID(ID device) const {
    return ElementStore().FindRadarElementByDeviceID(device);
}

void CWorkStationManager::GetAllElevatorElements(ID site, QueryList<CElevatorElement>& out) const {
    ElementStore().GetAllElevatorElements(site, out);
}

CWorkStationManager::QueryRef<CElevatorElement> CWorkStationManager::FindElevatorElementByID(ID id) const {
    return ElementStore().FindElevatorElementByID(id);
}

CWorkStationManager::QueryRef<CFloorElement> CWorkStationManager::FindFloorElementByID(ID id) const {
    return ElementStore().FindFloorElementByID(id);
}

void CWorkStationManager::GetAllThirdPartyElements(ID site, QueryList<CThirdPartyElement>& out) const {
    ElementStore().GetAllThirdPartyElements(site, out);
}

CWorkStationManager::QueryRef<CThirdPartyElement> CWorkStationManager::FindThirdPartyElementByID(ID id) const {
    return ElementStore().FindThirdPartyElementByID(id);
}

CWorkStationManager::QueryRef<CThirdPartyElement> CWorkStationManager::FindThirdPartyElementByGUID(
    std::string guid) const {
    return ElementStore().FindThirdPartyElementByGUID(std::move(guid));
}

CWorkStationManager::QueryRef<CEmapElement> CWorkStationManager::FindEmapElementByID(ID site, ID emap) const {
    return ElementStore().FindEmapElementByID(site, emap);
}

void CWorkStationManager::GetAllEmapElements(QueryList<CEmapElement>& out, ID site) const {
    ElementStore().GetAllEmapElements(out, site);
}

// --- Camera numbers, playback limits, devices ----------------------------------------

void CWorkStationManager::SwitchCameraElementIDToCameraNo(std::vector<unsigned int>& out,
                                                          const std::vector<unsigned int>& cameras,
                                                          ID /*site*/) const {
    out.clear();
    out.reserve(cameras.size());
    for (unsigned int id : cameras) {
        const QueryRef<CCameraElement> camera = FindCameraElementByID(id);
        if (camera) {
            out.push_back(camera->GetCameraNo());
        }
    }
}

unsigned int CWorkStationManager::SwitchCameraElementIDToCameraNo(ID camera) const {
    const QueryRef<CCameraElement> held = FindCameraElementByID(camera);
    return held ? held->GetCameraNo() : INVALID_ID;
}

ID CWorkStationManager::SwitchCameraNoToCameraElementID(ID site, unsigned int cameraNo) const {
    const QueryRef<CCameraElement> held = FindCameraElementByCameraNo(site, cameraNo);
    return held ? held->GetID() : INVALID_ID;
}

void CWorkStationManager::SetCameraPlaybackLimit(ID camera, int limit) {
    const QueryRef<CCameraElement> held = FindCameraElementByID(camera);
    if (held) {
        held->SetPlaybackLimitTime(limit);
    }
}

int CWorkStationManager::GetCameraPlaybackLimit(ID camera) const {
    const QueryRef<CCameraElement> held = FindCameraElementByID(camera);
    return held ? held->GetPlaybackLimitTime() : -1;
}

void CWorkStationManager::GetDockStationAbility(std::vector<std::uint32_t>& out, ID device) const {
    const CDevice::Ref held = CDeviceManager::Instance().FindDeviceByID(device);
    if (held) {
        held->GetAbility(out);
    }
}

}  // namespace Inventory
