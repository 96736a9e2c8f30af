#pragma once
// The lists of the initial download and of the change synchronisation, as
// functions of what decides them, so that the manager's slots only gather
// their inputs.

#include <cstdint>
#include <vector>

#include "Keystone/DownloadResource.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {
namespace details {

// What the client framework's counts decide for the initial download.
struct InitialCountsStruct {
    bool allDownloadMode = true;  // at most 15000 cameras (or no answer)
    std::uint32_t devices = 0;    // encoding devices; 0 without an answer
};

// Asks the client framework for the camera and encoding-device counts; an
// empty answer is logged and counts as all-download mode without devices.
InitialCountsStruct TakeInitialCounts();

// The host site's initial list: the objects of `types` in their order, or
// the fixed list when `types` is empty. Code 11000 downloads the sites at
// once and plans their object only when that fails.
void PlanInitialList(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                     const std::vector<comm_method::ResourceType>& types, const InitialCountsStruct& counts);

// The change list for the changed codes in their order, each object asking
// for the changes since `version`; favourites (1100, 1103) come once, last.
// Returns the element codes planned, in order, duplicates kept: the types of
// the area-update message that follows.
std::vector<int> PlanChangeList(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                const std::vector<int>& changed, int version);

}  // namespace details
}  // namespace Inventory
