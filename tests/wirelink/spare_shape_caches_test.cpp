// A document's shape cache goes, once the document is done, to the views of
// the next document, whose reads give that document's own values whatever
// shapes the cache learnt before.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SpareShapeCaches.h"
#include "Wirelink/JsonObjectView.h"
#include "Wirelink/RapidJsonProto.h"

namespace {

using Wirelink::CJsonObjectView;
using Wirelink::CRapidJsonProto;
using Wirelink::details::SpareShapeCaches;

// Parses small JSON documents, reads their elements through views and follows the count of spare
// shape caches, to see a cache pass from a finished document to the views of the next. The spares
// belong to no single document, so the fixture empties them before and after each test, and the
// counts then come from the test's own documents alone. A cache in use is not counted: it becomes
// spare when its document is destroyed, so the scope around each document decides what the counts
// show.
class SpareShapeCachesTest : public ::testing::Test {
protected:
    void SetUp() override { CRapidJsonProto::ReleaseSpareMemory(); }
    void TearDown() override { CRapidJsonProto::ReleaseSpareMemory(); }
};

TEST_F(SpareShapeCachesTest, TheNextDocumentsViewsReadItsOwnValuesThroughShapesLearntBefore) {
    const std::string learnt = R"({"E":[{"ID":1,"Name":"a","Kind":3,"Site":7,"On":true},)"
                               R"({"ID":2,"Name":"b","Kind":4,"Site":8,"On":false}]})";
    {
        // The block destroys this document before the count is read again; its cache turns spare
        // only then.
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse(learnt));
        // Item counts from 1, so index 2 is the second element, whose Kind is 4.
        const CJsonObjectView element = CJsonObjectView(doc, "/").Item("E", 2);
        ASSERT_EQ(element.Int("Kind", -1), 4);
        ASSERT_EQ(SpareShapeCaches(), 0u);
    }
    ASSERT_EQ(SpareShapeCaches(), 1u);

    // Expected values of -1 and "" are the defaults passed to the reads, for a member the element
    // lacks. Names match by case: the third element has five members like the learnt ones, but
    // "Id" is not "ID", so a lookup by position alone would wrongly give 31.
    const struct {
        const char* name;
        std::string element;
        int id;
        std::string text;
        int kind;
    } cases[] = {
        {"the same names", R"({"ID":11,"Name":"x","Kind":13,"Site":17,"On":true})", 11, "x", 13},
        {"the same names in another order", R"({"Kind":23,"Site":27,"On":true,"Name":"y","ID":21})", 21, "y", 23},
        {"as many members, other names", R"({"Id":31,"Title":"z","Type":33,"Site":37,"On":true})", -1, "", -1},
        {"a member fewer", R"({"ID":41,"Name":"w","Site":47,"On":true})", 41, "w", -1},
        {"a member more", R"({"ID":51,"Name":"v","Kind":53,"Site":57,"On":true,"More":0})", 51, "v", 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRapidJsonProto doc;
        ASSERT_TRUE(doc.parse("{\"E\":[" + c.element + "]}"));
        const CJsonObjectView element = CJsonObjectView(doc, "/").Item("E", 1);
        EXPECT_EQ(element.Int("ID", -1), c.id);
        EXPECT_EQ(element.String("Name", ""), c.text);
        EXPECT_EQ(element.Int("Kind", -1), c.kind);
        EXPECT_EQ(SpareShapeCaches(), 0u);  // this document's views took it
    }
    // Six documents have come and gone, yet one cache is left, since each took the spare of the
    // one before.
    EXPECT_EQ(SpareShapeCaches(), 1u);
    CRapidJsonProto::ReleaseSpareMemory();
    EXPECT_EQ(SpareShapeCaches(), 0u);
}

// Documents read through views on several threads hand their caches on to
// one another.
TEST_F(SpareShapeCachesTest, DocumentsOnManyThreadsHandTheirCachesOnSafely) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < kRounds; ++round) {
                // Ids never repeat across threads, as a round stays below 1000: thread 2 in round
                // 7 writes 2007. A value read from another document would therefore show.
                const int id = t * 1000 + round;
                // The third name alternates, so caches meet shapes of equal size that differ in
                // one name. With t 1 and round 0 the member is Type, and reading Kind must give
                // -1.
                const std::string kind = (t + round) % 2 == 0 ? "\"Kind\"" : "\"Type\"";
                CRapidJsonProto doc;
                if (!doc.parse("{\"E\":[{\"ID\":" + std::to_string(id) + ",\"Name\":\"n\"," + kind + ":5}]}")) {
                    ++wrong;
                    continue;
                }
                const CJsonObjectView element = CJsonObjectView(doc, "/").Item("E", 1);
                const bool isKind = (t + round) % 2 == 0;
                if (element.Int("ID", -1) != id || element.Int("Kind", -1) != (isKind ? 5 : -1) ||
                    element.Int("Type", -1) != (isKind ? -1 : 5)) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(SpareShapeCaches(), 1u);
    // At most four documents live at once, one for each thread, so the 200 parsed here must not
    // leave more than four caches.
    EXPECT_LE(SpareShapeCaches(), 4u);
}

}  // namespace
