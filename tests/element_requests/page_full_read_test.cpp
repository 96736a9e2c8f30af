// The full read of one page: started on a thread of its own or left to the
// caller, its lines reach the log only when the caller finishes it, in their
// order and before what the read threw; what the read no longer needs goes
// where it ran; and a page that goes while its read runs waits for it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Download/DownloadLog.h"
#include "Download/WebServiceComm/PageFullRead.h"
#include "support/LogCapture.h"

namespace ElementRequestsTest {
namespace {

using Inventory::details::CPageFullRead;

std::vector<std::string> ReadLines(const InventoryTest::LogCapture& capture) {
    std::vector<std::string> texts;
    for (const Wren::Base::LogRecord& record : capture.Records()) {
        if (record.text.rfind("[PageRead]", 0) == 0) {
            texts.push_back(record.text);
        }
    }
    return texts;
}

struct FullReadCase {
    const char* name;
    bool started;  // on a thread of its own, or read by the caller
    int throwAt;   // the element whose read throws; 0: none
    std::vector<std::string> lines;
};

class PageFullReadTest : public ::testing::TestWithParam<FullReadCase> {};

TEST_P(PageFullReadTest, TheLinesComeWhenTheCallerFinishesThenWhatTheReadThrew) {
    const FullReadCase& c = GetParam();
    InventoryTest::LogCapture capture;
    const std::thread::id caller = std::this_thread::get_id();
    int reads = 0;
    std::thread::id readOn;
    std::thread::id spentOn;
    CPageFullRead full(
        [&] {
            ++reads;
            readOn = std::this_thread::get_id();
            for (int i = 1; i <= 3; ++i) {
                DOWNLOAD_LOG_INFO_AS("PageRead", "element %d", i);
                if (i == c.throwAt) {
                    throw std::runtime_error("element failed");
                }
            }
        },
        [&] { spentOn = std::this_thread::get_id(); });
    if (c.started) {
        full.Start();
    }
    full.Wait();
    EXPECT_TRUE(ReadLines(capture).empty()) << "held until the caller writes them";
    EXPECT_EQ(full.Failure() != nullptr, c.throwAt != 0);
    if (c.throwAt != 0) {
        EXPECT_THROW(full.Finish(), std::runtime_error);
    } else {
        EXPECT_NO_THROW(full.Finish());
    }
    EXPECT_EQ(ReadLines(capture), c.lines);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(readOn != caller, c.started);
    EXPECT_EQ(spentOn, readOn) << "the answer goes back where it was read";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PageFullReadTest,
    ::testing::Values(
        FullReadCase{"Elsewhere", true, 0, {"[PageRead]element 1", "[PageRead]element 2", "[PageRead]element 3"}},
        FullReadCase{"ByTheCaller", false, 0, {"[PageRead]element 1", "[PageRead]element 2", "[PageRead]element 3"}},
        FullReadCase{"ElsewhereThrowing", true, 2, {"[PageRead]element 1", "[PageRead]element 2"}},
        FullReadCase{"ByTheCallerThrowing", false, 1, {"[PageRead]element 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The read fills the page's members until its end: the page, gone before
// anyone waited for its read, waits for it before they go (ASan and TSan
// see the read's writes otherwise).
TEST(PageFullReadEndTest, APageThatGoesWhileItsReadRunsWaitsForIt) {
    struct PageStruct {
        std::vector<int> values;
        bool spent = false;
        bool* readToTheEnd = nullptr;
        CPageFullRead full{[this] {
                               std::this_thread::sleep_for(std::chrono::milliseconds(50));
                               values.assign(10000, 7);
                               *readToTheEnd = true;
                           },
                           [this] { spent = true; }};
    };
    bool readToTheEnd = false;
    {
        auto page = std::make_unique<PageStruct>();
        page->readToTheEnd = &readToTheEnd;
        page->full.Start();
    }
    EXPECT_TRUE(readToTheEnd);
}

}  // namespace
}  // namespace ElementRequestsTest
