#pragma once
// A simulated central server over real HTTP, logged in, for the site and
// system-configuration requests; the model of the client is emptied around
// each test.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/ConfigRecords.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/NotifyLoop.h"
#include "support/CentralSimSession.h"

namespace SiteConfigTest {

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(CentralSim::ParseJson(text, doc, &error)) << error << ": " << text;
    return doc;
}

inline void ResetModel() {
    Inventory::CWorkStationManager::Instance().UninitManager();
    Inventory::CElementManagerInner::Instance().UninitManager();
    Inventory::CAreaManager::Instance().UnInit();
    EXPECT_TRUE(TestSupport::FlushNotifyLoop());
    EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
    Keystone::CNetCommManager::Instance().GetSiteRouting().ClearDownloaded();
}

class CentralServerTest : public ::testing::Test {
protected:
    static constexpr const char* kUser = "operator";
    static constexpr const char* kPassword = "site-config-pw";

    void SetUp() override {
        ResetModel();
        CentralSim::ServerOptionsStruct options;
        options.users = {{kUser, kPassword, 7, {"10"}}};
        options.generator.rootAreas = 1;
        options.generator.areaDepth = 1;
        options.generator.areaFanOut = 1;
        options.generator.remoteSites = 2;
        options.generator.camerasPerArea = 0;
        options.generator.doorsPerArea = 0;
        options.generator.alarmInputsPerArea = 0;
        // Only the central server is configured: the remote sites' routes
        // come from the downloaded site list.
        ASSERT_TRUE(session.Start(options, true, InventoryTest::CCentralSimSession::SiteRoutes::kFromSiteList))
            << session.LastError();
        server = &session.Server();
        server->Journal().Clear();
    }

    void TearDown() override {
        session.Stop();
        ResetModel();
    }

    CentralSim::CInventoryModel& Central() { return *server->Model(0); }

    // Makes the server answer `data` as the Data of setting `id`.
    void SetSetting(CentralSim::ConfigRecords::SettingId id, const std::string& data) {
        std::string error;
        CentralSim::CInventoryModel& model = Central();
        const bool stored = model.Find(CentralSim::ConfigRecords::kSystemConfig, id)
                                ? model.Replace(CentralSim::ConfigRecords::kSystemConfig, id, Json(data), &error)
                                : model.Add(CentralSim::ConfigRecords::kSystemConfig, id, Json(data), &error);
        ASSERT_TRUE(stored) << error;
    }

    // One scripted misbehaviour of the next request to `path`. The transport
    // sends once more on a connection closed without an answer, so a
    // refusal holds for every request to the path.
    void FailNext(const std::string& path, CentralSim::FaultKind kind, int errorCode = 1) {
        CentralSim::FaultStruct fault;
        fault.kind = kind;
        fault.path = path;
        fault.persistent = kind == CentralSim::FaultKind::kRefuse;
        fault.errorModule = 20;
        fault.errorCode = errorCode;
        server->Faults().Add(fault);
    }

    // The paths asked for, in order, a path sent again right away counted once.
    std::vector<std::string> PathsAsked() {
        std::vector<std::string> paths;
        for (const CentralSim::JournalEntryStruct& entry : server->Journal().Snapshot()) {
            if (paths.empty() || paths.back() != entry.path) {
                paths.push_back(entry.path);
            }
        }
        return paths;
    }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace SiteConfigTest
