#pragma once
// How a radar tells what changed when a zone or alarm-line list is replaced.
//
// Entries are matched by rule id. For each entry of the old list, in order:
// no entry of the new list with its id means removed; the first such entry
// with another name means changed (and that new entry is matched no more);
// the same name means nothing. Then each new entry whose id the old list does
// not hold is added. An id that occurs twice in one list is matched once per
// entry; nothing is merged inside one list. Empty pointers take no part.

#include <cstdint>
#include <vector>

#include "Resource/Entity/Logical/RadarStruct.h"

namespace Inventory {
namespace details {

// One list of a radar: where it is held, the states that tell its changes
// and how each of its entries is logged.
struct RadarRuleList {
    RuleInRadarList RadarAttributeStruct::*rules;
    RadarObserverStates::State added;
    RadarObserverStates::State changed;
    RadarObserverStates::State removed;
    void (*log_rule)(ID rule);
};

extern const RadarRuleList kRadarZones;
extern const RadarRuleList kRadarAlarmLines;

struct RadarRuleChange {
    RadarObserverStates::State state;
    ID rule_id;
};

// The changes from `held` to `fresh`, in the order they are noticed.
std::vector<RadarRuleChange> CompareRadarRules(const RuleInRadarList& held, const RuleInRadarList& fresh,
                                               const RadarRuleList& list);

// Logs the list's line for every entry.
void LogRadarRules(const RuleInRadarList& rules, const RadarRuleList& list);

// The first rule with the id, or an empty pointer.
std::shared_ptr<CRuleInRadar> FindRadarRule(const RuleInRadarList& rules, ID id);

}  // namespace details
}  // namespace Inventory
