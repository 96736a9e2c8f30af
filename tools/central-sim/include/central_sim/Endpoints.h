#pragma once
// The endpoint families the server answers, each registered into a router.
// A family is one source file with one Register function; a new endpoint is
// one CRouter::Add whose handler uses the paging helpers of Paging.h.

#include "central_sim/Router.h"

namespace CentralSim {

namespace Paths {
// The project's own exchanges (docs/standin-protocol.md).
constexpr const char* kLogin = "/OPCAL/Hornbeam/StandIn/V0/Login";
constexpr const char* kResourceChanges = "/OPCAL/Hornbeam/StandIn/V0/ResourceChanges";
// Areas.
constexpr const char* kAreas = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
constexpr const char* kAreaById = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas/{areaId}";
constexpr const char* kAreaCustomFields = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Area/CustomFields";
// Sites.
constexpr const char* kSites = "/OPCAL/Hornbeam/Platform/V0/RSM/Sites";
// Element lists and camera attributes.
constexpr const char* kElements = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
constexpr const char* kThirdPartyElements = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements";
constexpr const char* kFaceCaptureAttribute = "/OPCAL/Hornbeam/AI/V1/CameraElements/FaceCaptureAttribute";
constexpr const char* kHumanAttribute = "/OPCAL/Hornbeam/AI/V0/CameraElements/HumanAttribute";
// NVR sub-system login tokens.
constexpr const char* kNvrSubSystemToken = "/OPCAL/Hornbeam/Platform/V0/SAM/NVRSubSystem/Token";
// Persons.
constexpr const char* kPersons = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons";
constexpr const char* kPersonById = "/OPCAL/Hornbeam/Platform/V1/PersonCredential/Persons/{personId}";
constexpr const char* kPersonCode = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/Persons/PersonCode";
constexpr const char* kFaceMatchPersonCode = "/OPCAL/Hornbeam/AI/V1/FaceMatchGroup/PersonCode";
constexpr const char* kPersonCustomFields = "/OPCAL/Hornbeam/Platform/V0/PersonCredential/CustomFields";
// The status poll.
constexpr const char* kResourceStatusVersion = "/OPCAL/Hornbeam/Platform/V0/LogicalResource/Status/ResourceVersion";
}  // namespace Paths

// Login and "what changed since a version".
void RegisterStandInEndpoints(CRouter& router);

// The area list (paged, versioned, filtered by site, parent, depth, name and
// element types), the area by id and the area custom-field definitions.
void RegisterAreaEndpoints(CRouter& router);

// The site list (versioned, not paged): every site with its listener's
// "Address" and "Port", login mode, permissions, state and "Method".
void RegisterSiteEndpoints(CRouter& router);

// Users (paged), views, view groups and favourites (whole, versioned), from
// the model's records of these codes; a favourite's "Type" 0 is the user's
// own, 1 one shared with the user.
namespace UserViewRecordTypes {
constexpr int kUser = 16900;
constexpr int kView = 16000;
constexpr int kViewGroup = 16001;
constexpr int kFavorite = 1100;
}  // namespace UserViewRecordTypes
void RegisterUserViewEndpoints(CRouter& router);

// Every element list from one table (paged, versioned, filtered by site,
// area and depth, device, device types, extra ids, name and online state),
// and the face and human attributes of cameras. See ElementEndpoints.cpp.
void RegisterElementEndpoints(CRouter& router);

// Element details of other modules than the element list: the radar details
// (zones and alarm lines kept in each radar record). See
// ElementDetailEndpoints.cpp.
void RegisterElementDetailEndpoints(CRouter& router);

// The element search (elements, areas, e-maps, third-party elements, each
// hit with its area path), beside the lists that share its paths; registered
// after them. See SearchEndpoints.cpp.
void RegisterSearchEndpoints(CRouter& router);

// The system configuration (system properties, platform switches, week
// schedule, status checks, GIS, water mark), one setting per path; see
// central_sim/ConfigRecords.h.
void RegisterConfigEndpoints(CRouter& router);

// The project's own resource-change report of the answering site (its areas
// with counts and cameras, cameras outside them, top areas), at
// "/OPCAL/Hornbeam/StandIn/V0/RemoteResourceChanges". See RemoteChangeEndpoints.cpp.
void RegisterRemoteChangeEndpoints(CRouter& router);

// E-maps (versioned list, whole-site list), hot spots, camera serial numbers
// (versioned, paged, per site) and a camera's fisheye placement; e-maps and
// hot spots refused without control-permission item 10. Registered after the
// search, whose e-map paths it shares. See EmapSerialEndpoints.cpp.
void RegisterEmapSerialEndpoints(CRouter& router);

// Person queues, thermometry presets and VCA rules of cameras, one model
// record per camera and kind under these codes, keyed by the camera's key in
// the answering site. See InCameraEndpoints.cpp.
namespace InCameraRecordTypes {
constexpr int kQueueConfig = 41001;
constexpr int kPointConfig = 41002;
constexpr int kSourceQuery = 41003;
}  // namespace InCameraRecordTypes
void RegisterInCameraEndpoints(CRouter& router);

// Encoding devices (paged, versioned, by category, ids and search criteria;
// one device by id) and the record, intelligent, audit and stream-media
// servers (versioned; audit and stream-media paged; one stream-media server
// by id). See PhysicalEndpoints.cpp.
void RegisterPhysicalEndpoints(CRouter& router);

// The upload of device network detection results, and device wake-up
// (refused for a device without wake-up support). See
// DeviceServiceEndpoints.cpp.
void RegisterDeviceServiceEndpoints(CRouter& router);

// Record settings (paged by TotalNum), deploy-control groups (paged) and
// icons (whole), all versioned. See VideoSettingEndpoints.cpp.
void RegisterVideoSettingEndpoints(CRouter& router);

// Person groups, the person uploads (person, temperature, photo, custom
// fields, face-match links) and the visitor service's groups and visitors,
// from the model's records of the person codes of Model.h. See
// PersonGroupEndpoints.cpp.
void RegisterPersonGroupEndpoints(CRouter& router);

// The person search (paged), one person by id, the proposed person codes
// and the custom person field definitions (paged, no total). See
// PersonEndpoints.cpp.
void RegisterPersonEndpoints(CRouter& router);

// The status poll: the global status version and the online and offline ids
// per type, from the model's status board (central_sim/StatusBoard.h). See
// StatusEndpoints.cpp.
void RegisterStatusEndpoints(CRouter& router);

// The login token and session of an NVR sub-system storage server (a record
// server of "Type" 10), from the "NVRSubSysToken" block of its record. See
// NvrLoginEndpoints.cpp.
void RegisterNvrLoginEndpoints(CRouter& router);

// Every family above.
void RegisterDefaultEndpoints(CRouter& router);

}  // namespace CentralSim
