// The download progress line: drawn in place on a terminal, absent otherwise.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "InventoryHost/ProgressLine.h"

namespace HostTest {
namespace {

using std::chrono::milliseconds;

TEST(HostProgressLineTest, WritesNothingWhenStdoutIsNotATerminal) {
    std::ostringstream out;
    {
        // The flag says the output is no terminal. The string is checked after the block, so the
        // check also covers what the destructor might write.
        InventoryHost::CProgressLine progress(out, false);
        progress.Show(InventoryHostDownloadStateStruct{}, milliseconds(100));
        progress.Show(InventoryHostDownloadStateStruct{1, 0, 0, 3, 10, 0, 0, 0}, milliseconds(200));
    }
    EXPECT_EQ(out.str(), "");
}

TEST(HostProgressLineTest, RedrawsOneLineAndErasesItAtTheEnd) {
    std::ostringstream out;
    {
        InventoryHost::CProgressLine progress(out, true);
        // A zeroed state has no total to measure against, so elapsed time stands in for the bar:
        // 1500 ms reads as 1.5 s.
        progress.Show(InventoryHostDownloadStateStruct{}, milliseconds(1500));
        EXPECT_NE(out.str().find("downloading  1.5 s"), std::string::npos) << out.str();
        // The bar is 24 cells wide: 3 of 12 is a quarter, so 6 cells are filled and 18 stay dots.
        progress.Show(InventoryHostDownloadStateStruct{1, 0, 0, 3, 12, 0, 0, 0}, milliseconds(2000));
        EXPECT_NE(out.str().find("[######..................] 3/12"), std::string::npos) << out.str();
        // More done than planned (a late plan change) stays a full bar.
        progress.Show(InventoryHostDownloadStateStruct{1, 0, 0, 13, 12, 0, 0, 0}, milliseconds(2100));
        EXPECT_NE(out.str().find("12/12"), std::string::npos) << out.str();
    }
    const std::string text = out.str();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "the line must be redrawn in place";
    // Four characters, carriage return and then erase to end of line, written when the block
    // destroys the object.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K") << "the line is erased at the end";
}

}  // namespace
}  // namespace HostTest
