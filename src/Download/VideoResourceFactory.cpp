#include "Download/VideoResourceFactory.h"

#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Resource/PMXSystem/DeployControlGroupManage.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "WrenBase/Log.h"

namespace Inventory {

bool CRecordSettingFactory::CreateRecordSettingFromRawData(const CmsRecordSettingList* list) {
    if (list == nullptr) {
        return true;
    }
    CRecordSettingManage& manager = CRecordSettingManage::Instance();
    for (const RecordSettingStruct& record : list->record_settings) {
        INVENTORY_LOG_INFO_NARROW(
            "Method %d RecordSetting [element_id: %d], camera id: %d,  enable main "
            "storage: %d, enable aux storage: "
            "%d, enable centrol storage: %d.",
            record.method, static_cast<int>(record.id_record_set), static_cast<int>(record.id_camera_element),
            record.is_enable_main ? 1 : 0, record.is_enable_aux ? 1 : 0, record.is_enable_central ? 1 : 0);
        switch (record.method) {
            case RECORD_METHOD_ADD:
                manager.CreateRecordSetting(record);
                break;
            case RECORD_METHOD_MODIFY:
                manager.ModifyRecordSettingInfo(record);
                break;
            case RECORD_METHOD_DELETE:
                manager.DeleteRecordSetting(record.id_record_set, kHostWorkstationID);
                break;
            default:
                break;
        }
    }
    return true;
}

bool CDeployControlGroupFactory::CreateDeployControlGroupFromRawData(const CmsDeployControlGroupList* list) {
    if (list == nullptr) {
        return true;
    }
    CDeployControlGroupManage& manager = CDeployControlGroupManage::Instance();
    for (const DeployControlGroupStruct& record : list->groups) {
        switch (record.method) {
            case RECORD_METHOD_ADD:
                manager.AddDeployControlGroup(record);
                break;
            case RECORD_METHOD_MODIFY:
                if (const auto group = manager.FindDeployControlGroupByID(record.group_id)) {
                    group->ModifyInfo(record);
                }
                break;
            case RECORD_METHOD_DELETE:
                manager.DeleteDeployControlGroup(record.group_id);
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace Inventory
