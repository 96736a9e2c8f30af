#pragma once
// CTimeZoneManager: the time zones of the encoding devices, by device key.
//
// The parsers hand each device's zone over as they read it (SetTimeZoneInfor,
// also with a null zone: "the server sent none") and ask for a batch after each
// camera page (SynBatchGetTimeZone). This stand-in fetches nothing: a batch
// only records what was asked, and the zones handed over are kept by key.
// Both calls are recorded in the call journal.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "Keystone/MultiResourceKey.h"
#include "Keystone/TimeZoneInfor.h"
#include "WrenBase/Error.h"
#include "WrenBase/Singleton.h"

namespace Keystone {

class CTimeZoneManager : public Wren::Base::CSingleton<CTimeZoneManager> {
public:
    // Journal: "CTimeZoneManager::SynBatchGetTimeZone". Clears `error` and
    // returns true.
    bool SynBatchGetTimeZone(const std::set<MultiResourceKey>& keys, Wren::Base::Error::ErrorCode& error);
    // Journal: "CTimeZoneManager::SetTimeZoneInfor". Replaces the zone kept
    // for the key; a null zone is kept as such.
    void SetTimeZoneInfor(MultiResourceKey key, std::shared_ptr<CTimeZoneInfor> zone);

    // The zone kept for the key: false when the key was never set; true and
    // possibly null when it was set to null.
    bool GetTimeZoneInfor(const MultiResourceKey& key, std::shared_ptr<CTimeZoneInfor>& zone) const;
    std::size_t GetTimeZoneCount() const;

    // ---- Test hooks -------------------------------------------------------
    std::size_t GetBatchRequestCount() const;
    std::set<MultiResourceKey> GetLastBatchRequest() const;
    void Reset();

private:
    friend class Wren::Base::CSingleton<CTimeZoneManager>;
    CTimeZoneManager() = default;
    virtual ~CTimeZoneManager() = default;

    mutable std::mutex m_mutex;
    std::map<MultiResourceKey, std::shared_ptr<CTimeZoneInfor>> m_zones;
    std::size_t m_batchRequests = 0;
    std::set<MultiResourceKey> m_lastBatch;
};

}  // namespace Keystone
