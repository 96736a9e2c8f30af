#pragma once
// CPMXSystermConfigManager: the management service's system-wide settings
// (week schedule, status checks, temperature unit, masks, GIS, water mark).
// UninitManager, at stop, resets the water mark; the other settings keep
// their values.

#include "WrenBase/Singleton.h"

namespace Inventory {

class CPMXSystermConfigManager : public Wren::Base::CSingleton<CPMXSystermConfigManager> {
public:
    void UninitManager();

private:
    friend class Wren::Base::CSingleton<CPMXSystermConfigManager>;
    CPMXSystermConfigManager() = default;
    virtual ~CPMXSystermConfigManager() = default;
};

}  // namespace Inventory
