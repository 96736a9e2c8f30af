#include "Download/ResourceFactory.h"

#include <vector>

#include "Keystone/NetCommManager.h"
#include "Keystone/SiteRouting.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

struct AreaChangesStruct {
    std::vector<ID> deleted;
    std::vector<AreaStruct> added;
    std::vector<AreaStruct> modified;
};

AreaChangesStruct SortByMethod(const std::vector<CmsArea>& areas) {
    AreaChangesStruct changes;
    for (const CmsArea& area : areas) {
        switch (area.method) {
            case RECORD_METHOD_DELETE:
                changes.deleted.push_back(area.id);
                break;
            case RECORD_METHOD_MODIFY:
                changes.modified.push_back(area);
                break;
            case RECORD_METHOD_ADD:
                changes.added.push_back(area);
                break;
            default:
                break;  // not a change operation
        }
    }
    return changes;
}

// Creates in passes until every record is placed or a pass places none: a
// child listed before its parent waits for the pass after its parent's.
// Records of areas that already exist join `modified`.
void CreateInPasses(std::vector<AreaStruct> pending, bool announce, std::vector<AreaStruct>& modified) {
    CAreaManager& areas = CAreaManager::Instance();
    while (!pending.empty()) {
        std::vector<AreaStruct> retry;
        for (AreaStruct& record : pending) {
            if (areas.FindAreaByID(record.id)) {
                modified.push_back(std::move(record));
            } else if (areas.CreateArea(record, announce)) {
                // The tree holds the area now: the element store's stand-in
                // name for it is no longer needed.
                CElementManagerInner::Instance().DeleteAreaInfor(record.id);
            } else {
                retry.push_back(std::move(record));
            }
        }
        if (retry.size() == pending.size()) {
            return;  // no progress: the rest have no parent in the tree
        }
        pending.swap(retry);
    }
}

// The transport reaches a remote site at the address its record gives. In
// the resolving login modes that address is a resolution server, not the
// site, so those records give no route. The scheme is the central server's: a downloaded
// record never lowers the session to plain http on its own. The routing
// table refuses bad endpoints and never replaces a configured route.
void RouteDownloadedSite(const WorkStationStruct& site) {
    if (site.workstation_id == kHostWorkstationID || site.workstation_id == INVALID_ID) {
        return;
    }
    const LoginParam& login = site.login_param;
    if (login.enumLoginMode == LOGIN_MODE_RESOLUTION_SERVER || login.enumLoginMode == LOGIN_MODE_DYNAMIC_DOMAIN) {
        INVENTORY_LOG_INFO_NARROW("site %d is not reached by address (login mode %d): no route",
                                  static_cast<int>(site.workstation_id), static_cast<int>(login.enumLoginMode));
        return;
    }
    Keystone::CSiteRouting& routing = Keystone::CNetCommManager::Instance().GetSiteRouting();
    Keystone::SiteEndpointStruct central;
    const std::string scheme = routing.Lookup(kHostWorkstationID, central) ? central.scheme : "https";
    std::string reason;
    if (!routing.AddDownloadedRoute(site.workstation_id, login.strLoginAddress, login.uLoginPort, scheme, &reason)) {
        INVENTORY_LOG_ERROR_NARROW("site %d: its address is not used as a route: %s",
                                   static_cast<int>(site.workstation_id), reason.c_str());
    }
}

// A deleted site loses the route its record gave; a configured one stays.
void UnrouteDeletedSite(ID id) {
    Keystone::CSiteRouting& routing = Keystone::CNetCommManager::Instance().GetSiteRouting();
    Keystone::CSiteRouting::Source source = Keystone::CSiteRouting::Source::kConfigured;
    if (id != kHostWorkstationID && routing.GetSource(id, source) &&
        source == Keystone::CSiteRouting::Source::kDownloaded) {
        routing.Remove(id);
    }
}

}  // namespace
}  // namespace details

bool CAreaFactory::CreateAreasFromRawData(const CmsAreaList* list, ID site, int clientVersion) {
    if (list == nullptr) {
        return true;
    }
    details::AreaChangesStruct changes = details::SortByMethod(list->area_list);
    details::CreateInPasses(std::move(changes.added), clientVersion >= 0, changes.modified);

    CAreaManager& areas = CAreaManager::Instance();
    for (const AreaStruct& record : changes.modified) {
        if (!areas.ModifyArea(record)) {
            // Elements filed under the area still find its name.
            CElementManagerInner::Instance().AddAreaInfor(record.id, record.name);
        }
    }
    for (ID id : changes.deleted) {
        areas.DeleteArea(id);
    }
    areas.SetTopAreaInfo(site, list->top_area_list);
    return true;
}

bool CStationFactory::CreateStationFromRawData(const CmsStationList* list) {
    if (list == nullptr) {
        return true;
    }
    CWorkStationManager& stations = CWorkStationManager::Instance();
    for (const CmsStation& station : list->station_list) {
        INVENTORY_LOG_INFO_NARROW("Method %d Station [Workstationid: %d][name: %s]", station.method,
                                  static_cast<int>(station.workstation_id), station.workstation_name.c_str());
        switch (station.method) {
            case RECORD_METHOD_ADD:
                stations.CreateWorkStation(station);
                details::RouteDownloadedSite(station);
                break;
            case RECORD_METHOD_MODIFY:
                stations.ModifyWorkStation(station);
                if (stations.FindWorkStationByID(station.workstation_id)) {  // an unknown site is ignored
                    details::RouteDownloadedSite(station);
                }
                break;
            case RECORD_METHOD_DELETE:
                stations.DeleteWorkStation(station.workstation_id);
                details::UnrouteDeletedSite(station.workstation_id);
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace Inventory
