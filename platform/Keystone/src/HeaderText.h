#pragma once
// Texts that travel as HTTP header values (tokens, module names) must not be
// able to end the header or start another.

#include <algorithm>
#include <string>

namespace Keystone {
namespace details {

// Visible ASCII only: no space, no control character, no byte above 0x7E.
inline bool IsHeaderSafeToken(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace details
}  // namespace Keystone
