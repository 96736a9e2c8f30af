// The texts of large documents go, once their document is done, to the next
// answer received into RoomForText: that answer reads only what it holds,
// the spares stay few and of page size, and they go back when released.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SpareTexts.h"
#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CRapidJsonProto;
using Wirelink::details::kMaxSpareText;
using Wirelink::details::kMinSpareText;
using Wirelink::details::kSpareTextGranule;
using Wirelink::details::SpareTextBytes;

// {"Tag":..., "Items":[0, 1, ...]} of at least `bytes` bytes.
std::string ItemsText(std::size_t bytes, const std::string& tag) {
    std::string text = "{\"Tag\":\"" + tag + "\",\"Items\":[";
    for (int i = 0; text.size() < bytes; ++i) {
        text += (i > 0 ? "," : "") + std::to_string(i);
    }
    return text + "]}";
}

// The text received as an answer is: in room asked for first.
std::string Received(const std::string& text) {
    std::string answer = CRapidJsonProto::RoomForText(text.size() + CRapidJsonProto::kInPlaceRoom);
    answer.append(text);
    return answer;
}

class SpareTextsTest : public ::testing::Test {
protected:
    void SetUp() override { CRapidJsonProto::ReleaseSpareMemory(); }
    void TearDown() override { CRapidJsonProto::ReleaseSpareMemory(); }
};

TEST_F(SpareTextsTest, ALargeTextsMemoryGoesToTheNextAnswerWhichReadsOnlyItself) {
    const std::string first = ItemsText(3 * kMinSpareText, "first");
    const char* firstMemory = nullptr;
    {
        CRapidJsonProto doc;
        std::string answer = Received(first);
        firstMemory = answer.data();
        ASSERT_TRUE(doc.parse(std::move(answer)));
        EXPECT_EQ(SpareTextBytes(), 0u);
    }
    EXPECT_GE(SpareTextBytes(), first.size());

    // A shorter answer in the same memory: nothing of the first shows.
    const std::string second = ItemsText(2 * kMinSpareText, "second");
    std::string answer = Received(second);
    EXPECT_EQ(answer.data(), firstMemory);
    EXPECT_EQ(SpareTextBytes(), 0u);
    EXPECT_EQ(answer, second);
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(std::move(answer)));
    EXPECT_EQ(doc.get_string("/Tag", ""), "second");
    EXPECT_EQ(doc.get_str(CRapidJsonProto::kCompact), second);

    // No spare now: the next answer gets room of its own.
    const std::string third = Received(second);
    EXPECT_NE(third.data(), firstMemory);
    EXPECT_EQ(third, second);
}

// The pages of a list differ by a few bytes: a page a little longer than the
// one before still fits in its memory.
TEST_F(SpareTextsTest, ALittleLongerPageFitsInTheMemoryOfThePageBefore) {
    const std::string page = ItemsText(900 * 1024, "page");
    const char* memory = nullptr;
    {
        CRapidJsonProto doc;
        std::string answer = Received(page);
        memory = answer.data();
        ASSERT_TRUE(doc.parse(std::move(answer)));
    }
    const std::string longer = ItemsText(page.size() + 100, "next");
    ASSERT_GT(longer.size(), page.size());
    const std::string answer = Received(longer);
    EXPECT_EQ(answer.data(), memory);
    EXPECT_EQ(answer, longer);
}

TEST_F(SpareTextsTest, OnlyPageSizedTextsAreKeptAndNoMoreThanTwo) {
    const struct {
        const char* name;
        std::size_t bytes;
        bool kept;
    } cases[] = {
        {"a short answer", kMinSpareText / 2, false},
        {"a page", 10 * kMinSpareText, true},
        {"the largest kept", kMaxSpareText - CRapidJsonProto::kInPlaceRoom - 64, true},
        {"a huge answer", 2 * kMaxSpareText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRapidJsonProto::ReleaseSpareMemory();
        {
            CRapidJsonProto doc;
            ASSERT_TRUE(doc.parse(Received(ItemsText(c.bytes, "one"))));
        }
        EXPECT_EQ(SpareTextBytes() != 0, c.kept);
    }

    CRapidJsonProto::ReleaseSpareMemory();
    {
        std::vector<CRapidJsonProto> docs(4);
        for (std::size_t i = 0; i < docs.size(); ++i) {
            ASSERT_TRUE(docs[i].parse(Received(ItemsText((1 + i) * kSpareTextGranule - 1024, "many"))));
        }
    }
    // The two largest stay: the next pages are most likely as large.
    EXPECT_EQ(SpareTextBytes(), (3 + 4) * kSpareTextGranule);
    EXPECT_GT(CRapidJsonProto::SpareMemoryBytes(), SpareTextBytes());  // the blocks beside
    CRapidJsonProto::ReleaseSpareMemory();
    EXPECT_EQ(SpareTextBytes(), 0u);
    EXPECT_EQ(CRapidJsonProto::SpareMemoryBytes(), 0u);
}

// Answers received on some threads, parsed and dropped on others, while the
// spares are released now and then.
TEST_F(SpareTextsTest, AnswersOnManyThreadsShareTheSparesSafely) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 12;
    std::atomic<int> wrong{0};
    std::atomic<bool> running{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string tag = "t" + std::to_string(t) + "r" + std::to_string(round);
                const std::string text = ItemsText((2 + (t + round) % 3) * kMinSpareText, tag);
                std::string answer = Received(text);
                std::thread parser([&answer, &text, &tag, &wrong] {
                    CRapidJsonProto doc;
                    if (!doc.parse(std::move(answer)) || doc.get_string("/Tag", "") != tag ||
                        doc.get_str(CRapidJsonProto::kCompact) != text) {
                        ++wrong;
                    }
                });
                parser.join();
            }
        });
    }
    std::thread releaser([&running] {
        while (running) {
            CRapidJsonProto::ReleaseSpareMemory();
            std::this_thread::yield();
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    running = false;
    releaser.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
