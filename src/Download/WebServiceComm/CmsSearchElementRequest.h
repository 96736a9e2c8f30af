#pragma once
// The request of one page of the element search: method, path, time-out,
// service and JSON body for the element, area, e-map and third-party forms.
// Nothing is sent here; the search (CmsSearchElementSession.h) sends what
// these build.
//
//   details::WebServiceRequestStruct request("GetSingelElementPathList", "POST", "");
//   if (details::ElementsRequestSend(request, param, type)) { ... send ... }
//
// Every form is a POST with the standard pattern and its body as send data.
// Types 1010 (areas), 15000 (third-party elements), 7000 and 7001 (e-maps)
// have forms of their own; every other type, 0 included (the types of
// vc_type), is asked with the element form. The element, area and
// third-party bodies, and the e-map body by name, are logged as
// "send info:%s".

#include "Download/WebServiceComm/WebServiceSend.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"

namespace Inventory {
namespace details {

// Fills `request` for the page `param` asks of `type`. False, leaving
// `request` as it was, when there is nothing to ask: an e-map search with
// neither a name nor an area.
bool ElementsRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param,
                         comm_method::ResourceType type);

// The forms, each filling `request` whatever `param` holds.
void AreaRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param);
// False, leaving `request` as it was, without a name and without an area.
bool EmapRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param);
void ThirdPartyRequestSend(WebServiceRequestStruct& request, const SearchElementParam& param);

}  // namespace details
}  // namespace Inventory
