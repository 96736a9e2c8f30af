/*
 * Hands out shared code lists from per-thread caches and reads them back, with a null pointer
 * standing for the empty list both ways.
 */
#include "Resource/Entity/Logical/SharedCodeList.h"

#include <functional>

#include "Resource/Entity/Logical/SharedRecordCache.h"

namespace Inventory {
namespace details {

namespace {

using CodeListCache = CSharedRecordCache<CodeList, std::equal_to<CodeList>>;

SharedCodes Shared(const CodeList& codes, CodeListCache& cache) {
    return codes.empty() ? SharedCodes() : cache.Share(codes);
}

}  // namespace

SharedCodes SharedPermissionCodes(const CodeList& codes) {
    // Per thread, so no lock is needed; separate from the ability cache, so neither pushes out the
    // other's lists.
    static thread_local CodeListCache cache;
    return Shared(codes, cache);
}

SharedCodes SharedAbilityCodes(const CodeList& codes) {
    static thread_local CodeListCache cache;
    return Shared(codes, cache);
}

const CodeList& CodesOf(const SharedCodes& codes) {
    static const CodeList empty;
    return codes ? *codes : empty;
}

}  // namespace details
}  // namespace Inventory
