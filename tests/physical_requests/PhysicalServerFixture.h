#pragma once
// The simulated central server over real HTTP, logged in, with no generated
// devices or servers: each test puts the records it needs into the model.
// Secrets are enciphered as the server would for the site that answers.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Keystone/Keystone.h"
#include "Keystone/KeystoneConfig.h"
#include "Keystone/LoginManager.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/PrivateEncrypt.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/LogCapture.h"
#include "support/CentralSimSession.h"

namespace PhysicalRequestsTest {

inline constexpr const char* kInfo = "ClientInventoryInfo";
inline constexpr const char* kError = "ClientInventoryError";

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    std::string error;
    EXPECT_TRUE(CentralSim::ParseJson(text, doc, &error)) << error << ": " << text;
    return doc;
}

// The text enciphered for `site` as the server sends secrets.
inline std::string Sealed(const std::string& plain, unsigned int site = 0) {
    std::string cipher;
    EXPECT_TRUE(Keystone::PrivateEncrypt::EncryptForSite(cipher, plain, site));
    return cipher;
}

class PhysicalServerTest : public ::testing::Test {
protected:
    static constexpr const char* kUser = "operator";
    static constexpr const char* kPassword = "physical-requests-pw";

    void SetUp() override { StartServer(0); }

    void StartServer(int remoteSites) {
        if (server) {
            TearDown();
        }
        CentralSim::ServerOptionsStruct options;
        options.users = {{kUser, kPassword, 7, {"10"}}};
        options.generator.rootAreas = 1;
        options.generator.areaDepth = 1;
        options.generator.areaFanOut = 0;
        options.generator.remoteSites = remoteSites;
        options.generator.camerasPerArea = 0;
        options.generator.doorsPerArea = 0;
        options.generator.alarmInputsPerArea = 0;
        options.generator.recordServers = 0;
        options.generator.streamMediaServers = 0;
        ASSERT_TRUE(session.Start(options)) << session.LastError();
        server = &session.Server();
        server->Journal().Clear();
    }

    void TearDown() override {
        session.Stop();
    }

    CentralSim::CInventoryModel& Model(std::uint32_t site = 0) { return *server->Model(site); }

    void Add(int type, std::uint32_t id, const std::string& record, std::uint32_t site = 0) {
        std::string error;
        ASSERT_TRUE(Model(site).Add(type, id, Json(record), &error)) << error;
    }

    // `persistent`: for the transport's own retries of a refused request.
    void Fault(CentralSim::FaultKind kind, const std::string& path, int page = 0, int shortBy = 1,
               bool persistent = false) {
        CentralSim::FaultStruct fault;
        fault.persistent = persistent;
        fault.kind = kind;
        fault.path = path;
        fault.page = page;
        fault.shortBy = shortBy;
        fault.errorModule = 17;
        fault.errorCode = 4711;
        server->Faults().Add(fault);
    }

    std::vector<CentralSim::JournalEntryStruct> Requests(const std::string& path) const {
        return server->Journal().ForPath(path);
    }

    // The PageIndex of every request to `path` under `root`.
    std::vector<int> PagesAsked(const std::string& path, const std::string& root) const {
        std::vector<int> pages;
        for (const CentralSim::JournalEntryStruct& entry : Requests(path)) {
            const std::int64_t page = entry.body ? CentralSim::GetInt(*entry.body, "/" + root + "/PageIndex", -9) : -9;
            pages.push_back(static_cast<int>(page));
        }
        return pages;
    }

    static ::testing::AssertionResult BodyIs(const CentralSim::JournalEntryStruct& entry, const std::string& json) {
        if (!entry.body) {
            return ::testing::AssertionFailure() << "no JSON body: \"" << entry.rawBody << "\"";
        }
        if (!CentralSim::JsonEquals(*entry.body, json)) {
            return ::testing::AssertionFailure() << "body " << entry.rawBody << " is not " << json;
        }
        return ::testing::AssertionSuccess();
    }

    InventoryTest::LogCapture capture;
    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace PhysicalRequestsTest
