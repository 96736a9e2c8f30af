#pragma once
// A simulated central server over real HTTP, logged in, for the site and
// system-configuration requests; the model of the client is emptied around
// each test.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Keystone/NetCommManager.h"
#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "central_sim/ConfigRecords.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/StoreSetUp.h"

namespace SiteConfigTest {

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(CentralSim::ParseJson(text, doc, &error)) << error << ": " << text;
    return doc;
}

// Sites, elements and areas emptied (the element store left uninitialised),
// and the site routes learnt from a downloaded site list forgotten.
inline InventoryTest::StoreSetUpStruct ModelSetUp() {
    InventoryTest::StoreSetUpStruct setUp;
    setUp.parts = InventoryTest::Part::kLogicalModel | InventoryTest::Part::kDownloadedRoutes;
    setUp.elementsReady = false;
    return setUp;
}

inline void ResetModel() { InventoryTest::ResetStore(ModelSetUp().parts, ModelSetUp().elementsReady); }

class CentralServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpStore(ModelSetUp()));
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaFanOut = 1;
        options.generator.remoteSites = 2;
        // Only the central server is configured: the remote sites' routes
        // come from the downloaded site list.
        ASSERT_TRUE(StartCentralSim(options, InventoryTest::CCentralSimSession::SiteRoutes::kFromSiteList));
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
        CentralSim::FaultStruct fault = FaultOn(kind, path);
        fault.errorModule = 20;
        fault.errorCode = errorCode;
        AddFault(fault);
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
};

}  // namespace SiteConfigTest
