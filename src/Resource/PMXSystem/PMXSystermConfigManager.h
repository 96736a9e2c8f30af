#pragma once
// CPMXSystermConfigManager: the management service's system-wide settings
// that the client must know (so far the temperature unit, the mask-detection
// switch and whether users must pass a secondary authentication), and the
// cloud account.
//
// The download engine writes the settings after each successful request and
// the update loop writes the user-preference changes; the other plug-ins read
// them from any thread and observe the changes. Each setting is one atomic
// value, so a read never sees a half-written one. A setter that changes a
// setting queues a notice naming it and returns at once; setting a value to
// what it already is queues nothing.
//
// UninitManager, at stop, resets the water mark; the other settings keep
// their values.

#include <atomic>
#include <memory>
#include <mutex>

#include "Keystone/TovikAccount.h"
#include "Resource/PMXSystem/PMXSystermConfigManagerObserver.h"
#include "WrenBase/NonThreadSafe.h"
#include "WrenBase/Observer.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

// The settings as the server last reported them; the start values hold until
// the first download.
struct PMXSystermConfigManagerData {
    std::atomic<int> temperature_unit{0};  // the server's "TemperatureLevel"
    std::atomic<bool> mask_enabled{false};
    std::atomic<bool> need_secondary_auth{false};
};

class CPMXSystermConfigManager
    : public Wren::Base::CSingleton<CPMXSystermConfigManager>,
      public Wren::Base::CObserverableWrap<CPMXSystermConfigManager, CPMXSystermConfigManagerObserver>,
      private Wren::Base::CNonThreadSafe {
public:
    using State = PMXSystermConfigManagerStates::State;

    void UninitManager();

    // Notice TEMPERATURE_UNIT_CHANGED when the unit changes.
    void TemperatureUnitChange(int unit);
    int GetTemperatureUnit() const;
    // Notice MASK_CONFIG_CHANGED when the switch changes.
    void MaskConfigChange(bool enabled);
    bool GetMaskConfig() const;
    // Stored without a notice.
    void SetIsNeedSecondaryAuth(bool needed);
    bool IsNeedSecondaryAuth() const;

    // The cloud account held in the system configuration; `out` is left
    // empty when there is none.
    void GetTovikAccount(std::shared_ptr<Keystone::CTovikAccount>& out) const;
    // Stores the downloaded account (empty: none).
    void SetTovikAccount(std::shared_ptr<Keystone::CTovikAccount> account);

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

    mutable std::mutex m_accountMutex;
    std::shared_ptr<Keystone::CTovikAccount> m_tovikAccount;
};

}  // namespace Inventory
