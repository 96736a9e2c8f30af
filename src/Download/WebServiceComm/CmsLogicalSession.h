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

    std::map<ID, std::vector<CmsArea>> area_list;
    Wren::Base::Error::ErrorCode error_code;
    std::map<ID, std::vector<TopAreaStruct>> top_area_list;
    std::vector<ID> human_attribute_ids;
    std::vector<ID> face_attribute_ids;
};

class CmsStationList {
public:
    // The sites changed since `clientVersion` (-1: every site), from the
    // central server.
    static bool GetCmsStationList(CmsStationList& list, int clientVersion);

    std::vector<CmsStation> station_list;
    Wren::Base::Error::ErrorCode error_code;
    CmsRemoteSiteResourceList remote_site_resource;
};

}  // namespace Inventory
