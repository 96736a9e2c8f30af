#include "Resource/PMXSystem/PMXSystermConfigManager.h"

#include "Download/WebServiceComm/CmsWaterMarkConfig.h"
#include "Keystone/TovikSDKManager.h"
#include "Keystone/UserCommonManager.h"
#include "WrenBase/Log.h"

namespace Inventory {

CPMXSystermConfigManager::CPMXSystermConfigManager() : m_data(std::make_shared<PMXSystermConfigManagerData>()) {}

CPMXSystermConfigManager::~CPMXSystermConfigManager() {
    // Deliver what is queued, with a bound (the loop may be gone at exit),
    // then make sure nothing queued runs on a destroyed manager.
    WaitForPendingNotices();
    RevokeNotices();
}

void CPMXSystermConfigManager::UninitManager() { SetWaterMarkConfig(CWaterMark()); }

void CPMXSystermConfigManager::SetDeviceAcessType(const DeviceAccessTypeConfig::DeviceAccessType& type) {
    m_data->device_access_type.store(type);
    QueueNotice(State::DEVICE_ACCESS_TYPE_CHANGED);
}

DeviceAccessTypeConfig::DeviceAccessType CPMXSystermConfigManager::GetDeviceAcessType() const {
    return m_data->device_access_type.load();
}

void CPMXSystermConfigManager::SetWeekConfig(SystemConfig::WeekScheduleConfig firstDay) {
    StoreOnChange(m_data->week_first_day, firstDay, State::WEEK_CONFIG_CHANGED);
}

SystemConfig::WeekScheduleConfig CPMXSystermConfigManager::GetWeekConfig() const {
    return m_data->week_first_day.load();
}

void CPMXSystermConfigManager::SetPMXCycleEnable(bool enabled) {
    StoreOnChange(m_data->pmx_cycle_enabled, enabled, State::PMX_CYCLE_ENABLE_CHANGED);
}

bool CPMXSystermConfigManager::GetPMXCycleEnable() const { return m_data->pmx_cycle_enabled.load(); }

void CPMXSystermConfigManager::TemperatureUnitChange(int unit) {
    StoreOnChange(m_data->temperature_unit, unit, State::TEMPERATURE_UNIT_CHANGED);
}

int CPMXSystermConfigManager::GetTemperatureUnit() const { return m_data->temperature_unit.load(); }

void CPMXSystermConfigManager::MaskConfigChange(bool enabled) {
    StoreOnChange(m_data->mask_enabled, enabled, State::MASK_CONFIG_CHANGED);
}

bool CPMXSystermConfigManager::GetMaskConfig() const { return m_data->mask_enabled.load(); }

void CPMXSystermConfigManager::SetGisConfig(bool enabled) {
    StoreOnChange(m_data->gis_enabled, enabled, State::GIS_CONFIG_CHANGED);
}

bool CPMXSystermConfigManager::GetGisConfig() const { return m_data->gis_enabled.load(); }

void CPMXSystermConfigManager::SetPMXGisMapConfig(bool configured) {
    StoreOnChange(m_data->gis_map_configed, configured, State::PMX_GIS_MAP_CONFIG_CHANGED);
}

bool CPMXSystermConfigManager::GetPMXGisMapConfig() const { return m_data->gis_map_configed.load(); }

void CPMXSystermConfigManager::SetIsNeedSecondaryAuth(bool needed) { m_data->need_secondary_auth.store(needed); }

bool CPMXSystermConfigManager::IsNeedSecondaryAuth() const { return m_data->need_secondary_auth.load(); }

void CPMXSystermConfigManager::SetWaterMarkConfig(const CWaterMark& waterMark) {
    std::lock_guard<std::mutex> lock(m_data->water_mark_mutex);
    m_data->water_mark = waterMark;
}

CWaterMark CPMXSystermConfigManager::GetWaterMarkConfig() const {
    if (Keystone::CUserCommonManager::Instance().GetClientType() == 0) {
        std::lock_guard<std::mutex> lock(m_data->water_mark_mutex);
        return m_data->water_mark;
    }
    CmsGetWaterMarkConfig fetched;
    if (!CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(fetched)) {
        INVENTORY_LOG_ERROR("Download water mark config failed.");
    }
    return fetched.water_mark;
}

void CPMXSystermConfigManager::GetTovikAccount(std::shared_ptr<Keystone::CTovikAccount>& out) const {
    Keystone::CTovikSDKManager::Instance().GetTovikAccount(out);
}

void CPMXSystermConfigManager::SetTovikAccount(const std::shared_ptr<Keystone::CTovikAccount>& account) {
    Keystone::CTovikSDKManager& tovik = Keystone::CTovikSDKManager::Instance();
    tovik.SetServerAccount(account);
    tovik.DownloadTovikAccount();
}

void CPMXSystermConfigManager::NotifyObserversEIT(const CPMXSystermConfigManagerObserver::Param& param) {
    Notify(&CPMXSystermConfigManagerObserver::UpdatePMXSystermConfigManagerState, param);
}

void CPMXSystermConfigManager::QueueNotice(State state) {
    PMXSystermConfigManagerObserverParam notice;
    notice.enum_state_ = state;
    AddToNotifyQueue(std::make_shared<CPMXSystermConfigManagerObserverParam>(notice));
}

}  // namespace Inventory
