#include "Download/ResourceDownloadPlan.h"

#include <memory>

#include "Download/DownloadConfigObjects.h"
#include "Download/DownloadLogicalObjects.h"
#include "Download/DownloadServerObjects.h"
#include "Download/DownloadVideoSettingObjects.h"
#include "Download/WebServiceComm/CmsEmapList.h"

namespace Inventory {
namespace details {
namespace {

using Maker = void (*)(Keystone::DownloadObjectList&, Keystone::CDownloadResource*, int version);

// One code: the plans that download it and how its objects are made.
struct ResourcePlanRowStruct {
    comm_method::ResourceType code;
    bool initial;
    bool change;
    bool allDownloadModeOnly;  // in an initial plan
    Maker make;
};

template <typename Object>
void MakeVersioned(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, int version) {
    list.push_back(std::make_shared<Object>(owner, version));
}

template <typename Object>
void MakeUnversioned(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, int /*version*/) {
    list.push_back(std::make_shared<Object>(owner));
}

void MakeIcons(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, int version) {
    list.push_back(std::make_shared<CDownloadIconResource>(owner, std::vector<std::string>{}, version));
}

void MakeHostHotSpots(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, int version) {
    list.push_back(std::make_shared<CDownloadHotSpotsResource>(owner, kHostWorkstationID, version));
}

// All e-maps of the central site, with sub-areas.
void MakeHostEmaps(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, int version) {
    EmapRequestParam param;
    param.area_id = INVALID_ID;
    param.workstation_id = kHostWorkstationID;
    param.is_include_sub_area = true;
    param.nVersion = version;
    list.push_back(std::make_shared<CDownloadEmapResource>(owner, param));
}

// The GIS switch always comes with the map configuration, in this order.
void MakeGisAndMapConfig(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner, int version) {
    list.push_back(std::make_shared<CGisConfigDownload>(owner));
    list.push_back(std::make_shared<CDownloadPMXMapConfigResource>(owner, version));
}

// Favourites are planned by the initial plan; the change plan gathers them.
constexpr ResourcePlanRowStruct kRows[] = {
    {comm_method::RESOURCE_FAVORITES, true, false, false, &MakeVersioned<CDownloadFavoritesResource>},
    {comm_method::RESOURCE_AREA_CUSTOM_FIELD, true, true, false, &MakeVersioned<CDownloadAreaCustomFieldResource>},
    {comm_method::RESOURCE_RECORD_SERVER, true, true, false, &MakeVersioned<CDownloadRecordServersResource>},
    {comm_method::RESOURCE_STREAM_MEDIA_SERVER, false, true, false, &MakeVersioned<CDownloadSMSResource>},
    {comm_method::RESOURCE_INTELLIGENT_SERVER, true, true, false, &MakeVersioned<CDownloadIntelligentServersResource>},
    {comm_method::RESOURCE_INTELLIGENT_SERVER_CHANGE, false, true, false,
     &MakeVersioned<CDownloadIntelligentServersResource>},
    {comm_method::RESOURCE_EMAP, true, false, false, &MakeHostEmaps},
    {comm_method::RESOURCE_EMAP_CHANGE, false, true, false, &MakeHostEmaps},
    {comm_method::RESOURCE_HOT_SPOT, true, false, true, &MakeHostHotSpots},
    {comm_method::RESOURCE_GIS_CONFIG, false, true, false, &MakeGisAndMapConfig},
    {comm_method::RESOURCE_MAP_CONFIG, true, true, false, &MakeGisAndMapConfig},
    {comm_method::RESOURCE_WORKSTATION_CHANGE, false, true, false, &MakeVersioned<CDownloadStationResource>},
    {comm_method::RESOURCE_SYSTEM_RESOURCE, false, true, false, &MakeUnversioned<CUpdateSystemResource>},
    {comm_method::RESOURCE_PLATFORM_CONFIG, true, false, false, &MakeVersioned<CDownloadPMXConfigResource>},
    {comm_method::RESOURCE_WEEK_SCHEDULE, true, true, false, &MakeVersioned<CDownloadWeekScheduleResource>},
    {comm_method::RESOURCE_ICON, true, true, false, &MakeIcons},
    {comm_method::RESOURCE_CLOUD_ACCOUNT, false, true, false, &MakeUnversioned<CDownloadTovikAccountResource>},
    {comm_method::RESOURCE_WATER_MARK, true, true, false, &MakeUnversioned<CDownloadWaterMarkResource>},
    {comm_method::RESOURCE_CAMERA_SERIAL, false, true, false, &MakeVersioned<CDownloadCameraSerialResource>},
    {comm_method::RESOURCE_VIEW, true, true, false, &MakeVersioned<CDownloadViewResource>},
    {comm_method::RESOURCE_VIEW_GROUP, true, true, false, &MakeVersioned<CDownloadViewGroupResource>},
    {comm_method::RESOURCE_RECORD_SETTING, true, true, true, &MakeVersioned<CDownloadRecordSettingResource>},
    {comm_method::RESOURCE_DEPLOY_CONTROL_GROUP, true, true, false, &MakeVersioned<CDeployControlGroupResource>},
};

}  // namespace

bool IsDeviceCode(comm_method::ResourceType type) {
    return type >= 2000 && type <= 2999 && type != comm_method::RESOURCE_OTHER_ELEMENT_2004;
}

bool AppendResourceDownloadObjects(Keystone::DownloadObjectList& list, Keystone::CDownloadResource* owner,
                                   comm_method::ResourceType code, int version, ResourcePlanKind kind,
                                   bool allDownloadMode) {
    for (const ResourcePlanRowStruct& row : kRows) {
        if (row.code != code) {
            continue;
        }
        const bool planned = kind == ResourcePlanKind::kInitial
                                 ? row.initial && (allDownloadMode || !row.allDownloadModeOnly)
                                 : row.change;
        if (!planned) {
            return false;
        }
        row.make(list, owner, version);
        return true;
    }
    return false;
}

}  // namespace details
}  // namespace Inventory
