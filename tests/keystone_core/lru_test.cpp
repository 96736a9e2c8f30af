#include <atomic>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/LRUAlgorithm.h"
#include "Keystone/MultiResourceKey.h"

using Keystone::CLRUAlgorithm;
using Keystone::MultiResourceKey;

namespace {

std::vector<std::string> KeysMostRecentFirst(const CLRUAlgorithm<std::string>& lru) {
    std::vector<std::string> keys;
    for (const auto& entry : lru.entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

}  // namespace

TEST(LRUAlgorithm, EvictsTheTailOfTheListNotTheOldestTime) {
    CLRUAlgorithm<std::string> lru(3);
    lru.set("a", 300);
    lru.set("b", 100);  // oldest time, but not the least recent use
    lru.set("c", 200);
    lru.set("d", 400);

    EXPECT_EQ(lru.size(), 3u);
    EXPECT_EQ(lru.get("a"), -1);
    EXPECT_EQ(lru.get("b"), 100);
    EXPECT_EQ(KeysMostRecentFirst(lru), (std::vector<std::string>{"d", "c", "b"}));

    CLRUAlgorithm<std::string>::Entry least{"", 0};
    ASSERT_TRUE(lru.least_recent(least));
    EXPECT_EQ(least.key, "b");
    EXPECT_EQ(least.time, 100);
}

TEST(LRUAlgorithm, SettingAPresentKeyTakesTheTimeAndMovesItToTheFront) {
    CLRUAlgorithm<std::string> lru(3);
    lru.set("a", 1);
    lru.set("b", 2);
    lru.set("c", 3);
    lru.set("a", 50);
    EXPECT_EQ(lru.size(), 3u) << "an update inserts nothing and drops nothing";
    EXPECT_EQ(lru.get("a"), 50);

    lru.set("d", 4);  // drops b, now the least recent
    EXPECT_EQ(KeysMostRecentFirst(lru), (std::vector<std::string>{"d", "a", "c"}));

    // get reads without touching the order
    EXPECT_EQ(lru.get("c"), 3);
    std::string least;
    ASSERT_TRUE(lru.least_recent_key(least));
    EXPECT_EQ(least, "c");
}

TEST(LRUAlgorithm, RemoveIgnoresAbsentKeys) {
    CLRUAlgorithm<std::string> lru(10);
    for (const char* key : {"a", "b", "c", "d"}) {
        lru.set(key, 1);
    }
    lru.remove(std::list<std::string>{"x", "b", "b"});
    lru.remove(std::vector<std::string>{"d", "y"});
    lru.remove(std::string("z"));
    lru.remove({});
    EXPECT_EQ(KeysMostRecentFirst(lru), (std::vector<std::string>{"c", "a"}));

    lru.clear();
    EXPECT_EQ(lru.size(), 0u);
    CLRUAlgorithm<std::string>::Entry least{"keep", 9};
    EXPECT_FALSE(lru.least_recent(least));
    EXPECT_EQ(least.key, "keep");
    lru.set("e", 5);  // usable after clear
    EXPECT_EQ(lru.get("e"), 5);
}

TEST(LRUAlgorithm, CapacityZeroKeepsOnlyTheNewestKey) {
    CLRUAlgorithm<int> lru(0);
    lru.set(1, 1);
    lru.set(2, 2);
    EXPECT_EQ(lru.size(), 1u);
    EXPECT_EQ(lru.get(2), 2);
}

TEST(LRUAlgorithm, MultiResourceKeysDifferingInAnyFieldAreDistinct) {
    CLRUAlgorithm<MultiResourceKey> lru(2048);
    const MultiResourceKey base(0, 12, 0xFFFFFFFF, -1, 2001);
    const std::vector<MultiResourceKey> keys = {
        base,
        MultiResourceKey(1, 12, 0xFFFFFFFF, -1, 2001),
        MultiResourceKey(0, 13, 0xFFFFFFFF, -1, 2001),
        MultiResourceKey(0, 12, 0, -1, 2001),
        MultiResourceKey(0, 12, 0xFFFFFFFF, 11, 2001),
        MultiResourceKey(0, 12, 0xFFFFFFFF, -1, 3001),
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        lru.set(keys[i], static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(lru.size(), keys.size());
    lru.set(MultiResourceKey(0, 12, 0xFFFFFFFF, -1, 2001), 99);
    EXPECT_EQ(lru.size(), keys.size());
    EXPECT_EQ(lru.get(base), 99);
}

TEST(LRUAlgorithm, ConcurrentChangesKeepTheListAndIndexInStep) {
    constexpr std::size_t kCapacity = 64;
    constexpr int kThreads = 8;
    constexpr int kOperations = 4000;
    CLRUAlgorithm<int> lru(kCapacity);
    std::atomic<bool> overCapacity{false};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            std::uniform_int_distribution<int> keyOf(0, 199);
            for (int i = 0; i < kOperations; ++i) {
                const int key = keyOf(random);
                switch (i % 5) {
                    case 0:
                    case 1:
                        lru.set(key, i);
                        break;
                    case 2:
                        lru.get(key);
                        break;
                    case 3:
                        lru.remove({key, key + 1});
                        break;
                    default: {
                        CLRUAlgorithm<int>::Entry least{0, 0};
                        lru.least_recent(least);
                        if (lru.size() > kCapacity) {
                            overCapacity = true;
                        }
                    }
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(overCapacity);
    const auto entries = lru.entries();
    EXPECT_EQ(entries.size(), lru.size());
    std::set<int> distinct;
    for (const auto& entry : entries) {
        distinct.insert(entry.key);
        EXPECT_EQ(lru.get(entry.key), entry.time);
    }
    EXPECT_EQ(distinct.size(), entries.size());
}
