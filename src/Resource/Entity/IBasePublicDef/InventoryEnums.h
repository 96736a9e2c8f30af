#pragma once
// The 32-bit enumerations carried by the public records. Their values are the
// server's integers and are stored as received: every enumeration has a fixed
// underlying type, so any value can be held (static_cast from the integer).
// Only the values this library gives a meaning to are named.

#include <cstdint>

namespace Inventory {

// How the ids of an element request's extra part are meant.
enum ExtraRequestType : std::int32_t {
    EXTRA_REQUEST_NONE = 0,
    EXTRA_REQUEST_THIRD_PARTY_IDS = 1,
    EXTRA_REQUEST_ELEMENT_NUMBERS = 3,  // element (camera) numbers of the site
    EXTRA_REQUEST_ELEMENT_IDS = 4,      // element ids, across sites
    EXTRA_REQUEST_AREA_IDS = 5,
    EXTRA_REQUEST_DEVICE_ELEMENTS = 6,  // the elements of one device
};

// Sub-resources that cameras carry and that are fetched camera by camera.
enum ResourceTypeInCamera : std::int32_t {
    RESOURCE_IN_CAMERA_QUEUE = 1,
    RESOURCE_IN_CAMERA_THERMAL_IMAGERY = 2,
    RESOURCE_IN_CAMERA_VCA_RULE = 3,
};

// Qualifies the VCA rules asked of a camera.
enum ResourceSubType : std::int32_t {};

// Event type of a VCA rule.
enum VCAEventType : std::int32_t {
    VCA_EVENT_DEFAULT = 10100,  // asked for when the caller names no rule kind
};

// Where a server sits.
enum ServerLocation : std::int32_t {
    SERVER_LOCATION_CENTRAL = 0,
    SERVER_LOCATION_REMOTE_LOGIN = 2,  // a remote site's server kept for logins only
};

// Kind of recording server.
enum RecordServerType : std::int32_t {
    RECORD_SERVER_NONE = 0,
    RECORD_SERVER_STORAGE = 1,
    RECORD_SERVER_CLOUD_STORAGE = 4,
    RECORD_SERVER_CLOUD_STORAGE_BY_GUID = 5,  // known by its GUID when it has no id
    RECORD_SERVER_NVR_SUBSYSTEM = 10,
};

// Storage medium of a camera's recording; the server's values run from -1 to 10.
enum StorageMediaType : std::int32_t {
    STORAGE_MEDIA_FIRST = -1,
    STORAGE_MEDIA_LAST = 10,
};

// Main category of a video-intercom device.
enum DAMResourceSubCategory : std::int32_t {
    DAM_DOOR_STATION = 1000,
    DAM_INDOOR_STATION = 1001,
};

// Sub-type of a door station.
enum DoorStationSubType : std::int32_t {};

namespace Device {

// How a device is reached.
enum AccessProtocol : std::int32_t {
    ACCESS_PROTOCOL_ANY = 0,          // in searches: no protocol filter
    ACCESS_PROTOCOL_SDK = 1,          // logged in through the device SDK
    ACCESS_PROTOCOL_OTHER_MAKER = 2,  // no SDK login
};

// Category of a device or server as the server lists it (a resource type
// code for devices).
enum DeviceCategory : std::int32_t {
    DEVICE_CATEGORY_STORAGE_DEFAULT = 20002,  // default of a storage-server description
};

}  // namespace Device

namespace EncDevice {

enum EncodeDeviceClass : std::int32_t {
    ENCODE_DEVICE_CLASS_ANY = -1,
};

enum DeviceSubType : std::int32_t {
    DEVICE_SUB_TYPE_ANY = 0,
};

}  // namespace EncDevice

namespace Stream {

// Stream protocol of a channel or a stream-media server, as the server sends it.
enum ProtocolType : std::int32_t {
    PROTOCOL_TYPE_DEFAULT = 0,
};

}  // namespace Stream

// Channel type of a camera, as the server sends it; -1 when unknown.
enum CameraType : std::int32_t {
    CAMERA_TYPE_UNKNOWN = -1,
};

namespace AlarmInputStatus {

// Kind of alarm input, as the server sends it.
enum AlarmInputSubType : std::int32_t {
    ALARM_INPUT_SUB_TYPE_DEFAULT = 0,
};

}  // namespace AlarmInputStatus

}  // namespace Inventory
