// Site routing: only well-formed endpoints get in, downloaded records cannot
// displace configured ones, and remote sites are reached through the table.

#include <gtest/gtest.h>

#include <string>

#include "Keystone/Keystone.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/SiteRouting.h"
#include "NetFixture.h"
#include "TestHttpServer.h"

namespace KeystoneNetTest {
namespace {

using Keystone::CSiteRouting;
using Keystone::SiteEndpointStruct;

// One endpoint and the verdict expected for it; accepted also tells whether the reason text must
// stay empty.
struct EndpointRow {
    std::string scheme;
    std::string host;
    int port;
    bool accepted;
};

TEST(SiteRoutingValidation, EndpointTable) {
    // Several rows come in pairs around a limit: a label of 63 letters passes and one of 64 does
    // not, ports 1 and 65535 pass, 0 and 65536 do not. Short forms such as "10.1" are refused
    // because some resolvers expand them to a full address. The "cms\0evil" row needs its length
    // to keep the NUL, and the "cher" literal is split off because its c would otherwise be read
    // as part of the hex escape.
    const EndpointRow rows[] = {
        {"https", "cms.example.org", 443, true},
        {"http", "localhost", 80, true},
        {"HTTPS", "Server-01.Example.ORG", 8443, true},
        {"https", "10.0.0.1", 1, true},
        {"https", "10.0.0.1", 65535, true},
        {"https", "::1", 443, true},
        {"https", "[fe80::1]", 443, true},
        {"https", "a1.b2", 443, true},
        {"https", std::string(63, 'a') + ".org", 443, true},
        // host texts that would add to the URL or that are no host at all
        {"https", "", 443, false},
        {"https", "user@cms.example.org", 443, false},
        {"https", "user:pw@cms.example.org", 443, false},
        {"https", "cms.example.org:8443", 443, false},
        {"https", "cms.example.org/path", 443, false},
        {"https", "cms.example.org?x=1", 443, false},
        {"https", "cms.example.org#frag", 443, false},
        {"https", "http://cms.example.org", 443, false},
        {"https", "cms example.org", 443, false},
        {"https", "cms.example.org\r\nX-Injected: 1", 443, false},
        {"https", std::string("cms\0evil", 8), 443, false},
        {"https", "cms.example.org.", 443, false},
        {"https", "-cms.example.org", 443, false},
        {"https", "cms-.example.org", 443, false},
        {"https", "cms..example.org", 443, false},
        {"https", "cms_1.example.org", 443, false},
        {"https", std::string(64, 'a') + ".org", 443, false},
        {"https", "256.1.1.1", 443, false},
        {"https", "10.1", 443, false},
        {"https", "1.2.3", 443, false},
        {"https", "fe80::1%eth0", 443, false},
        {"https", "[10.0.0.1]", 443, false},
        {"https", "b\xc3\xbc" "cher.example", 443, false},
        // ports and schemes
        {"https", "10.0.0.1", 0, false},
        {"https", "10.0.0.1", -1, false},
        {"https", "10.0.0.1", 65536, false},
        {"ftp", "10.0.0.1", 21, false},
        {"file", "10.0.0.1", 1, false},
        {"", "10.0.0.1", 443, false},
    };
    for (const EndpointRow& row : rows) {
        SCOPED_TRACE(row.scheme + " | " + row.host + " | " + std::to_string(row.port));
        // A fresh copy for each row, since validation rewrites the endpoint it accepts and the
        // rows are const.
        SiteEndpointStruct endpoint{row.scheme, row.host, row.port};
        std::string reason;
        EXPECT_EQ(CSiteRouting::ValidateEndpoint(endpoint, &reason), row.accepted);
        // A reason must be given exactly when the endpoint is refused; an accepted one leaves the
        // text empty.
        EXPECT_EQ(reason.empty(), row.accepted);
    }
}

TEST(SiteRoutingValidation, NormalisesWhatItAccepts) {
    SiteEndpointStruct endpoint{"HTTPS", "CMS.Example.org", 443};
    // The reason argument may be left out. Scheme and host come back in lower case, and the URL
    // names the port even when it is the scheme's default.
    ASSERT_TRUE(CSiteRouting::ValidateEndpoint(endpoint));
    EXPECT_EQ(endpoint.BaseUrl(), "https://cms.example.org:443");

    SiteEndpointStruct ipv6{"http", "[::1]", 8080};
    ASSERT_TRUE(CSiteRouting::ValidateEndpoint(ipv6));
    // The brackets are dropped from the stored host and put back by BaseUrl, so an address given
    // with or without them ends up in the same form.
    EXPECT_EQ(ipv6.host, "::1");
    EXPECT_EQ(ipv6.BaseUrl(), "http://[::1]:8080");
}

TEST(SiteRoutingTable, DownloadedRecordsNeverDisplaceConfiguredOnes) {
    CSiteRouting routing;
    ASSERT_TRUE(routing.SetConfiguredRoute(0, SiteEndpointStruct{"https", "central.example.org", 443}));
    ASSERT_TRUE(routing.SetConfiguredRoute(3, SiteEndpointStruct{"https", "site3.example.org", 443}));

    std::string reason;
    // Sites 0 and 3 are refused although the host is well formed, because they are configured.
    // Site 4 is free, so its two refusals come from validation: a path in the host, and port
    // 70000, which is above 65535.
    EXPECT_FALSE(routing.AddDownloadedRoute(0, "evil.example.org", 443, "https", &reason));
    EXPECT_FALSE(routing.AddDownloadedRoute(3, "evil.example.org", 443, "https", &reason));
    EXPECT_FALSE(routing.AddDownloadedRoute(4, "evil.example.org/x", 443, "https", &reason));
    EXPECT_FALSE(routing.AddDownloadedRoute(4, "10.0.0.4", 70000, "https", &reason));
    EXPECT_TRUE(routing.AddDownloadedRoute(4, "10.0.0.4", 443, "https"));
    EXPECT_TRUE(routing.AddDownloadedRoute(4, "10.0.0.5", 8443, "https"));  // a newer record wins

    SiteEndpointStruct endpoint;
    ASSERT_TRUE(routing.Lookup(0, endpoint));
    EXPECT_EQ(endpoint.host, "central.example.org");
    ASSERT_TRUE(routing.Lookup(3, endpoint));
    EXPECT_EQ(endpoint.host, "site3.example.org");
    ASSERT_TRUE(routing.Lookup(4, endpoint));
    // Both the host and the port come from the second record, so it replaced the first as a whole.
    EXPECT_EQ(endpoint.BaseUrl(), "https://10.0.0.5:8443");

    // Drops site 4, which was only downloaded, and leaves the configured site 3 in place.
    routing.ClearDownloaded();
    EXPECT_FALSE(routing.Lookup(4, endpoint));
    EXPECT_TRUE(routing.Lookup(3, endpoint));
}

// Runs two local servers, so that a test can tell from their recorded requests which one a call
// really reached.
class RemoteSiteTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // Both servers are started before a test body asks for their ports to build a
        // configuration or a route.
        ASSERT_TRUE(central.Start());
        ASSERT_TRUE(remote.Start());
    }
    CTestHttpServer central;
    CTestHttpServer remote;
};

TEST_F(RemoteSiteTest, ConfiguredAndDownloadedSitesAreReachedWithTheirId) {
    // A single JSON member without outer braces, handed to ConfigFor as additional text. Only the
    // port varies, as in "Port":40001}].
    const std::string sites = R"("Sites":[{"SiteID":2,"Scheme":"http","Host":"127.0.0.1","Port":)" +
                              std::to_string(remote.Port()) + "}]";
    ASSERT_TRUE(Keystone::InitKeystone(nullptr, ConfigFor(central.Port(), sites)));
    // Has to follow InitKeystone, because a new configuration discards the downloaded routes.
    ASSERT_TRUE(Keystone::CNetCommManager::Instance().GetSiteRouting().AddDownloadedRoute(9, "127.0.0.1",
                                                                                          remote.Port(), "http"));
    for (unsigned int site : {2u, 9u}) {
        RequestStruct request;
        request.site = site;
        ASSERT_TRUE(Send(request).answered) << "site " << site;
    }
    // Fatal, because the lines below index into the list. The order of the entries is that of the
    // loop, site 2 first.
    ASSERT_EQ(remote.Requests().size(), 2u);
    EXPECT_EQ(remote.Requests()[0].Header("x-site-id"), "2");
    EXPECT_EQ(remote.Requests()[1].Header("x-site-id"), "9");
    // Both sites share one address and port, so the header is what tells them apart; nothing may
    // have gone by way of the central server.
    EXPECT_TRUE(central.Requests().empty());
}

TEST_F(RemoteSiteTest, ANewConfigurationDropsDownloadedRoutes) {
    ASSERT_TRUE(Keystone::InitKeystone(nullptr, ConfigFor(central.Port())));
    ASSERT_TRUE(Keystone::CNetCommManager::Instance().GetSiteRouting().AddDownloadedRoute(9, "127.0.0.1",
                                                                                          remote.Port(), "http"));
    // The same configuration again: loading it is enough to drop the route, even though nothing in
    // it has changed.
    ASSERT_TRUE(Keystone::InitKeystone(nullptr, ConfigFor(central.Port())));
    RequestStruct request;
    request.site = 9;
    // The remote server is still listening, so a route that had survived would have been answered.
    // The request must not fall back to the central server either.
    EXPECT_TRUE(IsTransportFailure(Send(request), Keystone::TransportError::kNoRoute));
}

}  // namespace
}  // namespace KeystoneNetTest
