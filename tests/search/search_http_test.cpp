// The searches against the simulated central server over real HTTP: element
// search paging (a page past the end included), the caller's thread against
// the worker thread, the area form, and the simple door and elevator lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "Resource/Entity/Logical/SearchElementByParam.h"
#include "Resource/Entity/Logical/SimpleElementManager.h"
#include "SearchTestSupport.h"
#include "support/NoticeRecorder.h"
#include "central_sim/Generator.h"
#include "support/NotifyLoop.h"

namespace SearchTest {
namespace {

using Inventory::CmsElementPathList;
using Inventory::CSearchElementByParam;
using Inventory::CSimpleElementManager;
using Inventory::CSimpleElementManagerObserverParam;
using Inventory::SearchElementParam;

constexpr int kAreas = 4;  // one root with three children
constexpr int kCamerasPerArea = 175;
constexpr int kCameras = kAreas * kCamerasPerArea;
constexpr int kDoorsPerArea = 2;
constexpr int kElevatorsPerArea = 1;

class SearchHttpTest : public SimServerTest {
protected:
    void SetUp() override {
        CentralSim::GeneratorOptionsStruct generator;
        generator.rootAreas = 1;
        generator.areaDepth = 2;
        generator.areaFanOut = 3;
        generator.camerasPerArea = kCamerasPerArea;
        generator.doorsPerArea = kDoorsPerArea;
        generator.elevatorsPerArea = kElevatorsPerArea;
        generator.alarmInputsPerArea = 0;
        generator.emapsPerArea = 1;
        ASSERT_NO_FATAL_FAILURE(StartServer(generator));
    }

    static SearchElementParam CameraSearch(int pageIndex, int pageSize) {
        SearchElementParam param;
        param.workstation_id = 0;
        param.vc_type = {comm_method::RESOURCE_CAMERA};
        param.page_index = pageIndex;
        param.page_size = pageSize;
        return param;
    }

    // The server's camera ids, ascending, as it pages them.
    std::vector<Inventory::ID> ServerCameraIds() {
        std::vector<Inventory::ID> ids;
        for (const auto& entry : server->Model(0)->List(CentralSim::ResourceTypes::kCamera)) {
            ids.push_back(entry.id);
        }
        return ids;
    }
};

std::vector<Inventory::ID> HitIds(const CmsElementPathList& list) {
    std::vector<Inventory::ID> ids;
    const auto it = list.map_element_path.find(comm_method::RESOURCE_CAMERA);
    if (it != list.map_element_path.end()) {
        for (const auto& hit : it->second.second) {
            ids.push_back(hit.iElementID);
        }
    }
    return ids;
}

TEST_F(SearchHttpTest, ElementSearchReturnsTheCallersPageAndNothingPastTheEnd) {
    const std::vector<Inventory::ID> all = ServerCameraIds();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kCameras));
    struct PageCase {
        int index;
        int size;
        std::size_t begin;
        std::size_t count;
    };
    const PageCase cases[] = {
        {1, 20, 0, 20},     // sent as asked
        {35, 20, 680, 20},  // the last full small page
        {2, 500, 500, 200}, // gathered from pages of 300
        {3, 500, 0, 0},     // past the end: no hits
        {40, 20, 0, 0},
    };
    for (const PageCase& c : cases) {
        CmsElementPathList list;
        ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(c.index, c.size)))
            << list.error_code.ToString();
        const std::vector<Inventory::ID> expected(all.begin() + static_cast<std::ptrdiff_t>(c.begin),
                                                  all.begin() + static_cast<std::ptrdiff_t>(c.begin + c.count));
        EXPECT_EQ(HitIds(list), expected) << "page " << c.index << " of " << c.size;
        EXPECT_EQ(list.iTotalNum, kCameras) << "page " << c.index << " of " << c.size;
    }
}

TEST_F(SearchHttpTest, HitsCarryTheirAreaPathAndTheTopAreas) {
    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1, 1000)));
    ASSERT_EQ(HitIds(list).size(), static_cast<std::size_t>(kCameras));
    const Inventory::ElementPathStruct& last = list.map_element_path.at(comm_method::RESOURCE_CAMERA).second.back();
    ASSERT_EQ(last.area_links.size(), 2u);  // root, then the child area holding it
    EXPECT_EQ(last.site_id, 0u);
    ASSERT_FALSE(list.vsTopArea.empty());
    EXPECT_EQ(list.vsTopArea.front().id, last.area_links.front().first);
}

TEST_F(SearchHttpTest, AreaSearchFindsEveryAreaOfTheSiteWithPathsWithoutThemselves) {
    SearchElementParam param;
    param.workstation_id = 0;
    param.vc_type = {comm_method::RESOURCE_AREA};
    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, param)) << list.error_code.ToString();
    const auto& areas = list.map_element_path.at(comm_method::RESOURCE_AREA).second;
    ASSERT_EQ(areas.size(), static_cast<std::size_t>(kAreas));
    const std::size_t roots = static_cast<std::size_t>(
        std::count_if(areas.begin(), areas.end(), [](const auto& area) { return area.area_links.empty(); }));
    EXPECT_EQ(roots, 1u);
}

TEST_F(SearchHttpTest, EmapSearchByNameFindsTheMapsWithTheAreaTheyArePlacedIn) {
    SearchElementParam param;
    param.workstation_id = 0;
    param.name = "MAP";
    param.page_index = 1;
    param.page_size = 10;
    param.vc_type = {comm_method::RESOURCE_EMAP_CHANGE};
    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, param)) << list.error_code.ToString();
    const auto& maps = list.map_element_path.at(comm_method::RESOURCE_EMAP_CHANGE);
    EXPECT_EQ(maps.first, kAreas);
    ASSERT_EQ(maps.second.size(), static_cast<std::size_t>(kAreas));
    EXPECT_FALSE(maps.second.front().area_links.empty());
    EXPECT_EQ(maps.second.front().site_id, 0u);
}

struct NoticeStruct {
    int state;
    int totalNum;
};

class CRecorder : public InventoryTest::CNoticeRecorder<Inventory::CSearchElementByParamObserver, NoticeStruct> {
public:
    void UpdateSearchElementByParamState(const Param& param) override {
        Add({param->GetVal_enumStateType(), param->GetVal_total_num()});
    }
};

TEST_F(SearchHttpTest, WorkerThreadSearchDeliversWhatTheCallersThreadGets) {
    CSearchElementByParam search;
    CRecorder recorder;
    search.AddObserver(&recorder);
    auto param = std::make_shared<Inventory::CSearchElementParam>(CameraSearch(2, 500));

    std::shared_ptr<Inventory::CSearchElementResult> syn;
    ASSERT_TRUE(search.SynSearchElementByParam(param, syn));
    ASSERT_TRUE(search.SearchElementByParam(param));
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(recorder.Events().front().totalNum, kCameras);
    std::shared_ptr<Inventory::CSearchElementResult> asyn;
    search.GetElementPathList(asyn);

    Inventory::ElementPathMap synMap;
    Inventory::ElementPathMap asynMap;
    syn->GetVal_map_element_path(synMap);
    asyn->GetVal_map_element_path(asynMap);
    auto ids = [](Inventory::ElementPathMap& map) {
        std::vector<Inventory::ID> out;
        for (const auto& hit : map[comm_method::RESOURCE_CAMERA].second) {
            out.push_back(hit->GetVal_iElementID());
        }
        return out;
    };
    EXPECT_EQ(ids(synMap).size(), 200u);
    EXPECT_EQ(ids(synMap), ids(asynMap));
    search.RemoveObserver(&recorder);
}

// ---- Simple element lists -----------------------------------------------------

struct SimpleNoticeStruct {
    int state;
    int type;
    int subError;
};

class CSimpleRecorder : public InventoryTest::CNoticeRecorder<Inventory::CSimpleElementManagerObserver, SimpleNoticeStruct> {
public:
    CSimpleRecorder() { CSimpleElementManager::Instance().AddObserver(this); }
    ~CSimpleRecorder() override { CSimpleElementManager::Instance().RemoveObserver(this); }
    void UpdateSimpleElementManagerState(const Param& param) override {
        Add({param->GetVal_state(), param->GetVal_element_type(), param->GetVal_error_code_().GetSubError()});
    }
};

std::vector<int> TypesOf(const CSimpleElementManager::SimpleElementList& list) {
    std::vector<int> types;
    for (const auto& element : list) {
        types.push_back(element->GetVal_element_type());
    }
    return types;
}

TEST_F(SearchHttpTest, SimpleListsHoldTheSitesDoorsThenElevators) {
    CSimpleElementManager& manager = CSimpleElementManager::Instance();
    manager.UninitManager();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());  // notices of earlier searches go to nobody
    CSimpleRecorder recorder;
    ASSERT_TRUE(manager.SearchSimpleElementByWorkStation({comm_method::RESOURCE_DOOR, comm_method::RESOURCE_ELEVATOR}, 0));
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(recorder.Events().front().state, CSimpleElementManagerObserverParam::SIMPLE_ELEMENT_SEARCH_FINISHED);
    EXPECT_EQ(recorder.Events().front().type, comm_method::RESOURCE_DOOR);

    CSimpleElementManager::SimpleElementList list;
    manager.GetSimpleElements(list, {comm_method::RESOURCE_DOOR, comm_method::RESOURCE_ELEVATOR});
    std::vector<int> expected(kAreas * kDoorsPerArea, comm_method::RESOURCE_DOOR);
    expected.insert(expected.end(), kAreas * kElevatorsPerArea, comm_method::RESOURCE_ELEVATOR);
    EXPECT_EQ(TypesOf(list), expected);
    const auto door = server->Model(0)->Find(CentralSim::ResourceTypes::kDoor, list.front()->GetVal_id_element());
    ASSERT_TRUE(door);
    EXPECT_EQ(list.front()->GetVal_str_name(), CentralSim::GetString(*door, "Name"));
    EXPECT_EQ(list.front()->GetVal_workstation_id(), 0u);

    manager.GetSimpleElements(list, {comm_method::RESOURCE_ELEVATOR, comm_method::RESOURCE_ELEVATOR});
    EXPECT_EQ(list.size(), static_cast<std::size_t>(2 * kAreas * kElevatorsPerArea));
    manager.GetSimpleElements(list, {comm_method::RESOURCE_RADAR});
    EXPECT_TRUE(list.empty());
    manager.UninitManager();
    manager.GetSimpleElements(list, {comm_method::RESOURCE_DOOR});
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace SearchTest
