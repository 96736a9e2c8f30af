#include "Download/EmapFactory.h"

#include <memory>
#include <vector>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/CustomResource.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"

namespace Inventory {

namespace {
constexpr const char* kFunction = "CreateEmapFromRawData";
}  // namespace

bool CEmapFactory::CreateEmapFromRawData(const CmsEmapList* list, const EmapRequestParam& param) {
    CElementManagerInner& store = CElementManagerInner::Instance();
    // The area-linked query of a remote site: its e-maps only replace what
    // stands under their areas, and no placement notice follows.
    if (param.workstation_id != kHostWorkstationID) {
        if (list != nullptr) {
            store.UpdateRemoteEmapByArea(list->emap_list);
        }
        return true;
    }

    const bool announce = param.nVersion != kFullDownloadVersion;
    std::vector<std::shared_ptr<CCustomResourceInfo>> placements;
    std::vector<ID> deleted;
    if (list != nullptr) {
        for (const Emap& emap : list->emap_list) {
            CustomResourceInfo info;
            info.id = emap.id;
            info.area_id = emap.area_ids;
            info.method = emap.method;
            DOWNLOAD_LOG_INFO_AS(kFunction, "Method %d Emap [Workstationid: %d][element_id: %d][name: %s]",
                                 emap.method, static_cast<int>(emap.workstation_id), static_cast<int>(emap.id),
                                 emap.name.c_str());
            switch (emap.method) {
                case RECORD_METHOD_ADD:
                    store.CreateEmapElement(emap, announce, info);
                    placements.push_back(std::make_shared<CCustomResourceInfo>(info));
                    break;
                case RECORD_METHOD_MODIFY:
                    store.ModifyEmapElement(emap, info);
                    placements.push_back(std::make_shared<CCustomResourceInfo>(info));
                    break;
                case RECORD_METHOD_DELETE:
                    if (store.FindEmapElementByID(kHostWorkstationID, emap.id)) {
                        deleted.push_back(emap.id);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    if (!deleted.empty()) {
        store.BatchDeleteEmapElements(kHostWorkstationID, deleted, placements);
    }

    // Also for an empty list: the area manager decides what the plug-ins are
    // told.
    CustomResourceInArea notice;
    notice.source_type = comm_method::RESOURCE_EMAP;
    notice.b_send_msg = true;
    notice.resource_data = std::move(placements);
    CAreaManager::Instance().SetCustomResourceInfoInArea(std::make_shared<CCustomResourceInArea>(notice));
    return true;
}

}  // namespace Inventory
