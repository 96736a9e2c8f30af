#pragma once
// The resource-update records that sites and the work-station manager send to
// the plug-ins registered with CResourceUpdateManager (type 11000).

#include <cstdint>
#include <string>

#include "Resource/ResourceSynchronization/ResourceObserver.h"

namespace Inventory {
namespace details {

// Id text of the manager's records, which concern the set of sites as a whole.
inline constexpr const char* kAllWorkStationsRecordId = "-1";

// A record with the defaults (status 1, child type 1001, empty texts).
ResourceData::IResourceObserver::Param NewWorkStationRecord(std::string id, std::int32_t enumState);

// The compact JSON text {"<key>":1} for the slash path "/<key>".
std::string JsonFlagText(const std::string& path);

// Hands the record to the observers registered under type 11000 and its id.
void SendWorkStationRecord(const ResourceData::IResourceObserver::Param& record);

}  // namespace details
}  // namespace Inventory
