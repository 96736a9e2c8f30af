// Every fault kind, observed from the client's side, and how faults match.

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::FaultStruct;
using CentralSim::GetInt;
using CentralSim::Paths::kAreas;

// Scripts faults on the area list and checks what a client receives for them. Each test adds
// faults through AddFault or directly, then sends requests with Page, which asks for pages of 5
// out of 21 areas, so page 2 normally holds ids 6 to 10. The login happens in SetUp, before a
// fault exists, and the same client is used throughout a test, so it has to keep working after a
// refused or timed-out request.
class FaultsTest : public CSimServerTest {
protected:
    void SetUp() override {
        CSimServerTest::SetUp();
        client_ = LoggedInClient();
    }

    // Sets the parameters of all kinds at once, whatever the kind asked for, so that the checks
    // can rely on fixed values: a 300 ms delay, status 503, pages short by 2. Page 0 matches any
    // page, and a fault that is not persistent fires once. The returned id is what FiredCount and
    // Remove take.
    int AddFault(FaultKind kind, int page = 0, bool persistent = false) {
        FaultStruct fault;
        fault.kind = kind;
        fault.path = kAreas;
        fault.page = page;
        fault.persistent = persistent;
        fault.delayMs = 300;
        fault.errorModule = 17;
        fault.errorCode = 2001;
        fault.cascadingInfo = "scripted";
        fault.httpStatus = 503;
        fault.shortBy = 2;
        return server_->Faults().Add(fault);
    }

    // The default timeout is far above the 300 ms delay, so a request fails on time only when a
    // test passes a shorter one.
    ResponseStruct Page(int page, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        return client_->Send("GET", kAreas, AreaPageBody(page, 5), {}, timeout);
    }

    std::unique_ptr<CSimClient> client_;
};

TEST_F(FaultsTest, EachKindShowsInTheAnswer) {
    struct CaseStruct {
        FaultKind kind;
        std::function<void(const ResponseStruct&)> check;
    };
    const std::vector<CaseStruct> cases = {
        {FaultKind::kRefuse, [](const ResponseStruct& r) { EXPECT_FALSE(r.received); }},
        {FaultKind::kEmptyBody,
         [](const ResponseStruct& r) {
             EXPECT_EQ(r.status, 200u);
             EXPECT_TRUE(r.body.empty());
         }},
        {FaultKind::kMalformedJson,
         [](const ResponseStruct& r) {
             EXPECT_EQ(r.status, 200u);
             EXPECT_FALSE(r.body.empty());
             // The body is there but did not parse, which leaves the document null; this tells the
             // case apart from an empty body.
             EXPECT_TRUE(r.json.IsNull());
         }},
        {FaultKind::kErrorEnvelope,
         [](const ResponseStruct& r) {
             EXPECT_EQ(r.status, 200u);
             EXPECT_EQ(r.ErrorModule(), 17);
             EXPECT_EQ(r.ErrorCode(), 2001);
             EXPECT_EQ(CentralSim::GetString(r.json, "/ResponseStatus/CascadingErrorInfo"), "scripted");
             EXPECT_EQ(r.Data("AreaList"), nullptr);
         }},
        {FaultKind::kMissingErrorCode,
         [](const ResponseStruct& r) {
             EXPECT_EQ(CentralSim::FindPath(r.json, "/ResponseStatus/ErrorCode"), nullptr);
             EXPECT_EQ(IdsAt(r, "AreaList/Area").size(), 5u);
         }},
        {FaultKind::kHttpStatus,
         [](const ResponseStruct& r) {
             // Only the status changes; the page itself still arrives in full, so a client that
             // looks at the body alone would miss this fault.
             EXPECT_EQ(r.status, 503u);
             EXPECT_EQ(IdsAt(r, "AreaList/Area").size(), 5u);
         }},
        {FaultKind::kMissingTotalNum,
         [](const ResponseStruct& r) {
             EXPECT_EQ(r.Data("AreaList/TotalNum"), nullptr);
             EXPECT_EQ(IdsAt(r, "AreaList/Area").size(), 5u);
         }},
        {FaultKind::kShortPage,
         [](const ResponseStruct& r) {
             // The total still says 21 although two of the page's five records are cut from its
             // end, leaving 6, 7 and 8.
             EXPECT_EQ(GetInt(r.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), 21);
             EXPECT_EQ(IdsAt(r, "AreaList/Area"), (std::vector<std::int64_t>{6, 7, 8}));
         }},
        {FaultKind::kDuplicateIds,
         [](const ResponseStruct& r) { EXPECT_EQ(IdsAt(r, "AreaList/Area"), (std::vector<std::int64_t>{6, 7, 8, 9, 6})); }},
        {FaultKind::kIgnorePageIndex,
         [](const ResponseStruct& r) { EXPECT_EQ(IdsAt(r, "AreaList/Area"), (std::vector<std::int64_t>{1, 2, 3, 4, 5})); }},
        // Page 2 of 5: ids no page before carried, and a total without end.
        {FaultKind::kEndlessPages,
         [](const ResponseStruct& r) {
             // The largest signed 32-bit value, so counting up to the total never ends in
             // practice. The ids below continue from page to page: page 2 of size 5 starts at
             // offset (2 - 1) x 5 = 5.
             EXPECT_EQ(GetInt(r.json, "/ResponseStatus/Data/AreaList/TotalNum", -1), 2147483647);
             EXPECT_EQ(IdsAt(r, "AreaList/Area"),
                       (std::vector<std::int64_t>{100000005, 100000006, 100000007, 100000008, 100000009}));
         }},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(CentralSim::FaultKindName(c.kind));
        // Without this the login and the requests of the case before would still be in the
        // journal, and the size check below would fail.
        server_->Journal().Clear();
        const int id = AddFault(c.kind, 2);
        c.check(Page(2));
        // The count can still be read after a one-shot fault has been used up.
        EXPECT_EQ(server_->Faults().FiredCount(id), 1);
        const auto journal = server_->Journal().Snapshot();
        // Holds for kRefuse too: the request is journaled even though the client gets no answer.
        // The assertion also guards the index below.
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].faults, std::vector<FaultKind>{c.kind});
        // One-shot: the next request is served normally.
        EXPECT_EQ(IdsAt(Page(2), "AreaList/Area"), (std::vector<std::int64_t>{6, 7, 8, 9, 10}));
    }
}

TEST_F(FaultsTest, DelayOutlastsTheClientsTimeOut) {
    AddFault(FaultKind::kDelay);
    // 50 ms against a delay of 300 ms: the client gives up first. The fault is used up all the
    // same, so the next request is answered normally.
    const ResponseStruct late = Page(1, std::chrono::milliseconds(50));
    EXPECT_FALSE(late.received);
    const ResponseStruct next = Page(1);
    EXPECT_EQ(next.status, 200u);
}

TEST_F(FaultsTest, DelayedAnswerArrivesWhenTheClientWaits) {
    AddFault(FaultKind::kDelay);
    // Taken before the request is sent, on a clock that never goes back, so the measured time
    // cannot come out shorter than the delay.
    const auto started = std::chrono::steady_clock::now();
    const ResponseStruct answer = Page(1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(IdsAt(answer, "AreaList/Area").size(), 5u);
}

TEST_F(FaultsTest, FaultsMatchPagePathMethodAndSite) {
    const int persistent = AddFault(FaultKind::kEmptyBody, 3, true);
    EXPECT_FALSE(Page(1).body.empty());
    EXPECT_TRUE(Page(3).body.empty());
    EXPECT_TRUE(Page(3).body.empty());
    // Two requests for page 3 fired it; the one for page 1 did not match and is not counted. A
    // persistent fault stays until it is removed by id.
    EXPECT_EQ(server_->Faults().FiredCount(persistent), 2);
    EXPECT_TRUE(server_->Faults().Remove(persistent));
    EXPECT_FALSE(Page(3).body.empty());

    FaultStruct other;
    other.kind = FaultKind::kEmptyBody;
    // The path is a route pattern, so the request for area 3 below matches it.
    other.path = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas/{areaId}";
    other.method = "GET";
    // The request below names no site and still matches, so it counts as site 0.
    other.siteId = 0;
    server_->Faults().Add(other);
    EXPECT_FALSE(Page(1).body.empty());  // another path
    EXPECT_TRUE(client_->Send("GET", std::string(kAreas) + "/3").body.empty());

    other.siteId = 5;
    server_->Faults().Add(other);
    EXPECT_FALSE(client_->Send("GET", std::string(kAreas) + "/3").body.empty());  // another site
    // The site 0 fault was used up by its one request; the one left is for site 5, which nothing
    // has matched.
    EXPECT_EQ(server_->Faults().Pending(), 1u);
    server_->Faults().Clear();
    EXPECT_EQ(server_->Faults().Pending(), 0u);
}

// Two faults on the same page both apply to a single answer: the total is gone and 5 - 2 = 3
// records remain.
TEST_F(FaultsTest, FaultsCombine) {
    AddFault(FaultKind::kMissingTotalNum, 1);
    AddFault(FaultKind::kShortPage, 1);
    const ResponseStruct answer = Page(1);
    EXPECT_EQ(answer.Data("AreaList/TotalNum"), nullptr);
    EXPECT_EQ(IdsAt(answer, "AreaList/Area").size(), 3u);
}

}  // namespace
}  // namespace SimTest
