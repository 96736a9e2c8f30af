#pragma once
// The tables of the element store (CElementManagerInner), each with its own
// lock: one index per element kind, the e-map index, the area buffer and the
// area-name index.

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <tuple>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementIndex.h"
#include "Resource/Entity/Logical/ElementIndexEmap.h"
#include "Resource/Entity/Logical/ElementIndexLock.h"
#include "Resource/Entity/Logical/ElementStoreAreaBuffer.h"
#include "Resource/Entity/Logical/ElementStoreKinds.h"
#include "WrenBase/Error.h"
#include "WrenBase/ScopedRefptr.h"

namespace Inventory {
namespace details {

struct ElementStoreData {
    // The kind indexes, in the order the store empties them.
    std::tuple<CElementIndex<CCameraElement>, CElementIndex<CAlarmInputElement>, CElementIndex<CDoorElement>,
               CElementIndex<COtherElement>, CElementIndex<CRadarElement>, CElementIndex<CElevatorElement>,
               CElementIndex<CThirdPartyElement>>
        kinds;
    CEmapIndex emaps;
    CElementAreaBuffer areas;

    // Every element the download makes records its area's name here.
    mutable CElementIndexLock areaNameMutex;
    std::map<ID, std::string> areaNames;
    // The entry written last (null: none, or erased since); written under
    // the exclusive lock only, so that a reader may look at it.
    const std::pair<const ID, std::string>* lastAreaName = nullptr;

    template <typename Kind>
    CElementIndex<Kind>& Index() {
        return std::get<CElementIndex<Kind>>(kinds);
    }
    template <typename Kind>
    const CElementIndex<Kind>& Index() const {
        return std::get<CElementIndex<Kind>>(kinds);
    }
};

// The kind's find by id: INVALID_ID answers empty at once for the kinds that
// say so; a miss sets the kind's last error, if it has one.
template <typename Kind>
Wren::Base::CScopedRefptr<Kind> FindByID(const ElementStoreData& store, ID id) {
    using Table = ElementStoreKind<Kind>;
    if (Table::kInvalidIdIsEmpty && id == INVALID_ID) {
        return Wren::Base::CScopedRefptr<Kind>();
    }
    Wren::Base::CScopedRefptr<Kind> found = store.Index<Kind>().Find(id);
    if (!found && Table::kMissError != kNoMissError) {
        Wren::Base::Error::SetLastError(Wren::Base::Error::ErrorCode(2, 20, Table::kMissError));
    }
    return found;
}

// Queues an element notice on the facade.
void QueueElementNotice(std::int32_t state, ID site, ID element,
                        comm_method::ResourceType type = comm_method::RESOURCE_NONE);

}  // namespace details
}  // namespace Inventory
