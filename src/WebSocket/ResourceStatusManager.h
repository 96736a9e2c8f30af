#pragma once
// CResourceStatusManager: keeps the model's live status in step with the
// central server between pushed messages.
//
// It holds the status version last pushed by the management service and the
// one last fetched from the central server (0xFFFFFFFF: none fetched yet), and
// runs its own thread that ticks once a second. A tick polls the central
// server (CCenterCameraStatusTask, run on this thread) when the pushed version
// is ahead of the fetched one, while no poll has succeeded yet, and otherwise
// on every 181st tick. InitManager resets both versions and begins the
// thread; UninitManager ends it, resets them and drops the poll task. A start
// while the thread runs keeps the thread (a re-login starts every manager
// again).
//
// It is also the observable through which status notices about zones, alarm
// sub-systems, alarm host devices and radars reach the other plug-ins
// (AddObserver / RemoveObserver; notices arrive on the notification loop).

#include <atomic>
#include <cstdint>
#include <memory>

#include "Keystone/BaseManager.h"
#include "WebSocket/ResourceStatusManagerObserver.h"
#include "WrenBase/Observer.h"
#include "WrenBase/SingleBaseThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CCenterCameraStatusTask;

struct CResourceStatusManagerData {
    static constexpr std::uint32_t kNoCenterVersion = 0xFFFFFFFF;

    CResourceStatusManagerData();
    ~CResourceStatusManagerData();

    std::atomic<std::uint32_t> pmx_status_version{0};
    std::atomic<std::uint32_t> center_version{kNoCenterVersion};
    // Made by the first poll and reused; used on the status thread only (and
    // by UninitManager once the thread has ended).
    std::unique_ptr<CCenterCameraStatusTask> center_status_task;
};

class CResourceStatusManager
    : public Keystone::CBaseManager,
      public Wren::Base::CSingleBaseThread,
      public Wren::Base::CObserverableWrap<CResourceStatusManager, CResourceStatusManagerObserver>,
      public Wren::Base::CSingleton<CResourceStatusManager> {
public:
    static constexpr std::uint32_t kTickPeriodMs = 1000;
    // Ticks without a poll while the versions agree: the 181st tick polls.
    static constexpr std::int32_t kQuietTicks = 180;

    void SetPMXStatusVersion(std::uint32_t version);
    std::uint32_t GetPMXStatusVersion() const;
    std::uint32_t GetCenterVersion() const;
    void SetCenterVersion(std::uint32_t version);

    // Queues a status notice for the observers (delivered on the
    // notification loop).
    void SendResourceStateChange(const CResourceStatusManagerObserver::Param& param);
    // On the notification loop: hands the notice to every observer.
    void NotifyObserversEIT(const CResourceStatusManagerObserver::Param& param);

protected:
    bool InitManagerPrivate() override;
    bool UninitManagerPrivate() override;

public:
    ~CResourceStatusManager() override;

    // One tick of the status thread; always true.
    bool Run() override;

private:
    friend class Wren::Base::CSingleton<CResourceStatusManager>;
    CResourceStatusManager();

    void ResetVersions();
    bool IsPollDue(std::int32_t tick) const;

    const std::shared_ptr<CResourceStatusManagerData> m_data;
    // Ticks since the last poll; not reset by InitManager or UninitManager.
    std::int32_t m_ticks = 0;
};

}  // namespace Inventory
