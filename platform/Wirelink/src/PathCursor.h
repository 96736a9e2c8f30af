#pragma once
// Resolves read paths, resuming from the nodes of the previous path.
//
// Reads come in runs that share a long prefix ("/ResponseStatus/Data/
// ElementList/Element[7]/" + dozens of keys). The cursor keeps, for the last
// path it resolved, the node reached at the end of each segment. A new path
// is compared with the last one; the walk starts again from the deepest node
// whose whole path up to it is the same text and ends at a segment boundary
// of the new path too, so "Element[7]" never stands in for "Element[71]" and
// "Name" never for "NameList".
//
// The nodes are pointers into the document: Forget() must be called before
// anything in the document changes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "MemberLookup.h"
#include "RapidJson.h"

namespace Wirelink {
namespace details {

class CPathCursor {
public:
    // The node at `path` under `root`, or nullptr when the path is invalid or
    // leads nowhere. `root` must be the root the cursor was used with since
    // the last Forget().
    const JsonValue* Resolve(const JsonValue& root, std::string_view path);

    void Forget();

private:
    struct Step {
        std::size_t end;  // the path up to here, exclusive, leads to node
        const JsonValue* node;
    };

    std::size_t SharedSteps(std::string_view path) const;

    std::string m_path;
    std::vector<Step> m_steps;
    CMemberLookup m_members;
};

}  // namespace details
}  // namespace Wirelink
