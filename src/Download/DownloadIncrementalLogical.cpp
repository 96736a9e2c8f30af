// On-demand downloads of logical resources: the elements, areas and e-maps
// of one site, area or device, leaving out what memory already holds.

#include <memory>
#include <vector>

#include "Download/DownloadIncrementalSupport.h"
#include "Download/DownloadInventory.h"
#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/ElementDownloadPlan.h"
#include "Download/WebServiceComm/CmsEmapList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {

namespace details {
namespace {

bool IsNoLogicalResource(comm_method::ResourceType code) {
    return code == comm_method::RESOURCE_NONE || code == comm_method::RESOURCE_EMAP_CHANGE;
}

// The whole-site element request narrowed to what the caller asked for.
ElementRequest IncrementalElementRequest(const DownloadLogicalResource& asked, comm_method::ResourceType code) {
    ElementRequest request = WholeSiteElementRequest(static_cast<ID>(asked.site_id), code, kFullDownloadVersion);
    request.extra_request_type = asked.extra_request_type;
    request.extra_ids = asked.extra_ids;
    request.inner_camera_type = asked.inner_camera_type;
    request.area_id = asked.area_id;
    request.device_id = asked.device_id;
    request.is_depth_traversal = asked.is_depth_traversal;
    return request;
}

EmapRequestParam IncrementalEmapRequest(const DownloadLogicalResource& asked) {
    EmapRequestParam param;
    param.area_id = static_cast<ID>(asked.area_id);
    param.workstation_id = static_cast<ID>(asked.site_id);
    param.is_include_sub_area = asked.is_depth_traversal;
    param.nVersion = kFullDownloadVersion;
    return param;
}

void AppendIncrementalObject(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                             comm_method::ResourceType code, const DownloadLogicalResource& asked) {
    switch (code) {
        case comm_method::RESOURCE_AREA:
            list.push_back(std::make_shared<CDownloadAreaResource>(owner, static_cast<ID>(asked.site_id),
                                                                   static_cast<ID>(asked.area_id), kFullDownloadVersion,
                                                                   asked.is_depth_traversal, false));
            return;
        case comm_method::RESOURCE_EMAP:
            list.push_back(std::make_shared<CDownloadEmapResource>(owner, IncrementalEmapRequest(asked)));
            return;
        default:
            // Asked for on demand, cameras and alarm inputs come whatever the
            // all-download mode; a code of no element kind is downloaded as
            // other elements of that code.
            AppendElementDownloadObject(list, owner, code, IncrementalElementRequest(asked, code), true);
            return;
    }
}

}  // namespace
}  // namespace details

void CDownloadInventory::PlanIncrementalObjects(Keystone::DownloadObjectList& list,
                                                Keystone::CDownloadResource* owner,
                                                std::shared_ptr<CDownloadLogicalResource>& request,
                                                PendingAreaStruct& pending) {
    const std::vector<comm_method::ResourceType> codes = request->GetVal_source_type();
    for (comm_method::ResourceType code : codes) {
        if (details::IsNoLogicalResource(code)) {
            INVENTORY_LOG_ERROR_NARROW("NoneSourceType wrong param.");
            continue;
        }
        if (CWorkStationManager::Instance().HostLogicalResourceIsDownload(code, request)) {
            continue;
        }
        // The area is announced as asked, before the depth is widened below.
        pending.area_id = static_cast<ID>(request->GetVal_area_id());
        pending.depth_traversal = request->GetVal_is_depth_traversal();
        if (request->GetVal_area_id() == -1) {
            // No area named: everything of the site, sub-areas included.
            request->SetVal_is_depth_traversal(true);
        }
        details::AppendIncrementalObject(list, owner, code, *request->GetDataPtr());
    }
}

void CDownloadInventory::CreateIncrementalDownloadObjects(Keystone::DownloadObjectList& list,
                                                          Keystone::CDownloadResource* owner,
                                                          std::shared_ptr<CDownloadLogicalResource>& request) {
    if (!request) {
        INVENTORY_LOG_ERROR_NARROW("CreateIncrementalDownloadObjects request is null.");
        return;
    }
    PendingAreaStruct unannounced;
    PlanIncrementalObjects(list, owner, request, unannounced);
}

bool CDownloadInventory::StartIncrementalDownloadLogicalResource(std::shared_ptr<CDownloadLogicalResource>& request,
                                                                 bool& nothingToDo) {
    if (!request || request->GetVal_source_type().empty()) {
        Wren::Base::Error::SetLastError(details::RefusedDownloadError());
        return false;
    }
    return StartIncrementalDownload(
        [this, request](Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                        PendingAreaStruct& pending) mutable { PlanIncrementalObjects(list, owner, request, pending); },
        nothingToDo);
}

bool CDownloadInventory::SynIncrementalDownloadLogicalResource(Wren::Base::Error::ErrorCode& error,
                                                               std::shared_ptr<CDownloadLogicalResource>& request) {
    INVENTORY_LOG_INFO_NARROW("Start Download.");
    if (!request || request->GetVal_source_type().empty()) {
        error = details::RefusedDownloadError();
        details::LogRefusedStart(__func__, error);
        return false;
    }
    return SynIncrementalDownload(
        error,
        [this, &request](Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                         PendingAreaStruct& pending) { PlanIncrementalObjects(list, owner, request, pending); },
        true);
}

}  // namespace Inventory
