#pragma once
// CElementManager: the face of the element store that the rest of the client
// sees.
//
// Other plug-ins, and the status, download and configuration code of this
// one, find and list elements here and register to be told of element
// changes. Lookups hand their arguments unchanged to the same-named operation
// of CElementManagerInner and report exactly what it reports (empty
// references, last error values, results); they run on the caller's thread
// under the store's locks, and the facade adds no lock of its own.
//
// Notices: the store queues every element notice here with AddToNotifyQueue;
// NotifyObserversEIT delivers it on the notification loop to every observer,
// in registration order. Observers may call back into the facade from their
// callback: no lock is held while an observer runs. By the time a notice
// arrives, its element may already have left the store.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/ResourceKey.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/Entity/Logical/ElementManagerObserver.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/EmapElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CElementManager : public Wren::Base::CSingleton<CElementManager>,
                        public Wren::Base::CObserverableWrap<CElementManager, CElementManagerObserver>,
                        private Wren::Base::CNonThreadSafe {
public:
    template <typename Kind>
    using Ref = Wren::Base::CScopedRefptr<Kind>;
    template <typename Kind>
    using RefList = std::vector<Ref<Kind>>;

    // --- Finds ----------------------------------------------------------------

    // The first kind that holds the id: camera, radar, elevator,
    // external-platform, alarm input, other, door.
    Ref<CElement> FindElementByID(ID id) const;

    Ref<CCameraElement> FindCameraElementByID(ID id) const;
    Ref<CCameraElement> FindCameraElementByPhysicsID(ID site, ID physicsID) const;
    Ref<CCameraElement> FindCameraElementByCameraNo(ID site, std::uint32_t cameraNo) const;
    Ref<CCameraElement> FindCameraElementByDeviceIDAndCameraNo(ID site, ID device, std::uint32_t cameraNo) const;
    Ref<CCameraElement> FindCameraElementByDeviceIDAndOPCALNo(ID site, ID device, std::uint32_t opcalNo) const;

    Ref<CRadarElement> FindRadarElementByID(ID id) const;
    Ref<CRadarElement> FindRadarElementByRadarNo(ID site, std::uint32_t radarNo) const;
    Ref<CRadarElement> FindRadarElementByDeviceID(ID device) const;

    Ref<CElevatorElement> FindElevatorElementByID(ID id) const;
    Ref<CElevatorElement> FindElevatorElementByElevatorNo(ID site, std::uint32_t elevatorNo) const;

    Ref<CThirdPartyElement> FindThirdPartyElementByID(ID id) const;
    Ref<CThirdPartyElement> FindThirdPartyElementByThirdPartyNo(ID site, std::uint32_t thirdPartyNo) const;
    Ref<CThirdPartyElement> FindThirdPartyElementByGUID(std::string guid) const;

    Ref<CAlarmInputElement> FindAlarmInputElementByID(ID id) const;
    Ref<CAlarmInputElement> FindAlarmInputElementByAlarmInputNo(ID site, std::uint32_t alarmInputNo) const;
    Ref<CAlarmInputElement> FindAlarmInputElementByPhysicsID(ID physicsID) const;

    Ref<COtherElement> FindOtherElementByID(ID id) const;
    Ref<COtherElement> FindOtherElementByOtherNo(ID site, std::uint32_t otherNo) const;

    Ref<CDoorElement> FindDoorElementByID(ID id) const;
    Ref<CDoorElement> FindDoorElementByDoorNo(ID site, std::uint32_t doorNo) const;

    Ref<CEmapElement> FindEmapElementByID(ID site, ID emap) const;

    // --- Lists (appended to, never cleared first) -------------------------------

    bool GetAllCameraElements(ID site, RefList<CCameraElement>& out) const;
    bool GetCameraElementByEncodeDeviceID(ID site, ID device, RefList<CCameraElement>& out) const;
    void GetAllRadarElements(ID site, RefList<CRadarElement>& out) const;
    void GetAllElevatorElements(ID site, RefList<CElevatorElement>& out) const;
    void GetAllThirdPartyElements(ID site, RefList<CThirdPartyElement>& out) const;
    void GetAllAlarmInputElements(ID site, RefList<CAlarmInputElement>& out) const;
    void GetAllDoorElements(ID site, RefList<CDoorElement>& out) const;
    void GetAllOtherElementByType(RefList<COtherElement>& out, comm_method::ResourceType type) const;
    void GetDoorElementByAccessControlDeviceID(ID device, RefList<CDoorElement>& out) const;
    void GetAllEmapElements(RefList<CEmapElement>& out, ID site) const;
    // Always true.
    bool GetOtherElementByDeviceID(RefList<COtherElement>& out, ID device, comm_method::ResourceType type) const;

    // The other elements of the type in the area (and, with `deep`, in the
    // areas below it). An area that is not held appends nothing.
    void GetOtherElementByAreaID(RefList<COtherElement>& out, ID area, comm_method::ResourceType type,
                                 bool deep) const;
    // The elements the request matches; an empty request does nothing.
    void GetElementsInArea(const std::shared_ptr<CReqElementsInArea>& request, RefList<CElement>& out) const;

    // True when nothing the request asks for is missing; `request`'s ids are
    // replaced by the missing ones.
    bool IsElementExist(const comm_method::ResourceType& type, std::shared_ptr<CDownloadLogicalResource>& request) const;

    // Names of areas that elements name but the area manager does not hold;
    // false, `name` untouched, when the id is not known.
    bool GetAreaNameByID(ID area, std::string& name) const;

    // --- Names -------------------------------------------------------------------

    // The name of the element of any kind with that id, or an empty text.
    std::string GetElementName(ID id) const;
    // The same as GetElementName, whatever the kind of the element found.
    std::string GetDoorElementName(ID id) const;
    std::string GetCameraElementName(ID id) const;
    std::string GetAlarmInputElementName(ID id) const;
    std::string GetElevatorElementName(ID id) const;

    // --- Requests to the server (nothing is stored) --------------------------------

    // The radars / alarm inputs of the request's area as the server lists them.
    bool SynDownloadRadar(RefList<CRadarElement>& out, int& total, Wren::Base::Error::ErrorCode& error,
                          const std::shared_ptr<CElementRequest>& request) const;
    bool SynDownloadAlarmInput(RefList<CAlarmInputElement>& out, int& total, Wren::Base::Error::ErrorCode& error,
                               const std::shared_ptr<CElementRequest>& request) const;

    // --- Cameras on demand, serial numbers, abilities and attributes; maps ------------
    // Forwarded to the store (see CElementManagerInner for what each reports).

    bool DownloadCameraElementEIT(const std::set<ID>& ids, ID site, bool byNumber) const;
    bool DownloadCameraElementByViewEIT(ID view) const;
    bool DownloadCameraElementFilterEIT(RefList<CCameraElement>& out,
                                        const std::shared_ptr<CFilterElementParam>& filter) const;
    void GetAbilityCameras(RefList<CCameraElement>& out, int ability) const;
    std::map<int, RefList<CCameraElement>> ClassifyCameraIDByAbility(const std::vector<ResourceKey>& keys) const;
    std::map<CBodyAttribute::BodyAttrType, std::vector<std::int32_t>> GetPersonAttributeFromCamera(
        const std::vector<ResourceKey>& keys) const;
    std::map<CBodyAttribute::BodyAttrType, int> GetPersonAttributeSupport(const std::vector<ResourceKey>& keys) const;
    std::map<CFaceAttribute::FaceAttrType, std::vector<std::int32_t>> GetFaceAttributeFromCamera(
        const std::vector<ResourceKey>& keys) const;
    std::map<CFaceAttribute::FaceAttrType, int> GetFaceAttributeSupport(const std::vector<ResourceKey>& keys) const;
    ID GetCameraIDBySerialNumber(std::uint32_t serial) const;
    bool GetCameraIDBySerialNumber(ResourceKey& key, std::uint32_t serial) const;
    bool IsResourceOnMap(comm_method::ResourceType type, ID resource) const;
    void GetAllSiteResource(RefList<CElement>& out, comm_method::ResourceType type,
                            const std::shared_ptr<CFilterElementParam>& filter) const;

    // Asks the camera's site for its fisheye placement: -1 when the request
    // failed (`error` says why) or the camera reports none.
    int GetCameraFisheyePlaceType(Wren::Base::Error::ErrorCode& error, unsigned int site, unsigned int camera) const;

    // --- Notices -------------------------------------------------------------------

    // Runs on the notification loop: hands the notice to every observer.
    void NotifyObserversEIT(const CElementManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CElementManager>;
    CElementManager() = default;
    virtual ~CElementManager();
};

}  // namespace Inventory
