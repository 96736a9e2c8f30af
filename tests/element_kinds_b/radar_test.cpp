// The radar: what replacing its zone and alarm-line lists notices (added,
// changed, removed), its guard status, its lookups and its modify.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KindsFixture.h"
#include "Resource/Entity/Logical/RadarRuleMerge.h"
#include "support/LogCapture.h"

namespace KindsTest {
namespace {

using Inventory::CRadarElement;
using Inventory::CRuleInRadar;
using Inventory::RadarStruct;
using Inventory::RuleInRadarList;
namespace Arming = Inventory::RadarStatus;

constexpr ID kRadar = 8;
constexpr int kRadarType = 1006;

RuleInRadarList Rules(const std::vector<std::pair<ID, std::string>>& rules) {
    RuleInRadarList list;
    for (const auto& rule : rules) {
        auto wrapper = std::make_shared<CRuleInRadar>();
        wrapper->SetVal_id(rule.first);
        wrapper->SetVal_name(rule.second);
        wrapper->SetVal_radar_id(kRadar);
        list.push_back(wrapper);
    }
    return list;
}

RadarStruct RadarRecord(const std::string& name) {
    RadarStruct record;
    record.element_attribute = ElementPart(kRadar, name, comm_method::RESOURCE_RADAR);
    return record;
}

// "<state>:<id>" per change.
std::vector<std::string> Changes(const RuleInRadarList& held, const RuleInRadarList& fresh,
                                 const Inventory::details::RadarRuleList& list) {
    std::vector<std::string> out;
    for (const auto& change : Inventory::details::CompareRadarRules(held, fresh, list)) {
        out.push_back(std::to_string(change.state) + ":" + std::to_string(change.rule_id));
    }
    return out;
}

struct DiffCase {
    std::string what;
    std::vector<std::pair<ID, std::string>> held;
    std::vector<std::pair<ID, std::string>> fresh;
    std::vector<std::string> zoneChanges;  // alarm lines: the same, each state + 3
};

TEST(CRadarRuleDiffTest, AddedChangedRemovedPerTable) {
    const std::vector<DiffCase> cases = {
        {"replace", {{1, "A"}, {2, "B"}}, {{2, "B2"}, {3, "C"}}, {"9:1", "8:2", "7:3"}},
        {"same list", {{1, "A"}, {2, "B"}}, {{1, "A"}, {2, "B"}}, {}},
        {"emptied", {{1, "A"}, {2, "B"}}, {}, {"9:1", "9:2"}},
        {"from nothing", {}, {{4, "D"}, {5, "E"}}, {"7:4", "7:5"}},
        {"reordered", {{1, "A"}, {2, "B"}}, {{2, "B"}, {1, "A"}}, {}},
        {"names compared byte for byte", {{1, "a"}}, {{1, "A"}}, {"8:1"}},
        // Each old entry takes the first new one of its id; a renamed match
        // is used up, so the second old 1 finds the other new 1.
        {"id twice in both", {{1, "A"}, {1, "B"}}, {{1, "X"}, {1, "B"}}, {"8:1"}},
        {"id twice in the new list", {{1, "A"}}, {{1, "A"}, {1, "Z"}}, {}},
    };
    for (const DiffCase& c : cases) {
        EXPECT_EQ(Changes(Rules(c.held), Rules(c.fresh), Inventory::details::kRadarZones), c.zoneChanges) << c.what;
        std::vector<std::string> lineChanges;
        for (const std::string& change : c.zoneChanges) {
            const auto colon = change.find(':');
            lineChanges.push_back(std::to_string(std::stoi(change.substr(0, colon)) + 3) + change.substr(colon));
        }
        EXPECT_EQ(Changes(Rules(c.held), Rules(c.fresh), Inventory::details::kRadarAlarmLines), lineChanges)
            << c.what;
    }
}

TEST(CRadarRuleDiffTest, EmptyPointersTakeNoPart) {
    RuleInRadarList held = Rules({{1, "A"}});
    held.insert(held.begin(), nullptr);
    RuleInRadarList fresh = Rules({{3, "C"}});
    fresh.push_back(nullptr);
    EXPECT_EQ(Changes(held, fresh, Inventory::details::kRadarZones), (std::vector<std::string>{"9:1", "7:3"}));
    EXPECT_FALSE(Inventory::details::FindRadarRule(fresh, INVALID_ID));
}

using CRadarTest = CKindsTest;

std::vector<std::string> InfoLines(const InventoryTest::LogCapture& capture, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& text : capture.Texts("ClientInventoryInfo")) {
        if (text.find(prefix) != std::string::npos) {
            out.push_back(text.substr(text.find(prefix)));
        }
    }
    return out;
}

TEST_F(CRadarTest, ReplacingZonesNoticesEachChangeAndLogsTheNewList) {
    RadarStruct record = RadarRecord("radar");
    record.radar_attribute.zones = Rules({{1, "A"}, {2, "B"}});
    const auto radar = Watched<CRadarElement>(record, kRadarType);

    InventoryTest::LogCapture capture;
    radar->SetRelatedZone(Rules({{2, "B2"}, {3, "C"}}));
    EXPECT_EQ(Settled(), (Lines{"notice 8 9 name= zone=1", "notice 8 8 name= zone=2", "notice 8 7 name= zone=3"}));
    EXPECT_EQ(InfoLines(capture, "vcRadarZone"),
              (std::vector<std::string>{"vcRadarZone radarZone id:2", "vcRadarZone radarZone id:3"}));

    capture.Clear();
    radar->SetRelatedZone(Rules({{2, "B2"}, {3, "C"}}));
    EXPECT_EQ(Settled(), Lines{});
    EXPECT_EQ(InfoLines(capture, "vcRadarZone").size(), 2u) << "logged again";

    capture.Clear();
    radar->SetRelatedZone({});
    EXPECT_EQ(Settled(), (Lines{"notice 8 9 name= zone=2", "notice 8 9 name= zone=3"}));
    EXPECT_TRUE(InfoLines(capture, "vcRadarZone").empty());
}

TEST_F(CRadarTest, AlarmLinesUseTheirOwnStatesAndLogLine) {
    const auto radar = Watched<CRadarElement>(RadarRecord("radar"), kRadarType);
    InventoryTest::LogCapture capture;
    radar->SetAlarmLineRuleInfo(Rules({{4, "L"}}));
    radar->SetAlarmLineRuleInfo(Rules({{4, "L2"}}));
    radar->SetAlarmLineRuleInfo({});
    EXPECT_EQ(Settled(), (Lines{"notice 8 10 name= zone=4", "notice 8 11 name= zone=4", "notice 8 12 name= zone=4"}));
    EXPECT_EQ(InfoLines(capture, "AlarmLineRuleInfo"),
              (std::vector<std::string>{"AlarmLineRuleInfo id:4", "AlarmLineRuleInfo id:4"}));
    RuleInRadarList zones;
    radar->GetRelatedZone(zones);
    EXPECT_TRUE(zones.empty()) << "zones untouched";
}

TEST_F(CRadarTest, ListsShareTheRuleObjectsAndLookupsStayInTheirList) {
    RadarStruct record = RadarRecord("radar");
    record.radar_attribute.zones = Rules({{1, "zone"}});
    record.radar_attribute.alarm_lines = Rules({{1, "line"}, {2, "line2"}});
    const CRadarElement::Ref radar(new CRadarElement(record));

    RuleInRadarList zones = Rules({{9, "stale"}});
    InventoryTest::LogCapture capture;
    radar->GetRelatedZone(zones);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0], record.radar_attribute.zones[0]) << "the same rule object";
    EXPECT_EQ(InfoLines(capture, "vcRadarZone"), (std::vector<std::string>{"vcRadarZone radarZone id:1"}));
    RuleInRadarList lines;
    radar->GetAlarmLineRuleInfos(lines);
    EXPECT_EQ(lines.size(), 2u);

    EXPECT_EQ(radar->GetRadarZoneByID(1)->GetVal_name(), "zone");
    EXPECT_EQ(radar->GetRadarAlarmLineRuleByID(1)->GetVal_name(), "line");
    EXPECT_FALSE(radar->GetRadarZoneByID(2));
    EXPECT_TRUE(radar->GetRadarAlarmLineRuleByID(2));
}

TEST_F(CRadarTest, GuardStatusNoticesOnlyChanges) {
    const auto radar = Watched<CRadarElement>(RadarRecord("radar"), kRadarType);
    RunSteps({
        {"armed", [&] { radar->SetGuardStatus(Arming::ARMING_STATUS_ARMED); }, {"notice 8 2 name= zone=-"}},
        {"armed again", [&] { radar->SetGuardStatus(Arming::ARMING_STATUS_ARMED); }, {}},
        {"disarmed", [&] { radar->SetGuardStatus(Arming::ARMING_STATUS_DISARMED); }, {"notice 8 3 name= zone=-"}},
        {"another server value", [&] { radar->SetGuardStatus(static_cast<Arming::ArmingStatus>(5)); },
         {"notice 8 3 name= zone=-"}},
    });
    EXPECT_EQ(radar->GetGuardStatus(), 5);
}

TEST_F(CRadarTest, KindPatternStatesAndRecords) {
    const auto radar = Watched<CRadarElement>(RadarRecord("radar"), kRadarType);
    RunSteps({
        {"rename", [&] { EXPECT_TRUE(radar->SetNickName("r2")); }, {"notice 8 4 name=r2 zone=-", "record 8 2 r2 1 1001"}},
        {"online", [&] { EXPECT_TRUE(radar->SetOnlineStatus(true)); }, {"notice 8 0 name= zone=-", "record 8 1  1 1001"}},
        {"cameras", [&] { radar->SetRelatedCamera({3}); }, {"record 8 1  11 1001", "notice 8 5 name= zone=-"}},
        {"offline with cameras", [&] { EXPECT_TRUE(radar->SetOnlineStatus(false)); },
         {"notice 8 1 name= zone=-", "record 8 1  12 1001"}},
    });
    EXPECT_FALSE(radar->GetOnlineStatus());
    EXPECT_EQ(radar->GetRadarElementName(), "r2");
    radar->MarkNotAlive();
    EXPECT_FALSE(radar->SetNickName("r3"));
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetMainError(), 20);
    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), 2);
}

TEST_F(CRadarTest, ModifyTakesTheGuardStatusWithoutANotice) {
    RadarStruct first = RadarRecord("radar");
    first.radar_attribute.zones = Rules({{1, "A"}});
    const auto radar = Watched<CRadarElement>(first, kRadarType);

    RadarStruct record = RadarRecord("radar2");
    record.element_attribute.b_online = true;
    record.element_attribute.related_elements[comm_method::RESOURCE_CAMERA] = {3};
    record.radar_attribute.guard_status = Arming::ARMING_STATUS_ARMED;
    record.radar_attribute.zones = Rules({{2, "B"}});
    record.radar_attribute.alarm_lines = Rules({{6, "L"}});
    radar->SetBasicInfor(record);

    EXPECT_EQ(Settled(), (Lines{"notice 8 4 name=radar2 zone=-", "record 8 2 radar2 1 1001",
                                "notice 8 0 name= zone=-", "record 8 1  1 1001", "notice 8 9 name= zone=1",
                                "notice 8 7 name= zone=2", "notice 8 10 name= zone=6", "record 8 1  11 1001",
                                "notice 8 5 name= zone=-"}));
    EXPECT_EQ(radar->GetGuardStatus(), Arming::ARMING_STATUS_ARMED);
    EXPECT_EQ(radar->GetRadarZoneByID(2), record.radar_attribute.zones[0]);
}

}  // namespace
}  // namespace KindsTest
