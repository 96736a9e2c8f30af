#pragma once
// The radar's records: the downloaded radar record with its radar part
// (guard status, zones, alarm lines), and the radar's notices with the
// interface through which other plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementRuleStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Observer.h"

namespace Inventory {

namespace RadarStatus {
// The server's arming values; only "armed" has a meaning of its own here.
enum ArmingStatus : std::int32_t {
    ARMING_STATUS_DISARMED = 0,
    ARMING_STATUS_ARMED = 1,
};
}  // namespace RadarStatus

// Zones and alarm lines. The rule objects are shared: by the radar, the
// record it came from and every caller that received a list.
using RuleInRadarList = std::vector<std::shared_ptr<CRuleInRadar>>;

// The radar part of a downloaded radar record.
struct RadarAttributeStruct {
    RadarStatus::ArmingStatus guard_status = RadarStatus::ARMING_STATUS_DISARMED;
    RuleInRadarList zones;
    RuleInRadarList alarm_lines;
};

// One radar as the server describes it.
struct RadarStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    RadarAttributeStruct radar_attribute;
};

// What a radar notice reports. The numbers are part of the interface with the
// other plug-ins (6 is not sent).
struct RadarObserverStates {
    enum State : std::int32_t {
        ONLINE = 0,
        OFFLINE = 1,
        ARMED = 2,
        NOT_ARMED = 3,
        NAME_CHANGED = 4,  // strName: the new name
        RELATED_CAMERA_CHANGED = 5,
        ZONE_ADDED = 7,  // zone_id_: the zone
        ZONE_CHANGED = 8,
        ZONE_REMOVED = 9,
        ALARM_LINE_ADDED = 10,  // zone_id_: the alarm line
        ALARM_LINE_CHANGED = 11,
        ALARM_LINE_REMOVED = 12,
    };
};

// One radar notice; a notice fills only the fields its state needs.
struct RadarObserverParam : RadarObserverStates {
    ID id = INVALID_ID;  // the radar
    State enumState = ONLINE;
    std::string strName;
    ID zone_id_ = INVALID_ID;
};

class CRadarObserverParam : public CWrapperRecord<RadarObserverParam>, public RadarObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_FIELD(zone_id_)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CRadarObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CRadarObserverParam>;

    virtual void UpdateRadarState(const Param& param) = 0;

protected:
    ~CRadarObserver() = default;
};

}  // namespace Inventory
