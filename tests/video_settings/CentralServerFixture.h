#pragma once
// A simulated central server over real HTTP, logged in, holding the record
// settings, deploy-control groups and icons a test puts into its model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "VideoSettingsFixture.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/StoreSetUp.h"

namespace VideoSettingsTest {

inline std::shared_ptr<rapidjson::Document> Doc(const std::string& text) {
    auto doc = std::make_shared<rapidjson::Document>();
    std::string error;
    EXPECT_TRUE(CentralSim::ParseJson(text, *doc, &error)) << error << ": " << text;
    return doc;
}

class CentralServerTest : public CVideoSettingsTest {
protected:
    void SetUp() override {
        CVideoSettingsTest::SetUp();
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaFanOut = 1;
        ASSERT_TRUE(StartCentralSim(options));
    }

    CentralSim::CInventoryModel& Central() { return Model(0); }

    // One misbehaviour of the next request to `path` (on `page`, 0: any).
    void FailNext(const std::string& path, CentralSim::FaultKind kind, int page = 0, int errorCode = 77) {
        CentralSim::FaultStruct fault;
        fault.kind = kind;
        fault.path = path;
        fault.page = page;
        fault.errorModule = 20;
        fault.errorCode = errorCode;
        AddFault(fault);
    }

    std::vector<CentralSim::JournalEntryStruct> Asked(const std::string& path) { return Requests(path); }
};

}  // namespace VideoSettingsTest
