// The site-list request and parser, against the fake transport, and the site
// factory's routes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/ResourceFactory.h"
#include "Download/WebServiceComm/CmsLogicalSession.h"
#include "Keystone/NetCommManager.h"
#include "Keystone/SiteRouting.h"
#include "Resource/WorkStation/WorkStationManager.h"
#include "Wirelink/RapidJsonProto.h"
#include "support/FakeTransport.h"
#include "support/NotifyLoop.h"

namespace SitesTest {
namespace {

using Inventory::CmsStation;
using Inventory::CmsStationList;
using Inventory::CWorkStationManager;
using InventoryTest::FakeAnswer;

// `sites` is pasted between the array brackets as it stands: records joined by commas, or an empty
// string for no site. A non-zero `errorCode` leaves the records in place, so a test can tell that
// the code alone makes the parser refuse them.
std::string Answer(const std::string& sites, int errorCode = 0) {
    return R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":)" + std::to_string(errorCode) +
           R"(,"Data":{"SiteList":{"Site":[)" + sites + "]}}}}";
}

// Port, Network and Method hold values other than the defaults listed in the cases below (65535,
// offline, 0), so a field the parser failed to read would show.
constexpr const char* kFullSite =
    R"({"ID":3,"GUID":"g-3","Name":"North","LoginMode":0,"Address":"127.0.0.1","Port":8443,"UserName":"op",)"
    R"("Permission":"1,5,9","TimeZones":480,"SoftVersion":"V2.1","Status":{"Network":1},"Method":1})";

TEST(SiteListParserTest, ReadsEveryFieldOfASite) {
    CmsStationList list;
    // Asserted, like the size below, because the expectations that follow index the first station.
    ASSERT_TRUE(CmsStationList::ParseRawStationData(list, Answer(kFullSite)));
    ASSERT_EQ(list.station_list.size(), 1u);
    const CmsStation& site = list.station_list[0];
    EXPECT_EQ(site.workstation_id, 3u);
    EXPECT_EQ(site.guid, "g-3");
    EXPECT_EQ(site.workstation_name, "North");
    EXPECT_EQ(site.login_param.enumLoginMode, Inventory::LOGIN_MODE_ADDRESS);
    EXPECT_EQ(site.login_param.strLoginAddress, "127.0.0.1");
    EXPECT_EQ(site.login_param.uLoginPort, 8443);
    EXPECT_EQ(site.login_param.strUserName, "op");
    // The record carries no password, so the field has to come out empty.
    EXPECT_TRUE(site.login_param.strUserPwd.empty());
    // Permission arrives as one comma-separated string and is split into numbers.
    EXPECT_EQ(site.permission, (std::vector<unsigned int>{1, 5, 9}));
    EXPECT_EQ(site.time_zones, 480);
    EXPECT_EQ(site.soft_version, "V2.1");
    EXPECT_TRUE(site.b_online);
    EXPECT_EQ(site.method, 1);
    EXPECT_EQ(list.error_code.GetSubError(), 0);
}

struct SiteCase {
    // Becomes the suffix of the test's name, so gtest needs it to be unique within the suite and
    // made of letters, digits and underscores.
    const char* name;
    std::string site;
    std::uint16_t port;
    bool online;
    int method;
    std::vector<unsigned int> permission;
};

class SiteListDefaultsTest : public ::testing::TestWithParam<SiteCase> {};

// Each case gives one record with fields left out or unusual. The parse must still succeed and
// yield one station: a gap in a record is no reason to drop it.
TEST_P(SiteListDefaultsTest, MissingOrOddFieldsTakeTheirDefaults) {
    CmsStationList list;
    ASSERT_TRUE(CmsStationList::ParseRawStationData(list, Answer(GetParam().site)));
    ASSERT_EQ(list.station_list.size(), 1u);
    const CmsStation& site = list.station_list[0];
    EXPECT_EQ(site.login_param.uLoginPort, GetParam().port);
    EXPECT_EQ(site.b_online, GetParam().online);
    EXPECT_EQ(site.method, GetParam().method);
    EXPECT_EQ(site.permission, GetParam().permission);
}

// An empty record still gives a station, with port 65535. Network 2 reads as offline, so being
// online takes more than a non-zero value. Method 3 is passed on unchanged rather than rejected.
// In "4,x,,6" the letter and the empty piece are skipped and the numbers around them kept, giving
// 4 and 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, SiteListDefaultsTest,
    ::testing::Values(SiteCase{"Empty", "{}", 65535, false, 0, {}},
                      SiteCase{"NetworkTwo", R"({"ID":1,"Status":{"Network":2},"Port":80})", 80, false, 0, {}},
                      SiteCase{"MethodDelete", R"({"ID":1,"Method":2,"Permission":"7"})", 65535, false, 2, {7}},
                      SiteCase{"MethodOther", R"({"ID":1,"Method":3})", 65535, false, 3, {}},
                      SiteCase{"BadPermissionPiecesSkipped", R"({"ID":1,"Permission":"4,x,,6"})", 65535, false, 0,
                               {4, 6}}),
    [](const ::testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

// The return value tells whether the answer was good, not whether it held sites; a caller that
// needs sites must look at the list as well.
TEST(SiteListParserTest, AnEmptyListInASuccessfulAnswerIsTrue) {
    CmsStationList list;
    EXPECT_TRUE(CmsStationList::ParseRawStationData(list, Answer("")));
    EXPECT_TRUE(list.station_list.empty());
}

TEST(SiteListParserTest, AnErrorEnvelopeOrABodyThatIsNotJsonFailsWithNothingAppended) {
    // Three different ways to fail: a well-formed answer with code 9 that still carries a full
    // site, JSON cut off in the middle, and valid JSON whose root is an array instead of an
    // object.
    for (const std::string& body : {Answer(kFullSite, 9), std::string("{\"ResponseStatus\":"), std::string("[]")}) {
        CmsStationList list;
        EXPECT_FALSE(CmsStationList::ParseRawStationData(list, body)) << body;
        EXPECT_TRUE(list.station_list.empty()) << body;
        EXPECT_NE(list.error_code.GetSubError(), 0) << body;
    }
    // The server's own code has to come through as the sub error, where the loop above only asks
    // for some non-zero value.
    CmsStationList list;
    EXPECT_FALSE(CmsStationList::ParseRawStationData(list, Answer(kFullSite, 9)));
    EXPECT_EQ(list.error_code.GetSubError(), 9);
}

TEST(SiteListRequestTest, SendsTheVersionOnceToTheCentralServer) {
    InventoryTest::ScopedFakeTransport fake;
    // A scripted rule goes on repeating its last answer, so a second request would be answered
    // too; the count of recorded requests below is what shows that only one was sent.
    fake->On(0, "GET", CmsStationList::kSitesPath).Reply(FakeAnswer::Text(Answer(kFullSite)));
    CmsStationList list;
    ASSERT_TRUE(CmsStationList::GetCmsStationList(list, -1));
    EXPECT_EQ(list.station_list.size(), 1u);
    const auto requests = fake->RequestsTo(CmsStationList::kSitesPath);
    ASSERT_EQ(requests.size(), 1u);
    Wirelink::CRapidJsonProto body;
    body.parse(requests[0].body);
    // The fallback of -99 differs from the expected -1, so a missing field cannot pass for the
    // right version.
    EXPECT_EQ(body.get_int("/SiteRequest/ClientResourceVersion", -99), -1);
}

// The work-station manager, emptied around each test, and the downloaded
// routes dropped.
class SiteApplyTest : public ::testing::Test {
protected:
    // The manager and the routing are process-wide, so the reset runs before the test as well,
    // clearing what an earlier test may have left.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // The manager goes first, then queued notices and delayed tasks are run, and the
        // downloaded routes are dropped last, so that nothing run in between leaves one behind.
        // The checks are expectations rather than assertions, so a failed flush does not skip the
        // remaining steps.
        CWorkStationManager::Instance().UninitManager();
        EXPECT_TRUE(TestSupport::FlushNotifyLoop());
        EXPECT_TRUE(TestSupport::RunDelayedTasksNow());
        Routing().ClearDownloaded();
    }
    static Keystone::CSiteRouting& Routing() { return Keystone::CNetCommManager::Instance().GetSiteRouting(); }
    // Counts remote sites only; a record for site 0 does not add to it.
    static std::size_t HeldSites() {
        std::vector<CWorkStationManager::WorkStationRef> sites;
        CWorkStationManager::Instance().GetRemoteWorkStations(sites);
        return sites.size();
    }
};

TEST_F(SiteApplyTest, AFailedOrEmptyAnswerAppliesNothing) {
    InventoryTest::ScopedFakeTransport fake;
    // The replies are used in order, one per pass of the loop: no body, text that is not JSON,
    // then a complete site under error code 5. The last would create site 3 and its route if the
    // code were ignored.
    fake->On(0, "GET", CmsStationList::kSitesPath)
        .Reply(FakeAnswer::Empty())
        .Reply(FakeAnswer::Text("not json"))
        .Reply(FakeAnswer::Text(Answer(kFullSite, 5)));
    for (int i = 0; i < 3; ++i) {
        Wren::Base::Error::ErrorCode error;
        EXPECT_FALSE(CWorkStationManager::Instance().DownloadWorkstations(error)) << i;
    }
    EXPECT_EQ(HeldSites(), 0u);
    Keystone::SiteEndpointStruct endpoint;
    EXPECT_FALSE(Routing().Lookup(3, endpoint));
}

TEST_F(SiteApplyTest, AddedSitesBecomeRoutesWithTheCentralScheme) {
    InventoryTest::ScopedFakeTransport fake;
    // Two records arrive but one site is held: ID 0 stands for the central server, and only ID 3
    // is remote.
    fake->On(0, "GET", CmsStationList::kSitesPath)
        .Reply(FakeAnswer::Text(Answer(R"({"ID":0,"Address":"10.0.0.1","Port":1},)"
                                       R"({"ID":3,"Address":"127.0.0.1","Port":8443,"Method":0})")));
    Wren::Base::Error::ErrorCode error;
    ASSERT_TRUE(CWorkStationManager::Instance().DownloadWorkstations(error));
    EXPECT_EQ(HeldSites(), 1u);
    Keystone::SiteEndpointStruct endpoint;
    ASSERT_TRUE(Routing().Lookup(3, endpoint));
    EXPECT_EQ(endpoint.host, "127.0.0.1");
    EXPECT_EQ(endpoint.port, 8443);
    Keystone::SiteEndpointStruct central;
    // A site record has no scheme, so the route takes the central one. It is looked up here, with
    // https when there is no central route, so the test holds whether or not a central server is
    // configured.
    const std::string scheme = Routing().Lookup(0, central) ? central.scheme : "https";
    EXPECT_EQ(endpoint.scheme, scheme);
    if (Routing().Lookup(0, central)) {
        EXPECT_NE(central.host, "10.0.0.1") << "a site record never reroutes the central server";
    }
}

TEST_F(SiteApplyTest, ABadAddressIsRefusedAndTheSiteStillHeld) {
    CmsStationList list;
    ASSERT_TRUE(CmsStationList::ParseRawStationData(
        list, Answer(R"({"ID":4,"Address":"evil.example/path@x","Port":80},{"ID":5,"Address":"127.0.0.1"},)"
                     R"({"ID":6,"Address":"127.0.0.1","Port":81,"LoginMode":1})")));
    // Handing the parsed list straight to the factory tests the routing without a transport or a
    // download.
    Inventory::CStationFactory::CreateStationFromRawData(&list);
    // Holding a site does not depend on having a route to it: all three are kept, though only site
    // 5 gets one.
    EXPECT_EQ(HeldSites(), 3u);
    Keystone::SiteEndpointStruct endpoint;
    EXPECT_FALSE(Routing().Lookup(4, endpoint)) << "not a host name";
    // A missing port reads 65535, a valid port: the route stands.
    EXPECT_TRUE(Routing().Lookup(5, endpoint));
    EXPECT_FALSE(Routing().Lookup(6, endpoint)) << "a resolution server is not the site";
}

TEST_F(SiteApplyTest, AConfiguredRouteWinsAndADeletedSiteLosesItsDownloadedRoute) {
    Keystone::SiteEndpointStruct configured;
    configured.scheme = "http";
    configured.host = "127.0.0.2";
    configured.port = 9000;
    // Site 7 has a configured route before the download names it and site 8 has none, so the same
    // two lists exercise both outcomes.
    ASSERT_TRUE(Routing().SetConfiguredRoute(7, configured));

    CmsStationList added;
    ASSERT_TRUE(CmsStationList::ParseRawStationData(
        added, Answer(R"({"ID":7,"Address":"127.0.0.9","Port":1},{"ID":8,"Address":"127.0.0.8","Port":2})")));
    Inventory::CStationFactory::CreateStationFromRawData(&added);
    Keystone::SiteEndpointStruct endpoint;
    ASSERT_TRUE(Routing().Lookup(7, endpoint));
    EXPECT_EQ(endpoint, configured);
    ASSERT_TRUE(Routing().Lookup(8, endpoint));

    CmsStationList deleted;
    // Method 2 deletes. The records need only the ID, since no address is used to find the site or
    // its route.
    ASSERT_TRUE(CmsStationList::ParseRawStationData(deleted, Answer(R"({"ID":7,"Method":2},{"ID":8,"Method":2})")));
    Inventory::CStationFactory::CreateStationFromRawData(&deleted);
    EXPECT_EQ(HeldSites(), 0u);
    EXPECT_TRUE(Routing().Lookup(7, endpoint)) << "configured routes stay";
    EXPECT_FALSE(Routing().Lookup(8, endpoint));
    // Reset drops downloaded routes only, so this configured one has to be removed by hand or it
    // would still be there for later tests.
    Routing().Remove(7);
}

}  // namespace
}  // namespace SitesTest
