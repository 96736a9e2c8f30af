// The requests share nothing: several kinds fetched at once from different
// threads each receive their own complete list.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Download/WebServiceComm/CmsDoorElementList.h"
#include "Download/WebServiceComm/CmsRadarElementList.h"
#include "Download/WebServiceComm/CmsThirdPartyElementList.h"
#include "ElementRequestsFixture.h"

namespace ElementRequestsTest {
namespace {

using CentralSim::ResourceTypes::kDoor;
using CentralSim::ResourceTypes::kRadar;
using CentralSim::ResourceTypes::kThirdParty;

// Runs a door, a radar and an external-platform request at the same time against one server, each
// with its own list and result flag. The model is filled before the threads start and the results
// are read only after all have been joined, so the test itself needs no lock.
class ElementRequestsThreadTest : public ElementRequestsFixture {};

TEST_F(ElementRequestsThreadTest, ThreeKindsFetchedConcurrentlyEachGetTheirWholeList) {
    // More than one page of 1000, so the door request is still paging while the others may run.
    AddMany(kDoor, 1, 1100);
    AddMany(kRadar, 5001, 40);
    AddMany(kThirdParty, 9001, 610);

    Inventory::CmsDoorElementList doors;
    Inventory::CmsRadarElementList radars;
    Inventory::CmsThirdPartyElementList others;
    bool doorsOk = false;
    bool radarsOk = false;
    bool othersOk = false;
    {
        std::vector<std::thread> threads;
        threads.emplace_back([&] { doorsOk = Inventory::CmsDoorElementList::GetCmsDoorElementList(doors, {}); });
        threads.emplace_back([&] { radarsOk = Inventory::CmsRadarElementList::GetCmsRadarElementList(radars, {}); });
        threads.emplace_back(
            [&] { othersOk = Inventory::CmsThirdPartyElementList::GetCmsThirdPartyElementList(others, {}); });
        for (std::thread& thread : threads) {
            // A std::thread destroyed while still joinable ends the program, and joining also
            // makes the flags and lists safe to read here.
            thread.join();
        }
    }
    EXPECT_TRUE(doorsOk) << doors.error_code.ToString();
    EXPECT_TRUE(radarsOk) << radars.error_code.ToString();
    EXPECT_TRUE(othersOk) << others.error_code.ToString();
    EXPECT_EQ(doors.element_list.size(), 1100u);
    EXPECT_EQ(radars.element_list.size(), 40u);
    EXPECT_EQ(others.element_list.size(), 610u);
    // All 40 radars share one details request.
    EXPECT_EQ(Requests(kRadarDetailsPath).size(), 1u);
}

}  // namespace
}  // namespace ElementRequestsTest
