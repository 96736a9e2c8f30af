/*
 * Finds or creates the node a slash path names in three steps: the path is split into segments,
 * the existing part of the document is checked read-only, and only then is the path walked again,
 * creating what is missing. The last walk has no way to report failure, so it relies on the first
 * two steps having refused bad indexes, excess depth or padding, and containers of the wrong kind.
 */
#include "JsonWrite.h"

#include <cstdint>
#include <vector>

#include "JsonPath.h"
#include "MemberLookup.h"

namespace Wirelink {
namespace details {
namespace {

bool SplitPath(std::string_view path, int maxDepth, std::vector<PathSegment>& segments) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    std::size_t pos = 0;
    int depth = 0;
    PathSegment segment;
    while (pos < path.size()) {
        if (!NextSegment(path, pos, segment)) {
            return false;
        }
        // Indexes count from 1, so 0 names no element.
        if (segment.hasIndex && (segment.index == 0 || segment.index == kIndexOutOfRange)) {
            return false;
        }
        // An indexed segment nests twice: the array, then its element.
        depth += segment.hasIndex ? 2 : 1;
        // With a limit of 3, an indexed segment and a plain one reach 2 + 1 = 3 and pass; two
        // indexed segments reach 4 and fail.
        if (depth > maxDepth) {
            return false;
        }
        segments.push_back(segment);
    }
    return true;
}

// Whether a node of this kind can serve where the path needs an object (or
// an array): only a container of the other kind cannot.
bool CanHold(const JsonValue* node, bool needArray) {
    return node == nullptr || !(needArray ? node->IsObject() : node->IsArray());
}

// With 2 elements and a maxPadding of 3, index 6 fits, elements 3 to 5 becoming nulls, and 7 does
// not. A missing or scalar node counts as an empty array, which is what ElementFor will make of
// it.
bool PaddingFits(const JsonValue* array, std::uint64_t index, unsigned maxPadding) {
    const std::uint64_t size = array != nullptr && array->IsArray() ? array->Size() : 0;
    return index <= size + 1 + maxPadding && index <= UINT32_MAX;
}

// Walks the existing part of the path read-only, so that a write that must
// fail fails before it changes anything.
bool Writable(const JsonValue& root, const std::vector<PathSegment>& segments, unsigned maxPadding) {
    const JsonValue* node = &root;
    for (const PathSegment& segment : segments) {
        if (!CanHold(node, false)) {
            return false;
        }
        // Once a node is missing or a scalar, `child` stays null for the rest of the path, and
        // only the padding check can still fail.
        const JsonValue* child = node != nullptr && node->IsObject() ? FindMemberLinear(*node, segment.key) : nullptr;
        if (segment.hasIndex) {
            if (!CanHold(child, true) || !PaddingFits(child, segment.index, maxPadding)) {
                return false;
            }
            const bool exists = child != nullptr && child->IsArray() && segment.index <= child->Size();
            child = exists ? &(*child)[static_cast<rapidjson::SizeType>(segment.index - 1)] : nullptr;
        }
        node = child;
    }
    return true;
}

// A scalar node loses its value and becomes an empty object here; Writable has already refused an
// array.
JsonValue& MemberFor(JsonValue& node, std::string_view key, JsonAllocator& allocator) {
    if (!node.IsObject()) {
        node.SetObject();
    }
    if (JsonValue* existing = FindMemberLinear(node, key)) {
        return *existing;
    }
    // The allocator makes the name a copy, so the document does not depend on the path's text
    // after the call.
    JsonValue name(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
    node.AddMember(name, JsonValue(), allocator);
    // AddMember appends, so the new null member is the last one. The reference holds until the
    // object's members are moved, for example by a later growth.
    return (node.MemberEnd() - 1)->value;
}

JsonValue& ElementFor(JsonValue& node, std::uint64_t index, JsonAllocator& allocator) {
    if (!node.IsArray()) {
        node.SetArray();
    }
    while (node.Size() < index) {
        node.PushBack(JsonValue(), allocator);
    }
    return node[static_cast<rapidjson::SizeType>(index - 1)];
}

}  // namespace

JsonValue* MakePath(JsonValue& root, std::string_view path, const WriteLimits& limits,
                    JsonAllocator& allocator) {
    std::vector<PathSegment> segments;
    if (!SplitPath(path, limits.maxDepth, segments) || !Writable(root, segments, limits.maxPadding)) {
        return nullptr;
    }
    JsonValue* node = &root;
    for (const PathSegment& segment : segments) {
        node = &MemberFor(*node, segment.key, allocator);
        if (segment.hasIndex) {
            node = &ElementFor(*node, segment.index, allocator);
        }
    }
    return node;
}

}  // namespace details
}  // namespace Wirelink
