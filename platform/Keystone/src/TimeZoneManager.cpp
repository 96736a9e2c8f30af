#include "Keystone/TimeZoneManager.h"

#include <utility>

#include "WrenBase/CallJournal.h"

namespace Keystone {

bool CTimeZoneManager::SynBatchGetTimeZone(const std::set<MultiResourceKey>& keys,
                                           Wren::Base::Error::ErrorCode& error) {
    Wren::Base::CCallJournal::Instance().Record("CTimeZoneManager::SynBatchGetTimeZone");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_batchRequests;
        m_lastBatch = keys;
    }
    error.Clear();
    return true;
}

void CTimeZoneManager::SetTimeZoneInfor(MultiResourceKey key, std::shared_ptr<CTimeZoneInfor> zone) {
    Wren::Base::CCallJournal::Instance().Record("CTimeZoneManager::SetTimeZoneInfor");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zones[key] = std::move(zone);
}

bool CTimeZoneManager::GetTimeZoneInfor(const MultiResourceKey& key, std::shared_ptr<CTimeZoneInfor>& zone) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_zones.find(key);
    if (found == m_zones.end()) {
        return false;
    }
    zone = found->second;
    return true;
}

std::size_t CTimeZoneManager::GetTimeZoneCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_zones.size();
}

std::size_t CTimeZoneManager::GetBatchRequestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_batchRequests;
}

std::set<MultiResourceKey> CTimeZoneManager::GetLastBatchRequest() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastBatch;
}

void CTimeZoneManager::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zones.clear();
    m_batchRequests = 0;
    m_lastBatch.clear();
}

}  // namespace Keystone
