#pragma once
// CPMXSystermConfigManager: the management service's system-wide settings
// that the client must know (device access type, first day of the week,
// status-check cycles, temperature unit, mask detection, GIS, GIS map,
// secondary authentication), the water mark, and the way to the cloud
// account.
//
// The download engine writes the settings after each successful request and
// the update loop writes the user-preference changes; the other plug-ins read
// them from any thread and observe the changes. Each setting is one atomic
// value, so a read never sees a half-written one, and the stored water mark
// is swapped under a short lock. A setter that changes a setting queues a
// notice naming it and returns at once; setting a value to what it already
// is queues nothing (the device access type excepted, which always
// notifies). No notice carries the value: observers read it through the
// getter when the notice reaches them.
//
// UninitManager, at stop, resets the water mark; the other settings keep
// their values.

#include <atomic>
#include <memory>
#include <mutex>

#include "Keystone/TovikAccount.h"
#include "Resource/PMXSystem/PMXSystermConfigManagerObserver.h"
#include "Resource/PMXSystem/SystemConfigTypes.h"
#include "Resource/PMXSystem/WaterMark.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

// The settings as the server last reported them; the start values hold until
// the first download.
struct PMXSystermConfigManagerData {
    std::atomic<DeviceAccessTypeConfig::DeviceAccessType> device_access_type{
        DeviceAccessTypeConfig::DEVICE_ACCESS_TYPE_UNSET};
    std::atomic<SystemConfig::WeekScheduleConfig> week_first_day{SystemConfig::WEEK_FIRST_DAY_UNSET};
    std::atomic<bool> pmx_cycle_enabled{false};  // all ten status-check switches on
    std::atomic<int> temperature_unit{0};        // the server's "TemperatureLevel"
    std::atomic<bool> mask_enabled{false};
    std::atomic<bool> gis_enabled{false};
    std::atomic<bool> gis_map_configed{false};
    std::atomic<bool> need_secondary_auth{false};

    mutable std::mutex water_mark_mutex;
    CWaterMark water_mark;  // guarded by water_mark_mutex (the handle, not the record)
};

class CPMXSystermConfigManager
    : public Wren::Base::CSingleton<CPMXSystermConfigManager>,
      public Wren::Base::CObserverableWrap<CPMXSystermConfigManager, CPMXSystermConfigManagerObserver>,
      private Wren::Base::CNonThreadSafe {
public:
    using State = PMXSystermConfigManagerStates::State;

    // Replaces the stored water mark by a new default one.
    void UninitManager();

    // Stored without comparing; notice DEVICE_ACCESS_TYPE_CHANGED every time.
    void SetDeviceAcessType(const DeviceAccessTypeConfig::DeviceAccessType& type);
    DeviceAccessTypeConfig::DeviceAccessType GetDeviceAcessType() const;
    // Notice WEEK_CONFIG_CHANGED when the first day changes.
    void SetWeekConfig(SystemConfig::WeekScheduleConfig firstDay);
    SystemConfig::WeekScheduleConfig GetWeekConfig() const;
    // Notice PMX_CYCLE_ENABLE_CHANGED when the switch changes.
    void SetPMXCycleEnable(bool enabled);
    bool GetPMXCycleEnable() const;
    // Notice TEMPERATURE_UNIT_CHANGED when the unit changes.
    void TemperatureUnitChange(int unit);
    int GetTemperatureUnit() const;
    // Notice MASK_CONFIG_CHANGED when the switch changes.
    void MaskConfigChange(bool enabled);
    bool GetMaskConfig() const;
    // Notice GIS_CONFIG_CHANGED when the switch changes.
    void SetGisConfig(bool enabled);
    bool GetGisConfig() const;
    // Notice PMX_GIS_MAP_CONFIG_CHANGED when the flag changes.
    void SetPMXGisMapConfig(bool configured);
    bool GetPMXGisMapConfig() const;
    // Stored without a notice.
    void SetIsNeedSecondaryAuth(bool needed);
    bool IsNeedSecondaryAuth() const;

    // The stored water mark now shares the record of `waterMark`: later
    // changes through either handle show in both. No notice.
    void SetWaterMarkConfig(const CWaterMark& waterMark);
    // Client type 0: a handle sharing the stored record. Any other client
    // type: the water mark fetched from the server now, on the caller's
    // thread (the default one, logged, when that fails); the stored one is
    // neither read nor changed then.
    CWaterMark GetWaterMarkConfig() const;

    // The cloud account the business library holds; `out` is left empty
    // when there is none.
    void GetTovikAccount(std::shared_ptr<Keystone::CTovikAccount>& out) const;
    // Makes `account` (empty: none) the account the business library holds,
    // as a download of it would. For hosts and tests that supply the account
    // themselves; the download engine goes through CDownloadTovikAccountResource.
    void SetTovikAccount(const std::shared_ptr<Keystone::CTovikAccount>& account);

    // Runs on the notification loop.
    void NotifyObserversEIT(const CPMXSystermConfigManagerObserver::Param& param);

private:
    friend class Wren::Base::CSingleton<CPMXSystermConfigManager>;
    CPMXSystermConfigManager();
    virtual ~CPMXSystermConfigManager();

    // Stores `value` and queues notice `state` when it differs from the held
    // one. The exchange makes two racing equal writes queue one notice.
    template <typename T>
    void StoreOnChange(std::atomic<T>& field, T value, State state) {
        if (field.exchange(value) != value) {
            QueueNotice(state);
        }
    }
    void QueueNotice(State state);

    const std::shared_ptr<PMXSystermConfigManagerData> m_data;
};

}  // namespace Inventory
