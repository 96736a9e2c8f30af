#include "Resource/ResourceSynchronization/DeferredResourceRecords.h"

#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"

namespace Inventory {

namespace details {
namespace {

thread_local COrderedDelivery* t_recordDelivery = nullptr;

}  // namespace
}  // namespace details

CDeferredResourceRecords::CDeferredResourceRecords(COrderedDelivery& delivery)
    : m_previous(details::t_recordDelivery) {
    details::t_recordDelivery = &delivery;
}

CDeferredResourceRecords::~CDeferredResourceRecords() { details::t_recordDelivery = m_previous; }

bool CDeferredResourceRecords::Defer(const ResourceData::IResourceObserver::Param& record,
                                     ResourceData::ResourceType type) {
    COrderedDelivery* delivery = details::t_recordDelivery;
    if (delivery == nullptr) {
        return false;
    }
    delivery->Post([record, type] {
        // Delivered now, even where the running thread collects for a scope
        // of its own.
        COrderedDelivery* const collecting = details::t_recordDelivery;
        details::t_recordDelivery = nullptr;
        struct Restore {
            COrderedDelivery* previous;
            ~Restore() { details::t_recordDelivery = previous; }
        } restore{collecting};
        CResourceUpdateManager::Instance().UpdateResourceInfo(record, type);
    });
    return true;
}

}  // namespace Inventory
