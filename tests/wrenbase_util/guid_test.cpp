/*
 * GUID text is checked for its version 4 layout and for uniqueness when several threads create
 * values at once.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WrenBase/GuidUtil.h"

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

TEST(Guid, VersionFourTextLayout) {
    for (int i = 0; i < 200; ++i) {
        const std::string guid = Wren::Base::GuidUtil::CreateGuid();
        ASSERT_EQ(guid.size(), 36u) << guid;
        for (size_t k = 0; k < guid.size(); ++k) {
            // These positions split the 32 hex digits into groups of 8, 4, 4, 4 and 12.
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                ASSERT_EQ(guid[k], '-') << guid;
            } else {
                ASSERT_TRUE(IsLowerHex(guid[k])) << guid;
            }
        }
        EXPECT_EQ(guid[14], '4') << guid;
        // The variant's top two bits are 10, so this digit can only be 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
    }
}

TEST(Guid, UniqueAcrossConcurrentThreads) {
    std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Each thread collects its values without the lock, so creation really overlaps; the
            // mutex guards only the merge into the shared set.
            std::vector<std::string> mine;
            for (int i = 0; i < 2500; ++i) mine.push_back(Wren::Base::GuidUtil::CreateGuid());
            std::lock_guard<std::mutex> lock(mutex);
            seen.insert(mine.begin(), mine.end());
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads times 2500 values; a single duplicate would make the set smaller.
    EXPECT_EQ(seen.size(), 10000u);
}

}  // namespace
