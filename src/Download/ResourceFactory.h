#pragma once
// The factories that turn downloaded lists into changes of the model. Each is
// a class of static functions without state; every record carries its
// change operation ("Method": 0 add, 1 modify, 2 delete; other values are
// ignored).

// The factories of the other resource kinds, for callers of this header.
#include "Download/DeviceFactory.h"
#include "Download/EmapFactory.h"
#include "Download/IconFactory.h"
#include "Download/ServerFactory.h"
#include "Download/SiteFactory.h"
#include "Download/ViewFactory.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

class CAreaFactory {
public:
    // Applies `list` to the area tree: creations first (a child listed before
    // its parent is created in a later pass; records whose parent never
    // appears are dropped), then modifications (the "Method" 1 records, then
    // added records whose area already existed), then deletions, and last
    // the top areas of `site` (INVALID_ID: of all sites), also when the list
    // has none. New areas are announced only when `clientVersion` is 0 or
    // more (a change download); a full download (-1) creates them quietly.
    // Always true; a null list changes nothing.
    static bool CreateAreasFromRawData(const CmsAreaList* list, ID site, int clientVersion);
};

}  // namespace Inventory
