#pragma once
// The resource-change report of a remote site, parsed into a
// CmsRemoteSiteResourceList (CmsLogicalSession.h) for the remote-site factory.
//
// The report is a snapshot of what the site holds, under
// "/ResponseStatus/Data/ResourceChangeData/":
//   AreaList/Area[i]/{ID, ParentAreaID, Name, GUID,
//                     ElementCount[j]/{ElementType, OnlineNum, TotalNum},
//                     ElementList/Element[j]/...}      the site's areas and their cameras
//   ElementList/Element[j]/...                         cameras outside those areas
//   TopAreaList/TopArea[j]/{ID, ParentID}
// Elements carry the keys of an element-list answer. Records carry no
// "Method": each one is marked changed (1) when the client already holds it
// and new (0) otherwise, and what the client holds of the site but the
// snapshot leaves out is appended as deleted (2).
//
// Cameras that support human (ability 31) or face (5033) attributes get them
// from the site in one request per kind, keyed by camera key (the channel
// number on a remote site).

#include <memory>
#include <string>

#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Resource/WorkStation/WorkStation.h"
#include "WrenBase/ScopedRefptr.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

// Parses the report `raw` of `site` into `list`, adding to what the list
// holds. False, with the envelope in list.error_code and nothing else
// changed, for an error answer (a body that is not JSON reads as one); false
// with an own error for a null site. True otherwise; failed attribute
// requests only leave the cameras without those attributes.
bool ParseRawRemoteResourceData(CmsRemoteSiteResourceList& list, const std::string& raw,
                                Wren::Base::CScopedRefptr<CWorkStation> site);

// One element of the report, under `prefix` (ending in "/"), as a camera of
// `site`: appended to camera_list[site] unless a camera of that id is there
// already; an element of another type is skipped. Always true.
bool ParseRawRemoteCameraData(CmsRemoteSiteResourceList& list, const std::string& prefix,
                              std::shared_ptr<Wirelink::CRapidJsonProto> doc, unsigned int site);

}  // namespace details
}  // namespace Inventory
