#pragma once
// The download objects of the rest of the logical model: camera serial
// numbers, views, view groups, sites, remote-site changes, the system name,
// the resources of changed views, icons, e-maps, hot spots, favourites and
// area custom fields.
//
// All follow the protocol of ListDownloadResource.h and differ only in their
// request, texts, apply step and these points:
//   - the view object hands its synch object to the framework's work thread
//     (GetWorkThreadSynch) and reports a copy of the error code taken before
//     the hand-over; should the hand-over be refused, the synch object runs
//     in place, so the callback is still called;
//   - the view-group object reports after its synch object has run in place;
//   - e-map and hot-spot lists are applied under details::RectifyErrorCode
//     (sub error 0, 10, 217 or 1126), every other list only at sub error 0;
//   - the resources of changed views are fetched by one request per element
//     kind: the kinds whose request failed are left out of the apply step,
//     the others are applied, each through its factory with a text of its
//     own for the area-update message the factory sends.
// A table of rows in DownloadLogicalObjects.cpp, one per result class,
// carries the differences.
//
// Threads: DownloadEIT runs on a framework download worker, and so does
// every synch object but the view object's, which runs on the framework's
// work thread; after the hand-over only the synch object touches the list.
// The objects hold no lock of their own.

#include <string>
#include <utility>
#include <vector>

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/CmsCameraSerialList.h"
#include "Download/WebServiceComm/CmsEmapList.h"
#include "Download/WebServiceComm/CmsFavoritesList.h"
#include "Download/WebServiceComm/CmsHotSpotsList.h"
#include "Download/WebServiceComm/CmsIconList.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Download/WebServiceComm/CmsResourceInViewList.h"
#include "Download/WebServiceComm/CmsSystemResource.h"
#include "Download/WebServiceComm/CmsViewList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

extern template class CListDownloadResource<CmsCameraSerialList>;
extern template class CListDownloadResource<CmsViewList>;
extern template class CListDownloadResource<CmsViewGroupList>;
extern template class CListDownloadResource<CmsStationList>;
extern template class CListDownloadResource<CmsRemoteSiteResourceList>;
extern template class CListDownloadResource<CmsSystemResource>;
extern template class CListDownloadResource<CmsResourceInViewList>;
extern template class CListDownloadResource<CmsIconList, std::vector<std::string>>;
extern template class CListDownloadResource<CmsEmapList, EmapRequestParam>;
extern template class CListDownloadResource<CmsHotSpotsList, ID>;
extern template class CListDownloadResource<CmsFavoritesList>;
extern template class CListDownloadResource<CmsAreaCustomFieldList>;

// The serial numbers of the cameras of every site, into the element store.
class CDownloadCameraSerialResource final : public CListDownloadResource<CmsCameraSerialList> {
public:
    CDownloadCameraSerialResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// The views text; applied on the framework's work thread.
class CDownloadViewResource final : public CListDownloadResource<CmsViewList> {
public:
    CDownloadViewResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// The view-groups text.
class CDownloadViewGroupResource final : public CListDownloadResource<CmsViewGroupList> {
public:
    CDownloadViewGroupResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// The site list, with its remote-site part.
class CDownloadStationResource final : public CListDownloadResource<CmsStationList> {
public:
    CDownloadStationResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// The resource changes the remote sites reported.
class CUpdateRemoteSiteResource final : public CListDownloadResource<CmsRemoteSiteResourceList> {
public:
    explicit CUpdateRemoteSiteResource(Keystone::CDownloadResource* owner)
        : CListDownloadResource(owner, {}, kFullDownloadVersion) {}
};

// The platform's system name, as the name of the central site.
class CUpdateSystemResource final : public CListDownloadResource<CmsSystemResource> {
public:
    explicit CUpdateSystemResource(Keystone::CDownloadResource* owner)
        : CListDownloadResource(owner, {}, kFullDownloadVersion) {}
};

// The cameras, doors, radars and elevators that other plug-ins reported as
// changed in their views, applied as incremental changes.
class CUpdateResourceInView final : public CListDownloadResource<CmsResourceInViewList> {
public:
    explicit CUpdateResourceInView(Keystone::CDownloadResource* owner)
        : CListDownloadResource(owner, {}, kFullDownloadVersion) {}
};

// The icons of the given type names; a change download (version 0 or more)
// announces new icons.
class CDownloadIconResource final : public CListDownloadResource<CmsIconList, std::vector<std::string>> {
public:
    CDownloadIconResource(Keystone::CDownloadResource* owner, std::vector<std::string> iconTypeNames, int clientVersion)
        : CListDownloadResource(owner, std::move(iconTypeNames), clientVersion) {}
};

// The e-maps `param` asks for. A complete full download of all e-maps of the
// central site (empty keyword, version -1, site 0) marks type 7000
// downloaded for the parameter's area, with sub-areas when it says so.
class CDownloadEmapResource final : public CListDownloadResource<CmsEmapList, EmapRequestParam> {
public:
    CDownloadEmapResource(Keystone::CDownloadResource* owner, const EmapRequestParam& param)
        : CListDownloadResource(owner, param, param.nVersion) {}
};

// Every hot spot of one site, into the element store.
class CDownloadHotSpotsResource final : public CListDownloadResource<CmsHotSpotsList, ID> {
public:
    CDownloadHotSpotsResource(Keystone::CDownloadResource* owner, ID siteId, int clientVersion)
        : CListDownloadResource(owner, siteId, clientVersion) {}
};

// The two favourites texts.
class CDownloadFavoritesResource final : public CListDownloadResource<CmsFavoritesList> {
public:
    CDownloadFavoritesResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

// The custom-field definitions of areas.
class CDownloadAreaCustomFieldResource final : public CListDownloadResource<CmsAreaCustomFieldList> {
public:
    CDownloadAreaCustomFieldResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CListDownloadResource(owner, {}, clientVersion) {}
};

}  // namespace Inventory
