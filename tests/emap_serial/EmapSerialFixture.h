#pragma once
// The simulated central server over real HTTP with a real login, for the
// e-map, hot-spot, serial-number and on-demand camera tests; and a clean
// element store around each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneAuthManager.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/NotifyLoop.h"
#include "support/CentralSimSession.h"

namespace EmapSerialTest {

inline constexpr int kHotSpotType = 7002;

// The element store and the area tree emptied around each test.
class CleanStore {
public:
    CleanStore() { Reset(); }
    ~CleanStore() { Reset(); }

private:
    static void Reset() {
        Inventory::CElementManagerInner::Instance().UninitManager();
        Inventory::CAreaManager::Instance().UnInit();
        TestSupport::RunDelayedTasksNow();
        Inventory::CElementManagerInner::Instance().InitManager();
    }
};

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    EXPECT_TRUE(CentralSim::ParseJson(text, doc)) << text;
    return doc;
}

struct ServerSetup {
    int remoteSites = 0;
    int camerasPerArea = 0;
    bool userHoldsEmapRight = true;
};

class EmapServerTest : public ::testing::Test {
protected:
    void StartServer(const ServerSetup& setup = ServerSetup()) {
        CentralSim::ServerOptionsStruct options;
        std::vector<std::string> rights = {"1"};
        if (setup.userHoldsEmapRight) {
            rights.push_back("10");
        }
        options.users = {{kUser, kPassword, 7, rights}};
        options.generator.rootAreas = 1;
        options.generator.areaDepth = 2;
        options.generator.areaFanOut = 2;
        options.generator.remoteSites = setup.remoteSites;
        options.generator.camerasPerArea = setup.camerasPerArea;
        options.generator.doorsPerArea = 0;
        options.generator.alarmInputsPerArea = 0;
        options.generator.channelsPerDevice = 64;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        server = &session.Server();
        server->Journal().Clear();
    }

    void TearDown() override {
        session.Stop();
        Keystone::CKeystoneAuthManager::Instance().Clear();
    }

    CentralSim::CInventoryModel& Model(std::uint32_t site = 0) { return *server->Model(site); }

    void Add(int type, std::uint32_t id, const std::string& json, std::uint32_t site = 0) {
        std::string error;
        ASSERT_TRUE(Model(site).Add(type, id, Json(json), &error)) << error;
    }

    void Patch(int type, std::uint32_t id, const std::string& json, std::uint32_t site = 0) {
        std::string error;
        ASSERT_TRUE(Model(site).Modify(type, id, Json(json), &error)) << error;
    }

    // The ids of the model's live records of `type` on `site`, ascending.
    std::vector<std::uint32_t> IdsOnSite(int type, std::int64_t site) {
        std::vector<std::uint32_t> ids;
        for (const CentralSim::RecordEntryStruct& entry : Model().List(type)) {
            if (CentralSim::GetInt(*entry.record, "SiteID", 0) == site) {
                ids.push_back(entry.id);
            }
        }
        return ids;
    }

    std::size_t Requests(const std::string& path) const { return server->Journal().ForPath(path).size(); }

    static constexpr const char* kUser = "operator";
    static constexpr const char* kPassword = "emap-serial-pw";

    CleanStore store;
    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace EmapSerialTest
