#include "Download/WebServiceComm/ElementAttributeParse.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/FieldPaths.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

constexpr const char* kStreamKeyName = "StreamSecretKey";
// The only device class the element keeps.
constexpr int kKeptDeviceClass = 6;

std::vector<unsigned int> SplitCodes(const std::string& text) {
    std::vector<unsigned int> codes;
    // Room for every code at once (the split keeps it): lists run to dozens.
    if (!text.empty()) {
        codes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    }
    Wren::Base::StringUtil::String2Array(text, ',', codes);
    return codes;
}

void ReadDevicePart(EncodeDeviceAttribute& device, Wirelink::CRapidJsonProto& doc, CFieldPaths& at,
                    CFieldPaths& d) {
    device.tovik_sub_serial = doc.get_string(d("TovikSubSerial"), "");
    device.login_address = doc.get_string(d("LoginAddress"), "");
    device.device_category = doc.get_int(d("DeviceCategory"), comm_method::RESOURCE_ENCODE_DEVICE);
    device.device_sub_category = doc.get_int(d("DeviceSubCategory"), 0);
    device.ip_version = doc.get_int(d("IPVersion"), -1);
    device.device_id = static_cast<ID>(doc.get_int(d("ID"), -1));
    device.protocol_type_category = doc.get_int(d("ProtocolTypeCategory"), -1);
    device.alias = doc.get_string(d("Alias"), "");

    const std::string cipher = doc.get_string(d(kStreamKeyName), "");
    const int encryptType = doc.get_int(d("SecureEncryptType"), -1);
    if (!cipher.empty()) {
        WipeSecretText(device.stream_secret_key);
        // The element keys are enciphered for the central site.
        device.stream_secret_key = DecryptSecretField(cipher, encryptType, kHostWorkstationID);
    }
    if (doc.get_int(d("DeviceClass"), -1) == kKeptDeviceClass) {
        device.device_class = kKeptDeviceClass;
    }
    device.device_permission = SplitCodes(doc.get_string(at("Device/DeviceInfo/Permission"), ""));
}

void ReadAreaPath(ElementAttributeStruct& element, Wirelink::CRapidJsonProto& doc, CFieldPaths& at) {
    const std::string areas = at("Area");
    const int n = doc.get_count(areas);
    for (int i = 1; i <= n; ++i) {
        CFieldPaths a(ArrayItemPrefix(areas, i));
        const ID id = static_cast<ID>(doc.get_int(a("ID"), -1));
        auto brief = std::make_shared<CAreaInfoBrief>();
        brief->SetAreaName(doc.get_string(a("Name"), ""));
        brief->SetAreaType(static_cast<AreaType>(doc.get_int(a("AreaType"), -1)));
        element.area_path.emplace_back(id, std::move(brief));
    }
}

}  // namespace

void XmlRelatedElement(std::map<comm_method::ResourceType, std::vector<unsigned int>>& related,
                       std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix) {
    if (!doc) {
        return;
    }
    const std::string list = prefix + "RelatedElementList/RelatedElement";
    const int n = doc->get_count(list);
    for (int i = 1; i <= n; ++i) {
        CFieldPaths r(ArrayItemPrefix(list, i));
        const auto type = static_cast<comm_method::ResourceType>(doc->get_int(r("RelatedElementType"), -1));
        related[type].push_back(static_cast<unsigned int>(doc->get_int(r("RelatedElementID"), -1)));
    }
}

void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix) {
    if (!doc) {
        return;
    }
    CFieldPaths at(prefix);
    const ID site = static_cast<ID>(doc->get_int(at("SiteID"), 0));
    device.workstation_id = site;
    const bool central = site == kHostWorkstationID;
    CFieldPaths d(at(central ? "Device/DeviceInfo/BaseInfo/" : "RsmDevice/"));
    CFieldPaths c(at(central ? "Device/ChannelInfo/" : "RsmChannel/"));
    device.ovlink_protocol_version =
        doc->get_string(d(central ? "AddByOvlink/OvlinkProtocolVersion" : "OvlinkProtocolVersion"), "");
    ReadDevicePart(device, *doc, at, d);

    element = ElementAttributeStruct(static_cast<unsigned int>(doc->get_int(c("ID"), -1)),
                                     doc->get_string(at("GUID"), ""), doc->get_string(at("Name"), ""),
                                     static_cast<unsigned int>(doc->get_int(c("No"), -1)),
                                     doc->get_int(c("Type"), -1), doc->get_int(at("Online"), -1) == 1,
                                     static_cast<comm_method::ResourceType>(doc->get_int(at("Type"), -1)));
    element.wakeup_state = doc->get_int(at("WakeupState"), -1);
    element.permission = SplitCodes(doc->get_string(at("Permission"), ""));
    element.protocol_type = static_cast<Stream::ProtocolType>(doc->get_int(c("ProtocolType"), -1));
    element.b_enable = doc->get_int(at("Disabled"), 0) == 0;
    element.picture_storage_cfg_id = static_cast<unsigned int>(doc->get_int(at("PictureStorageCfg/SettingID"), -1));
    element.opcal_no = static_cast<unsigned int>(doc->get_int(c("CameraOPCALNo"), -1));
    element.remote_channel_id = static_cast<unsigned int>(doc->get_int(c("RemoteID"), 0));
    element.element_id = static_cast<ID>(doc->get_int(at("ID"), -1));
    XmlRelatedElement(element.related_elements, doc, prefix);
    element.area_id = static_cast<ID>(doc->get_int(at("AreaID"), -1));
    element.area_name = doc->get_string(at("AreaName"), "");
    element.channel_address = doc->get_string(c("RelatedChannelAddress"), "");
    element.channel_port = static_cast<unsigned int>(doc->get_int(c("RelatedChannelPort"), -1));

    // A central-site element is always enabled; a disabled element of a
    // remote site is offline whatever the site says.
    if (central) {
        element.b_enable = true;
    } else if (!element.b_enable) {
        element.b_online = false;
    }

    const std::string abilities = doc->get_string(at("AbilitySet"), "");
    element.ability = SplitCodes(abilities);
    DOWNLOAD_LOG_INFO_AS("XmlElementAttribute", "Camera ID: %d,name: %s, AbilitySet:%s, wake up:%d",
                         static_cast<int>(element.element_id), element.name.c_str(), abilities.c_str(),
                         element.wakeup_state);

    ReadAreaPath(element, *doc, at);

    if (CIndustryConnectManager::Instance().CheckCacheRawDataRes(element.element_type) && !prefix.empty() &&
        prefix.back() == '/') {
        // Peers read the element's own object; its stream key is not theirs
        // to read.
        element.raw_info = WithoutSecretMembers(doc->get_string(prefix.substr(0, prefix.size() - 1), ""));
    }
}

}  // namespace details
}  // namespace Inventory
