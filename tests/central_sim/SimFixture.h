#pragma once
// A running simulated server with one known user, and helpers to build the
// request bodies the tests send.

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "SimClient.h"
#include "central_sim/Endpoints.h"
#include "central_sim/Json.h"
#include "central_sim/Server.h"

namespace SimTest {

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "correct horse";

inline CentralSim::ServerOptionsStruct SmallServerOptions() {
    CentralSim::ServerOptionsStruct options;
    options.users = {{kUser, kPassword, 7, {"10", "12"}}};
    options.generator.rootAreas = 1;
    options.generator.areaDepth = 3;
    options.generator.areaFanOut = 4;  // 1 + 4 + 16 = 21 areas per site
    options.generator.camerasPerArea = 1;
    options.generator.doorsPerArea = 1;
    options.generator.alarmInputsPerArea = 0;
    return options;
}

// A JSON text built by slash paths: Body().Int("/AreasRequest/PageIndex", 1).Text().
class CBody {
public:
    CBody() : doc_(rapidjson::kObjectType) {}
    CBody& Int(const std::string& path, std::int64_t value) {
        CentralSim::SetInt(doc_, path, value, doc_.GetAllocator());
        return *this;
    }
    CBody& Str(const std::string& path, const std::string& value) {
        CentralSim::SetString(doc_, path, value, doc_.GetAllocator());
        return *this;
    }
    std::string Text() const { return CentralSim::ToJsonText(doc_); }

private:
    rapidjson::Document doc_;
};

// The area-list body of a whole-site download page.
inline std::string AreaPageBody(int pageIndex, int pageSize, int version = -1, std::int64_t site = 0) {
    return CBody()
        .Int("/AreasRequest/SiteID", site)
        .Int("/AreasRequest/ParentAreaID", -1)
        .Int("/AreasRequest/DepthTraversal", 1)
        .Int("/AreasRequest/FilterAreaNoPermission", 1)
        .Int("/AreasRequest/ClientResourceVersion", version)
        .Int("/AreasRequest/PageIndex", pageIndex)
        .Int("/AreasRequest/PageSize", pageSize)
        .Str("/AreasRequest/Field", "CustomField,TopArea")
        .Text();
}

// The "ID"s of the array at `path` under Data, in answer order.
inline std::vector<std::int64_t> IdsAt(const ResponseStruct& response, const std::string& path) {
    std::vector<std::int64_t> ids;
    const rapidjson::Value* items = response.Data(path);
    if (items && items->IsArray()) {
        for (const rapidjson::Value& item : items->GetArray()) {
            ids.push_back(CentralSim::GetInt(item, "ID", -1));
        }
    }
    return ids;
}

class CSimServerTest : public ::testing::Test {
protected:
    void StartServer(CentralSim::ServerOptionsStruct options = SmallServerOptions()) {
        server_ = std::make_unique<CentralSim::CServer>(std::move(options));
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
    }

    void SetUp() override { StartServer(); }
    void TearDown() override {
        if (server_) {
            server_->Stop();
        }
    }

    // A client of `siteId`'s listener, logged in.
    std::unique_ptr<CSimClient> LoggedInClient(std::uint32_t siteId = 0) {
        auto client = std::make_unique<CSimClient>("127.0.0.1", PortOf(siteId));
        EXPECT_TRUE(client->Login(kUser, kPassword));
        return client;
    }

    std::uint16_t PortOf(std::uint32_t siteId) const {
        for (const auto& site : server_->Sites()) {
            if (site.siteId == siteId) {
                return site.port;
            }
        }
        ADD_FAILURE() << "no listener for site " << siteId;
        return 0;
    }

    std::unique_ptr<CentralSim::CServer> server_;
};

}  // namespace SimTest
