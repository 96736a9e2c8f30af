#pragma once
// The platform's system properties (its system name), from the central
// server.

#include <string>

#include "WrenBase/Error.h"

namespace Inventory {

class CmsSystemResource {
public:
    static constexpr const char* kPath = "/OPCAL/Hornbeam/Platform/V0/SystemConfig/SystemProperties";
    static constexpr unsigned int kTimeoutMs = 30000;

    // One request. False when the send fails (the transport's error in
    // error_code), when the answer is empty or the server refuses (its
    // envelope in error_code); system_name is then left as it was.
    static bool GetCmsSystemResource(CmsSystemResource& result);

    std::string system_name;
    Wren::Base::Error::ErrorCode error_code;
};

}  // namespace Inventory
