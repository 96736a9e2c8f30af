/*
 * Log line formatting works in two stages: the message is formatted and cut to its own limit, then
 * the bracketed function name is put in front and the whole is cut to the line limit. The table
 * test walks both limits from just fitting to far too long. The remaining tests cover argument
 * text, raw bytes, a null function name, and the separate splitting of long bodies into pieces.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "WrenBase/LogFormat.h"

namespace {

using Wren::Base::kNarrowLogLimits;
using Wren::Base::kStandardLogLimits;
using Wren::Base::LogLimits;
using Wren::Base::details::FormatLogLine;
using Wren::Base::details::SplitIntoPieces;

// A text whose every position is recognisable, so a cut shows where it fell.
std::string Pattern(size_t length) {
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// One row gives the limits and input lengths with the lengths that must come out. A limit is a
// buffer size including the terminator, so 960 keeps 959 characters.
struct BoundaryCase {
    const char* name;
    LogLimits limits;
    size_t messageLength;
    size_t functionLength;
    size_t expectedMessageKept;  // characters of the message in the line
    size_t expectedLineLength;
};

class LogLineBoundaries : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(LogLineBoundaries, BothStagesCutAtTheirLimits) {
    const BoundaryCase& c = GetParam();
    const std::string message = Pattern(c.messageLength);
    const std::string function(c.functionLength, 'F');

    const std::string line = FormatLogLine(c.limits, function.c_str(), "%s", message.c_str());

    ASSERT_EQ(line.size(), c.expectedLineLength);
    const std::string prefix = "[" + function + "]";
    // The expected text is built by the same two cuts in the same order, so a wrong cut position
    // shows as well as a wrong length.
    EXPECT_EQ(line, (prefix + message.substr(0, c.expectedMessageKept)).substr(0, c.expectedLineLength));
}

// With a 10-character name the prefix is 12 long, and 12 + 959 = 971 fits. With 100 it is 102, and
// 1061 is cut to 1023; 62 gives 64 + 959 = 1023 exactly. A line buffer of 4 leaves only "[FF".
INSTANTIATE_TEST_SUITE_P(
    Table, LogLineBoundaries,
    ::testing::Values(
        // Standard limits: 959 message characters, 1023 line characters.
        BoundaryCase{"StandardFits", kStandardLogLimits, 959, 10, 959, 971},
        BoundaryCase{"StandardMessageCut", kStandardLogLimits, 960, 10, 959, 971},
        BoundaryCase{"StandardLongMessage", kStandardLogLimits, 2000, 10, 959, 971},
        BoundaryCase{"StandardLineCut", kStandardLogLimits, 2000, 100, 959, 1023},
        BoundaryCase{"StandardLineExactlyFull", kStandardLogLimits, 959, 62, 959, 1023},
        // Narrow limits: 958 and 1022.
        BoundaryCase{"NarrowFits", kNarrowLogLimits, 958, 10, 958, 970},
        BoundaryCase{"NarrowMessageCut", kNarrowLogLimits, 959, 10, 958, 970},
        BoundaryCase{"NarrowLineCut", kNarrowLogLimits, 2000, 100, 958, 1022},
        // Degenerate limits stay safe.
        BoundaryCase{"NoMessageBuffer", LogLimits{0, 1024}, 50, 3, 0, 5},
        BoundaryCase{"NoLineBuffer", LogLimits{960, 0}, 50, 3, 0, 0},
        BoundaryCase{"TinyLineBuffer", LogLimits{960, 4}, 50, 3, 0, 3}),
    [](const ::testing::TestParamInfo<BoundaryCase>& info) { return std::string(info.param.name); });

TEST(LogLine, ArgumentTextIsNeverReadAsAFormat) {
    // The argument is full of conversion marks; formatting the finished message a second time
    // would misread them.
    const std::string line = FormatLogLine(kStandardLogLimits, "Login", "device name: %s, id: %d", "%n%s%x%%", 7);
    EXPECT_EQ(line, "[Login]device name: %n%s%x%%, id: 7");
}

TEST(LogLine, RawBytesPassUnchanged) {
    const std::string line =
        FormatLogLine(kStandardLogLimits, "ModifyArea", "[CAreaManager::ModifyArea] failed\xA3\xAC" "area is null");
    EXPECT_EQ(line, "[ModifyArea][CAreaManager::ModifyArea] failed\xA3\xAC" "area is null");
    // The prefix takes 12 characters, the bracketed name 26 and " failed" 7, so the first raw byte
    // stands at 45. The cast is needed because char may be signed.
    EXPECT_EQ(static_cast<unsigned char>(line[45]), 0xA3);
    EXPECT_EQ(static_cast<unsigned char>(line[46]), 0xAC);
}

TEST(LogLine, MissingFunctionNameGivesEmptyBrackets) {
    EXPECT_EQ(FormatLogLine(kStandardLogLimits, nullptr, "x=%d", 1), "[]x=1");
}

TEST(LogPieces, BodyIsCutIntoConsecutivePieces) {
    const std::string body = Pattern(2500);
    const std::vector<std::string> pieces = SplitIntoPieces(body, 1024);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 1024u);
    EXPECT_EQ(pieces[1].size(), 1024u);
    // 2500 - 2 * 1024 = 452.
    EXPECT_EQ(pieces[2].size(), 452u);
    EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), std::string()), body);

    EXPECT_EQ(SplitIntoPieces(Pattern(1024), 1024).size(), 1u);
    EXPECT_EQ(SplitIntoPieces(Pattern(1025), 1024).size(), 2u);
    EXPECT_TRUE(SplitIntoPieces("", 1024).empty());
    // A piece size of 0 cannot advance through the body, so the body comes back whole.
    EXPECT_EQ(SplitIntoPieces("abc", 0), std::vector<std::string>{"abc"});
}

}  // namespace
