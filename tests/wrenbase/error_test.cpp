/*
 * Checks how the ErrorCode constructors fill the subsystem, main and sub codes, and that each
 * thread has its own last error.
 */
#include <thread>

#include <gtest/gtest.h>

#include "WrenBase/Error.h"

using Wren::Base::Error::ErrorCode;

TEST(ErrorCode, ConstructorLayouts) {
    ErrorCode two(20, 2);
    EXPECT_EQ(two.GetSubSystemErrorCode(), 0);
    EXPECT_EQ(two.GetMainError(), 20);
    EXPECT_EQ(two.GetSubError(), 2);

    ErrorCode three(2, 20, 2115);
    EXPECT_EQ(three.GetSubSystemErrorCode(), 2);
    EXPECT_EQ(three.GetMainError(), 20);
    EXPECT_EQ(three.GetSubError(), 2115);

    EXPECT_TRUE(ErrorCode().IsSuccess());
    EXPECT_FALSE(three.IsSuccess());
}

TEST(ErrorCode, LastErrorIsPerThread) {
    Wren::Base::Error::SetLastError(ErrorCode(2, 20, 3));
    // Starts as a failure, so the success expected below can only have come from the other
    // thread's GetLastError() and not from an untouched variable.
    ErrorCode seenByOther(9, 9, 9);
    std::thread([&] { seenByOther = Wren::Base::Error::GetLastError(); }).join();
    EXPECT_TRUE(seenByOther.IsSuccess());
    EXPECT_EQ(Wren::Base::Error::GetLastError(), ErrorCode(2, 20, 3));
    Wren::Base::Error::ClearLastError();
    EXPECT_TRUE(Wren::Base::Error::GetLastError().IsSuccess());
}
