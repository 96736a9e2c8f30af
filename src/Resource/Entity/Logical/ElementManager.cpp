#include "Resource/Entity/Logical/ElementManager.h"

#include <utility>

#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace Inventory {

namespace details {

// Every lookup reaches the store through its singleton accessor.
static CElementManagerInner& Store() { return CElementManagerInner::Instance(); }

}  // namespace details

using details::Store;

CElementManager::~CElementManager() {
    // Queued notices read nothing of the facade but its observers: deliver
    // what is queued (bounded, since the loop may be gone at exit), then
    // revoke the rest so none runs on a destroyed facade.
    WaitForPendingNotices();
    RevokeNotices();
}

// --- Finds ----------------------------------------------------------------------

CElementManager::Ref<CElement> CElementManager::FindElementByID(ID id) const {
    return Store().FindElementByID(id);
}

CElementManager::Ref<CCameraElement> CElementManager::FindCameraElementByID(ID id) const {
    return Store().FindCameraElementByID(id);
}

CElementManager::Ref<CCameraElement> CElementManager::FindCameraElementByPhysicsID(ID site, ID physicsID) const {
    return Store().FindCameraElementByPhysicsID(site, physicsID);
}

CElementManager::Ref<CCameraElement> CElementManager::FindCameraElementByCameraNo(ID site,
                                                                                   std::uint32_t cameraNo) const {
    return Store().FindCameraElementByCameraNo(site, cameraNo);
}

CElementManager::Ref<CCameraElement> CElementManager::FindCameraElementByDeviceIDAndCameraNo(
    ID site, ID device, std::uint32_t cameraNo) const {
    return Store().FindCameraElementByDeviceIDAndCameraNo(site, device, cameraNo);
}

CElementManager::Ref<CCameraElement> CElementManager::FindCameraElementByDeviceIDAndOPCALNo(
    ID site, ID device, std::uint32_t opcalNo) const {
    return Store().FindCameraElementByDeviceIDAndOPCALNo(site, device, opcalNo);
}

CElementManager::Ref<CRadarElement> CElementManager::FindRadarElementByID(ID id) const {
    return Store().FindRadarElementByID(id);
}

CElementManager::Ref<CRadarElement> CElementManager::FindRadarElementByRadarNo(ID site, std::uint32_t radarNo) const {
    return Store().FindRadarElementByRadarNo(site, radarNo);
}

CElementManager::Ref<CRadarElement> CElementManager::FindRadarElementByDeviceID(ID device) const {
    return Store().FindRadarElementByDeviceID(device);
}

CElementManager::Ref<CElevatorElement> CElementManager::FindElevatorElementByID(ID id) const {
    return Store().FindElevatorElementByID(id);
}

CElementManager::Ref<CElevatorElement> CElementManager::FindElevatorElementByElevatorNo(
    ID site, std::uint32_t elevatorNo) const {
    return Store().FindElevatorElementByElevatorNo(site, elevatorNo);
}

CElementManager::Ref<CThirdPartyElement> CElementManager::FindThirdPartyElementByID(ID id) const {
    return Store().FindThirdPartyElementByID(id);
}

CElementManager::Ref<CThirdPartyElement> CElementManager::FindThirdPartyElementByThirdPartyNo(
    ID site, std::uint32_t thirdPartyNo) const {
    return Store().FindThirdPartyElementByThirdPartyNo(site, thirdPartyNo);
}

CElementManager::Ref<CThirdPartyElement> CElementManager::FindThirdPartyElementByGUID(std::string guid) const {
    return Store().FindThirdPartyElementByGUID(std::move(guid));
}

CElementManager::Ref<CAlarmInputElement> CElementManager::FindAlarmInputElementByID(ID id) const {
    return Store().FindAlarmInputElementByID(id);
}

CElementManager::Ref<CAlarmInputElement> CElementManager::FindAlarmInputElementByAlarmInputNo(
    ID site, std::uint32_t alarmInputNo) const {
    return Store().FindAlarmInputElementByAlarmInputNo(site, alarmInputNo);
}

CElementManager::Ref<CAlarmInputElement> CElementManager::FindAlarmInputElementByPhysicsID(ID physicsID) const {
    return Store().FindAlarmInputElementByPhysicsID(physicsID);
}

CElementManager::Ref<COtherElement> CElementManager::FindOtherElementByID(ID id) const {
    return Store().FindOtherElementByID(id);
}

CElementManager::Ref<COtherElement> CElementManager::FindOtherElementByOtherNo(ID site, std::uint32_t otherNo) const {
    return Store().FindOtherElementByOtherNo(site, otherNo);
}

CElementManager::Ref<CDoorElement> CElementManager::FindDoorElementByID(ID id) const {
    return Store().FindDoorElementByID(id);
}

CElementManager::Ref<CDoorElement> CElementManager::FindDoorElementByDoorNo(ID site, std::uint32_t doorNo) const {
    return Store().FindDoorElementByDoorNo(site, doorNo);
}

CElementManager::Ref<CEmapElement> CElementManager::FindEmapElementByID(ID site, ID emap) const {
    return Store().FindEmapElementByID(site, emap);
}

// --- Lists ------------------------------------------------------------------------

bool CElementManager::GetAllCameraElements(ID site, RefList<CCameraElement>& out) const {
    return Store().GetAllCameraElements(site, out);
}

bool CElementManager::GetCameraElementByEncodeDeviceID(ID site, ID device, RefList<CCameraElement>& out) const {
    return Store().GetCameraElementByEncodeDeviceID(site, device, out);
}

void CElementManager::GetAllRadarElements(ID site, RefList<CRadarElement>& out) const {
    Store().GetAllRadarElements(site, out);
}

void CElementManager::GetAllElevatorElements(ID site, RefList<CElevatorElement>& out) const {
    Store().GetAllElevatorElements(site, out);
}

void CElementManager::GetAllThirdPartyElements(ID site, RefList<CThirdPartyElement>& out) const {
    Store().GetAllThirdPartyElements(site, out);
}

void CElementManager::GetAllAlarmInputElements(ID site, RefList<CAlarmInputElement>& out) const {
    Store().GetAllAlarmInputElements(site, out);
}

void CElementManager::GetAllDoorElements(ID site, RefList<CDoorElement>& out) const {
    Store().GetAllDoorElements(site, out);
}

void CElementManager::GetAllOtherElementByType(RefList<COtherElement>& out, comm_method::ResourceType type) const {
    Store().GetAllOtherElementByType(out, type);
}

void CElementManager::GetDoorElementByAccessControlDeviceID(ID device, RefList<CDoorElement>& out) const {
    Store().GetDoorElementByAccessControlDeviceID(device, out);
}

void CElementManager::GetAllEmapElements(RefList<CEmapElement>& out, ID site) const {
    Store().GetAllEmapElements(out, site);
}

bool CElementManager::GetOtherElementByDeviceID(RefList<COtherElement>& out, ID device,
                                                comm_method::ResourceType type) const {
    return Store().GetOtherElementByDeviceID(out, device, type);
}

void CElementManager::GetOtherElementByAreaID(RefList<COtherElement>& out, ID area, comm_method::ResourceType type,
                                              bool deep) const {
    const auto held = CAreaManager::Instance().FindAreaByID(area);
    if (held) {
        held->GetAllOtherElementsByType(out, type, deep);
    }
}

void CElementManager::GetElementsInArea(const std::shared_ptr<CReqElementsInArea>& request,
                                        RefList<CElement>& out) const {
    if (request) {
        Store().GetElementsInArea(*request->GetDataPtr(), out);
    }
}

bool CElementManager::IsElementExist(const comm_method::ResourceType& type,
                                     std::shared_ptr<CDownloadLogicalResource>& request) const {
    return Store().IsElementExist(type, request);
}

bool CElementManager::GetAreaNameByID(ID area, std::string& name) const { return Store().GetAreaNameByID(area, name); }

// --- Names --------------------------------------------------------------------------

std::string CElementManager::GetElementName(ID id) const {
    const auto element = FindElementByID(id);
    return element ? element->GetName() : std::string();
}

std::string CElementManager::GetDoorElementName(ID id) const { return GetElementName(id); }
std::string CElementManager::GetCameraElementName(ID id) const { return GetElementName(id); }
std::string CElementManager::GetAlarmInputElementName(ID id) const { return GetElementName(id); }
std::string CElementManager::GetElevatorElementName(ID id) const { return GetElementName(id); }

// --- Requests ------------------------------------------------------------------------

// --- Cameras on demand, serial numbers, abilities and attributes; maps -------------------

bool CElementManager::DownloadCameraElementEIT(const std::set<ID>& ids, ID site, bool byNumber) const {
    return Store().DownloadCameraElementEIT(ids, site, byNumber);
}

bool CElementManager::DownloadCameraElementByViewEIT(ID view) const { return Store().DownloadCameraElementByViewEIT(view); }

bool CElementManager::DownloadCameraElementFilterEIT(RefList<CCameraElement>& out,
                                                     const std::shared_ptr<CFilterElementParam>& filter) const {
    return Store().DownloadCameraElementFilterEIT(out, filter);
}

void CElementManager::GetAbilityCameras(RefList<CCameraElement>& out, int ability) const {
    Store().GetAbilityCameras(out, ability);
}

std::map<int, CElementManager::RefList<CCameraElement>> CElementManager::ClassifyCameraIDByAbility(
    const std::vector<ResourceKey>& keys) const {
    return Store().ClassifyCameraIDByAbility(keys);
}

std::map<CBodyAttribute::BodyAttrType, std::vector<std::int32_t>> CElementManager::GetPersonAttributeFromCamera(
    const std::vector<ResourceKey>& keys) const {
    return Store().GetPersonAttributeFromCamera(keys);
}

std::map<CBodyAttribute::BodyAttrType, int> CElementManager::GetPersonAttributeSupport(
    const std::vector<ResourceKey>& keys) const {
    return Store().GetPersonAttributeSupport(keys);
}

std::map<CFaceAttribute::FaceAttrType, std::vector<std::int32_t>> CElementManager::GetFaceAttributeFromCamera(
    const std::vector<ResourceKey>& keys) const {
    return Store().GetFaceAttributeFromCamera(keys);
}

std::map<CFaceAttribute::FaceAttrType, int> CElementManager::GetFaceAttributeSupport(
    const std::vector<ResourceKey>& keys) const {
    return Store().GetFaceAttributeSupport(keys);
}

ID CElementManager::GetCameraIDBySerialNumber(std::uint32_t serial) const {
    return Store().GetCameraIDBySerialNumber(serial);
}

bool CElementManager::GetCameraIDBySerialNumber(ResourceKey& key, std::uint32_t serial) const {
    return Store().GetCameraIDBySerialNumber(key, serial);
}

bool CElementManager::IsResourceOnMap(comm_method::ResourceType type, ID resource) const {
    return Store().IsResourceOnMap(type, resource);
}

void CElementManager::GetAllSiteResource(RefList<CElement>& out, comm_method::ResourceType type,
                                         const std::shared_ptr<CFilterElementParam>& filter) const {
    Store().GetAllSiteResource(out, type, filter);
}

int CElementManager::GetCameraFisheyePlaceType(Wren::Base::Error::ErrorCode& error, unsigned int site,
                                               unsigned int camera) const {
    CmsGetFisheyePlaceType result;
    result.place_type = -1;
    CmsGetFisheyePlaceType::GetCmsGetFisheyePlaceType(result, site, camera);
    error = result.error_code;
    return result.place_type;
}

bool CElementManager::SynDownloadRadar(RefList<CRadarElement>& out, int& total, Wren::Base::Error::ErrorCode& error,
                                       const std::shared_ptr<CElementRequest>& request) const {
    return Store().RequestRadarByAreaId(out, total, error, request);
}

bool CElementManager::SynDownloadAlarmInput(RefList<CAlarmInputElement>& out, int& total,
                                            Wren::Base::Error::ErrorCode& error,
                                            const std::shared_ptr<CElementRequest>& request) const {
    return Store().RequestAlarmInputByAreaId(out, total, error, request);
}

// --- Notices ---------------------------------------------------------------------------

void CElementManager::NotifyObserversEIT(const CElementManagerObserver::Param& param) {
    // Our own handle keeps the record alive even if an observer drops its
    // copy of the notice.
    const CElementManagerObserver::Param notice = param;
    Notify(&CElementManagerObserver::UpdateElementManagerState, notice);
}

}  // namespace Inventory
