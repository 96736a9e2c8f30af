#pragma once
// A JSON number read from its own text, so that a decimal reads as the
// double nearest to it and a written double reads back unchanged.

#include <cstddef>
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

// Most numbers are ids, counts and flags of a few digits: nine digits and a
// sign fit an int or an unsigned. False for any other text.
inline bool ReadShortJsonInteger(std::string_view text, JsonNumberStruct& number) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = text.size() - (negative ? 1 : 0);
    if (digits == 0 || digits > 9) {
        return false;
    }
    std::uint32_t value = 0;
    for (std::size_t at = negative ? 1 : 0; at < text.size(); ++at) {
        const unsigned digit = static_cast<unsigned char>(text[at]) - static_cast<unsigned>('0');
        if (digit > 9) {
            return false;
        }
        value = value * 10 + digit;
    }
    if (negative) {
        number.kind = JsonNumberStruct::Kind::kInt;
        number.i = -static_cast<std::int64_t>(value);
    } else {
        number.kind = JsonNumberStruct::Kind::kUint;
        number.u = value;
    }
    return true;
}

// Any number but those ReadShortJsonInteger reads (JsonNumber.cpp).
bool ReadOtherJsonNumber(std::string_view text, JsonNumberStruct& number);

// `text` is a number as the JSON grammar has it (the reader checked it).
// False when it lies beyond the range of a double, which no JSON text written
// back could carry; a decimal too close to zero reads as a zero of its sign.
// Inline, so that the short integers most texts are take no call.
inline bool ReadJsonNumber(std::string_view text, JsonNumberStruct& number) {
    return ReadShortJsonInteger(text, number) || ReadOtherJsonNumber(text, number);
}

// Hands a number's text to a document handler as the value of its kind;
// false, like ReadJsonNumber, when a double cannot hold it.
template <typename Handler>
bool SendJsonNumber(Handler& handler, std::string_view text) {
    JsonNumberStruct number;
    if (!ReadJsonNumber(text, number)) {
        return false;
    }
    switch (number.kind) {
        case JsonNumberStruct::Kind::kInt: return handler.Int(static_cast<int>(number.i));
        case JsonNumberStruct::Kind::kUint: return handler.Uint(static_cast<unsigned>(number.u));
        case JsonNumberStruct::Kind::kInt64: return handler.Int64(number.i);
        case JsonNumberStruct::Kind::kUint64: return handler.Uint64(number.u);
        case JsonNumberStruct::Kind::kDouble: return handler.Double(number.d);
    }
    return false;
}

}  // namespace details
}  // namespace Wirelink
