#pragma once
// The notices of an area and the interface through which the other plug-ins
// receive them (on the notification loop).

#include <cstdint>
#include <memory>
#include <string>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// What an area notice reports. The numbers are part of the interface with the
// other plug-ins; no other value is sent.
struct AreaObserverStates {
    enum State : std::int32_t {
        CHILD_AREA_ADD = 0,          // id_chlid_node: the child area
        CHILD_AREA_DELETE = 1,       // id_chlid_node: the child area
        CAMERA_ADD = 3,              // id_chlid_node, id_chlid_Type: the element
        CAMERA_DELETE = 4,
        CAMERA_ABILITY_CHANGE = 6,   // id_chlid_node: the camera
        ALARM_INPUT_ADD = 7,
        ALARM_INPUT_DELETE = 8,
        DOOR_ADD = 14,
        DOOR_DELETE = 15,
        OTHER_ELEMENT_ADD = 17,      // types without a state of their own too
        OTHER_ELEMENT_DELETE = 18,
        RADAR_ADD = 19,
        RADAR_DELETE = 20,
        ELEVATOR_ADD = 21,
        ELEVATOR_DELETE = 22,
        EXTERNAL_ELEMENT_ADD = 23,
        EXTERNAL_ELEMENT_DELETE = 24,
        EMAP_ADD = 25,
        EMAP_DELETE = 26,
        AREA_NAME_CHANGE = 31,       // strAreaName: the new name
        RESOURCE_DOWNLOAD_FINISH = 32,  // b_deep_traversal
        RESOURCE_DOWNLOAD_FAIL = 33,    // error_code_
        AREA_INFO_CHANGE = 35,
    };
};

// One area notice. A notice fills only the fields its state needs.
struct AreaObserverParam : AreaObserverStates {
    ID id_workstation = INVALID_ID;  // the area's own notices leave it unset
    ID idArea = INVALID_ID;          // the notifying area
    State enumState = CHILD_AREA_ADD;
    std::string strAreaName;
    ID id_chlid_node = INVALID_ID;   // the child area or element concerned
    comm_method::ResourceType id_chlid_Type = comm_method::RESOURCE_NONE;
    std::uint64_t uIndex = 0;
    bool b_deep_traversal = false;
    Wren::Base::Error::ErrorCode error_code_;
    bool b_relate_map_ = false;

    AreaObserverParam() = default;
    AreaObserverParam(ID area, State state) : idArea(area), enumState(state) {}
    AreaObserverParam(ID area, State state, ID child) : idArea(area), enumState(state), id_chlid_node(child) {}
    AreaObserverParam(ID area, State state, bool deep) : idArea(area), enumState(state), b_deep_traversal(deep) {}
    AreaObserverParam(ID area, State state, const Wren::Base::Error::ErrorCode& error)
        : idArea(area), enumState(state), error_code_(error) {}
};

class CAreaObserverParam : public CWrapperRecord<AreaObserverParam>, public AreaObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id_workstation)
    INVENTORY_RECORD_FIELD(idArea)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strAreaName)
    INVENTORY_RECORD_FIELD(id_chlid_node)
    INVENTORY_RECORD_FIELD(id_chlid_Type)
    INVENTORY_RECORD_FIELD(uIndex)
    INVENTORY_RECORD_FIELD(b_deep_traversal)
    INVENTORY_RECORD_FIELD(error_code_)
    INVENTORY_RECORD_FIELD(b_relate_map_)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CAreaObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CAreaObserverParam>;

    virtual void UpdateAreaState(const Param& param) = 0;

protected:
    ~CAreaObserver() = default;
};

}  // namespace Inventory
