#include "Download/DownloadConfigObjects.h"

#include "Download/DownloadLog.h"
#include "Download/ListDownloadRow.h"
#include "Keystone/TovikSDKManager.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/PMXSystem/PMXSystermConfigManager.h"
#include "Resource/WorkStation/WorkStationManager.h"

namespace Inventory {
namespace details {

namespace {

CPMXSystermConfigManager& ConfigManager() { return CPMXSystermConfigManager::Instance(); }

}  // namespace

// What the settings share beyond the defaults: their synch objects carry no
// version. They write no failure line of their own (the requests log), the
// water mark excepted.
struct SettingRowBase : ListDownloadRowDefaults {
    static constexpr bool kSynchCarriesVersion = false;
};

template <>
struct ListDownloadRow<CmsGetWeekScheduleConfig> : SettingRowBase {
    static constexpr const char* kDescription = "Week Schedule";
    static bool Request(CmsGetWeekScheduleConfig& result, const NoDownloadParam&, int) {
        return CmsGetWeekScheduleConfig::GetCmsGetWeekScheduleConfig(result);
    }
    static void Apply(const CmsGetWeekScheduleConfig& result, const NoDownloadParam&, int) {
        ConfigManager().SetWeekConfig(result.first_day);
    }
};

template <>
struct ListDownloadRow<CmsGetPMXCycleConfig> : SettingRowBase {
    static constexpr const char* kDescription = "Cycle Check";
    static bool Request(CmsGetPMXCycleConfig& result, const NoDownloadParam&, int) {
        return CmsGetPMXCycleConfig::GetCmsGetPMXCycleConfig(result);
    }
    static void Apply(const CmsGetPMXCycleConfig& result, const NoDownloadParam&, int) {
        ConfigManager().SetPMXCycleEnable(result.b_cycle_enabled);
    }
};

template <>
struct ListDownloadRow<CmsPMXConfigStatus> : SettingRowBase {
    static constexpr const char* kDescription = "PMX Platform Config";
    static bool Request(CmsPMXConfigStatus& result, const NoDownloadParam&, int) {
        return CmsPMXConfigStatus::GetCmsPMXConfigStatus(result);
    }
    static void Apply(const CmsPMXConfigStatus& result, const NoDownloadParam&, int) {
        CWorkStationManager::Instance().SetThirdPartyConfiged(kHostWorkstationID, result.b_third_party_configed, true);
        ConfigManager().TemperatureUnitChange(result.temperature_unit);
        ConfigManager().MaskConfigChange(result.b_mask_enabled);
        ConfigManager().SetIsNeedSecondaryAuth(result.b_need_secondary_auth);
    }
};

template <>
struct ListDownloadRow<IsGisEnable> : SettingRowBase {
    static constexpr const char* kDescription = "Gis Config";
    static bool Request(IsGisEnable& result, const NoDownloadParam&, int) { return IsGisEnable::GetGisConfig(result); }
    static void Apply(const IsGisEnable& result, const NoDownloadParam&, int) {
        ConfigManager().SetGisConfig(result.b_gis_enable);
    }
};

template <>
struct ListDownloadRow<CmsPMXMapConfigStatus> : SettingRowBase {
    static constexpr const char* kDescription = "PMX Map Config";
    static bool Request(CmsPMXMapConfigStatus& result, const NoDownloadParam&, int) {
        return CmsPMXMapConfigStatus::GetCmsPMXMapConfigStatus(result);
    }
    static void Apply(const CmsPMXMapConfigStatus& result, const NoDownloadParam&, int) {
        ConfigManager().SetPMXGisMapConfig(result.b_map_configed);
    }
};

template <>
struct ListDownloadRow<CmsGetWaterMarkConfig> : SettingRowBase {
    static constexpr bool kBaseFlag = true;
    // Applied on the framework's work thread, and reported after the hand-over.
    static constexpr SynchMode kMode = SynchMode::kHandOverThenReport;
    static constexpr const char* kDescription = "Watermark config";
    static bool Request(CmsGetWaterMarkConfig& result, const NoDownloadParam&, int) {
        return CmsGetWaterMarkConfig::GetCmsGetWaterMarkConfig(result);
    }
    static void LogFailure(int, const NoDownloadParam&) {
        DOWNLOAD_LOG_ERROR_AS("DownloadEIT", "Download water mark config failed.");
    }
    static void Apply(const CmsGetWaterMarkConfig& result, const NoDownloadParam&, int) {
        ConfigManager().SetWaterMarkConfig(result.water_mark);
    }
};

// Nothing to apply: the business library keeps the account.
template <>
struct ListDownloadRow<TovikAccountResult> : SettingRowBase {
    static constexpr const char* kDescription = nullptr;
    static bool Request(TovikAccountResult& result, const NoDownloadParam&, int) {
        if (Keystone::CTovikSDKManager::Instance().DownloadTovikAccount()) {
            return true;
        }
        result.error_code = Wren::Base::Error::GetLastError();
        return false;
    }
    static bool MayApply(const TovikAccountResult&) { return false; }
    static void Apply(const TovikAccountResult&, const NoDownloadParam&, int) {}
};

}  // namespace details

template class CListDownloadResource<CmsGetWeekScheduleConfig>;
template class CListDownloadResource<CmsGetPMXCycleConfig>;
template class CListDownloadResource<CmsPMXConfigStatus>;
template class CListDownloadResource<IsGisEnable>;
template class CListDownloadResource<CmsPMXMapConfigStatus>;
template class CListDownloadResource<CmsGetWaterMarkConfig>;
template class CListDownloadResource<details::TovikAccountResult>;

CDownloadWeekScheduleResource::CDownloadWeekScheduleResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CListDownloadResource(owner, {}, clientVersion) {}

CDownloadCycleCheckResource::CDownloadCycleCheckResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CListDownloadResource(owner, {}, clientVersion) {}

CDownloadPMXConfigResource::CDownloadPMXConfigResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CListDownloadResource(owner, {}, clientVersion) {}

CGisConfigDownload::CGisConfigDownload(Keystone::CDownloadResource* owner)
    : CListDownloadResource(owner, {}, kFullDownloadVersion) {}

CDownloadPMXMapConfigResource::CDownloadPMXMapConfigResource(Keystone::CDownloadResource* owner, int clientVersion)
    : CListDownloadResource(owner, {}, clientVersion) {}

CDownloadWaterMarkResource::CDownloadWaterMarkResource(Keystone::CDownloadResource* owner)
    : CListDownloadResource(owner, {}, 0) {}

CDownloadTovikAccountResource::CDownloadTovikAccountResource(Keystone::CDownloadResource* owner)
    : CListDownloadResource(owner, {}, 0) {}

}  // namespace Inventory
