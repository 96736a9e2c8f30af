#pragma once
// The notices of the work-station manager and the interface through which the
// other plug-ins receive them (on the notification loop).

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Observer.h"

namespace Inventory {

class CWorkStationManagerObserverParma;

struct WorkStationManagerObserverParma {
    enum State : std::int32_t {
        WORKSTATION_ADD = 0,
        WORKSTATION_DELETE = 1,
        THIRD_PARTY_CONFIG_CHANGE = 4,
        AREA_UPDATE_FINISH = 5,
        ALL_PLUGINS_UPDATE_RESOURCE_FINISH = 6,
    };

    State enum_state = WORKSTATION_ADD;
    ID workstation_id = INVALID_ID;
    bool b_final_config_ = false;
    bool b_config_changed_ = false;
    std::string other_info;
};

class CWorkStationManagerObserverParma : public CWrapperRecord<WorkStationManagerObserverParma> {
public:
    using State = WorkStationManagerObserverParma::State;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(enum_state)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(b_final_config_)
    INVENTORY_RECORD_FIELD(b_config_changed_)
    INVENTORY_RECORD_FIELD(other_info)
};

class CWorkStationManagerObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CWorkStationManagerObserverParma>;

    virtual void UpdateWorkStationManagerState(const Param& param) = 0;

protected:
    ~CWorkStationManagerObserver() = default;
};

}  // namespace Inventory
