#pragma once
// CDeviceFactory: applies a downloaded device list to the device manager.
//
// Records are applied in list order by their "Method": 0 creates the device
// (or updates the one held), 1 modifies the central site's device of that id
// when it is held, 2 deletes. After the last record the deleted ids go to
// CDeviceManager::BatchDeleteDevice (site 0) in one batch, and the encoders
// reached through a network whose connect method is 3 (created, or modified
// while held) go to network detection in one call. Other method values do
// nothing. A null list does nothing.

#include "Download/WebServiceComm/CmsEncodeDeviceList.h"

namespace Inventory {

class CDeviceFactory {
public:
    CDeviceFactory() = delete;

    // Always true.
    static bool CreateDevicesFromRawData(CmsEncodeDeviceList* list);
};

}  // namespace Inventory
