#pragma once
// The factories that apply a downloaded site list and the resource changes
// reported by remote sites. Each record carries its change operation
// ("Method": 0 add, 1 modify, 2 delete; other values are ignored). Both are
// classes of one static function without state; they report nothing to their
// callers (the managers log what they refuse).

#include "Download/WebServiceComm/CmsLogicalSession.h"

namespace Inventory {

// Applies a downloaded site list to the work-station manager: "Method" 0
// creates the site, 1 modifies it, 2 deletes it. The address of a remote
// site that is added or modified becomes the transport's downloaded route
// to it (validated; configured routes win); a deleted site's downloaded
// route is dropped. Then, also for an empty list, the list's remote-site
// changes are applied. Always true; a null list changes nothing.
class CStationFactory {
public:
    static bool CreateStationFromRawData(const CmsStationList* list);
};

// Applies what remote sites reported, in this order: the areas of each site
// (ascending site id; the map key, not the record, decides the site of a
// created or modified area; new areas are announced; an area whose parent is
// not held yet is not created), then the top areas of each site, then the
// cameras, whose deletions are made together in one batch at the end.
// Always true; a null list changes nothing.
class CRemoteResourceUpdateFactory {
public:
    static bool CreateRemoteResourceFromRawData(const CmsRemoteSiteResourceList* list);
};

}  // namespace Inventory
