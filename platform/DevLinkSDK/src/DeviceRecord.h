#pragma once
// Builds the device record that a successful login hands back.

#include "DevLinkSDK/Records.h"
#include "DevLinkSDK/Simulator.h"

namespace DevLinkSim {
namespace details {

DLK_DEV_DeviceInfoStruct MakeDeviceRecord(const DeviceInfoStruct& info);

}  // namespace details
}  // namespace DevLinkSim
