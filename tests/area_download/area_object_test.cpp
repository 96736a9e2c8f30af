// The area download object: it reports before it applies, applies only lists
// that may be applied, marks a site downloaded only after a complete full
// download, and calls the synch callback exactly once.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "Download/DownloadErrors.h"
#include "Download/DownloadLogicalResourceObject.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"

namespace AreaDownloadTest {
namespace {

using Inventory::CAreaManager;
using Inventory::CDownloadAreaResource;
using Inventory::INVALID_ID;
using InventoryTest::FakeAnswer;
using Wren::Base::Error::ErrorCode;

bool SiteMarked(Inventory::ID site, Inventory::ID area, bool deep) {
    return CAreaManager::Instance().GetSiteResourceIsDown(site, area, comm_method::RESOURCE_AREA, deep);
}

class AreaObjectTest : public ::testing::Test {
protected:
    // Runs one area object for site 0, parent INVALID_ID, depth traversal on.
    std::shared_ptr<CDownloadAreaResource> RunObject(int version, bool depth = true) {
        auto object = std::make_shared<CDownloadAreaResource>(nullptr, 0, INVALID_ID, version, depth, true);
        object->DownloadEIT();
        return object;
    }

    InventoryTest::CScopedStoreReset tree{InventoryTest::Part::kAreas};
    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
};

TEST_F(AreaObjectTest, FullDownloadCreatesTheTreeAndMarksTheSite) {
    fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Ok(PageData({{1}, {2, 1}, {3, 2}}, 3, {1})));
    auto object = RunObject(-1);

    EXPECT_EQ(HeldParent(1), INVALID_ID);
    EXPECT_EQ(HeldParent(2), 1);
    EXPECT_EQ(HeldParent(3), 2);
    EXPECT_TRUE(SiteMarked(0, INVALID_ID, true));
    std::vector<Inventory::TopAreaStruct> tops;
    ASSERT_TRUE(CAreaManager::Instance().GetTopAreas(0, tops));
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0].id, 1u);

    ASSERT_TRUE(object->GetReportedResult().has_value());
    EXPECT_EQ(object->GetReportedResult()->GetSubError(), 0);
    EXPECT_EQ(object->GetReportedResult()->GetDetail("description"), "Area");
    EXPECT_EQ(object->GetSynchResultCount(), 1);
}

TEST_F(AreaObjectTest, FullDownloadWithoutDepthMarksOnlyTheArea) {
    fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Ok(PageData({{1}}, 1)));
    RunObject(-1, false);
    EXPECT_TRUE(SiteMarked(0, INVALID_ID, false));
    EXPECT_FALSE(SiteMarked(0, INVALID_ID, true));
}

TEST_F(AreaObjectTest, ChangeDownloadAppliesButMarksNothing) {
    fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Ok(PageData({{1}, {2, 1}}, 2)));
    auto object = RunObject(37);
    EXPECT_EQ(HeldParent(2), 1);
    EXPECT_FALSE(SiteMarked(0, INVALID_ID, false));
    EXPECT_EQ(BodyInt(fake->Requests().at(0).body, "/AreasRequest/ClientResourceVersion"), 37);
    EXPECT_EQ(object->GetSynchResultCount(), 1);
}

TEST_F(AreaObjectTest, AShortFullListIsAppliedButNotMarked) {
    fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Ok(PageData(Roots(1, 2000), 2500))).Reply(
        FakeAnswer::Ok(PageData(Roots(2001, 300), 2500)));
    RunObject(-1);
    EXPECT_EQ(HeldParent(2300), INVALID_ID);
    EXPECT_FALSE(SiteMarked(0, INVALID_ID, true)) << "announced areas never came; the next download must fetch them";
}

struct FailureCase {
    const char* name;
    std::vector<FakeAnswer> answers;
    int reportedSub;
    int loggedSub;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AreaObjectFailureTest : public AreaObjectTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AreaObjectFailureTest, AFailedRequestAppliesNothingAndStillCallsBack) {
    const FailureCase& c = GetParam();
    Inventory::AreaStruct kept;
    kept.id = 500;
    kept.workstation_id = 0;
    ASSERT_TRUE(CAreaManager::Instance().CreateArea(kept, false));
    Inventory::TopAreaStruct top;
    top.id = 500;
    top.workstation_id = 0;
    CAreaManager::Instance().SetTopAreaInfo(0, {top});

    auto& rule = fake->On(0, "GET", kAreasPath);
    for (const FakeAnswer& answer : c.answers) {
        rule.Reply(answer);
    }
    auto object = RunObject(-1);

    std::vector<Inventory::TopAreaStruct> tops;
    EXPECT_TRUE(CAreaManager::Instance().GetTopAreas(0, tops)) << "the site's top areas must survive a failure";
    EXPECT_EQ(tops.size(), 1u);
    EXPECT_FALSE(SiteMarked(0, INVALID_ID, true));
    EXPECT_EQ(HeldParent(1), -2) << "nothing of the answer is applied";
    ASSERT_TRUE(object->GetReportedResult().has_value());
    EXPECT_EQ(object->GetReportedResult()->GetSubError(), c.reportedSub);
    EXPECT_EQ(object->GetSynchResultCount(), 1);
    EXPECT_TRUE(capture.Contains(kError, "[DownloadEIT][CDownloadAreaResource::DownloadEIT()]Failed to GetCmsAreaList, "
                                         "error code: " + std::to_string(c.loggedSub)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AreaObjectFailureTest,
    ::testing::Values(
        // An empty first answer leaves the sub error at 0: it must not read as success.
        FailureCase{"EmptyFirstBody", {FakeAnswer::Empty()}, Inventory::DownloadError::kIncompleteAnswer,
                    Inventory::DownloadError::kIncompleteAnswer},
        FailureCase{"ServerErrorOnPageTwo", {Page(1, 2000, 2500), FakeAnswer::Envelope(20, 216)}, 216, 216},
        // A rectified sub error on a failed request is still a failed request:
        // the first page it did receive is not applied either.
        FailureCase{"RectifiedSubErrorOnPageTwo", {Page(1, 2000, 2500), FakeAnswer::Envelope(20, 10)}, 10, 10},
        FailureCase{"TransportFailure", {FakeAnswer::Failure(3001)}, 3001, 3001},
        FailureCase{"RepeatedFullPages", {Page(1, 2000, 6000)}, Inventory::DownloadError::kIncompleteAnswer,
                    Inventory::DownloadError::kIncompleteAnswer}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---- The synch object on its own --------------------------------------------

std::unique_ptr<Inventory::CmsAreaList> ListWithError(int sub) {
    auto list = std::make_unique<Inventory::CmsAreaList>();
    Inventory::CmsArea area;
    area.id = 9;
    area.workstation_id = 0;
    area.name = "nine";
    list->area_list.push_back(area);
    list->error_code = ErrorCode(1, 0, sub);
    return list;
}

TEST(AreaSynchObjectTest, AppliesUnderTheRectifiedSubErrorsOnly) {
    const struct {
        int sub;
        bool applied;
    } cases[] = {{0, true}, {10, true}, {217, true}, {1126, true}, {-1, false}, {1, false}, {216, false}};
    for (const auto& c : cases) {
        InventoryTest::CScopedStoreReset tree{InventoryTest::Part::kAreas};
        int callbacks = 0;
        CDownloadAreaResource::CDownloadSynchObject synch(ListWithError(c.sub), [&callbacks] { ++callbacks; }, 0,
                                                          INVALID_ID, -1, true);
        synch.ExecInWorkThread();
        EXPECT_EQ(HeldParent(9) != -2, c.applied) << c.sub;
        EXPECT_EQ(SiteMarked(0, INVALID_ID, true), c.applied) << c.sub;
        EXPECT_EQ(callbacks, 1) << c.sub;
        synch.ExecInWorkThread();
        EXPECT_EQ(callbacks, 1) << "once per run";
    }
}

TEST(AreaSynchObjectTest, NullListOnlyCallsBack) {
    InventoryTest::CScopedStoreReset tree{InventoryTest::Part::kAreas};
    int callbacks = 0;
    CDownloadAreaResource::CDownloadSynchObject synch(nullptr, [&callbacks] { ++callbacks; }, 0, INVALID_ID, -1, true);
    synch.ExecInWorkThread();
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(SiteMarked(0, INVALID_ID, false));
}

}  // namespace
}  // namespace AreaDownloadTest
