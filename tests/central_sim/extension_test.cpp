// A new list endpoint takes one registration: the element list as an example
// of what later endpoint families look like.

#include <gtest/gtest.h>

#include "SimFixture.h"
#include "central_sim/Paging.h"

namespace SimTest {
namespace {

using namespace CentralSim;

// Adds a camera list to a server that is already running and checks that paging, version changes
// and faults work on it. The handler only names the JSON members and filters by site;
// ServeVersionedList builds the answer from that. The test reads a page of the full list, then the
// changes since a version, then a page with a fault on it.
constexpr const char* kElements = "/OPCAL/Hornbeam/DeviceResource/V1/LogicalResource/Elements";

void RegisterCameraList(CRouter& router) {
    router.Add("POST", kElements, [](CCall& call) {
        const ListShapeStruct shape{"ElementsRequest", "ElementList", "Element"};
        // A request without SiteID reads as -1, which the filter below treats as all sites.
        const std::int64_t site = GetInt(call.Body(), "/ElementsRequest/SiteID", -1);
        ServeVersionedList(call, shape, {ResourceTypes::kCamera}, [site](const RecordEntryStruct& e) {
            return site < 0 || GetInt(*e.record, "SiteID", -1) == site;
        });
    });
}

class ExtensionTest : public CSimServerTest {};

TEST_F(ExtensionTest, ARegisteredListPagesWithVersionsAndFaults) {
    RegisterCameraList(server_->Router());
    auto client = LoggedInClient();
    auto body = [](int page, int version) {
        return CBody()
            .Int("/ElementsRequest/PageIndex", page)
            .Int("/ElementsRequest/PageSize", 10)
            .Int("/ElementsRequest/SiteID", 0)
            .Int("/ElementsRequest/ClientResourceVersion", version)
            .Text();
    };
    const ResponseStruct page3 = client->Send("POST", kElements, body(3, -1));
    EXPECT_EQ(GetInt(page3.json, "/ResponseStatus/Data/ElementList/TotalNum", -1), 21);
    // 21 cameras in pages of 10 leave a single one, id 21, for page 3.
    EXPECT_EQ(IdsAt(page3, "ElementList/Element"), std::vector<std::int64_t>{21});

    // Must be read before the removal: a request with this version then gets only what changed
    // after it, which is camera 4 with Method 2, while version -1 gets the full list.
    const int version = server_->Model()->Version();
    ASSERT_TRUE(server_->Model()->Remove(ResourceTypes::kCamera, 4));
    const ResponseStruct changes = client->Send("POST", kElements, body(1, version));
    EXPECT_EQ(IdsAt(changes, "ElementList/Element"), std::vector<std::int64_t>{4});
    EXPECT_EQ(GetInt(changes.json, "/ResponseStatus/Data/ElementList/Element[1]/Method", -1), 2);

    FaultStruct fault;
    fault.kind = FaultKind::kMissingTotalNum;
    fault.path = kElements;
    server_->Faults().Add(fault);
    EXPECT_EQ(client->Send("POST", kElements, body(1, -1)).Data("ElementList/TotalNum"), nullptr);
}

}  // namespace
}  // namespace SimTest
