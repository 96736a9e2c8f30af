#pragma once
// The notices of the system configuration manager and the interface through
// which the other plug-ins receive them (on the notification loop). A notice
// says only which setting changed; observers read the new value through the
// manager's getter when the notice reaches them.

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// Which setting changed. The numbers are part of the interface with the
// other plug-ins.
struct PMXSystermConfigManagerStates {
    enum State : std::int32_t {
        STATE_NONE = 0,
        DEVICE_ACCESS_TYPE_CHANGED = 1,
        WEEK_CONFIG_CHANGED = 2,
        PMX_CYCLE_ENABLE_CHANGED = 3,
        TEMPERATURE_UNIT_CHANGED = 4,
        MASK_CONFIG_CHANGED = 5,
        GIS_CONFIG_CHANGED = 6,
        PMX_GIS_MAP_CONFIG_CHANGED = 7,
    };
};

struct PMXSystermConfigManagerObserverParam : PMXSystermConfigManagerStates {
    State enum_state_ = STATE_NONE;
    Wren::Base::Error::ErrorCode error_code_;  // never an error in this manager's notices
    std::uint32_t id_workstation_ = 0;         // always the central site
};

class CPMXSystermConfigManagerObserverParam : public CWrapperRecord<PMXSystermConfigManagerObserverParam>,
                                              public PMXSystermConfigManagerStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enum_state_)
    INVENTORY_RECORD_FIELD(error_code_)
    INVENTORY_RECORD_FIELD(id_workstation_)
};

class CPMXSystermConfigManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CPMXSystermConfigManagerObserverParam>;

    virtual void UpdatePMXSystermConfigManagerState(const Param& param) = 0;

protected:
    ~CPMXSystermConfigManagerObserver() = default;
};

}  // namespace Inventory
