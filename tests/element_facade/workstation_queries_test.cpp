// The work-station manager's answers on areas, elements, camera numbers and
// devices, on a small model:
//
//   site 0: area 1 ─┬─ area 2 ── area 4        site 2: area 20
//                   └─ area 3
//           area 5 (a second root)
//
// cameras 4 and 6 (site 2, numbers 40 and 60) in areas 1 and 2; alarm
// inputs 7 (free) and 8 (bound to an alarm-host sub-system) in area 1.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FacadeFixture.h"
#include "Resource/Entity/Logical/AreaFilterParam.h"

namespace ElementFacadeTest {
namespace {

template <typename Kind>
using RefList = std::vector<Wren::Base::CScopedRefptr<Kind>>;
using AreaList = RefList<Inventory::CArea>;

constexpr ID kRemoteSite = 2;

inline Inventory::WorkStationStruct SiteRecord(ID id) {
    Inventory::LoginParam login;
    login.strLoginAddress = "10.0.0." + std::to_string(id);
    login.uLoginPort = 443;
    return Inventory::WorkStationStruct(id, "guid-site-" + std::to_string(id), login, "site " + std::to_string(id), 8,
                                        {}, "V2.1", true);
}

class WorkStationQueriesTest : public CFacadeTest {
protected:
    void BuildAreas() {
        CreateArea(1, INVALID_ID, "hall");
        CreateArea(2, 1, "north wing");
        CreateArea(3, 1, "south wing");
        CreateArea(4, 2, "north stairs");
        CreateArea(5, INVALID_ID, "car park");
        CreateArea(20, INVALID_ID, "remote hall", kRemoteSite);
    }
    void BuildElements() {
        BuildAreas();
        ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(4, "door camera", kRemoteSite, 1, 40), false));
        ASSERT_TRUE(Store().CreateCameraElement(CameraRecord(6, "stairs camera", kRemoteSite, 2, 60), false));
        ASSERT_TRUE(Store().CreateAlarmInputElement(AlarmInputRecord(7, "free input", 1, INVALID_ID), false));
        ASSERT_TRUE(Store().CreateAlarmInputElement(AlarmInputRecord(8, "bound input", 1, 300), false));
    }
};

// --- Areas ---------------------------------------------------------------------------

TEST_F(WorkStationQueriesTest, AreasByParentFollowTheTree) {
    BuildAreas();
    struct Case {
        ID parent;
        bool deep;
        std::vector<ID> expected;
    };
    const Case cases[] = {
        {0, false, {1, 5}},                  // parent 0 is "no parent", like INVALID_ID
        {INVALID_ID, false, {1, 5}},
        {0, true, {1, 2, 4, 3, 5}},          // every area of the site, in pre-order
        {1, false, {2, 3}},
        {1, true, {2, 4, 3}},
        {4, true, {}},
    };
    for (const Case& c : cases) {
        AreaList out;
        Sites().GetAreasByParent(out, 0, c.parent, c.deep);
        EXPECT_EQ(IdsOf(out), c.expected) << "parent " << c.parent << " deep " << c.deep;
    }
}

TEST_F(WorkStationQueriesTest, AreasOfUnknownParentLeaveTheListAsItWas) {
    BuildAreas();
    AreaList out{Sites().FindAreaByID(5)};
    Sites().GetAreasByParent(out, 0, 99, true);
    EXPECT_EQ(IdsOf(out), (std::vector<ID>{5}));
}

TEST_F(WorkStationQueriesTest, AreaLookupsDoNotCompareTheSite) {
    BuildAreas();
    EXPECT_EQ(Sites().FindAreaByID(20).get(), Areas().FindAreaByID(20).get());
    EXPECT_EQ(Sites().FindAreaByID(0, 20).get(), Areas().FindAreaByID(20).get());
    EXPECT_FALSE(Sites().FindAreaByID(99));

    AreaList all;
    EXPECT_TRUE(Sites().GetAllAreas(kRemoteSite, all));
    EXPECT_EQ(IdsOf(all), (std::vector<ID>{20}));
}

TEST_F(WorkStationQueriesTest, FilterEmptyAreaCallsAnAreaNotHeldEmpty) {
    EXPECT_TRUE(Sites().FilterEmptyArea(0, 99, std::make_shared<Inventory::CFilterAreaParam>()));
}

TEST_F(WorkStationQueriesTest, TopAreasOfOneSiteOrOfEverySite) {
    Sites().CreateWorkStation(SiteRecord(0));
    Sites().CreateWorkStation(SiteRecord(kRemoteSite));
    ASSERT_TRUE(Areas().SetTopAreaInfo(0, {{1, INVALID_ID, 0}, {5, INVALID_ID, 0}}));
    ASSERT_TRUE(Areas().SetTopAreaInfo(kRemoteSite, {{20, 7, kRemoteSite}}));

    using Pairs = std::vector<std::pair<ID, ID>>;
    Pairs remote{{99, 99}};  // appended to
    EXPECT_TRUE(Sites().GetTopAreas(kRemoteSite, remote));
    EXPECT_EQ(remote, (Pairs{{99, 99}, {20, 7}}));

    Pairs all;
    EXPECT_TRUE(Sites().GetTopAreas(INVALID_ID, all));
    EXPECT_EQ(all, (Pairs{{1, INVALID_ID}, {5, INVALID_ID}, {20, 7}}));

    Pairs none;
    EXPECT_TRUE(Sites().GetTopAreas(9, none));  // a site without a list: still true
    EXPECT_TRUE(none.empty());
}

// --- Elements of one area ----------------------------------------------------------------

TEST_F(WorkStationQueriesTest, ElementListsOfAnAreaNotHeldAreFalseAndUntouched) {
    BuildAreas();
    // Each query runs on a list that holds one empty entry; it must stay so.
    const std::vector<std::pair<const char*, std::function<bool()>>> queries = {
        {"cameras", [] { RefList<Inventory::CCameraElement> out(1);
                         return !CFacadeTest::Sites().GetCameraElementByAreaID(99, out, true) && out.size() == 1; }},
        {"doors", [] { RefList<Inventory::CDoorElement> out(1);
                       return !CFacadeTest::Sites().GetDoorElementByAreaID(99, out, true) && out.size() == 1; }},
        {"radars", [] { RefList<Inventory::CRadarElement> out(1);
                        return !CFacadeTest::Sites().GetRadarElementByAreaID(99, out, true) && out.size() == 1; }},
        {"elevators", [] { RefList<Inventory::CElevatorElement> out(1);
                           return !CFacadeTest::Sites().GetElevatorElementByAreaID(99, out, true) && out.size() == 1; }},
        {"external", [] { RefList<Inventory::CThirdPartyElement> out(1);
                          return !CFacadeTest::Sites().GetThirdPartyElementByAreaID(99, out, true) && out.size() == 1; }},
        {"e-maps", [] { RefList<Inventory::CEmapElement> out(1);
                        return !CFacadeTest::Sites().GetAllEmapElementByAreaID(out, 99, true) && out.size() == 1; }},
        {"alarm inputs", [] { RefList<Inventory::CAlarmInputElement> out(1);
                              return !CFacadeTest::Sites().GetAlarmInputElementByAreaID(99, out, true, true) &&
                                     out.size() == 1; }},
    };
    for (const auto& query : queries) {
        EXPECT_TRUE(query.second()) << query.first;
    }
}

TEST_F(WorkStationQueriesTest, CamerasOfAnAreaWithAndWithoutItsSubAreas) {
    BuildElements();
    RefList<Inventory::CCameraElement> own;
    EXPECT_TRUE(Sites().GetCameraElementByAreaID(1, own, false));
    EXPECT_EQ(IdsOf(own), (std::vector<ID>{4}));

    RefList<Inventory::CCameraElement> deep;
    EXPECT_TRUE(Sites().GetCameraElementByAreaID(1, deep, true));
    EXPECT_EQ(IdsOf(deep), (std::vector<ID>{4, 6}));
}

TEST_F(WorkStationQueriesTest, AlarmInputsBoundToAnAlarmHostAreDroppedUnlessKept) {
    BuildElements();
    RefList<Inventory::CAlarmInputElement> kept(2);  // replaced, not appended to
    EXPECT_TRUE(Sites().GetAlarmInputElementByAreaID(1, kept, true, true));
    EXPECT_EQ(IdsOf(kept), (std::vector<ID>{7, 8}));

    RefList<Inventory::CAlarmInputElement> free(2);
    EXPECT_TRUE(Sites().GetAlarmInputElementByAreaID(1, free, true, false));
    EXPECT_EQ(IdsOf(free), (std::vector<ID>{7}));
}

// --- Camera numbers and playback limits --------------------------------------------------------

TEST_F(WorkStationQueriesTest, CameraIdsTurnIntoNumbersSkippingIdsWithoutCamera) {
    BuildElements();
    std::vector<unsigned int> numbers{123};  // replaced
    Sites().SwitchCameraElementIDToCameraNo(numbers, {4, 99, 6}, kRemoteSite);
    EXPECT_EQ(numbers, (std::vector<unsigned int>{40, 60}));

    EXPECT_EQ(Sites().SwitchCameraElementIDToCameraNo(6), 60u);
    EXPECT_EQ(Sites().SwitchCameraElementIDToCameraNo(99), INVALID_ID);
}

TEST_F(WorkStationQueriesTest, CameraNumbersTurnIntoIdsOnTheirSite) {
    BuildElements();
    EXPECT_EQ(Sites().SwitchCameraNoToCameraElementID(kRemoteSite, 60), 6u);
    EXPECT_EQ(Sites().SwitchCameraNoToCameraElementID(kRemoteSite, 61), INVALID_ID);
    EXPECT_EQ(Sites().SwitchCameraNoToCameraElementID(9, 60), INVALID_ID);
}

TEST_F(WorkStationQueriesTest, PlaybackLimitIsKeptOnTheCamera) {
    BuildElements();
    Sites().SetCameraPlaybackLimit(4, 72);
    EXPECT_EQ(Sites().GetCameraPlaybackLimit(4), 72);
    EXPECT_EQ(Store().FindCameraElementByID(4)->GetPlaybackLimitTime(), 72);

    Sites().SetCameraPlaybackLimit(99, 72);  // no camera: nothing happens
    EXPECT_EQ(Sites().GetCameraPlaybackLimit(99), -1);
}

// --- Devices ---------------------------------------------------------------------------------

TEST_F(WorkStationQueriesTest, DockStationAbilityComesFromTheCentralSitesDevice) {
    Inventory::EncodeDeviceStruct device;
    device.id = 31;
    device.site_id = 0;
    device.ability = {5, 8, 13};
    Inventory::CDeviceManager::Instance().CreateDevice(device);

    std::vector<std::uint32_t> abilities{1};
    Sites().GetDockStationAbility(abilities, 31);
    EXPECT_EQ(abilities, (std::vector<std::uint32_t>{5, 8, 13}));

    std::vector<std::uint32_t> untouched{1};
    Sites().GetDockStationAbility(untouched, 32);
    EXPECT_EQ(untouched, (std::vector<std::uint32_t>{1}));
}

}  // namespace
}  // namespace ElementFacadeTest
