/*
 * Tests a JSON value's stored type case by case to convert it; only text falls back to the JSON
 * writer, for doubles, booleans, objects and arrays.
 */
#include "ValueReads.h"

#include <charconv>
#include <cmath>

#include "JsonText.h"

namespace Wirelink {
namespace details {

bool ReadText(const JsonValue& value, std::string& out) {
    if (value.IsString()) {
        // The explicit length keeps what follows an embedded NUL.
        out.assign(value.GetString(), value.GetStringLength());
        return true;
    }
    if (value.IsNull()) {
        return false;
    }
    // Ids are often read as text: spare them the writer.
    if (value.IsInt64() || value.IsUint64()) {
        // The longest results, such as -9223372036854775808, take 20 characters; to_chars adds no
        // terminator, so result.ptr marks the end.
        char digits[24];
        const std::to_chars_result result =
            value.IsInt64() ? std::to_chars(digits, digits + sizeof digits, value.GetInt64())
                            : std::to_chars(digits, digits + sizeof digits, value.GetUint64());
        out.assign(digits, result.ptr);
        return true;
    }
    out.clear();
    return WriteJson(value, false, out);
}

bool ReadInteger(const JsonValue& value, std::int64_t& out) {
    if (value.IsInt64()) {
        out = value.GetInt64();
    } else if (value.IsUint64()) {
        // 18446744073709551615 comes out as -1.
        out = static_cast<std::int64_t>(value.GetUint64());
    } else if (value.IsBool()) {
        out = value.GetBool() ? 1 : 0;
    } else if (value.IsDouble()) {
        // Both bounds are exact doubles; the range excludes 2^63 itself.
        const double d = std::trunc(value.GetDouble());
        // Negated so that NaN, which fails both comparisons, is refused too: casting it would be
        // undefined. -2.7 arrives here as -2.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            return false;
        }
        out = static_cast<std::int64_t>(d);
    } else {
        return false;
    }
    return true;
}

bool ReadBoolean(const JsonValue& value, bool& out) {
    if (value.IsBool()) {
        out = value.GetBool();
        return true;
    }
    // RapidJSON holds 1.0 as a double, not an Int64, so it is refused, as is 2.
    if (value.IsInt64() && (value.GetInt64() == 0 || value.GetInt64() == 1)) {
        out = value.GetInt64() == 1;
        return true;
    }
    return false;
}

}  // namespace details
}  // namespace Wirelink
