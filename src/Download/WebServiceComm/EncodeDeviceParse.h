#pragma once
// The JSON form of one encoding device, read into EncodeDeviceStruct: its
// base information and login under "BaseInfo/", its state under "Status/",
// its time zone under "TimeZoneInfo/" and the extension of its category.
//
// A device of a list answer is "/ResponseStatus/Data/DeviceList/Device[i]/"
// (i from 1), the device of a by-id answer "/ResponseStatus/Data/Device/".
// Missing keys never fail the parse: every read has its default.
//
// The password and the stream key arrive enciphered for the answering site
// and are kept deciphered (empty when they do not decipher); raw_info, kept
// for the categories whose raw data other plug-ins cache, is the device's
// JSON without either of them.

#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Physical/Device/EncodeDeviceStruct.h"

namespace Keystone {
class CTimeZoneInfor;
}
namespace Wirelink {
class CJsonObjectView;
class CRapidJsonProto;
}

namespace Inventory {
namespace details {

// Fills `out` (expected fresh) from device `index` (from 1) of the list
// answer, or from the single device when `index` is -1; `site` is the
// answering site. Unless the device is deleted (Method 2) its time zone,
// also none, is handed to the business library's time-zone manager. A null
// document leaves `out` untouched.
void EncodeDeviceXmlToStruct(EncodeDeviceStruct& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc, int index,
                             ID site);

// The common fields, the login and the time zone of the device under
// `prefix` (its node, ending in "/").
void BaseDeviceInfoToStruct(EncodeDeviceStruct& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                            const std::string& prefix, ID site);

// The same, of the device the view reads.
void BaseDeviceInfoToStruct(EncodeDeviceStruct& out, const Wirelink::CJsonObjectView& device, ID site);

// The login under `prefix` (the device's "BaseInfo/").
void XmlEncoder2LoginParam(LoginParam& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix,
                           ID site);

void XmlEncoder2LoginParam(LoginParam& out, const Wirelink::CJsonObjectView& baseInfo, ID site);

// The time zone under `prefix` (the device's "TimeZoneInfo/"); `out` is
// null when daylight saving is on and a date is not five integers joined by
// ":" (logged).
void Xml2GetTimeZone(std::shared_ptr<Keystone::CTimeZoneInfor>& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                     const std::string& prefix);
void Xml2GetTimeZone(std::shared_ptr<Keystone::CTimeZoneInfor>& out, const Wirelink::CJsonObjectView& zone);

}  // namespace details
}  // namespace Inventory
