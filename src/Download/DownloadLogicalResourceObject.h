#pragma once
// The download objects of the logical resources.
//
// Every object follows one protocol in DownloadEIT, on a framework download
// worker thread:
//   1. run its request into a fresh result list;
//   2. on failure, log it and mark the list as failed (DownloadResult.h), so
//      that it is never applied;
//   3. take the synch result callback and name its kind in the error's
//      "description" detail;
//   4. report the list's error code (ResultCallback), before anything is
//      applied;
//   5. hand the list to its nested CDownloadSynchObject and run that in place;
//      the synch object applies the list when its error code allows, calls
//      the callback exactly once whatever happened, and releases the list.
// An object keeps nothing between runs.

#include <functional>
#include <memory>

#include "Download/WebServiceComm/CmsAreaList.h"
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadResourceObject.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

// A site's areas, fully (client version -1) or the changes since a version.
// After a full download whose list was complete the site's areas are marked
// downloaded (type 1010) for the parent area, with sub-areas when depth
// traversal is set.
class CDownloadAreaResource : public Keystone::CDownloadResourceObject {
public:
    CDownloadAreaResource(Keystone::CDownloadResource* owner, ID siteId, ID parentAreaId, int clientVersion,
                          bool depthTraversal, bool wholeSite);
    ~CDownloadAreaResource() override;

    void DownloadEIT() override;

    class CDownloadSynchObject : public Keystone::CBaseWorkSynchObject {
    public:
        CDownloadSynchObject(std::unique_ptr<CmsAreaList> list, std::function<void()> callback, ID siteId,
                             ID parentAreaId, int clientVersion, bool depthTraversal);
        ~CDownloadSynchObject() override;

        void ExecInWorkThread() override;

    private:
        std::unique_ptr<CmsAreaList> m_list;  // may be null; released by ExecInWorkThread
        std::function<void()> m_callback;
        const ID m_parentAreaId;
        const bool m_depthTraversal;
        const ID m_siteId;
    };

private:
    const ID m_parentAreaId;
    const bool m_depthTraversal;
    const ID m_siteId;
    const bool m_wholeSite;
};

}  // namespace Inventory
