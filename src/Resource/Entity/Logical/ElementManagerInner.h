#pragma once
// CElementManagerInner: the element store, one index per element kind.
//
// It holds every logical element of every site (cameras, alarm inputs, doors,
// radars, elevators with their floors, external-platform elements, other
// elements and e-maps), keyed by element id, and answers every lookup on
// them. The download factories and element requests fill it through the
// Create/Modify operations and empty it through the BatchDelete operations;
// the facade CElementManager, the areas, the work-station manager and the
// status and download code read it.
//
// Indexes. Each kind index has its own boost::shared_mutex (shared for
// lookups, exclusive for edits) and keeps, besides id -> element, the keys
// its finds ask for (site and number, device, physical id, GUID, site, ...),
// each mapped to the ordered set of element ids that carry it. A find by key
// is a tree lookup that answers the matching element with the smallest id,
// exactly the element a walk of the index in id order would meet first. The
// keys are read from the element whenever the store enters or changes it, so
// an element's keys must change only through the store's Modify operations.
// The area buffer (area id -> type -> elements in the order they entered the
// area) answers the area lists; the e-map index maps area id -> e-map id.
//
// Locks. No operation holds two of the store's locks at once, and none holds
// one while it calls an area, the area manager, the notification queue, the
// resource-update manager or the about-to-delete manager. Element getters are
// called under the index locks; they take only the element's own locks.
//
// Lifecycle. Start-up and every update call InitManager; the stop sequence,
// the work-station manager's and the download manager's stops call
// UninitManager (so it may run several times in one stop). Between the two
// the store reads initialised and not stopping; the stopping flag also ends a
// serial-number fetch between its pages. UninitManager empties every index
// and hands each element to a delayed destroy task on the notification loop,
// so elements outlive the notices already queued for them. The store object
// itself stays: InitManager makes it usable again.
//
// Errors: finds report a miss by an empty reference and, for some kinds, the
// thread's last error (sub-system 2, main 20; 2115 radar, elevator,
// external-platform element and GUID, 2116 alarm input, 2140 door).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Download/WebServiceComm/CmsHotSpotsList.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/ResourceKey.h"
#include "Resource/Entity/Logical/AlarmInputElement.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/DoorElement.h"
#include "Resource/Entity/Logical/Element.h"
#include "Resource/Entity/Logical/ElevatorElement.h"
#include "Resource/Entity/Logical/EmapElement.h"
#include "Resource/Entity/Logical/FloorElement.h"
#include "Resource/Entity/Logical/OtherElement.h"
#include "Resource/Entity/Logical/RadarElement.h"
#include "Resource/Entity/Logical/ThirdPartyElement.h"
#include "WrenBase/Error.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

namespace details {
struct ElementStoreData;
}  // namespace details

// The per-kind table of the store (ElementStoreKinds.h).
template <typename Kind>
struct ElementStoreKind;

class CElementManagerInner : public Wren::Base::CSingleton<CElementManagerInner> {
public:
    template <typename T>
    using Ref = Wren::Base::CScopedRefptr<T>;
    template <typename T>
    using RefList = std::vector<Ref<T>>;
    template <typename T>
    using RefMap = std::map<ID, Ref<T>>;

    // The error values of failed finds.
    static constexpr int kErrorSubSystem = 2;
    static constexpr int kErrorMain = 20;

    // ---- Lifecycle ----------------------------------------------------------------
    // Marks the store initialised and not stopping; the indexes are untouched.
    void InitManager();
    // Marks the store stopped, empties every index (elements are released
    // late, by destroy tasks on the notification loop).
    void UninitManager();

    bool IsInitialised() const { return m_initialised.load(); }
    bool IsStopping() const { return m_stopping.load(); }
    // The flag handed to long requests so that they stop between pages.
    const std::atomic_bool& GetStoppingFlag() const { return m_stopping; }

    // ---- Finds by id ------------------------------------------------------------------
    // Camera, radar, elevator, external-platform, alarm input, other, door, in
    // this order; a miss leaves the door's last error (2, 20, 2140).
    Ref<CElement> FindElementByID(ID id);
    Ref<CCameraElement> FindCameraElementByID(ID id) const;
    Ref<CRadarElement> FindRadarElementByID(ID id) const;            // miss: (2, 20, 2115)
    Ref<CElevatorElement> FindElevatorElementByID(ID id) const;      // miss: (2, 20, 2115)
    Ref<CThirdPartyElement> FindThirdPartyElementByID(ID id) const;  // miss: (2, 20, 2115)
    Ref<CAlarmInputElement> FindAlarmInputElementByID(ID id) const;  // miss: (2, 20, 2116)
    Ref<CDoorElement> FindDoorElementByID(ID id) const;              // miss: (2, 20, 2140)
    Ref<COtherElement> FindOtherElementByID(ID id) const;
    // The first floor with the id among the elevators, in elevator id order.
    Ref<CFloorElement> FindFloorElementByID(ID floor) const;
    // Byte for byte; an empty GUID gives empty without error, a miss (2, 20, 2115).
    Ref<CThirdPartyElement> FindThirdPartyElementByGUID(std::string guid) const;
    // The e-map of the site under the smallest area id that lists it.
    Ref<CEmapElement> FindEmapElementByID(ID site, ID emap);

    // ---- Finds by number and other keys (the matching element with the smallest id) ----
    // Site 0 gives empty for cameras and doors.
    Ref<CCameraElement> FindCameraElementByCameraNo(ID site, std::uint32_t cameraNo) const;
    Ref<CDoorElement> FindDoorElementByDoorNo(ID site, std::uint32_t doorNo) const;
    Ref<CAlarmInputElement> FindAlarmInputElementByAlarmInputNo(ID site, std::uint32_t number) const;
    Ref<CRadarElement> FindRadarElementByRadarNo(ID site, std::uint32_t number) const;
    Ref<CElevatorElement> FindElevatorElementByElevatorNo(ID site, std::uint32_t number) const;
    Ref<CThirdPartyElement> FindThirdPartyElementByThirdPartyNo(ID site, std::uint32_t number) const;
    Ref<COtherElement> FindOtherElementByOtherNo(ID site, std::uint32_t number) const;
    // Any site (`site` is not compared); INVALID_ID gives empty.
    Ref<CCameraElement> FindCameraElementByPhysicsID(ID site, ID physicsId) const;
    // Site not 0: the remote channel id on that site; site 0: the channel id
    // among the site-0 cameras. INVALID_ID gives empty.
    Ref<CCameraElement> FindCameraElementByRemoteChannelID(ID site, ID channelId) const;
    Ref<CCameraElement> FindCameraElementByDeviceIDAndCameraNo(ID site, ID device, std::uint32_t cameraNo) const;
    Ref<CCameraElement> FindCameraElementByDeviceIDAndOPCALNo(ID site, ID device, std::uint32_t opcalNo) const;
    // Any site.
    Ref<CAlarmInputElement> FindAlarmInputElementByPhysicsID(ID physicsId);
    // Any site; INVALID_ID gives empty without error, a miss (2, 20, 2115).
    Ref<CRadarElement> FindRadarElementByDeviceID(ID device) const;

    // ---- Lists (appended, in id order) ----------------------------------------------------
    bool GetAllCameraElements(ID site, RefList<CCameraElement>& out) const;
    // Replaces `out` by a copy of the whole camera index (all sites).
    void GetAllCameraElements(RefMap<CCameraElement>& out) const;
    bool GetCameraElementByEncodeDeviceID(ID site, ID device, RefList<CCameraElement>& out) const;
    void GetAllAlarmInputElements(ID site, RefList<CAlarmInputElement>& out) const;
    void GetAllAlarmInputElements(RefMap<CAlarmInputElement>& out) const;
    void GetAllDoorElements(ID site, RefList<CDoorElement>& out) const;
    void GetAllDoorElements(RefMap<CDoorElement>& out) const;
    void GetAllRadarElements(ID site, RefList<CRadarElement>& out) const;
    void GetAllRadarElements(RefMap<CRadarElement>& out) const;
    void GetAllElevatorElements(ID site, RefList<CElevatorElement>& out) const;
    void GetAllElevatorElements(RefMap<CElevatorElement>& out) const;
    void GetAllThirdPartyElements(ID site, RefList<CThirdPartyElement>& out) const;
    // Other elements of the type, any site.
    void GetAllOtherElementByType(RefList<COtherElement>& out, comm_method::ResourceType type) const;
    // Doors of the device, any site.
    void GetDoorElementByAccessControlDeviceID(ID device, RefList<CDoorElement>& out) const;
    // Every e-map entry of the site, in (area id, e-map id) order: an e-map
    // listed under several areas appears once per area.
    void GetAllEmapElements(RefList<CEmapElement>& out, ID site);
    // The e-maps under the area and, with `deep`, under each area below it
    // (ascending area id), once per area. Always true.
    bool GetEmapElementsByAreaIDs(RefList<CEmapElement>& out, ID area, bool deep);

    // ---- Presence test and area requests ---------------------------------------------------
    // True when nothing the request asks for is missing; the request's
    // extra_ids become the missing ids. An empty request gives false.
    bool IsElementExist(const comm_method::ResourceType& type, std::shared_ptr<CDownloadLogicalResource>& request);
    // The radars (alarm inputs) of an area straight from the server, not
    // stored anywhere. False with `error` set when the request failed.
    bool RequestRadarByAreaId(RefList<CRadarElement>& out, int& total, Wren::Base::Error::ErrorCode& error,
                              const std::shared_ptr<CElementRequest>& request);
    bool RequestAlarmInputByAreaId(RefList<CAlarmInputElement>& out, int& total, Wren::Base::Error::ErrorCode& error,
                                   const std::shared_ptr<CElementRequest>& request);

    // ---- Creation and modification -------------------------------------------------------------
    // A record for an element already held modifies it; a modification for an
    // element not held creates it (with notify true). Modifications always
    // return true.
    Ref<CCameraElement> CreateCameraElement(const CameraStruct& record, bool notify);
    // The same for a caller that has just found the camera by the record's
    // id: `held` is what that find answered (empty: not held), so that the
    // creation does not find it again.
    Ref<CCameraElement> CreateCameraElement(const CameraStruct& record, bool notify, Ref<CCameraElement> held);
    // Makes room for `more` cameras to come (the count a download announced),
    // so that the camera index does not grow step by step as they come.
    void ExpectCameraElements(std::size_t more);
    Ref<CAlarmInputElement> CreateAlarmInputElement(const AlarmInputStruct& record, bool notify);
    Ref<COtherElement> CreateOtherElement(const OtherElementStruct& record, bool notify);
    Ref<CDoorElement> CreateDoorElement(const DoorStruct& record, bool notify);
    Ref<CRadarElement> CreateRadarElement(const RadarStruct& record, bool notify);
    Ref<CElevatorElement> CreateElevatorElement(const ElevatorElementStruct& record, bool notify);
    Ref<CThirdPartyElement> CreateThirdPartyElement(const ThirdPartyElementStruct& record, bool notify);
    bool ModifyCameraElement(const CameraStruct& record);
    bool ModifyAlarmInputElement(const AlarmInputStruct& record);
    bool ModifyOtherElement(const OtherElementStruct& record);
    bool ModifyDoorElement(const DoorStruct& record);
    bool ModifyRadarElement(const RadarStruct& record);
    bool ModifyElevatorElement(const ElevatorElementStruct& record);
    bool ModifyThirdPartyElement(const ThirdPartyElementStruct& record);

    // Enters the element into its area's list of its type (once per entity
    // id); `firstCamera` comes back true when a camera opened the camera list
    // of its area.
    void AddElementToAreaBuffer(const Ref<CElement>& element, bool& firstCamera);
    // The same, for an element known to be of `type` in `area` (one just
    // made from its record, which no other thread sees yet).
    void AddElementToAreaBuffer(const Ref<CElement>& element, ID area, comm_method::ResourceType type,
                                bool& firstCamera);
    // Announces a new element to its host area (with `notify`), or records
    // the area's name when the area manager does not hold the area.
    void AddElementToAreaSendMsg(const ElementAttributeStruct& attr, bool notify);

    // E-maps: area id -> e-map id -> e-map. An e-map without areas is made
    // but stands in no index.
    Ref<CEmapElement> CreateEmapElement(const Emap& record, bool notify, CustomResourceInfo& info);
    // Only for an e-map held; `info.original_area_id` gets its former areas.
    bool ModifyEmapElement(const Emap& record, CustomResourceInfo& info);
    void DeleteEmapElement(Ref<CEmapElement> emap);
    // Puts new e-map objects under the records' areas, replacing what stood
    // there; no notice, no area message.
    void UpdateRemoteEmapByArea(const std::vector<Emap>& records);

    // ---- Deletion -------------------------------------------------------------------------------
    // Each id in order: out of the index and the area buffer, the area told,
    // the count decrements added to `changes`, the notice queued; then the
    // deleted elements go to the about-to-delete manager. Always true.
    bool BatchDeleteCameraElements(const std::vector<ID>& ids, AreaCountChanges& changes);
    bool BatchDeleteAlarmInputElements(const std::vector<ID>& ids, AreaCountChanges& changes);
    bool BatchDeleteDoorElements(const std::vector<ID>& ids, AreaCountChanges& changes);
    bool BatchDeleteRadarElements(const std::vector<ID>& ids, AreaCountChanges& changes);
    bool BatchDeleteElevatorElements(const std::vector<ID>& ids, AreaCountChanges& changes);
    bool BatchDeleteThirdPartyElements(const std::vector<ID>& ids, AreaCountChanges& changes);
    // Types ascending, ids in order; an element of another type than its
    // entry is skipped.
    bool BatchDeleteOtherElements(const std::map<comm_method::ResourceType, std::vector<ID>>& ids,
                                  AreaCountChanges& changes);
    // Every camera of the site; the count changes are dropped.
    void BatchDeleteCameraElementsByWorkstationID(ID site);
    // The e-maps of the site found among `ids`; one placement record (method
    // 2) per e-map deleted is appended to `out`. Always true.
    bool BatchDeleteEmapElements(ID site, const std::vector<ID>& ids,
                                 std::vector<std::shared_ptr<CCustomResourceInfo>>& out);

    // ---- Area membership ----------------------------------------------------------------------------
    // Removes the first element with the id from the area's list of the type.
    void DeleteElementFromArea(ID area, comm_method::ResourceType type, ID element);
    // Moves the element to the record's area when it changed.
    void ModifyElementToArea(Ref<CElement> element, const ElementAttributeStruct& attr);
    // Replaces `out` by the area's elements of the type, in the order they
    // entered the area; leaves it when the area has none of the type.
    void GetElementsByAreaID(ID area, comm_method::ResourceType type, RefList<CElement>& out) const;
    // Appends the elements of the request's type in its area (and, with its
    // depth flag, in every area below it, in pre-order) that pass its filter.
    void GetElementsInArea(const ReqElementsInArea& request, RefList<CElement>& out) const;
    // Other elements of the device and type, in id order. Always true.
    bool GetOtherElementByDeviceID(RefList<COtherElement>& out, ID device, comm_method::ResourceType type) const;

    // What the areas ask of the store about their elements, as numbers.
    // The number of elements of the type whose host is the area itself.
    std::uint32_t CountElementsByAreaID(ID area, comm_method::ResourceType type) const;
    // The elements the request matches (as GetElementsInArea): how many, and
    // how many of them are online.
    ElementCount CountElementsInArea(const ReqElementsInArea& request) const;
    // The e-maps listed under the area (with `deep`, also under each area
    // below it), an e-map counted once per area it stands under.
    std::uint32_t CountEmapElementsByAreaIDs(ID area, bool deep) const;

    // Names of the areas that elements name but the area manager does not
    // hold. GetAreaNameByID copies the name and returns true when the id is
    // held, else returns false and leaves `name` as it was.
    void AddAreaInfor(ID area, const std::string& name);
    bool GetAreaNameByID(ID area, std::string& name) const;
    void DeleteAreaInfor(ID area);

private:
    friend class Wren::Base::CSingleton<CElementManagerInner>;
    CElementManagerInner();
    ~CElementManagerInner();

    // The create, modify and delete steps, written once over the kind table.
    template <typename Kind>
    Ref<Kind> CreateKind(const typename ElementStoreKind<Kind>::Record& record, bool notify);
    // `held`: the element held under the record's id, as just found.
    template <typename Kind>
    Ref<Kind> CreateKind(const typename ElementStoreKind<Kind>::Record& record, bool notify, Ref<Kind> held);
    template <typename Kind>
    bool ModifyKind(const typename ElementStoreKind<Kind>::Record& record);
    // Deletes one element unless it is not held or (with `onlyType` not 0)
    // is of another type; the element deleted is appended to `deleted`.
    template <typename Kind>
    void DeleteKind(ID id, comm_method::ResourceType onlyType, AreaCountChanges& changes, RefList<Kind>& deleted);
    template <typename Kind>
    bool BatchDeleteKind(const std::vector<ID>& ids, AreaCountChanges& changes);
    // The ids of the areas GetElementsInArea visits, in visiting order.
    std::vector<ID> AreasOfRequest(const ReqElementsInArea& request) const;

    std::atomic_bool m_initialised{false};
    std::atomic_bool m_stopping{false};

    const std::unique_ptr<details::ElementStoreData> m_store;

    // ==== Camera downloads, camera serial numbers, abilities and person ====
    // ==== attributes; hot spots and resources on maps                   ====
    // Bodies in ElementManagerInnerCameras.cpp, ElementManagerInnerSerials.cpp
    // and ElementManagerInnerHotSpots.cpp.
public:
    using BodyAttributeLists = std::map<CBodyAttribute::BodyAttrType, std::vector<std::int32_t>>;
    using BodyAttributeSupport = std::map<CBodyAttribute::BodyAttrType, int>;
    using FaceAttributeLists = std::map<CFaceAttribute::FaceAttrType, std::vector<std::int32_t>>;
    using FaceAttributeSupport = std::map<CFaceAttribute::FaceAttrType, int>;

    // On-demand camera downloads, run synchronously on the caller's thread.
    // False with the request's error as the last error. By id (or, with
    // `byNumber`, by camera number of the site): only the cameras the store
    // does not hold are asked for; none missing gives true without a request.
    bool DownloadCameraElementEIT(const std::set<ID>& ids, ID site, bool byNumber);
    bool DownloadCameraElementByViewEIT(ID view);
    // The cameras the filter selects; `out` is replaced by them on success.
    bool DownloadCameraElementFilterEIT(RefList<CCameraElement>& out,
                                        const std::shared_ptr<CFilterElementParam>& filter);

    // Fetches the serial numbers of every site's cameras and stores them.
    // Retries a failed fetch after a back-off that doubles from the policy's
    // first delay up to its cap, at most the policy's number of attempts;
    // returns at once, false, when the store stops (UninitManager wakes the
    // wait). False with the last fetch's error as the last error when every
    // attempt failed, or when the store is not initialised.
    struct CameraSerialRetryPolicy {
        int maxAttempts = 8;
        std::chrono::milliseconds firstDelay{1000};
        std::chrono::milliseconds maxDelay{60000};
    };
    bool SynGetAllCameraSerialNumber();
    void SetCameraSerialRetryPolicy(const CameraSerialRetryPolicy& policy);
    // Records keyed by element id: methods 0 and 1 store the record; 2 removes
    // the camera's entry (by element id when it holds that serial number or
    // the record carries none, else the first entry with the serial number).
    void UpdateCameraSerial(std::map<ID, CameraSerialInfor> serials);
    // The camera with the serial number (the smallest element id), INVALID_ID
    // when none. The key form fills site and resource id, or returns false.
    ID GetCameraIDBySerialNumber(std::uint32_t serial) const;
    bool GetCameraIDBySerialNumber(ResourceKey& key, std::uint32_t serial) const;

    // Cameras whose ability list holds `ability`, appended in id order.
    void GetAbilityCameras(RefList<CCameraElement>& out, int ability) const;
    // Ability value -> the keys' cameras that carry it (once per listing).
    std::map<int, RefList<CCameraElement>> ClassifyCameraIDByAbility(const std::vector<ResourceKey>& keys) const;
    // The last found camera's attribute lists.
    BodyAttributeLists GetPersonAttributeFromCamera(const std::vector<ResourceKey>& keys) const;
    FaceAttributeLists GetFaceAttributeFromCamera(const std::vector<ResourceKey>& keys) const;
    // Per attribute: 0 no camera recognises it, 1 some do, 2 all do (the
    // keys' cameras, or every camera for no keys; keys naming no camera
    // count among "all"). Below three the raw counts are given, so one
    // camera recognising an attribute gives 1.
    BodyAttributeSupport GetPersonAttributeSupport(const std::vector<ResourceKey>& keys) const;
    FaceAttributeSupport GetFaceAttributeSupport(const std::vector<ResourceKey>& keys) const;

    // Hot spots per site, and which hot spots show each resource. Methods:
    // 0 added, 1 changed (the resource it shows is not re-indexed), 2 deleted.
    void AddHotSpotsData(ID site, const std::map<ID, HotSpotsInfo>& hotSpots);
    void DeleteHotSpotsByMapID(ID site, const std::set<ID>& emaps);
    // Outside all-download mode the hot spots are not all held: true.
    bool IsResourceOnMap(comm_method::ResourceType type, ID resource) const;
    // Every element of the type (any site) that passes the filter, appended
    // in id order; codes without a kind index list the other elements of
    // that type.
    void GetAllSiteResource(RefList<CElement>& out, comm_method::ResourceType type,
                            const std::shared_ptr<CFilterElementParam>& filter) const;

private:
    // Part of UninitManager: empties the serial and hot-spot indexes and
    // wakes a serial fetch waiting to retry.
    void UninitCameraSerialsAndHotSpots();
    // Waits up to `delay` unless the store stops; false when it stopped.
    bool WaitBeforeSerialRetry(std::chrono::milliseconds delay);

    mutable boost::shared_mutex m_cameraSerialMutex;
    std::map<ID, CameraSerialInfor> m_cameraSerials;  // by element id

    mutable std::mutex m_serialRetryMutex;
    std::condition_variable m_serialRetryWake;
    CameraSerialRetryPolicy m_serialRetryPolicy;

    // One lock for both: a hot spot enters or leaves them together.
    mutable boost::shared_mutex m_hotSpotMutex;
    std::map<ID, std::map<ID, HotSpotsInfo>> m_hotSpots;  // site -> hot spot id -> hot spot
    std::map<std::int32_t, std::map<ID, std::set<ID>>> m_resourcesOnMap;  // type -> resource -> hot spot ids
    // ==== end of camera downloads, serial numbers and hot spots ============
};

}  // namespace Inventory
