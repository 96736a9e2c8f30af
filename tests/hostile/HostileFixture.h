#pragma once
// The simulated central server, downloaded once, whose answers a test then
// turns hostile; helpers to run a change synchronisation under a hostile
// answer and to check that nothing held was lost or corrupted.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Download/DownloadInventory.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/HostileAnswers.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/ModelComparison.h"
#include "support/InitialDownload.h"
#include "support/NotifyLoop.h"
#include "support/StoreSetUp.h"

namespace HostileTest {

using Inventory::CDownloadInventory;
using Wren::Base::Error::ErrorCode;
namespace Types = CentralSim::ResourceTypes;

inline constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";

inline std::vector<comm_method::ResourceType> DownloadedTypes() {
    return {comm_method::RESOURCE_AREA, comm_method::RESOURCE_CAMERA, comm_method::RESOURCE_ALARM_INPUT,
            comm_method::RESOURCE_DOOR};
}
inline std::vector<std::string> ComparedKinds() {
    return {InventoryTest::kAreas, InventoryTest::kCameras, InventoryTest::kDoors, InventoryTest::kAlarmInputs};
}

class HostileAnswerFixture : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.downloadTypes = DownloadedTypes();
        setUp.runsDownloads = true;
        ASSERT_TRUE(SetUpStore(setUp));
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaDepth = 2;
        options.generator.areaFanOut = 2;
        options.generator.camerasPerArea = 2;
        options.generator.doorsPerArea = 1;
        options.generator.alarmInputsPerArea = 1;
        ShapeServer(options);
        ASSERT_TRUE(StartCentralSim(options));
        ErrorCode error;
        ASSERT_TRUE(InitialDownload(error)) << error.ToString();
        ASSERT_TRUE(HeldEqualsServer());
        // The start ends with the camera serial numbers, fetched after the
        // download reports itself done: let that fetch finish before a test
        // turns the server hostile and counts its requests.
        ASSERT_TRUE(InventoryTest::Eventually([] { return !CDownloadInventory::Instance().IsThreadRunning(); },
                                              std::chrono::seconds(60)))
            << "the start's last fetch never ended";
        rewrites = std::make_unique<CentralSim::CAnswerRewrites>(server->Router());
    }

    void TearDown() override {
        rewrites.reset();
        CStoreSetUpTest::TearDown();
    }

    // Lets a suite hold more kinds of records on the server.
    virtual void ShapeServer(CentralSim::ServerOptionsStruct& /*options*/) {}

    ::testing::AssertionResult HeldEqualsServer() { return InventoryTest::HeldEqualsServer(*server, ComparedKinds()); }

    InventoryTest::InventoryViewStruct Held() { return InventoryTest::HeldView(0, ComparedKinds()); }

    // Every held record is the one held in `before` or the server's current
    // one.
    ::testing::AssertionResult NothingLostOrCorrupted(const InventoryTest::InventoryViewStruct& before) {
        return InventoryTest::NoDifferences(InventoryTest::CompareHeldToEither(
            before, InventoryTest::ServerView(Model(), 0, ComparedKinds()), Held()));
    }

    // Every record held in `before` whose server state did not change since
    // is still held as it was: what a hostile answer did not name survives.
    ::testing::AssertionResult UntouchedRecordsKept(const InventoryTest::InventoryViewStruct& before,
                                                    const InventoryTest::InventoryViewStruct& serverBefore) {
        const InventoryTest::InventoryViewStruct serverNow = InventoryTest::ServerView(Model(), 0, ComparedKinds());
        const InventoryTest::InventoryViewStruct held = Held();
        std::string lost;
        for (const auto& [kind, records] : before.kinds) {
            for (const auto& [id, fields] : records) {
                const auto& was = serverBefore.kinds.at(kind);
                const auto& now = serverNow.kinds.at(kind);
                if (was.count(id) == 0 || now.count(id) == 0 || was.at(id) != now.at(id)) {
                    continue;  // the server changed it: the answer may name it
                }
                const auto& heldKind = held.kinds.at(kind);
                const auto found = heldKind.find(id);
                if (found == heldKind.end()) {
                    lost += kind + " " + std::to_string(id) + " lost; ";
                } else if (found->second != fields) {
                    lost += kind + " " + std::to_string(id) + " changed; ";
                }
            }
        }
        if (!lost.empty()) {
            return ::testing::AssertionFailure() << lost;
        }
        return ::testing::AssertionSuccess();
    }

    static bool Synchronise(ErrorCode& error) { return CDownloadInventory::Instance().StartSynResource(error); }

    std::unique_ptr<CentralSim::CAnswerRewrites> rewrites;
};

}  // namespace HostileTest
