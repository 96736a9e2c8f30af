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
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.rootAreas = 0;
        options.generator.recordServers = 0;
        options.generator.streamMediaServers = 0;
        ASSERT_TRUE(StartCentralSim(options));
    }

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
        Apply(edits);
    }

    // A fault on the element lists (or `path`).
    void AddFault(CentralSim::FaultKind kind, int page, const std::string& path = CentralSim::Paths::kElements) {
        CentralSim::FaultStruct fault;
        fault.kind = kind;
        fault.path = path;
        fault.page = page;
        fault.errorCode = 216;
        fault.shortBy = 3;
        CStoreSetUpTest::AddFault(fault);
    }
};

}  // namespace ElementFactoriesTest
