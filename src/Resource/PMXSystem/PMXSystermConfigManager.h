#pragma once
// CPMXSystermConfigManager: the management service's system-wide settings
// (week schedule, status checks, temperature unit, masks, GIS, water mark).
// UninitManager, at stop, resets the water mark; the other settings keep
// their values.

#include <memory>
#include <mutex>

#include "Keystone/TovikAccount.h"
#include "WrenBase/Singleton.h"

namespace Inventory {

class CPMXSystermConfigManager : public Wren::Base::CSingleton<CPMXSystermConfigManager> {
public:
    void UninitManager();

    // The cloud account held in the system configuration; `out` is left
    // empty when there is none.
    void GetTovikAccount(std::shared_ptr<Keystone::CTovikAccount>& out) const;
    // Stores the downloaded account (empty: none).
    void SetTovikAccount(std::shared_ptr<Keystone::CTovikAccount> account);

private:
    friend class Wren::Base::CSingleton<CPMXSystermConfigManager>;
    CPMXSystermConfigManager() = default;
    virtual ~CPMXSystermConfigManager() = default;

    mutable std::mutex m_accountMutex;
    std::shared_ptr<Keystone::CTovikAccount> m_tovikAccount;
};

}  // namespace Inventory
