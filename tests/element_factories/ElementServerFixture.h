#pragma once
// A simulated central server over real HTTP, logged in through the business
// library's transport, beside the element store and area tree of
// ElementFactoryFixture.h. The server starts without elements: the tests
// add the records they need.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ElementFactoryFixture.h"
#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"

namespace ElementFactoriesTest {

class ElementServerTest : public ElementStoreTest {
protected:
    void SetUp() override {
        ElementStoreTest::SetUp();
        CentralSim::ServerOptionsStruct options;
        options.users = {{"operator", "element-factories-pw", 7, {"10"}}};
        options.generator.rootAreas = 0;
        options.generator.camerasPerArea = 0;
        options.generator.doorsPerArea = 0;
        options.generator.alarmInputsPerArea = 0;
        options.generator.recordServers = 0;
        options.generator.streamMediaServers = 0;
        options.generator.areaCustomFields = 0;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        server = &session.Server();
    }

    void TearDown() override {
        session.Stop();
        ElementStoreTest::TearDown();
    }

    CentralSim::CInventoryModel& Model() { return *server->Model(0); }

    // `count` records of `type` with ids from `firstId` in area `area` of
    // site 0, filed under `type`.
    void AddElements(int type, std::uint32_t firstId, int count, std::uint32_t area = 7) {
        std::vector<CentralSim::EditStruct> edits;
        for (int i = 0; i < count; ++i) {
            CentralSim::ElementSpecStruct spec;
            spec.type = type;
            spec.id = firstId + static_cast<std::uint32_t>(i);
            spec.areaId = area;
            spec.areaName = "area " + std::to_string(area);
            spec.name = "element " + std::to_string(spec.id);
            spec.guid = "guid-" + std::to_string(spec.id);
            spec.deviceId = 500 + spec.id % 7;
            edits.push_back({CentralSim::EditStruct::Op::kAdd, type, spec.id,
                             std::make_shared<rapidjson::Document>(CentralSim::MakeElementRecord(spec))});
        }
        std::string error;
        ASSERT_TRUE(Model().Apply(edits, &error)) << error;
    }

    // A fault on the element lists (or `path`).
    void AddFault(CentralSim::FaultKind kind, int page, const std::string& path = CentralSim::Paths::kElements) {
        CentralSim::FaultStruct fault;
        fault.kind = kind;
        fault.path = path;
        fault.page = page;
        fault.errorCode = 216;
        fault.shortBy = 3;
        server->Faults().Add(fault);
    }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace ElementFactoriesTest
