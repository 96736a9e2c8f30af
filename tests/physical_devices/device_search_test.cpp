// Device search and download for other plug-ins: the brief search answered
// from the device manager or asked of the server, the download of chosen
// devices, the asynchronous forms and their notices, and the name matching.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DeviceServerFixture.h"
#include "Resource/Entity/Physical/Device/SearchDownloadDevice.h"

namespace PhysicalDevicesTest {
namespace {

using CentralSim::FaultKind;
using Inventory::CSearchDownloadDevice;
using Inventory::CSearchPhysicalResource;
using Inventory::CSearchPhysicalResourceResponse;
using Inventory::SearchDownloadDeviceObserverStates;

// Runs searches and downloads through one searcher object, with a simulated central server behind
// it and the device manager as the local store. Which side answered a search is told from the
// requests the server has recorded. Whether a category counts as downloaded decides that, so a
// case either calls DownloadFifteen first or leaves the manager unfilled. Asynchronous operations
// are queued and answered through an observer; WaitForIdle and then a flush of the notify loop are
// both needed before the notices are complete.
inline CDeviceManager& devices() { return CDeviceManager::Instance(); }

// Passes notices on to the recorder base, from which the cases read them. The object lives on the
// stack of a case, shorter than the searcher, so it is removed as an observer before the case
// ends.
class CSearchNotices : public InventoryTest::CNoticeRecorder<Inventory::CSearchDownloadDeviceObserver> {
public:
    void UpdateSearchDownloadDeviceState(const Param& param) override { Add(param); }
};

// Builds a search for encoders. Pages count from 1, a page size of 0 turns paging off, and an
// empty name filters nothing.
std::shared_ptr<CSearchPhysicalResource> Search(int pageIndex, int pageSize, const std::string& name = "",
                                                ID site = 0) {
    auto search = std::make_shared<CSearchPhysicalResource>();
    search->SetWorkstationID(site);
    search->SetDeviceType(comm_method::RESOURCE_ENCODE_DEVICE);
    search->SetPageIndex(pageIndex);
    search->SetPageSize(pageSize);
    search->SetFilterName(name);
    return search;
}

// Keeps the order of the response, so a comparison checks the order within a page as well as its
// content.
std::vector<ID> Ids(const std::shared_ptr<CSearchPhysicalResourceResponse>& response) {
    std::vector<std::shared_ptr<Inventory::CDeviceBriefInfo>> briefs;
    response->GetDeviceDta(briefs);
    std::vector<ID> ids;
    for (const auto& brief : briefs) {
        ids.push_back(brief->GetDeviceID());
    }
    return ids;
}

class DeviceSearchTest : public DeviceServerTest {
protected:
    // 15 encoders on the server and downloaded; every third is a "Lobby"
    // device.
    void DownloadFifteen() {
        for (ID id = 1; id <= 15; ++id) {
            DeviceSpec d;
            d.id = id;
            // Ids 3, 6, 9, 12 and 15 get the lobby name, five of the fifteen; the names are in
            // lower case so that filters in capitals can be tried.
            d.name = id % 3 == 0 ? "lobby cam " + std::to_string(id) : "yard cam " + std::to_string(id);
            AddDevice(d);
        }
        ASSERT_TRUE(RunDeviceDownload(comm_method::RESOURCE_ENCODE_DEVICE, -1));
        // Forgets the requests of the download itself, so a request found later must come from the
        // search.
        server->Journal().Clear();
    }

    CSearchDownloadDevice searcher;
};

struct LocalSearchCase {
    const char* name;
    int pageIndex;
    int pageSize;
    const char* filter;
    std::vector<ID> ids;
    // Counts the matches of the filter over all pages, not the ids on the page asked for.
    std::uint32_t total;
};

class LocalSearchTest : public DeviceSearchTest, public ::testing::WithParamInterface<LocalSearchCase> {};

TEST_P(LocalSearchTest, ADownloadedCategoryIsSearchedInTheManager) {
    DownloadFifteen();
    std::shared_ptr<CSearchPhysicalResourceResponse> response;
    ASSERT_TRUE(searcher.SynSearchDevice(Search(GetParam().pageIndex, GetParam().pageSize, GetParam().filter), response));
    ASSERT_TRUE(response);
    EXPECT_EQ(Ids(response), GetParam().ids);
    EXPECT_EQ(response->GetTotalNum(), GetParam().total);
    EXPECT_TRUE(Requests(kDevicesPath).empty());
}

// Page 2 of size 10 skips ten devices and gives 11 to 15; page 3 skips twenty and is empty, but
// still reports 15. "Cam 1" matches 1 and 10 to 15, seven names, of which a page of two shows 1
// and 10.
INSTANTIATE_TEST_SUITE_P(
    Pages, LocalSearchTest,
    ::testing::Values(LocalSearchCase{"SecondPage", 2, 10, "", {11, 12, 13, 14, 15}, 15},
                      LocalSearchCase{"PagePastTheEnd", 3, 10, "", {}, 15},
                      LocalSearchCase{"NameInCapitals", 1, 10, "LOBBY", {3, 6, 9, 12, 15}, 5},
                      LocalSearchCase{"NameInTheMiddle", 1, 2, "Cam 1", {1, 10}, 7},
                      LocalSearchCase{"NoPaging", 1, 0, "lobby", {3, 6, 9, 12, 15}, 5}),
    [](const ::testing::TestParamInfo<LocalSearchCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceSearchTest, ACategoryNotDownloadedIsSearchedOnTheServer) {
    for (ID id = 1; id <= 4; ++id) {
        DeviceSpec d;
        d.id = id;
        d.name = id % 2 == 0 ? "Lobby " + std::to_string(id) : "Yard " + std::to_string(id);
        AddDevice(d);
    }
    auto search = Search(1, 10, "lobby");
    // The class is set explicitly to 0 and must reach the server as the text "0", so a zero is not
    // treated as a missing criterion.
    search->SetDeviceClass(static_cast<Inventory::EncDevice::EncodeDeviceClass>(0));

    std::shared_ptr<CSearchPhysicalResourceResponse> response;
    ASSERT_TRUE(searcher.SynSearchDevice(search, response));
    EXPECT_EQ(Ids(response), (std::vector<ID>{2, 4}));
    EXPECT_EQ(response->GetTotalNum(), 2u);
    const auto requests = Requests(kDevicesPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The filter and the paging travel in the request, so the server does the matching and its
    // total is taken over. Numbers inside the criteria are sent as text, those outside as numbers.
    EXPECT_TRUE(BodyIs(requests[0], R"({"DevicesRequest":{"DeviceType":2001,"PageSize":10,"PageIndex":1,
        "SearchCriteria":{"DeviceName":"lobby","SearchType":"1","DeviceClass":"0"}}})"));
    EXPECT_TRUE(devices().FindDeviceByID(2) == nullptr);  // a search holds nothing
}

TEST_F(DeviceSearchTest, AFailedSearchGivesTheErrorInTheResponse) {
    Fault(FaultKind::kErrorEnvelope, kDevicesPath);
    std::shared_ptr<CSearchPhysicalResourceResponse> response;
    EXPECT_FALSE(searcher.SynSearchDevice(Search(1, 10), response));
    // A failed search still fills in a response, because that is where the caller finds the error.
    // A null search is refused by both forms.
    ASSERT_TRUE(response);
    Wren::Base::Error::ErrorCode error;
    response->GetErrorCode(error);
    EXPECT_EQ(error.GetSubError(), 4711);
    EXPECT_FALSE(searcher.SynSearchDevice(nullptr, response));
    EXPECT_FALSE(searcher.AsynSearchDevice(nullptr));
}

TEST_F(DeviceSearchTest, ADownloadCreatesWhatTheServerReturnsAndAsksOnlyForWhatIsMissing) {
    AddDevices(1, 2);
    Create(Description(3));
    Wren::Base::Error::ErrorCode error;
    // Device 3 is already held, so the request names 1, 2 and 99. The server does not know 99,
    // which does not make the download fail; the id is just not created.
    ASSERT_TRUE(searcher.SynDownloadDevice({1, 2, 3, 99}, 7, comm_method::RESOURCE_ENCODE_DEVICE, error));
    EXPECT_TRUE(devices().FindDeviceByID(1));
    EXPECT_TRUE(devices().FindDeviceByID(2));
    EXPECT_FALSE(devices().FindDeviceByID(99));
    EXPECT_FALSE(devices().FindDeviceBySiteIDAndDevice(7, 1));  // always the central server
    const auto requests = Requests(kDevicesPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(CentralSim::GetString(*requests[0].body, "/DevicesRequest/SearchCriteria/DeviceIDs"), "1,2,99");

    // Everything held: nothing asked.
    ASSERT_TRUE(searcher.SynDownloadDevice({1, 3}, 0, comm_method::RESOURCE_ENCODE_DEVICE, error));
    // The journal was not cleared in between, so an unchanged count of one shows that the second
    // download sent nothing.
    EXPECT_EQ(Requests(kDevicesPath).size(), 1u);
}

TEST_F(DeviceSearchTest, AsynchronousOperationsReportInOrder) {
    CSearchNotices notices;
    searcher.AddObserver(&notices);
    DownloadFifteen();

    ASSERT_TRUE(searcher.AsynSearchDevice(Search(1, 4)));
    ASSERT_TRUE(searcher.AsynSearchDevice(Search(2, 4, "lobby")));
    ASSERT_TRUE(searcher.ASynDownloadDevice({77}, 0, comm_method::RESOURCE_ENCODE_DEVICE));  // unknown: state 0
    searcher.WaitForIdle();  // the fault is for the next download only
    Fault(FaultKind::kErrorEnvelope, kDevicesPath);
    ASSERT_TRUE(searcher.ASynDownloadDevice({78}, 0, comm_method::RESOURCE_ENCODE_DEVICE));
    ASSERT_TRUE(searcher.AsynSearchDevice(Search(1, 1)));  // waits for the download before it
    searcher.WaitForIdle();
    // An idle searcher has finished its work, but its notices may still be waiting on the notify
    // loop.
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());

    const auto all = notices.All();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0]->GetVal_enumStateType(), SearchDownloadDeviceObserverStates::REQUEST_SUCCEEDED);
    EXPECT_EQ(all[0]->GetVal_total_num(), 15);
    std::vector<std::shared_ptr<Inventory::CDeviceBriefInfo>> briefs;
    all[1]->GetDeviceDta(briefs);
    // Five lobby devices match; page 2 of size 4 skips 3, 6, 9 and 12 and leaves 15 alone.
    EXPECT_EQ(all[1]->GetVal_total_num(), 5);
    ASSERT_EQ(briefs.size(), 1u);
    EXPECT_EQ(briefs[0]->GetDeviceID(), 15u);
    EXPECT_EQ(all[2]->GetVal_enumStateType(), SearchDownloadDeviceObserverStates::REQUEST_SUCCEEDED);
    EXPECT_FALSE(devices().FindDeviceByID(77));
    // The failed download reports its error in its own place, and the search queued after it still
    // runs, which makes five notices.
    EXPECT_EQ(all[3]->GetVal_enumStateType(), SearchDownloadDeviceObserverStates::REQUEST_FAILED);
    EXPECT_EQ(all[3]->GetVal_error_code_().GetSubError(), 4711);
    searcher.RemoveObserver(&notices);
}

TEST_F(DeviceSearchTest, SearchesStartedFromSeveralThreadsAtOnceAllReport) {
    CSearchNotices notices;
    searcher.AddObserver(&notices);
    // The download comes before the threads start, so their searches are answered from the manager
    // and the store does not change under them.
    DownloadFifteen();
    constexpr int kThreads = 3;
    constexpr int kEach = 4;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < kEach; ++i) {
                EXPECT_TRUE(searcher.AsynSearchDevice(Search(1, 5)));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    searcher.WaitForIdle();
    ASSERT_TRUE(TestSupport::FlushNotifyLoop());
    // Three threads with four searches each must give twelve notices, none lost or merged. Each
    // reports a total of 15 although its page holds five.
    EXPECT_EQ(notices.Count(), static_cast<std::size_t>(kThreads * kEach));
    for (const auto& notice : notices.All()) {
        EXPECT_EQ(notice->GetVal_total_num(), 15);
    }
    searcher.RemoveObserver(&notices);
}

TEST(CaseInsensitiveFindTest, FindsTheFirstOccurrenceIgnoringLetterCase) {
    using Inventory::details::CaseInsensitiveFind;
    // An exact lower-case match starts at 11, but the one at 5 comes first once case is ignored.
    EXPECT_EQ(CaseInsensitiveFind("Main Lobby lobby", "LOBBY"), 5u);
    EXPECT_EQ(CaseInsensitiveFind("yard", "YARD"), 0u);
    EXPECT_EQ(CaseInsensitiveFind("yard", "lobby"), std::string::npos);
    // An empty search text is found at the start, which lets an empty filter match any name.
    EXPECT_EQ(CaseInsensitiveFind("yard", ""), 0u);
    EXPECT_EQ(CaseInsensitiveFind("", "a"), std::string::npos);
    EXPECT_EQ(CaseInsensitiveFind("ab", "abc"), std::string::npos);
}

}  // namespace
}  // namespace PhysicalDevicesTest
