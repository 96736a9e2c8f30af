#pragma once
// The e-map factory: applies a downloaded e-map list to the element store and
// tells the area manager where e-maps were placed.
//
// A list asked of a remote site (param.workstation_id other than 0, the
// area-linked query) only replaces the e-maps held under the records' areas.
// A list of the central site is applied record by record ("Method" 0
// creates, announced unless the download was a full one (version -1); 1
// modifies; 2 deletes, in one batch after the last record, only e-maps the
// store holds; other values are ignored), and then, also for an empty list,
// one placement notice of source type 7000 carrying every e-map applied goes
// to CAreaManager::SetCustomResourceInfoInArea.

#include "Download/WebServiceComm/CmsEmapList.h"

namespace Inventory {

class CEmapFactory {
public:
    // Always true; a null list applies nothing (a central-site call still
    // sends an empty placement notice).
    static bool CreateEmapFromRawData(const CmsEmapList* list, const EmapRequestParam& param);
};

}  // namespace Inventory
