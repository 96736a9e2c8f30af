#include "Resource/ResourceSynchronization/ResourceUpdateManager.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "Resource/ResourceSynchronization/DeferredResourceRecords.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/Log.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {

using ResourceData::IResourceObserver;

namespace details {

using ObserverMap = std::map<ID, std::vector<IResourceObserver*>>;

// The calls of observers in progress on one table, so that an unregistration
// can wait for the calls of its observer made on other threads.
class CCallsInFlight {
public:
    void Begin(IResourceObserver* observer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({observer, std::this_thread::get_id()});
    }

    void End(IResourceObserver* observer) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto self = std::this_thread::get_id();
            const auto call = std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& c) {
                return c.observer == observer && c.thread == self;
            });
            if (call != m_calls.end()) {
                m_calls.erase(call);
            }
        }
        m_ended.notify_all();
    }

    // Returns once no other thread is calling `observer`. Calls on this
    // thread (the observer unregistering itself from its callback, or a
    // nested delivery) are not waited for: they could only end after we
    // return.
    void WaitForOtherThreads(IResourceObserver* observer) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto self = std::this_thread::get_id();
        m_ended.wait(lock, [&] {
            return std::none_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
                return c.observer == observer && c.thread != self;
            });
        });
    }

private:
    struct Call {
        IResourceObserver* observer;
        std::thread::id thread;
    };

    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::vector<Call> m_calls;
};

// One table: observers by id, in registration order.
struct ObserverTable {
    boost::shared_mutex mutex;
    ObserverMap observers;
    CCallsInFlight calls;
};

enum TableIndex : std::size_t {
    kCameraTable,
    kDoorTable,
    kElevatorTable,
    kRadarTable,
    kKind2004Table,
    kThirdPartyTable,
    kAreaTable,
    kWorkStationTable,
    kViewTable,
    kViewGroupTable,
    kKind19000Table,
    kKind1027Table,
    kTableCount,
};

struct TableOfCode {
    std::int32_t code;
    TableIndex table;
};

constexpr TableOfCode kTablesOfCodes[] = {
    {comm_method::RESOURCE_CAMERA, kCameraTable},
    {comm_method::RESOURCE_DOOR, kDoorTable},
    {comm_method::RESOURCE_ELEVATOR, kElevatorTable},
    {comm_method::RESOURCE_RADAR, kRadarTable},
    {comm_method::RESOURCE_OTHER_ELEMENT_2004, kKind2004Table},
    {comm_method::RESOURCE_THIRD_PARTY_ELEMENT, kThirdPartyTable},
    {comm_method::RESOURCE_AREA, kAreaTable},
    {comm_method::RESOURCE_WORKSTATION, kWorkStationTable},
    {comm_method::RESOURCE_WORKSTATION_CHANGE, kWorkStationTable},
    {comm_method::RESOURCE_HOST_WORKSTATION_CHANGE, kWorkStationTable},
    {comm_method::RESOURCE_VIEW, kViewTable},
    {comm_method::RESOURCE_VIEW_GROUP, kViewGroupTable},
    {19000, kKind19000Table},
    {comm_method::RESOURCE_OTHER_ELEMENT_1027, kKind1027Table},
};

// A registration or unregistration as its JSON text asks. A text that is not
// JSON reads as the defaults: type -1 (no table), id 0, unregister.
struct RegistrationRequest {
    std::int32_t type = -1;
    ID id = 0;
    bool is_register = false;
};

RegistrationRequest ParseRegistrationRequest(const std::string& text) {
    Wirelink::CRapidJsonProto json;
    json.parse(text);
    RegistrationRequest request;
    request.type = json.get_int("/ResourceType", -1);
    request.id = Wren::Base::StringUtil::String2T<ID>(json.get_string("/ID", ""));
    request.is_register = json.get_bool("/IsRegister", false);
    return request;
}

}  // namespace details

class CResourceUpdateManagerData {
public:
    // The table of `type`, or null for a type without one. Type 16002 files
    // under the view-group table and the id INVALID_ID when `allowAllViewGroups`
    // (single registrations and deliveries); it has no table otherwise.
    details::ObserverTable* TableFor(std::int32_t type, ID& id, bool allowAllViewGroups) {
        if (type == comm_method::RESOURCE_VIEW_GROUP_ALL) {
            if (!allowAllViewGroups) {
                return nullptr;
            }
            id = INVALID_ID;
            return &m_tables[details::kViewGroupTable];
        }
        for (const auto& entry : details::kTablesOfCodes) {
            if (entry.code == type) {
                return &m_tables[entry.table];
            }
        }
        return nullptr;
    }

    details::ObserverTable& Table(details::TableIndex index) { return m_tables[index]; }

    std::array<details::ObserverTable, details::kTableCount>& Tables() { return m_tables; }

private:
    std::array<details::ObserverTable, details::kTableCount> m_tables;
};

namespace details {

// One registration or unregistration, with the table's lock held exclusively
// by the caller. `function` names the public operation in the log line.
void ApplyRegistrationNTS(ObserverTable& table, IResourceObserver* observer, ID id, const RegistrationRequest& request,
                          const char* function) {
    WREN_LOG_AS(Error, Wren::Base::kStandardLogLimits, Wren::Base::LoggerName::kInventoryError, function,
                "Is Registed:%d, object name:%s, resource_id:%d, resource type:%d", request.is_register ? 1 : 0,
                observer->GetObjectName().c_str(), static_cast<int>(id), request.type);
    if (request.is_register) {
        table.observers[id].push_back(observer);
        return;
    }
    const auto entry = table.observers.find(id);
    if (entry == table.observers.end()) {
        return;
    }
    auto& list = entry->second;
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
    if (list.empty()) {
        table.observers.erase(entry);
    }
}

// Marks a call of `observer` as in progress when it is still registered for
// `id`; false when it was unregistered meanwhile (skip it).
bool BeginCall(ObserverTable& table, IResourceObserver* observer, ID id) {
    boost::shared_lock<boost::shared_mutex> lock(table.mutex);
    const auto entry = table.observers.find(id);
    if (entry == table.observers.end() ||
        std::find(entry->second.begin(), entry->second.end(), observer) == entry->second.end()) {
        return false;
    }
    table.calls.Begin(observer);
    return true;
}

}  // namespace details

CResourceUpdateManager::CResourceUpdateManager() : m_data(std::make_shared<CResourceUpdateManagerData>()) {}

CResourceUpdateManager::~CResourceUpdateManager() = default;

void CResourceUpdateManager::RegisterResourceUpdate(IResourceObserver* observer, std::string request) {
    if (observer == nullptr) {
        return;
    }
    const details::RegistrationRequest parsed = details::ParseRegistrationRequest(request);
    ID id = parsed.id;
    details::ObserverTable* table = m_data->TableFor(parsed.type, id, true);
    if (table == nullptr) {
        return;
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(table->mutex);
        details::ApplyRegistrationNTS(*table, observer, id, parsed, __func__);
    }
    if (!parsed.is_register) {
        table->calls.WaitForOtherThreads(observer);
    }
}

void CResourceUpdateManager::RegisterMultResourceUpdate(
    const std::map<std::string, IResourceObserver*>& observers, std::string request) {
    const details::RegistrationRequest parsed = details::ParseRegistrationRequest(request);
    ID unused = INVALID_ID;
    details::ObserverTable* table = m_data->TableFor(parsed.type, unused, false);
    if (table == nullptr) {
        return;
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(table->mutex);
        for (const auto& entry : observers) {
            IResourceObserver* observer = entry.second;
            if (observer == nullptr) {
                continue;
            }
            INVENTORY_LOG_ERROR("Register:%d, object name:%s", parsed.is_register ? 1 : 0, typeid(observer).name());
            const ID id = Wren::Base::StringUtil::String2T<ID>(entry.first);
            details::ApplyRegistrationNTS(*table, observer, id, parsed, __func__);
        }
    }
    if (!parsed.is_register) {
        for (const auto& entry : observers) {
            if (entry.second != nullptr) {
                table->calls.WaitForOtherThreads(entry.second);
            }
        }
    }
}

void CResourceUpdateManager::UpdateResourceInfo(const IResourceObserver::Param& record,
                                                ResourceData::ResourceType type) {
    if (CDeferredResourceRecords::Defer(record, type)) {
        return;  // sent under a lock: the observers hear of it once that is released
    }
    ID id = Wren::Base::StringUtil::String2T<ID>(record.id);
    details::ObserverTable* table = m_data->TableFor(type, id, true);
    if (table == nullptr) {
        return;
    }
    // Observers run with no lock held: they may register, unregister or send
    // records themselves.
    details::ObserverMap copy;
    {
        boost::shared_lock<boost::shared_mutex> lock(table->mutex);
        copy = table->observers;
    }
    const auto entry = copy.find(id);
    if (entry == copy.end()) {
        return;
    }
    for (IResourceObserver* observer : entry->second) {
        INVENTORY_LOG_WEBSOCKET("for (auto it = map_observers[res_id].begin(); it < map_observers[res_id].end(); ++it)");
        if (observer == nullptr || !details::BeginCall(*table, observer, id)) {
            continue;
        }
        struct EndCall {
            details::ObserverTable& table;
            IResourceObserver* observer;
            ~EndCall() { table.calls.End(observer); }
        } endCall{*table, observer};
        INVENTORY_LOG_WEBSOCKET(
            "ptr_observer->UpdateResourceInfos(parma);parma.id:%s; parma.other_change_info:%s,type:%d; "
            "parma.enum_state:%d; parma.child_type:%d",
            record.id.c_str(), record.other_change_info.c_str(), static_cast<int>(type), record.enum_state,
            record.child_type);
        observer->UpdateResourceInfos(record);
    }
}

bool CResourceUpdateManager::NotHasAreaObserver(ID id) {
    auto& table = m_data->Table(details::kAreaTable);
    boost::shared_lock<boost::shared_mutex> lock(table.mutex);
    return table.observers.count(id) == 0;
}

bool CResourceUpdateManager::NotHasCameraObserver(ID id) {
    auto& table = m_data->Table(details::kCameraTable);
    boost::shared_lock<boost::shared_mutex> lock(table.mutex);
    return table.observers.count(id) == 0;
}

void CResourceUpdateManager::UninitManager() {
    for (auto& table : m_data->Tables()) {
        boost::unique_lock<boost::shared_mutex> lock(table.mutex);
        table.observers.clear();
    }
}

}  // namespace Inventory
