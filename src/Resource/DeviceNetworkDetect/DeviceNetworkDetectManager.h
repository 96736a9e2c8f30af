#pragma once
// CDeviceNetworkDetectManager: finds out how the client reaches the devices
// the download engine names and reports the findings to the server in
// batches, from an upload thread of its own.
//
// UninitManager sets the stop flag, waits for the upload thread, then resets
// the detect state, clears the flag and empties the detection list. The
// upload thread is joined and replaced under its own mutex, so the stop and a
// new batch from the login loop never touch it at the same time.

#include <atomic>
#include <cstdint>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Util/WorkerThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CDeviceNetworkDetectManager : public Wren::Base::CSingleton<CDeviceNetworkDetectManager> {
public:
    // Detection runs only while the state is kDetecting.
    enum DetectState : std::uint32_t { kIdle = 0, kRefusing = 1, kDetecting = 2 };

    void InitManager();
    void UninitManager();

    // Adds the devices not yet listed, in order, unless the state refuses.
    void AddNeedDetectDevice(const std::vector<std::uint32_t>& deviceIds);
    std::vector<std::uint32_t> GetNeedDetectDevices() const;

    std::uint32_t GetDetectState() const { return m_detectState.load(); }
    bool IsStopping() const { return m_stop.load() != 0; }

private:
    friend class Wren::Base::CSingleton<CDeviceNetworkDetectManager>;
    CDeviceNetworkDetectManager();
    virtual ~CDeviceNetworkDetectManager();

    std::atomic<std::uint32_t> m_detectState{kIdle};
    std::atomic<int> m_stop{0};
    CWorkerThread m_uploadThread;

    mutable boost::shared_mutex m_needDetectMutex;
    std::vector<std::uint32_t> m_needDetect;
};

}  // namespace Inventory
