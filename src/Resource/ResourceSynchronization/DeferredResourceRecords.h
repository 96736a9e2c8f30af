#pragma once
// CDeferredResourceRecords: while one is alive on a thread, the
// resource-update records that thread sends (CResourceUpdateManager::
// UpdateResourceInfo) are queued on a delivery instead of reaching the
// observers at once.
//
// It lets code that sends records while holding a lock keep the records in
// the order the lock gives, yet call no observer under it:
//
//   {
//       boost::lock_guard<boost::mutex> lock(m_mutex);
//       CDeferredResourceRecords deferred(m_delivery);
//       ... changes that send records ...
//   }                      // the scope ends before the lock is released
//   m_delivery.Deliver();  // the observers are told here
//
// Scopes nest: the innermost one collects.

#include "Resource/ResourceSynchronization/ResourceObserver.h"
#include "Util/OrderedDelivery.h"

namespace Inventory {

class CDeferredResourceRecords {
public:
    explicit CDeferredResourceRecords(COrderedDelivery& delivery);
    ~CDeferredResourceRecords();
    CDeferredResourceRecords(const CDeferredResourceRecords&) = delete;
    CDeferredResourceRecords& operator=(const CDeferredResourceRecords&) = delete;

    // Queues the record on the delivery of this thread's innermost scope;
    // false (nothing queued) when the thread has none.
    static bool Defer(const ResourceData::IResourceObserver::Param& record, ResourceData::ResourceType type);

private:
    COrderedDelivery* const m_previous;
};

}  // namespace Inventory
