// The spare memory of parsed answers outlives a list's end while a download
// holds it, and goes back when the last hold goes.

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Wirelink/RapidJsonProto.h"
#include "Wirelink/SpareMemoryHold.h"

namespace {

using Wirelink::CRapidJsonProto;
using Wirelink::CSpareMemoryHold;

// Parses a large answer and lets it go, leaving its memory spare.
void ParseLargeAnswer() {
    std::string text = "{\"List\":[";
    for (int i = 0; i < 5000; ++i) {
        text += (i > 0 ? "," : "") + std::string("{\"ID\":") + std::to_string(i) + ",\"Name\":\"n\"}";
    }
    text += "]}";
    CRapidJsonProto doc;
    ASSERT_TRUE(doc.parse(std::move(text)));
}

class SpareMemoryHoldTest : public ::testing::Test {
protected:
    void SetUp() override { CRapidJsonProto::ReleaseSpareMemory(); }
    void TearDown() override { CRapidJsonProto::ReleaseSpareMemory(); }
};

TEST_F(SpareMemoryHoldTest, AListsEndKeepsTheSparesOnlyWhileAHoldLivesAndTheLastHoldReleasesThem) {
    ParseLargeAnswer();
    ASSERT_GT(CRapidJsonProto::SpareMemoryBytes(), 0u);
    Wirelink::ReleaseSpareMemoryUnlessHeld();  // no hold: a list's end hands them back
    EXPECT_EQ(CRapidJsonProto::SpareMemoryBytes(), 0u);
    EXPECT_FALSE(CSpareMemoryHold::Held());

    {
        const CSpareMemoryHold download;
        ParseLargeAnswer();
        Wirelink::ReleaseSpareMemoryUnlessHeld();
        EXPECT_GT(CRapidJsonProto::SpareMemoryBytes(), 0u) << "kept for the download's next list";
        {
            // A second download phase on another thread, overlapping this one.
            std::thread([] {
                const CSpareMemoryHold remote;
                EXPECT_TRUE(CSpareMemoryHold::Held());
            }).join();
        }
        EXPECT_TRUE(CSpareMemoryHold::Held());
        EXPECT_GT(CRapidJsonProto::SpareMemoryBytes(), 0u) << "an inner hold's end leaves them to the outer one";
    }
    EXPECT_FALSE(CSpareMemoryHold::Held());
    EXPECT_EQ(CRapidJsonProto::SpareMemoryBytes(), 0u) << "the last hold hands them back";
}

}  // namespace
