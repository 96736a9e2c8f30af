#pragma once
// Rules that elements carry: the in-camera rules (person queues, thermometry
// presets with their points, VCA rules) with their first-level rules, and the
// zones and alarm lines of a radar.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryEnums.h"
#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"

namespace Inventory {

// One first-level rule (a point, a sub-rule) of an in-camera rule.
struct FirstLeverRuleInCamera {
    ID id = INVALID_ID;
    std::string str_rule_name;
    VCAEventType enum_event_type = VCA_EVENT_DEFAULT;
};

class CFirstLeverRuleInCamera : public CWrapperRecord<FirstLeverRuleInCamera> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(str_rule_name)
    INVENTORY_RECORD_FIELD(enum_event_type)
};

// A person-queue, thermometry or VCA rule of a camera. Copies share the
// first-level rules.
struct RuleInCamera {
    ID id = INVALID_ID;
    std::string str_name;
    std::vector<std::shared_ptr<CFirstLeverRuleInCamera>> vc_points;
};

class CRuleInCamera : public CWrapperRecord<RuleInCamera> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(str_name)
    INVENTORY_RECORD_OUT_FIELD(vc_points)
};

using RuleInCameraList = std::vector<std::shared_ptr<CRuleInCamera>>;

// A detection zone or an alarm line of a radar.
struct RuleInRadar {
    ID id = INVALID_ID;
    std::string name;
    ID radar_id = INVALID_ID;
};

class CRuleInRadar : public CWrapperRecord<RuleInRadar> {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(name)
    INVENTORY_RECORD_FIELD(radar_id)
};

}  // namespace Inventory
