#include "Download/DownloadConfigObjects.h"

#include "Download/DownloadLog.h"
#include "Keystone/TovikSDKManager.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {
namespace details {

namespace {

CPMXSystermConfigManager& ConfigManager() { return CPMXSystermConfigManager::Instance(); }

// The settings downloads write no failure line of their own (the requests
// log), the water mark excepted.
struct QuietSettingRow {
    static constexpr bool kBaseFlag = false;
    static constexpr bool kOnWorkThread = false;
    template <typename Result>
    static void LogFailure(const Result&) {}
};

}  // namespace

template <>
struct SettingDownloadRow<CmsGetWeekScheduleConfig> : QuietSettingRow {
    static constexpr const char* kDescription = "Week Schedule";
    static bool Request(CmsGetWeekScheduleConfig& result, int) {
        return CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(result);
    }
    static void Apply(const CmsGetWeekScheduleConfig& result) { ConfigManager().SetWeekConfig(result.first_day); }
};

template <>
struct SettingDownloadRow<CmsGetPMXCycleConfig> : QuietSettingRow {
    static constexpr const char* kDescription = "Cycle Check";
    static bool Request(CmsGetPMXCycleConfig& result, int) {
        return CmsGetPMXCycleConfig::GetCmsGetPMXCycleConfig(result);
    }
    static void Apply(const CmsGetPMXCycleConfig& result) { ConfigManager().SetPMXCycleEnable(result.b_cycle_enabled); }
};

template <>
struct SettingDownloadRow<CmsPMXConfigStatus> : QuietSettingRow {
    static constexpr const char* kDescription = "PMX Platform Config";
    static bool Request(CmsPMXConfigStatus& result, int) { return CmsPMXConfigStatus::GetCmsPMXConfigStatus(result); }
    static void Apply(const CmsPMXConfigStatus& result) {
        CWorkStationManager::Instance().SetThirdPartyConfiged(kHostWorkstationID, result.b_third_party_configed, true);
        ConfigManager().TemperatureUnitChange(result.temperature_unit);
        ConfigManager().MaskConfigChange(result.b_mask_enabled);
        ConfigManager().SetIsNeedSecondaryAuth(result.b_need_secondary_auth);
    }
};

template <>
struct SettingDownloadRow<IsGisEnable> : QuietSettingRow {
    static constexpr const char* kDescription = "Gis Config";
    static bool Request(IsGisEnable& result, int) { return IsGisEnable::GetGisConfig(result); }
    static void Apply(const IsGisEnable& result) { ConfigManager().SetGisConfig(result.b_gis_enable); }
};

template <>
struct SettingDownloadRow<CmsPMXMapConfigStatus> : QuietSettingRow {
    static constexpr const char* kDescription = "PMX Map Config";
    static bool Request(CmsPMXMapConfigStatus& result, int) {
        return CmsPMXMapConfigStatus::GetCmsPMXMapConfigStatus(result);
    }
    static void Apply(const CmsPMXMapConfigStatus& result) {
        ConfigManager().SetPMXGisMapConfig(result.b_map_configed);
    }
};

template <>
struct SettingDownloadRow<CmsGetWaterMarkConfig> {
    static constexpr bool kBaseFlag = true;
    static constexpr bool kOnWorkThread = true;
    static constexpr const char* kDescription = "Watermark config";
    static bool Request(CmsGetWaterMarkConfig& result, int) {
        return CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(result);
    }
    static void LogFailure(const CmsGetWaterMarkConfig&) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT", "Download water mark config failed.");
    }
    static void Apply(const CmsGetWaterMarkConfig& result) { ConfigManager().SetWaterMarkConfig(result.water_mark); }
};

}  // namespace details

template class CSettingDownloadResource<CmsGetWeekScheduleConfig>;
template class CSettingDownloadResource<CmsGetPMXCycleConfig>;
template class CSettingDownloadResource<CmsPMXConfigStatus>;
template class CSettingDownloadResource<IsGisEnable>;
template class CSettingDownloadResource<CmsPMXMapConfigStatus>;
template class CSettingDownloadResource<CmsGetWaterMarkConfig>;

CDownloadWeekScheduleResource::CDownloadWeekScheduleResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CSettingDownloadResource(owner, clientVersion) {}

CDownloadCycleCheckResource::CDownloadCycleCheckResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CSettingDownloadResource(owner, clientVersion) {}

CDownloadPMXConfigResource::CDownloadPMXConfigResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CSettingDownloadResource(owner, clientVersion) {}

CGisConfigDownload::CGisConfigDownload(Keystone::CDownloadResource* owner)
    : CSettingDownloadResource(owner, kFullDownloadVersion) {}

CDownloadPMXMapConfigResource::CDownloadPMXMapConfigResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CSettingDownloadResource(owner, clientVersion) {}

CDownloadWaterMarkResource::CDownloadWaterMarkResource(Keystone::CDownloadResource* owner)
    : CSettingDownloadResource(owner, 0) {}

// ---- Cloud account ----------------------------------------------------------

CDownloadTovikAccountResource::CDownloadTovikAccountResource(Keystone::CDownloadResource* owner)
    : CDownloadResourceObject(owner, 0, false) {}

CDownloadTovikAccountResource::~CDownloadTovikAccountResource() = default;

void CDownloadTovikAccountResource::DownloadEIT() {
    Wren::Base::Error::ErrorCode error;
    if (!Keystone::CTovikSDKManager::Instance().DownloadTovikAccount()) {
        error = Wren::Base::Error::GetLastError();
        // A failure the library left without an error must not report as
        // success.
        details::MarkRequestOutcome(false, error);
    }
    std::function<void()> callback = GetSynchResultCallback();
    ResultCallback(error);
    auto synch = std::make_shared<CDownloadSynchObject>(std::move(callback));
    synch->ExecInWorkThread();
}

CDownloadTovikAccountResource::CDownloadSynchObject::CDownloadSynchObject(std::function<void()> callback)
    : m_callback(std::move(callback)) {}

CDownloadTovikAccountResource::CDownloadSynchObject::~CDownloadSynchObject() = default;

void CDownloadTovikAccountResource::CDownloadSynchObject::ExecInWorkThread() {
    details::CallSynchCallbackOnce(m_callback);
}

}  // namespace Inventory
