/*
 * Finds out how listed devices are reached and sends the findings to the server in batches. An id
 * waits in m_needDetect until Detect finds its device logged in, or until a login started there
 * reports through SetNetworkDetectResult. Login findings gather in m_pending, move to m_toSend,
 * and on the upload thread to m_unsent, where they stay until a send succeeds or UninitManager
 * clears them. Nested locks follow one order, which new code must keep: m_needDetectMutex before
 * m_loginStartedMutex or m_toSendMutex, and m_toSendMutex before m_unsentMutex.
 */
#include "Resource/DeviceNetworkDetect/DeviceNetworkDetectManager.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include <boost/thread/locks.hpp>

#include "Download/WebServiceComm/CmsDeviceDetectSession.h"
#include "Resource/DeviceManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

namespace details {
namespace {

template <typename Container, typename Value>
bool Contains(const Container& items, const Value& value) {
    return std::find(items.begin(), items.end(), value) != items.end();
}

// Removes each match and keeps the order of the rest; a value not present changes nothing.
template <typename Container, typename Value>
void EraseValue(Container& items, const Value& value) {
    items.erase(std::remove(items.begin(), items.end(), value), items.end());
}

}  // namespace
}  // namespace details

CDeviceNetworkDetectManager::CDeviceNetworkDetectManager() : m_uploadThread("CDeviceNetworkDetectManager") {}

// The upload thread works on this object through a captured `this`, so it has to be joined before
// the members are destroyed.
CDeviceNetworkDetectManager::~CDeviceNetworkDetectManager() { UninitManager(); }

void CDeviceNetworkDetectManager::InitManager() {}

void CDeviceNetworkDetectManager::UninitManager() {
    // Raised before the join and lowered only after it, so the flag stays up for the rest of the
    // upload thread's run and the manager can be used again afterwards.
    m_stop.store(1);
    if (m_uploadThread.IsJoinable()) {
        INVENTORY_LOG_INFO("[CDeviceNetworkDetectManager::UninitManager] start waiting get client network");
        m_uploadThread.Join();
        INVENTORY_LOG_INFO("[CDeviceNetworkDetectManager::UninitManager] end get client network");
    }
    m_detectState.store(kIdle);
    m_stop.store(0);
    {
        // The lists are emptied only after the join, when the upload thread can no longer move
        // results from one to another. Each lock is released before the next is taken.
        boost::unique_lock<boost::shared_mutex> lock(m_needDetectMutex);
        m_pending.clear();
        m_needDetect.clear();
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(m_loginStartedMutex);
        m_loginStarted.clear();
    }
    {
        boost::unique_lock<boost::shared_mutex> lock(m_toSendMutex);
        m_toSend.clear();
    }
    boost::unique_lock<boost::shared_mutex> lock(m_unsentMutex);
    m_unsent.clear();
}

void CDeviceNetworkDetectManager::AddNeedDetectDevice(const std::vector<std::uint32_t>& deviceIds) {
    if (m_detectState.load() == kRefusing) {
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_needDetectMutex);
    for (std::uint32_t id : deviceIds) {
        // An id already waiting is not added twice: adding 4, 7, 4 to an empty list leaves 4, 7.
        if (!details::Contains(m_needDetect, id)) {
            m_needDetect.push_back(id);
        }
    }
}

std::vector<std::uint32_t> CDeviceNetworkDetectManager::GetNeedDetectDevices() const {
    boost::shared_lock<boost::shared_mutex> lock(m_needDetectMutex);
    return m_needDetect;
}

void CDeviceNetworkDetectManager::StartNetworkDetect() {
    // Outside detection nothing happens, and the listed ids stay for a later call.
    if (IsDetecting()) {
        Detect();
    }
}

bool CDeviceNetworkDetectManager::IsLoginStarted(std::uint32_t id) const {
    boost::shared_lock<boost::shared_mutex> lock(m_loginStartedMutex);
    return details::Contains(m_loginStarted, id);
}

void CDeviceNetworkDetectManager::ForgetLoginStarted(std::uint32_t id) {
    boost::unique_lock<boost::shared_mutex> lock(m_loginStartedMutex);
    details::EraseValue(m_loginStarted, id);
}

void CDeviceNetworkDetectManager::Detect() {
    {
        // Held for the whole pass. A login that answers quickly must wait for this lock in
        // SetNetworkDetectResult, so it finds its id marked as started and back in the waiting
        // list.
        boost::unique_lock<boost::shared_mutex> lock(m_needDetectMutex);
        std::vector<std::uint32_t> waiting;
        for (std::uint32_t id : m_needDetect) {
            // Its login is still under way: the id keeps waiting, and no second login is started.
            if (IsLoginStarted(id)) {
                waiting.push_back(id);
                continue;
            }
            const CDevice::Ref device = CDeviceManager::Instance().FindDeviceByID(id);
            // A device no longer held drops out of the list, because only ids copied to `waiting`
            // survive the swap below.
            if (!device) {
                continue;
            }
            if (!device->IsLogin()) {
                // A login that could not be started also drops the id; it is neither marked nor
                // kept waiting.
                if (device->AsyncLogin(false)) {
                    boost::unique_lock<boost::shared_mutex> started(m_loginStartedMutex);
                    m_loginStarted.push_back(id);
                    waiting.push_back(id);
                }
                continue;
            }
            auto result = std::make_shared<CDetectResult>();
            result->SetVal_device_id(id);
            result->SetVal_accsess_way(DetectResultStates::ACCESS_ALREADY_LOGGED_IN);
            result->SetVal_ip(device->GetLoginParam()->GetVal_strLoginAddress());
            boost::unique_lock<boost::shared_mutex> toSend(m_toSendMutex);
            // Goes straight to m_toSend and skips m_pending, so it does not wait for a batch to
            // fill.
            m_toSend.push_back(std::move(result));
        }
        m_needDetect.swap(waiting);
        // Nothing waits any more: what came back from logins goes out too.
        if (m_needDetect.empty()) {
            QueuePendingLocked();
        }
    }
    // What this pass found goes out now, not with a later batch that may
    // never come.
    if (HasResultsToSend()) {
        StartUpload();
    }
}

void CDeviceNetworkDetectManager::SetNetworkDetectResult(const std::shared_ptr<CDetectResult>& result, bool success) {
    if (!IsDetecting() || !result) {
        return;
    }
    const std::uint32_t id = result->GetVal_device_id();
    {
        boost::unique_lock<boost::shared_mutex> lock(m_needDetectMutex);
        // Whatever the outcome, the device's detection login is over: a
        // device added again later is detected again.
        ForgetLoginStarted(id);
        // The first result for an id takes it off the list, so a second one, or one for a device
        // nobody asked about, ends here.
        if (!details::Contains(m_needDetect, id)) {
            return;
        }
        details::EraseValue(m_needDetect, id);
        if (!success) {
            return;
        }
        m_pending.push_back(result);
        // Results are held back while devices are still waiting and the batch is not full. With 4,
        // 7 and 9 waiting and kBatchSize above 3, successes for 4 and 7 stay pending; the one for
        // 9 empties the list and all three are queued.
        if (!m_needDetect.empty() && m_pending.size() < kBatchSize) {
            return;
        }
        QueuePendingLocked();
    }
    StartUpload();
}

// The caller must hold m_needDetectMutex exclusively, as it guards m_pending too.
void CDeviceNetworkDetectManager::QueuePendingLocked() {
    if (m_pending.empty()) {
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_toSendMutex);
    m_toSend.insert(m_toSend.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

bool CDeviceNetworkDetectManager::HasResultsToSend() const {
    boost::shared_lock<boost::shared_mutex> lock(m_toSendMutex);
    return !m_toSend.empty();
}

void CDeviceNetworkDetectManager::StartUpload() {
    {
        std::lock_guard<std::mutex> lock(m_uploadStateMutex);
        if (m_uploadRunning) {
            // The upload under way sends these too before it ends: a caller
            // (the login loop, holding a device's login lock) never waits
            // for the server.
            m_uploadAgain = true;
            return;
        }
        m_uploadRunning = true;
    }
    // The previous upload has ended its sending (clearing the flag was its
    // last step), so the join inside Start waits for no request.
    if (!m_uploadThread.Start([this] { UploadWhileAskedEIT(); })) {
        // No thread came up to clear the flag. Left set, it would make later calls only ask for
        // another round that nobody runs.
        std::lock_guard<std::mutex> lock(m_uploadStateMutex);
        m_uploadRunning = false;
    }
}

void CDeviceNetworkDetectManager::UploadWhileAskedEIT() {
    struct Ended {
        CDeviceNetworkDetectManager& manager;
        ~Ended() {
            std::lock_guard<std::mutex> lock(manager.m_uploadStateMutex);
            manager.m_uploadRunning = false;
            manager.m_uploadAgain = false;
        }
    } ended{*this};
    for (;;) {
        SendDetectResultEIT();
        // Taken after the send and released at the end of each round, so StartUpload is not held
        // up during a request.
        std::lock_guard<std::mutex> lock(m_uploadStateMutex);
        if (!m_uploadAgain || IsStopping()) {
            return;
        }
        m_uploadAgain = false;
    }
}

void CDeviceNetworkDetectManager::SendDetectResultEIT() {
    ResultList batch;
    {
        boost::unique_lock<boost::shared_mutex> toSend(m_toSendMutex);
        boost::unique_lock<boost::shared_mutex> unsent(m_unsentMutex);
        // Results left from a failed send stay in front: with A unsent and B, C new, the batch is
        // A, B, C. The copy lets the request run without either lock.
        m_unsent.insert(m_unsent.end(), m_toSend.begin(), m_toSend.end());
        m_toSend.clear();
        batch = m_unsent;
    }
    // Results already moved to m_unsent stay there on this return and go into the next batch.
    if (batch.empty() || !IsDetecting() || IsStopping()) {
        return;
    }
    CmsSendDetectResult answer;
    if (!CmsSendDetectResult::SendDetectResult(answer, batch)) {
        INVENTORY_LOG_ERROR("[CDeviceNetworkDetectManager::SendDetectResultEIT()]Failed, error code: %d",
                            answer.sub_error);
        return;  // kept for the next upload
    }
    // Only this thread appends to the unsent results, and one upload runs at
    // a time: the batch is still their head.
    boost::unique_lock<boost::shared_mutex> unsent(m_unsentMutex);
    // Takes off as many results as were sent, from the front. The smaller of the two sizes keeps
    // the range inside the list should it be shorter than the batch.
    m_unsent.erase(m_unsent.begin(), m_unsent.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(batch.size(), m_unsent.size())));
}

void CDeviceNetworkDetectManager::GetClientNetworkEIT() { m_detectState.store(kIdle); }

bool CDeviceNetworkDetectManager::SetEncodeDeviceDirectAccessEIT(std::uint32_t, int) { return false; }

}  // namespace Inventory
