// On-demand downloads of physical resources: the devices of the kinds asked
// for whose devices are not held yet.

#include <memory>
#include <vector>

#include "Download/DownloadDeviceObject.h"
#include "Download/DownloadIncrementalSupport.h"
#include "Download/DownloadInventory.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/DeviceManager.h"

namespace Inventory {

namespace details {
namespace {

bool HasCodes(const std::shared_ptr<CDownloadPhysicalResource>& request) {
    return request && !request->GetVal_source_type().empty();
}

}  // namespace
}  // namespace details

void CDownloadInventory::CreatePhysicalDownloadObjects(Keystone::DownloadObjectList& list,
                                                       Keystone::CDownloadResource* owner,
                                                       std::shared_ptr<CDownloadPhysicalResource>& request) {
    if (!request) {
        INVENTORY_LOG_ERROR_NARROW("CreatePhysicalDownloadObjects request is null.");
        return;
    }
    const std::vector<comm_method::ResourceType> codes = request->GetVal_source_type();
    for (comm_method::ResourceType code : codes) {
        if (!CDeviceManager::Instance().IsDeviceDownload(code)) {
            list.push_back(std::make_shared<CDownloadDeviceResource>(owner, code, kFullDownloadVersion));
        }
    }
}

bool CDownloadInventory::StartIncrementalDownloadPhysicalResource(std::shared_ptr<CDownloadPhysicalResource>& request,
                                                                  bool& nothingToDo) {
    if (!details::HasCodes(request)) {
        Wren::Base::Error::SetLastError(details::RefusedDownloadError());
        return false;
    }
    return StartIncrementalDownload(
        [this, request](Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                        PendingAreaStruct&) mutable { CreatePhysicalDownloadObjects(list, owner, request); },
        nothingToDo);
}

bool CDownloadInventory::SynIncrementalDownloadPhysicalResource(Wren::Base::Error::ErrorCode& error,
                                                                std::shared_ptr<CDownloadPhysicalResource>& request) {
    if (!details::HasCodes(request)) {
        error = details::RefusedDownloadError();
        details::LogRefusedStart(__func__, error);
        return false;
    }
    return SynIncrementalDownload(
        error,
        [this, &request](Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, PendingAreaStruct&) {
            CreatePhysicalDownloadObjects(list, owner, request);
        },
        false);
}

}  // namespace Inventory
