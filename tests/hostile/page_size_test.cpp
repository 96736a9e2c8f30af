// Page indexes and sizes a caller may hand the paged requests: negative,
// zero and enormous ones. Each request ends in bounded time, asks the server
// for no page it cannot name, and never returns more than the server holds.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "HostileFixture.h"

namespace HostileTest {
namespace {

using Inventory::CmsCameraElementList;
using Inventory::CmsElementPathList;

struct PageCase {
    std::string name;
    int index;
    int size;
};
// Needed in the namespace of PageCase for gtest to find it and print the name instead of raw
// bytes.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class PageSizeTest : public HostileAnswerFixture, public ::testing::WithParamInterface<PageCase> {
protected:
    // Counted from the server's model when asked, so the bound follows whatever number of cameras
    // the fixture generates.
    std::size_t ServerCameras() { return Model().List(Types::kCamera).size(); }
};

TEST_P(PageSizeTest, TheSearchEndsAndBringsNoMoreThanTheServerHolds) {
    const PageCase& c = GetParam();
    Inventory::SearchElementParam param;
    param.workstation_id = 0;
    param.vc_type = {comm_method::RESOURCE_CAMERA};
    // Both values go in exactly as the case gives them; coping with them is left to the request.
    param.page_index = c.index;
    param.page_size = c.size;
    CmsElementPathList list;
    const auto started = std::chrono::steady_clock::now();
    const bool found = CmsElementPathList::GetCmsElementPathList(list, param);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    std::size_t hits = 0;
    // The hits are grouped by type, so the groups are added up before they are compared with the
    // server's count.
    for (const auto& [type, entry] : list.map_element_path) {
        hits += entry.second.size();
    }
    // An upper bound only: an empty page or a failure is as acceptable as a full one, but repeated
    // records would exceed it.
    EXPECT_LE(hits, ServerCameras());
    if (!found) {
        EXPECT_NE(list.error_code.GetSubError(), 0) << "a failure says why";
    }
}

// Puts the same cases to the plain element list, which takes its paging from an ElementRequest and
// returns one flat list.
TEST_P(PageSizeTest, TheElementListEndsAndBringsNoMoreThanTheServerHolds) {
    const PageCase& c = GetParam();
    Inventory::ElementRequest request;
    request.element_type = comm_method::RESOURCE_CAMERA;
    request.workstation_id = 0;
    request.page_index = c.index;
    request.page_size = c.size;
    CmsCameraElementList list;
    const auto started = std::chrono::steady_clock::now();
    const bool listed = CmsCameraElementList::GetCmsCameraElementList(list, request);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_LE(list.element_list.size(), ServerCameras());
    if (!listed) {
        EXPECT_NE(list.error_code.GetSubError(), 0) << "a failure says why";
    }
}

// The odd value is varied alone first and then together with the other. Products matter too:
// INT_MAX times 1000 is 2 147 483 647 000, far beyond a 32-bit int, so an offset worked out in int
// would overflow. Each of the eight cases runs in both tests.
INSTANTIATE_TEST_SUITE_P(Pages, PageSizeTest,
                         ::testing::Values(PageCase{"negative_size", 1, -5}, PageCase{"zero_size", 1, 0},
                                           PageCase{"enormous_size", 1, INT_MAX}, PageCase{"smallest_size", 1, INT_MIN},
                                           PageCase{"negative_index", -3, 10}, PageCase{"zero_index", 0, 10},
                                           PageCase{"enormous_index", INT_MAX, 1000},
                                           PageCase{"both_enormous", INT_MAX, INT_MAX}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace HostileTest
