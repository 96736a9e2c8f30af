#pragma once
// Shared pieces of the search tests: answers of the element search built
// from a few numbers, the pages a search asked for, an observer journal, and
// a fixture that starts the simulated central server and logs in over HTTP.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "central_sim/Server.h"
#include "support/FakeTransport.h"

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

// An integer of a request body, by slash path (-99 when missing).
inline int BodyInt(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_int(path, -99);
}

inline std::string BodyText(const std::string& body, const std::string& path) {
    Wirelink::CRapidJsonProto doc;
    doc.parse(body);
    return doc.get_string(path, "<missing>");
}

// Collects what an observer was told and lets a test wait for it.
template <class Event>
class CWaitingJournal {
public:
    void Add(Event event) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }
    // True once at least `count` events arrived (within a bounded wait).
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
    }
    std::vector<Event> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// The simulated central server with a logged-in session for the test.
class SimServerTest : public ::testing::Test {
protected:
    static constexpr const char* kUser = "operator";
    static constexpr const char* kPassword = "search-test-pw";

    void StartServer(const CentralSim::GeneratorOptionsStruct& generator) {
        CentralSim::ServerOptionsStruct options;
        options.users = {{kUser, kPassword, 7, {"10"}}};
        options.generator = generator;
        server = std::make_unique<CentralSim::CServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        const std::string config = R"({"Server":{"Scheme":"http","Host":"127.0.0.1","Port":)" +
                                   std::to_string(server->Port()) + R"(},"UserName":")" + kUser +
                                   R"(","Password":")" + kPassword + R"(","Sites":[]})";
        ASSERT_TRUE(Keystone::InitKeystone(nullptr, config));
        Wren::Base::Error::ErrorCode loginError;
        ASSERT_TRUE(Keystone::CLoginManager::Instance().Login(loginError)) << loginError.ToString();
    }

    void TearDown() override {
        Keystone::CLoginManager::Instance().Logout();
        Keystone::SetKeystoneConfig(nullptr);
        Keystone::CNetCommManager::Instance().Configure(Keystone::CKeystoneConfig());
        if (server) {
            server->Stop();
        }
    }

    std::unique_ptr<CentralSim::CServer> server;
};

}  // namespace SearchTest
