// The comparison of a radar's zone and alarm-line lists.

#include "Resource/Entity/Logical/RadarRuleMerge.h"

#include <algorithm>

#include "WrenBase/Log.h"

namespace Inventory {
namespace details {

namespace {

void LogZone(ID zone) { INVENTORY_LOG_INFO("vcRadarZone radarZone id:%d", static_cast<int>(zone)); }
void LogAlarmLine(ID line) { INVENTORY_LOG_INFO("AlarmLineRuleInfo id:%d", static_cast<int>(line)); }

RuleInRadarList::const_iterator FindById(const RuleInRadarList& rules, ID id) {
    return std::find_if(rules.begin(), rules.end(),
                        [id](const std::shared_ptr<CRuleInRadar>& rule) { return rule && rule->GetVal_id() == id; });
}

}  // namespace

const RadarRuleList kRadarZones{&RadarAttributeStruct::zones, RadarObserverStates::ZONE_ADDED,
                                RadarObserverStates::ZONE_CHANGED, RadarObserverStates::ZONE_REMOVED, &LogZone};
const RadarRuleList kRadarAlarmLines{&RadarAttributeStruct::alarm_lines, RadarObserverStates::ALARM_LINE_ADDED,
                                     RadarObserverStates::ALARM_LINE_CHANGED, RadarObserverStates::ALARM_LINE_REMOVED,
                                     &LogAlarmLine};

std::vector<RadarRuleChange> CompareRadarRules(const RuleInRadarList& held, const RuleInRadarList& fresh,
                                               const RadarRuleList& list) {
    std::vector<RadarRuleChange> changes;
    RuleInRadarList pending = fresh;
    for (const std::shared_ptr<CRuleInRadar>& old : held) {
        if (!old) {
            continue;
        }
        const ID id = old->GetVal_id();
        const auto match = FindById(pending, id);
        if (match == pending.end()) {
            changes.push_back({list.removed, id});
        } else if ((*match)->GetVal_name() != old->GetVal_name()) {
            pending.erase(match);
            changes.push_back({list.changed, id});
        }
    }
    for (const std::shared_ptr<CRuleInRadar>& rule : pending) {
        if (rule && FindById(held, rule->GetVal_id()) == held.end()) {
            changes.push_back({list.added, rule->GetVal_id()});
        }
    }
    return changes;
}

void LogRadarRules(const RuleInRadarList& rules, const RadarRuleList& list) {
    for (const std::shared_ptr<CRuleInRadar>& rule : rules) {
        if (rule) {
            list.log_rule(rule->GetVal_id());
        }
    }
}

std::shared_ptr<CRuleInRadar> FindRadarRule(const RuleInRadarList& rules, ID id) {
    const auto found = FindById(rules, id);
    return found == rules.end() ? nullptr : *found;
}

}  // namespace details
}  // namespace Inventory
