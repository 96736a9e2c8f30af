#pragma once
// Text and number conversions. None of them throws on bad text: a
// conversion that cannot read a number gives 0, a list skips the piece.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Wren {
namespace Base {
namespace StringUtil {

namespace details {
// strtoul rules in 64 bits: leading blanks, an optional sign, decimal digits,
// stopping at the first other character. A '-' negates modulo 2^64 ("-1" is
// all ones), a value too large for 64 bits saturates, no digits give 0.
unsigned long long ParseUnsignedWrapped(const std::string& text) noexcept;
// An optional sign and at least one decimal digit, blanks around allowed.
bool IsDecimalPiece(std::string_view piece) noexcept;
std::string_view TrimBlanks(std::string_view text) noexcept;

// The blanks strtoul skips in the C locale: ' ', '\t', '\n', '\v', '\f', '\r'.
inline bool IsBlankByte(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether `piece` is an IsDecimalPiece, and if so its value as strtoull reads
// it: a '-' negates modulo 2^64, a value too large for 64 bits saturates
// (whatever its sign). In one pass and without a copy: code lists are split
// by the thousand while a page is read.
inline bool ReadDecimalPiece(std::string_view piece, unsigned long long& value) noexcept {
    std::size_t begin = 0;
    std::size_t end = piece.size();
    while (begin < end && IsBlankByte(piece[begin])) {
        ++begin;
    }
    while (end > begin && IsBlankByte(piece[end - 1])) {
        --end;
    }
    const bool negative = begin < end && piece[begin] == '-';
    if (begin < end && (negative || piece[begin] == '+')) {
        ++begin;
    }
    if (begin == end) {
        return false;
    }
    unsigned long long result = 0;
    bool saturated = false;
    for (; begin < end; ++begin) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(piece[begin])) - '0';
        if (digit > 9) {
            return false;
        }
        saturated = saturated || __builtin_mul_overflow(result, 10ull, &result) ||
                    __builtin_add_overflow(result, static_cast<unsigned long long>(digit), &result);
    }
    value = saturated ? ~0ull : negative ? 0ull - result : result;
    return true;
}
}  // namespace details

// Reads a decimal number by strtoul rules and narrows it to T by wrapping:
// "30" -> 30, "" or "abc" -> 0, "-1" -> 0xFFFFFFFF (or -1 for a signed T).
template <typename T = unsigned int>
T String2T(const std::string& text) noexcept {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "String2T reads integers");
    return static_cast<T>(details::ParseUnsignedWrapped(text));
}

template <typename T>
std::string T2String(T value) {
    static_assert(std::is_arithmetic_v<T>, "T2String writes numbers");
    return std::to_string(value);
}

// Empties out, then appends one number per piece of text between separators.
// Empty pieces ("1,,3") and pieces that are not decimal numbers ("abc",
// "12x") are skipped; blanks around a number are allowed.
// Each number narrows to T as String2T narrows it.
template <typename T>
void String2Array(std::string_view text, char separator, std::vector<T>& out) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "String2Array reads integers");
    out.clear();
    if (text.empty()) {
        return;
    }
    // Room for every piece at once: code lists are split by the thousand
    // while a page is read, and growing would allocate and copy again.
    const std::size_t roomBefore = out.capacity();
    out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    // Up to this many digits cannot overflow 64 bits.
    constexpr std::size_t kSafeDigits = 19;
    std::size_t begin = 0;
    for (;;) {
        // The usual piece is plain digits: read while the separator is
        // looked for, and only another piece is read by the full rules.
        std::size_t end = begin;
        unsigned long long value = 0;
        bool digits = true;
        while (end < text.size() && text[end] != separator) {
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(text[end])) - '0';
            digits = digits && digit <= 9;
            value = value * 10 + digit;  // wraps harmlessly when not digits
            ++end;
        }
        const std::size_t length = end - begin;
        if (digits && length != 0 && length <= kSafeDigits) {
            out.push_back(static_cast<T>(value));
        } else if (details::ReadDecimalPiece(text.substr(begin, length), value)) {
            out.push_back(static_cast<T>(value));
        }
        if (end == text.size()) {
            break;
        }
        begin = end + 1;
    }
    // The room reserved here for skipped pieces goes back when it is most of
    // it: the list is often kept with its record long after the text, and a
    // text of separators alone must not cost four or eight times its size.
    // Room the list had before is the caller's (a record written over
    // another keeps its lists' storage) and stays.
    if (out.capacity() > roomBefore && out.size() < out.capacity() / 2) {
        out.shrink_to_fit();
    }
}

// The values in decimal joined by separator, none at either end; "" for none.
template <typename T>
std::string Array2String(const std::vector<T>& values, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            text.append(separator);
        }
        text.append(T2String(values[i]));
    }
    return text;
}

template <typename T>
std::string Array2String(const std::vector<T>& values, char separator) {
    return Array2String(values, std::string_view(&separator, 1));
}

// printf into a string of exactly the needed length; "" when the format is
// null or cannot be formatted.
std::string str_fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// text with every occurrence of from replaced by to, scanning left to right
// and never rescanning inserted text; an empty from changes nothing.
[[nodiscard]] std::string StringReplace(const std::string& text, const std::string& from,
                                        const std::string& to);

}  // namespace StringUtil
}  // namespace Base
}  // namespace Wren
