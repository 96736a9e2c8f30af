#pragma once
// Text in and out of a RapidJSON document.

#include <string>
#include <string_view>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// Parses standard JSON into `document`, replacing what it held; on failure
// the document is left as an empty object. Nesting deeper than `maxDepth`
// fails, so that no later recursive walk (serialising, reading an object as
// text) can exhaust the stack.
bool ParseJson(std::string_view text, int maxDepth, JsonDocument& document);

// Appends the value's JSON text to `out`.
bool WriteJson(const JsonValue& value, bool indented, std::string& out);

}  // namespace details
}  // namespace Wirelink
