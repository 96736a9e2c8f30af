#pragma once
// The notices of one site (work station) and the interface through which the
// other plug-ins receive them (on the notification loop).

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct WorkStationObserverParam {
    enum State : std::int32_t {
        NONE = 0,
        AREA_CREATE = 1,            // a root area was created: area_id
        AREA_DELETE = 2,            // a root area was deleted: area_id
        NAME_CHANGE = 3,            // workstation_name is the new name
        NETWORK_STATUS_CHANGE = 4,  // read the new state with CWorkStation::IsOnline
        TOP_AREA_CHANGE = 5,        // the site's top-area list was replaced
    };

    ID workstation_id = INVALID_ID;
    State enum_state = NONE;
    ID area_id = INVALID_ID;
    std::string workstation_name;
};

class CWorkStationObserverParam : public CWrapperRecord<WorkStationObserverParam> {
public:
    using State = WorkStationObserverParam::State;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(enum_state)
    INVENTORY_RECORD_FIELD(area_id)
    INVENTORY_RECORD_FIELD(workstation_name)
};

class CWorkStationObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CWorkStationObserverParam>;

    virtual void UpdateWorkStationState(const Param& param) = 0;

protected:
    ~CWorkStationObserver() = default;
};

}  // namespace Inventory
