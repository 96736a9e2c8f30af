// Documents of large texts keep their values in blocks that go to the next
// large document once they are done: each document reads what its own text
// says, whatever block it was given, and the spare blocks stay few and go
// back to the system when asked.

#include <sys/mman.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ParseBlocks.h"
#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CRapidJsonProto;
using Wirelink::details::CParseBlock;
using Wirelink::details::SpareParseBlocks;

// A page of `count` elements, each naming its number and `tag`: about 35
// bytes an element.
std::string PageText(int count, const std::string& tag) {
    std::string text = "{\"List\":{\"Tag\":\"" + tag + "\",\"Element\":[";
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(i) + ",\"Name\":\"" + tag + "-" +
                std::to_string(i) + "\"}";
    }
    return text + "]}}";
}

std::string ElementPath(int i, const char* member) {
    return "/List/Element[" + std::to_string(i) + "]/" + member;
}

// Every element of a PageText(count, tag) document, and nothing past it.
void ExpectPage(CRapidJsonProto& doc, int count, const std::string& tag) {
    ASSERT_EQ(doc.get_count("/List/Element"), count);
    EXPECT_EQ(doc.get_string("/List/Tag", ""), tag);
    for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(doc.get_int(ElementPath(i, "ID"), -1), i);
        ASSERT_EQ(doc.get_string(ElementPath(i, "Name"), ""), tag + "-" + std::to_string(i));
    }
    EXPECT_FALSE(doc.has_node(ElementPath(count + 1, "ID")));
}

class ParseBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { CRapidJsonProto::ReleaseSpareMemory(); }
    void TearDown() override { CRapidJsonProto::ReleaseSpareMemory(); }
};

TEST_F(ParseBlocksTest, ALargeDocumentsBlockGoesToTheNextOneWhichReadsOnlyItsOwnText) {
    const std::string first = PageText(6000, "first");
    ASSERT_GE(PageText(2500, "second").size(), CParseBlock::kMinText);
    {
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(first));
        ExpectPage(doc, 6000, "first");
        EXPECT_EQ(SpareParseBlocks().count, 0u);
    }
    EXPECT_EQ(SpareParseBlocks().count, 1u);

    // Fewer elements in the block the first one filled: none of its values
    // show through.
    CRapidJsonProto second;
    ASSERT_TRUE(second.parse(PageText(2500, "second")));
    EXPECT_EQ(SpareParseBlocks().count, 0u);
    ExpectPage(second, 2500, "second");
    // Writes go to the same storage and stand beside the parsed values.
    ASSERT_TRUE(second.set_v("/List/Written", std::string(200, 'w')));
    EXPECT_EQ(second.get_string("/List/Written", ""), std::string(200, 'w'));
    ExpectPage(second, 2500, "second");

    // A parse into the same document hands its block on to the next.
    ASSERT_TRUE(second.parse(PageText(4000, "third")));
    ExpectPage(second, 4000, "third");
    EXPECT_FALSE(second.has_node("/List/Written"));
    EXPECT_EQ(SpareParseBlocks().count, 1u);
}

TEST_F(ParseBlocksTest, ValuesBeyondTheBlockAndTextsOfEveryKindReadAsParsed) {
    // Small numbers take about eight times their text as values, so most of
    // them lie past the block, in the document's own chunks.
    std::string numbers = "[";
    for (int i = 0; i < 60000; ++i) {
        numbers += (i > 0 ? "," : "") + std::to_string(i % 10);
    }
    numbers += "]";
    const struct {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"values past the block", "{\"N\":" + numbers + "}", true},
        {"a large text that is no JSON", "{\"N\":" + numbers, false},
        {"a short text", PageText(3, "short"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRapidJsonProto doc;
        const std::size_t sparesBefore = SpareParseBlocks().count;
        std::string text = c.text;
        ASSERT_EQ(doc.parse(std::move(text)), c.parses);
        if (c.text.size() < CParseBlock::kMinText) {
            EXPECT_EQ(SpareParseBlocks().count, sparesBefore);  // no block taken
            ExpectPage(doc, 3, "short");
        } else if (c.parses) {
            ASSERT_EQ(doc.get_count("/N"), 60000);
            EXPECT_EQ(doc.get_int("/N[1]", -1), 0);
            EXPECT_EQ(doc.get_int("/N[59999]", -1), 8);
            EXPECT_EQ(doc.get_int("/N[60000]", -1), 9);
        } else {
            EXPECT_EQ(doc.get_str(CRapidJsonProto::kCompact), "{}");
        }
    }
}

TEST_F(ParseBlocksTest, SpareBlocksStayFewAndGoBackWhenReleased) {
    {
        std::vector<std::unique_ptr<CRapidJsonProto>> docs;
        for (int i = 0; i < 5; ++i) {
            docs.push_back(std::make_unique<CRapidJsonProto>());
            ASSERT_TRUE(docs.back()->parse(PageText(2000 + 1000 * i, "many")));
        }
    }
    const auto spares = SpareParseBlocks();
    EXPECT_GE(spares.count, 1u);
    EXPECT_LE(spares.count, 2u);

    CRapidJsonProto::ReleaseSpareMemory();
    EXPECT_EQ(SpareParseBlocks().count, 0u);
    EXPECT_EQ(SpareParseBlocks().bytes, 0u);
}

TEST_F(ParseBlocksTest, ReleasedBlocksAreUnmapped) {
    const void* data = nullptr;
    std::size_t size = 0;
    {
        CParseBlock block = CParseBlock::ForText(CParseBlock::kMinText);
        ASSERT_TRUE(block);
        data = block.Data();
        size = block.Size();
        ASSERT_GE(size, 2 * CParseBlock::kMinText);
    }
    unsigned char resident = 0;
    const auto mapped = [&] { return mincore(const_cast<void*>(data), 4096, &resident) == 0; };
    EXPECT_TRUE(mapped());  // kept as a spare
    CRapidJsonProto::ReleaseSpareMemory();
    EXPECT_FALSE(mapped());
}

TEST_F(ParseBlocksTest, OnlyBlocksOfPageSizeAreKeptOnceTheirDocumentIsDone) {
    const struct {
        const char* name;
        std::size_t textLength;
        bool kept;
    } cases[] = {
        {"a page's text", 600 * 1024, true},
        {"the largest block kept", CParseBlock::kMaxKept / 2, true},
        {"a text a byte longer", CParseBlock::kMaxKept / 2 + 1, false},
        {"a huge answer", 40 * CParseBlock::kMaxKept, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRapidJsonProto::ReleaseSpareMemory();
        const void* data = nullptr;
        {
            CParseBlock block = CParseBlock::ForText(c.textLength);
            ASSERT_TRUE(block);
            data = block.Data();
        }
        unsigned char resident = 0;
        EXPECT_EQ(mincore(const_cast<void*>(data), 4096, &resident) == 0, c.kept);
        EXPECT_EQ(SpareParseBlocks().count, c.kept ? 1u : 0u);
    }

    // The same through a document of a large answer.
    {
        CRapidJsonProto doc;
        const std::string text = PageText(160000, "huge");
        ASSERT_GT(2 * text.size(), CParseBlock::kMaxKept);
        ASSERT_TRUE(doc.parse(text));
        EXPECT_EQ(doc.get_string(ElementPath(160000, "Name"), ""), "huge-160000");
    }
    EXPECT_EQ(SpareParseBlocks().count, 0u);
}

#if defined(__SANITIZE_ADDRESS__)
// A value read through a document after the document is gone reads a spare
// block: the address checker reports it as it does freed heap.
TEST_F(ParseBlocksTest, ReadingASpareBlockIsReportedAsUseAfterFree) {
    const std::string text = PageText(6000, "gone");
    const char* value = nullptr;
    {
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(text));
        CParseBlock probe = CParseBlock::ForText(text.size());  // a block of its own, to read once it is spare
        value = static_cast<const char*>(probe.Data());
        static_cast<volatile char*>(probe.Data())[100] = 'x';
    }
    ASSERT_EQ(SpareParseBlocks().count, 2u);
    EXPECT_DEATH({ (void)*static_cast<const volatile char*>(value + 100); }, "use-after-poison");
}
#endif

TEST_F(ParseBlocksTest, DocumentsOnManyThreadsShareTheSparesSafely) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 12;
    std::atomic<int> wrong{0};
    std::atomic<bool> parsing{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < kRounds; ++round) {
                const int count = 2500 + 300 * ((t + round) % 4);
                const std::string tag = "t" + std::to_string(t) + "r" + std::to_string(round);
                CRapidJsonProto doc;
                if (!doc.parse(PageText(count, tag)) || doc.get_count("/List/Element") != count ||
                    doc.get_string(ElementPath(count, "Name"), "") != tag + "-" + std::to_string(count) ||
                    doc.get_int(ElementPath(1, "ID"), -1) != 1) {
                    ++wrong;
                }
            }
        });
    }
    std::thread releaser([&parsing] {
        while (parsing) {
            CRapidJsonProto::ReleaseSpareMemory();
            std::this_thread::yield();
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    parsing = false;
    releaser.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
