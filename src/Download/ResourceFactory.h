#pragma once
// Factories that turn downloaded lists into changes of the model. Each is a
// class with static functions and no data.

#include "Download/WebServiceComm/CmsLogicalSession.h"

namespace Inventory {

class CStationFactory {
public:
    // Applies each station record by its change operation (add, modify,
    // delete; other values are skipped) to the work-station manager. Always
    // true.
    static bool CreateStationFromRawData(const CmsStationList* list);
};

}  // namespace Inventory
