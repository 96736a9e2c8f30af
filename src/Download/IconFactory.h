#pragma once
// The icon factory: applies a downloaded icon list to the material manager.
// Icons are never deleted: "Method" 1 modifies, 2 does nothing, and every
// other value creates.

#include "Download/WebServiceComm/CmsIconList.h"

namespace Inventory {

class CIconFactory {
public:
    // Logs and applies each row in list order; `announce` (true for a change
    // download) is handed to CMaterialManager::CreateIcon. False for a null
    // list, otherwise true.
    static bool CreateIconFromRawData(const CmsIconList* list, bool announce);
};

}  // namespace Inventory
