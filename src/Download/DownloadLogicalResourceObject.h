#pragma once
// CDownloadAreaResource: a site's areas, fully (client version -1) or the
// changes since a version. It follows the protocol of ListDownloadResource.h
// and applies its list under details::RectifyErrorCode (sub error 0, 10, 217
// or 1126). After a full download whose list was complete the site's areas
// are marked downloaded (type 1010) for the parent area, with sub-areas when
// depth traversal is set.

#include <functional>
#include <memory>
#include <utility>

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

namespace details {

// What the area request takes besides the client version.
struct AreaDownloadParam {
    ID siteId;
    ID parentAreaId;  // 0xFFFFFFFF for none
    bool depthTraversal;
    bool wholeSite;  // handed to the request
};

}  // namespace details

extern template class CListDownloadResource<CmsAreaList, details::AreaDownloadParam>;

class CDownloadAreaResource : public CListDownloadResource<CmsAreaList, details::AreaDownloadParam> {
public:
    CDownloadAreaResource(Keystone::CDownloadResource* owner, ID siteId, ID parentAreaId, int clientVersion,
                          bool depthTraversal, bool wholeSite)
        : CListDownloadResource(owner, {siteId, parentAreaId, depthTraversal, wholeSite}, clientVersion) {}

    // The template's synch object, built from the area's own parameters (the
    // whole-site flag is the request's only).
    class CDownloadSynchObject final : public CListDownloadResource::CDownloadSynchObject {
    public:
        CDownloadSynchObject(std::unique_ptr<CmsAreaList> list, std::function<void()> callback, ID siteId,
                             ID parentAreaId, int clientVersion, bool depthTraversal)
            : CListDownloadResource::CDownloadSynchObject(
                  std::move(list), std::move(callback), {siteId, parentAreaId, depthTraversal, false}, clientVersion) {}
    };
};

}  // namespace Inventory
