#pragma once
// A simulated central server over real HTTP, logged in, holding the record
// settings, deploy-control groups and icons a test puts into its model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "VideoSettingsFixture.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"

namespace VideoSettingsTest {

inline std::shared_ptr<rapidjson::Document> Doc(const std::string& text) {
    auto doc = std::make_shared<rapidjson::Document>();
    std::string error;
    EXPECT_TRUE(CentralSim::ParseJson(text, *doc, &error)) << error << ": " << text;
    return doc;
}

class CentralServerTest : public CVideoSettingsTest {
protected:
    static constexpr const char* kUser = "operator";
    static constexpr const char* kPassword = "video-settings-pw";

    void SetUp() override {
        CVideoSettingsTest::SetUp();
        CentralSim::ServerOptionsStruct options;
        options.users = {{kUser, kPassword, 7, {"10"}}};
        options.generator.rootAreas = 1;
        options.generator.areaDepth = 1;
        options.generator.areaFanOut = 1;
        options.generator.remoteSites = 0;
        options.generator.camerasPerArea = 0;
        options.generator.doorsPerArea = 0;
        options.generator.alarmInputsPerArea = 0;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        server = &session.Server();
        server->Journal().Clear();
    }

    void TearDown() override {
        session.Stop();
        CVideoSettingsTest::TearDown();
    }

    CentralSim::CInventoryModel& Central() { return *server->Model(0); }

    // Adds records of `type` (each a JSON text carrying its "ID") as one
    // version step.
    void AddRecords(int type, const std::vector<std::string>& records) {
        std::vector<CentralSim::EditStruct> edits;
        for (const std::string& text : records) {
            CentralSim::EditStruct edit;
            edit.op = CentralSim::EditStruct::Op::kAdd;
            edit.type = type;
            edit.record = Doc(text);
            std::uint32_t id = 0;
            EXPECT_TRUE(CentralSim::RecordId(*edit.record, id)) << text;
            edit.id = id;
            edits.push_back(std::move(edit));
        }
        std::string error;
        ASSERT_TRUE(Central().Apply(edits, &error)) << error;
    }

    // One misbehaviour of the next request to `path` (on `page`, 0: any).
    void FailNext(const std::string& path, CentralSim::FaultKind kind, int page = 0, int errorCode = 77) {
        CentralSim::FaultStruct fault;
        fault.kind = kind;
        fault.path = path;
        fault.page = page;
        fault.errorModule = 20;
        fault.errorCode = errorCode;
        server->Faults().Add(fault);
    }

    std::vector<CentralSim::JournalEntryStruct> Asked(const std::string& path) { return server->Journal().ForPath(path); }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace VideoSettingsTest
