#pragma once
// The answers of the element search: one page of hits, each with its area
// path, added to a CmsElementPathList.
//
// ParseElementRawData reads the answer's envelope first: an answer that
// carries a server error is a failure (false, the error in list.error_code),
// not a page without hits. A successful page sets list.iTotalNum from the
// page's "TotalNum" (-1 when missing), appends its hits to the entry of their
// type (pages of one type accumulate) and sets that entry's total; the
// element form files each hit under its own type and gives the total to the
// first hit's type only, and leaves the map alone when the page holds no
// element. Top areas of element and area pages are appended to vsTopArea.
//
// `site` is the site searched; for INVALID_ID (every site) element and area
// hits take their site id and name from their own "SiteInfo". Otherwise the
// site's name is looked up once in the work-station manager.

#include <memory>
#include <string>

#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"

namespace Wirelink {
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

// Dispatches on the type: 1010 areas, 15000 third-party elements, 7000 and
// 7001 e-maps, anything else the element form.
bool ParseElementRawData(CmsElementPathList& list, const std::string& raw, ID site, comm_method::ResourceType type);

// The forms, on a page whose envelope was already judged. Always true.
bool ParseAreaRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site,
                      comm_method::ResourceType type);
bool ParseEmapRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site,
                      comm_method::ResourceType type);
bool ParseThirdPartyRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site,
                            comm_method::ResourceType type);
bool ParseLGRawData(CmsElementPathList& list, Wirelink::CRapidJsonProto& doc, ID site);

// Element `index` (from 1) of the element form's list.
void ElementXmlToStruct(ElementPathStruct& hit, Wirelink::CRapidJsonProto& doc, int index, ID site);

}  // namespace details
}  // namespace Inventory
