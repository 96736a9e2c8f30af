#pragma once
// CDownloadInventory: the driver of the download engine.
//
// One process-wide object that owns the engine's thread and state and plans
// the download objects that the business library's download framework runs.
// The plug-in's start-up calls InitManager and then AsynStartInitDownload;
// after each login or site switch it calls both again; on stop it calls
// UninitManager, which returns once the engine's threads have ended.
//
// InitManager runs the framework's start, then begins the manager's own
// thread, which calls Run every 2000 ms (a start while the thread runs keeps
// it). UninitManager stops the element store, runs the framework's stop, ends
// the thread and clears the download flags.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Keystone/DownloadManager.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/SingleBaseThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct CDownloadInventoryData {
    // The codes the initial download is limited to. Written by the framework's
    // caller and read by the framework's planning thread.
    mutable std::mutex types_mutex;
    std::vector<comm_method::ResourceType> types_to_download;

    std::atomic<bool> downloading{false};
    std::atomic<bool> init_download_success{false};
    std::atomic<bool> all_download_mode{false};
};

class CDownloadInventory : public Keystone::CBaseDownloadManager,
                           public Wren::Base::CSingleton<CDownloadInventory>,
                           public Wren::Base::CSingleBaseThread {
public:
    static constexpr std::uint32_t kThreadPeriodMs = 2000;

    ~CDownloadInventory() override;

    void UninitManager() override;
    void InitManager() override;

    // The manager's periodic thread body; true asks to be called again.
    bool Run() override;

    // Replaces the codes the initial download is limited to.
    void SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types);
    std::vector<comm_method::ResourceType> GetDownloadResourceTypes() const;

    // True while an incremental download runs.
    bool IsDownloading() const;
    // True once the initial download of the latest start has been completed.
    bool IsResourceInitDownloadSuccess() const;
    bool IsResourceAllDownloadMode() const;

private:
    friend class Wren::Base::CSingleton<CDownloadInventory>;
    CDownloadInventory();

    const std::shared_ptr<CDownloadInventoryData> m_data;
};

}  // namespace Inventory
