// The in-camera rule cache: freshness for one hour, the per-kind VCA levels,
// the downloads (stored answers, failures and error answers), and the
// camera's reads through it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ElementCameraFixture.h"
#include "support/FakeClock.h"

namespace ElementCameraTest {
namespace {

using Inventory::CameraIdsBySite;
using Inventory::CInnerCameraManager;
using Inventory::CmsQueuesInCamera;
using Inventory::ResourceKey;
using Inventory::RuleInCameraList;

constexpr std::int64_t kStart = 1700000000;
const auto kSubType1 = static_cast<Inventory::ResourceSubType>(1);
const auto kSubType2 = static_cast<Inventory::ResourceSubType>(2);

RuleInCameraList Rules(std::initializer_list<ID> ids) {
    RuleInCameraList rules;
    for (ID id : ids) {
        Inventory::RuleInCamera rule;
        rule.id = id;
        rule.str_name = "rule " + std::to_string(id);
        rules.push_back(std::make_shared<Inventory::CRuleInCamera>(rule));
    }
    return rules;
}

std::vector<ID> IdsOf(const RuleInCameraList& rules) {
    std::vector<ID> ids;
    for (const auto& rule : rules) {
        ids.push_back(rule->GetVal_id());
    }
    return ids;
}

class CInnerCameraManagerTest : public CElementCameraTest {
protected:
    static CInnerCameraManager& Cache() { return CInnerCameraManager::Instance(); }

    // Person-queue requests answered by `answer`, which also sees what was asked.
    void AnswerQueues(std::function<bool(CmsQueuesInCamera&, const CameraIdsBySite&)> answer) {
        Inventory::InnerCameraRuleRequests requests;
        requests.queues = std::move(answer);
        Cache().SetRuleRequests(requests);
    }

    InventoryTest::FakeClock clock{kStart};
};

TEST_F(CInnerCameraManagerTest, AnEntryIsAnsweredForAnHourEitherSide) {
    Cache().SetQueues(5, Rules({1, 2}));
    RuleInCameraList out;

    clock.SetNow(kStart + 3600);
    EXPECT_TRUE(Cache().GetQueues(5, out));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{1, 2}));

    clock.SetNow(kStart + 3601);
    out = Rules({9});
    EXPECT_FALSE(Cache().GetQueues(5, out));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{9}));  // left as it was

    clock.SetNow(kStart - 3601);  // stored "in the future"
    EXPECT_FALSE(Cache().GetQueues(5, out));
    clock.SetNow(kStart - 3600);
    EXPECT_TRUE(Cache().GetQueues(5, out));
}

TEST_F(CInnerCameraManagerTest, TheCachesAreSeparateAndShareTheRules) {
    const RuleInCameraList rules = Rules({3});
    Cache().SetThermalImagerys(5, rules);
    RuleInCameraList out;
    EXPECT_FALSE(Cache().GetQueues(5, out));
    ASSERT_TRUE(Cache().GetThermalImagerys(5, out));
    EXPECT_EQ(out.at(0), rules.at(0));  // the list is copied, the rule shared

    Cache().UninitManager();
    EXPECT_FALSE(Cache().GetThermalImagerys(5, out));
}

TEST_F(CInnerCameraManagerTest, VCARulesAreKeptPerSubTypeAndKind) {
    Cache().SetVCARules(5, Rules({1}), 10100, kSubType1);
    Cache().SetVCARules(5, Rules({2}), 10200, kSubType1);
    RuleInCameraList out;

    EXPECT_FALSE(Cache().GetVCARules(5, out, 10300, kSubType1));  // a kind never stored
    EXPECT_FALSE(Cache().GetVCARules(5, out, 10100, kSubType2));
    ASSERT_TRUE(Cache().GetVCARules(5, out, 10200, Inventory::VCA_EVENT_DEFAULT));  // the event type names sub-type 1
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{2}));

    clock.Advance(3601);
    EXPECT_FALSE(Cache().GetVCARules(5, out, 10100, kSubType1));
}

TEST_F(CInnerCameraManagerTest, ADownloadAsksForTheCameraAndStoresEveryCameraAnswered) {
    CameraIdsBySite asked;
    AnswerQueues([&asked](CmsQueuesInCamera& result, const CameraIdsBySite& cameras) {
        asked = cameras;
        result.camera_rules[ResourceKey(4, 5, comm_method::RESOURCE_CAMERA)] = Rules({1});
        result.camera_rules[ResourceKey(4, 6, comm_method::RESOURCE_CAMERA)] = Rules({2, 3});
        return true;
    });

    EXPECT_TRUE(Cache().SynDownloadQueueEIT(4, 5));

    EXPECT_EQ(asked, (CameraIdsBySite{{4, {5}}}));
    RuleInCameraList out;
    ASSERT_TRUE(Cache().GetQueues(6, out));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{2, 3}));
}

TEST_F(CInnerCameraManagerTest, ACameraWithoutRulesCountsAsKnownForAnHour) {
    AnswerQueues([](CmsQueuesInCamera&, const CameraIdsBySite&) { return true; });

    EXPECT_TRUE(Cache().SynDownloadQueueEIT(0, 5));

    RuleInCameraList out = Rules({9});
    clock.Advance(3600);
    EXPECT_TRUE(Cache().GetQueues(5, out));
    EXPECT_TRUE(out.empty());
}

struct FailedAnswer {
    const char* name;
    bool sent;
    Wren::Base::Error::ErrorCode error;
};

class CInnerCameraDownloadFailureTest : public CInnerCameraManagerTest,
                                        public ::testing::WithParamInterface<FailedAnswer> {};

TEST_P(CInnerCameraDownloadFailureTest, CachesNothingAndSetsTheLastError) {
    Cache().SetQueues(5, Rules({1}));
    clock.Advance(4000);  // the entry went stale
    const FailedAnswer failure = GetParam();
    AnswerQueues([failure](CmsQueuesInCamera& result, const CameraIdsBySite&) {
        result.error_code = failure.error;
        return failure.sent;
    });

    EXPECT_FALSE(Cache().SynDownloadQueueEIT(0, 5));

    EXPECT_EQ(Wren::Base::Error::GetLastError().GetSubError(), failure.error.GetSubError());
    RuleInCameraList out;
    EXPECT_FALSE(Cache().GetQueues(5, out));  // neither an empty list nor the stale one
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CInnerCameraDownloadFailureTest,
    ::testing::Values(FailedAnswer{"FailedSend", false, Wren::Base::Error::ErrorCode(2, 20, 3001)},
                      // An answer whose envelope says the server failed is no "camera without rules".
                      FailedAnswer{"ErrorAnswer", true, Wren::Base::Error::ErrorCode(1, 7, 41)}),
    [](const ::testing::TestParamInfo<FailedAnswer>& info) { return std::string(info.param.name); });

TEST_F(CInnerCameraManagerTest, WithoutAServerTheRealRequestsFailAndCacheNothing) {
    EXPECT_FALSE(Cache().SynDownloadThermalImageryEIT(0, 5));
    EXPECT_NE(Wren::Base::Error::GetLastError().GetSubError(), 0);
    RuleInCameraList out;
    EXPECT_FALSE(Cache().GetThermalImagerys(5, out));
}

TEST_F(CInnerCameraManagerTest, AVCADownloadStoresUnderSubTypeOneOnly) {
    int askedKind = 0;
    Inventory::ResourceSubType askedSubType = kSubType2;
    Inventory::InnerCameraRuleRequests requests;
    requests.vca_rules = [&](Inventory::PMXVCARuleInCamera& result, const CameraIdsBySite&, int kind,
                             Inventory::ResourceSubType subType) {
        askedKind = kind;
        askedSubType = subType;
        result.camera_rules[ResourceKey(0, 5)] = Rules({7});
        return true;
    };
    Cache().SetRuleRequests(requests);

    EXPECT_TRUE(Cache().SynDownloadVCARuleEIT(0, 5, 10300));

    EXPECT_EQ(askedKind, 10300);
    EXPECT_EQ(askedSubType, kSubType1);
    RuleInCameraList out;
    EXPECT_TRUE(Cache().GetVCARules(5, out, 10300, kSubType1));
    EXPECT_FALSE(Cache().GetVCARules(5, out, 10300, kSubType2));
}

TEST_F(CInnerCameraManagerTest, ACameraReadsItsRulesByItsIdAndDefaultKind) {
    auto camera = Watched(CameraRecord(5));
    Cache().SetQueues(5, Rules({1}));
    Cache().SetVCARules(5, Rules({2}), Inventory::VCA_EVENT_DEFAULT, kSubType1);
    Cache().SetVCARules(5, Rules({3}), 10500, kSubType1);

    RuleInCameraList out;
    ASSERT_TRUE(camera->GetQueues(out));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{1}));
    EXPECT_FALSE(camera->GetThermalImagerys(out));
    ASSERT_TRUE(camera->GetVCARules(out));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{2}));
    ASSERT_TRUE(camera->GetVCARules(out, 10500));
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{3}));
    ASSERT_TRUE(camera->GetVCARules(out, static_cast<Inventory::VCAEventType>(10500)));
}

}  // namespace
}  // namespace ElementCameraTest
