// The camera pages in the paging loop against a scripted transport: each
// page is counted with its answer and read in full while the next one is
// asked for, yet the requests, the lines, the records and the paging are
// those of a parse of each page at once. The full read of an element can
// hold or throw at a chosen element, and notes the thread it ran on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/CameraElementPages.h"
#include "Download/WebServiceComm/CmsCameraElementList.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "ElementRequestsFixture.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"
#include "Wirelink/JsonObjectView.h"

namespace ElementRequestsTest {
namespace {

using Inventory::CameraStruct;
using Inventory::CmsCameraElementList;
using Inventory::ID;
using InventoryTest::FakeAnswer;

FakeAnswer CameraPage(const std::vector<ElementSpec>& cameras, std::int64_t total) {
    return FakeAnswer::Ok(ElementPage(cameras, total));
}

class CameraPagesTest : public ::testing::Test {
protected:
    // The camera kind of the list request, its pages applied into `applied`
    // (the store's part is not under test here).
    bool Run() {
        Inventory::details::CCameraElementPages pages(
            [this](Inventory::details::ReadCameraPageStruct& read, const Wirelink::CJsonObjectView& at) {
                ReadElement(read, at);
            });
        Inventory::details::ElementListKind<CmsCameraElementList> kind;
        kind.function = "GetCmsCameraElementList";
        kind.request = "CmsCameraElementList::GetCmsCameraElementList";
        kind.noun = "camera";
        kind.element_type = comm_method::RESOURCE_CAMERA;
        kind.comparison = Inventory::details::TotalComparison::kSigned;
        pages.Into(kind);
        if (quietTakes) {
            kind.quiet_take = [&pages] { return pages.TakesQuietly(); };
        }
        kind.read_ahead = [this, read = kind.read_ahead](std::string&& raw) {
            if (++reads == throwOnRead) {
                throw std::runtime_error("count failed");
            }
            return read(std::move(raw));
        };
        kind.apply_page = [this, &pages](CmsCameraElementList& l) {
            applyMarks.push_back(capture.Records().size());
            const int twoOn = static_cast<int>(applyMarks.size()) + 2;
            if (twoOn <= waitInApplyUpTo) {
                // Whether the page two on is asked for while this one is
                // not yet applied (given a second to come).
                std::unique_lock<std::mutex> lock(mutex);
                askedInApply.push_back(asked.wait_for(lock, std::chrono::seconds(1), [&] { return pagesAsked >= twoOn; }));
            }
            applied.insert(applied.end(), l.element_list.begin(), l.element_list.end());
            // As the camera request does: the next page read in full writes
            // over these records.
            pages.Recycle(l.element_list);
        };
        return Inventory::details::RunElementListRequest(list, request, kind);
    }

    void ReadElement(Inventory::details::ReadCameraPageStruct& read, const Wirelink::CJsonObjectView& at) {
        const auto id = static_cast<ID>(at.Int("ID", -1));
        {
            const std::lock_guard<std::mutex> lock(mutex);
            readHere[id] = std::this_thread::get_id() == caller;
        }
        if (id == throwAtElement) {
            throw std::runtime_error("read failed");
        }
        const auto line = waitForLineAt.find(id);
        if (line != waitForLineAt.end()) {
            // A line the next request's thread may write meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (LineAt(line->second) == std::string::npos && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        const auto hold = holdAtElement.find(id);
        if (hold != holdAtElement.end()) {
            // The page after this one is asked for while this one is read.
            std::unique_lock<std::mutex> lock(mutex);
            overlapped[id] = asked.wait_for(lock, std::chrono::seconds(10),
                                            [this, page = hold->second] { return pagesAsked >= page; });
        }
        Inventory::details::ReadCameraElement(read, at);
    }

    // Answers page n with answers[n - 1] (an empty body past them) and
    // counts the pages asked for.
    void Serve(std::vector<FakeAnswer> answers) {
        fake->On(0, "POST", kElementsPath).ReplyWith([this, answers](const InventoryTest::FakeRequestStruct& r) {
            const int page = BodyInt(r.body, "/ElementsRequest/PageIndex");
            {
                const std::lock_guard<std::mutex> lock(mutex);
                pagesAsked = std::max(pagesAsked, page);
                asked.notify_all();
            }
            return page >= 1 && page <= static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(page - 1)]
                                                                          : FakeAnswer::Empty();
        });
    }

    std::vector<int> PagesAsked() const {
        std::vector<int> pages;
        for (const auto& r : fake->RequestsTo(kElementsPath)) {
            pages.push_back(BodyInt(r.body, "/ElementsRequest/PageIndex"));
        }
        return pages;
    }

    static std::vector<ID> Ids(const std::vector<CameraStruct>& records) {
        std::vector<ID> ids;
        for (const CameraStruct& record : records) {
            ids.push_back(record.element_attribute.element_id);
        }
        return ids;
    }

    static std::vector<ID> Range(ID first, int count) {
        std::vector<ID> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(first + static_cast<ID>(i));
        }
        return ids;
    }

    // The place of the first line that holds `part`, or npos.
    std::size_t LineAt(const std::string& part) const {
        const auto records = capture.Records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].text.find(part) != std::string::npos) {
                return i;
            }
        }
        return std::string::npos;
    }

    // Each line as a token: "send <page>", "element <id>", "skip", "face",
    // "success", and "apply" where a page went to the store.
    std::vector<std::string> Tokens() const {
        std::vector<std::string> tokens;
        const auto records = capture.Records();
        std::size_t mark = 0;
        for (std::size_t i = 0; i <= records.size(); ++i) {
            while (mark < applyMarks.size() && applyMarks[mark] == i) {
                tokens.push_back("apply");
                ++mark;
            }
            if (i == records.size()) {
                break;
            }
            const std::string& text = records[i].text;
            const auto page = text.find("\"PageIndex\":");
            if (text.find("Elements Request send info:") != std::string::npos && page != std::string::npos) {
                tokens.push_back("send " + std::to_string(std::atoi(text.c_str() + page + 12)));
            } else if (text.rfind("[XmlElementAttribute]Camera ID: ", 0) == 0) {
                tokens.push_back("element " + std::to_string(std::atoi(text.c_str() + 32)));
            } else if (text == "[ParseRawCameraElementData]element_type miss match, get type:1001, response type:1002") {
                tokens.push_back("skip");
            } else if (text == "[GetCmsFaceAttributes]success") {
                tokens.push_back("face");
            } else if (text == "[GetCmsCameraElementList][CmsCameraElementList::GetCmsCameraElementList] success") {
                tokens.push_back("success");
            }
        }
        return tokens;
    }

    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    Inventory::ElementRequest request;
    CmsCameraElementList list;
    std::vector<CameraStruct> applied;
    std::vector<std::size_t> applyMarks;  // lines written before each apply

    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable asked;
    int pagesAsked = 0;
    std::map<ID, bool> readHere;               // by element id
    std::map<ID, int> holdAtElement;           // element id -> the page to wait for
    std::map<ID, bool> overlapped;             // by element id held
    std::map<ID, std::string> waitForLineAt;   // element id -> a line to wait for
    ID throwAtElement = 0;
    int throwOnRead = 0;  // the read ahead (counted from 1) that throws
    bool quietTakes = true;   // as a camera request without in-camera rules
    int waitInApplyUpTo = 0;          // the last page an apply waits for
    std::vector<bool> askedInApply;  // per page applied that waited
    int reads = 0;
};

TEST_F(CameraPagesTest, TheNextPageIsAskedForWhileThePageBeforeIsReadInFull) {
    Serve({CameraPage(Cameras(1, 1000), 2500), CameraPage(Cameras(1001, 1000), 2500),
           CameraPage(Cameras(2001, 500), 2500)});
    holdAtElement = {{1000, 2}, {2000, 3}};
    EXPECT_TRUE(Run());
    EXPECT_TRUE(overlapped[1000]) << "page 2 was asked for while page 1 was read on the caller's thread";
    EXPECT_TRUE(overlapped[2000]) << "page 3 was asked for while page 2 was read where it was fetched";
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(applied), Range(1, 2500));
    for (const auto& [id, here] : readHere) {
        ASSERT_EQ(here, id <= 1000) << "element " << id << ": the pages after the first are read elsewhere";
    }
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));
}

// A page taken quietly is applied once the next page is taken and the page
// after that asked for, unless the kind's apply asks a server (in-camera
// rules): then it is applied before the next page is taken, as always.
struct ApplyLaterCase {
    const char* name;
    bool quiet;
    std::vector<bool> askedInApply;
};

class CameraApplyLaterTest : public CameraPagesTest, public ::testing::WithParamInterface<ApplyLaterCase> {};

TEST_P(CameraApplyLaterTest, APageTakenQuietlyIsAppliedAfterThePageTwoOnIsAskedFor) {
    const ApplyLaterCase& c = GetParam();
    quietTakes = c.quiet;
    waitInApplyUpTo = 4;
    Serve({CameraPage(Cameras(1, 1000), 3500), CameraPage(Cameras(1001, 1000), 3500),
           CameraPage(Cameras(2001, 1000), 3500), CameraPage(Cameras(3001, 500), 3500)});
    EXPECT_TRUE(Run());
    EXPECT_EQ(askedInApply, c.askedInApply);
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ids(applied), Range(1, 3500));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraApplyLaterTest,
                         ::testing::Values(ApplyLaterCase{"Quiet", true, {true, true}},
                                           ApplyLaterCase{"ApplyAsksAServer", false, {false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines come as one parse of each page leaves them, the records as it
// places them: by (site, camera key), a later record of the same keys in
// place of the earlier, deletions by their id.
TEST_F(CameraPagesTest, EachPageLogsAndPlacesAsAParseOfItThenSucceedsThenTheNextIsAskedThenItIsApplied) {
    std::vector<ElementSpec> second = Cameras(1001, 1000);
    second[4].type = 1002;  // skipped: another kind
    second[9].type = 1002;  // kept: a deletion of any kind
    second[9].method = 2;
    second[20].id = 1020;   // the same key as the element before: replaces it
    second[30].site = 3;    // a remote camera, keyed by its channel
    second[30].extra = R"("RsmChannel":{"No":7})";
    const std::vector<FakeAnswer> answers{CameraPage(Cameras(1, 1000), 2400), CameraPage(second, 2400),
                                          CameraPage(Cameras(2001, 402), 2400)};
    Serve(answers);
    EXPECT_TRUE(Run());
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    const std::vector<std::string> tokens = Tokens();

    // What a parse of each page at once would leave.
    CmsCameraElementList parsed;
    for (const FakeAnswer& answer : answers) {
        int total = 0;
        ASSERT_TRUE(Inventory::details::ParseRawCameraElementData(parsed, total, answer.body));
    }
    ASSERT_EQ(applied.size(), parsed.element_list.size());
    for (std::size_t i = 0; i < applied.size(); ++i) {
        ASSERT_EQ(DescribeCamera(applied[i]), DescribeCamera(parsed.element_list[i])) << "record " << i;
    }
    EXPECT_EQ(applied.size(), 1000u + 998u + 402u) << "on page 2 one skipped, one replaced";

    std::vector<std::string> want;
    for (int page = 1; page <= 3; ++page) {
        if (page == 1) {
            want.push_back("send 1");
        }
        for (int id = (page - 1) * 1000 + 1; id <= std::min(page * 1000, 2402); ++id) {
            want.push_back("element " + std::to_string(id == 1021 ? 1020 : id));
            if (id == 1005) {
                want.push_back("skip");
            }
        }
        want.push_back("success");
        if (page < 3) {
            want.push_back("send " + std::to_string(page + 1));
        }
        want.push_back("apply");
    }
    EXPECT_EQ(tokens, want);
}

// A page with a camera that supports face attributes asks for them before
// the next page is asked for, after the lines of its elements.
struct AttributePageCase {
    const char* name;
    int page;  // the page of the camera with ability 5033
    std::vector<std::string> requests;
};

class CameraAttributePageTest : public CameraPagesTest, public ::testing::WithParamInterface<AttributePageCase> {};

TEST_P(CameraAttributePageTest, TheAttributesGoOutBeforeTheNextPage) {
    const AttributePageCase& c = GetParam();
    std::vector<std::vector<ElementSpec>> pages{Cameras(1, 1000), Cameras(1001, 1000), Cameras(2001, 500)};
    const ID camera = static_cast<ID>((c.page - 1) * 1000 + 500);
    pages[static_cast<std::size_t>(c.page - 1)][499].extra = R"("AbilitySet":"3,5033")";
    Serve({CameraPage(pages[0], 2500), CameraPage(pages[1], 2500), CameraPage(pages[2], 2500)});
    fake->On(0, "POST", kFacePath)
        .Reply(FakeAnswer::Ok(R"({"CameraElementList":[{"ID":)" + std::to_string(camera) +
                              R"(,"Attribute":{"Mask":"0,1"}}]})"));
    EXPECT_TRUE(Run());

    std::vector<std::string> requests;
    for (const auto& r : fake->Requests()) {
        requests.push_back(r.path == kFacePath ? "face" : "page " + std::to_string(BodyInt(r.body, "/ElementsRequest/PageIndex")));
    }
    EXPECT_EQ(requests, c.requests);
    // Its line follows the page's elements and precedes the page's success.
    const std::vector<std::string> tokens = Tokens();
    const auto face = std::find(tokens.begin(), tokens.end(), "face");
    ASSERT_NE(face, tokens.end());
    EXPECT_EQ(*(face - 1), "element " + std::to_string(c.page * 1000));
    EXPECT_EQ(*(face + 1), "success");
    EXPECT_EQ(std::count(tokens.begin(), face, "apply"), c.page - 1) << "after the pages before it were applied";

    ASSERT_EQ(applied.size(), 2500u);
    EXPECT_EQ(applied[camera - 1].camera_attribute.face_attribute.vs_mask, (std::vector<std::int32_t>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CameraAttributePageTest,
    ::testing::Values(AttributePageCase{"First", 1, {"page 1", "face", "page 2", "page 3"}},
                      AttributePageCase{"ReadAhead", 2, {"page 1", "page 2", "face", "page 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The paging decides by the records the count expects, which are those the
// full read places: a single page of `size` records, asked with that page
// size and one more, is whole and short.
struct CountCase {
    const char* name;
    std::vector<ElementSpec> elements;
    std::size_t records;
};

class CameraPageCountTest : public CameraPagesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CameraPageCountTest, TheCountIsWhatTheFullReadPlaces) {
    const CountCase& c = GetParam();
    for (const int extra : {0, 1}) {
        SCOPED_TRACE(extra == 0 ? "page size = records" : "page size = records + 1");
        capture.Clear();
        applied.clear();
        list = CmsCameraElementList();
        fake->Reset();
        fake->On(0, "POST", kElementsPath).Reply(CameraPage(c.elements, 5000));
        request.page_index = 1;
        request.page_size = static_cast<std::int32_t>(c.records) + extra;
        EXPECT_TRUE(Run());
        if (extra == 0) {
            EXPECT_TRUE(capture.Contains(kInfo, "b_singel_page success"));
            EXPECT_EQ(applied.size(), c.records);
        } else {
            EXPECT_TRUE(capture.Contains(kError, "failed, camera total: 5000, camera list size: " +
                                                     std::to_string(c.records)));
            EXPECT_EQ(list.element_list.size(), c.records) << "a short page stays in the list";
        }
    }
}

ElementSpec Element(std::int64_t id, int type = 1001, std::int64_t site = 0, int method = -1, std::string extra = "") {
    return ElementSpec{id, type, site, method, std::move(extra)};
}

ElementSpec Remote(std::int64_t id, std::int64_t site, int channel) {
    return Element(id, 1001, site, -1, R"("RsmChannel":{"No":)" + std::to_string(channel) + "}");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CameraPageCountTest,
    ::testing::Values(
        CountCase{"DistinctCameras", Cameras(1, 4), 4},
        CountCase{"ALaterRecordOfTheSameIdReplaces", {Element(5), Element(6), Element(5)}, 2},
        CountCase{"RemoteCamerasByChannel", {Remote(40, 3, 7), Remote(41, 3, 7), Remote(42, 3, 8), Remote(43, 4, 7)}, 3},
        CountCase{"RemoteCamerasWithoutChannel", {Element(40, 1001, 3), Element(41, 1001, 3)}, 1},
        CountCase{"OtherKindsSkippedTheirDeletionsKept",
                  {Element(1), Element(2, 1002), Element(3, 1002, 0, 2), Element(4, 1002, 0, 1)},
                  2},
        // (7, 7): the deletion's place and the remote camera's are one.
        CountCase{"ADeletionAndACameraOfTheSamePlace", {Element(7, 1001, 0, 2), Remote(9, 7, 7)}, 1},
        CountCase{"AMemberGivenTwiceReadsItsFirst",
                  {Element(5, 1001, 0, -1, R"("ID":6)"), Element(6), Element(8, 1002, 0, -1, R"("Type":1001)"),
                   Element(9, 1001, 0, -1, R"("SiteID":3,"RsmChannel":{"No":1})"),
                   Element(10, 1001, 0, 2, R"("Method":0)")},
                  4}),
    [](const auto& info) { return std::string(info.param.name); });

// However a list ends early, the pages before it stay whole and nothing of
// the page that ended it is applied; nothing runs after an exception.
struct CameraEndCase {
    const char* name;
    FakeAnswer second;
    ID throwAtElement;
    int throwOnRead;
    bool throws;
    bool result;
    int applied;   // ids 1 to applied, then
    int again;     // ids 1 to again once more
    int asked;     // pages 1 to asked were asked for
    int lastLine;  // the id of the last element line written
};

class CameraPagesEndTest : public CameraPagesTest, public ::testing::WithParamInterface<CameraEndCase> {};

TEST_P(CameraPagesEndTest, ThePagesBeforeStayWholeAndNothingRunsAfterTheEnd) {
    const CameraEndCase& c = GetParam();
    throwAtElement = c.throwAtElement;
    throwOnRead = c.throwOnRead;
    Serve({CameraPage(Cameras(1, 1000), 4000), c.second, CameraPage(Cameras(2001, 1000), 4000),
           CameraPage(Cameras(3001, 1000), 4000)});
    if (c.throws) {
        EXPECT_THROW(Run(), std::runtime_error);
    } else {
        EXPECT_EQ(Run(), c.result);
    }
    std::vector<int> asked;
    for (int page = 1; page <= c.asked; ++page) {
        asked.push_back(page);
    }
    EXPECT_EQ(PagesAsked(), asked) << "no page is asked for after the one that ended the list";
    std::vector<ID> ids = Range(1, c.applied);
    const std::vector<ID> again = Range(1, c.again);
    ids.insert(ids.end(), again.begin(), again.end());
    EXPECT_EQ(Ids(applied), ids);
    EXPECT_TRUE(list.element_list.empty()) << "nothing of the page that ended the list is held";

    ExpectCameraLinesEndAt(capture, c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CameraPagesEndTest,
    ::testing::Values(
        CameraEndCase{"ErrorAnswerReadAhead", FakeAnswer::Envelope(17, 216), 0, 0, false, false, 1000, 0, 2, 1000},
        CameraEndCase{"EmptyBodyAhead", FakeAnswer::Empty(), 0, 0, false, true, 1000, 0, 2, 1000},
        // A server that ignores the page index: what arrived is applied, the paging fails.
        CameraEndCase{"SamePageAgain", CameraPage(Cameras(1, 1000), 4000), 0, 0, false, false, 1000, 1000, 2, 1000},
        // The first page is read in full on the caller's thread, once page 2 is asked for.
        CameraEndCase{"ThrowReadingTheFirstInFull", CameraPage(Cameras(1001, 1000), 4000), 500, 0, true, false, 0,
                      0, 2, 499},
        CameraEndCase{"ThrowCountingTheNextAhead", CameraPage(Cameras(1001, 1000), 4000), 0, 1, true, false, 1000,
                      0, 2, 1000},
        // Page 2 is read in full on a thread of its own; the exception comes
        // once page 2 is taken and page 3 asked for, with the lines before it.
        CameraEndCase{"ThrowReadingInFullAhead", CameraPage(Cameras(1001, 1000), 4000), 1500, 0, true, false, 1000,
                      0, 3, 1499}),
    [](const auto& info) { return std::string(info.param.name); });

// The next request's own lines (a failed send, an empty body) come where
// the caller takes its outcome, after the lines of the page before, however
// long that page's read takes.
struct NextRequestLineCase {
    const char* name;
    FakeAnswer second;
    const char* line;
};

class CameraNextRequestLineTest : public CameraPagesTest,
                                  public ::testing::WithParamInterface<NextRequestLineCase> {};

TEST_P(CameraNextRequestLineTest, ComesAfterTheLinesOfThePageBefore) {
    const NextRequestLineCase& c = GetParam();
    Serve({CameraPage(Cameras(1, 1000), 3000), c.second});
    waitForLineAt = {{1000, c.line}};
    Run();
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    const std::vector<std::string> tokens = Tokens();
    ASSERT_GE(tokens.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(tokens.end() - 4, tokens.end()),
              (std::vector<std::string>{"element 1000", "success", "send 2", "apply"}));
    const std::size_t at = LineAt(c.line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at, capture.Records().size() - 1) << "after page 1's lines, its success, the send of page 2 and its apply";
    ASSERT_EQ(applyMarks.size(), 1u);
    EXPECT_LT(applyMarks[0], at) << "page 1 is applied before the line";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CameraNextRequestLineTest,
    ::testing::Values(NextRequestLineCase{"EmptyBody", FakeAnswer::Empty(), "strRawData empty"},
                      NextRequestLineCase{"SendFailed", FakeAnswer::Failure(4321), "[SubError: 4321]"}),
    [](const auto& info) { return std::string(info.param.name); });

// How many of a page's records a list had not received before.
struct ReceivedCase {
    const char* name;
    std::vector<std::vector<std::uint64_t>> pages;
    std::vector<std::size_t> fresh;
};

class ReceivedRecordsTest : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedRecordsTest, CountsEachPairOnceWhateverTheOrder) {
    const ReceivedCase& c = GetParam();
    Inventory::details::CReceivedRecords received;
    std::vector<std::size_t> fresh;
    for (std::vector<std::uint64_t> page : c.pages) {
        fresh.push_back(received.Add(page));
    }
    EXPECT_EQ(fresh, c.fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReceivedRecordsTest,
    ::testing::Values(ReceivedCase{"Rising", {{1, 2, 3}, {4, 5}, {}}, {3, 2, 0}},
                      ReceivedCase{"TwiceInAPage", {{1, 1, 2}, {2, 3, 3}}, {2, 1}},
                      ReceivedCase{"SamePageAgain", {{1, 2, 3}, {1, 2, 3}}, {3, 0}},
                      ReceivedCase{"BackAndForth", {{5, 9}, {7, 1, 9, 5}, {2, 10, 7}, {1, 2, 5, 7, 9, 10}}, {2, 2, 2, 0}},
                      ReceivedCase{"SitesApart",
                                   {{Inventory::details::CReceivedRecords::Key(1, 5)},
                                    {Inventory::details::CReceivedRecords::Key(0, 5),
                                     Inventory::details::CReceivedRecords::Key(1, 5)}},
                                   {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ElementRequestsTest
