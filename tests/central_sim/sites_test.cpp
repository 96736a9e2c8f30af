// Remote sites: each on its own listener with its own model and tokens.

#include <set>

#include <gtest/gtest.h>

#include "SimFixture.h"

namespace SimTest {
namespace {

using CentralSim::GetInt;
using CentralSim::Paths::kAreas;

class SitesTest : public CSimServerTest {
protected:
    void SetUp() override {
        CentralSim::ServerOptionsStruct options = SmallServerOptions();
        options.generator.remoteSites = 2;
        StartServer(options);
    }
};

TEST_F(SitesTest, EverySiteListensOnItsOwnPort) {
    const auto sites = server_->Sites();
    ASSERT_EQ(sites.size(), 3u);
    std::set<std::uint16_t> ports;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        EXPECT_EQ(sites[i].siteId, i);
        EXPECT_EQ(sites[i].address, "127.0.0.1");
        ports.insert(sites[i].port);
    }
    EXPECT_EQ(ports.size(), 3u);
    EXPECT_EQ(sites[0].port, server_->Port());

    // The central model's site records name those addresses, as does each
    // remote site's own record.
    for (const auto& site : sites) {
        const auto record = server_->Model(0)->Find(CentralSim::ResourceTypes::kSite, site.siteId);
        ASSERT_TRUE(record);
        EXPECT_EQ(CentralSim::GetString(*record, "Address"), "127.0.0.1");
        EXPECT_EQ(GetInt(*record, "Port", -1), site.port);
    }
    EXPECT_EQ(GetInt(*server_->Model(2)->Find(CentralSim::ResourceTypes::kSite, 2), "Port", -1), sites[2].port);
    EXPECT_EQ(server_->Model(3), nullptr);
}

TEST_F(SitesTest, TokensBelongToTheSiteThatIssuedThem) {
    auto central = LoggedInClient(0);
    CSimClient remote("127.0.0.1", PortOf(1));
    remote.SetToken(central->Token());
    EXPECT_EQ(remote.Send("GET", kAreas, AreaPageBody(1, 10)).status, 401u);

    ASSERT_TRUE(remote.Login(kUser, kPassword));
    EXPECT_EQ(remote.Send("GET", kAreas, AreaPageBody(1, 10)).status, 200u);
    EXPECT_EQ(server_->Sessions(0)->Count(), 1u);
    EXPECT_EQ(server_->Sessions(1)->Count(), 1u);
    EXPECT_EQ(server_->Sessions(2)->Count(), 0u);
}

TEST_F(SitesTest, ARemoteSiteServesOnlyItsOwnInventory) {
    auto remote = LoggedInClient(2);
    // Asked about "site 0", a remote site's listener answers about itself.
    const ResponseStruct own = remote->Send("GET", kAreas, AreaPageBody(1, 2000, -1, 0));
    const auto ids = IdsAt(own, "AreaList/Area");
    ASSERT_EQ(ids.size(), 21u);
    EXPECT_EQ(ids.front(), 43);  // site 2's areas follow the 21 of each earlier site
    EXPECT_EQ(GetInt(own.json, "/ResponseStatus/Data/AreaList/Area[1]/SiteID", -1), 2);

    // The central model holds every site; the remote model nothing but its own.
    EXPECT_EQ(server_->Model(0)->Count(CentralSim::ResourceTypes::kArea), 63u);
    EXPECT_EQ(server_->Model(2)->Count(CentralSim::ResourceTypes::kArea), 21u);
    EXPECT_EQ(server_->Model(2)->Find(CentralSim::ResourceTypes::kArea, 1), nullptr);
    EXPECT_EQ(remote->Send("GET", std::string(kAreas) + "/1").status, 404u);
    EXPECT_EQ(remote->Send("GET", std::string(kAreas) + "/43").status, 200u);

    // Remote-site elements use the flat remote layout of device keys.
    const auto camera = server_->Model(0)->List(CentralSim::ResourceTypes::kCamera).back().record;
    EXPECT_EQ(GetInt(*camera, "SiteID", -1), 2);
    EXPECT_NE(CentralSim::FindPath(*camera, "RsmDevice/ID"), nullptr);
    EXPECT_NE(CentralSim::FindPath(*camera, "RsmChannel/RemoteID"), nullptr);
    EXPECT_EQ(CentralSim::FindPath(*camera, "Device/DeviceInfo/BaseInfo"), nullptr);

    // The journal tells which listener answered.
    EXPECT_EQ(server_->Journal().Snapshot().back().listenerSiteId, 2u);
}

}  // namespace
}  // namespace SimTest
