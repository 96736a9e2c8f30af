// The copy-on-write record behind every element: what its reads give while
// other threads replace and edit it (run under ThreadSanitizer too).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Resource/Entity/Logical/ElementGuardedRecord.h"

namespace ElementKindsTest {
namespace {

using Inventory::details::CGuardedRecord;

// Every record published keeps `twice == 2 * count` and names its count.
struct CountedStruct {
    // The defaults keep the rule as well: 0, twice 0 and the text "0" make a whole record.
    long count = 0;
    long twice = 0;
    std::string text = "0";
};

// Derives all three fields from one number, so a mixture of two records shows up as a mismatch.
// Counted(5) gives 5, 10 and "5".
CountedStruct Counted(long count) { return CountedStruct{count, 2 * count, std::to_string(count)}; }

TEST(CGuardedRecordTest, ReadsGiveTheRecordLastPublished) {
    CGuardedRecord<CountedStruct> record(Counted(1));
    // Held across the replace and both edits below, so the last two checks can show that
    // publishing leaves an older snapshot alone.
    const std::shared_ptr<const CountedStruct> before = record.Get();

    record.Replace(Counted(5));
    EXPECT_EQ(record.Read(&CountedStruct::count), 5);
    EXPECT_EQ(record.Read(&CountedStruct::text), "5");
    EXPECT_EQ(record.Peek([](const CountedStruct& held) { return held.twice; }), 10);

    // The edit works on a copy of the held record and publishes it by returning true, which takes
    // the count from 5 to 6.
    EXPECT_TRUE(record.Edit([](CountedStruct& copy) {
        copy = Counted(copy.count + 1);
        return true;
    }));
    EXPECT_FALSE(record.Edit([](CountedStruct& copy) {
        copy.count = -1;  // dropped: the edit declines
        return false;
    }));
    EXPECT_EQ(record.Get()->count, 6);
    EXPECT_EQ(record.Read(&CountedStruct::text), "6");
    // A snapshot handed out earlier never changes.
    EXPECT_EQ(before->count, 1);
    EXPECT_EQ(before->text, "1");
}

TEST(CGuardedRecordTest, ReadersSeeWholeRecordsInPublicationOrderWhileWritersPublish) {
    // Two records, two readers each: every read gives a whole record, never
    // one older than the one the reader read before.
    std::vector<std::unique_ptr<CGuardedRecord<CountedStruct>>> records;
    for (int i = 0; i < 2; ++i) {
        // Each record gets a single writer. With two writers on one record the counts could go
        // backwards, and the readers' order checks would fail.
        records.push_back(std::make_unique<CGuardedRecord<CountedStruct>>(Counted(0)));
    }
    constexpr long kRounds = 3000;
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int reader = 0; reader < 4; ++reader) {
        // The index is captured by value because the loop changes it while the thread runs.
        // Readers 0 and 2 share the first record, 1 and 3 the second.
        threads.emplace_back([&, reader] {
            const CGuardedRecord<CountedStruct>& record = *records[reader % 2];
            long last = 0;
            while (!done.load()) {
                // Both fields are copied within one Peek. Two separate reads could fall on either
                // side of a publication and break the 2 to 1 relation.
                const auto pair = record.Peek([](const CountedStruct& held) {
                    return std::make_pair(held.count, held.twice);
                });
                EXPECT_EQ(pair.second, 2 * pair.first);
                EXPECT_GE(pair.first, last);
                const std::shared_ptr<const CountedStruct> snapshot = record.Get();
                EXPECT_EQ(snapshot->text, std::to_string(snapshot->count));
                // The three reads form a chain: Peek, then Get, then Read, each at least as new as
                // the one before. The last one becomes the lower bound of the next pass.
                EXPECT_GE(snapshot->count, pair.first);
                const long count = record.Read(&CountedStruct::count);
                EXPECT_GE(count, snapshot->count);
                last = count;
            }
        });
    }
    for (int writer = 0; writer < 2; ++writer) {
        threads.emplace_back([&, writer] {
            CGuardedRecord<CountedStruct>& record = *records[writer];
            for (long round = 1; round <= kRounds; ++round) {
                // Odd rounds publish through Edit and even ones through Replace, so readers meet
                // both paths.
                if (round % 2 == 0) {
                    record.Replace(Counted(round));
                } else {
                    record.Edit([round](CountedStruct& copy) {
                        copy = Counted(round);
                        return true;
                    });
                }
            }
        });
    }
    // Threads 0 to 3 are readers, 4 and 5 writers. The writers are joined first because the
    // readers loop until done is set; joining a reader here would wait forever.
    threads[4].join();
    threads[5].join();
    done.store(true);
    for (int reader = 0; reader < 4; ++reader) {
        threads[reader].join();
    }
    for (const auto& record : records) {
        EXPECT_EQ(record->Read(&CountedStruct::count), kRounds);
    }
}

}  // namespace
}  // namespace ElementKindsTest
