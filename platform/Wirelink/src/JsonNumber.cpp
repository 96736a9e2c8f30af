#include "JsonNumber.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace Wirelink {
namespace details {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// For a decimal that does not fit a double: whether it is too large rather
// than too close to zero. The decimal exponent of its first significant digit
// decides; the exponent is saturated, so that no text can overflow it.
bool BeyondTheLargest(std::string_view text) {
    std::size_t at = text.empty() || text[0] != '-' ? 0 : 1;
    long long leading = 0;  // the power of ten of the first non-zero digit
    bool found = false;
    long long integerDigits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        if (found || text[at] != '0') {
            found = true;
            ++integerDigits;
        }
    }
    if (found) {
        leading = integerDigits - 1;
    } else if (at < text.size() && text[at] == '.') {
        for (++at, leading = -1; at < text.size() && text[at] == '0'; ++at) {
            --leading;
        }
    }
    while (at < text.size() && text[at] != 'e' && text[at] != 'E') {
        ++at;
    }
    long long exponent = 0;
    bool negative = false;
    if (at < text.size()) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negative = text[at] == '-';
            ++at;
        }
        constexpr long long kSaturated = 1000000000;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            exponent = exponent < kSaturated ? exponent * 10 + (text[at] - '0') : kSaturated;
        }
    }
    return leading + (negative ? -exponent : exponent) > 0;
}

bool ReadDouble(std::string_view text, double& value) {
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc()) {
        return true;
    }
    if (result.ec == std::errc::result_out_of_range && !BeyondTheLargest(text)) {
        value = text[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    return false;
}

}  // namespace

bool ReadOtherJsonNumber(std::string_view text, JsonNumberStruct& number) {
    if (text.empty()) {
        return false;
    }
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (text.find_first_of(".eE") == std::string_view::npos) {
        if (text[0] == '-') {
            std::int64_t i = 0;
            if (std::from_chars(begin, end, i).ec == std::errc()) {
                number.kind = i >= std::numeric_limits<int>::min() ? JsonNumberStruct::Kind::kInt
                                                                   : JsonNumberStruct::Kind::kInt64;
                number.i = i;
                return true;
            }
        } else {
            std::uint64_t u = 0;
            if (std::from_chars(begin, end, u).ec == std::errc()) {
                number.kind = u <= std::numeric_limits<unsigned>::max() ? JsonNumberStruct::Kind::kUint
                                                                        : JsonNumberStruct::Kind::kUint64;
                number.u = u;
                return true;
            }
        }
        // An integer beyond 64 bits reads as a double, as the reader does.
    }
    number.kind = JsonNumberStruct::Kind::kDouble;
    return ReadDouble(text, number.d);
}

}  // namespace details
}  // namespace Wirelink
