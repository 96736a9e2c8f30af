#pragma once
// Equality of member names. Names are short (most under 16 bytes) and are
// compared by the million while a page is read: short ones are compared by
// a few loads of whole words, without a call and without reading a byte
// past either name.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

// Whether the n bytes at a and at b are the same.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, std::size_t n) {
    const auto word64 = [](const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    const auto word32 = [](const char* p) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    if (n >= 8) {
        // Eight bytes at a time, the last eight overlapping the ones before.
        for (std::size_t at = 0; at + 8 < n; at += 8) {
            if (word64(a + at) != word64(b + at)) {
                return false;
            }
        }
        return word64(a + n - 8) == word64(b + n - 8);
    }
    if (n >= 4) {
        return word32(a) == word32(b) && word32(a + n - 4) == word32(b + n - 4);
    }
    // Bytes 0, n/2 and n-1 cover every byte of one to three.
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// Whether a member's name (a string value) is `name`.
[[gnu::always_inline]] inline bool NameIs(const JsonValue& key, std::string_view name) {
    return key.GetStringLength() == name.size() && SameBytes(key.GetString(), name.data(), name.size());
}

}  // namespace details
}  // namespace Wirelink
