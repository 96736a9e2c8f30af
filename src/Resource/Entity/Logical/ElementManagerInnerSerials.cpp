// The element store's camera-serial index: the one fetch of every camera's
// serial number after the initial download, and the lookups by serial number.

#include <algorithm>
#include <utility>

#include <boost/thread/locks.hpp>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

using SerialIndex = std::map<ID, CameraSerialInfor>;

SerialIndex::iterator FirstWithSerial(SerialIndex& index, std::uint32_t serial) {
    return std::find_if(index.begin(), index.end(),
                        [serial](const SerialIndex::value_type& entry) { return entry.second.serial_number == serial; });
}

// The entry a deletion record names: the camera's own entry when the record
// carries no serial number or the entry holds the record's one, otherwise
// the first entry with the record's serial number.
SerialIndex::iterator EntryToDelete(SerialIndex& index, const CameraSerialInfor& record) {
    const auto own = index.find(record.element_id);
    if (own != index.end() &&
        (record.serial_number == kNoSerialNumber || own->second.serial_number == record.serial_number)) {
        return own;
    }
    if (record.serial_number == kNoSerialNumber) {
        return index.end();
    }
    return FirstWithSerial(index, record.serial_number);
}

}  // namespace
}  // namespace details

void CElementManagerInner::SetCameraSerialRetryPolicy(const CameraSerialRetryPolicy& policy) {
    std::lock_guard<std::mutex> lock(m_serialRetryMutex);
    m_serialRetryPolicy = policy;
}

bool CElementManagerInner::WaitBeforeSerialRetry(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(m_serialRetryMutex);
    m_serialRetryWake.wait_for(lock, delay, [this] { return !m_initialised.load() || m_stopping.load(); });
    return m_initialised.load() && !m_stopping.load();
}

bool CElementManagerInner::SynGetAllCameraSerialNumber() {
    CameraSerialRetryPolicy policy;
    {
        std::lock_guard<std::mutex> lock(m_serialRetryMutex);
        policy = m_serialRetryPolicy;
    }
    const int attempts = std::max(policy.maxAttempts, 1);
    std::chrono::milliseconds delay = std::max(policy.firstDelay, std::chrono::milliseconds(0));
    // Reported when the store stops (or was never started) before any fetch.
    Wren::Base::Error::ErrorCode lastError;
    DownloadError::SetOwnError(lastError, DownloadError::kRefused, "the element store is not running");
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!m_initialised.load() || m_stopping.load()) {
            Wren::Base::Error::SetLastError(lastError);
            return false;
        }
        CmsCameraSerialList list;
        if (CmsCameraSerialList::GetCameraSerialList(list, kFullDownloadVersion, m_stopping)) {
            UpdateCameraSerial(std::move(list.camera_serials));
            return true;
        }
        lastError = list.error_code;
        INVENTORY_LOG_ERROR_NARROW("camera serial numbers, attempt %d of %d failed, [MainError: %d],[SubError: %d]",
                                   attempt, attempts, lastError.GetMainError(), lastError.GetSubError());
        // A lasting server error must not turn into a stream of requests:
        // each failure waits twice as long as the one before, up to the cap.
        if (attempt < attempts && !WaitBeforeSerialRetry(delay)) {
            break;
        }
        delay = std::min(delay * 2, std::max(policy.maxDelay, std::chrono::milliseconds(0)));
    }
    Wren::Base::Error::SetLastError(lastError);
    return false;
}

void CElementManagerInner::UpdateCameraSerial(std::map<ID, CameraSerialInfor> serials) {
    boost::unique_lock<boost::shared_mutex> lock(m_cameraSerialMutex);
    for (auto& entry : serials) {
        CameraSerialInfor& record = entry.second;
        switch (record.method) {
            case RECORD_METHOD_ADD:
            case RECORD_METHOD_MODIFY:
                m_cameraSerials[record.element_id] = std::move(record);
                break;
            case RECORD_METHOD_DELETE: {
                const auto doomed = details::EntryToDelete(m_cameraSerials, record);
                if (doomed != m_cameraSerials.end()) {
                    m_cameraSerials.erase(doomed);
                }
                break;
            }
            default:
                break;  // an operation this store does not know
        }
    }
}

ID CElementManagerInner::GetCameraIDBySerialNumber(std::uint32_t serial) const {
    ResourceKey key;
    return GetCameraIDBySerialNumber(key, serial) ? key.resource_id : INVALID_ID;
}

bool CElementManagerInner::GetCameraIDBySerialNumber(ResourceKey& key, std::uint32_t serial) const {
    boost::shared_lock<boost::shared_mutex> lock(m_cameraSerialMutex);
    for (const auto& entry : m_cameraSerials) {
        if (entry.second.serial_number == serial) {
            key.site_id = entry.second.workstation_id;
            key.resource_id = entry.first;
            return true;
        }
    }
    return false;
}

}  // namespace Inventory
