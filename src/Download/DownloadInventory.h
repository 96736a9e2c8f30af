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
// initial download done, fetches all camera serial numbers and ends the
// periodic calls until the next start.
//
// UninitManager, in this order: stops the element store, runs the
// framework's stop, stops a remote-site download in progress, ends the
// manager's thread, joins the in-camera thread, stops an incremental download
// in progress (its objects not yet started are skipped) and joins its thread,
// releases the incremental download resource and clears the downloading and success
// flags. It leaves the types to download, the all-download mode, the pending
// area and the area-update types as they are. The manager must be
// uninitialised before it is destroyed.
//
// Flags are atomics. The remote-site download resource is guarded by its own
// lock; the types to download and the area-update types by a mutex each
// (they are written and read on different threads); each worker thread is
// joined and replaced under a mutex of its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/thread/shared_mutex.hpp>

#include "Keystone/DownloadManager.h"
#include "Keystone/DownloadResource.h"
#include "Resource/Entity/IBasePublicDef/DownloadRequest.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Util/OrderedDelivery.h"
#include "WrenBase/Error.h"
#include "WrenBase/ScopedRefptr.h"
#include "WrenBase/SingleBaseThread.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CArea;
class CGetAreaParam;

// The area an incremental download announces when it ends: the area its
// own list named (none: INVALID_ID), with or without its sub-areas.
struct PendingAreaStruct {
    ID area_id = INVALID_ID;
    bool depth_traversal = false;
};

struct CDownloadInventoryData {
    // The area the asynchronous incremental download in progress announces
    // when it ends. Written only by the start that set the downloading flag,
    // read and reset by the thread it started.
    std::atomic<ID> pending_area_id{INVALID_ID};
    std::atomic<bool> pending_area_depth{false};

    // The incremental thread and resource are created, joined, replaced and
    // released under thread_mutex only; the in-camera thread under
    // in_camera_mutex only (so that a start waiting for a long in-camera
    // download never holds up an incremental start).
    std::mutex thread_mutex;
    std::mutex in_camera_mutex;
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

    // Set once the remote-site phase after the latest start has ended;
    // written under outcome_mutex, read without it.
    std::atomic<bool> init_download_success{false};
    // How the whole initial download went, and which start it belongs to:
    // each InitManager (and UninitManager) begins a new generation, and a
    // Run files its outcome only while the generation it began with lasts.
    mutable std::mutex outcome_mutex;
    std::uint64_t start_generation = 0;
    bool init_download_succeeded = false;
    Wren::Base::Error::ErrorCode init_download_error;

    // Held by a change synchronisation from its start until its area-update
    // message is queued, so that two never overlap.
    std::mutex sync_mutex;
    // The area-update messages, handed over in that order once the lock
    // above is released.
    COrderedDelivery area_update_messages{"CDownloadInventory::StartSynResource"};
    // The element codes of the change synchronisation under way.
    mutable std::mutex area_update_types_mutex;
    std::vector<int> area_update_types;

    std::atomic<bool> all_download_mode{false};

    // Set while the camera serial numbers of the latest start are still to
    // be fetched: every round of retries failed and the element store runs.
    std::atomic<bool> camera_serials_missing{false};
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
    // After the remote-site phase it fetches the camera serial numbers; while
    // they could not be fetched and the element store runs, it asks to be
    // called again and the next calls fetch them anew.
    bool Run() override;

    // Appends the initial download's objects, owned by the framework's
    // asynchronous download resource.
    void CreateAsynInitDownloadObjects(Keystone::DownloadObjectList& list) override;

    // Appends the remote sites' download objects, owned by `owner`.
    void CreateRemoteInitDownloadObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner);

    // ---- Change synchronisation (DownloadChangePlan.cpp) -----------------------
    // Downloads again the types the server reports changed since the client's
    // version, then sends one area-update message for the element types it
    // planned (also after a failure). Two synchronisations never overlap: a
    // second caller waits for the first. The message reaches the plug-ins
    // after the lock that orders synchronisations is released, so one told
    // of it may start a synchronisation (or a synchronous download) itself;
    // it is still handed over before the call returns, except to such a
    // caller, whose own message follows once its callback returns. Returns
    // the framework's result.
    bool StartSynResource(Wren::Base::Error::ErrorCode& error);
    // Appends the change list's objects, owned by the framework's update
    // download resource, for the changed codes in their order.
    void CreateSynDownloadObjects(Keystone::DownloadObjectList& list) override;
    // The element codes the latest change list planned, in planning order.
    std::vector<int> GetAreaUpdateTypes() const;
    // ---- End of change synchronisation -------------------------------------------

    // Replaces the codes the initial download is limited to.
    void SetDownloadResourceTypes(const std::vector<comm_method::ResourceType>& types);
    std::vector<comm_method::ResourceType> GetDownloadResourceTypes() const;

    // ---- Incremental, physical and in-camera downloads (DownloadIncremental*.cpp,
    // DownloadInCameraResources.cpp) ------------------------------------------------
    // On-demand downloads for the other plug-ins and the element store. What
    // memory already holds is left out. Each code of a logical request is
    // planned with version -1 for its site, area and device: 1010 the area
    // object, 7000 the e-map object, every other code its element object (any
    // code not of an element kind an other-element object of that code);
    // codes 0 and 7001 are no logical resources (logged and skipped). A request
    // for area -1 is made a depth-traversal request (the caller's record
    // changes). A physical request plans a device object per device code whose
    // devices are not held yet.
    //
    // Asynchronous starts run the list on the incremental thread, at most one
    // download (logical or physical) at a time: the busy test and the setting
    // of the downloading flag are one step, so a start meeting one in progress
    // is refused, and the thread is replaced only once the previous one has
    // ended. When the download has ended the download observers receive state
    // 1 (finished, after which network detection starts) or 2 (failed) with
    // the error, the area the request named (not -1) is told the outcome, and
    // the downloading flag is cleared. Refusals set the last error to
    // (2, 20, 2): a null request or no code (`nothingToDo` untouched), a
    // download in progress (`nothingToDo` false). True otherwise, with
    // `nothingToDo` telling whether everything was held (no thread then).
    bool StartIncrementalDownloadLogicalResource(std::shared_ptr<CDownloadLogicalResource>& request,
                                                 bool& nothingToDo);
    bool StartIncrementalDownloadPhysicalResource(std::shared_ptr<CDownloadPhysicalResource>& request,
                                                  bool& nothingToDo);

    // The same downloads on the caller's thread, with a download resource of
    // their own: they may run beside an asynchronous one and never touch its
    // flag, thread or pending area, and tell no observer and no area. After a
    // successful download one change synchronisation runs. A null request or
    // no code is refused with (2, 20, 2) in `error`; a failure the framework
    // gave no sub error is reported as (2, 20, 2). True when everything was
    // held.
    bool SynIncrementalDownloadLogicalResource(Wren::Base::Error::ErrorCode& error,
                                               std::shared_ptr<CDownloadLogicalResource>& request);
    bool SynIncrementalDownloadPhysicalResource(Wren::Base::Error::ErrorCode& error,
                                                std::shared_ptr<CDownloadPhysicalResource>& request);

    // Append the objects of a request, owned by `owner`, in the order of its
    // codes. Neither records a pending area: only an asynchronous download
    // announces one, the one its own list named.
    void CreateIncrementalDownloadObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                          std::shared_ptr<CDownloadLogicalResource>& request);
    void CreatePhysicalDownloadObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                       std::shared_ptr<CDownloadPhysicalResource>& request);

    // True when nothing of `request` needs downloading: every code it names
    // is already held (CWorkStationManager::HostLogicalResourceIsDownload).
    // Codes 0 and 7001 are not logical resources: logged and skipped. A null
    // request is refused (false).
    bool CheckAlreadyDownload(std::shared_ptr<CDownloadLogicalResource>& request);

    // The rules of cameras, per site (0: the central site) the camera ids of
    // that site: 1 person queues, 2 thermometry points, 3 VCA rules of
    // `ruleKind` (10100 in the first form) and `subType`. Cameras whose rules
    // the rule cache (CInnerCameraManager) holds fresh are left out; when none
    // is left (or none was given) `allHeld` is true and nothing starts.
    // Otherwise `allHeld` is false and the others are fetched on the in-camera
    // thread (which first waits for the previous in-camera download), stored
    // in the cache (a camera the answer names no rule of as one without
    // rules), and the download observers receive state 1, or 2 with the error
    // when the request failed (the cache then keeps what it held). False for a
    // type that names no in-camera kind, and, with the last error (2, 20, 2),
    // when called from the in-camera thread itself or when no thread can be
    // made.
    bool StartDownloadExtraResourceInCamera(ResourceTypeInCamera type,
                                            const std::map<ID, std::vector<ID>>& cameras, bool& allHeld,
                                            ResourceSubType subType);
    bool StartDownloadExtraResourceInCamera(ResourceTypeInCamera type,
                                            const std::map<ID, std::vector<ID>>& cameras, bool& allHeld,
                                            int ruleKind, ResourceSubType subType);
    // ---- End of incremental, physical and in-camera downloads --------------------

    // True while an incremental download runs.
    bool IsDownloading() const;
    // True once the remote-site phase after the latest start has been
    // completed, whether or not its downloads succeeded (the failures are
    // logged; GetAsynInitDownloadResult tells how the initial download went).
    bool IsResourceInitDownloadSuccess() const;
    // How the initial download went: true when the host site's lists, the
    // remote sites' lists and the change synchronisation after them all
    // succeeded; otherwise false with the first failure's error. While the
    // remote-site phase has not ended, false with (2, 20, 2).
    bool GetResourceInitDownloadOutcome(Wren::Base::Error::ErrorCode& error) const;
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

    // ---- Incremental, physical and in-camera downloads ---------------------------
    // Fills a list for `owner`; records in `pending` the area to announce.
    using IncrementalPlanner = std::function<void(Keystone::DownloadObjectList& list,
                                                  Keystone::CDownloadResource* owner, PendingAreaStruct& pending)>;
    void PlanIncrementalObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                std::shared_ptr<CDownloadLogicalResource>& request, PendingAreaStruct& pending);
    // The common course of the asynchronous starts, after the request checks.
    bool StartIncrementalDownload(const IncrementalPlanner& plan, bool& nothingToDo);
    // The common course of the synchronous downloads, after the request checks.
    bool SynIncrementalDownload(Wren::Base::Error::ErrorCode& error, const IncrementalPlanner& plan, bool logSteps);
    // Body of the incremental thread.
    void IncrementalDownloadEIT();
    // Body of the in-camera thread.
    void DownloadExtraResourceInCameraEIT(ResourceTypeInCamera type, const std::map<ID, std::vector<ID>>& missing,
                                          ResourceSubType subType, int ruleKind);
    // Posts a notice of a finished (state 1) or failed (state 2) download.
    void NotifyDownloadOutcome(bool succeeded, const Wren::Base::Error::ErrorCode& error);
    // ---- End of incremental, physical and in-camera downloads --------------------

    // Clears the success flag and the outcome of the previous start and
    // begins a new start generation (the Locked form: outcome_mutex held).
    void ResetInitDownloadOutcome();
    void ResetInitDownloadOutcomeLocked();
    // Downloads the remote sites' resources on the manager's thread, then
    // runs one change synchronisation; false with the first failure's error.
    bool DownloadRemoteSitesEIT(Wren::Base::Error::ErrorCode& error);
    // One round of the camera serial-number fetch; false while the numbers
    // are still missing and the element store runs.
    bool FetchCameraSerialNumbersEIT();

    const std::shared_ptr<CDownloadInventoryData> m_data;
};

}  // namespace Inventory
