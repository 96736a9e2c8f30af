// The element store: lifecycle, finds, lists, the presence test and the
// area requests. Creation is in ElementManagerInnerCreate.cpp, deletion and
// area membership in ElementManagerInnerDelete.cpp, e-maps in
// ElementManagerInnerEmap.cpp.

#include "Resource/Entity/Logical/ElementManagerInner.h"

#include <set>
#include <tuple>
#include <utility>

#include <boost/thread/locks.hpp>

#include "Keystone/DestroyEntityTask.h"
#include "Resource/DeviceManager.h"
#include "Resource/Entity/Logical/ElementManager.h"
#include "Resource/Entity/Logical/ElementStore.h"
#include "Resource/Entity/Logical/InnerCameraManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {

void QueueElementNotice(std::int32_t state, ID site, ID element, comm_method::ResourceType type) {
    // The parameter lives in the task that carries it: one allocation.
    CElementManager::Instance().AddInPlaceToNotifyQueue<CElementNoticeInPlace>(static_cast<NoticeState>(state),
                                                                               site, element, type);
}

namespace {

template <typename Kind>
using Ref = Wren::Base::CScopedRefptr<Kind>;

// Hands each element to a delayed destroy task on the notification loop, so
// that notices already queued for it still find it alive.
template <typename Kind>
void ReleaseLate(std::vector<Ref<Kind>> elements) {
    for (Ref<Kind>& element : elements) {
        Keystone::PostDestroyEntity(std::move(element));
    }
}

// Whether the elements of the type of that device (or of the whole site)
// were downloaded.
bool ElementsOfDeviceDownloaded(comm_method::ResourceType type, std::int32_t site, std::int32_t device) {
    return CDeviceManager::Instance().IsElementInDeviceDownload(type, static_cast<ID>(site), static_cast<ID>(device));
}

// Whether the in-camera data the request asks for is cached fresh for the
// camera. Every asked entry must be fresh: one stale entry makes the camera
// missing, so that its download fetches what the caller will read.
bool InCameraDataCached(ID camera, const DownloadLogicalResource& request) {
    const CInnerCameraManager& cache = CInnerCameraManager::Instance();
    for (const ResourceTypeInCamera kind : request.inner_camera_type) {
        // A value that names no in-camera kind asks for nothing.
        if (!cache.IsFresh(camera, kind, request.rule_kind).value_or(true)) {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace details

using details::FindByID;

CElementManagerInner::CElementManagerInner() : m_store(std::make_unique<details::ElementStoreData>()) {}

CElementManagerInner::~CElementManagerInner() = default;

// ---- Lifecycle -------------------------------------------------------------------

void CElementManagerInner::InitManager() {
    m_initialised.store(true);
    m_stopping.store(false);
}

void CElementManagerInner::UninitManager() {
    m_initialised.store(false);
    m_stopping.store(true);
    std::apply([](auto&... index) { (details::ReleaseLate(index.TakeAll()), ...); }, m_store->kinds);
    details::ReleaseLate(m_store->emaps.TakeAll());
    {
        std::unique_lock<CElementIndexLock> lock(m_store->areaNameMutex);
        m_store->lastAreaName = nullptr;
        m_store->areaNames.clear();
    }
    m_store->areas.Clear();
    UninitCameraSerialsAndHotSpots();
}

// ---- Finds by id -----------------------------------------------------------------------

namespace details {
namespace {

// The first of the kinds, in order, that holds the id; each kind asked and
// missed sets its miss error, as its own find does.
template <typename... Kinds>
Wren::Base::CScopedRefptr<CElement> FindInKinds(const ElementStoreData& store, ID id) {
    Wren::Base::CScopedRefptr<CElement> found;
    (void)((found = Wren::Base::CScopedRefptr<CElement>(FindByID<Kinds>(store, id))) || ...);
    return found;
}

}  // namespace
}  // namespace details

CElementManagerInner::Ref<CElement> CElementManagerInner::FindElementByID(ID id) {
    // A miss everywhere leaves the door's last error, the last one asked.
    return details::FindInKinds<CCameraElement, CRadarElement, CElevatorElement, CThirdPartyElement,
                                CAlarmInputElement, COtherElement, CDoorElement>(*m_store, id);
}

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::FindCameraElementByID(ID id) const {
    return FindByID<CCameraElement>(*m_store, id);
}

CElementManagerInner::Ref<CRadarElement> CElementManagerInner::FindRadarElementByID(ID id) const {
    return FindByID<CRadarElement>(*m_store, id);
}

CElementManagerInner::Ref<CElevatorElement> CElementManagerInner::FindElevatorElementByID(ID id) const {
    return FindByID<CElevatorElement>(*m_store, id);
}

CElementManagerInner::Ref<CThirdPartyElement> CElementManagerInner::FindThirdPartyElementByID(ID id) const {
    return FindByID<CThirdPartyElement>(*m_store, id);
}

CElementManagerInner::Ref<CAlarmInputElement> CElementManagerInner::FindAlarmInputElementByID(ID id) const {
    return FindByID<CAlarmInputElement>(*m_store, id);
}

CElementManagerInner::Ref<CDoorElement> CElementManagerInner::FindDoorElementByID(ID id) const {
    return FindByID<CDoorElement>(*m_store, id);
}

CElementManagerInner::Ref<COtherElement> CElementManagerInner::FindOtherElementByID(ID id) const {
    return FindByID<COtherElement>(*m_store, id);
}

CElementManagerInner::Ref<CFloorElement> CElementManagerInner::FindFloorElementByID(ID floor) const {
    // The elevator with the smallest id that holds the floor answers it.
    using Keys = ElementIndexKeys<CElevatorElement>;
    const Ref<CElevatorElement> elevator =
        m_store->Index<CElevatorElement>().FindFirst(Keys::kFloor, ElementKey(floor));
    return elevator ? elevator->FindFloorElementByID(floor) : Ref<CFloorElement>();
}

CElementManagerInner::Ref<CThirdPartyElement> CElementManagerInner::FindThirdPartyElementByGUID(
    std::string guid) const {
    if (guid.empty()) {
        return Ref<CThirdPartyElement>();
    }
    using Keys = ElementIndexKeys<CThirdPartyElement>;
    Ref<CThirdPartyElement> found =
        m_store->Index<CThirdPartyElement>().FindFirst(Keys::kGuid, ElementKey(std::move(guid)));
    if (!found) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(kErrorSubSystem, kErrorMain, 2115));
    }
    return found;
}

// ---- Finds by number and other keys ------------------------------------------------------

namespace details {
namespace {

// The element of the kind with the smallest id carrying the key.
template <typename Kind>
Ref<Kind> FirstWith(const ElementStoreData& store, typename ElementIndexKeys<Kind>::Slot slot, const ElementKey& key) {
    return store.Index<Kind>().FindFirst(slot, key);
}

template <typename Kind>
Ref<Kind> FirstWithNumber(const ElementStoreData& store, ID site, std::uint32_t number) {
    return FirstWith<Kind>(store, ElementIndexKeys<Kind>::kSiteNumber, ElementKey(site, number));
}

template <typename Kind>
void AppendSite(const ElementStoreData& store, ID site, std::vector<Ref<Kind>>& out) {
    store.Index<Kind>().AppendAll(ElementIndexKeys<Kind>::kSite, ElementKey(site), out);
}

}  // namespace
}  // namespace details

using CameraKeys = ElementIndexKeys<CCameraElement>;

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::FindCameraElementByCameraNo(
    ID site, std::uint32_t cameraNo) const {
    if (site == kHostWorkstationID) {
        return Ref<CCameraElement>();
    }
    return details::FirstWithNumber<CCameraElement>(*m_store, site, cameraNo);
}

CElementManagerInner::Ref<CDoorElement> CElementManagerInner::FindDoorElementByDoorNo(ID site,
                                                                                      std::uint32_t doorNo) const {
    if (site == kHostWorkstationID) {
        return Ref<CDoorElement>();
    }
    return details::FirstWithNumber<CDoorElement>(*m_store, site, doorNo);
}

CElementManagerInner::Ref<CAlarmInputElement> CElementManagerInner::FindAlarmInputElementByAlarmInputNo(
    ID site, std::uint32_t number) const {
    return details::FirstWithNumber<CAlarmInputElement>(*m_store, site, number);
}

CElementManagerInner::Ref<CRadarElement> CElementManagerInner::FindRadarElementByRadarNo(ID site,
                                                                                         std::uint32_t number) const {
    return details::FirstWithNumber<CRadarElement>(*m_store, site, number);
}

CElementManagerInner::Ref<CElevatorElement> CElementManagerInner::FindElevatorElementByElevatorNo(
    ID site, std::uint32_t number) const {
    return details::FirstWithNumber<CElevatorElement>(*m_store, site, number);
}

CElementManagerInner::Ref<CThirdPartyElement> CElementManagerInner::FindThirdPartyElementByThirdPartyNo(
    ID site, std::uint32_t number) const {
    return details::FirstWithNumber<CThirdPartyElement>(*m_store, site, number);
}

CElementManagerInner::Ref<COtherElement> CElementManagerInner::FindOtherElementByOtherNo(ID site,
                                                                                         std::uint32_t number) const {
    return details::FirstWithNumber<COtherElement>(*m_store, site, number);
}

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::FindCameraElementByPhysicsID(ID /*site*/,
                                                                                             ID physicsId) const {
    if (physicsId == INVALID_ID) {
        return Ref<CCameraElement>();
    }
    return details::FirstWith<CCameraElement>(*m_store, CameraKeys::kPhysics, ElementKey(physicsId));
}

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::FindCameraElementByRemoteChannelID(ID site,
                                                                                                   ID channelId) const {
    if (channelId == INVALID_ID) {
        return Ref<CCameraElement>();
    }
    return details::FirstWith<CCameraElement>(*m_store, CameraKeys::kSiteRemoteChannel, ElementKey(site, channelId));
}

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::FindCameraElementByDeviceIDAndCameraNo(
    ID site, ID device, std::uint32_t cameraNo) const {
    return details::FirstWith<CCameraElement>(*m_store, CameraKeys::kSiteDeviceNumber,
                                              ElementKey(site, device, cameraNo));
}

CElementManagerInner::Ref<CCameraElement> CElementManagerInner::FindCameraElementByDeviceIDAndOPCALNo(
    ID site, ID device, std::uint32_t opcalNo) const {
    return details::FirstWith<CCameraElement>(*m_store, CameraKeys::kSiteDeviceOpcal,
                                              ElementKey(site, device, opcalNo));
}

CElementManagerInner::Ref<CAlarmInputElement> CElementManagerInner::FindAlarmInputElementByPhysicsID(ID physicsId) {
    return details::FirstWith<CAlarmInputElement>(*m_store, ElementIndexKeys<CAlarmInputElement>::kPhysics,
                                                  ElementKey(physicsId));
}

CElementManagerInner::Ref<CRadarElement> CElementManagerInner::FindRadarElementByDeviceID(ID device) const {
    if (device == INVALID_ID) {
        return Ref<CRadarElement>();
    }
    Ref<CRadarElement> found =
        details::FirstWith<CRadarElement>(*m_store, ElementIndexKeys<CRadarElement>::kDevice, ElementKey(device));
    if (!found) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(kErrorSubSystem, kErrorMain, 2115));
    }
    return found;
}

// ---- Lists ------------------------------------------------------------------------------------

bool CElementManagerInner::GetAllCameraElements(ID site, RefList<CCameraElement>& out) const {
    details::AppendSite(*m_store, site, out);
    return true;
}

void CElementManagerInner::GetAllCameraElements(RefMap<CCameraElement>& out) const {
    m_store->Index<CCameraElement>().CopyAll(out);
}

bool CElementManagerInner::GetCameraElementByEncodeDeviceID(ID site, ID device, RefList<CCameraElement>& out) const {
    m_store->Index<CCameraElement>().AppendAll(CameraKeys::kSiteDevice, ElementKey(site, device), out);
    return true;
}

void CElementManagerInner::GetAllAlarmInputElements(ID site, RefList<CAlarmInputElement>& out) const {
    details::AppendSite(*m_store, site, out);
}

void CElementManagerInner::GetAllAlarmInputElements(RefMap<CAlarmInputElement>& out) const {
    m_store->Index<CAlarmInputElement>().CopyAll(out);
}

void CElementManagerInner::GetAllDoorElements(ID site, RefList<CDoorElement>& out) const {
    details::AppendSite(*m_store, site, out);
}

void CElementManagerInner::GetAllDoorElements(RefMap<CDoorElement>& out) const {
    m_store->Index<CDoorElement>().CopyAll(out);
}

void CElementManagerInner::GetAllRadarElements(ID site, RefList<CRadarElement>& out) const {
    details::AppendSite(*m_store, site, out);
}

void CElementManagerInner::GetAllRadarElements(RefMap<CRadarElement>& out) const {
    m_store->Index<CRadarElement>().CopyAll(out);
}

void CElementManagerInner::GetAllElevatorElements(ID site, RefList<CElevatorElement>& out) const {
    details::AppendSite(*m_store, site, out);
}

void CElementManagerInner::GetAllElevatorElements(RefMap<CElevatorElement>& out) const {
    m_store->Index<CElevatorElement>().CopyAll(out);
}

void CElementManagerInner::GetAllThirdPartyElements(ID site, RefList<CThirdPartyElement>& out) const {
    details::AppendSite(*m_store, site, out);
}

void CElementManagerInner::GetAllOtherElementByType(RefList<COtherElement>& out, comm_method::ResourceType type) const {
    m_store->Index<COtherElement>().AppendAll(ElementIndexKeys<COtherElement>::kType,
                                              ElementKey(static_cast<std::uint32_t>(type)), out);
}

void CElementManagerInner::GetDoorElementByAccessControlDeviceID(ID device, RefList<CDoorElement>& out) const {
    m_store->Index<CDoorElement>().AppendAll(ElementIndexKeys<CDoorElement>::kDevice, ElementKey(device), out);
}

bool CElementManagerInner::GetOtherElementByDeviceID(RefList<COtherElement>& out, ID device,
                                                     comm_method::ResourceType type) const {
    m_store->Index<COtherElement>().AppendAll(ElementIndexKeys<COtherElement>::kDeviceType,
                                              ElementKey(device, static_cast<std::uint32_t>(type)), out);
    return true;
}

// ---- Presence test ------------------------------------------------------------------------------

bool CElementManagerInner::IsElementExist(const comm_method::ResourceType& type,
                                          std::shared_ptr<CDownloadLogicalResource>& request) {
    if (!request) {
        return false;
    }
    const DownloadLogicalResource record = *request->GetDataPtr();
    const bool byId = record.extra_request_type == EXTRA_REQUEST_ELEMENT_IDS;
    const auto site = static_cast<ID>(record.site_id);

    // Whether one requested id is held, by id or by number as the request
    // means its ids.
    const auto held = [&](ID id) -> bool {
        switch (type) {
            case comm_method::RESOURCE_CAMERA: {
                Ref<CCameraElement> camera;
                if (byId) {
                    camera = FindCameraElementByID(id);
                } else if (record.extra_request_type == EXTRA_REQUEST_ELEMENT_NUMBERS) {
                    camera = FindCameraElementByCameraNo(site, id);
                }
                return camera && details::InCameraDataCached(camera->GetID(), record);
            }
            case comm_method::RESOURCE_DOOR:
                return byId ? bool(FindDoorElementByID(id)) : bool(FindDoorElementByDoorNo(site, id));
            case comm_method::RESOURCE_ALARM_INPUT:
                return byId ? bool(FindAlarmInputElementByID(id)) : bool(FindAlarmInputElementByAlarmInputNo(site, id));
            case comm_method::RESOURCE_ELEVATOR:
                return byId ? bool(FindElevatorElementByID(id)) : bool(FindElevatorElementByElevatorNo(site, id));
            case comm_method::RESOURCE_RADAR:
                return byId ? bool(FindRadarElementByID(id)) : bool(FindRadarElementByRadarNo(site, id));
            case comm_method::RESOURCE_THIRD_PARTY_ELEMENT:
                return byId ? bool(FindThirdPartyElementByID(id)) : bool(FindThirdPartyElementByThirdPartyNo(site, id));
            default:
                return byId ? bool(FindOtherElementByID(id)) : bool(FindOtherElementByOtherNo(site, id));
        }
    };

    std::set<ID> missing;
    for (const ID id : record.extra_ids) {
        const bool present = record.extra_request_type == EXTRA_REQUEST_DEVICE_ELEMENTS
                                 ? details::ElementsOfDeviceDownloaded(type, record.site_id, record.device_id)
                                 : held(id);
        if (!present) {
            missing.insert(id);
        }
    }
    const bool complete = missing.empty();
    request->SetVal_extra_ids(std::move(missing));
    return complete;
}

// ---- Area names -----------------------------------------------------------------------------------

void CElementManagerInner::AddAreaInfor(ID area, const std::string& name) {
    {
        // The elements of an area come in runs that name it alike: most
        // calls find the name held already (most often the one written
        // last), and need no writer's lock.
        std::shared_lock<CElementIndexLock> lock(m_store->areaNameMutex);
        const auto* const last = m_store->lastAreaName;
        if (last != nullptr && last->first == area && last->second == name) {
            return;
        }
        const auto held = m_store->areaNames.find(area);
        if (held != m_store->areaNames.end() && held->second == name) {
            return;
        }
    }
    std::unique_lock<CElementIndexLock> lock(m_store->areaNameMutex);
    auto& entry = *m_store->areaNames.try_emplace(area).first;
    entry.second = name;
    m_store->lastAreaName = &entry;
}

bool CElementManagerInner::GetAreaNameByID(ID area, std::string& name) const {
    std::shared_lock<CElementIndexLock> lock(m_store->areaNameMutex);
    const auto found = m_store->areaNames.find(area);
    if (found == m_store->areaNames.end()) {
        return false;
    }
    name = found->second;
    return true;
}

void CElementManagerInner::DeleteAreaInfor(ID area) {
    std::unique_lock<CElementIndexLock> lock(m_store->areaNameMutex);
    if (m_store->lastAreaName != nullptr && m_store->lastAreaName->first == area) {
        m_store->lastAreaName = nullptr;
    }
    m_store->areaNames.erase(area);
}

}  // namespace Inventory
