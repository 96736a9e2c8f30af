// Kept answers: the same request gets the very answer built before, without
// the handler running again, until anything the answer reads changes.

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

using CentralSim::FaultKind;
using CentralSim::Paths::kAreas;
using CentralSim::ResourceTypes::kArea;

// Checks when a repeated request is answered from a kept answer and when the handler has to run.
// SetUp starts the server, logs in, and then puts a counting wrapper around the area handler, so
// handlerRuns_ tells a kept answer from one built again. The counter is atomic because the
// server's threads raise it while the test reads it. Whether answers are kept is fixed at server
// start, so keep_ has to be set before SetUp runs.
class KeptAnswersTest : public CSimServerTest {
protected:
    void SetUp() override {
        CentralSim::ServerOptionsStruct options = SmallServerOptions();
        options.keepAnswers = keep_;
        StartServer(std::move(options));
        client_ = LoggedInClient();
        // Counts the area handler's runs.
        std::map<std::string, std::string> params;
        // Fetched before the Add below, which registers the wrapper under the same method and
        // path. The wrapper holds its own copy of the handler and calls it directly instead of
        // asking the router again, which would find the wrapper itself.
        const CentralSim::HandlerFn areas = server_->Router().Find("GET", kAreas, params);
        ASSERT_TRUE(areas);
        server_->Router().Add("GET", kAreas, [this, areas](CentralSim::CCall& call) {
            ++handlerRuns_;
            areas(call);
        });
    }

    ResponseStruct Page(int page) { return client_->Send("GET", kAreas, AreaPageBody(page, 5)); }

    bool keep_ = true;
    std::unique_ptr<CSimClient> client_;
    std::atomic<int> handlerRuns_{0};
};

TEST_F(KeptAnswersTest, SameRequestGetsTheKeptAnswerOtherRequestsTheirOwn) {
    const ResponseStruct first = Page(2);
    const ResponseStruct again = Page(2);
    EXPECT_EQ(again.status, 200u);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(handlerRuns_, 1);

    EXPECT_EQ(IdsAt(Page(3), "AreaList/Area"), (std::vector<std::int64_t>{11, 12, 13, 14, 15}));
    EXPECT_EQ(handlerRuns_, 2);
    // Another session of the same user shares the kept answers.
    auto other = LoggedInClient();
    EXPECT_EQ(other->Send("GET", kAreas, AreaPageBody(2, 5)).body, first.body);
    EXPECT_EQ(handlerRuns_, 2);
    // A login, even one sent with a valid session, makes a session of its own.
    const std::string login = CBody().Str("/LoginRequest/UserName", kUser).Str("/LoginRequest/Password", kPassword).Text();
    // Both logins have the same path, body and session, so if login answers were kept, the second
    // would repeat the first one's token.
    const ResponseStruct firstLogin = client_->Send("POST", CentralSim::Paths::kLogin, login);
    const ResponseStruct secondLogin = client_->Send("POST", CentralSim::Paths::kLogin, login);
    ASSERT_EQ(secondLogin.status, 200u);
    EXPECT_NE(CentralSim::GetString(secondLogin.json, "/ResponseStatus/Data/Token"),
              CentralSim::GetString(firstLogin.json, "/ResponseStatus/Data/Token"));
    const CentralSim::KeptAnswerCountsStruct counts = server_->KeptAnswerCounts();
    // Served are the second request for page 2 and the other session's; built are pages 2 and 3.
    // The logins appear in neither count.
    EXPECT_EQ(counts.served, 2u);
    EXPECT_EQ(counts.built, 2u);
    // Every request is journaled, kept answer or not.
    EXPECT_EQ(server_->Journal().ForPath(kAreas).size(), 4u);
}

TEST_F(KeptAnswersTest, ModelChangeBuildsTheAnswerAfresh) {
    const ResponseStruct first = Page(1);
    rapidjson::Document patch(rapidjson::kObjectType);
    CentralSim::SetString(patch, "Name", "renamed", patch.GetAllocator());
    // Area 2 is on page 1, so the kept answer for that page is out of date from here on.
    ASSERT_TRUE(server_->Model()->Modify(kArea, 2, patch));

    const ResponseStruct changed = Page(1);
    EXPECT_EQ(handlerRuns_, 2);
    EXPECT_NE(changed.body, first.body);
    EXPECT_NE(changed.body.find("\"renamed\""), std::string::npos);
    // Kept again from the changed model.
    EXPECT_EQ(Page(1).body, changed.body);
    EXPECT_EQ(handlerRuns_, 2);
}

TEST_F(KeptAnswersTest, FaultsStillFireAndTheirAnswersAreNotKept) {
    const ResponseStruct first = Page(1);
    CentralSim::FaultStruct fault;
    fault.kind = FaultKind::kShortPage;
    fault.path = kAreas;
    fault.shortBy = 2;
    server_->Faults().Add(fault);

    EXPECT_EQ(IdsAt(Page(1), "AreaList/Area"), (std::vector<std::int64_t>{1, 2, 3}));
    // The answer for page 1 was already kept, yet the handler ran again for the faulted request.
    EXPECT_EQ(handlerRuns_, 2);
    // The whole page is back without another run: the short answer did not replace the one kept
    // before the fault.
    EXPECT_EQ(Page(1).body, first.body);
    EXPECT_EQ(handlerRuns_, 2);
}

// Clears keep_ before calling the base SetUp, which reads it when it starts the server; the other
// way round the server would still keep answers.
class AnswersNotKeptTest : public KeptAnswersTest {
protected:
    void SetUp() override {
        keep_ = false;
        KeptAnswersTest::SetUp();
    }
};

// The bodies are equal because the model did not change, so only the run count shows that nothing
// was kept.
TEST_F(AnswersNotKeptTest, EveryRequestRunsTheHandler) {
    EXPECT_EQ(Page(1).body, Page(1).body);
    EXPECT_EQ(handlerRuns_, 2);
    EXPECT_EQ(server_->KeptAnswerCounts().served, 0u);
}

}  // namespace
}  // namespace SimTest
