#pragma once
// How a read of one kind sees a value of another kind. Each returns false
// when the caller's default applies.

#include <cstdint>
#include <string>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// A string as it stands; numbers, booleans, objects and arrays as their
// compact JSON text; null: default.
bool ReadText(const JsonValue& value, std::string& out);

// Integers (unsigned 64-bit values above INT64_MAX wrap); booleans as 1/0;
// doubles truncated toward zero when they fit; anything else: default.
bool ReadInteger(const JsonValue& value, std::int64_t& out);

// true/false and the integers 1 and 0.
bool ReadBoolean(const JsonValue& value, bool& out);

}  // namespace details
}  // namespace Wirelink
