#include "Resource/VideoResource/RecordSettingManage.h"

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <map>

#include "Download/WebServiceComm/CmsRecordSettingList.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/ElementManager.h"
#include "Resource/VideoResource/RecordSetting/PlaybackDefaultSession.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

struct CRecordSettingManage::RecordSettingManageData {
    std::map<ID, SettingPtr> settings;  // by camera element id
    mutable boost::shared_mutex mutex;
};

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

}  // namespace

CRecordSettingManage::CRecordSettingManage() : m_data(std::make_shared<RecordSettingManageData>()) {
    // Last: the first notice may arrive as soon as this returns.
    CElementManager::Instance().AddObserver(this);
}

CRecordSettingManage::~CRecordSettingManage() { CElementManager::Instance().RemoveObserver(this); }

void CRecordSettingManage::UpdateElementManagerState(const CElementManagerObserver::Param& param) {
    if (param->GetVal_enumState() == ElementManagerObserverStates::CAMERA_DELETE) {
        DeleteRecordSettingByCameraID(param->GetVal_element_id());
    }
}

void CRecordSettingManage::InitManager() {}

void CRecordSettingManage::UninitManager() {
    PlaybackDefaultSession::Remove();
    WriteLock lock(m_data->mutex);
    m_data->settings.clear();
}

CRecordSettingManage::SettingPtr CRecordSettingManage::CreateRecordSetting(const RecordSettingStruct& record) {
    if (SettingPtr held = FindRecordSettingByCameraID(record.id_camera_element)) {
        ModifyRecordSettingInfo(record);
        return held;
    }
    auto setting = std::make_shared<CRecordSetting>(record);
    WriteLock lock(m_data->mutex);
    m_data->settings[record.id_camera_element] = setting;
    return setting;
}

bool CRecordSettingManage::ModifyRecordSettingInfo(const RecordSettingStruct& record) {
    auto setting = std::make_shared<CRecordSetting>(record);
    WriteLock lock(m_data->mutex);
    m_data->settings[record.id_camera_element] = std::move(setting);
    return true;
}

CRecordSettingManage::SettingPtr CRecordSettingManage::FindRecordSettingByCameraID(ID cameraId) const {
    SettingPtr setting;
    {
        ReadLock lock(m_data->mutex);
        const auto it = m_data->settings.find(cameraId);
        if (it == m_data->settings.end()) {
            return nullptr;
        }
        setting = it->second;
    }
    INVENTORY_LOG_INFO(
        "get site recordsetting: camera id: %d,  enable main "
        "storage: %d, enable aux storage: %d, enable centrol "
        "storage: %d.",
        static_cast<int>(cameraId), setting->GetVal_is_enable_main() ? 1 : 0, setting->GetVal_is_enable_aux() ? 1 : 0,
        setting->GetVal_is_enable_central() ? 1 : 0);
    NameDeviceStorages(setting, cameraId);
    return setting;
}

void CRecordSettingManage::NameDeviceStorages(const SettingPtr& setting, ID cameraId) const {
    // Looked up without the manager's lock: the element store takes its own.
    const auto camera = CWorkStationManager::Instance().FindCameraElementByID(cameraId);
    if (!camera) {
        return;
    }
    const std::string deviceName = camera->GetDeviceName();
    if (deviceName.empty()) {
        return;
    }
    WriteLock lock(m_data->mutex);
    if (setting->GetVal_is_enable_main() && setting->GetVal_main_storage_media_type() == kDeviceStorageMedia) {
        setting->SetVal_main_record_server_name(deviceName);
    }
    if (setting->GetVal_is_enable_aux() && setting->GetVal_aux_storage_media_type() == kDeviceStorageMedia) {
        setting->SetVal_aux_record_server_name(deviceName);
    }
}

bool CRecordSettingManage::AddRecordSettingByCameraID(const SettingPtr& setting, ID cameraId) {
    if (cameraId == INVALID_ID || !setting) {
        return false;
    }
    WriteLock lock(m_data->mutex);
    m_data->settings[cameraId] = setting;
    return true;
}

bool CRecordSettingManage::DeleteRecordSetting(ID recordSettingId, ID site) {
    INVENTORY_LOG_INFO("delete record setting: record setting id : %d", static_cast<int>(recordSettingId));
    WriteLock lock(m_data->mutex);
    for (auto it = m_data->settings.begin(); it != m_data->settings.end(); ++it) {
        if (it->second->GetVal_id_record_set() == recordSettingId && it->second->GetVal_id_workstation() == site) {
            m_data->settings.erase(it);
            break;
        }
    }
    return true;
}

bool CRecordSettingManage::DeleteRecordSettingByCameraID(ID cameraId) {
    INVENTORY_LOG_INFO("delete record setting, camera id: %d.", static_cast<int>(cameraId));
    if (cameraId == INVALID_ID) {
        return false;
    }
    WriteLock lock(m_data->mutex);
    m_data->settings.erase(cameraId);
    return true;
}

void CRecordSettingManage::DeleteRemoteRecordSettings() {
    INVENTORY_LOG_INFO("delete remote record setting");
    WriteLock lock(m_data->mutex);
    for (auto it = m_data->settings.begin(); it != m_data->settings.end();) {
        it = it->second->GetVal_id_workstation() != kHostWorkstationID ? m_data->settings.erase(it) : std::next(it);
    }
}

bool CRecordSettingManage::GetPlayBackRecordSetting(std::vector<SettingPtr>& list, Wren::Base::Error::ErrorCode& error,
                                                    const std::shared_ptr<CRecordSettingQueryParam>& query) {
    if (!query) {
        return false;
    }
    CmsRecordSettingList result;
    if (!CmsRecordSettingList::GetPlayBackRecordSetting(result, *query->GetDataPtr())) {
        error = result.error_code;
        return false;
    }
    for (const RecordSettingStruct& record : result.record_settings) {
        list.push_back(std::make_shared<CRecordSetting>(record));
        CreateRecordSetting(record);
    }
    return true;
}

void CRecordSettingManage::InsertPlaybackDefaultMediaSettingToDB(
    const std::shared_ptr<CPlaybackDefaultMediaSetting>& setting) {
    if (!setting) {
        return;
    }
    const PlaybackDefaultMediaSetting row = *setting->GetDataPtr();
    PlaybackDefaultMediaSetting scratch;
    if (PlaybackDefaultSession::Query(scratch, row.camera_element_guid)) {
        PlaybackDefaultSession::Update(row);
    } else {
        PlaybackDefaultSession::Insert(row);
    }
}

bool CRecordSettingManage::FindPlaybackDefaultMediaSettingByGuid(std::shared_ptr<CPlaybackDefaultMediaSetting>& setting,
                                                                 const std::string& guid) {
    return setting && PlaybackDefaultSession::Query(*setting->GetDataPtr(), guid);
}

std::size_t CRecordSettingManage::Count() const {
    ReadLock lock(m_data->mutex);
    return m_data->settings.size();
}

}  // namespace Inventory
