#pragma once
// CWorkStationManager: the process-wide store of the sites (work stations).
//
// It holds every site by id, downloads the site list on first demand, and
// creates, modifies and deletes sites as the server's station list says. It
// keeps the user's permission codes on every resource (sites, elements and
// devices register theirs from their constructors), tells the other plug-ins
// when all resources were refreshed and when areas changed, and tells the
// download manager and the searches whether memory already answers a
// logical-resource request.
//
// Changes go out twice: a notice to the manager's observers on the
// notification loop, and a resource-update record of type 11000 with id "-1"
// to the plug-ins registered with CResourceUpdateManager.
//
// Threads: the download worker, the update loop, the notification loop and
// other plug-ins call in. The site map and the permission map each have their
// own reader-writer lock, held only while the map is read or changed (and,
// for the site map, while the sites' names are compared); no lock is held
// while a site, another manager, the notification queue or the resource-update
// manager is called, and the two are never held together.
//
// Permission codes belong to the logged-in user: when the business library
// reports another user than the one the codes were registered for, the codes
// of the previous user are dropped before anything is answered or registered.
// The codes of a site go with the site.
//
// There is no started state: InitManager does nothing; UninitManager, at stop,
// announces and releases every site, empties both maps and stops the area and
// element stores; the next GetAllWorkStations downloads the sites again.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/SharedCodeList.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManagerObserver.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CWorkStationManagerData;

// Answered by the area and element stores through the queries below.
class CArea;
class CFilterAreaParam;
class CCameraElement;
class CDoorElement;
class CAlarmInputElement;
class CRadarElement;
class CElevatorElement;
class CFloorElement;
class CThirdPartyElement;
class CEmapElement;

class CWorkStationManager : public Wren::Base::CSingleton<CWorkStationManager>,
                            public Wren::Base::CObserverableWrap<CWorkStationManager, CWorkStationManagerObserver>,
                            public Wren::Base::CNonThreadSafe {
public:
    using WorkStationRef = Wren::Base::CScopedRefptr<CWorkStation>;

    // --- Sites and lifecycle ---------------------------------------------

    void InitManager();
    void UninitManager();

    // Replaces `out` by every site, in ascending id; downloads the site list
    // first when none is held (a failed download leaves `out` empty). Always
    // true.
    bool GetAllWorkStations(std::vector<WorkStationRef>& out) const;
    // Fetches the full site list and applies it; false when the request
    // failed, with its error in `error`.
    bool DownloadWorkstations(Wren::Base::Error::ErrorCode& error) const;

    WorkStationRef FindWorkStationByID(ID id) const;
    ID GetHostWorkStationID() const { return kHostWorkstationID; }
    WorkStationRef GetHostWorkStation() const { return FindWorkStationByID(kHostWorkstationID); }
    // Appends every remote site (id other than 0), in ascending id. Always true.
    bool GetRemoteWorkStations(std::vector<WorkStationRef>& out) const;
    // The id of the first site (ascending id) named exactly `name`, else
    // INVALID_ID.
    ID FindSameWorkstationName(const std::string& name);

    // A new site is added and announced; a known id modifies the site.
    void CreateWorkStation(const WorkStationStruct& record);
    // Applies the record to a known site (the site announces its changes);
    // an unknown id is ignored.
    void ModifyWorkStation(const WorkStationStruct& record);
    // Removes, announces and releases (late, on the notification loop) the
    // site, drops its permission codes and deletes its devices.
    void DeleteWorkStation(ID id);
    void SetHostWorkstationName(const std::string& name);

    // False when the site is not held. A change of the flag is announced
    // when `notify` is true.
    bool SetThirdPartyConfiged(ID site, bool configured, bool notify);
    bool IsThirdPartyConfiged(ID site) const;

    // Runs on the notification loop.
    void NotifyObserversEIT(const CWorkStationManagerObserver::Param& param);

    // --- Permissions -------------------------------------------------------

    // Registers the codes the user holds on a resource, replacing earlier ones.
    void SetPermission(comm_method::ResourceType type, ID id, const std::vector<unsigned int>& codes);
    // The same for codes already shared (SharedPermissionCodes; none for an
    // empty list), as an element's record holds them.
    void SetPermission(comm_method::ResourceType type, ID id, details::SharedCodes codes);
    // Replaces `out` by the registered codes; leaves it as it was when none are.
    void GetPermission(std::vector<unsigned int>& out, comm_method::ResourceType type, ID id) const;
    // Whether the user holds `code` on the resource. Preview (0) also counts
    // as held with any of the stream codes 797, 798, 799.
    bool CheckPermission(comm_method::ResourceType type, ID id, unsigned int code) const;

    // --- Messages to the other plug-ins -------------------------------------

    // Every plug-in's resources were refreshed (after each login or switch).
    void SendAllPluginsUpdateResourceFinish();
    // The area-update message built by the area manager; an empty text sends
    // nothing.
    void SendAreaUpdateFinish(const std::string& text);

    // --- Downloads -----------------------------------------------------------

    // True when memory already answers the request, so that no download is
    // needed. Requests by element ids, numbers or device elements ask the
    // element store, which narrows the request's ids to those still missing.
    bool HostLogicalResourceIsDownload(comm_method::ResourceType sourceType,
                                       std::shared_ptr<CDownloadLogicalResource>& request);

    // === Queries on areas, elements, camera numbers and devices ============
    // One entry point for the other plug-ins' questions. Nothing is answered
    // from the manager's own data: each query goes to the area manager, one
    // area, the element store or the device manager, on the caller's thread,
    // and takes only the locks of what it reaches. Lists are appended to.
    // An area is found by its id alone; where a query takes a site id as
    // well, the site is not compared.

    template <typename Kind>
    using QueryRef = Wren::Base::CScopedRefptr<Kind>;
    template <typename Kind>
    using QueryList = std::vector<Wren::Base::CScopedRefptr<Kind>>;

    // --- Areas ---
    bool GetAllAreas(ID site, QueryList<CArea>& out) const;
    QueryRef<CArea> FindAreaByID(ID area) const;
    QueryRef<CArea> FindAreaByID(ID site, ID area) const;
    // Whether the filter finds the area empty; true for an area not held.
    bool FilterEmptyArea(ID site, ID area, const std::shared_ptr<CFilterAreaParam>& filter) const;
    // Parent 0 or INVALID_ID: the site's roots (with `deep`, all its areas);
    // else the parent's children (sub-tree with `deep`); nothing for a parent
    // not held.
    void GetAreasByParent(QueryList<CArea>& out, ID site, ID parent, bool deep) const;
    // Appends (area id, parent id) of the site's top areas; INVALID_ID asks
    // for every held site in ascending id. Always true.
    bool GetTopAreas(ID site, std::vector<std::pair<ID, ID>>& out) const;

    // --- Elements of one area (false, `out` untouched, for an area not held) ---
    bool GetCameraElementByAreaID(ID area, QueryList<CCameraElement>& out, bool deep) const;
    bool GetDoorElementByAreaID(ID area, QueryList<CDoorElement>& out, bool deep) const;
    bool GetRadarElementByAreaID(ID area, QueryList<CRadarElement>& out, bool deep) const;
    bool GetElevatorElementByAreaID(ID area, QueryList<CElevatorElement>& out, bool deep) const;
    bool GetThirdPartyElementByAreaID(ID area, QueryList<CThirdPartyElement>& out, bool deep) const;
    bool GetAllEmapElementByAreaID(QueryList<CEmapElement>& out, ID area, bool deep) const;
    // Replaces `out` by the area's alarm inputs; without `keepBoundInputs`
    // the inputs bound to a sub-system of an alarm host are left out.
    bool GetAlarmInputElementByAreaID(ID area, QueryList<CAlarmInputElement>& out, bool deep,
                                      bool keepBoundInputs) const;

    // --- The element store's answers, unchanged ---
    bool GetAllCameraElements(ID site, QueryList<CCameraElement>& out) const;
    QueryRef<CCameraElement> FindCameraElementByID(ID id) const;
    QueryRef<CCameraElement> FindCameraElementByCameraNo(ID site, std::uint32_t cameraNo) const;
    QueryRef<CCameraElement> FindCameraElementByPhysicsID(ID site, ID physicsID) const;
    QueryRef<CCameraElement> FindCameraElementByDeviceIDAndCameraNo(ID site, ID device, std::uint32_t cameraNo) const;
    bool GetCameraElementByEncodeDeviceID(ID site, ID device, QueryList<CCameraElement>& out) const;
    void GetAllAlarmInputElements(ID site, QueryList<CAlarmInputElement>& out) const;
    QueryRef<CAlarmInputElement> FindAlarmInputElementByID(ID id) const;
    QueryRef<CAlarmInputElement> FindAlarmInputElementByPhysicsID(ID physicsID);
    QueryRef<CDoorElement> FindDoorElementByID(ID id) const;
    void GetDoorElementByAccessControlDeviceID(ID device, QueryList<CDoorElement>& out) const;
    void GetAllDoorElements(ID site, QueryList<CDoorElement>& out) const;
    void GetAllRadarElements(ID site, QueryList<CRadarElement>& out) const;
    QueryRef<CRadarElement> FindRadarElementByID(ID id) const;
    QueryRef<CRadarElement> FindRadarElementByDeviceID(ID device) const;
    void GetAllElevatorElements(ID site, QueryList<CElevatorElement>& out) const;
    QueryRef<CElevatorElement> FindElevatorElementByID(ID id) const;
    QueryRef<CFloorElement> FindFloorElementByID(ID id) const;
    void GetAllThirdPartyElements(ID site, QueryList<CThirdPartyElement>& out) const;
    QueryRef<CThirdPartyElement> FindThirdPartyElementByID(ID id) const;
    QueryRef<CThirdPartyElement> FindThirdPartyElementByGUID(std::string guid) const;
    QueryRef<CEmapElement> FindEmapElementByID(ID site, ID emap) const;
    void GetAllEmapElements(QueryList<CEmapElement>& out, ID site) const;

    // --- Camera numbers, playback limits, devices ---
    // Replaces `out` by the numbers of the ids that name a camera, in order
    // (ids without a camera are skipped). The site is not used.
    void SwitchCameraElementIDToCameraNo(std::vector<unsigned int>& out, const std::vector<unsigned int>& cameras,
                                         ID site) const;
    // The camera's number, or INVALID_ID.
    unsigned int SwitchCameraElementIDToCameraNo(ID camera) const;
    // The id of the site's camera with that number, or INVALID_ID.
    ID SwitchCameraNoToCameraElementID(ID site, unsigned int cameraNo) const;
    // Nothing for an id that names no camera.
    void SetCameraPlaybackLimit(ID camera, int limit);
    // -1 for an id that names no camera.
    int GetCameraPlaybackLimit(ID camera) const;
    // Replaces `out` by the device's ability codes; untouched when no device
    // has that id.
    void GetDockStationAbility(std::vector<std::uint32_t>& out, ID device) const;

    // === End of the queries ================================================

private:
    friend class Wren::Base::CSingleton<CWorkStationManager>;
    CWorkStationManager();
    virtual ~CWorkStationManager();

    using State = CWorkStationManagerObserverParma::State;

    std::shared_ptr<CWorkStationManagerObserverParma> NewNotice(State state) const;

    std::shared_ptr<CWorkStationManagerData> m_data;
};

}  // namespace Inventory
