// The initial download with remote sites end to end, each time with one
// fault on the lists of the central site or of one remote site (the central
// server answers the lists of every site; the request names the site): the
// library holds nothing the server does not hold, the sites the fault did
// not touch are complete, and once the fault is gone the model becomes the
// server's.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScenarioFixture.h"

namespace ScenarioTest {
namespace {

using CentralSim::FaultKind;

constexpr const char* kElements = CentralSim::Paths::kElements;

// What completes the model once the fault is gone.
enum class Recovery {
    // The change synchronisation the manager runs after the remote-site
    // phase already did: nothing more is needed.
    kNone,
    kSynchronise,
    // A new start, as after a site switch.
    kStartAgain,
    // A new login and a new start, as after a server restart.
    kLogInAndStartAgain,
};

struct InitialFaultCase {
    const char* name;
    FaultKind kind;
    const char* path;
    int page;
    std::int64_t site;      // the site the faulty request's body names; -1 any
    bool initialFails;      // the framework's initial download reports the failure
    Recovery recovery;
    bool stall = false;
    bool restart = false;
    const char* knownFault = nullptr;  // a fault of the library this case shows, reported
};

void PrintTo(const InitialFaultCase& c, std::ostream* out) { *out << c.name; }

class InitialDownloadFaultTest : public ScenarioTest, public ::testing::WithParamInterface<InitialFaultCase> {};

TEST_P(InitialDownloadFaultTest, TheLibraryHoldsOnlyServerRecordsAndRecoversOnceTheFaultIsGone) {
    const InitialFaultCase& c = GetParam();
    if (c.knownFault != nullptr) {
        GTEST_SKIP() << c.knownFault;
    }
    auto options = DefaultOptions();
    options.generator.areaDepth = 3;
    options.generator.areaFanOut = 45;  // 1 + 45 + 2025 areas a site: two area pages
    options.generator.camerasPerArea = 1;  // and three camera pages
    options.generator.doorsPerArea = 0;
    options.generator.alarmInputsPerArea = 0;
    options.generator.elevatorsPerArea = 0;
    options.generator.radarsPerArea = 0;
    options.generator.othersPerArea = 0;
    StartServer(options);
    std::vector<int> stall;
    if (c.restart) {
        AddRestart(c.path, c.page, c.site);
    } else if (c.stall) {
        stall = AddStall(c.path, 300, c.page, c.site);
    } else {
        CentralSim::FaultStruct fault = Fault(c.kind, c.path, c.page);
        fault.bodySiteId = c.site;
        AddFault(std::move(fault));
    }
    const SnapshotStruct empty = Snapshot();

    ErrorCode error;
    EXPECT_EQ(InitialDownload(error), !c.initialFails) << error.ToString();
    EXPECT_TRUE(NothingLostOrCorrupted(empty)) << "only server records, each as the server holds it";
    EndStall(stall);
    EXPECT_EQ(server->Faults().Pending(), 0u) << "the fault fired";
    if (c.site > 0 && !c.restart) {
        // The sites the fault did not touch came whole.
        for (const CentralSim::SiteAddressStruct& listener : server->Sites()) {
            if (listener.siteId != c.site) {
                EXPECT_TRUE(InventoryTest::NoDifferences(InventoryTest::CompareViews(
                    InventoryTest::ServerView(Model(), listener.siteId, InventoryTest::LogicalKinds()),
                    InventoryTest::HeldView(listener.siteId, InventoryTest::LogicalKinds()))))
                    << "site " << listener.siteId;
            }
        }
    }

    switch (c.recovery) {
    case Recovery::kNone:
        break;
    case Recovery::kSynchronise:
        EXPECT_TRUE(Synchronise(error)) << error.ToString();
        break;
    case Recovery::kLogInAndStartAgain:
        LogInAgain();
        [[fallthrough]];
    case Recovery::kStartAgain:
        EXPECT_TRUE(StartAgain(error)) << error.ToString();
        break;
    }
    EXPECT_TRUE(EventuallyEqualsServer());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InitialDownloadFaultTest,
    ::testing::Values(
        InitialFaultCase{"CentralAreaPageTwoServerError", FaultKind::kErrorEnvelope, kAreasPath, 2, 0, true,
                         Recovery::kNone},
        InitialFaultCase{"CentralAreaPageOneMalformed", FaultKind::kMalformedJson, kAreasPath, 1, 0, true,
                         Recovery::kNone},
        // The pages that came are kept, but the download is not a success:
        // the version stays, and the manager's synchronisation fetches them.
        InitialFaultCase{"CentralCameraPageTwoEmptyBody", FaultKind::kEmptyBody, kElements, 2, 0, true,
                         Recovery::kNone},
        InitialFaultCase{"CentralElementListWithoutErrorCode", FaultKind::kMissingErrorCode, kElements, 1, 0, true,
                         Recovery::kNone},
        // The lists all came; only the version is unknown, so the manager's
        // synchronisation asks for everything again.
        InitialFaultCase{"CentralChangeExchangeServerError", FaultKind::kErrorEnvelope, kChangesPath, 0, -1, false,
                         Recovery::kNone},
        InitialFaultCase{"CentralElementListStalls", FaultKind::kDelay, kElements, 1, 0, true, Recovery::kSynchronise,
                         true},
        InitialFaultCase{"ServerRestartsAtTheCentralAreaPageTwo", FaultKind::kRefuse, kAreasPath, 2, 0, true,
                         Recovery::kLogInAndStartAgain, false, true},
        InitialFaultCase{"RemoteAreaPageTwoServerError", FaultKind::kErrorEnvelope, kAreasPath, 2, 1, false,
                         Recovery::kStartAgain},
        InitialFaultCase{"RemoteCameraPageOneMalformed", FaultKind::kMalformedJson, kElements, 1, 2, false,
                         Recovery::kStartAgain},
        InitialFaultCase{"RemoteCameraPageThreeWithoutErrorCode", FaultKind::kMissingErrorCode, kElements, 3, 1, false,
                         Recovery::kStartAgain},
        InitialFaultCase{"RemoteAreaListStalls", FaultKind::kDelay, kAreasPath, 1, 2, false, Recovery::kStartAgain,
                         true},
        InitialFaultCase{"ServerRestartsDuringTheRemotePhase", FaultKind::kRefuse, kElements, 1, 1, false,
                         Recovery::kLogInAndStartAgain, false, true}),
    [](const ::testing::TestParamInfo<InitialFaultCase>& info) { return std::string(info.param.name); });

// A remote site's records change after the initial download; the change
// synchronisation plans the central site's element lists only, so a new
// start (as after a site switch) is what brings them, and the central site's
// records stay as they were. (A full list only adds and changes: what a
// remote site deleted meanwhile stays held until the site's own change
// report says so, so no deletion is made here.)
TEST_F(ScenarioTest, ARemoteSitesChangesComeWithTheNextStartAndLeaveTheCentralSiteAlone) {
    StartServer();
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    ASSERT_TRUE(HeldEqualsServer());

    Apply({Patch(Types::kArea, FirstId(1, Types::kArea), R"({"Name":"renamed on site 1"})"),
           Patch(Types::kCamera, FirstId(1, Types::kCamera), R"({"Name":"renamed camera on site 1"})"),
           Patch(Types::kDoor, FirstId(2, Types::kDoor), R"({"AreaID":)" + std::to_string(LastId(2, Types::kArea)) + "}")});
    const InventoryTest::InventoryViewStruct central = InventoryTest::HeldView(0, InventoryTest::LogicalKinds());
    ASSERT_TRUE(StartAgain(error)) << error.ToString();
    EXPECT_TRUE(EventuallyEqualsServer());
    EXPECT_TRUE(InventoryTest::NoDifferences(
        InventoryTest::CompareViews(central, InventoryTest::HeldView(0, InventoryTest::LogicalKinds()))));
}

// A new start without a stop in between (a new login or a site switch)
// must not report the previous start's remote-site phase as its own.
TEST_F(ScenarioTest, ASecondStartIsNotReportedDoneBeforeItsOwnRemotePhase) {
    StartServer();
    ErrorCode error;
    ASSERT_TRUE(InitialDownload(error)) << error.ToString();
    CDownloadInventory& manager = CDownloadInventory::Instance();
    manager.InitManager();
    manager.AsynStartInitDownload();
    // The new remote-site phase cannot have run yet: it follows the new
    // initial download on the manager's next period.
    EXPECT_FALSE(manager.IsResourceInitDownloadSuccess());
    EXPECT_TRUE(manager.WaitForAsynInitDownloadFinish());
    EXPECT_TRUE(EventuallyEqualsServer());
}

}  // namespace
}  // namespace ScenarioTest
