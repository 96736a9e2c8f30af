#include "Download/WebServiceComm/EncodeDeviceParse.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/SecretFieldParse.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "IndustryConnect/IndustryConnectManager.h"
#include "Keystone/TimeZoneInfor.h"
#include "Keystone/TimeZoneManager.h"
#include "Resource/Entity/Logical/Attribute/SecretText.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"
#include "WrenBase/StringUtil.h"

namespace Inventory {
namespace details {

namespace {

constexpr const char* kDeviceArrayPath = "/ResponseStatus/Data/DeviceList/Device";
constexpr const char* kSingleDevicePath = "/ResponseStatus/Data/Device/";

// The login mode the server uses for "log in at the LAN address"; the
// client knows it as the address mode.
constexpr int kLanAddressLoginMode = 4;
constexpr int kIndoorStationMainType = DAM_INDOOR_STATION;

using Doc = Wirelink::CRapidJsonProto;

std::vector<unsigned int> SplitCodes(std::string_view text) {
    std::vector<unsigned int> codes;
    Wren::Base::StringUtil::String2Array(text, ',', codes);
    return codes;
}

ID ReadId(Doc& doc, const std::string& path) { return static_cast<ID>(doc.get_int64(path, -1)); }

bool IsOne(Doc& doc, const std::string& path) { return doc.get_int(path, -1) == 1; }

// Each extension read relative to the device's node.
void ReadAccessController(EncodeDeviceStruct& out, Doc& doc, const std::string& node) {
    auto extend = std::make_shared<AccessControllerExtend>();
    extend->iBatteryStatus = doc.get_int(node + "Status/BatteryStatus", -1);
    extend->iArmingStatus = doc.get_int(node + "Status/ArmingStatus", -1);
    extend->b_support_liveview = !doc.get_string(node + "CameraList", "").empty();
    out.access_controller_extend = std::move(extend);
}

void ReadAlarmHost(EncodeDeviceStruct& out, Doc& doc, const std::string& node) {
    auto extend = std::make_shared<AlarmHostDeviceExtend>();
    extend->alarm_host_type = doc.get_int(node + "BaseInfo/DeviceSubCategory", -1);
    out.alarm_host_extend = std::move(extend);
}

void ReadElevatorController(EncodeDeviceStruct& out, Doc& doc, const std::string& node) {
    auto extend = std::make_shared<ElevatorControllerExtend>();
    extend->b_arming_status = doc.get_int(node + "Status/ArmingStatus", -1) == 0;
    extend->str_arming_ip = doc.get_string(node + "Status/ArmingIP", "");
    out.elevator_controller_extend = std::move(extend);
}

DeviceLocationInfo ReadLocation(Doc& doc, const std::string& prefix, const char* unitKey) {
    DeviceLocationInfo location;
    location.str_manager_zone = doc.get_string(prefix + "ManagerZone", "");
    location.str_building_number = doc.get_string(prefix + "BuildingNo", "");
    location.str_unit_number = doc.get_string(prefix + unitKey, "");
    location.str_room_number = doc.get_string(prefix + "RoomNo", "");
    return location;
}

void ReadVideoIntercom(EncodeDeviceStruct& out, Doc& doc, const std::string& node) {
    const std::string b = node + "BaseInfo/";
    auto extend = std::make_shared<VideoIntercomExtend>();
    extend->enum_main_type = static_cast<DAMResourceSubCategory>(doc.get_int(b + "MainType", -1));
    extend->enum_door_station_subtype = static_cast<DoorStationSubType>(doc.get_int(b + "SubType", -1));
    extend->available_door_num = static_cast<std::uint32_t>(doc.get_int(b + "AvailableDoorNum", -1));
    extend->available_camera_num = static_cast<std::uint32_t>(doc.get_int(b + "AvailableCameraNum", -1));
    extend->available_alarminput_num = static_cast<std::uint32_t>(doc.get_int(b + "AvailableAlarmInputNum", -1));
    extend->b_arming_status = doc.get_int(node + "Status/ArmingStatus", -1) == 0;
    extend->b_support_liveview = !doc.get_string(node + "CameraList", "").empty();
    extend->device_localtion_info = ReadLocation(doc, b + "DeviceLocationInfo/", "UnitNo");
    // Only an indoor station lists the stations related to it.
    if (extend->enum_main_type == kIndoorStationMainType) {
        const std::string list = node + "RelationIndoorList/RelationIndoor";
        const int n = doc.get_count(list);
        for (int j = 1; j <= n; ++j) {
            const std::string r = ArrayItemPrefix(list, j);
            RelationIndoor indoor;
            indoor.id = ReadId(doc, r + "ID");
            indoor.guid = doc.get_string(r + "Guid", "");
            indoor.name = doc.get_string(r + "Name", "");
            indoor.b_online = IsOne(doc, r + "Network");
            indoor.device_localtion = ReadLocation(doc, r + "DeviceLocationInfo/", "UintNo");
            extend->vs_relation_indoors.push_back(std::move(indoor));
        }
    }
    out.video_intercom_extend = std::move(extend);
}

void ReadNetworkDevice(EncodeDeviceStruct& out, Doc& doc, const std::string& node) {
    const std::string b = node + "BaseInfo/";
    const std::string s = node + "Status/";
    auto extend = std::make_shared<NetworkDeviceExtend>();
    extend->switch_type = doc.get_int(b + "SwitchType", -1);
    extend->device_model = doc.get_string(b + "DeviceModel", "");
    extend->port_num = doc.get_int(b + "PortNum", -1);
    extend->error_module = doc.get_int(s + "ErrorModule", -1);
    extend->error_code = doc.get_int(s + "ErrorCode", -1);
    extend->password_strength = doc.get_int(s + "PasswordStrength", -1);
    extend->b_active = IsOne(doc, s + "IsActive");
    const std::string list = node + "PortList/Port";
    const int n = doc.get_count(list);
    for (int j = 1; j <= n; ++j) {
        const std::string p = ArrayItemPrefix(list, j);
        NetworkDeviceExtend::NetworkPort port;
        port.id = ReadId(doc, p + "ID");
        port.port_no = doc.get_int(p + "No", -1);
        port.guid = doc.get_string(p + "GUID", "");
        port.name = doc.get_string(p + "Name", "");
        port.b_enabled = IsOne(doc, p + "Enabled");
        port.b_flow_ctrl_enabled = IsOne(doc, p + "FlowCtrlEnabled");
        port.speed = doc.get_int(p + "Speed", -1);
        port.port_mode = doc.get_int(p + "PortMode", -1);
        extend->ports.push_back(std::move(port));
    }
    out.network_device_extend = std::move(extend);
}

void ReadInformationRelease(EncodeDeviceStruct& out, Doc& doc, const std::string& node) {
    auto extend = std::make_shared<InformationReleaseExtend>();
    const std::string list = node + "ScreenList/Screen";
    const int n = doc.get_count(list);
    for (int j = 1; j <= n; ++j) {
        const std::string p = ArrayItemPrefix(list, j);
        InformationReleaseExtend::ScreenInfo screen;
        screen.guid = doc.get_string(p + "GUID", "");
        screen.name = doc.get_string(p + "Name", "");
        screen.id = ReadId(doc, p + "ID");
        screen.screen_no = doc.get_int(p + "No", -1);
        screen.b_online = IsOne(doc, p + "Online");
        extend->screens.push_back(std::move(screen));
    }
    out.information_release_extend = std::move(extend);
}

using ExtensionReader = void (*)(EncodeDeviceStruct&, Doc&, const std::string&);

const std::map<std::int32_t, ExtensionReader>& ExtensionReaders() {
    static const std::map<std::int32_t, ExtensionReader> readers = {
        {comm_method::RESOURCE_ACCESS_CONTROLLER, &ReadAccessController},
        {comm_method::RESOURCE_ALARM_HOST, &ReadAlarmHost},
        {comm_method::RESOURCE_ELEVATOR_CONTROLLER, &ReadElevatorController},
        {comm_method::RESOURCE_VIDEO_INTERCOM, &ReadVideoIntercom},
        {comm_method::RESOURCE_NETWORK_DEVICE, &ReadNetworkDevice},
        {comm_method::RESOURCE_INFORMATION_RELEASE, &ReadInformationRelease},
    };
    return readers;
}

// Exactly five integers joined by ":".
bool ParseDstDate(const std::string& text, std::array<std::int32_t, 5>& out) {
    const char* p = text.c_str();
    for (std::size_t i = 0; i < out.size(); ++i) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p || value < INT32_MIN || value > INT32_MAX) {
            return false;
        }
        out[i] = static_cast<std::int32_t>(value);
        const char expected = i + 1 < out.size() ? ':' : '\0';
        if (*end != expected) {
            return false;
        }
        p = end + 1;
    }
    return true;
}

}  // namespace

void XmlEncoder2LoginParam(LoginParam& out, const Wirelink::CJsonObjectView& b, ID site) {
    const int mode = b.Int("LoginMode", 0);
    out.enumLoginMode = static_cast<LoginMode>(mode == kLanAddressLoginMode ? LOGIN_MODE_ADDRESS : mode);
    b.StringInto(out.strLoginAddress, mode == kLanAddressLoginMode ? "IPAddress" : "LoginAddress", "");
    out.uLoginPort = static_cast<std::uint16_t>(b.Int("Port", -1));
    b.StringInto(out.strUserName, "UserName", "");
    const std::string cipher = b.String("Password", "");
    WipeSecretText(out.strUserPwd);
    out.strUserPwd = DecryptSecretField(cipher, b.Int("SecureEncryptType", -1), site);
    out.enable_tls = b.Int("EnableTLS", -1) == 1;
}

void XmlEncoder2LoginParam(LoginParam& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc, const std::string& prefix,
                           ID site) {
    if (doc) {
        XmlEncoder2LoginParam(out, Wirelink::CJsonObjectView(*doc, prefix), site);
    }
}

void Xml2GetTimeZone(std::shared_ptr<Keystone::CTimeZoneInfor>& out, const Wirelink::CJsonObjectView& zone) {
    out.reset();
    Keystone::TimeZoneInfor info;
    info.id = zone.Int("ID", -1);
    info.bias = zone.Int("Bias", -1);
    info.time_type = zone.Int("TimeType", 0);
    const Wirelink::CJsonObjectView dst = zone.Child("DST");
    // A missing switch reads -1, which counts as on.
    info.dst_enable = dst.Int("Enable", -1) != 0 ? 1 : 0;
    if (info.dst_enable != 0) {
        info.daylight_bias = dst.Int("DaylightBias", -1);
        const std::string daylight = dst.String("DaylightDate", "");
        if (!ParseDstDate(daylight, info.daylight_date)) {
            INVENTORY_LOG_ERROR("DaylightDate failed[%s]", daylight.c_str());
            return;
        }
        const std::string standard = dst.String("StandardDate", "");
        if (!ParseDstDate(standard, info.standard_date)) {
            INVENTORY_LOG_ERROR("StandardDate failed[%s]", standard.c_str());
            return;
        }
    }
    out = std::make_shared<Keystone::CTimeZoneInfor>(info);
}

void Xml2GetTimeZone(std::shared_ptr<Keystone::CTimeZoneInfor>& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                     const std::string& prefix) {
    out.reset();
    if (doc) {
        Xml2GetTimeZone(out, Wirelink::CJsonObjectView(*doc, prefix));
    }
}

void BaseDeviceInfoToStruct(EncodeDeviceStruct& out, const Wirelink::CJsonObjectView& device, ID site) {
    const Wirelink::CJsonObjectView b = device.Child("BaseInfo");
    const Wirelink::CJsonObjectView status = device.Child("Status");
    XmlEncoder2LoginParam(out.login_param, b, site);

    out.id = static_cast<ID>(b.Int64("ID", -1));
    out.site_id = site;
    b.StringInto(out.guid, "GUID", "");
    b.StringInto(out.name, "Alias", "");
    b.StringInto(out.serial_number, "SerialNumber", "");
    b.StringInto(out.company_name, "ManufacturerName", "");
    b.StringInto(out.ovlink_protocol_version, "AddByOvlink/OvlinkProtocolVersion", "");
    const std::string streamKey = b.String("StreamSecretKey", "");
    WipeSecretText(out.stream_secret_key);
    if (!streamKey.empty()) {
        out.stream_secret_key = DecryptSecretField(streamKey, b.Int("SecureEncryptType", -1), site);
    }
    out.online = status.Int("Network", -1) == 1;
    out.support_wakeup = b.Int("IsSupportWakeup", -1) == 1;
    out.wakeup_status = status.Int("WakeupStatus", -1);
    std::string spare;
    out.ability = SplitCodes(b.StringView("CapabilitySet", spare));
    out.device_type = b.Int("DeviceCategory", -1);
    out.device_class = b.Int("DeviceClass", -1);
    out.device_sub_type = b.Int("DeviceSubCategory", -1);
    out.device_network = b.Int("DeviceConnetMethod", -1);
    out.permission = SplitCodes(device.StringView("Permission", spare));
    // Only the manufacturer of the platform itself (0) is told apart.
    out.company_type = b.Int("Manufacturer", 0) != 0 ? 999 : 0;
    out.access_protocol = b.Int("ProtocolTypeCategory", -1);
    out.method = b.Int("Method", RECORD_METHOD_ADD);

    if (out.method != RECORD_METHOD_DELETE) {
        std::shared_ptr<Keystone::CTimeZoneInfor> zone;
        Xml2GetTimeZone(zone, device.Child("TimeZoneInfo"));
        // Handed over also when there is none: the manager then forgets an
        // older zone of the device.
        Keystone::CTimeZoneManager::Instance().SetTimeZoneInfor(
            Keystone::MultiResourceKey(site, out.id, INVALID_ID, -1, out.device_type), std::move(zone));
    }
}

void BaseDeviceInfoToStruct(EncodeDeviceStruct& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc,
                            const std::string& prefix, ID site) {
    if (doc) {
        BaseDeviceInfoToStruct(out, Wirelink::CJsonObjectView(*doc, prefix), site);
    }
}

void EncodeDeviceXmlToStruct(EncodeDeviceStruct& out, std::shared_ptr<Wirelink::CRapidJsonProto> doc, int index,
                             ID site) {
    if (!doc) {
        return;
    }
    const std::string node = index == -1 ? std::string(kSingleDevicePath) : ArrayItemPrefix(kDeviceArrayPath, index);
    const Wirelink::CJsonObjectView device(*doc, node);
    BaseDeviceInfoToStruct(out, device, site);

    const auto reader = ExtensionReaders().find(out.device_type);
    if (reader != ExtensionReaders().end()) {
        reader->second(out, *doc, node);
    }
    if (CIndustryConnectManager::Instance().CheckCacheRawDataRes(
            static_cast<comm_method::ResourceType>(out.device_type))) {
        out.raw_info = TextWithoutSecretMembers(device);
    }
}

}  // namespace details
}  // namespace Inventory
