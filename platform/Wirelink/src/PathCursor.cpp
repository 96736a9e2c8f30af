#include "PathCursor.h"

#include <cstring>

#include "JsonPath.h"

namespace Wirelink {
namespace details {

void CPathCursor::Forget() {
    m_path.clear();
    m_steps.clear();
    m_members.Forget();
}

std::size_t CPathCursor::SharedSteps(std::string_view path) const {
    // A step is shared when the new path has the same text up to the step's
    // end and ends there too or starts its next segment there. Runs of reads
    // share all but the last segment or two, so try the deepest step first.
    for (std::size_t shared = m_steps.size(); shared > 0; --shared) {
        const std::size_t end = m_steps[shared - 1].end;
        if (end <= path.size() && (end == path.size() || path[end] == '/') &&
            std::memcmp(path.data(), m_path.data(), end) == 0) {
            return shared;
        }
    }
    return 0;
}

const JsonValue* CPathCursor::Resolve(const JsonValue& root, std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return nullptr;
    }
    const std::size_t shared = SharedSteps(path);
    m_steps.resize(shared);
    // The shared steps' part of the path is already in place.
    const std::size_t kept = shared > 0 ? m_steps.back().end : 0;
    m_path.resize(kept);
    m_path.append(path.data() + kept, path.size() - kept);

    const JsonValue* node = shared > 0 ? m_steps.back().node : &root;
    std::size_t pos = kept;
    PathSegment segment;
    while (pos < path.size()) {
        if (!NextSegment(path, pos, segment) || !node->IsObject()) {
            return nullptr;
        }
        node = m_members.Find(*node, segment.key);
        if (node == nullptr) {
            return nullptr;
        }
        if (segment.hasIndex) {
            if (!node->IsArray() || segment.index == 0 || segment.index > node->Size()) {
                return nullptr;
            }
            node = &(*node)[static_cast<rapidjson::SizeType>(segment.index - 1)];
        }
        m_steps.push_back(Step{pos, node});
    }
    return node;
}

}  // namespace details
}  // namespace Wirelink
