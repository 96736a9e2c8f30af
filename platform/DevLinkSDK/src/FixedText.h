#pragma once
// Bounded reads and writes of the fixed-size text fields of the SDK records.
// A field is NUL-padded, or filled to its last byte without a NUL; nothing
// is ever read or written past it.

#include <algorithm>
#include <cstddef>
#include <string>

namespace DevLinkSim {
namespace details {

// The text of a caller's buffer of `length` bytes, ending at its first NUL.
inline std::string ReadBoundedText(const char* text, std::size_t length) {
    if (text == nullptr) {
        return std::string();
    }
    return std::string(text, std::find(text, text + length, '\0'));
}

template <std::size_t N>
std::string ReadFixedText(const char (&field)[N]) {
    return ReadBoundedText(field, N);
}

// Copies the first N bytes of `text` at most; the rest of the field is
// zeroed. A text of N bytes or more leaves no NUL.
template <std::size_t N>
void WriteFixedText(char (&field)[N], const std::string& text) {
    const std::size_t count = std::min(text.size(), N);
    std::copy_n(text.data(), count, field);
    std::fill(field + count, field + N, '\0');
}

}  // namespace details
}  // namespace DevLinkSim
