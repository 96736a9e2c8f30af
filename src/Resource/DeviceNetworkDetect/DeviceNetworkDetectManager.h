#pragma once
// CDeviceNetworkDetectManager: finds out how the client reaches the devices
// the download engine names and reports the findings to the server in
// batches, from an upload thread of its own.
//
// Detection rides on the device login. Detect, for each device waiting:
//   - a device whose login detection started already keeps waiting;
//   - a device the device manager does not hold (central site) is dropped;
//   - a device not logged in is logged in asynchronously (AsyncLogin(false))
//     and waits for SetNetworkDetectResult; a failed start drops it;
//   - a logged-in device gives a result at once (access way 1, its login
//     address) and is done.
// SetNetworkDetectResult takes the login's outcome: a success gives a pending
// result, a failure drops the device without one; either way the device
// leaves both the waiting and the login-started lists. Pending results go
// out in batches of 10, and all of them once no device is waiting. Detect
// also sends what it found when it ends, so results never wait for a device
// that may never report.
//
// An upload that fails keeps its results for the next one; only an upload
// that succeeded clears them.
//
// Everything but AddNeedDetectDevice runs only while the detect state is
// kDetecting, which the client-network query sets (SetDetectState); while the
// state is kRefusing no device is added. UninitManager sets the stop flag,
// waits for the upload thread, resets the state to kIdle, clears the flag
// and empties every list.
//
// Threads: Detect runs on the download engine's incremental thread,
// SetNetworkDetectResult on the device-login loop, the upload on the
// manager's own thread, the rest on the framework's thread. The upload
// thread is joined and replaced under its own mutex (CWorkerThread). One
// upload runs at a time, and results that come while it runs are sent by it
// before it ends, so no caller waits for the server (the login loop calls
// in while it holds a device's login lock). Lock
// order: the need-detect lock first, then the login-started or the
// results-to-send lock; the results-to-send lock before the unsent lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Resource/DeviceNetworkDetect/DetectResult.h"
#include "Util/WorkerThread.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeviceNetworkDetectManager : public Wren::Base::CSingleton<CDeviceNetworkDetectManager>,
                                    private Wren::Base::CNonThreadSafe {
public:
    // Detection runs only while the state is kDetecting.
    enum DetectState : std::uint32_t { kIdle = 0, kRefusing = 1, kDetecting = 2 };
    // A batch goes out once this many results are pending.
    static constexpr std::size_t kBatchSize = 10;

    void InitManager();
    void UninitManager();

    // Adds the devices not yet listed, in order, unless the state refuses.
    void AddNeedDetectDevice(const std::vector<std::uint32_t>& deviceIds);
    std::vector<std::uint32_t> GetNeedDetectDevices() const;

    // Runs Detect while the state is kDetecting, else nothing; the download
    // engine calls it after an incremental download.
    void StartNetworkDetect();
    void Detect();

    // The outcome of a detection login (see the head of this file).
    void SetNetworkDetectResult(const std::shared_ptr<CDetectResult>& result, bool success);

    // The upload thread's body: sends the results waiting, keeping them when
    // the upload fails.
    void SendDetectResultEIT();
    // Ends detection: the state goes back to kIdle.
    void GetClientNetworkEIT();
    // Not supported here: false, nothing done.
    bool SetEncodeDeviceDirectAccessEIT(std::uint32_t deviceId, int error);

    // Set by the client-network query.
    void SetDetectState(DetectState state) { m_detectState.store(state); }
    std::uint32_t GetDetectState() const { return m_detectState.load(); }
    bool IsStopping() const { return m_stop.load() != 0; }

    // Waits until the upload thread started last has ended.
    void WaitForUpload() { m_uploadThread.Join(); }

private:
    friend class Wren::Base::CSingleton<CDeviceNetworkDetectManager>;
    CDeviceNetworkDetectManager();
    virtual ~CDeviceNetworkDetectManager();

    using ResultList = std::vector<std::shared_ptr<CDetectResult>>;

    bool IsDetecting() const { return m_detectState.load() == kDetecting; }
    bool IsLoginStarted(std::uint32_t id) const;
    void ForgetLoginStarted(std::uint32_t id);
    // Moves the pending results (need-detect lock held) to the results to
    // send.
    void QueuePendingLocked();
    bool HasResultsToSend() const;
    // Starts an upload, or has the one under way send again before it ends.
    void StartUpload();
    // The upload thread's body: sends until no further upload was asked for.
    void UploadWhileAskedEIT();

    std::atomic<std::uint32_t> m_detectState{kIdle};
    std::atomic<int> m_stop{0};
    std::mutex m_uploadStateMutex;  // guards the two flags below
    bool m_uploadRunning = false;   // an upload thread is sending
    bool m_uploadAgain = false;     // results came while it was
    CWorkerThread m_uploadThread;   // after the flags: its join may still need them

    // The devices waiting, and the results gathered since the last batch.
    mutable boost::shared_mutex m_needDetectMutex;
    std::vector<std::uint32_t> m_needDetect;
    ResultList m_pending;

    mutable boost::shared_mutex m_loginStartedMutex;
    std::vector<std::uint32_t> m_loginStarted;

    mutable boost::shared_mutex m_toSendMutex;
    ResultList m_toSend;

    mutable boost::shared_mutex m_unsentMutex;
    ResultList m_unsent;
};

}  // namespace Inventory
