#pragma once
// Text in and out of a RapidJSON document.

#include <cstddef>
#include <string>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// Bytes past the end of a text that ParseJsonInPlace may read: the reader
// scans strings 16 bytes at a time, from any byte up to the text's
// terminating NUL.
constexpr std::size_t kParsePadding = 16;

// Parses standard JSON into `document`, replacing what it held; on failure
// the document is left as an empty object. Nesting deeper than `maxDepth`
// fails, so that no later recursive walk (serialising, reading an object as
// text) can exhaust the stack.
//
// The text is parsed in place: `text[0, length)` is the JSON text, and
// `text[length, length + kParsePadding)` must be NUL bytes of the same
// storage. The text is rewritten and the document's strings point into the
// storage, so the storage must outlive the document and stay where it is,
// untouched, while the document is read.
bool ParseJsonInPlace(char* text, std::size_t length, int maxDepth, JsonDocument& document);
// The same, the new document's values taken from `allocator`, which then
// must outlive the document (and is not cleared by the parse).
bool ParseJsonInPlace(char* text, std::size_t length, int maxDepth, JsonAllocator& allocator,
                      JsonDocument& document);

// Appends the value's JSON text to `out`.
bool WriteJson(const JsonValue& value, bool indented, std::string& out);

}  // namespace details
}  // namespace Wirelink
