#pragma once
// A simulated central server, logged in to through the business library, for
// the tests whose requests go over the wire.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "central_sim/Json.h"
#include "central_sim/Server.h"
#include "support/CentralSimSession.h"

namespace PeripheryTest {

class CServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start(InventoryTest::CCentralSimSession::BareOptions())) << session.LastError();
        server = &session.Server();
    }

    void TearDown() override { session.Stop(); }

    // Adds the records (JSON texts carrying their "ID") of `type` as one edit.
    void AddRecords(int type, const std::vector<std::string>& records) {
        std::vector<CentralSim::EditStruct> edits;
        for (const std::string& text : records) {
            auto doc = std::make_shared<rapidjson::Document>();
            ASSERT_TRUE(CentralSim::ParseJson(text, *doc)) << text;
            std::uint32_t id = 0;
            ASSERT_TRUE(CentralSim::RecordId(*doc, id)) << text;
            edits.push_back({CentralSim::EditStruct::Op::kAdd, type, id, doc});
        }
        std::string error;
        ASSERT_TRUE(server->Model(0)->Apply(edits, &error)) << error;
    }

    // The requests that reached `path`, oldest first.
    std::vector<CentralSim::JournalEntryStruct> Requests(const std::string& path) {
        return server->Journal().ForPath(path);
    }

    InventoryTest::CCentralSimSession session;
    CentralSim::CServer* server = nullptr;
};

}  // namespace PeripheryTest
