#pragma once
// The resource status requests of the status poll.
//
// CmsResourceStatusVersion asks the central server, with the status version
// the client last applied, for the current global status version and the
// ids of the resources online and offline, per resource type. The id texts
// stay as received: comma-separated decimal ids, or "-1" for a list that is
// present but empty; a type whose text is empty is not known.
//
// CmsCameraElementNetworkStatus is the holder of the camera network states
// of remote sites; its request sends nothing and succeeds at once.

#include <cstdint>
#include <map>
#include <string>

#include "Resource/Entity/IBasePublicDef/ElementCount.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsResourceStatusVersion {
public:
    // Sent as no client version at all: the body is then the empty document.
    static constexpr std::uint32_t kNoClientVersion = 0xFFFFFFFF;

    // "GET" ".../Platform/V0/LogicalResource/Status/ResourceVersion" to the
    // central server. False with `result.error_code` set when the send
    // fails, the answer is empty or its sub error is not 0.
    static bool GetCmsResourceStatusVersion(CmsResourceStatusVersion& result, std::uint32_t clientVersion);

    Wren::Base::Error::ErrorCode error_code;
    int global_version = 0;
    std::map<int, std::string> online_ids;   // type code -> id text
    std::map<int, std::string> offline_ids;  // type code -> id text
    int client_version = -1;                 // the version sent, once an answer was parsed
};

class CmsCameraElementNetworkStatus {
public:
    // Sends nothing and leaves `result` untouched; true.
    static bool GetCmsCameraElementNetworkStatus(CmsCameraElementNetworkStatus& result);

    std::map<ID, bool> camera_connected;         // camera id -> connected
    std::map<ID, AreaCountChanges::mapped_type> area_counts;  // area id -> element counts per type
};

namespace details {

inline constexpr const char* kResourceStatusVersionPath =
    "/OPCAL/Hornbeam/Platform/V0/LogicalResource/Status/ResourceVersion";

// Reads the envelope into result.error_code (false when its sub error is not
// 0), then the global version and the status lists; a later entry of a type
// replaces an earlier one.
bool ParseStautsRawData(CmsResourceStatusVersion& result, const std::string& raw);

}  // namespace details
}  // namespace Inventory
