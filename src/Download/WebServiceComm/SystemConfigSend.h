#pragma once
// The send shared by the system-configuration requests: a GET without body to
// the central server. Unlike the list requests these do not all log alike,
// so the send logs nothing and leaves each request its own failure lines.
//
//   details::SystemConfigSendStruct send{"/OPCAL/Hornbeam/Platform/V0/SystemConfig/MaskConfig", 30000, true, ""};
//   std::string answer;
//   if (!details::SendSystemConfigRequest(send, answer, error)) { /* log, return false */ }

#include <optional>
#include <string>

#include "WrenBase/Error.h"

namespace Inventory {
namespace details {

struct SystemConfigSendStruct {
    const char* path;                       // under "/OPCAL/Hornbeam/"
    std::optional<unsigned int> timeoutMs;  // unset: the transport's default
    bool standardPattern;                   // the request pattern 2
    const char* module;                     // empty: the core service
};

// False when no answer came: the transport's error is then copied whole into
// `error`. Otherwise `answer` holds the body, which may be empty; `error` is
// left as it was.
bool SendSystemConfigRequest(const SystemConfigSendStruct& request, std::string& answer,
                             Wren::Base::Error::ErrorCode& error);

}  // namespace details
}  // namespace Inventory
