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

#include <memory>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/WorkStation/WorkStation.h"
#include "Resource/WorkStation/WorkStationManagerObserver.h"
#include "WrenBase/Error.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CWorkStationManagerData;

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
    // needed.
    bool HostLogicalResourceIsDownload(comm_method::ResourceType sourceType,
                                       std::shared_ptr<CDownloadLogicalResource>& request);

private:
    friend class Wren::Base::CSingleton<CWorkStationManager>;
    CWorkStationManager();
    virtual ~CWorkStationManager();

    using State = CWorkStationManagerObserverParma::State;

    std::shared_ptr<CWorkStationManagerObserverParma> NewNotice(State state) const;

    std::shared_ptr<CWorkStationManagerData> m_data;
};

}  // namespace Inventory
