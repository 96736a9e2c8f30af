#pragma once
// CRadarElement: a security radar of a site, with its guard (arming) status,
// its detection zones and its alarm lines.
//
// Replacing the zone or alarm-line list notices, per rule, what was added,
// changed (same id, other name) or removed (RadarRuleMerge.h). Name, online
// and related-camera changes follow the shared kind pattern (ElementKind.h)
// and are also reported as resource-update records of type 1006.
//
// Threads: callers must not let changes to one radar overlap; reads from any
// thread are safe, the radar part being held copy-on-write. The rule objects
// handed out are shared with the radar.

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/ElementGuardedRecord.h"
#include "Resource/Entity/Logical/ElementKind.h"
#include "Resource/Entity/Logical/RadarStruct.h"
#include "WrenBase/MemoryPool.h"

namespace Inventory {

namespace details {
struct RadarRuleList;
}  // namespace details

class CRadarElement : public CElementKind<CRadarElement, CRadarObserver> {
    WREN_BASE_POOLED_ALLOCATION(CRadarElement);

public:
    using Ref = Wren::Base::CScopedRefptr<CRadarElement>;
    using State = RadarObserverStates::State;

    static constexpr ElementKindRules kRules{
        /*online_state*/ RadarObserverStates::ONLINE,
        /*offline_state*/ RadarObserverStates::OFFLINE,
        /*name_state*/ RadarObserverStates::NAME_CHANGED,
        /*related_camera_state*/ RadarObserverStates::RELATED_CAMERA_CHANGED,
        /*rename_needs_alive*/ true,
        /*records*/ ElementKindRules::Records::kOfKindType,
        /*record_type*/ comm_method::RESOURCE_RADAR,
        /*online_counts_related_cameras*/ true};
    static constexpr auto kObserverMethod = &CRadarObserver::UpdateRadarState;

    explicit CRadarElement(const RadarStruct& record);
    ~CRadarElement() override;

    // ---- The kind pattern -------------------------------------------------------
    bool SetNickName(const std::string& name) { return RenameAndTell(name); }
    bool SetOnlineStatus(bool online) { return SetOnlineAndTell(online); }
    void SetRelatedCamera(const std::vector<ID>& cameras) { SetRelatedCamerasAndTell(cameras); }
    // Name, online state, zones, alarm lines and related cameras through their
    // setters, then abilities, device key, the radar part (its guard status
    // without a notice) and the element part replaced.
    void SetBasicInfor(const RadarStruct& record);

    std::string GetRadarElementName() const { return GetName(); }
    ID GetRadarElementID() const { return GetID(); }
    bool GetOnlineStatus() const { return IsOnline(); }

    // ---- Guard status -----------------------------------------------------------
    // A changed status is stored and noticed: ARMED for 1, else NOT_ARMED.
    void SetGuardStatus(RadarStatus::ArmingStatus status);
    RadarStatus::ArmingStatus GetGuardStatus() const;

    // ---- Zones and alarm lines --------------------------------------------------
    // Store the list, notice each rule added, changed or removed, and log
    // every rule of the new list.
    void SetRelatedZone(const RuleInRadarList& zones);
    void SetAlarmLineRuleInfo(const RuleInRadarList& alarmLines);
    // Replace the argument's contents by the list (sharing the rule objects)
    // and log every rule.
    void GetRelatedZone(RuleInRadarList& out) const;
    void GetAlarmLineRuleInfos(RuleInRadarList& out) const;
    // The first zone, or alarm line, with the id; an empty pointer when none.
    std::shared_ptr<CRuleInRadar> GetRadarZoneByID(ID zone) const;
    std::shared_ptr<CRuleInRadar> GetRadarAlarmLineRuleByID(ID alarmLine) const;

private:
    void ReplaceRules(const RuleInRadarList& rules, const details::RadarRuleList& list);
    void CopyRules(RuleInRadarList& out, const details::RadarRuleList& list) const;

    details::CGuardedRecord<RadarAttributeStruct> m_radar;
};

}  // namespace Inventory
