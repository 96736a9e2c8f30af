#pragma once
// CInnerCameraManager: the per-camera cache of in-camera data (person-queue
// areas, thermometry presets and points, VCA rules).
//
// What was last fetched for a camera is kept with the time it was stored and
// answered for one hour (3600 s either side of the stored time; a stored time
// more than an hour in the future counts as stale too). A reader that misses
// fetches the camera's data with one of the Syn...EIT downloads, on its own
// thread; the download engine stores many cameras at once with the setters.
// Stale entries stay until a store replaces them; UninitManager, at stop,
// empties the caches.
//
// A failed download keeps whatever the cache held and sets the last error.
// An answer that carries a server error counts as failed too, so that an
// error is never cached as "this camera has no rules" for the next hour.
//
// Threads: each cache has its own lock, always taken exclusively, never two
// at once, and never held while a request runs. The lists are copied; the
// rule objects in them are shared.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Download/WebServiceComm/CmsInnerCameraSession.h"
#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementRuleStruct.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

struct InnerCameraManagerData;

// The requests the downloads send. The defaults are the web-service requests;
// tests put their own in their place.
struct InnerCameraRuleRequests {
    std::function<bool(CmsQueuesInCamera&, const CameraIdsBySite&)> queues;
    std::function<bool(CmsThermalImageryInCamera&, const CameraIdsBySite&)> thermal_imagery;
    std::function<bool(PMXVCARuleInCamera&, const CameraIdsBySite&, int, ResourceSubType)> vca_rules;

    static InnerCameraRuleRequests WebService();
};

class CInnerCameraManager : public Wren::Base::CSingleton<CInnerCameraManager> {
public:
    // How long an entry is answered from, in seconds.
    static constexpr std::int64_t kFreshSeconds = 3600;
    // The sub-type the cameras and the element store read and the downloads store.
    static constexpr ResourceSubType kDefaultSubType = static_cast<ResourceSubType>(1);

    // True, with `out` replaced by the cached list, when the camera's entry
    // is fresh; else false and `out` as it was.
    bool GetQueues(ID camera, RuleInCameraList& out) const;
    bool GetThermalImagerys(ID camera, RuleInCameraList& out) const;
    bool GetVCARules(ID camera, RuleInCameraList& out, int ruleKind, ResourceSubType subType) const;
    // The rules of that kind under the default sub-type (the event type names
    // no sub-type).
    bool GetVCARules(ID camera, RuleInCameraList& out, int ruleKind, VCAEventType eventType) const;
    // Whether the camera's entry of that in-camera kind is cached fresh (VCA
    // rules of `ruleKind` under the default sub-type); no answer for a value
    // that names no in-camera kind.
    std::optional<bool> IsFresh(ID camera, ResourceTypeInCamera kind, int ruleKind) const;

    // Store a copy of the list, stamped now, adding or replacing the entry.
    void SetQueues(ID camera, const RuleInCameraList& rules);
    void SetThermalImagerys(ID camera, const RuleInCameraList& rules);
    // Other kinds and sub-types of the camera stay as they are.
    void SetVCARules(ID camera, const RuleInCameraList& rules, int ruleKind, ResourceSubType subType);

    // Fetch one camera's data on this thread and store what came back: each
    // camera answered under its id, or an empty list for the asked camera
    // when the answer names none. False, with the last error set and the
    // cache untouched, when the request failed.
    bool SynDownloadQueueEIT(ID site, ID camera);
    bool SynDownloadThermalImageryEIT(ID site, ID camera);
    // Stored under the default sub-type.
    bool SynDownloadVCARuleEIT(ID site, ID camera, int ruleKind);

    // Empties the queue, thermal-imagery and VCA caches, in that order.
    void UninitManager();

    // Replaces the requests the downloads send (tests); the web-service
    // requests are used until then.
    void SetRuleRequests(InnerCameraRuleRequests requests);

private:
    friend class Wren::Base::CSingleton<CInnerCameraManager>;
    CInnerCameraManager();
    virtual ~CInnerCameraManager();

    InnerCameraRuleRequests CurrentRequests() const;

    const std::shared_ptr<InnerCameraManagerData> m_data;
};

namespace details {

// True when the entry stored at `storedSeconds` is no longer answered from.
bool IsOverdue(std::int64_t storedSeconds);

}  // namespace details
}  // namespace Inventory
