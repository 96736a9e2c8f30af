#pragma once
// CResourceStatusManager: keeps the model's live status in step with the
// central server between pushed messages.
//
// It holds the status version last pushed by the management service and the
// one last fetched from the central server (0xFFFFFFFF: none fetched yet), and
// runs its own thread that ticks once a second. InitManager resets both
// versions and begins the thread; UninitManager ends it and resets them. A
// start while the thread runs keeps the thread (a re-login starts every
// manager again).

#include <atomic>
#include <cstdint>
#include <memory>

#include "Keystone/BaseManager.h"
#include "WrenBase/SingleBaseThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct CResourceStatusManagerData {
    static constexpr std::uint32_t kNoCenterVersion = 0xFFFFFFFF;

    std::atomic<std::uint32_t> pmx_status_version{0};
    std::atomic<std::uint32_t> center_version{kNoCenterVersion};
};

class CResourceStatusManager : public Keystone::CBaseManager,
                               public Wren::Base::CSingleBaseThread,
                               public Wren::Base::CSingleton<CResourceStatusManager> {
public:
    static constexpr std::uint32_t kTickPeriodMs = 1000;

    void SetPMXStatusVersion(std::uint32_t version);
    std::uint32_t GetPMXStatusVersion() const;
    std::uint32_t GetCenterVersion() const;
    void SetCenterVersion(std::uint32_t version);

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

    const std::shared_ptr<CResourceStatusManagerData> m_data;
};

}  // namespace Inventory
