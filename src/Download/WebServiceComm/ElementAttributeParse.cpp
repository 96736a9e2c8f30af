#include "Download/WebServiceComm/ElementAttributeParse.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

constexpr const char* kStreamKeyName = "StreamSecretKey";
// The only device class the element keeps.
constexpr int kKeptDeviceClass = 6;

std::vector<unsigned int> SplitCodes(std::string_view text) {
    std::vector<unsigned int> codes;
    // Room for every code at once (the split keeps it): lists run to dozens.
    if (!text.empty()) {
        codes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    }
    Wren::Base::StringUtil::String2Array(text, ',', codes);
    return codes;
}

std::vector<unsigned int> SplitCodes(const Wirelink::CJsonObjectView& at, std::string_view path) {
    std::string spare;
    return SplitCodes(at.StringView(path, spare));
}

void ReadDevicePart(EncodeDeviceAttribute& device, const Wirelink::CJsonObjectView& at,
                    const Wirelink::CJsonObjectView& d) {
    d.StringInto(device.tovik_sub_serial, "TovikSubSerial", "");
    d.StringInto(device.login_address, "LoginAddress", "");
    device.device_category = d.Int("DeviceCategory", comm_method::RESOURCE_ENCODE_DEVICE);
    device.device_sub_category = d.Int("DeviceSubCategory", 0);
    device.ip_version = d.Int("IPVersion", -1);
    device.device_id = static_cast<ID>(d.Int("ID", -1));
    device.protocol_type_category = d.Int("ProtocolTypeCategory", -1);
    d.StringInto(device.alias, "Alias", "");

    std::string spare;
    const std::string_view cipher = d.StringView(kStreamKeyName, spare);
    const int encryptType = d.Int("SecureEncryptType", -1);
    if (!cipher.empty()) {
        WipeSecretText(device.stream_secret_key);
        // The element keys are enciphered for the central site.
        device.stream_secret_key = DecryptSecretField(std::string(cipher), encryptType, kHostWorkstationID);
    }
    if (d.Int("DeviceClass", -1) == kKeptDeviceClass) {
        device.device_class = kKeptDeviceClass;
    }
    device.device_permission = SplitCodes(at, "Device/DeviceInfo/Permission");
}

void ReadAreaPath(ElementAttributeStruct& element, const Wirelink::CJsonObjectView& at) {
    const int n = at.Count("Area");
    element.area_path.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) {
        const Wirelink::CJsonObjectView a = at.Item("Area", i);
        const ID id = static_cast<ID>(a.Int("ID", -1));
        // The brief's record filled in place, then wrapped.
        auto record = std::make_shared<AreaInfoBrief>();
        a.StringInto(record->area_name, "Name", "");
        record->area_type = static_cast<AreaType>(a.Int("AreaType", -1));
        element.area_path.emplace_back(id, std::make_shared<CAreaInfoBrief>(std::move(record)));
    }
}

}  // namespace

void XmlRelatedElement(std::map<comm_method::ResourceType, std::vector<unsigned int>>& related,
                       const Wirelink::CJsonObjectView& at) {
    const Wirelink::CJsonObjectView list = at.Child("RelatedElementList");
    const int n = list.Count("RelatedElement");
    for (int i = 1; i <= n; ++i) {
        const Wirelink::CJsonObjectView r = list.Item("RelatedElement", i);
        const auto type = static_cast<comm_method::ResourceType>(r.Int("RelatedElementType", -1));
        related[type].push_back(static_cast<unsigned int>(r.Int("RelatedElementID", -1)));
    }
}

void XmlRelatedElement(std::map<comm_method::ResourceType, std::vector<unsigned int>>& related,
                       std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix) {
    if (doc) {
        XmlRelatedElement(related, Wirelink::CJsonObjectView(*doc, prefix));
    }
}

void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         const Wirelink::CJsonObjectView& at) {
    Wirelink::CJsonObjectView channel;
    XmlElementAttribute(device, element, at, channel);
}

void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         const Wirelink::CJsonObjectView& at, Wirelink::CJsonObjectView& channel) {
    const ID site = static_cast<ID>(at.Int("SiteID", 0));
    device.workstation_id = site;
    const bool central = site == kHostWorkstationID;
    const Wirelink::CJsonObjectView d = at.Child(central ? "Device/DeviceInfo/BaseInfo" : "RsmDevice");
    channel = at.Child(central ? "Device/ChannelInfo" : "RsmChannel");
    const Wirelink::CJsonObjectView& c = channel;
    d.StringInto(device.ovlink_protocol_version, central ? "AddByOvlink/OvlinkProtocolVersion" : "OvlinkProtocolVersion",
                 "");
    ReadDevicePart(device, at, d);

    // Every field read below; the rest at its default.
    element = ElementAttributeStruct();
    element.channel_id = static_cast<unsigned int>(c.Int("ID", -1));
    at.StringInto(element.guid, "GUID", "");
    at.StringInto(element.name, "Name", "");
    element.channel_no = static_cast<unsigned int>(c.Int("No", -1));
    element.channel_type = c.Int("Type", -1);
    element.b_online = at.Int("Online", -1) == 1;
    element.element_type = static_cast<comm_method::ResourceType>(at.Int("Type", -1));
    element.wakeup_state = at.Int("WakeupState", -1);
    element.permission = SplitCodes(at, "Permission");
    element.protocol_type = static_cast<Stream::ProtocolType>(c.Int("ProtocolType", -1));
    element.b_enable = at.Int("Disabled", 0) == 0;
    element.picture_storage_cfg_id = static_cast<unsigned int>(at.Int("PictureStorageCfg/SettingID", -1));
    element.opcal_no = static_cast<unsigned int>(c.Int("CameraOPCALNo", -1));
    element.remote_channel_id = static_cast<unsigned int>(c.Int("RemoteID", 0));
    element.element_id = static_cast<ID>(at.Int("ID", -1));
    XmlRelatedElement(element.related_elements, at);
    element.area_id = static_cast<ID>(at.Int("AreaID", -1));
    at.StringInto(element.area_name, "AreaName", "");
    c.StringInto(element.channel_address, "RelatedChannelAddress", "");
    element.channel_port = static_cast<unsigned int>(c.Int("RelatedChannelPort", -1));

    // A central-site element is always enabled; a disabled element of a
    // remote site is offline whatever the site says.
    if (central) {
        element.b_enable = true;
    } else if (!element.b_enable) {
        element.b_online = false;
    }

    std::string spare;
    const std::string_view abilities = at.StringView("AbilitySet", spare);
    element.ability = SplitCodes(abilities);
    DOWNLOAD_LOG_INFO_AS("XmlElementAttribute", "Camera ID: %d,name: %s, AbilitySet:%.*s, wake up:%d",
                         static_cast<int>(element.element_id), element.name.c_str(),
                         static_cast<int>(abilities.size()), abilities.data(), element.wakeup_state);

    ReadAreaPath(element, at);

    if (CIndustryConnectManager::Instance().CheckCacheRawDataRes(element.element_type)) {
        // Peers read the element's own object; its stream key is not theirs
        // to read. (A prefix without its closing '/' names no object.)
        element.raw_info = WithoutSecretMembers(at.Text(""));
    }
}

void XmlElementAttribute(EncodeDeviceAttribute& device, ElementAttributeStruct& element,
                         std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix) {
    if (doc) {
        XmlElementAttribute(device, element, Wirelink::CJsonObjectView(*doc, prefix));
    }
}

}  // namespace details
}  // namespace Inventory
