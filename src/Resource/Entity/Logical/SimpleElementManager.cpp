/*
 * Keeps a short entry for each door and elevator of a site, grouped by resource type, and tells
 * observers when a search ends. A search runs on the worker: it looks up each type in a table of
 * fetch functions, reduces the server's records to entries and swaps the finished list in under
 * the write lock. Readers copy the shared pointers out under the read lock, so entries they hold
 * outlive a later search or ClearData.
 */
#include "Resource/Entity/Logical/SimpleElementManager.h"

#include <map>
#include <utility>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"
#include "Util/WorkerThread.h"
#include "WrenBase/Log.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

struct SimpleElementManagerData {
    std::map<comm_method::ResourceType, CSimpleElementManager::SimpleElementList> lists;  // guarded by list_mutex
    mutable boost::shared_mutex list_mutex;
    CWorkerThread worker{"CSimpleElementManager"};
};

namespace details {
namespace {

using ListReadLock = boost::shared_lock<boost::shared_mutex>;
using ListWriteLock = boost::unique_lock<boost::shared_mutex>;

using SimpleEntries = std::vector<SimpleElement>;

// Asks the server for one kind's list of a site and reduces each record to
// its entry; false with the request's error.
template <typename List>
bool FetchEntries(bool (*request)(List&, const ElementRequest&), comm_method::ResourceType type, ID site,
                  SimpleEntries& out, Wren::Base::Error::ErrorCode& error) {
    ElementRequest asked;
    asked.workstation_id = static_cast<std::int32_t>(site);
    asked.is_depth_traversal = true;
    List list;
    // `out` is filled only after the request has succeeded, so a failure leaves it as it was.
    if (!request(list, asked)) {
        error = list.error_code;
        return false;
    }
    for (const auto& record : list.element_list) {
        // The site is the one the record names, not the one asked for.
        out.push_back(SimpleElement{type, record.element_attribute.element_id, record.element_attribute.name,
                                    record.device_attribute.workstation_id});
    }
    return true;
}

// The kinds the manager lists, with what it logs when their request fails.
struct SimpleKindStruct {
    comm_method::ResourceType type;
    // A plain function pointer: the wrappers below hide the differing list types, so that one
    // table can hold all the kinds.
    bool (*fetch)(comm_method::ResourceType, ID, SimpleEntries&, Wren::Base::Error::ErrorCode&);
    const char* failureText;
};

bool FetchDoors(comm_method::ResourceType type, ID site, SimpleEntries& out, Wren::Base::Error::ErrorCode& error) {
    return FetchEntries(&CmsDoorElementList::GetCmsDoorElementList, type, site, out, error);
}

bool FetchElevators(comm_method::ResourceType type, ID site, SimpleEntries& out,
                    Wren::Base::Error::ErrorCode& error) {
    return FetchEntries(&CmsElevatorElementList::GetCmsElevatorElementList, type, site, out, error);
}

// A new kind needs a wrapper and a row here. Its text is used as a format string with one integer,
// the sub-error, so it must hold exactly one %d.
const SimpleKindStruct kSimpleKinds[] = {
    {comm_method::RESOURCE_DOOR, &FetchDoors,
     "[CmsDoorElementList::DownloadEIT()]Failed to GetCmsDoorElementList, error code: %d"},
    {comm_method::RESOURCE_ELEVATOR, &FetchElevators,
     "[CmsElevatorElementList::DownloadEIT()]Failed to CmsElevatorElementList, error code: %d"},
};

const SimpleKindStruct* FindKind(comm_method::ResourceType type) {
    for (const SimpleKindStruct& kind : kSimpleKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace details

CSimpleElementManager::CSimpleElementManager() : m_data(std::make_shared<SimpleElementManagerData>()) {}

CSimpleElementManager::~CSimpleElementManager() {
    // Deliver what was queued while the loop runs (bounded), then make sure
    // no queued notice reaches a destroyed manager.
    WaitForPendingNotices();
    RevokeNotices();
    m_data->worker.Join();
}

// True means that the worker was started, not that the search succeeded; the outcome comes as a
// notice. The types are copied into the task, so the caller's vector may go away.
bool CSimpleElementManager::SearchSimpleElementByWorkStation(const std::vector<comm_method::ResourceType>& types,
                                                             ID site) {
    if (site == INVALID_ID) {
        return false;
    }
    return m_data->worker.Start([this, types, site]() { SearchSimpleElementByWorkStationEIT(types, site); });
}

// Types are handled in order and the first failure ends the search. With doors then elevators, a
// failing elevator request leaves the new doors stored and the old elevators in place, and queues
// one failure notice naming the elevator type.
bool CSimpleElementManager::SearchSimpleElementByWorkStationEIT(const std::vector<comm_method::ResourceType>& types,
                                                                ID site) {
    using State = CSimpleElementManagerObserverParam::State;
    for (comm_method::ResourceType type : types) {
        details::SimpleEntries entries;
        // A type without a row in the table is no failure: its entries stay empty and an empty
        // list is stored for it.
        if (const details::SimpleKindStruct* kind = details::FindKind(type)) {
            Wren::Base::Error::ErrorCode error;
            if (!kind->fetch(type, site, entries, error)) {
                WREN_LOG_AS(Error, ::Wren::Base::kStandardLogLimits, ::Wren::Base::LoggerName::kInventoryError,
                            "SearchSimpleElementByWorkStationEIT", "%s",
                            Wren::Base::StringUtil::str_fmt(kind->failureText, error.GetSubError()).c_str());
                QueueNotice({State::SIMPLE_ELEMENT_SEARCH_FAILED, type, error});
                return false;
            }
        }
        SimpleElementList stored;
        stored.reserve(entries.size());
        for (const SimpleElement& entry : entries) {
            stored.push_back(std::make_shared<CSimpleElement>(entry));
        }
        // Locked only for the swap, after the request and the allocations, so readers are not held
        // up by the server. The lock is taken per type, so a reader may see new doors beside old
        // elevators until the search ends.
        details::ListWriteLock lock(m_data->list_mutex);
        m_data->lists[type] = std::move(stored);
    }
    // The type is a fixed value here, whichever types were searched; observers should not read it
    // as the type that finished.
    QueueNotice({State::SIMPLE_ELEMENT_SEARCH_FINISHED, comm_method::RESOURCE_DOOR, Wren::Base::Error::ErrorCode()});
    return true;
}

// Lists are appended in the order of `types`; a type named twice is appended twice, and one never
// stored adds nothing.
void CSimpleElementManager::GetSimpleElements(SimpleElementList& out,
                                              const std::vector<comm_method::ResourceType>& types) const {
    out.clear();
    details::ListReadLock lock(m_data->list_mutex);
    for (comm_method::ResourceType type : types) {
        const auto it = m_data->lists.find(type);
        if (it != m_data->lists.end()) {
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
}

// Only queues the notice; the stored lists stay as they are until the next search.
void CSimpleElementManager::ElementUpdated(comm_method::ResourceType type) {
    QueueNotice({CSimpleElementManagerObserverParam::SIMPLE_ELEMENT_UPDATED, type, Wren::Base::Error::ErrorCode()});
}

void CSimpleElementManager::ClearData() {
    details::ListWriteLock lock(m_data->list_mutex);
    m_data->lists.clear();
}

void CSimpleElementManager::UninitManager() {
    ClearData();
    m_data->worker.Join();
}

void CSimpleElementManager::NotifyObserversEIT(const CSimpleElementManagerObserver::Param& param) {
    Notify(&CSimpleElementManagerObserver::UpdateSimpleElementManagerState, param);
}

void CSimpleElementManager::QueueNotice(const SimpleElementManagerObserverParam& record) {
    AddToNotifyQueue(std::make_shared<CSimpleElementManagerObserverParam>(record));
}

}  // namespace Inventory
