/*
 * The string helpers convert between text and numbers, join and split lists, format text and
 * replace substrings. Most rules stand in tables of input and expected result, each run by a
 * parameterized test. The two number readers differ on purpose in the tables: String2Array drops a
 * piece that is not entirely a number, while String2T takes the leading digits and gives 0 when
 * there are none. Separate tests fix how String2Array treats the storage of the vector it fills.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "WrenBase/StringUtil.h"

namespace {

namespace StringUtil = Wren::Base::StringUtil;

// One text to split, the separator, and the numbers that must remain after unusable pieces are
// dropped.
struct SplitCase {
    std::string text;
    char separator;
    std::vector<unsigned int> expected;
};

// Printed through the C string, so gtest escapes it on one line (a std::string
// may get a second "As Text" line).
void PrintTo(const SplitCase& c, std::ostream* os) {
    // A single char becomes a C string here, so the printer shows it quoted like the text.
    const char separator[] = {c.separator, '\0'};
    *os << ::testing::PrintToString(c.text.c_str()) << " split at " << ::testing::PrintToString(separator);
}

class String2Array : public ::testing::TestWithParam<SplitCase> {};

TEST_P(String2Array, KeepsOneCodePerNumericPiece) {
    const SplitCase& c = GetParam();
    std::vector<unsigned int> out = {99, 98};  // emptied first
    StringUtil::String2Array(c.text, c.separator, out);
    EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
}

// Empty pieces and "12x" vanish, while spaces around a number are allowed. "-1" wraps to
// 0xFFFFFFFF. 4294967296 is 2^32 and narrows to 0, but it is a number, so it keeps its place in
// the list.
INSTANTIATE_TEST_SUITE_P(
    Table, String2Array,
    ::testing::Values(SplitCase{"1,2,3", ',', {1, 2, 3}}, SplitCase{"1,,3", ',', {1, 3}},
                      SplitCase{"1,,3,", ',', {1, 3}}, SplitCase{",", ',', {}}, SplitCase{"", ',', {}},
                      SplitCase{"abc,2", ',', {2}}, SplitCase{"12x,5", ',', {5}},
                      SplitCase{" 7 , 8 ", ',', {7, 8}}, SplitCase{"10||20", '|', {10, 20}},
                      SplitCase{"1&2&3", '&', {1, 2, 3}}, SplitCase{"1,2", '|', {}},
                      SplitCase{"-1", ',', {0xFFFFFFFFu}}, SplitCase{"4294967296,4", ',', {0, 4}},
                      SplitCase{"+", ',', {}}));

TEST(String2ArrayTypes, WorksForSignedTargets) {
    std::vector<int> out;
    // "-1" stays -1 in a signed target; "x" is dropped in the same way as for unsigned ones.
    StringUtil::String2Array("5,-1,x", ',', out);
    EXPECT_EQ(out, (std::vector<int>{5, -1}));
}

// Room is made for every piece at once; what skipped pieces would have
// taken is not kept with the list.
TEST(String2ArrayTypes, KeepsNoRoomForSkippedPieces) {
    // The first text has 100001 empty pieces and no number, the second has 50000 unusable pieces
    // before a single 7.
    const struct {
        const char* name;
        std::string text;
        std::size_t count;
    } cases[] = {
        {"separators alone", std::string(100000, ','), 0},
        {"pieces that are no numbers", [] {
             std::string text;
             for (int i = 0; i < 50000; ++i) {
                 text += "x,";
             }
             return text + "7";
         }(),
         1},
        {"numbers alone", "1,2,3,4,5,6,7,8", 8},
    };
    // The output vector is new in each round, so its capacity comes from this split alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint64_t> out;
        StringUtil::String2Array(c.text, ',', out);
        EXPECT_EQ(out.size(), c.count);
        // Allows up to twice the needed room: 16 for eight numbers, and none at all when no number
        // was found.
        EXPECT_LE(out.capacity(), 2 * c.count);
    }
}

// A list written over another (a record read over a spent one) keeps the
// storage it had: the split neither frees nor moves it.
TEST(String2ArrayTypes, KeepsTheRoomTheListHadBefore) {
    // Room for forty elements is more than the three pieces need, so the split has no reason to
    // allocate.
    std::vector<unsigned int> out(40, 9u);
    const unsigned int* const storage = out.data();
    const std::size_t room = out.capacity();
    StringUtil::String2Array("1,x,3", ',', out);
    EXPECT_EQ(out, (std::vector<unsigned int>{1, 3}));
    // An equal capacity alone could come from a new block of the same size; the address shows that
    // it is the old one.
    EXPECT_EQ(out.data(), storage);
    EXPECT_EQ(out.capacity(), room);
}

// The split reads each piece itself, without strtoull: every piece that
// counts gives what strtoull gives for it, in 64 bits and narrowed.
TEST(String2ArrayTypes, ReadsEachPieceAsStrtoull) {
    // The values sit at the edges of 32, 63 and 64 bits. Past 64 bits strtoull gives its maximum
    // whatever the sign, while "-18446744073709551615" still fits and wraps to 1.
    const char* const pieces[] = {"0", "-0", "+0", "007", "+5", "-5", "\t\n\v\f\r 12 \r", "4294967295", "4294967296",
                                  "-4294967296", "9223372036854775807", "9223372036854775808", "18446744073709551615",
                                  "18446744073709551616", "-18446744073709551615", "-18446744073709551616",
                                  "99999999999999999999999999", "-99999999999999999999999999", "184467440737095516150"};
    for (const char* piece : pieces) {
        std::vector<std::uint64_t> wide;
        std::vector<std::int32_t> narrow;
        StringUtil::String2Array(piece, ',', wide);
        StringUtil::String2Array(piece, ',', narrow);
        // The library's answer serves as the expected value, so the list needs no results written
        // by hand.
        const unsigned long long rule = std::strtoull(piece, nullptr, 10);
        EXPECT_EQ(wide, std::vector<std::uint64_t>{rule}) << '"' << piece << '"';
        // Narrowing keeps the low 32 bits: 4294967295 becomes -1 and 4294967296 becomes 0.
        EXPECT_EQ(narrow, std::vector<std::int32_t>{static_cast<std::int32_t>(rule)}) << '"' << piece << '"';
    }
    // strtoull would accept the start of some of these, such as 5 from "5 5" or 0 from "0x10";
    // here the entire piece must be a number. The split literal "\x01" "5" keeps the 5 out of the
    // hex escape.
    for (const char* skipped : {"- 5", "+-5", "5 5", "0x10", "1e3", "\x01" "5", "5\xB2", "-", " "}) {
        // Starts with an element, so an empty result also shows that the old content was removed.
        std::vector<std::uint64_t> out = {1};
        StringUtil::String2Array(skipped, ',', out);
        EXPECT_TRUE(out.empty()) << '"' << skipped << '"';
    }
}

// A text and the unsigned value that String2T must read from it.
struct NumberCase {
    std::string text;
    unsigned int expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text.c_str()); }

class String2T : public ::testing::TestWithParam<NumberCase> {};

TEST_P(String2T, FollowsStrtoulAndWraps) {
    EXPECT_EQ(StringUtil::String2T(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Unlike in String2Array, "12abc" gives 12 and "abc" gives 0. 4294967296 loses its high bits and
// becomes 0, while the 20-digit number overflows to the maximum, whose low 32 bits are all ones.
// "0x10" stops at the x because the base is 10.
INSTANTIATE_TEST_SUITE_P(Table, String2T,
                         ::testing::Values(NumberCase{"30", 30}, NumberCase{"", 0}, NumberCase{"abc", 0},
                                           NumberCase{"-1", 0xFFFFFFFFu}, NumberCase{"12abc", 12},
                                           NumberCase{"  42", 42}, NumberCase{"4294967295", 0xFFFFFFFFu},
                                           NumberCase{"4294967296", 0},
                                           NumberCase{"99999999999999999999", 0xFFFFFFFFu},
                                           NumberCase{"0x10", 0}));

TEST(String2TTypes, SignedAndWideTargets) {
    EXPECT_EQ(StringUtil::String2T<int>("-1"), -1);
    EXPECT_EQ(StringUtil::String2T<int>("30"), 30);
    // A 64-bit target keeps the value that the unsigned default above turns into 0.
    EXPECT_EQ(StringUtil::String2T<uint64_t>("4294967296"), 4294967296ull);
    EXPECT_EQ(StringUtil::String2T<int64_t>("-5"), -5);
}

TEST(Array2String, JoinsWithoutOuterSeparators) {
    EXPECT_EQ(StringUtil::Array2String(std::vector<unsigned int>{}, ','), "");
    EXPECT_EQ(StringUtil::Array2String(std::vector<unsigned int>{7}, ','), "7");
    EXPECT_EQ(StringUtil::Array2String(std::vector<unsigned int>{1, 2, 3}, ','), "1,2,3");
    EXPECT_EQ(StringUtil::Array2String(std::vector<unsigned int>{0xFFFFFFFFu, 0}, ','), "4294967295,0");
    // The separator may also be a string of several characters.
    EXPECT_EQ(StringUtil::Array2String(std::vector<int>{-1, 2}, ", "), "-1, 2");
}

TEST(Array2String, RoundTripsThroughString2Array) {
    // Includes 0 and the largest value, which must not be lost or changed on the way through text.
    const std::vector<unsigned int> values = {1001, 1010, 0, 0xFFFFFFFFu};
    std::vector<unsigned int> back;
    StringUtil::String2Array(StringUtil::Array2String(values, ','), ',', back);
    EXPECT_EQ(back, values);
}

TEST(T2String, WritesDecimal) {
    EXPECT_EQ(StringUtil::T2String(0xFFFFFFFFu), "4294967295");
    EXPECT_EQ(StringUtil::T2String(-7), "-7");
    EXPECT_EQ(StringUtil::T2String(1234567890123ll), "1234567890123");
}

TEST(StrFmt, FormatsToExactLength) {
    EXPECT_EQ(StringUtil::str_fmt("SELECT * FROM T WHERE Guid = '%s' AND Id = %d", "a''b", 7),
              "SELECT * FROM T WHERE Guid = 'a''b' AND Id = 7");
    EXPECT_EQ(StringUtil::str_fmt("%s", ""), "");
    // Far longer than a typical fixed buffer, so a shortened result would show.
    const std::string big(5000, 'q');
    EXPECT_EQ(StringUtil::str_fmt("<%s>", big.c_str()), "<" + big + ">");
    // Conversion marks inside an argument are plain text and are not formatted again.
    EXPECT_EQ(StringUtil::str_fmt("%s", "%d%n"), "%d%n");
}

// The text, what to look for, what to put in its place, and the result.
struct ReplaceCase {
    std::string text, from, to, expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text.c_str()) << " with " << ::testing::PrintToString(c.from.c_str()) << " as "
        << ::testing::PrintToString(c.to.c_str());
}

class StringReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(StringReplace, ReplacesEveryOccurrenceOnce) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(StringUtil::StringReplace(c.text, c.from, c.to), c.expected);
}

// Matching goes from left to right without overlap: in "aaa" the first two letters become b and
// the last one stays. Inserted text is not searched again, so a quote can be doubled without an
// endless loop. An empty search text changes nothing.
INSTANTIATE_TEST_SUITE_P(Table, StringReplace,
                         ::testing::Values(ReplaceCase{"a'b", "'", "''", "a''b"},
                                           ReplaceCase{"''", "'", "''", "''''"},
                                           ReplaceCase{"no quotes", "'", "''", "no quotes"},
                                           ReplaceCase{"", "'", "''", ""}, ReplaceCase{"abc", "", "x", "abc"},
                                           ReplaceCase{"aaa", "aa", "b", "ba"},
                                           ReplaceCase{"aXa", "a", "aa", "aaXaa"},
                                           ReplaceCase{"x--y--", "--", "", "xy"}));

}  // namespace
