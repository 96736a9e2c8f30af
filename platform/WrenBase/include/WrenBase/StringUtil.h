#pragma once
// Text and number conversions. None of them throws on bad text: a
// conversion that cannot read a number gives 0, a list skips the piece.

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
template <typename T>
void String2Array(const std::string& text, char separator, std::vector<T>& out) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "String2Array reads integers");
    out.clear();
    std::string_view rest(text);
    while (true) {
        const size_t end = rest.find(separator);
        const std::string_view piece = rest.substr(0, end);
        if (details::IsDecimalPiece(piece)) {
            out.push_back(String2T<T>(std::string(details::TrimBlanks(piece))));
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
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
