#pragma once
// CDownloadInventory: the driver of the download engine.
//
// One process-wide object that owns the engine's threads and state and plans
// the download objects that the business library's download framework runs.
// The plug-in's start-up calls InitManager and then AsynStartInitDownload;
// after each login or site switch it calls both again; on stop it calls
// UninitManager, which returns once the engine's threads have ended.
//
// InitManager runs the framework's start, then begins the manager's own
// thread, which calls Run every 2000 ms (a start while the thread runs keeps
// it; the first Run comes at once). Run waits for the framework's initial
// download; once it has ended, one Run downloads the remote sites' resources
// (and, when that succeeded, starts one change synchronisation), marks the
// initial download done and ends the periodic calls until the next start.
//
// UninitManager, in this order: stops the element store, runs the
// framework's stop, stops a remote-site download in progress, ends the
// manager's thread, joins the in-camera and incremental threads, releases the
// incremental download resource and clears the downloading and success
// flags. It leaves the types to download, the all-download mode, the pending
// area and the area-update types as they are. The manager must be
// uninitialised before it is destroyed.
//
// Flags are atomics. The remote-site download resource is guarded by its own
// lock; the types to download and the area-update types by a mutex each
// (they are written and read on different threads); the worker threads are
// joined and replaced under one mutex.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/DownloadManager.h"
#include "Keystone/DownloadResource.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "WrenBase/Error.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/SingleBaseThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CArea;
class CGetAreaParam;

struct CDownloadInventoryData {
    // The area an incremental download announces when it ends.
    std::atomic<ID> pending_area_id{INVALID_ID};
    std::atomic<bool> pending_area_depth{false};

    // Joined and replaced under thread_mutex only.
    std::mutex thread_mutex;
    std::thread in_camera_thread;
    std::thread incremental_thread;

    // The codes the initial download is limited to.
    mutable std::mutex types_mutex;
    std::vector<comm_method::ResourceType> types_to_download;

    // Created by the first incremental download, reused by later ones,
    // released by UninitManager.
    std::unique_ptr<Keystone::CDownloadResource> incremental_resource;
    std::atomic<bool> downloading{false};

    // Exists only while Run downloads the remote sites.
    boost::shared_mutex remote_resource_mutex;
    std::unique_ptr<Keystone::CDownloadResource> remote_resource;

    std::atomic<bool> init_download_success{false};

    // The element codes of the change synchronisation under way.
    mutable std::mutex area_update_types_mutex;
    std::vector<int> area_update_types;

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

    // Appends the initial download's objects, owned by the framework's
    // asynchronous download resource.
    void CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& list) override;

    // Appends the remote sites' download objects, owned by `owner`.
    void CreateRemoteInitDownloadObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner);

    // Replaces the codes the initial download is limited to.
    void SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types);
    std::vector<comm_method::ResourceType> GetDownloadResourceTypes() const;

    // True when nothing of `request` needs downloading: every code it names
    // is already held (CWorkStationManager::HostLogicalResourceIsDownload).
    // Codes 0 and 7001 are not logical resources: logged and skipped. A null
    // request is refused (false).
    bool CheckAlreadyDownload(std::shared_ptr<CDownloadLogicalResource>& request);

    // True while an incremental download runs.
    bool IsDownloading() const;
    // True once the remote-site phase after the latest start has been
    // completed, whether or not its downloads succeeded (the failures are
    // logged; GetAsynInitDownloadResult tells how the initial download went).
    bool IsResourceInitDownloadSuccess() const;
    bool IsResourceAllDownloadMode() const;

    // ---- Area queries (DownloadAreaQueries.cpp) ---------------------------------
    // Synchronous, on the caller's thread; the server is asked only when the
    // held model cannot answer.

    // The areas `param` selects (CSearchElementByParam::SynSearchAreasList).
    // True exactly when the search's sub error is 0, also with no area found;
    // `error` gets the search's error code. A null `param` is refused: false
    // with (2, 20, 2), `areas` untouched.
    bool SynSearchAreasList(std::vector<Wren::Base::CScopedRefptr<CArea>>& areas, Wren::Base::Error::ErrorCode& error,
                            const std::shared_ptr<CGetAreaParam>& param);

    // One area. A held area of the central site (siteId 0) is answered from
    // memory as a detached copy, which the area manager does not hold and
    // which shares nothing with the held area, carrying every defined custom
    // field (its own first, then the other definitions by id). Otherwise the
    // site is asked. False, with the cause in `error`, when the request fails
    // or the answer holds no such area (never a made-up area); `area` is then
    // null after a miss in memory, else as it was.
    bool SynGetAreaByID(Wren::Base::CScopedRefptr<CArea>& area, Wren::Base::Error::ErrorCode& error, int areaId,
                        unsigned int siteId);
    // ---- End of area queries -------------------------------------------------------

private:
    friend class Wren::Base::CSingleton<CDownloadInventory>;
    CDownloadInventory();

    // Downloads the remote sites' resources on the manager's thread.
    void DownloadRemoteSitesEIT();

    const std::shared_ptr<CDownloadInventoryData> m_data;
};

}  // namespace Inventory
