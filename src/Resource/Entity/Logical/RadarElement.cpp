// CRadarElement: construction, the kind pattern, the guard status, zones and
// alarm lines.

#include "Resource/Entity/Logical/RadarElement.h"

#include "Resource/Entity/Logical/RadarRuleMerge.h"

namespace Inventory {

CRadarElement::CRadarElement(const RadarStruct& record)
    : CElementKind(record.element_attribute, record.device_attribute), m_radar(record.radar_attribute) {}

CRadarElement::~CRadarElement() { RevokeNotices(); }

void CRadarElement::SetBasicInfor(const RadarStruct& record) {
    const ElementAttributeStruct& attr = record.element_attribute;
    SetNickName(attr.name);
    SetOnlineStatus(attr.b_online);
    SetRelatedZone(record.radar_attribute.zones);
    SetAlarmLineRuleInfo(record.radar_attribute.alarm_lines);
    SetRelatedCamera(RelatedCamerasOf(attr));
    TakeRecordParts(attr, record.device_attribute, [this, &record] { m_radar.Replace(record.radar_attribute); });
}

void CRadarElement::SetGuardStatus(RadarStatus::ArmingStatus status) {
    const bool changed = m_radar.Edit([status](RadarAttributeStruct& radar) {
        if (radar.guard_status == status) {
            return false;
        }
        radar.guard_status = status;
        return true;
    });
    if (changed) {
        PostState(status == RadarStatus::ARMING_STATUS_ARMED ? RadarObserverStates::ARMED
                                                             : RadarObserverStates::NOT_ARMED);
    }
}

RadarStatus::ArmingStatus CRadarElement::GetGuardStatus() const {
    return m_radar.Read(&RadarAttributeStruct::guard_status);
}

void CRadarElement::ReplaceRules(const RuleInRadarList& rules, const details::RadarRuleList& list) {
    RuleInRadarList held;
    m_radar.Edit([&](RadarAttributeStruct& radar) {
        held.swap(radar.*list.rules);
        radar.*list.rules = rules;
        return true;
    });
    for (const details::RadarRuleChange& change : details::CompareRadarRules(held, rules, list)) {
        RadarObserverParam notice = NewNotice(change.state);
        notice.zone_id_ = change.rule_id;
        PostNotice(notice);
    }
    details::LogRadarRules(rules, list);
}

void CRadarElement::CopyRules(RuleInRadarList& out, const details::RadarRuleList& list) const {
    out = m_radar.Get().get()->*list.rules;
    details::LogRadarRules(out, list);
}

void CRadarElement::SetRelatedZone(const RuleInRadarList& zones) { ReplaceRules(zones, details::kRadarZones); }

void CRadarElement::SetAlarmLineRuleInfo(const RuleInRadarList& alarmLines) {
    ReplaceRules(alarmLines, details::kRadarAlarmLines);
}

void CRadarElement::GetRelatedZone(RuleInRadarList& out) const { CopyRules(out, details::kRadarZones); }

void CRadarElement::GetAlarmLineRuleInfos(RuleInRadarList& out) const { CopyRules(out, details::kRadarAlarmLines); }

std::shared_ptr<CRuleInRadar> CRadarElement::GetRadarZoneByID(ID zone) const {
    return details::FindRadarRule(m_radar.Get()->zones, zone);
}

std::shared_ptr<CRuleInRadar> CRadarElement::GetRadarAlarmLineRuleByID(ID alarmLine) const {
    return details::FindRadarRule(m_radar.Get()->alarm_lines, alarmLine);
}

}  // namespace Inventory
