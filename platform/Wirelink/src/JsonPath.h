#pragma once
// The slash-path grammar of CRapidJsonProto, read one segment at a time
// without copying: "/A/B[3]/C" gives {A}, {B, 3}, {C}.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Wirelink {
namespace details {

struct PathSegment {
    std::string_view key;
    bool hasIndex = false;
    // 1-based; 0 when written "[0]". Indexes too large for any array read
    // as kIndexOutOfRange.
    std::uint64_t index = 0;
};

inline constexpr std::uint64_t kIndexOutOfRange = UINT64_MAX;

// Reads the digits between "[" and "]". False when they are not all digits
// or there are none.
bool ReadIndex(std::string_view digits, std::uint64_t& index);

// Reads one segment's text (no '/' in it): "key" or "key[digits]". False
// when it is malformed (empty, "[x]", "key[", "key[1]x", ...).
inline bool ReadSegment(std::string_view text, PathSegment& segment) {
    if (text.empty()) {
        return false;
    }
    const void* open = std::memchr(text.data(), '[', text.size());
    if (text.back() != ']') {
        segment.key = text;
        segment.hasIndex = false;
        return open == nullptr;
    }
    const std::size_t openAt = open != nullptr ? static_cast<std::size_t>(static_cast<const char*>(open) - text.data())
                                               : 0;
    if (openAt == 0) {
        return false;
    }
    segment.key = text.substr(0, openAt);
    segment.hasIndex = true;
    return ReadIndex(text.substr(openAt + 1, text.size() - openAt - 2), segment.index);
}

// Reads the segment that starts at `pos`, which must point at a '/', and
// leaves `pos` at the next '/' or at the end of the path. False when the
// segment is malformed.
// Inline: every read runs it once per segment it walks.
inline bool NextSegment(std::string_view path, std::size_t& pos, PathSegment& segment) {
    if (pos >= path.size() || path[pos] != '/') {
        return false;
    }
    const std::size_t begin = pos + 1;
    const void* slash = std::memchr(path.data() + begin, '/', path.size() - begin);
    const std::size_t end = slash != nullptr ? static_cast<std::size_t>(static_cast<const char*>(slash) - path.data())
                                             : path.size();
    pos = end;
    return ReadSegment(path.substr(begin, end - begin), segment);
}

}  // namespace details
}  // namespace Wirelink
