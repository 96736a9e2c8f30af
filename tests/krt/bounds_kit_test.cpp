/*
 * Checks that KRT_Sprintf_s and KRT_Memset_s stay within the destination size they are told, and
 * which result they give when the input does not fit. Table-driven tests write into a
 * GuardedBuffer, whose tail of known bytes shows a write past the end, and compare both the result
 * code and the bytes left behind. Plain tests cover null pointers, zero or huge sizes, and texts
 * that look like formats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "krt/BoundsKit.h"

namespace {

// Must differ from what the calls write: it appears in no test text and is not the zero that
// memset fills with. It therefore also marks bytes inside the destination that were left alone.
constexpr char kCanary = '#';

// A destination of destMax bytes followed by canary bytes that must survive.
struct GuardedBuffer {
    // In the initialisers destMax means the parameter, so it does not matter that the member is
    // set after bytes. For a destMax of 5 the buffer has 21 bytes, and 5 to 20 are the guard.
    explicit GuardedBuffer(size_t destMax) : bytes(destMax + 16, kCanary), destMax(destMax) {}
    char* data() { return bytes.data(); }
    bool GuardIntact() const {
        for (size_t i = destMax; i < bytes.size(); ++i) {
            if (bytes[i] != kCanary) return false;
        }
        return true;
    }
    std::vector<char> bytes;
    size_t destMax;
};

// expectedResult is the length without the terminator, or -1 if the text was cut; expectedText is
// what must be in the buffer in both cases.
struct SprintfCase {
    size_t destMax;
    std::string argument;
    std::string expectedText;
    int expectedResult;
};

// Long arguments by their length only; short ones through the C string, so
// gtest escapes them on one line.
void PrintTo(const SprintfCase& c, std::ostream* os) {
    constexpr size_t kShown = 16;
    *os << "destMax " << c.destMax << ", argument ";
    if (c.argument.size() <= kShown) {
        *os << ::testing::PrintToString(c.argument.c_str());
    } else {
        *os << "of " << c.argument.size() << " chars";
    }
}

class SprintfBounds : public ::testing::TestWithParam<SprintfCase> {};

TEST_P(SprintfBounds, CutsAtDestMaxMinusOneAndTerminates) {
    const SprintfCase& c = GetParam();
    GuardedBuffer buffer(c.destMax);
    EXPECT_EQ(KRT_Sprintf_s(buffer.data(), c.destMax, "%s", c.argument.c_str()), c.expectedResult);
    // Reads up to the first NUL, so a missing terminator would show as canary bytes at the end of
    // the text.
    EXPECT_EQ(std::string(buffer.data()), c.expectedText);
    EXPECT_TRUE(buffer.GuardIntact());
}

// With room for 5, "abcd" and its NUL just fit and give 4, while "abcde" needs 6, so it is cut to
// "abcd" and gives -1. With room for 1, only the NUL fits.
INSTANTIATE_TEST_SUITE_P(Table, SprintfBounds,
                         ::testing::Values(SprintfCase{5, "abcd", "abcd", 4},
                                           SprintfCase{5, "abcde", "abcd", -1},
                                           SprintfCase{5, std::string(2000, 'x'), "xxxx", -1},
                                           SprintfCase{1, "a", "", -1},
                                           SprintfCase{1, "", "", 0},
                                           SprintfCase{960, std::string(959, 'y'), std::string(959, 'y'), 959},
                                           SprintfCase{960, std::string(960, 'y'), std::string(959, 'y'), -1}));

TEST(Sprintf, UnusableArgumentsWriteNothingOutside) {
    char byte = kCanary;
    // A size of 0 leaves no room even for a terminator, so the byte must stay as it was.
    EXPECT_EQ(KRT_Sprintf_s(&byte, 0, "%s", "abc"), -1);
    EXPECT_EQ(byte, kCanary);
    EXPECT_EQ(KRT_Sprintf_s(nullptr, 10, "%s", "abc"), -1);

    char buffer[8] = "old";
    EXPECT_EQ(KRT_Sprintf_s(buffer, sizeof buffer, nullptr), -1);
    // With a usable buffer but no format, the old text must be gone, so a caller that ignores the
    // result does not read stale content.
    EXPECT_STREQ(buffer, "");
}

TEST(Sprintf, ArgumentTextIsNotReinterpreted) {
    char buffer[32];
    // Five characters of "name:" plus six from the argument make 11. Read as a format, the %n
    // would write through a pointer nobody passed.
    EXPECT_EQ(KRT_Sprintf_s(buffer, sizeof buffer, "name:%s", "%n%s%d"), 11);
    EXPECT_STREQ(buffer, "name:%n%s%d");
}

// expectedFilled is the smaller of count and destMax, even when the result is an error.
struct MemsetCase {
    size_t destMax;
    size_t count;
    int expectedResult;
    size_t expectedFilled;
};

// gtest finds this overload through the type's namespace, so it has to stay in the same one as
// MemsetCase.
void PrintTo(const MemsetCase& c, std::ostream* os) { *os << "destMax " << c.destMax << ", count " << c.count; }

class MemsetBounds : public ::testing::TestWithParam<MemsetCase> {};

TEST_P(MemsetBounds, FillsNoMoreThanDestMax) {
    const MemsetCase& c = GetParam();
    GuardedBuffer buffer(c.destMax);
    EXPECT_EQ(KRT_Memset_s(buffer.data(), c.destMax, 0, c.count), c.expectedResult);
    // Checks both sides of the edge: for count 4 of 16, bytes 0 to 3 are zero and 4 to 15 still
    // hold the canary.
    for (size_t i = 0; i < c.destMax; ++i) {
        EXPECT_EQ(buffer.bytes[i], i < c.expectedFilled ? '\0' : kCanary) << "byte " << i;
    }
    EXPECT_TRUE(buffer.GuardIntact());
}

INSTANTIATE_TEST_SUITE_P(Table, MemsetBounds,
                         ::testing::Values(MemsetCase{16, 16, KRT_EOK, 16}, MemsetCase{16, 4, KRT_EOK, 4},
                                           MemsetCase{16, 0, KRT_EOK, 0},
                                           MemsetCase{16, 17, KRT_ERANGE_AND_RESET, 16},
                                           MemsetCase{16, 1000, KRT_ERANGE_AND_RESET, 16},
                                           MemsetCase{0, 4, KRT_ERANGE, 0}));

TEST(Memset, RefusesNullAndImplausibleSizes) {
    EXPECT_EQ(KRT_Memset_s(nullptr, 16, 0, 16), KRT_EINVAL);
    char byte = kCanary;
    // The count of 1 would fit, so the refusal comes from the destination size alone, before
    // anything is written.
    EXPECT_EQ(KRT_Memset_s(&byte, KRT_MEM_MAX_LEN + 1, 0, 1), KRT_ERANGE);
    EXPECT_EQ(byte, kCanary);
}

TEST(Memset, WipesASecret) {
    char secret[] = "hunter2-password";
    // sizeof takes in the terminator, so 17 bytes are wiped and compared.
    ASSERT_EQ(KRT_Memset_s(secret, sizeof secret, 0, sizeof secret), KRT_EOK);
    EXPECT_EQ(std::memcmp(secret, std::string(sizeof secret, '\0').data(), sizeof secret), 0);
}

}  // namespace
