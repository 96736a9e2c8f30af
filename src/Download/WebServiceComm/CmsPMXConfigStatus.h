#pragma once
// The platform switches that other parts of the client consult: third-party
// integration configured, the temperature unit, mask detection and
// secondary authentication, fetched from the central server.
//
// Each request fills only its own field, and only on success; on failure it
// returns false with the reason in error_code (the transport's error, or the
// server's envelope) and leaves the field as it was.

#include <cstdint>

#include "WrenBase/Error.h"

namespace Inventory {

class CmsPMXConfigStatus {
public:
    static constexpr const char* kThirdPartyPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartySettings";
    static constexpr const char* kThirdPartyModule = "integration.s";
    static constexpr unsigned int kThirdPartyTimeoutMs = 60000;

    // The third-party, temperature-unit, mask and secondary-authentication
    // requests in this order; the first that fails ends the run (the later
    // fields keep their values) and makes it false.
    static bool GetCmsPMXConfigStatus(CmsPMXConfigStatus& status);

    // Whether a third-party integration is configured. An empty answer or an
    // error envelope is a failure, like a failed send.
    static bool GetCmsPMXThirdPartyConfigStatus(CmsPMXConfigStatus& status);
    static bool GetCmsTemperatureUnit(CmsPMXConfigStatus& status);
    static bool GetCmsMaskConfigStatus(CmsPMXConfigStatus& status);
    static bool GetCmsGetNeedSecondaryAuth(CmsPMXConfigStatus& status);

    bool b_third_party_configed = false;
    bool b_mask_enabled = false;
    std::int32_t temperature_unit = 0;
    bool b_need_secondary_auth = false;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
