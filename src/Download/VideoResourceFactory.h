#pragma once
// The factories of the video settings: they apply a downloaded list of record
// settings or deploy-control groups to its manager, record by record in list
// order, by each record's change operation ("Method": 0 add, 1 modify,
// 2 delete; other values are ignored). Classes of static functions without
// state.

#include "Download/WebServiceComm/CmsDeployControlGroupList.h"
#include "Download/WebServiceComm/CmsRecordSettingList.h"

namespace Inventory {

class CRecordSettingFactory {
public:
    // 0 creates (or replaces) the camera's setting, 1 replaces it, 2 deletes
    // the setting of that record-setting id on the central site. Each record
    // is logged. Always true; a null list changes nothing.
    static bool CreateRecordSettingFromRawData(const CmsRecordSettingList* list);
};

class CDeployControlGroupFactory {
public:
    // 0 adds (or replaces) the group, 1 replaces the description of a held
    // group (an id not held changes nothing), 2 removes it. Always true; a
    // null list changes nothing.
    static bool CreateDeployControlGroupFromRawData(const CmsDeployControlGroupList* list);
};

}  // namespace Inventory
