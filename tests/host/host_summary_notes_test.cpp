// The notes after the summary's counts: what the server holds when the model
// holds another count, and why; every other line as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InventoryHost/SummaryNotes.h"

namespace HostTest {
namespace {

using InventoryHost::ServedKindStruct;

TEST(HostSummaryNotesTest, EachDifferingCountSaysWhatTheServerHoldsAndWhy) {
    const std::vector<ServedKindStruct> served = {
        {"areas", 6, 3, nullptr},
        {"e-maps", 6, 3, nullptr},
        {"stream-media servers", 1, 1, "they come only with change synchronisation"},
        {"icons", 4, 4, nullptr},
    };
    struct CaseStruct {
        const char* line;
        const char* annotated;
    };
    const CaseStruct cases[] = {
        {"areas: 6", "areas: 6"},  // all of it
        {"e-maps: 3", "e-maps: 3  (server holds 6: only the central site's e-maps are downloaded at start)"},
        {"stream-media servers: 0",
         "stream-media servers: 0  (server holds 1: they come only with change synchronisation)"},
        // Neither the central site's count nor a known reason.
        {"icons: 1", "icons: 1  (server holds 4: the log tells what was downloaded)"},
        {"e-maps: 7", "e-maps: 7  (server holds 6: the log tells what was downloaded)"},
        // Not a count line, or a kind the server does not count.
        {"  site 0: 3 areas, 1 root(s)", "  site 0: 3 areas, 1 root(s)"},
        {"e-maps: three", "e-maps: three"},
        {"doors: 2", "doors: 2"},
        {"Inventory summary", "Inventory summary"},
    };
    for (const CaseStruct& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(InventoryHost::AnnotateSummary(std::string(c.line) + "\n", served), std::string(c.annotated) + "\n");
    }
    // Line ends stay where they were, the last line with or without one.
    EXPECT_EQ(InventoryHost::AnnotateSummary("areas: 6\ne-maps: 6", served), "areas: 6\ne-maps: 6");
    EXPECT_EQ(InventoryHost::AnnotateSummary("", served), "");
}

}  // namespace
}  // namespace HostTest
