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

// Into the list itself, so that a record written over another keeps its
// storage.
void SplitCodes(std::string_view text, std::vector<unsigned int>& codes) {
    Wren::Base::StringUtil::String2Array(text, ',', codes);
}

// The members read from every element, its device part and its channel
// part, found at once for each (see CJsonMembers).
enum ElementKey : std::size_t {
    kSiteID, kGUID, kName, kOnline, kType, kWakeupState, kPermission, kDisabled, kID, kAreaID, kAreaName, kAbilitySet,
    kCentralDevice, kRemoteDevice, kCentralChannel, kRemoteChannel, kDevicePermission, kPictureStorage, kRelated,
    kAreaPath,
};
const Wirelink::CJsonKeys kElementKeys = {
    "SiteID",   "GUID",       "Name",       "Online",     "Type",       "WakeupState",
    "Permission", "Disabled", "ID",         "AreaID",     "AreaName",   "AbilitySet",
    "Device/DeviceInfo/BaseInfo", "RsmDevice", "Device/ChannelInfo", "RsmChannel", "Device/DeviceInfo/Permission",
    "PictureStorageCfg/SettingID", "RelatedElementList/RelatedElement", "Area"};
enum DeviceKey : std::size_t {
    kTovikSubSerial, kLoginAddress, kDeviceCategory, kDeviceSubCategory, kIPVersion, kDeviceID,
    kProtocolTypeCategory, kAlias, kStreamSecretKey, kSecureEncryptType, kDeviceClass, kCentralOvlinkVersion,
    kRemoteOvlinkVersion,
};
const Wirelink::CJsonKeys kDeviceKeys = {"TovikSubSerial", "LoginAddress", "DeviceCategory",  "DeviceSubCategory",
                                         "IPVersion",      "ID",           "ProtocolTypeCategory", "Alias",
                                         kStreamKeyName,   "SecureEncryptType", "DeviceClass",
                                         "AddByOvlink/OvlinkProtocolVersion", "OvlinkProtocolVersion"};
enum ChannelKey : std::size_t {
    kChannelID, kNo, kChannelType, kProtocolType, kCameraOPCALNo, kRemoteID, kRelatedChannelAddress,
    kRelatedChannelPort,
};
const Wirelink::CJsonKeys kChannelKeys = {"ID",       "No",       "Type",  "ProtocolType", "CameraOPCALNo",
                                          "RemoteID", "RelatedChannelAddress", "RelatedChannelPort"};

enum AreaKey : std::size_t { kPathAreaID, kPathAreaName, kPathAreaType };
const Wirelink::CJsonKeys kAreaKeys = {"ID", "Name", "AreaType"};

enum RelatedKey : std::size_t { kRelatedType, kRelatedID };
const Wirelink::CJsonKeys kRelatedKeys = {"RelatedElementType", "RelatedElementID"};
enum RelatedListKey : std::size_t { kRelatedList };
const Wirelink::CJsonKeys kRelatedListKeys = {"RelatedElementList/RelatedElement"};

// Appends the related elements of the list that `members` names by `key`.
void ReadRelated(RelatedElementMap& related, const Wirelink::CJsonMembers& members, std::size_t key) {
    const int n = members.Count(key);
    for (int i = 1; i <= n; ++i) {
        const Wirelink::CJsonObjectView item = members.Item(key, i);
        const Wirelink::CJsonMembers r(item, kRelatedKeys);
        const auto type = static_cast<comm_method::ResourceType>(r.Int(kRelatedType, -1));
        related[type].push_back(static_cast<unsigned int>(r.Int(kRelatedID, -1)));
    }
}

void ReadDevicePart(EncodeDeviceAttribute& device, const Wirelink::CJsonMembers& e,
                    const Wirelink::CJsonObjectView& view, bool central) {
    const Wirelink::CJsonMembers d(view, kDeviceKeys);
    d.StringInto(device.ovlink_protocol_version, central ? kCentralOvlinkVersion : kRemoteOvlinkVersion, "");
    d.StringInto(device.tovik_sub_serial, kTovikSubSerial, "");
    d.StringInto(device.login_address, kLoginAddress, "");
    device.device_category = d.Int(kDeviceCategory, comm_method::RESOURCE_ENCODE_DEVICE);
    device.device_sub_category = d.Int(kDeviceSubCategory, 0);
    device.ip_version = d.Int(kIPVersion, -1);
    device.device_id = static_cast<ID>(d.Int(kDeviceID, -1));
    device.protocol_type_category = d.Int(kProtocolTypeCategory, -1);
    d.StringInto(device.alias, kAlias, "");

    std::string spare;
    const std::string_view cipher = d.StringView(kStreamSecretKey, spare);
    const int encryptType = d.Int(kSecureEncryptType, -1);
    if (!cipher.empty()) {
        WipeSecretText(device.stream_secret_key);
        // The element keys are enciphered for the central site.
        device.stream_secret_key = DecryptSecretField(std::string(cipher), encryptType, kHostWorkstationID);
    }
    if (d.Int(kDeviceClass, -1) == kKeptDeviceClass) {
        device.device_class = kKeptDeviceClass;
    }
    SplitCodes(e.StringView(kDevicePermission, spare), device.device_permission);
}

// A step's brief and its record in one block: one allocation a step instead
// of two (every element of a list carries its path).
using CAreaBriefInPlace = CWrappedInPlace<CAreaInfoBrief>;

void ReadAreaPath(ElementAttributeStruct& element, const Wirelink::CJsonMembers& e) {
    const int n = e.Count(kAreaPath);
    element.area_path.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) {
        const Wirelink::CJsonObjectView view = e.Item(kAreaPath, i);
        const Wirelink::CJsonMembers a(view, kAreaKeys);
        const ID id = static_cast<ID>(a.Int(kPathAreaID, -1));
        auto brief = std::make_shared<CAreaBriefInPlace>();
        AreaInfoBrief& record = brief->RecordToFill();
        a.StringInto(record.area_name, kPathAreaName, "");
        record.area_type = static_cast<AreaType>(a.Int(kPathAreaType, -1));
        element.area_path.emplace_back(id, CAreaBriefInPlace::Share(std::move(brief)));
    }
}

}  // namespace

// Member by member: a whole new record assigned over it would give up the
// lists' storage, and moving them aside and back costs more than the reads
// save. A member added to the record must be renewed here too.
static_assert(sizeof(ElementAttributeStruct) == 344, "renew every member of ElementAttributeStruct below");

void RenewElementAttribute(ElementAttributeStruct& element) {
    static const ElementAttributeStruct kNew;
    element.element_id = kNew.element_id;
    element.area_id = kNew.area_id;
    element.area_name.clear();
    element.channel_id = kNew.channel_id;
    element.guid.clear();
    element.name.clear();
    element.channel_no = kNew.channel_no;
    element.channel_type = kNew.channel_type;
    element.b_online = kNew.b_online;
    element.element_type = kNew.element_type;
    element.wakeup_state = kNew.wakeup_state;
    element.b_enable = kNew.b_enable;
    element.opcal_no = kNew.opcal_no;
    element.remote_channel_id = kNew.remote_channel_id;
    element.picture_storage_cfg_id = kNew.picture_storage_cfg_id;
    element.protocol_type = kNew.protocol_type;
    element.ability.clear();
    element.related_elements.clear();
    element.permission.clear();
    element.area_path.clear();
    element.raw_info.clear();
    element.channel_address.clear();
    element.channel_port = kNew.channel_port;
}

void XmlRelatedElement(std::map<comm_method::ResourceType, std::vector<unsigned int>>& related,
                       const Wirelink::CJsonObjectView& at) {
    // Read by the whole path from the element (what the list's own view
    // would read), so that an element without related elements makes no
    // view of its list.
    ReadRelated(related, Wirelink::CJsonMembers(at, kRelatedListKeys), kRelatedList);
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
    const Wirelink::CJsonMembers e(at, kElementKeys);
    const ID site = static_cast<ID>(e.Int(kSiteID, 0));
    device.workstation_id = site;
    const bool central = site == kHostWorkstationID;
    const Wirelink::CJsonObjectView d = e.Child(central ? kCentralDevice : kRemoteDevice);
    channel = e.Child(central ? kCentralChannel : kRemoteChannel);
    const Wirelink::CJsonMembers c(channel, kChannelKeys);
    ReadDevicePart(device, e, d, central);

    // Every field read below; the rest at its default.
    RenewElementAttribute(element);
    element.channel_id = static_cast<unsigned int>(c.Int(kChannelID, -1));
    e.StringInto(element.guid, kGUID, "");
    e.StringInto(element.name, kName, "");
    element.channel_no = static_cast<unsigned int>(c.Int(kNo, -1));
    element.channel_type = c.Int(kChannelType, -1);
    element.b_online = e.Int(kOnline, -1) == 1;
    element.element_type = static_cast<comm_method::ResourceType>(e.Int(kType, -1));
    element.wakeup_state = e.Int(kWakeupState, -1);
    std::string spare;
    SplitCodes(e.StringView(kPermission, spare), element.permission);
    element.protocol_type = static_cast<Stream::ProtocolType>(c.Int(kProtocolType, -1));
    element.b_enable = e.Int(kDisabled, 0) == 0;
    element.picture_storage_cfg_id = static_cast<unsigned int>(e.Int(kPictureStorage, -1));
    element.opcal_no = static_cast<unsigned int>(c.Int(kCameraOPCALNo, -1));
    element.remote_channel_id = static_cast<unsigned int>(c.Int(kRemoteID, 0));
    element.element_id = static_cast<ID>(e.Int(kID, -1));
    ReadRelated(element.related_elements, e, kRelated);
    element.area_id = static_cast<ID>(e.Int(kAreaID, -1));
    e.StringInto(element.area_name, kAreaName, "");
    c.StringInto(element.channel_address, kRelatedChannelAddress, "");
    element.channel_port = static_cast<unsigned int>(c.Int(kRelatedChannelPort, -1));

    // A central-site element is always enabled; a disabled element of a
    // remote site is offline whatever the site says.
    if (central) {
        element.b_enable = true;
    } else if (!element.b_enable) {
        element.b_online = false;
    }

    const std::string_view abilities = e.StringView(kAbilitySet, spare);
    SplitCodes(abilities, element.ability);
    DOWNLOAD_LOG_INFO_AS("XmlElementAttribute", "Camera ID: %d,name: %s, AbilitySet:%.*s, wake up:%d",
                         static_cast<int>(element.element_id), element.name.c_str(),
                         static_cast<int>(abilities.size()), abilities.data(), element.wakeup_state);

    ReadAreaPath(element, e);

    if (CIndustryConnectManager::Instance().CheckCacheRawDataRes(element.element_type)) {
        // Peers read the element's own object; its stream key is not theirs
        // to read. (A prefix without its closing '/' names no object.)
        element.raw_info = TextWithoutSecretMembers(at);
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
