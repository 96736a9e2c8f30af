#pragma once
// The download objects of the seven element kinds: cameras, alarm inputs,
// doors, elevators, radars, external-platform elements and the kinds held
// as other elements.
//
// Each is built with the ElementRequest it runs (the version travels inside
// the request) and follows the protocol of ListDownloadResource.h:
// DownloadEIT runs the kind's list request into a fresh list, logs a
// failure, names the kind in the error's "description" detail, reports the
// error code, and runs its CDownloadSynchObject in place. The synch object,
// when the list may be applied (details::MayApplyRectifiedList):
//   1. applies it through the kind's factory (ElementFactories.h), new
//      elements announced unless the request was a plain whole download
//      (no extra request, no device, version -1);
//   2. only when the list is complete (not cut short by a short or empty
//      later page, WebServicePaging.h):
//      - marks the area downloaded for the kind when the request asked for
//        everything under its site and area (NeedSetAreaDownloaded; a camera
//        list also only when the camera request did download),
//      - marks the kind downloaded on the device when the request named one
//        (device_id > 0);
//   3. sends the area-update message the factory wrote (not for alarm
//      inputs), after the marks.
// A failed request applies, marks and sends nothing: what the store held
// stays as it was. The synch callback is called exactly once per run, and
// the list is released at the end.
//
// Threads: DownloadEIT and its synch object run on one framework download
// worker; the objects hold no lock of their own.

#include "Download/ListDownloadResource.h"
#include "Download/WebServiceComm/CmsAlarmInputElementList.h"
#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsElevatorElementList.h"
#include "Download/WebServiceComm/CmsOtherElementList.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Download/WebServiceComm/CmsThirdPartyElementList.h"
#include "Resource/Entity/IBasePublicDef/ElementRequest.h"

namespace Inventory {

namespace details {

// True when `request` asked for everything under its site and area, so that
// a complete answer may mark the area downloaded: no extra request and no
// extra ids; device, version, page index and page size -1; no device types
// and no in-camera types; no name; arming and bypass filters "any". The
// element type, site, area, depth, name condition and attribute filter are
// not looked at.
bool NeedSetAreaDownloaded(const ElementRequest& request);

// True unless the request is a plain whole download (no extra request, no
// device, version -1): new elements of such a download are not announced.
bool IsIncrementalElementRequest(const ElementRequest& request);

}  // namespace details

extern template class CListDownloadResource<CmsCameraElementList, ElementRequest>;
extern template class CListDownloadResource<CmsAlarmInputElementList, ElementRequest>;
extern template class CListDownloadResource<CmsDoorElementList, ElementRequest>;
extern template class CListDownloadResource<CmsElevatorElementList, ElementRequest>;
extern template class CListDownloadResource<CmsRadarElementList, ElementRequest>;
extern template class CListDownloadResource<CmsThirdPartyElementList, ElementRequest>;
extern template class CListDownloadResource<CmsOtherElementList, ElementRequest>;

// One element kind's download object, built with its request; `List` names
// the kind. The seven classes below are its instances.
template <typename List>
class CElementDownloadResource : public CListDownloadResource<List, ElementRequest> {
public:
    CElementDownloadResource(Keystone::CDownloadResource* owner, const ElementRequest& request)
        : CListDownloadResource<List, ElementRequest>(owner, request, request.nVersion) {}

    const ElementRequest& GetRequest() const { return this->GetParam(); }
};

// Cameras (1001). Outside all-download mode the camera request declines an
// unfiltered whole download: nothing is applied and nothing marked.
class CDownloadCameraElementResource final : public CElementDownloadResource<CmsCameraElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

// Alarm inputs (1003); they send no area-update message.
class CDownloadAlarmInputResource final : public CElementDownloadResource<CmsAlarmInputElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

// Doors (1002), with their related cameras.
class CDownloadDoorElementResource final : public CElementDownloadResource<CmsDoorElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

// Elevators (1005), with their floors and related cameras.
class CDownloadElevatorElementResource final : public CElementDownloadResource<CmsElevatorElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

// Radars (1006), with their zones, alarm lines and related cameras.
class CDownloadRadarElementResource final : public CElementDownloadResource<CmsRadarElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

// External-platform elements (15000).
class CDownloadThirdPartyElementResource final : public CElementDownloadResource<CmsThirdPartyElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

// Elements of the kind the request's element_type names (1004, 1026, 2004,
// ...), which is also the type its marks and its area message carry.
class CDownloadOtherElementResource final : public CElementDownloadResource<CmsOtherElementList> {
public:
    using CElementDownloadResource::CElementDownloadResource;
};

}  // namespace Inventory
