#pragma once
// Shared pieces of the search tests: answers of the element search built
// from a few numbers, the pages a search asked for, and a fixture that starts
// the simulated central server and logs in over HTTP (through the shared
// session).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "central_sim/Server.h"
#include "support/CentralSimSession.h"
#include "support/EventJournal.h"
#include "support/FakeTransport.h"
#include "support/RequestBody.h"
#include "support/StoreSetUp.h"

namespace SearchTest {

inline constexpr const char* kElementsPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";
inline constexpr const char* kAreasPath = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Areas";
inline constexpr const char* kEmapsByNamePath = "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps/GloabSearch";
inline constexpr const char* kThirdPartyPath = "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements";

// The Data of an element-list answer: elements `firstId` .. of `type`,
// "TotalNum" `total`.
inline std::string ElementPage(std::int64_t firstId, int count, std::int64_t total, int type = 1001) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += std::string(items.empty() ? "" : ",") + R"({"ID":)" + std::to_string(firstId + i) +
                 R"(,"Name":"cam )" + std::to_string(firstId + i) + R"(","Type":)" + std::to_string(type) +
                 R"(,"Online":1,"Area":[{"ID":1,"Name":"top","AreaType":0}]})";
    }
    return R"({"ElementList":{"TotalNum":)" + std::to_string(total) + R"(,"Element":[)" + items + "]}}";
}

inline InventoryTest::FakeAnswer ElementAnswer(std::int64_t firstId, int count, std::int64_t total, int type = 1001) {
    return InventoryTest::FakeAnswer::Ok(ElementPage(firstId, count, total, type));
}

using InventoryTest::BodyInt;
using InventoryTest::BodyText;

// How long a test waits for an observer's notices.
inline constexpr std::chrono::seconds kNoticeWait{20};

// The simulated central server with a logged-in session for the test.
class SimServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void StartServer(const CentralSim::GeneratorOptionsStruct& generator) {
        CentralSim::ServerOptionsStruct options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator = generator;
        ASSERT_TRUE(StartCentralSim(options));
    }
};

}  // namespace SearchTest
