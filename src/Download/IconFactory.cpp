#include "Download/IconFactory.h"

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Material/MaterialManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

bool CIconFactory::CreateIconFromRawData(const CmsIconList* list, bool announce) {
    if (list == nullptr) {
        return false;
    }
    CMaterialManager& manager = CMaterialManager::Instance();
    for (const CmsIcon& row : list->icons) {
        INVENTORY_LOG_INFO_NARROW("Method %d Icon [Workstationid: %d][element_id: %d][name: %s]", row.method, 0,
                                  static_cast<int>(row.icon.id), row.icon.type_name.c_str());
        switch (row.method) {
            case RECORD_METHOD_MODIFY:
                manager.ModifyIcon(row.icon);
                break;
            case RECORD_METHOD_DELETE:
                break;  // icons are never deleted
            default:
                manager.CreateIcon(row.icon, announce);
                break;
        }
    }
    return true;
}

}  // namespace Inventory
