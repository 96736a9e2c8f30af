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

#include "Keystone/PrivateEncrypt.h"
#include "central_sim/Json.h"
#include "central_sim/Model.h"
#include "central_sim/Server.h"
#include "support/LogCapture.h"
#include "support/StoreSetUp.h"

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

class PhysicalServerTest : public InventoryTest::CStoreSetUpTest {
protected:
    void SetUp() override { StartServer(0); }

    void StartServer(int remoteSites) {
        if (server) {
            TearDown();
        }
        auto options = InventoryTest::CCentralSimSession::BareOptions();
        options.generator.areaFanOut = 0;
        options.generator.remoteSites = remoteSites;
        options.generator.recordServers = 0;
        options.generator.streamMediaServers = 0;
        ASSERT_TRUE(StartCentralSim(options));
    }

    void Add(int type, std::uint32_t id, const std::string& record, std::uint32_t site = 0) {
        Put(site, type, id, Json(record));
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
        AddFault(fault);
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
};

}  // namespace PhysicalRequestsTest
