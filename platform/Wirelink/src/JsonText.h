#pragma once
// Text in and out of a RapidJSON document.

#include <string>
#include <string_view>
#include <vector>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// Parses standard JSON into `document`, replacing what it held; on failure
// the document is left as an empty object. Nesting deeper than `maxDepth`
// fails, so that no later recursive walk (serialising, reading an object as
// text) can exhaust the stack.
//
// The text is parsed in place: `text` (the JSON text and one NUL after it)
// is rewritten and the document's strings point into its storage, so the
// storage must outlive the document and stay untouched while the document
// is read. (A vector's storage stays where it is when the vector is moved
// or swapped; a short std::string's would not.)
bool ParseJsonInPlace(std::vector<char>& text, int maxDepth, JsonDocument& document);

// Appends the value's JSON text to `out`.
bool WriteJson(const JsonValue& value, bool indented, std::string& out);

}  // namespace details
}  // namespace Wirelink
