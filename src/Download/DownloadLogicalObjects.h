#pragma once
// The download objects of the rest of the logical model: camera serial
// numbers, views, view groups, sites, remote-site changes, the system name,
// the resources of changed views, icons, e-maps, hot spots, favourites and
// area custom fields.
//
// All follow the protocol of DownloadLogicalResourceObject.h: DownloadEIT
// runs the request into a fresh result list, logs a failure where the kind
// logs one, marks a failed request so that its list is never applied
// (DownloadResult.h), names the kind in the error's "description" detail,
// reports the error code and lets the nested CDownloadSynchObject apply the
// list, call the synch callback exactly once and release the list. They
// differ only in their request, texts, apply step and these points:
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
// The one class template below carries the protocol; a table of rows in
// DownloadLogicalObjects.cpp, one per result class, carries the differences.
//
// Threads: DownloadEIT runs on a framework download worker, and so does
// every synch object but the view object's, which runs on the framework's
// work thread; after the hand-over only the synch object touches the list.
// The objects hold no lock of their own.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "Keystone/DownloadResource.h"
#include "Keystone/DownloadResourceObject.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Inventory {

namespace details {

// The request parameter of an object besides its client version, by result
// class: none for most.
struct NoDownloadParam {};

template <typename List>
struct LogicalDownloadParam {
    using Type = NoDownloadParam;
};
template <>
struct LogicalDownloadParam<CmsIconList> {
    using Type = std::vector<std::string>;  // the icon type names
};
template <>
struct LogicalDownloadParam<CmsEmapList> {
    using Type = EmapRequestParam;
};
template <>
struct LogicalDownloadParam<CmsHotSpotsList> {
    using Type = ID;  // the site
};

}  // namespace details

// One logical kind's download object; `List` (the request's result class)
// names the kind. The twelve classes below are its instances.
template <typename List>
class CLogicalDownloadResource : public Keystone::CDownloadResourceObject {
public:
    using Param = typename details::LogicalDownloadParam<List>::Type;

    ~CLogicalDownloadResource() override;

    void DownloadEIT() override;

    const Param& GetParam() const { return m_param; }

    class CDownloadSynchObject : public Keystone::CBaseWorkSynchObject {
    public:
        // `clientVersion` is the version the apply step reads (the object's
        // for views, view groups, icons, favourites and custom fields, the
        // parameter's for e-maps, 0 for the others, which read none).
        CDownloadSynchObject(std::unique_ptr<List> list, std::function<void()> callback, Param param,
                             int clientVersion);
        ~CDownloadSynchObject() override;

        void ExecInWorkThread() override;

    private:
        std::unique_ptr<List> m_list;  // may be null; released by ExecInWorkThread
        std::function<void()> m_callback;
        const Param m_param;
    };

protected:
    CLogicalDownloadResource(Keystone::CDownloadResource* owner, Param param, int clientVersion);

private:
    const Param m_param;
};

extern template class CLogicalDownloadResource<CmsCameraSerialList>;
extern template class CLogicalDownloadResource<CmsViewList>;
extern template class CLogicalDownloadResource<CmsViewGroupList>;
extern template class CLogicalDownloadResource<CmsStationList>;
extern template class CLogicalDownloadResource<CmsRemoteSiteResourceList>;
extern template class CLogicalDownloadResource<CmsSystemResource>;
extern template class CLogicalDownloadResource<CmsResourceInViewList>;
extern template class CLogicalDownloadResource<CmsIconList>;
extern template class CLogicalDownloadResource<CmsEmapList>;
extern template class CLogicalDownloadResource<CmsHotSpotsList>;
extern template class CLogicalDownloadResource<CmsFavoritesList>;
extern template class CLogicalDownloadResource<CmsAreaCustomFieldList>;

// The serial numbers of the cameras of every site, into the element store.
class CDownloadCameraSerialResource final : public CLogicalDownloadResource<CmsCameraSerialList> {
public:
    CDownloadCameraSerialResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CLogicalDownloadResource(owner, {}, clientVersion) {}
};

// The views text; applied on the framework's work thread.
class CDownloadViewResource final : public CLogicalDownloadResource<CmsViewList> {
public:
    CDownloadViewResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CLogicalDownloadResource(owner, {}, clientVersion) {}
};

// The view-groups text.
class CDownloadViewGroupResource final : public CLogicalDownloadResource<CmsViewGroupList> {
public:
    CDownloadViewGroupResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CLogicalDownloadResource(owner, {}, clientVersion) {}
};

// The site list, with its remote-site part.
class CDownloadStationResource final : public CLogicalDownloadResource<CmsStationList> {
public:
    CDownloadStationResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CLogicalDownloadResource(owner, {}, clientVersion) {}
};

// The resource changes the remote sites reported.
class CUpdateRemoteSiteResource final : public CLogicalDownloadResource<CmsRemoteSiteResourceList> {
public:
    explicit CUpdateRemoteSiteResource(Keystone::CDownloadResource* owner)
        : CLogicalDownloadResource(owner, {}, kFullDownloadVersion) {}
};

// The platform's system name, as the name of the central site.
class CUpdateSystemResource final : public CLogicalDownloadResource<CmsSystemResource> {
public:
    explicit CUpdateSystemResource(Keystone::CDownloadResource* owner)
        : CLogicalDownloadResource(owner, {}, kFullDownloadVersion) {}
};

// The cameras, doors, radars and elevators that other plug-ins reported as
// changed in their views, applied as incremental changes.
class CUpdateResourceInView final : public CLogicalDownloadResource<CmsResourceInViewList> {
public:
    explicit CUpdateResourceInView(Keystone::CDownloadResource* owner)
        : CLogicalDownloadResource(owner, {}, kFullDownloadVersion) {}
};

// The icons of the given type names; a change download (version 0 or more)
// announces new icons.
class CDownloadIconResource final : public CLogicalDownloadResource<CmsIconList> {
public:
    CDownloadIconResource(Keystone::CDownloadResource* owner, std::vector<std::string> iconTypeNames,
                          int clientVersion)
        : CLogicalDownloadResource(owner, std::move(iconTypeNames), clientVersion) {}
};

// The e-maps `param` asks for. A complete full download of all e-maps of the
// central site (empty keyword, version -1, site 0) marks type 7000
// downloaded for the parameter's area, with sub-areas when it says so.
class CDownloadEmapResource final : public CLogicalDownloadResource<CmsEmapList> {
public:
    CDownloadEmapResource(Keystone::CDownloadResource* owner, const EmapRequestParam& param)
        : CLogicalDownloadResource(owner, param, param.nVersion) {}
};

// Every hot spot of one site, into the element store.
class CDownloadHotSpotsResource final : public CLogicalDownloadResource<CmsHotSpotsList> {
public:
    CDownloadHotSpotsResource(Keystone::CDownloadResource* owner, ID siteId, int clientVersion)
        : CLogicalDownloadResource(owner, siteId, clientVersion) {}
};

// The two favourites texts.
class CDownloadFavoritesResource final : public CLogicalDownloadResource<CmsFavoritesList> {
public:
    CDownloadFavoritesResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CLogicalDownloadResource(owner, {}, clientVersion) {}
};

// The custom-field definitions of areas.
class CDownloadAreaCustomFieldResource final : public CLogicalDownloadResource<CmsAreaCustomFieldList> {
public:
    CDownloadAreaCustomFieldResource(Keystone::CDownloadResource* owner, int clientVersion)
        : CLogicalDownloadResource(owner, {}, clientVersion) {}
};

}  // namespace Inventory
