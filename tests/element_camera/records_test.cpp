// The camera, rule, search and attribute records: defaults, sharing and the
// few operations they have.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/Logical/CameraStruct.h"
#include "Resource/Entity/Logical/ElementRuleStruct.h"
#include "Resource/Entity/Logical/ElementSearchStruct.h"

namespace {

using namespace Inventory;

TEST(ElementRecordsTest, ResourceSelectionsAreEqualOnlyWithTheSameListsInTheSameOrder) {
    GetResourceOperate selection;
    selection.resource_type = comm_method::RESOURCE_CAMERA;
    selection.site_id = 2;
    selection.checked_ids = {1, 2};
    auto a = std::make_shared<CGetResourceOperate>(selection);
    auto b = std::make_shared<CGetResourceOperate>(selection);
    EXPECT_TRUE(a->IsEquality(b));
    EXPECT_FALSE(a->IsEquality(nullptr));

    b->SetVal_checked_ids({2, 1});
    EXPECT_FALSE(a->IsEquality(b));
    b->SetVal_checked_ids({1, 2});
    b->SetVal_is_depth_traversal(true);
    EXPECT_FALSE(a->IsEquality(b));
}

TEST(ElementRecordsTest, AreaNamesOfAHitAreAppendedEachTime) {
    auto brief = std::make_shared<CAreaInfoBrief>();
    brief->SetAreaName("hall");
    CElementPathStruct hit;
    hit.SetValAreaLinks({{3, brief}});
    AreaIdNameList names;
    EXPECT_TRUE(hit.GetVal_vs_area_id_name(names));
    EXPECT_TRUE(hit.GetVal_vs_area_id_name(names));
    EXPECT_EQ(names, (AreaIdNameList{{3, "hall"}, {3, "hall"}}));
    hit.SetVal_vs_area_id_name({});
    EXPECT_TRUE(hit.GetIsChecked() == false);
    EXPECT_TRUE(hit.GetVal_is_online());
}

TEST(ElementRecordsTest, EachSearchRequestHoldsItsOwnDefaultFilter) {
    CGetAreaParam areas;
    CGetAreaParam otherAreas;
    CSearchElementParam elements;
    ASSERT_TRUE(areas.GetVal_filter_param());
    EXPECT_NE(areas.GetVal_filter_param(), otherAreas.GetVal_filter_param());
    EXPECT_NE(areas.GetVal_filter_param(), elements.GetVal_filter_param());
    EXPECT_EQ(areas.GetVal_filter_param()->GetVal_ability_logical_operator(), 1);
    EXPECT_EQ(elements.GetVal_filter_param()->GetVal_online_element(), FILTER_ONLINE_BOTH);
    EXPECT_EQ(areas.GetVal_idArea(), -1);
    EXPECT_TRUE(areas.GetVal_user_local_resource());
    EXPECT_EQ(elements.GetVal_workstation_id(), INVALID_ID);
}

TEST(ElementRecordsTest, DefaultsOfTheRuleAndCameraRecords) {
    EXPECT_EQ(CFirstLeverRuleInCamera().GetVal_enum_event_type(), VCA_EVENT_DEFAULT);
    EXPECT_EQ(CRuleInCamera().GetVal_id(), INVALID_ID);
    EXPECT_EQ(CRuleInRadar().GetVal_radar_id(), INVALID_ID);
    EXPECT_EQ(static_cast<std::uint32_t>(CAreaInfoBrief().GetAreaType()), 0xFFFFFFFFu);
    const CCameraObserverParam notice;
    EXPECT_EQ(notice.GetVal_id(), INVALID_ID);
    EXPECT_EQ(notice.GetVal_workstation_id(), 0u);
    EXPECT_EQ(notice.GetVal_enumState(), 0);
    const CameraAttributeStruct camera;
    EXPECT_EQ(camera.playback_limit_time, -1);
    EXPECT_EQ(camera.fec_place_type, -1);
    EXPECT_FALSE(camera.b_fec_place_type_downloaded);
    EXPECT_EQ(CElementPathStruct().GetVal_camera_type(), CAMERA_TYPE_UNKNOWN);
}

TEST(ElementRecordsTest, CopiesOfARuleShareItsFirstLevelRules) {
    RuleInCamera rule;
    rule.vc_points.push_back(std::make_shared<CFirstLeverRuleInCamera>());
    CRuleInCamera wrapped(rule);
    std::vector<std::shared_ptr<CFirstLeverRuleInCamera>> points;
    wrapped.GetVal_vc_points(points);
    points.at(0)->SetVal_str_rule_name("line 1");
    EXPECT_EQ(rule.vc_points.at(0)->GetVal_str_rule_name(), "line 1");
}

}  // namespace
