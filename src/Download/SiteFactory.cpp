#include "Download/SiteFactory.h"

#include <vector>

#include "Download/DownloadLog.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/SiteRouting.h"
#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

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

void ApplyStation(const CmsStation& station) {
    CWorkStationManager& stations = CWorkStationManager::Instance();
    switch (station.method) {
        case RECORD_METHOD_ADD:
            stations.CreateWorkStation(station);
            RouteDownloadedSite(station);
            break;
        case RECORD_METHOD_MODIFY:
            stations.ModifyWorkStation(station);
            if (stations.FindWorkStationByID(station.workstation_id)) {  // an unknown site is ignored
                RouteDownloadedSite(station);
            }
            break;
        case RECORD_METHOD_DELETE:
            stations.DeleteWorkStation(station.workstation_id);
            UnrouteDeletedSite(station.workstation_id);
            break;
        default:
            break;
    }
}

// The site that reported an area owns it, whatever the record says.
void ApplyRemoteArea(ID site, const CmsArea& record) {
    DOWNLOAD_LOG_INFO_AS("CreateRemoteResourceFromRawData",
                         "Method %d RemoteResource Area [Workstationid: %d][element_id: %d][name: %s]", record.method,
                         static_cast<int>(record.workstation_id), static_cast<int>(record.id), record.name.c_str());
    AreaStruct area = record;
    area.workstation_id = site;
    CAreaManager& areas = CAreaManager::Instance();
    switch (record.method) {
        case RECORD_METHOD_ADD:
            areas.CreateArea(area, true);
            break;
        case RECORD_METHOD_MODIFY:
            areas.ModifyArea(area);
            break;
        case RECORD_METHOD_DELETE:
            areas.DeleteArea(area.id);
            break;
        default:
            break;
    }
}

// Creations and modifications at once; deletions are collected into
// `deletions` for one batch.
void ApplyRemoteCamera(const CameraStruct& record, std::vector<ID>& deletions) {
    CElementManagerInner& elements = CElementManagerInner::Instance();
    switch (record.method) {
        case RECORD_METHOD_ADD:
            elements.CreateCameraElement(record, true);
            break;
        case RECORD_METHOD_MODIFY:
            elements.ModifyCameraElement(record);
            break;
        case RECORD_METHOD_DELETE:
            deletions.push_back(record.element_attribute.element_id);
            break;
        default:
            break;
    }
}

}  // namespace
}  // namespace details

bool CStationFactory::CreateStationFromRawData(const CmsStationList* list) {
    if (list == nullptr) {
        return true;
    }
    for (const CmsStation& station : list->station_list) {
        INVENTORY_LOG_INFO_NARROW("Method %d Station [Workstationid: %d][name: %s]", station.method,
                                  static_cast<int>(station.workstation_id), station.workstation_name.c_str());
        details::ApplyStation(station);
    }
    CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(&list->remote_site_resource);
    return true;
}

bool CRemoteResourceUpdateFactory::CreateRemoteResourceFromRawData(const CmsRemoteSiteResourceList* list) {
    if (list == nullptr) {
        return true;
    }
    // Areas before top areas, top areas before cameras: each step relies on
    // what the one before placed in the tree.
    for (const auto& [site, areas] : list->area_list) {
        for (const CmsArea& area : areas) {
            details::ApplyRemoteArea(site, area);
        }
    }
    for (const auto& [site, topAreas] : list->top_area_list) {
        CAreaManager::Instance().SetTopAreaInfo(site, topAreas);
    }
    std::vector<ID> deletions;
    for (const auto& [site, cameras] : list->camera_list) {
        for (const CameraStruct& camera : cameras) {
            details::ApplyRemoteCamera(camera, deletions);
        }
    }
    if (!deletions.empty()) {
        AreaCountChanges deleted;  // the count changes are not needed here
        CElementManagerInner::Instance().BatchDeleteCameraElements(deletions, deleted);
    }
    return true;
}

}  // namespace Inventory
