#pragma once
// A JSON number read from its own text, so that a decimal reads as the
// double nearest to it and a written double reads back unchanged.

#include <cstdint>
#include <string_view>

namespace Wirelink {
namespace details {

// The kind the reader reports a number as: integers in the narrowest of the
// reader's integer kinds that holds them, anything else as a double.
struct JsonNumberStruct {
    enum class Kind { kInt, kUint, kInt64, kUint64, kDouble };
    Kind kind = Kind::kInt;
    std::int64_t i = 0;   // kInt, kInt64
    std::uint64_t u = 0;  // kUint, kUint64
    double d = 0.0;       // kDouble
};

// `text` is a number as the JSON grammar has it (the reader checked it).
// False when it lies beyond the range of a double, which no JSON text written
// back could carry; a decimal too close to zero reads as a zero of its sign.
bool ReadJsonNumber(std::string_view text, JsonNumberStruct& number);

}  // namespace details
}  // namespace Wirelink
