#pragma once
// A simulated central server over real HTTP, logged in through the business
// library's transport, whose model the tests fill with element records.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Generator.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/StoreSetUp.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {

inline constexpr const char* kInfo = "ClientInventoryInfo";
inline constexpr const char* kError = "ClientInventoryError";

class ElementServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override {
        InventoryTest::StoreSetUpStruct setUp;
        setUp.parts = InventoryTest::Part::kElements;
        ASSERT_TRUE(SetUpStore(setUp));
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.recordServers = 0;
        options.generator.streamMediaServers = 0;
        ASSERT_TRUE(StartCentralSim(options));
    }

    // A record of `type` as the generator builds it, in area 1 of site 0.
    static rapidjson::Document Element(int type, std::uint32_t id, const std::string& name = "") {
        CentralSim::ElementSpecStruct spec;
        spec.type = type;
        spec.id = id;
        spec.areaId = 1;
        spec.areaName = "Root";
        spec.name = name.empty() ? "element " + std::to_string(id) : name;
        spec.guid = "guid-" + std::to_string(id);
        spec.deviceId = 500 + id % 7;
        return CentralSim::MakeElementRecord(spec);
    }

    // `count` records of `type` with ids from `firstId`, filed under `type`.
    void AddElements(int type, std::uint32_t firstId, int count) {
        std::vector<CentralSim::EditStruct> edits;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t id = firstId + static_cast<std::uint32_t>(i);
            edits.push_back({CentralSim::EditStruct::Op::kAdd, type, id,
                             std::make_shared<rapidjson::Document>(Element(type, id))});
        }
        Apply(edits);
    }

    void Add(int table, std::uint32_t id, rapidjson::Document record) { Put(0, table, id, std::move(record)); }

    // The bodies of the element-list requests, in order.
    std::vector<std::shared_ptr<const rapidjson::Document>> ElementBodies() {
        std::vector<std::shared_ptr<const rapidjson::Document>> bodies;
        for (const CentralSim::JournalEntryStruct& entry : server->Journal().ForPath(CentralSim::Paths::kElements)) {
            bodies.push_back(entry.body);
        }
        return bodies;
    }

    std::vector<int> PagesAsked() {
        std::vector<int> pages;
        for (const CentralSim::JournalEntryStruct& entry : server->Journal().ForPath(CentralSim::Paths::kElements)) {
            pages.push_back(entry.page);
        }
        return pages;
    }

    // The "Types" of each element-list request, in order.
    std::vector<std::string> TypesAsked() {
        std::vector<std::string> types;
        for (const auto& body : ElementBodies()) {
            types.push_back(body ? CentralSim::GetString(*body, "/ElementsRequest/Types") : "");
        }
        return types;
    }

    // A fault on the element list's `page`.
    using CStoreSetUpTest::AddFault;
    int AddFault(CentralSim::FaultKind kind, int page, bool persistent = false) {
        return AddFault(FaultOn(kind, CentralSim::Paths::kElements, page, persistent));
    }

    InventoryTest::LogCapture capture;
};

// The fields every element body carries, as a JSON text under
// "ElementsRequest", with the members the case adds.
inline std::string ElementsBody(const std::string& members) {
    return R"({"ElementsRequest":{)" + members +
           R"(,"PageSize":1000,"MiniInfo":0,"DamSearchCriteria":{"DeviceID":-1},)"
           R"("Field":"DeviceInfo,Ability,Permission,PictureStorageCfg,RsmDevice,RsmChannel,RelatedElement,AbilityExtend,AreaRelation"}})";
}

}  // namespace ElementRequestsTest
