#pragma once
// Records and requests of the logical resources fetched from the server:
// sites and areas.
//
// Each result class is constructed empty and offers its request as a static
// member taking the result by reference; a request runs synchronously on the
// caller's thread and reports failure through false and the result's
// error_code.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsAreaList.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/LoginParam.h"
#include "Resource/Entity/Logical/AreaStruct.h"
#include "Resource/Entity/Logical/CameraStruct.h"
#include "WrenBase/Error.h"

namespace Inventory {

// --- Sites -------------------------------------------------------------------

// One site as the site list reports it.
struct WorkStationStruct {
    ID workstation_id = INVALID_ID;  // 0 is the central site
    std::string guid;
    LoginParam login_param;
    std::string workstation_name;
    std::vector<unsigned int> permission;  // the user's permission codes on the site
    std::int32_t time_zones = -1;
    std::string soft_version;
    bool b_online = false;

    WorkStationStruct() = default;
    // Note the order: time zones before permissions.
    WorkStationStruct(ID workstationId, std::string guidText, LoginParam login, std::string name,
                      std::int32_t timeZones, std::vector<unsigned int> permissions, std::string softVersion,
                      bool online);
};

struct CmsStation : WorkStationStruct {
    std::int32_t method = RECORD_METHOD_ADD;
};

// Resource changes reported for remote sites, per site.
class CmsRemoteSiteResourceList {
public:
    CmsRemoteSiteResourceList();

    // Remote sites report their changes through their own downloads: this
    // sends nothing, leaves `list` as it is and returns true.
    static bool GetCmsRemoteSiteResourceList(CmsRemoteSiteResourceList& list);

    std::map<ID, std::vector<CmsArea>> area_list;
    // Each camera record's method: 0 new, 1 changed, 2 deleted.
    std::map<ID, std::vector<CameraStruct>> camera_list;
    Wren::Base::Error::ErrorCode error_code;
    std::map<ID, std::vector<TopAreaStruct>> top_area_list;
    std::vector<ID> human_attribute_ids;
    std::vector<ID> face_attribute_ids;
    // The cameras that await their attributes, by camera key.
    std::map<unsigned int, CameraStruct> camera_map;
};

class CmsStationList {
public:
    static constexpr const char* kSitesPath = "/OPCAL/Hornbeam/Platform/V0/RSM/Sites";
    static constexpr unsigned int kTimeoutMs = 60000;

    // The sites changed since `clientVersion` (-1: every site), from the
    // central server, in one request. False when the send fails, the answer
    // is empty or the server reports an error (in error_code).
    static bool GetCmsStationList(CmsStationList& list, int clientVersion);

    // Appends the sites of one answer body to `list` and reads its envelope
    // into error_code. False, with nothing appended, for an error envelope
    // (a body that is not JSON reads as one). Missing fields take defaults:
    // integers -1 (a port of -1 wraps to 65535), texts empty, Method 0.
    static bool ParseRawStationData(CmsStationList& list, const std::string& raw);

    std::vector<CmsStation> station_list;
    Wren::Base::Error::ErrorCode error_code;
    CmsRemoteSiteResourceList remote_site_resource;
};

}  // namespace Inventory
