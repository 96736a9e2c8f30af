#pragma once
// Shared lists of permission and ability codes.
//
// Every element of a large site registers its permission codes, and most
// elements carry the same few lists: the element records and the permission
// table hold one immutable list for the elements listed together whose
// codes are equal (CSharedRecordCache), and no list at all for none.

#include <memory>
#include <vector>

namespace Inventory {
namespace details {

using CodeList = std::vector<unsigned int>;
using SharedCodes = std::shared_ptr<const CodeList>;

// Empty for an empty list, else an immutable copy shared with the equal
// lists handed out just before.
SharedCodes SharedPermissionCodes(const CodeList& codes);
SharedCodes SharedAbilityCodes(const CodeList& codes);

// The list held, an empty one for none.
const CodeList& CodesOf(const SharedCodes& codes);

}  // namespace details
}  // namespace Inventory
