#pragma once
// The device wake-up request: asks a site to wake a sleeping device
// (battery powered, with wake-up support), or one channel of it.

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"

namespace Inventory {

class CmsResourceWakeUp {
public:
    static constexpr unsigned int kTimeoutMs = 60000;

    // "PUT" ".../Platform/V1/DAM/Devices/<device>/Wakeup" to `site`, with
    // {"ChannelID": channel} unless the channel is INVALID_ID (the whole
    // device). True when the answer's sub error is 0; a missing sub error
    // counts as a failure.
    static bool SendCmsResourceWakeUp(CmsResourceWakeUp& res, const ID& site, const ID& device, const ID& channel);

    Wren::Base::Error::ErrorCode error_code;
};

namespace details {

// Reads the envelope of a wake-up answer into res.error_code; true when its
// sub error is 0.
bool ParseWakeUpResultData(CmsResourceWakeUp& res, const std::string& raw);

}  // namespace details
}  // namespace Inventory
