// The one paging loop of the element lists, driven through a small list of
// its own against a scripted transport: when it pages, when it stops, what
// it reports, and that a misbehaving server cannot keep it paging.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadErrors.h"
#include "Download/WebServiceComm/ElementAttributeParse.h"
#include "Download/WebServiceComm/ElementListRequest.h"
#include "Download/WebServiceComm/ListedElementPages.h"
#include "Download/WebServiceComm/WebServiceEnvelope.h"
#include "Download/WebServiceComm/WebServicePaging.h"
#include "ElementRequestsFixture.h"
#include "support/FakeTransport.h"
#include "support/LogCapture.h"
#include "Wirelink/JsonObjectView.h"

namespace ElementRequestsTest {
namespace {

using InventoryTest::FakeAnswer;

// Exercises RunElementListRequest, the loop that fetches an element list page by page, with
// replies scripted on a fake transport. ElementPagingTest runs it with a parse that takes a whole
// page at once; ElementReadAheadTest splits that into a read, which may run on another thread, and
// a take that moves the result into the list; ListedPagesTest uses CListedElementPages, which asks
// for the next page before reading the current one. Replies must be scripted before a run starts.
// In the last two fixtures the journal and the read and request counters are reached from two
// threads, so they are atomic or guarded by a mutex.
struct ProbeRecord {
    Inventory::EncodeDeviceAttribute device_attribute;
    Inventory::ElementAttributeStruct element_attribute;
};

struct ProbeList {
    std::vector<ProbeRecord> element_list;
    Wren::Base::Error::ErrorCode error_code;
    int applied_pages = 0;
};

bool ParseProbePage(ProbeList& list, const std::string& raw, std::int32_t& total) {
    const auto doc = Inventory::details::ParseAnswer(raw);
    // ParseError fills the list's error code on each page, successful or not; an error envelope
    // then returns before total and element_list are touched, so the records of earlier pages
    // survive it.
    Inventory::details::ParseError(list.error_code, doc);
    if (!Inventory::details::IsServerSuccess(list.error_code)) {
        return false;
    }
    // -1 is the mark for an answer without a total; how the loop treats it depends on the kind's
    // TotalComparison.
    total = doc->get_int(Inventory::details::kElementTotalPath, -1);
    const int n = doc->get_count(Inventory::details::kElementArrayPath);
    for (int i = 1; i <= n; ++i) {
        ProbeRecord record;
        Inventory::details::XmlElementAttribute(
            record.device_attribute, record.element_attribute, doc,
            Inventory::details::ArrayItemPrefix(Inventory::details::kElementArrayPath, i));
        list.element_list.push_back(std::move(record));
    }
    return true;
}

class ElementPagingTest : public ::testing::Test {
protected:
    bool Run(Inventory::details::TotalComparison comparison, bool consumePages = false) {
        Inventory::details::ElementListKind<ProbeList> kind;
        kind.function = "GetProbeList";
        kind.request = "ProbeList::GetProbeList";
        kind.noun = "probe";
        kind.element_type = static_cast<comm_method::ResourceType>(1003);
        kind.comparison = comparison;
        kind.parse = &ParseProbePage;
        // A kind with an apply hook hands each page on and empties the list, so the loop cannot
        // take the list's size as the number of records held so far.
        if (consumePages) {
            kind.apply_page = [](ProbeList& l) {
                ++l.applied_pages;
                l.element_list.clear();
            };
        }
        return Inventory::details::RunElementListRequest(list, request, kind);
    }

    InventoryTest::FakeTransport::Rule& Elements() { return fake->On(0, "POST", kElementsPath); }

    std::vector<int> PagesAsked() const {
        std::vector<int> pages;
        for (const auto& r : fake->RequestsTo(kElementsPath)) {
            pages.push_back(BodyInt(r.body, "/ElementsRequest/PageIndex"));
        }
        return pages;
    }

    static FakeAnswer Page(std::int64_t firstId, int count, std::int64_t total) {
        return FakeAnswer::Ok(ElementPage(Cameras(firstId, count, 1003), total));
    }

    InventoryTest::ScopedFakeTransport fake;
    InventoryTest::LogCapture capture;
    Inventory::ElementRequest request;
    ProbeList list;
};

using Inventory::details::TotalComparison;

// After page 1 the list holds 1000 of 1200, so page 2 is asked for; after it 1200 of 1200 are held
// and the loop stops without a third request.
TEST_F(ElementPagingTest, PagesFromOneUntilTheTotalIsHeldAndAsksAThousandEachTime) {
    Elements().Reply(Page(1, 1000, 1200)).Reply(Page(1001, 200, 1200));
    EXPECT_TRUE(Run(TotalComparison::kUnsigned));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    for (const auto& r : fake->Requests()) {
        EXPECT_EQ(BodyInt(r.body, "/ElementsRequest/PageSize"), 1000);
        EXPECT_EQ(r.site, 0u);
        EXPECT_EQ(r.timeoutMs, 60000u);
        EXPECT_EQ(r.pattern, 2);
        EXPECT_EQ(r.bodySetter, "send_data");
    }
    EXPECT_EQ(list.element_list.size(), 1200u);
    EXPECT_FALSE(Inventory::details::IsPartialList(list.error_code));
    EXPECT_EQ(capture.Texts(kInfo).back(), "[GetProbeList][ProbeList::GetProbeList] success");
}

struct StopCase {
    const char* name;
    // Decides what an absent total, read as -1, means. Signed, 1000 held records already exceed -1
    // and the list is complete after one page; unsigned, -1 is a huge number that is not reached,
    // so the loop goes on until a page is not full.
    TotalComparison comparison;
    std::vector<FakeAnswer> pages;
    bool result;
    std::size_t held;
    std::size_t requests;
    // Separate from result: a list that ends on a short page returns true and is marked partial.
    bool partial;
    const char* lastError;  // "" for none
};

class ElementPagingStopTest : public ElementPagingTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ElementPagingStopTest, EndsAsTheRulesSayAndKeepsWhatArrived) {
    const StopCase& c = GetParam();
    auto& rule = Elements();
    for (const FakeAnswer& page : c.pages) {
        rule.Reply(page);
    }
    EXPECT_EQ(Run(c.comparison), c.result);
    EXPECT_EQ(list.element_list.size(), c.held);
    EXPECT_EQ(fake->Requests().size(), c.requests);
    EXPECT_EQ(Inventory::details::IsPartialList(list.error_code), c.partial);
    const auto errors = capture.Texts(kError);
    if (*c.lastError == '\0') {
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), c.lastError);
    }
}

// The same page as ElementPagingTest::Page, which is protected and so out of reach for the case
// table below. A total of -2 gives a page without one: the parse then reports -1.
FakeAnswer OkPage(std::int64_t firstId, int count, std::int64_t total) {
    return FakeAnswer::Ok(ElementPage(Cameras(firstId, count, 1003), total));
}

// ShortPage asks twice because 1000 is under 2500, then stops since 200 is under the page size of
// 1000; 1200 of 2500 are held, so the list is partial. An empty body ends the list in two ways: as
// the first answer it fails the request, later it only leaves a partial list. An error envelope on
// page 2 fails the request but page 1 stays, and the error is the server's own, so the list does
// not count as partial.
INSTANTIATE_TEST_SUITE_P(
    Stops, ElementPagingStopTest,
    ::testing::Values(
        StopCase{"ShortPage", TotalComparison::kUnsigned, {OkPage(1, 1000, 2500), OkPage(1001, 200, 2500)}, true,
                 1200, 2, true, "[GetProbeList]failed, probe total: 2500, probe list size: 1200"},
        StopCase{"SignedTotalMissingEndsAfterOnePage", TotalComparison::kSigned, {OkPage(1, 1000, -2)}, true, 1000,
                 1, false, ""},
        StopCase{"UnsignedTotalMissingPagesWhilePagesAreFull",
                 TotalComparison::kUnsigned,
                 {OkPage(1, 1000, -2), OkPage(1001, 100, -2)},
                 true,
                 1100,
                 2,
                 true,
                 "[GetProbeList]failed, probe total: -1, probe list size: 1100"},
        StopCase{"ErrorEnvelopeOnPageTwoKeepsPageOne",
                 TotalComparison::kUnsigned,
                 {OkPage(1, 1000, 1500), FakeAnswer::Envelope(17, 216)},
                 false,
                 1000,
                 2,
                 false,
                 "[GetProbeList][ProbeList::GetProbeList] failed, [MainError: 17],[SubError: 216]"},
        StopCase{"EmptyFirstBodyFails", TotalComparison::kUnsigned, {FakeAnswer::Empty()}, false, 0, 1, false,
                 "[GetProbeList][ProbeList::GetProbeList] failed, strRawData empty"},
        StopCase{"EmptyLaterBodyEndsWithWhatCame",
                 TotalComparison::kUnsigned,
                 {OkPage(1, 1000, 1500), FakeAnswer::Empty()},
                 true,
                 1000,
                 2,
                 true,
                 "[GetProbeList][ProbeList::GetProbeList] failed, strRawData empty"},
        StopCase{"SendFailure", TotalComparison::kUnsigned, {FakeAnswer::Failure(3001)}, false, 0, 1, false,
                 "[GetProbeList][ProbeList::GetProbeList] failed, [MainError: 20],[SubError: 3001]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementPagingTest, AServerRepeatingItsFirstPageEndsThePagingWithAnOwnError) {
    // Counting records alone would be fooled here: five copies of page 1 add up to the announced
    // 5000. The loop has to notice at page 2 that nothing new came.
    Elements().Reply(Page(1, 1000, 5000));  // every page answered as page 1
    EXPECT_FALSE(Run(TotalComparison::kUnsigned));
    EXPECT_EQ(fake->Requests().size(), 2u) << "the second page brought nothing new";
    EXPECT_EQ(list.error_code.GetSubSystemErrorCode(), Inventory::DownloadError::kSubSystem);
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
}

TEST_F(ElementPagingTest, ATotalThatKeepsGrowingStopsAtTheBoundOfTheFirstTotal) {
    // Fresh full pages, each announcing one record more than held so far.
    Elements().ReplyWith([](const InventoryTest::FakeRequestStruct& r) {
        const int page = BodyInt(r.body, "/ElementsRequest/PageIndex");
        return OkPage(static_cast<std::int64_t>(page) * 1000, 1000, static_cast<std::int64_t>(page) * 1000 + 1);
    });
    EXPECT_FALSE(Run(TotalComparison::kSigned, true));
    // The first total (1001) fills ceil(1001 / 300) pages, plus the two
    // extra pages allowed.
    EXPECT_EQ(fake->Requests().size(), 6u);
    EXPECT_EQ(list.applied_pages, 6) << "what arrived is applied";
    EXPECT_EQ(list.error_code.GetSubError(), Inventory::DownloadError::kIncompleteAnswer);
}

struct SinglePageCase {
    const char* name;
    int records;
    std::size_t applied;
    const char* line;
};

class ElementSinglePageTest : public ElementPagingTest, public ::testing::WithParamInterface<SinglePageCase> {};

TEST_P(ElementSinglePageTest, TheCallersPageIsFetchedAloneAndAShortOneIsNotApplied) {
    const SinglePageCase& c = GetParam();
    // A page index and size given by the caller switch the loop to fetching that page alone; the
    // announced 500 then starts no further request. Measured against 50, a page of 60 is full and
    // one of 40 is short.
    request.page_index = 2;
    request.page_size = 50;
    Elements().Reply(Page(1, c.records, 500));
    EXPECT_TRUE(Run(TotalComparison::kSigned, true));
    EXPECT_EQ(PagesAsked(), (std::vector<int>{2}));
    EXPECT_EQ(static_cast<std::size_t>(list.applied_pages), c.applied);
    // An applied page leaves the list empty because the hook clears it; a short page skips the
    // hook, so its 40 records stay in the list. The run returns true either way.
    EXPECT_EQ(list.element_list.size(), c.applied ? 0u : static_cast<std::size_t>(c.records));
    EXPECT_TRUE(capture.Contains(c.applied ? kInfo : kError, c.line));
}

INSTANTIATE_TEST_SUITE_P(Pages, ElementSinglePageTest,
                         ::testing::Values(SinglePageCase{"Full", 60, 1, "b_singel_page success"},
                                           SinglePageCase{"Short", 40, 0, "failed, probe total: 500, probe list size: 40"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementPagingTest, TheKindsTypeReplacesTheCallersAndOtherwiseTheCallersStays) {
    request.element_type = static_cast<comm_method::ResourceType>(1001);
    Elements().Reply(Page(1, 1, 1));
    EXPECT_TRUE(Run(TotalComparison::kUnsigned));
    EXPECT_EQ(BodyInt(fake->Requests().at(0).body, "/ElementsRequest/Types"), -99) << "Types is a text";
    Wirelink::CRapidJsonProto body;
    body.parse(fake->Requests().at(0).body);
    EXPECT_EQ(body.get_string("/ElementsRequest/Types", ""), "1003");
}

TEST_F(ElementPagingTest, TheTypeCheckAcceptsItsTypeAndDeletionsOfAnyType) {
    using Inventory::details::AcceptElementType;
    const auto camera = static_cast<comm_method::ResourceType>(1001);
    const auto door = static_cast<comm_method::ResourceType>(1002);
    // The arguments are the wanted type, the type received, the method and the name used in the
    // log line. Method 2 is a deletion and passes with any type; method 1 with the wrong type is
    // refused.
    EXPECT_TRUE(AcceptElementType(camera, camera, 0, "Parse"));
    EXPECT_TRUE(AcceptElementType(camera, door, 2, "Parse"));
    EXPECT_FALSE(AcceptElementType(camera, door, 1, "Parse"));
    EXPECT_EQ(capture.Texts(kError), (std::vector<std::string>{"[Parse]element_type miss match, get type:1001, response type:1002"}));
}

// A probe list whose parse is split: each step leaves a line in the list's
// journal, and the apply of page 1 can hold until page 2 was read.
class ElementReadAheadTest : public ElementPagingTest {
protected:
    using Take = Inventory::details::PageTakeOf<ProbeList>;

    // Separates the work that may leave the caller's thread from the work on the real list. The
    // read parses into a list of its own and touches no record of the real one; the function it
    // returns moves the result across when the loop takes the page.
    bool RunSplit() {
        Inventory::details::ElementListKind<ProbeList> kind;
        kind.function = "GetProbeList";
        kind.request = "ProbeList::GetProbeList";
        kind.noun = "probe";
        kind.comparison = TotalComparison::kSigned;
        kind.read = [this](const std::string& raw) -> Take {
            // Reads happen one after another, so the count equals the page number. It starts at 1,
            // which is why 0 in throwOnRead means no throw.
            const int page = ++reads;
            Note("read " + std::to_string(page) +
                 (std::this_thread::get_id() == caller ? " here" : " elsewhere"));
            if (page == throwOnRead) {
                throw std::runtime_error("read failed");
            }
            // Shared ownership because the parsed page has to outlive this call: the returned
            // function holds it until the page is taken, or drops it when the function itself is
            // discarded.
            auto parsed = std::make_shared<ProbeList>();
            std::int32_t total = -1;
            const bool ok = ParseProbePage(*parsed, raw, total);
            {
                // The counter was raised before this lock. A waiter that tested it too early still
                // holds the mutex until it is waiting, so the notification cannot fall between its
                // test and its wait.
                const std::lock_guard<std::mutex> lock(mutex);
                readDone.notify_all();
            }
            return [this, parsed, ok, total, page](ProbeList& l, std::int32_t& pageTotal) {
                Note("take " + std::to_string(page));
                // Copied before the result is checked, so that the error of a failed page reaches
                // the list even though its records and total do not.
                l.error_code = parsed->error_code;
                if (!ok) {
                    return false;
                }
                pageTotal = total;
                for (ProbeRecord& record : parsed->element_list) {
                    l.element_list.push_back(std::move(record));
                }
                return true;
            };
        };
        kind.apply_page = [this](ProbeList& l) {
            // Counted and noted before a possible throw, so an apply that throws still shows in
            // applied_pages and the journal.
            ++l.applied_pages;
            Note("apply " + std::to_string(l.applied_pages));
            if (l.applied_pages == throwOnApply) {
                throw std::runtime_error("apply failed");
            }
            if (l.applied_pages == 1 && holdFirstApply) {
                // Page 2 is read while page 1 is still being applied.
                std::unique_lock<std::mutex> lock(mutex);
                // Page 1's apply blocks the caller until a second read has begun. If the loop read
                // page 2 only after this apply, the wait would end after ten seconds with
                // overlapped false, a failed check instead of a hang.
                overlapped = readDone.wait_for(lock, std::chrono::seconds(10), [this] { return reads >= 2; });
            }
            l.element_list.clear();
        };
        return Inventory::details::RunElementListRequest(list, request, kind);
    }

    void Note(const std::string& line) {
        const std::lock_guard<std::mutex> lock(mutex);
        journal.push_back(line);
    }

    std::vector<std::string> Journal() {
        const std::lock_guard<std::mutex> lock(mutex);
        return journal;
    }

    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable readDone;
    std::vector<std::string> journal;
    std::atomic<int> reads{0};
    // Number of the read, and below of the apply, that throws, counted from 1; 0 turns it off.
    int throwOnRead = 0;
    int throwOnApply = 0;
    bool holdFirstApply = false;
    bool overlapped = false;
};

TEST_F(ElementReadAheadTest, LaterPagesAreReadElsewhereWhileThePageBeforeIsAppliedAndTakenInOrder) {
    Elements().Reply(Page(1, 1000, 2500)).Reply(Page(1001, 1000, 2500)).Reply(Page(2001, 500, 2500));
    holdFirstApply = true;
    EXPECT_TRUE(RunSplit());
    EXPECT_TRUE(overlapped) << "page 2 was read while page 1 was applied";
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    // Page 1 is read on the caller's thread; each later page is read elsewhere while the one
    // before is applied. A take follows the apply before it, so records reach the list in page
    // order.
    const std::vector<std::string> expected{"read 1 here", "take 1",  "read 2 elsewhere", "apply 1", "take 2",
                                            "read 3 elsewhere", "apply 2", "take 3", "apply 3"};
    std::vector<std::string> seen = Journal();
    // The reading thread and the caller run at once: a read may be noted
    // before or after the apply it overlaps, never after its own take.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        // rfind with position 0 tests for a prefix. If the journal has apply 1 before read 2
        // elsewhere, the pair is swapped to match expected; a read noted after its own take would
        // stay out of place and fail the comparison.
        if (seen[i].rfind("apply", 0) == 0 && seen[i + 1].rfind("read", 0) == 0) {
            std::swap(seen[i], seen[i + 1]);
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(ElementReadAheadTest, AnErrorAnswerReadAheadEndsThePagingAfterThePageBeforeWasApplied) {
    Elements().Reply(Page(1, 1000, 2500)).Reply(FakeAnswer::Envelope(17, 216)).Reply(Page(2001, 500, 2500));
    EXPECT_FALSE(RunSplit());
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2}));
    // The error may be read while page 1 is still in hand, but it is taken only after page 1 is
    // applied, so the good page is not lost.
    EXPECT_EQ(list.applied_pages, 1);
    EXPECT_TRUE(list.element_list.empty()) << "nothing of the failed page reached the list";
    EXPECT_EQ(list.error_code.GetMainError(), 17);
    EXPECT_EQ(list.error_code.GetSubError(), 216);
    EXPECT_EQ(capture.Texts(kError).back(),
              "[GetProbeList][ProbeList::GetProbeList] failed, [MainError: 17],[SubError: 216]");
    const std::vector<std::string> journal = Journal();
    EXPECT_EQ(journal.back(), "take 2");
}

// Whatever throws, on the reading thread or the caller's, the loop leaves
// no thread behind and no page read ahead is taken or applied afterwards.
struct ThrowCase {
    const char* name;
    int onRead;
    int onApply;
    // Is 1 in both cases. When page 2's read throws, page 1 has been applied; when the first apply
    // throws, it was counted before throwing.
    int applied;
};

class ElementReadAheadThrowTest : public ElementReadAheadTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ElementReadAheadThrowTest, TheExceptionReachesTheCallerAndNothingRunsAfterIt) {
    const ThrowCase& c = GetParam();
    throwOnRead = c.onRead;
    throwOnApply = c.onApply;
    Elements().Reply(Page(1, 1000, 3000)).Reply(Page(1001, 1000, 3000)).Reply(Page(2001, 1000, 3000));
    EXPECT_THROW(RunSplit(), std::runtime_error);
    EXPECT_EQ(list.applied_pages, c.applied);
    // Taken after the exception arrived. The pause then gives a thread left running time to add a
    // line, which the comparison with this copy would show.
    const std::vector<std::string> before = Journal();
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2})) << "page 3 is never asked for";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Journal(), before) << "nothing ran once the loop had given up";
    EXPECT_EQ(std::count(before.begin(), before.end(), "take 2"), 0);
}

INSTANTIATE_TEST_SUITE_P(Throws, ElementReadAheadThrowTest,
                         ::testing::Values(ThrowCase{"ReadingThePageAhead", 2, 0, 1},
                                           ThrowCase{"ApplyingWhileAPageIsInFlight", 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pages of a kind that does not apply them: each is counted with its
// answer, the next page is asked for, and only then is the page read in
// full on the caller's thread. A probe kind whose own part can hold or throw
// at a chosen element, against a scripted transport.
struct ListedProbeRecord {
    Inventory::EncodeDeviceAttribute device_attribute;
    Inventory::ElementAttributeStruct element_attribute;
    std::int32_t method = 0;
    bool part_read = false;
    bool part_read_here = false;  // on the thread that runs the list
};

struct ListedProbeList {
    std::vector<ListedProbeRecord> element_list;
    Wren::Base::Error::ErrorCode error_code;
    std::uint32_t total_num = 0;
};

class ListedPagesTest : public ElementPagingTest {
protected:
    bool RunListed() {
        Inventory::details::ListedRecordKind<ListedProbeRecord> records;
        records.expected = static_cast<comm_method::ResourceType>(1003);
        records.function = "ParseProbe";
        // Runs after the element's common attributes are filled, which is why the id can be used
        // to choose where to hold or throw. The mark is set ahead of the throw, yet a record whose
        // part throws must not stay in the list: a throw at 500 leaves 499 records.
        records.read_part = [this](ListedProbeRecord& record, const Wirelink::CJsonObjectView&) {
            record.part_read = true;
            record.part_read_here = std::this_thread::get_id() == caller;
            const Inventory::ID id = record.element_attribute.element_id;
            if (id == throwAtElement) {
                throw std::runtime_error("part failed");
            }
            if (id == holdAtElement) {
                // The next page's request goes out while this page is read.
                std::unique_lock<std::mutex> lock(mutex);
                // Waits for Serve to report that page 2 was requested, at most ten seconds, so a
                // loop that asks too late fails the overlap check instead of hanging.
                overlapped = asked.wait_for(lock, std::chrono::seconds(10), [this] { return pagesAsked >= 2; });
            }
        };
        Inventory::details::CListedElementPages<ListedProbeList, ListedProbeRecord> pages(records);
        Inventory::details::ElementListKind<ListedProbeList> kind;
        kind.function = "GetProbeList";
        kind.request = "ProbeList::GetProbeList";
        kind.noun = "probe";
        kind.element_type = static_cast<comm_method::ResourceType>(1003);
        kind.comparison = TotalComparison::kUnsigned;
        pages.Into(kind);
        // Either read of a page may throw: the first page's, or one read ahead.
        for (auto* step : {&kind.read, &kind.read_ahead}) {
            *step = [this, read = *step](std::string&& raw) {
                if (++reads == throwOnRead) {
                    throw std::runtime_error("read failed");
                }
                return read(std::move(raw));
            };
        }
        return Inventory::details::RunElementListRequest(listed, request, kind);
    }

    // Answers page n with answers[n - 1] and counts the pages asked for.
    void Serve(std::vector<FakeAnswer> answers) {
        Elements().ReplyWith([this, answers](const InventoryTest::FakeRequestStruct& r) {
            const int page = BodyInt(r.body, "/ElementsRequest/PageIndex");
            {
                // Requests can go out on another thread, so the counter is raised and the waiter
                // woken under the mutex.
                const std::lock_guard<std::mutex> lock(mutex);
                pagesAsked = std::max(pagesAsked, page);
                asked.notify_all();
            }
            // A page beyond the script gets an empty body, which ends the list instead of indexing
            // out of range.
            return page >= 1 && page <= static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(page - 1)]
                                                                          : FakeAnswer::Empty();
        });
    }

    std::vector<Inventory::ID> Ids() const {
        std::vector<Inventory::ID> ids;
        for (const ListedProbeRecord& record : listed.element_list) {
            ids.push_back(record.element_attribute.element_id);
        }
        return ids;
    }

    static std::vector<Inventory::ID> Range(Inventory::ID first, int count) {
        std::vector<Inventory::ID> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(first + static_cast<Inventory::ID>(i));
        }
        return ids;
    }

    const std::thread::id caller = std::this_thread::get_id();
    ListedProbeList listed;
    std::mutex mutex;
    std::condition_variable asked;
    int pagesAsked = 0;
    std::atomic<int> reads{0};
    Inventory::ID holdAtElement = 0;
    Inventory::ID throwAtElement = 0;
    int throwOnRead = 0;
    bool overlapped = false;
};

TEST_F(ListedPagesTest, TheNextPageIsAskedForWhileThePageBeforeIsReadAndTheRecordsAreThoseOfAWholeParse) {
    Serve({Page(1, 1000, 2500), Page(1001, 1000, 2500), Page(2001, 500, 2500)});
    holdAtElement = 1000;
    EXPECT_TRUE(RunListed());
    EXPECT_TRUE(overlapped) << "page 2 was asked for while page 1 was still being read";
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(), Range(1, 2500));
    for (const ListedProbeRecord& record : listed.element_list) {
        ASSERT_TRUE(record.part_read);
        ASSERT_EQ(record.element_attribute.name, "element " + std::to_string(record.element_attribute.element_id));
    }
    EXPECT_EQ(listed.total_num, 2500u);
    EXPECT_FALSE(Inventory::details::IsPartialList(listed.error_code));
}

// The lines of a page come as one parse of it leaves them: its elements' in
// answer order (a skipped one's type-check line right after its own), then
// its "success", then the next page's "send info", though the pages after
// the first are read in full on the threads that fetched them.
TEST_F(ListedPagesTest, EachPageLogsItsElementsThenItsSuccessThenTheNextRequest) {
    // Index k of this page is element 1001 + k, so the entries changed below are 1005, 1010, 1021
    // and 1031.
    std::vector<ElementSpec> second = Cameras(1001, 1000, 1003);
    second[4].type = 1001;                    // skipped: another kind
    second[9].type = 1001;                    // kept: a deletion of any kind
    second[9].method = 2;
    // A member twice: the count ahead and the full read take the same one.
    second[20].extra = R"("Type":1001)";      // kept
    second[30].type = 1001;                   // skipped
    second[30].extra = R"("Type":1003)";
    // The skipped elements do not count towards the total: 1000, 998 and 402 records make the
    // announced 2400, which is why page 3 brings 402 and not 400.
    Serve({Page(1, 1000, 2400), FakeAnswer::Ok(ElementPage(second, 2400)), Page(2001, 402, 2400)});
    EXPECT_TRUE(RunListed());
    EXPECT_EQ(PagesAsked(), (std::vector<int>{1, 2, 3}));
    std::vector<Inventory::ID> expected = Range(1, 2402);
    // The higher index goes first; erasing index 1004 first would shift element 1031 to 1029.
    expected.erase(expected.begin() + 1030);  // element 1031
    expected.erase(expected.begin() + 1004);  // element 1005
    EXPECT_EQ(Ids(), expected);
    // Of the dropped elements only 1005 lies before these two, so their index is the id less 2:
    // 1010 is at 1008 and 1021 at 1019.
    EXPECT_EQ(listed.element_list[1008].method, 2);
    EXPECT_EQ(listed.element_list[1019].element_attribute.element_type, 1003) << "element 1021 as its first Type";
    for (const ListedProbeRecord& record : listed.element_list) {
        ASSERT_EQ(record.part_read_here, record.element_attribute.element_id <= 1000)
            << "element " << record.element_attribute.element_id << ": a page read ahead is read in full there";
    }

    // Each line as a token: "send <page>", "element <id>", "skip", "success".
    std::vector<std::string> tokens;
    for (const auto& record : capture.Records()) {
        const std::string& text = record.text;
        const auto page = text.find("\"PageIndex\":");
        if (text.find("Elements Request send info:") != std::string::npos && page != std::string::npos) {
            // 12 is the length of the quoted key with its colon, and 32 below that of the line's
            // prefix, so atoi starts at the number and stops behind it.
            tokens.push_back("send " + std::to_string(std::atoi(text.c_str() + page + 12)));
        } else if (text.rfind("[XmlElementAttribute]Camera ID: ", 0) == 0) {
            tokens.push_back("element " + std::to_string(std::atoi(text.c_str() + 32)));
        } else if (text == "[ParseProbe]element_type miss match, get type:1003, response type:1001") {
            tokens.push_back("skip");
        } else if (text == "[GetProbeList][ProbeList::GetProbeList] success") {
            tokens.push_back("success");
        }
    }
    std::vector<std::string> want;
    for (int page = 1; page <= 3; ++page) {
        want.push_back("send " + std::to_string(page));
        // A skipped element still logs its own line, with the skip behind it, so the loop runs
        // through all 2402 ids and not just those kept.
        for (int id = (page - 1) * 1000 + 1; id <= std::min(page * 1000, 2402); ++id) {
            want.push_back("element " + std::to_string(id));
            if (id == 1005 || id == 1031) {
                want.push_back("skip");
            }
        }
        want.push_back("success");
    }
    EXPECT_EQ(tokens, want);
}

// A probe element with every common member given, texts longer than a
// string keeps in place and lists of several entries.
ElementSpec RichProbe(std::int64_t id) {
    ElementSpec spec;
    spec.id = id;
    spec.type = 1003;
    spec.method = 1;
    // DeviceClass has to be 6 here: another value would be read as -1, the same as none, and a
    // value carried over from this element could not be seen.
    spec.extra = R"("GUID":"guid-of-a-rich-element-000000001","Online":1,"WakeupState":1,"Permission":"1,2,3,4,5,6",)"
                 R"("AreaID":77,"AreaName":"an area with a long enough name","AbilitySet":"7,8,9,10,11",)"
                 R"("PictureStorageCfg":{"SettingID":12},)"
                 R"("RelatedElementList":{"RelatedElement":[{"RelatedElementType":1002,"RelatedElementID":5}]},)"
                 R"("Area":[{"ID":1,"Name":"the root area of the site","AreaType":0}],)"
                 R"("Device":{"DeviceInfo":{"BaseInfo":{"ID":8,"DeviceClass":6,"Alias":"a device alias, long",)"
                 R"("LoginAddress":"192.168.100.200:8000","TovikSubSerial":"SUBSERIAL-0123456789",)"
                 R"("DeviceCategory":30000,"DeviceSubCategory":4,"IPVersion":6,"ProtocolTypeCategory":2},)"
                 R"("Permission":"9,8,7"},)"
                 R"("ChannelInfo":{"ID":3,"No":2,"Type":1,"ProtocolType":1,"CameraOPCALNo":4,"RemoteID":5,)"
                 R"("RelatedChannelAddress":"10.10.10.10-a-related-address","RelatedChannelPort":554}})";
    return spec;
}

// Every member of a probe record, as DescribeCamera writes a camera's.
std::string DescribeProbe(const ListedProbeRecord& record) {
    // Copied into a camera record to reuse DescribeCamera. part_read is appended separately;
    // part_read_here is left out because it depends on the thread and not on the answer.
    Inventory::CameraStruct camera;
    camera.device_attribute = record.device_attribute;
    camera.element_attribute = record.element_attribute;
    camera.method = record.method;
    return DescribeCamera(camera) + " part_read=" + std::to_string(record.part_read);
}

// A page read in full in the entries' storage of a page before (a list
// keeps what its pages leave), whose records were richer, reads as each of
// its elements read alone into a new record: no value of an earlier element
// reaches a later one.
TEST_F(ListedPagesTest, APageReadInTheStorageOfAPageBeforeReadsAsIntoNewRecords) {
    // Rich pages alternate with plain ones: page 2 follows rich page 1 and page 4 follows rich
    // page 3, so an absent member that kept its old value would differ from the element read
    // alone. The last page is also shorter than the one before it, and its rich last element shows
    // that values are still filled in after plain ones.
    std::vector<std::vector<ElementSpec>> pages(4);
    for (int i = 0; i < 1000; ++i) {
        pages[0].push_back(RichProbe(1 + i));
        pages[2].push_back(RichProbe(2001 + i));
    }
    pages[1] = Cameras(1001, 1000, 1003);  // the plain elements of the fixture
    pages[1][3].type = 1001;               // skipped: another kind
    pages[1][7].type = 1001;               // kept: a deletion of any kind
    pages[1][7].method = 2;
    pages[3] = Cameras(3001, 400, 1003);   // a shorter last page, its last element rich
    pages[3][399] = RichProbe(3400);
    std::vector<FakeAnswer> answers;
    for (const auto& page : pages) {
        // 3400 elements are sent and one is skipped, so 3399 are held; the last page of 400 is
        // short and ends the paging.
        answers.push_back(FakeAnswer::Ok(ElementPage(page, 3400)));
    }
    Serve(answers);
    EXPECT_TRUE(RunListed());

    std::vector<std::string> alone;
    for (const auto& page : pages) {
        for (const ElementSpec& element : page) {
            const auto doc = Inventory::details::ParseAnswer(
                R"({"ResponseStatus":{"ErrorModule":0,"ErrorCode":0,"Data":)" + ElementPage({element}, 1) + "}}");
            const Wirelink::CJsonObjectView at =
                Wirelink::CJsonObjectView(*doc, Inventory::details::kElementListPrefix)
                    .Item(Inventory::details::kElementName, 1);
            ListedProbeRecord record;
            // Returns false for the skipped element, which keeps alone in step with the list for
            // the comparison by index.
            if (Inventory::details::ReadListedElement(record.device_attribute, record.element_attribute,
                                                      record.method, at, static_cast<comm_method::ResourceType>(1003),
                                                      "ParseProbe")) {
                // No part reader runs on this path, so the mark is set by hand to match what
                // RunListed's hook sets.
                record.part_read = true;
                alone.push_back(DescribeProbe(record));
            }
        }
    }
    ASSERT_EQ(listed.element_list.size(), alone.size());
    // Without this the loop below could pass with rich and plain elements reading the same. Index
    // 1000 is element 1001, the first plain one.
    EXPECT_NE(alone[1000], alone[0]) << "the plain elements read differently from the rich ones";
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(DescribeProbe(listed.element_list[i]), alone[i]) << "record " << i;
    }
}

// However a list ends early, it keeps the records of the pages before, whole,
// and says it is incomplete or failed; nothing runs after an exception.
struct ListedEndCase {
    const char* name;
    FakeAnswer second;
    Inventory::ID throwAtElement;
    int throwOnRead;
    bool throws;
    bool result;
    int records;     // ids 1 to records, then
    int sameAgain;   // ids 1 to sameAgain once more
    bool partial;
    int mainError;   // of the list's error; -1: not checked
    int asked;       // pages 1 to asked were asked for
    int lastLine;    // the id of the last element's line written
};

class ListedPagesEndTest : public ListedPagesTest, public ::testing::WithParamInterface<ListedEndCase> {};

TEST_P(ListedPagesEndTest, TheListKeepsWhatWasReadWholeAndIsNeverComplete) {
    const ListedEndCase& c = GetParam();
    throwAtElement = c.throwAtElement;
    throwOnRead = c.throwOnRead;
    Serve({Page(1, 1000, 4000), c.second, Page(2001, 1000, 4000), Page(3001, 1000, 4000)});
    if (c.throws) {
        EXPECT_THROW(RunListed(), std::runtime_error);
    } else {
        EXPECT_EQ(RunListed(), c.result);
    }
    std::vector<int> asked;
    for (int page = 1; page <= c.asked; ++page) {
        asked.push_back(page);
    }
    EXPECT_EQ(PagesAsked(), asked) << "no page is asked for after the one that ended the list";
    std::vector<Inventory::ID> ids = Range(1, c.records);
    const std::vector<Inventory::ID> again = Range(1, c.sameAgain);
    ids.insert(ids.end(), again.begin(), again.end());
    EXPECT_EQ(Ids(), ids);
    for (const ListedProbeRecord& record : listed.element_list) {
        ASSERT_TRUE(record.part_read) << "no record is left half read";
    }
    if (!c.throws) {
        EXPECT_EQ(Inventory::details::IsPartialList(listed.error_code), c.partial);
        if (c.mainError != -1) {
            EXPECT_EQ(listed.error_code.GetMainError(), c.mainError);
        }
    }
    // The lines written before the end, and none after it.
    ExpectCameraLinesEndAt(capture, c.lastLine);
}

// The two throws at an element differ in how far the requests have run: 500 lies in page 1, read
// once page 2 is asked for, so two pages are asked for; 1500 lies in page 2, whose exception
// surfaces when page 3 is already asked for, so three are.
INSTANTIATE_TEST_SUITE_P(
    Ends, ListedPagesEndTest,
    ::testing::Values(
        ListedEndCase{"ErrorAnswerReadAhead", FakeAnswer::Envelope(17, 216), 0, 0, false, false, 1000, 0, false, 17, 2,
                      1000},
        ListedEndCase{"EmptyBodyAhead", FakeAnswer::Empty(), 0, 0, false, true, 1000, 0, true, 0, 2, 1000},
        // A server that ignores the page index: what arrived is kept, the paging fails.
        ListedEndCase{"SamePageAgain", FakeAnswer::Ok(ElementPage(Cameras(1, 1000, 1003), 4000)), 0, 0, false, false,
                      1000, 1000, false, -1, 2, 1000},
        // The first page is read in full on the caller's thread, once page 2 is asked for.
        ListedEndCase{"ThrowReadingWhileTheNextIsInFlight", FakeAnswer::Ok(ElementPage(Cameras(1001, 1000, 1003), 4000)),
                      500, 0, true, false, 499, 0, false, -1, 2, 500},
        ListedEndCase{"ThrowReadingTheNextAhead", FakeAnswer::Ok(ElementPage(Cameras(1001, 1000, 1003), 4000)), 0, 2,
                      true, false, 1000, 0, false, -1, 2, 1000},
        // Page 2 is read in full where it was fetched; the exception comes once
        // page 2 is taken and page 3 asked for, with the lines before it.
        ListedEndCase{"ThrowReadingInFullAhead", FakeAnswer::Ok(ElementPage(Cameras(1001, 1000, 1003), 4000)), 1500, 0,
                      true, false, 1499, 0, false, -1, 3, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ElementRequestsTest
