// CArea: the announcement of elements that enter or leave an area.
//
// The element store announces each element to its host area as it is
// created or moved in, and takes it back as it is deleted or moved out. The
// area remembers which elements it has announced, so that an element is
// announced once until it leaves.

#include <mutex>
#include <shared_mutex>

#include "Resource/Entity/Logical/Area.h"
#include "Resource/Entity/Logical/AreaData.h"

namespace Inventory {

bool CArea::SetSendElementMsg(comm_method::ResourceType type, ID id, bool add) {
    std::unique_lock<std::shared_mutex> lock(m_data->announced_mutex);
    auto& announced = m_data->announced_elements;
    if (add) {
        return announced[type].insert(id).second;
    }
    const auto ofType = announced.find(type);
    if (ofType == announced.end()) {
        return false;
    }
    ofType->second.erase(id);
    return true;
}

void CArea::SendAddElementMsg(ID id, comm_method::ResourceType type) {
    if (!SetSendElementMsg(type, id, true)) {
        return;
    }
    TellElement(id, type, true);
}

void CArea::SendDeleteElementMsg(ID id, comm_method::ResourceType type) {
    // Told even when it was never announced: whoever listens may have learnt
    // of the element another way.
    SetSendElementMsg(type, id, false);
    TellElement(id, type, false);
}

}  // namespace Inventory
