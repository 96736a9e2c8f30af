#pragma once
// The notices of the about-to-delete manager and the interface through which
// the other plug-ins receive them (on the notification loop).

#include <cstdint>
#include <memory>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Observer.h"

namespace Inventory {

struct AboutToDeleteObserverData {
    // Which kind of element became pending.
    enum State : std::int32_t {
        NONE = 0,
        CAMERA_ABOUT_TO_DELETE = 1,
        ALARM_INPUT_ABOUT_TO_DELETE = 2,
        DOOR_ABOUT_TO_DELETE = 4,
        RADAR_ABOUT_TO_DELETE = 6,
        ELEVATOR_ABOUT_TO_DELETE = 7,
        OTHER_ELEMENT_ABOUT_TO_DELETE = 8,
        THIRD_PARTY_ELEMENT_ABOUT_TO_DELETE = 9,
    };

    State state_type = NONE;
    // The other elements' type code (state 8); 0 for every other state.
    comm_method::ResourceType resource_type = comm_method::RESOURCE_NONE;
};

class CAboutToDeleteObserverData : public CWrapperRecord<AboutToDeleteObserverData> {
public:
    using State = AboutToDeleteObserverData::State;
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_ACCESSORS(state_type, GetValstate_type, SetValstate_type)
    INVENTORY_RECORD_ACCESSORS(resource_type, GetResource_type, SetResource_type)
};

class CAboutToDeleteObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CAboutToDeleteObserverData>;

    virtual void UpdateAboutToDeleteState(const Param& param) = 0;

protected:
    ~CAboutToDeleteObserver() = default;
};

}  // namespace Inventory
