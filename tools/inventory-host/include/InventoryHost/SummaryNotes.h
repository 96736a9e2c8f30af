#pragma once
// Notes on the summary's "kind: count" lines: what the embedded server holds
// of a kind when the model holds another count, and why, in a few words.
//
//   cameras: 973  (server holds 2919: only the central site's devices are downloaded at start)
//
// The note follows the count after two spaces, so that a reader of
// "kind: count" lines still finds the count where it was.

#include <cstddef>
#include <string>
#include <vector>

namespace InventoryHost {

struct ServedKindStruct {
    std::string name;             // as the summary names the kind
    std::size_t total = 0;        // what the server holds, every site's
    std::size_t centralSite = 0;  // of which the central site's own
    // Why the model holds fewer, when it is not that only the central
    // site's are downloaded; null when nothing else is known.
    const char* reason = nullptr;
};

// Why `held` differs from what the server holds of `kind`; "" when it does not.
std::string DifferenceNote(const ServedKindStruct& kind, std::size_t held);

// `summary` with a note after each "kind: count" line that differs from the
// server's count of a kind in `served`. Other lines stay as they are.
std::string AnnotateSummary(const std::string& summary, const std::vector<ServedKindStruct>& served);

}  // namespace InventoryHost
