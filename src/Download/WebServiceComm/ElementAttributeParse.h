#pragma once
// The two records every element of an element-list answer carries besides
// its kind's own: what its encoding device is (EncodeDeviceAttribute) and
// the element itself (ElementAttributeStruct). Each kind's page parser calls
// XmlElementAttribute for every element and then reads its kind's part.
//
// An element of the central site (no "SiteID", or 0) describes its device
// under "Device/DeviceInfo/BaseInfo/" and its channel under
// "Device/ChannelInfo/"; an element of a remote site under "RsmDevice/" and
// "RsmChannel/". Missing keys never fail: every read has its default.
//
// The stream key arrives enciphered and is kept deciphered (players of other
// plug-ins need it); it is never logged, and the element's raw JSON text
// (raw_info, kept for the kinds whose raw data is cached) leaves it out. A
// key that does not decipher is stored empty, never as the cipher text.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"

namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

// Fills both records from the element under `prefix` (its path ending in
// "/", e.g. "/ResponseStatus/Data/ElementList/Element[3]/"). `device` is
// expected new; `element` is replaced whole. A null document leaves both
// untouched.
void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix);
// The same from a view of the element's object: each member is visited once
// for all the fields, which the parsers of long lists want.
void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         const Wirelink::CJsonObjectView& at);
// The same, and `channel` becomes the view of the element's channel part
// ("Device/ChannelInfo" on the central site, "RsmChannel" on a remote one),
// for a kind that reads its own fields there.
void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         const Wirelink::CJsonObjectView& at, Wirelink::CJsonObjectView& channel);

// Makes `element` what a new record is, but with the storage of its code
// lists and area path kept (empty) for the reads that fill it again: a
// page's records may be written over those of a page before.
void RenewElementAttribute(ElementAttributeStruct& element);

// Appends the ids of "RelatedElementList/RelatedElement[j]" under `prefix`
// to `related`, by their "RelatedElementType", in answer order.
void XmlRelatedElement(std::map<comm_method::ResourceType, std::vector<unsigned int>>& related,
                       std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix);
void XmlRelatedElement(std::map<comm_method::ResourceType, std::vector<unsigned int>>& related,
                       const Wirelink::CJsonObjectView& at);

}  // namespace details
}  // namespace Inventory
