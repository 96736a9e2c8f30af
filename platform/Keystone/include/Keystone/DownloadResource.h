#pragma once
// CDownloadResource: runs a list of download objects and reports how the run
// went. Owned by whoever creates it.
//
//   Keystone::CDownloadResource resource;
//   resource.AddDownloadResourceObject(objects);   // owner: &resource
//   Wren::Base::Error::ErrorCode error;
//   if (!resource.StartSynDownload(error)) { ... error ... }
//
// StartSynDownload runs the objects added since the last run, one after the
// other in list order on the calling thread (the order matters: areas come
// before the elements filed under them), waits for the synch objects they
// handed to the work thread with `holdRun`, and returns. The list is emptied
// by the run, so a reused resource runs only what was added for the next one.
//   true   every object reported sub error 0;
//   false  the first object (in list order) that reported another sub error
//          gives `error`; an object that reported nothing gives kNotReported;
//          a stopped run gives kStopped.
// StopDownload, from any thread, makes the run in progress skip the objects
// not yet started (a running object finishes) and fail with kStopped; when no
// run is in progress it does nothing, so a stop before reuse does not spoil
// the next run. One run at a time: a second StartSynDownload waits.
//
// The resource must outlive its runs: delete it only when StartSynDownload
// has returned.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Keystone/DownloadResourceObject.h"
#include "WrenBase/Error.h"

namespace Keystone {

using DownloadObjectList = std::vector<std::shared_ptr<CDownloadResourceObject>>;

// Errors of the framework itself (sub-system 2, main error 20).
namespace DownloadFrameworkError {
inline constexpr int kSubSystem = 2;
inline constexpr int kMainError = 20;
inline constexpr int kStopped = 3101;           // the run was stopped or superseded
inline constexpr int kNotReported = 3102;       // an object returned without reporting
inline constexpr int kObjectFailed = 3103;      // an object's DownloadEIT threw
inline constexpr int kBadChangeAnswer = 3104;   // the change exchange answered without a usable version

Wren::Base::Error::ErrorCode Make(int subError);
}  // namespace DownloadFrameworkError

class CDownloadResource {
public:
    CDownloadResource();
    virtual ~CDownloadResource();

    CDownloadResource(const CDownloadResource&) = delete;
    CDownloadResource& operator=(const CDownloadResource&) = delete;

    // Appends to the list of the next run; null entries are dropped.
    void AddDownloadResourceObject(const DownloadObjectList& objects);
    bool StartSynDownload(Wren::Base::Error::ErrorCode& error);
    void StopDownload();

    // Objects waiting for the next run; whether a run is in progress.
    std::size_t PendingObjectCount() const;
    bool IsDownloading() const;

private:
    friend class CBaseDownloadManager;

    // StartSynDownload, stopping also as soon as `superseded` holds before
    // an object.
    bool RunPending(Wren::Base::Error::ErrorCode& error, const std::function<bool()>& superseded);

    std::mutex m_runMutex;  // one run at a time

    mutable std::mutex m_mutex;  // guards the fields below
    DownloadObjectList m_pending;
    bool m_running = false;
    bool m_stopRequested = false;
};

}  // namespace Keystone
