// CSearchElementByParam: the synchronous and asynchronous element and area
// searches, their notices, and the local answer of the area search.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Resource/Entity/Logical/AreaManager.h"
#include "Resource/Entity/Logical/DoorStruct.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Logical/SearchElementByParam.h"
#include "SearchTestSupport.h"
#include "support/LogCapture.h"
#include "support/NoticeRecorder.h"
#include "support/StoreSetUp.h"

namespace SearchTest {
namespace {

using Inventory::CAreaManager;
using Inventory::CSearchElementByParam;
using Inventory::CSearchElementByParamObserver;
using Inventory::CSearchElementByParamObserverParam;
using Inventory::INVALID_ID;
using InventoryTest::FakeAnswer;

struct NoticeStruct {
    int state;
    int totalNum;
    int totalPage;
    int subError;
};

class CSearchRecorder : public InventoryTest::CNoticeRecorder<CSearchElementByParamObserver, NoticeStruct> {
public:
    void UpdateSearchElementByParamState(const Param& param) override {
        Add({param->GetVal_enumStateType(), param->GetVal_total_num(), param->GetVal_total_page(),
                     param->GetVal_error_code_().GetSubError()});
    }
};

std::shared_ptr<Inventory::CSearchElementParam> CameraSearch(int pageIndex, int pageSize) {
    auto param = std::make_shared<Inventory::CSearchElementParam>();
    param->SetVal_workstation_id(0);
    param->SetVal_vc_type({comm_method::RESOURCE_CAMERA});
    param->SetVal_page_index(pageIndex);
    param->SetVal_page_size(pageSize);
    return param;
}

std::vector<Inventory::ID> ResultIds(const std::shared_ptr<Inventory::CSearchElementResult>& result) {
    Inventory::ElementPathMap map;
    result->GetVal_map_element_path(map);
    std::vector<Inventory::ID> ids;
    for (const auto& hit : map[comm_method::RESOURCE_CAMERA].second) {
        ids.push_back(hit->GetVal_iElementID());
    }
    return ids;
}

class SearchByParamTest : public ::testing::Test {
protected:
    SearchByParamTest() { search->AddObserver(&recorder); }
    ~SearchByParamTest() override {
        search.reset();  // waits for the worker; queued notices call nothing afterwards
        InventoryTest::ResetStore(InventoryTest::Part::kAreas);
    }

    InventoryTest::ScopedFakeTransport fake;
    CSearchRecorder recorder;
    std::unique_ptr<CSearchElementByParam> search = std::make_unique<CSearchElementByParam>();
};

TEST_F(SearchByParamTest, WorkerThreadAndCallerThreadDeliverTheSameResult) {
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(21, 10, 25));

    std::shared_ptr<Inventory::CSearchElementResult> synResult;
    ASSERT_TRUE(search->SynSearchElementByParam(CameraSearch(3, 10), synResult));

    ASSERT_TRUE(search->SearchElementByParam(CameraSearch(3, 10)));
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    const NoticeStruct notice = recorder.Events().front();
    EXPECT_EQ(notice.state, CSearchElementByParamObserverParam::SEARCH_ELEMENT_SUCCEEDED);
    EXPECT_EQ(notice.totalNum, 25);
    EXPECT_EQ(notice.totalPage, 3);
    std::shared_ptr<Inventory::CSearchElementResult> asynResult;
    search->GetElementPathList(asynResult);

    ASSERT_TRUE(synResult && asynResult);
    EXPECT_EQ(ResultIds(synResult), ResultIds(asynResult));
    EXPECT_EQ(ResultIds(asynResult).size(), 10u);
    EXPECT_EQ(asynResult->GetVal_iTotalNum(), synResult->GetVal_iTotalNum());
    EXPECT_EQ(asynResult->GetVal_iPageIndex(), 3);
    EXPECT_EQ(asynResult->GetVal_iPageSize(), 10);
}

TEST_F(SearchByParamTest, PageSizeZeroNotifiesNoPages) {
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 25, 25));
    ASSERT_TRUE(search->SearchElementByParam(CameraSearch(0, 0)));
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(recorder.Events().front().totalNum, 25);
    EXPECT_EQ(recorder.Events().front().totalPage, 0);
}

TEST_F(SearchByParamTest, FailedSearchNotifiesTheErrorAndTheSynchronousFormReturnsIt) {
    fake->On(0, "POST", kElementsPath).Reply(FakeAnswer::Failure(3004));
    ASSERT_TRUE(search->SearchElementByParam(CameraSearch(1, 10)));
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(recorder.Events().front().state, CSearchElementByParamObserverParam::SEARCH_ELEMENT_FAILED);
    EXPECT_EQ(recorder.Events().front().subError, 3004);

    std::shared_ptr<Inventory::CSearchElementResult> result;
    EXPECT_FALSE(search->SynSearchElementByParam(CameraSearch(1, 10), result));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetVal_error_code().GetSubError(), 3004);
}

TEST_F(SearchByParamTest, NullParametersStartNothing) {
    std::shared_ptr<Inventory::CSearchElementResult> result;
    EXPECT_FALSE(search->SearchElementByParam(nullptr));
    EXPECT_FALSE(search->SynSearchElementByParam(nullptr, result));
    EXPECT_FALSE(result);
    EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(SearchByParamTest, ThreadedSearchesInARowEachEndWithTheirOwnNotice) {
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 5, 5)).Reply(ElementAnswer(6, 2, 2));
    ASSERT_TRUE(search->SearchElementByParam(CameraSearch(1, 10)));
    ASSERT_TRUE(search->SearchElementByParam(CameraSearch(1, 10)));  // waits for the first
    ASSERT_TRUE(recorder.WaitForCount(2, kNoticeWait));
    const std::vector<NoticeStruct> notices = recorder.Events();
    EXPECT_EQ(notices[0].totalNum, 5);
    EXPECT_EQ(notices[1].totalNum, 2);
    std::shared_ptr<Inventory::CSearchElementResult> result;
    search->GetElementPathList(result);
    EXPECT_EQ(ResultIds(result), (std::vector<Inventory::ID>{6, 7}));
}

// Two callers share one search object: their searches run one after the
// other, each ends with its own notice, and the result is one search's
// whole answer whenever it is fetched.
TEST_F(SearchByParamTest, CallersOnTwoThreadsShareOneSearchObject) {
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 5, 5));
    constexpr int kPerCaller = 40;
    const auto caller = [this] {
        for (int i = 0; i < kPerCaller; ++i) {
            EXPECT_TRUE(search->SearchElementByParam(CameraSearch(1, 10)));
            std::shared_ptr<Inventory::CSearchElementResult> result;
            search->GetElementPathList(result);
            const std::vector<Inventory::ID> ids = ResultIds(result);
            EXPECT_TRUE(ids.empty() || ids == (std::vector<Inventory::ID>{1, 2, 3, 4, 5}));
        }
    };
    std::thread other(caller);
    caller();
    other.join();
    ASSERT_TRUE(recorder.WaitForCount(2 * kPerCaller, kNoticeWait));
    for (const NoticeStruct& notice : recorder.Events()) {
        EXPECT_EQ(notice.state, CSearchElementByParamObserverParam::SEARCH_ELEMENT_SUCCEEDED);
        EXPECT_EQ(notice.totalNum, 5);
    }
    std::shared_ptr<Inventory::CSearchElementResult> result;
    search->GetElementPathList(result);
    EXPECT_EQ(ResultIds(result), (std::vector<Inventory::ID>{1, 2, 3, 4, 5}));
}

TEST_F(SearchByParamTest, DestroyingASearchWithAWorkerRunningWaitsForIt) {
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 5, 5));
    ASSERT_TRUE(search->SearchElementByParam(CameraSearch(1, 10)));
    search.reset();
    EXPECT_EQ(fake->Requests().size(), 1u);
}

// ---- Area search ------------------------------------------------------------

class AreaSearchTest : public SearchByParamTest {
protected:
    AreaSearchTest() {
        InventoryTest::ResetStore(InventoryTest::Part::kElements | InventoryTest::Part::kAreas);
        Create(1, INVALID_ID, "Campus");
        Create(2, 1, "north wing");
        Create(3, 1, "South Wing");
        Create(4, 2, "north lab");
        AddDoor(10, 2);
        AddDoor(11, 4);
    }
    ~AreaSearchTest() override { InventoryTest::ResetStore(InventoryTest::Part::kElements, false); }

    static void Create(Inventory::ID id, Inventory::ID parent, const std::string& name) {
        Inventory::AreaStruct record;
        record.workstation_id = 0;
        record.id = id;
        record.parent_id = parent;
        record.name = name;
        ASSERT_TRUE(CAreaManager::Instance().CreateArea(record, false));
    }

    static void AddDoor(Inventory::ID id, Inventory::ID area) {
        Inventory::DoorStruct record;
        record.element_attribute.element_id = id;
        record.element_attribute.area_id = area;
        record.element_attribute.name = "door " + std::to_string(id);
        record.element_attribute.element_type = comm_method::RESOURCE_DOOR;
        ASSERT_TRUE(Inventory::CElementManagerInner::Instance().CreateDoorElement(record, false));
    }

    static void MarkDownloaded(comm_method::ResourceType type) {
        CAreaManager::Instance().SetSiteResourceDown(0, INVALID_ID, type, true);
    }

    static std::shared_ptr<Inventory::CGetAreaParam> AreaSearch(const std::string& name,
                                                                std::vector<comm_method::ResourceType> types) {
        auto param = std::make_shared<Inventory::CGetAreaParam>();
        param->SetVal_workstation_id(0);
        param->SetVal_idArea(-1);
        param->SetVal_is_depth_traversal(true);
        param->SetVal_name(name);
        param->GetVal_filter_param()->SetVal_vc_types(types);
        return param;
    }

    static std::vector<std::string> Names(const std::shared_ptr<Inventory::CSearchAreaResult>& result) {
        std::vector<Inventory::CArea::Ref> areas;
        result->GetVal_vsArea(areas);
        std::vector<std::string> names;
        for (const auto& area : areas) {
            names.push_back(area->GetName());
        }
        return names;
    }
};

TEST_F(AreaSearchTest, LocalSearchWithTypesMatchesNamesWhateverTheirCase) {
    MarkDownloaded(comm_method::RESOURCE_AREA);
    MarkDownloaded(comm_method::RESOURCE_DOOR);
    bool local = false;
    std::shared_ptr<Inventory::CSearchAreaResult> result;
    search->SearchAreasList(AreaSearch("NORTH", {comm_method::RESOURCE_DOOR}), local, result);
    EXPECT_TRUE(local);
    ASSERT_TRUE(result);
    EXPECT_EQ(Names(result), (std::vector<std::string>{"north wing", "north lab"}));
    EXPECT_TRUE(fake->Requests().empty());

    // Areas without a door are left out.
    search->SearchAreasList(AreaSearch("wing", {comm_method::RESOURCE_DOOR}), local, result);
    EXPECT_TRUE(local);
    EXPECT_EQ(Names(result), (std::vector<std::string>{"north wing"}));
}

TEST_F(AreaSearchTest, LocalSearchWithoutTypesTakesEveryAreaWhateverTheName) {
    MarkDownloaded(comm_method::RESOURCE_AREA);
    std::shared_ptr<Inventory::CSearchAreaResult> result;
    CSearchElementByParam::SynSearchAreasList(AreaSearch("north", {}), result);
    ASSERT_TRUE(result);
    EXPECT_EQ(Names(result).size(), 4u);
    EXPECT_TRUE(fake->Requests().empty());
}

const char* kAreaAnswer =
    R"({"AreaList":{"TotalNum":1,"Area":[{"ID":2,"SiteID":0,"ParentAreaID":1,"Name":"from server"}]}})";

TEST_F(AreaSearchTest, AreasNotDownloadedAreAskedOfTheServerOnTheWorker) {
    fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Ok(kAreaAnswer));
    bool local = true;
    std::shared_ptr<Inventory::CSearchAreaResult> result;
    search->SearchAreasList(AreaSearch("north", {}), local, result);
    EXPECT_FALSE(local);
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(recorder.Events().front().state, CSearchElementByParamObserverParam::SEARCH_AREA_SUCCEEDED);

    search->GetAreasList(result);
    std::vector<Inventory::CArea::Ref> areas;
    result->GetVal_vsArea(areas);
    ASSERT_EQ(areas.size(), 1u);
    // A new stand-alone area, not the one the tree holds.
    EXPECT_EQ(areas.front()->GetName(), "from server");
    EXPECT_NE(areas.front().get(), CAreaManager::Instance().FindAreaByID(2).get());
    std::vector<Inventory::CArea::Ref> children;
    areas.front()->GetAllChildAreas(children, true);
    EXPECT_TRUE(children.empty());
}

TEST_F(AreaSearchTest, CallerRefusingTheLocalAnswerGetsTheServers) {
    MarkDownloaded(comm_method::RESOURCE_AREA);
    fake->On(0, "GET", kAreasPath).Reply(FakeAnswer::Envelope(20, 77));
    auto param = AreaSearch("", {});
    param->SetVal_user_local_resource(false);
    bool local = true;
    std::shared_ptr<Inventory::CSearchAreaResult> result;
    search->SearchAreasList(param, local, result);
    EXPECT_FALSE(local);
    ASSERT_TRUE(recorder.WaitForCount(1, kNoticeWait));
    EXPECT_EQ(recorder.Events().front().state, CSearchElementByParamObserverParam::SEARCH_AREA_FAILED);
    EXPECT_EQ(recorder.Events().front().subError, 77);
}

// A search whose worker cannot start (here: asked from inside the running
// worker, which cannot wait for itself) still ends with a notice, so that its
// caller is not left waiting.
TEST_F(AreaSearchTest, SearchThatCannotStartItsWorkerIsToldAsFailed) {
    InventoryTest::LogCapture capture;
    bool innerLocal = true;
    fake->On(0, "GET", kAreasPath).ReplyWith([&](const InventoryTest::FakeRequestStruct&) {
        std::shared_ptr<Inventory::CSearchAreaResult> ignored;
        search->SearchAreasList(AreaSearch("north", {}), innerLocal, ignored);
        return FakeAnswer::Ok(kAreaAnswer);
    });
    bool local = true;
    std::shared_ptr<Inventory::CSearchAreaResult> result;
    search->SearchAreasList(AreaSearch("north", {}), local, result);
    EXPECT_FALSE(local);
    ASSERT_TRUE(recorder.WaitForCount(2, kNoticeWait));
    const std::vector<NoticeStruct> notices = recorder.Events();
    EXPECT_FALSE(innerLocal);
    EXPECT_EQ(notices[0].state, CSearchElementByParamObserverParam::SEARCH_AREA_FAILED);
    EXPECT_EQ(notices[0].subError, 2);
    EXPECT_EQ(notices[1].state, CSearchElementByParamObserverParam::SEARCH_AREA_SUCCEEDED);
    EXPECT_TRUE(capture.Contains("ClientInventoryError",
                                 "[CSearchElementByParam::SearchAreasList] failed, the area search could not be "
                                 "started"));
    EXPECT_EQ(fake->RequestsTo(kAreasPath).size(), 1u);
}

TEST_F(AreaSearchTest, RemoteSiteAskedForItsOwnAnswerSkipsTheLocalOne) {
    MarkDownloaded(comm_method::RESOURCE_AREA);
    fake->On(3, "GET", kAreasPath).Reply(FakeAnswer::Ok(kAreaAnswer));
    auto param = AreaSearch("", {});
    param->SetVal_workstation_id(3);
    param->SetVal_is_remote_local_resource(true);
    std::shared_ptr<Inventory::CSearchAreaResult> result;
    CSearchElementByParam::SynSearchAreasList(param, result);
    ASSERT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(fake->Requests().front().site, 3u);
    EXPECT_EQ(Names(result), (std::vector<std::string>{"from server"}));
}

TEST(CaseInsensitiveFindTest, FoldsAsciiOnly) {
    using Inventory::detailCustom::CaseInsensitiveFind;
    EXPECT_EQ(CaseInsensitiveFind("North Lab", "LAB"), 6u);
    EXPECT_EQ(CaseInsensitiveFind("abc", ""), 0u);
    EXPECT_EQ(CaseInsensitiveFind("", "a"), std::string::npos);
    EXPECT_EQ(CaseInsensitiveFind("\xC3\x84rger", "\xC3\xA4"), std::string::npos);  // bytes beyond ASCII as they are
}

}  // namespace
}  // namespace SearchTest
