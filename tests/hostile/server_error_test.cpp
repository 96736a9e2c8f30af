// A server that answers with an error status but a body that looks like a
// normal answer: nothing of it is applied, the synchronisation and the
// initial download fail with the transport's status error, and the changes
// arrive once the server answers soundly again.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "HostileFixture.h"
#include "Keystone/NetTransport.h"

namespace HostileTest {
namespace {

// Each case names the answer to spoil and the lists that answer feeds; everything the tests check
// follows from these fields.
struct StatusCase {
    const char* name;
    const char* path;  // "" answers every request so
    const char* method;
    unsigned status;
    // The kinds whose lists the status fails: held exactly as before. The
    // other lists may bring the server's changes.
    std::vector<std::string> failedKinds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class ServerErrorTest : public HostileAnswerFixture, public ::testing::WithParamInterface<StatusCase> {
protected:
    // Changes one camera and one area, so both kinds differ from what the client holds and an
    // applied answer would show. A failed ASSERT leaves this helper but not the test that called
    // it.
    void ChangeTheServer() {
        rapidjson::Document patch;
        ASSERT_TRUE(CentralSim::ParseJson(R"({"Name":"renamed under 500"})", patch));
        ASSERT_TRUE(Model().Modify(Types::kCamera, Model().List(Types::kCamera).front().id, patch));
        ASSERT_TRUE(Model().Modify(Types::kArea, Model().List(Types::kArea).back().id, patch));
    }

    // The fault is persistent, so it still holds if the client asks again within one run. The
    // returned id is what FiredCount and Remove take.
    int AnswerWithTheStatus() {
        CentralSim::FaultStruct fault;
        fault.kind = CentralSim::FaultKind::kHttpStatus;
        fault.path = GetParam().path;
        fault.method = GetParam().method;
        fault.httpStatus = GetParam().status;
        fault.persistent = true;
        return server->Faults().Add(fault);
    }

    static void ExpectStatusError(const ErrorCode& error, unsigned status) {
        EXPECT_EQ(error.GetSubSystemErrorCode(), Keystone::TransportError::kSubSystem) << error.ToString();
        EXPECT_EQ(error.GetMainError(), Keystone::TransportError::kMainError) << error.ToString();
        EXPECT_EQ(error.GetSubError(), Keystone::TransportError::kHttpStatus) << error.ToString();
        // The detail is text, so status 502 is expected as "502".
        EXPECT_EQ(error.GetDetail("http_status"), std::to_string(status));
    }

    ::testing::AssertionResult FailedKindsUnchanged(const InventoryTest::InventoryViewStruct& before) {
        // Cuts a view down to its site and the failed kinds. The lookup with at() throws if a kind
        // is missing from the view, so a misspelt kind cannot pass as unchanged.
        const auto Only = [](const InventoryTest::InventoryViewStruct& view) {
            InventoryTest::InventoryViewStruct kept;
            kept.site = view.site;
            for (const std::string& kind : GetParam().failedKinds) {
                kept.kinds[kind] = view.kinds.at(kind);
            }
            return kept;
        };
        return InventoryTest::NoDifferences(InventoryTest::CompareViews(Only(before), Only(Held())));
    }
};

TEST_P(ServerErrorTest, TheSynchronisationFailsAndAppliesNothing) {
    // Taken before the synchronisation, since FailedKindsUnchanged reads the client's state anew
    // when it is called.
    const auto before = Held();
    ChangeTheServer();
    const int fault = AnswerWithTheStatus();

    ErrorCode error;
    EXPECT_FALSE(Synchronise(error));
    ExpectStatusError(error, GetParam().status);
    // The loop is flushed before the views are compared, so that notifications still queued are
    // part of what is checked.
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(FailedKindsUnchanged(before));
    EXPECT_TRUE(NothingLostOrCorrupted(before));
    // Shows that the fault was really hit; a path that matched no request would leave the count at
    // 0.
    EXPECT_GT(server->Faults().FiredCount(fault), 0);

    // A persistent fault stays until it is removed, and the second synchronisation can succeed
    // only after that. It then has to bring the changes the first one missed.
    ASSERT_TRUE(server->Faults().Remove(fault));
    ErrorCode again;
    EXPECT_TRUE(Synchronise(again)) << again.ToString();
    EXPECT_TRUE(HeldEqualsServer());
}

TEST_P(ServerErrorTest, TheInitialDownloadReportsTheFailure) {
    const auto before = Held();
    ChangeTheServer();
    AnswerWithTheStatus();

    // The run has to come to its end within 60 seconds although the download fails; the failure
    // itself is read from the outcome below.
    ASSERT_TRUE(InventoryTest::RunInitialDownload(std::chrono::seconds(60)));
    ErrorCode error;
    EXPECT_FALSE(CDownloadInventory::Instance().GetResourceInitDownloadOutcome(error));
    ExpectStatusError(error, GetParam().status);
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(FailedKindsUnchanged(before));
    EXPECT_TRUE(NothingLostOrCorrupted(before));
}

// With AreaList500 just the areas must stay as they were, so the renamed camera may arrive in the
// same run. With EveryRequest500 each compared kind must stay.
const std::vector<StatusCase> kCases = {
    {"EveryRequest500", "", "", 500, ComparedKinds()},
    {"AreaList500", kAreasPath, "GET", 500, {InventoryTest::kAreas}},
    {"ElementList502", kElementsPath, "POST", 502, {InventoryTest::kCameras}},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Statuses, ServerErrorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace HostileTest
