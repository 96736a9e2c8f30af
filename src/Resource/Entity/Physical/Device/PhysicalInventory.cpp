#include "Resource/Entity/Physical/Device/PhysicalInventory.h"

namespace Inventory {

CPhysicalInventory::~CPhysicalInventory() {
    WaitForPendingNotices();
    RevokeNotices();
}

void CPhysicalInventory::SetResourceStateChanged(PhysicalResourceType type, ID site, ID resource, bool online) {
    using S = PhysicalInventoryObserverStates;
    S::State state;
    switch (type) {
        case PHYSICAL_ENCODE_DEVICE:
            state = online ? S::ENCODE_DEVICE_ONLINE : S::ENCODE_DEVICE_OFFLINE;
            break;
        case PHYSICAL_STORAGE_SERVER:
            state = online ? S::STORAGE_SERVER_ONLINE : S::STORAGE_SERVER_OFFLINE;
            break;
        default:
            return;
    }
    auto notice = std::make_shared<CPhysicalInventoryObserverParam>();
    notice->SetVal_enumState(state);
    notice->SetVal_resource_id(resource);
    notice->SetVal_workstation_id(site);
    AddToNotifyQueue(notice);
}

void CPhysicalInventory::NotifyObserversEIT(const CPhysicalInventoryObserver::Param& param) {
    Notify(&CPhysicalInventoryObserver::UpdatePhysicalInventoryState, param);
}

}  // namespace Inventory
