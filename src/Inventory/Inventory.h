#pragma once
// The plug-in's lifecycle and its process-wide settings.
//
// The framework drives the plug-in through the exported entry points
// (Interface/InventoryExports.h), which forward here, on its own thread and
// one call at a time:
//   InitInventory     once per start (nothing while already initialised):
//                     brings every manager up in a fixed order
//   UpdateFrame       after each login or site switch: starts the workers
//                     again, applies the stored language, updates the
//                     registered sub-libraries
//   StopWorking       stops every manager in a fixed order; a later
//                     InitInventory starts the whole sequence again
//   UninitInventory   StopWorking, then forgets the registrations
// Start-up and stop progress is logged at error level on
// "ClientInventoryError". No step's failure stops a sequence.

#include <cstdint>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

// How other plug-ins present resources; the library only stores it.
enum ResourceInteractionMode : std::int32_t {
    RESOURCE_INTERACTION_MODE_UNSET = -1,
};

// Always true.
bool InitInventory(const std::string& config);
// Always true; does nothing.
bool Start();
// False when a registered sub-library refused the update; its text is then
// what GetLastErrorInfo gives.
bool UpdateFrame(int n);
// Always true.
bool StopWorking(int n);
// Always true.
bool UninitInventory();

// Stores the language; it is applied at the next UpdateFrame.
void UpdateCurrentLangType(const std::string& code);
// The text of the last failed UpdateFrame ("" after StopWorking).
void GetLastErrorInfo(std::string& out);
// Applies the network time-out factor of the general configuration (when
// "/SysConfig/NetOvertime/IsChange" is true) and refreshes the frame's
// configuration.
void GeneralConfigChanged(const std::string& configJson);

// Read and written by other plug-ins from any thread; -1 after load and
// after every StopWorking.
ResourceInteractionMode GetResourceInteractionMode();
void SetResourceInteractionMode(ResourceInteractionMode mode);

// Limits the initial download to these type codes.
void SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types);

// Always 0.
int GetNetworkState();
// Always true; does nothing.
bool InitTovikSDK(const std::string& first, const std::string& second, const std::string& third);

}  // namespace Inventory
