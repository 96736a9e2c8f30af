#pragma once
// Writes by slash path: finds or creates the node a path names.

#include <string_view>

#include "RapidJson.h"

namespace Wirelink {
namespace details {

struct WriteLimits {
    int maxDepth;           // levels of nesting a path may reach
    unsigned maxPadding;    // nulls a write may add before its element
};

// The node at `path`, created with every missing object, array and array
// element on the way. nullptr, with the document unchanged, when the path is
// invalid or would turn an object into an array (or back), or would pass the
// limits. The node returned keeps what it held; the caller assigns it.
JsonValue* MakePath(JsonValue& root, std::string_view path, const WriteLimits& limits,
                    JsonAllocator& allocator);

}  // namespace details
}  // namespace Wirelink
