// The element search driver against a scripted transport: which requests go
// out, how pages are gathered and cut, and what counts as success.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/DownloadResult.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "Download/WebServiceComm/CmsSearchElementSession.h"
#include "SearchTestSupport.h"

namespace SearchTest {
namespace {

using Inventory::CmsElementPathList;
using Inventory::SearchElementParam;
using InventoryTest::FakeAnswer;
using InventoryTest::FakeRequestStruct;

constexpr int kCamera = 1001;

// Answers every element page from a list of `total` cameras with ids from 1,
// honouring PageIndex and PageSize.
FakeAnswer PageOf(const FakeRequestStruct& request, int total) {
    const int index = BodyInt(request.body, "/ElementsRequest/PageIndex");
    const int size = BodyInt(request.body, "/ElementsRequest/PageSize");
    // Pages count from 1. Page 3 of 300 skips 600 hits, so its answer starts at id 601.
    const int first = (index - 1) * size;
    // Cuts the last page short and empties those beyond it: with 700 hits, page 3 of 300 gives
    // 100, while page 80 of 10 starts after 790 and its -90 becomes 0.
    const int count = std::max(0, std::min(size, total - first));
    return ElementAnswer(first + 1, count, total);
}

// Search for cameras alone at site 0, with no area, name or element ids. Other tests start from it
// and replace vc_type or add areas.
SearchElementParam CameraSearch(int pageIndex, int pageSize) {
    SearchElementParam param;
    param.workstation_id = 0;
    param.vc_type = {static_cast<comm_method::ResourceType>(kCamera)};
    param.page_index = pageIndex;
    param.page_size = pageSize;
    return param;
}

// Reads the ids in stored order. A type without an entry gives an empty list, so a missing entry
// and an entry without hits look the same to the callers.
std::vector<Inventory::ID> HitIds(const CmsElementPathList& list, int type = kCamera) {
    std::vector<Inventory::ID> ids;
    const auto it = list.map_element_path.find(static_cast<comm_method::ResourceType>(type));
    if (it != list.map_element_path.end()) {
        for (const auto& hit : it->second.second) {
            ids.push_back(hit.iElementID);
        }
    }
    return ids;
}

// Lists the PageIndex of the requests to one path. root is the outermost key of the body, which
// differs between the forms: ElementsRequest or AreasRequest.
std::vector<int> PagesAsked(const InventoryTest::FakeTransport& fake, const char* path, const char* root) {
    std::vector<int> pages;
    for (const FakeRequestStruct& request : fake.RequestsTo(path)) {
        pages.push_back(BodyInt(request.body, std::string("/") + root + "/PageIndex"));
    }
    return pages;
}

struct WindowCase {
    const char* name;
    int pageIndex;
    int pageSize;
    int total;
    std::vector<int> pagesAsked;  // of 300 each when the page is gathered
    Inventory::ID firstHit;       // 0: no hits
    std::size_t hits;
};

class SearchWindowTest : public ::testing::TestWithParam<WindowCase> {};

// Page 2 of 500 is the window 501 to 1000. It is gathered from page 1 on in pages of 300, so four
// pages (1200 hits) are needed before the cut. With 700 hits the third page brings 100 and the
// window holds 501 to 700, 200 hits. A page size of 10 is sent unchanged: page 3 gives 21 to 30
// from one request.
TEST_P(SearchWindowTest, GathersPagesAndCutsTheCallersWindow) {
    const WindowCase& c = GetParam();
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kElementsPath).ReplyWith([&](const FakeRequestStruct& r) { return PageOf(r, c.total); });

    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(c.pageIndex, c.pageSize)));

    EXPECT_EQ(PagesAsked(*fake, kElementsPath, "ElementsRequest"), c.pagesAsked);
    const std::vector<Inventory::ID> ids = HitIds(list);
    ASSERT_EQ(ids.size(), c.hits);
    // front and back are undefined on an empty vector. The ends and the count together pin the
    // window: 501 + 500 - 1 = 1000.
    if (c.hits > 0) {
        EXPECT_EQ(ids.front(), c.firstHit);
        EXPECT_EQ(ids.back(), c.firstHit + c.hits - 1);
    }
    // A page without hits leaves the type's entry as it was (absent here).
    const auto entry = list.map_element_path.find(static_cast<comm_method::ResourceType>(kCamera));
    if (entry != list.map_element_path.end()) {
        EXPECT_EQ(entry->second.first, c.total);
    }
    // The total is the server's count, not the number of hits kept: the page past the end still
    // reports 700. Index and size are the caller's, not those of the pages of 300.
    EXPECT_EQ(list.iTotalNum, c.total);
    EXPECT_EQ(list.iPageIndex, c.pageIndex);
    EXPECT_EQ(list.iPageSize, c.pageSize);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SearchWindowTest,
    ::testing::Values(WindowCase{"SecondOfFiveHundred", 2, 500, 1200, {1, 2, 3, 4}, 501, 500},
                      WindowCase{"LastPartialPage", 2, 500, 700, {1, 2, 3}, 501, 200},
                      // A page that starts beyond the hits is empty, not pages 1 and 2 again.
                      WindowCase{"PagePastTheEnd", 3, 500, 700, {1, 2, 3}, 0, 0},
                      WindowCase{"SmallPageSentAsAsked", 3, 10, 700, {3}, 21, 10},
                      WindowCase{"SmallPagePastTheEnd", 80, 10, 700, {80}, 0, 0}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST(SearchSessionTest, ToleratedTransportErrorKeepsEarlierPagesAndClearsTheSubError) {
    InventoryTest::ScopedFakeTransport fake;
    // The window 1 to 500 needs two pages. The second fails with 217, an error the search
    // tolerates, so the 300 hits of the first page stay, the call succeeds and no sub error is
    // left behind.
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 300, 1200)).Reply(FakeAnswer::Failure(217));

    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1, 500)));
    EXPECT_EQ(HitIds(list).size(), 300u);
    EXPECT_EQ(list.error_code.GetSubError(), 0);
}

TEST(SearchSessionTest, OtherTransportErrorFailsWithTheTransportsError) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kElementsPath).Reply(FakeAnswer::Failure(3005));

    CmsElementPathList list;
    EXPECT_FALSE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1, 20)));
    EXPECT_EQ(list.error_code.GetSubError(), 3005);
}

TEST(SearchSessionTest, ErrorInTheAnswerIsAFailureNotAnEmptyPage) {
    InventoryTest::ScopedFakeTransport fake;
    // The answer carries five hits beside its error 1126. The error wins: none of the five may be
    // stored.
    fake->On(0, "POST", kElementsPath).Reply(FakeAnswer::Envelope(20, 1126, ElementPage(1, 5, 5)));

    CmsElementPathList list;
    EXPECT_FALSE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1, 20)));
    EXPECT_EQ(list.error_code.GetSubError(), 1126);
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), 1);
    EXPECT_TRUE(HitIds(list).empty());
}

TEST(SearchSessionTest, EmptyAnswerMeansNoHits) {
    InventoryTest::ScopedFakeTransport fake;
    // An empty reply to the first page is success without hits; as the second page of a gathered
    // search it marks the list incomplete.
    fake->On(0, "POST", kElementsPath).Reply(FakeAnswer::Empty());

    CmsElementPathList list;
    EXPECT_TRUE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1, 20)));
    EXPECT_TRUE(HitIds(list).empty());
}

// A gathered search whose later page is empty, or short of the total, keeps
// what came and says it is incomplete: the search is no proof of "no more
// hits".
TEST(SearchSessionTest, AGatheredSearchCutShortKeepsItsHitsAndReadsIncomplete) {
    const struct {
        const char* name;
        FakeAnswer second;
        std::size_t hits;
    } cases[] = {{"empty second page", FakeAnswer::Empty(), 300},
                 {"short second page", ElementAnswer(301, 120, 1200), 420}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transport per case, so that the pages asked belong to this case and the scripted
        // replies start from the first again.
        InventoryTest::ScopedFakeTransport fake;
        fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 300, 1200)).Reply(c.second);
        CmsElementPathList list;
        // The call returns true although hits are lacking, so its result alone does not tell a
        // caller that the list is complete; IsPartialList on the error code does.
        EXPECT_TRUE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1, 500)));
        EXPECT_EQ(PagesAsked(*fake, kElementsPath, "ElementsRequest"), (std::vector<int>{1, 2}));
        EXPECT_EQ(HitIds(list).size(), c.hits);
        EXPECT_TRUE(Inventory::details::IsPartialList(list.error_code));
        EXPECT_EQ(Inventory::details::ReportedListError(list.error_code).GetSubError(),
                  Inventory::DownloadError::kIncompleteAnswer);
    }
}

TEST(SearchSessionTest, ServerRepeatingTheSamePageEndsWithAnOwnError) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 300, 100000));  // whatever PageIndex says

    CmsElementPathList list;
    // The window ends at hit 1000000, so 334 pages would be needed for the reported 100000. The
    // second answer repeats ids 1 to 300, and the search stops there rather than storing the same
    // hits again and again.
    EXPECT_FALSE(CmsElementPathList::GetCmsElementPathList(list, CameraSearch(1000, 1000)));
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
    EXPECT_EQ(fake->RequestsTo(kElementsPath).size(), 2u);
}

// The Data of an area-search page: areas `firstId` .. , each with a path of
// two entries (its parent, itself).
std::string AreaPage(int firstId, int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(firstId + i);
        // The comma goes before an item except the first, which keeps the list valid JSON. The
        // path names area 1 and then the area itself, so a reader that drops the own entry is left
        // with one link.
        items += std::string(items.empty() ? "" : ",") + R"({"ID":)" + id + R"(,"Name":"area )" + id +
                 R"(","AreaType":0,"Area":[{"ID":1,"Name":"top","AreaType":0},{"ID":)" + id + R"(,"Name":"self"}]})";
    }
    // TotalNum is -1, so the end can be seen from the length of a page but not from a total.
    return R"({"AreaList":{"TotalNum":-1,"Area":[)" + items + R"(]},"TopAreaList":{"TopArea":[{"ID":1,"ParentID":-1}]}})";
}

TEST(SearchSessionTest, AreasArePagedByThousandsUntilAShortPageAndTheirPathsLeaveThemselvesOut) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kAreasPath)
        .Reply(FakeAnswer::Ok(AreaPage(2, 1000)))
        .Reply(FakeAnswer::Ok(AreaPage(1002, 5)));

    // The caller asks for 20, yet areas are fetched 1000 at a time and not cut to a window: 1000 +
    // 5 = 1005 hits come back. The page of 5 is below 1000 and ends the search.
    SearchElementParam param = CameraSearch(1, 20);
    param.vc_type = {comm_method::RESOURCE_AREA};
    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, param));

    EXPECT_EQ(PagesAsked(*fake, kAreasPath, "AreasRequest"), (std::vector<int>{1, 2}));
    EXPECT_EQ(BodyInt(fake->Requests().front().body, "/AreasRequest/PageSize"), 1000);
    const auto& hits = list.map_element_path.at(comm_method::RESOURCE_AREA).second;
    ASSERT_EQ(hits.size(), 1005u);
    ASSERT_EQ(hits.front().area_links.size(), 1u);
    EXPECT_EQ(hits.front().area_links.front().first, 1u);
    EXPECT_EQ(list.vsTopArea.size(), 2u);  // one per page, as the pages report them
}

TEST(SearchSessionTest, AreasFromAServerThatNeverSendsAShortPageEndWithAnOwnError) {
    InventoryTest::ScopedFakeTransport fake;
    // This one reply serves the later requests too, so a page shorter than 1000 never comes and
    // the paging needs another way to end.
    fake->On(0, "POST", kAreasPath).Reply(FakeAnswer::Ok(AreaPage(2, 1000)));

    SearchElementParam param;
    param.vc_type = {comm_method::RESOURCE_AREA};
    CmsElementPathList list;
    EXPECT_FALSE(CmsElementPathList::GetCmsElementPathList(list, param));
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
}

TEST(SearchSessionTest, SeveralTypesInAreasAskOnceForTheElementsThenForTheEmapsAlone) {
    InventoryTest::ScopedFakeTransport fake;
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 3, 3));
    fake->On(0, "POST", "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps")
        .Reply(FakeAnswer::Ok(R"({"EmapList":{"TotalNum":1,"Emap":[{"ID":70,"Name":"map"}]}})"));

    SearchElementParam param = CameraSearch(1, 20);
    param.area_ids = {4, 9};
    // The e-map type is taken out of the element request, which names 1001 alone, and gets a
    // request of its own to map.s.
    param.vc_type = {static_cast<comm_method::ResourceType>(kCamera), comm_method::RESOURCE_EMAP_CHANGE};
    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, param));

    const std::vector<FakeRequestStruct> requests = fake->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kElementsPath);
    EXPECT_EQ(BodyText(requests[0].body, "/ElementsRequest/Types"), "1001");
    // Two areas go through ExtraRequest with type 5. A single area would be sent as AreaID.
    EXPECT_EQ(BodyInt(requests[0].body, "/ElementsRequest/ExtraRequest/ExtraRequestType"), 5);
    EXPECT_EQ(BodyText(requests[0].body, "/ElementsRequest/ExtraRequest/ExtraRequestID"), "4,9");
    EXPECT_EQ(requests[1].module, "map.s");
    EXPECT_EQ(HitIds(list).size(), 3u);
    EXPECT_EQ(HitIds(list, comm_method::RESOURCE_EMAP_CHANGE), (std::vector<Inventory::ID>{70}));
}

// With only e-maps and third-party elements asked for in areas, no element
// request goes out: one without types would bring every kind of element.
TEST(SearchSessionTest, EmapsAndThirdPartyInAreasSendNoElementRequest) {
    InventoryTest::ScopedFakeTransport fake;
    // Scripted though not expected: a stray element request would be answered with three cameras
    // and show up in the checks below.
    fake->On(0, "POST", kElementsPath).Reply(ElementAnswer(1, 3, 3));
    fake->On(0, "POST", "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements")
        .Reply(FakeAnswer::Ok(R"({"ThirdPartyElementList":{"TotalNum":0,"ThirdPartyElement":[]}})"));
    fake->On(0, "POST", "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps")
        .Reply(FakeAnswer::Ok(R"({"EmapList":{"TotalNum":1,"Emap":[{"ID":70,"Name":"map"}]}})"));

    SearchElementParam param = CameraSearch(1, 20);
    param.area_ids = {4, 9};
    param.vc_type = {comm_method::RESOURCE_THIRD_PARTY_ELEMENT, comm_method::RESOURCE_EMAP_CHANGE};
    CmsElementPathList list;
    ASSERT_TRUE(CmsElementPathList::GetCmsElementPathList(list, param));

    EXPECT_TRUE(fake->RequestsTo(kElementsPath).empty());
    const std::vector<FakeRequestStruct> requests = fake->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/OPCAL/Hornbeam/Integration/V0/ThirdParty/ThirdPartyElements");
    EXPECT_EQ(requests[1].path, "/OPCAL/Hornbeam/EmapPlugin/V0/Emap/Emaps");
    EXPECT_TRUE(HitIds(list).empty());
    EXPECT_EQ(HitIds(list, comm_method::RESOURCE_EMAP_CHANGE), (std::vector<Inventory::ID>{70}));
}

TEST(SearchSessionTest, EmapSearchWithNeitherNameNorAreaSendsNothing) {
    InventoryTest::ScopedFakeTransport fake;
    // An e-map search is built from a name or from areas. With neither there is nothing to send,
    // and the result is success with no entry for the type.
    SearchElementParam param = CameraSearch(1, 20);
    param.vc_type = {comm_method::RESOURCE_EMAP};

    CmsElementPathList list;
    EXPECT_TRUE(CmsElementPathList::GetCmsElementPathList(list, param));
    EXPECT_TRUE(fake->Requests().empty());
    EXPECT_TRUE(list.map_element_path.empty());
}

TEST(SearchSessionTest, FailureOfALaterTypeKeepsTheHitsOfEarlierTypes) {
    InventoryTest::ScopedFakeTransport fake;
    // Without areas each type gets its own request on the same path, so the two scripts are told
    // apart by the Types text.
    fake->On(0, "POST", kElementsPath)
        .When([](const FakeRequestStruct& r) { return BodyText(r.body, "/ElementsRequest/Types") == "1001"; })
        .Reply(ElementAnswer(1, 4, 4));
    fake->On(0, "POST", kElementsPath)
        .When([](const FakeRequestStruct& r) { return BodyText(r.body, "/ElementsRequest/Types") == "1002"; })
        .Reply(FakeAnswer::Failure(3001));

    SearchElementParam param = CameraSearch(1, 20);
    param.vc_type = {static_cast<comm_method::ResourceType>(kCamera), comm_method::RESOURCE_DOOR};
    CmsElementPathList list;
    // False does not mean an empty list: the four cameras were stored before the door request
    // failed with 3001.
    EXPECT_FALSE(CmsElementPathList::GetCmsElementPathList(list, param));
    EXPECT_EQ(HitIds(list).size(), 4u);
    EXPECT_EQ(list.error_code.GetSubError(), 3001);
}

}  // namespace
}  // namespace SearchTest
