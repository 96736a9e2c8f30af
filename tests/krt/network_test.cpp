/*
 * Tests address parsing and name lookup against a hosts table that the tests fill themselves. The
 * table is a single instance shared by the whole process, so the Resolver fixture clears it around
 * each test. Lookups go through Resolve, which copies the returned list into plain values and
 * frees it, so tests compare whole answers. A lookup that fails returns -1 and leaves its cause in
 * the calling thread's last error. The last test reads the table from several threads while
 * another changes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "krt/HostsTable.h"
#include "krt/Network.h"
#include "krt/Runtime.h"

namespace {

using krt::CHostsTable;
using krt::HostAddress;

// bytes counts only where expected is 1; the other rows leave it zeroed and it is not looked at.
struct PtonCase {
    const char* text;
    int expected;
    unsigned char bytes[4];
};

class InetPton : public ::testing::TestWithParam<PtonCase> {};

TEST_P(InetPton, MinusOneForAnythingButANumericIPv4Address) {
    const PtonCase& c = GetParam();
    // A pattern that no row expects as an address, so a refused text can be shown to have left the
    // output untouched.
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(KRT_InetPton(c.text, out), c.expected) << c.text;
    const unsigned char untouched[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(out, c.expected == 1 ? c.bytes : untouched, 4), 0) << c.text;
}

// Malformed text gives -1 here, where the standard inet_pton returns 0. Spaces on either side are
// refused, not trimmed.
INSTANTIATE_TEST_SUITE_P(Table, InetPton,
                         ::testing::Values(PtonCase{"192.168.1.10", 1, {192, 168, 1, 10}},
                                           PtonCase{"0.0.0.0", 1, {0, 0, 0, 0}},
                                           PtonCase{"", -1, {}}, PtonCase{"camera.example", -1, {}},
                                           PtonCase{"::1", -1, {}}, PtonCase{"256.1.1.1", -1, {}},
                                           PtonCase{"1.2.3", -1, {}}, PtonCase{" 1.2.3.4", -1, {}},
                                           PtonCase{"1.2.3.4 ", -1, {}}));

TEST(InetPton, NullArguments) {
    unsigned char out[4];
    EXPECT_EQ(KRT_InetPton(nullptr, out), -1);
    EXPECT_EQ(KRT_InetPton("1.2.3.4", nullptr), -1);
}

class Resolver : public ::testing::Test {
protected:
    // Clear must also turn the system fallback back on: some tests switch it off, and the numeric
    // lookup further down depends on it.
    void SetUp() override { CHostsTable::Instance().Clear(); }
    void TearDown() override { CHostsTable::Instance().Clear(); }

    // Holds its own copy of an address, so it stays valid after the list is freed; the comparison
    // is what lets tests check whole vectors.
    struct Entry {
        int family;
        std::vector<unsigned char> bytes;
        bool operator==(const Entry& other) const { return family == other.family && bytes == other.bytes; }
    };

    // Resolves name; returns the result code and fills entries.
    static int Resolve(const char* name, std::vector<Entry>& entries) {
        entries.clear();
        // A non-null value that must never be followed. It proves that the call sets the pointer
        // itself, to null on failure and also for an empty answer, where the loop would otherwise
        // start at this address.
        KRT_AddressInfo* list = reinterpret_cast<KRT_AddressInfo*>(0x1);
        const int result = KRT_GetAddressInfo(name, &list);
        for (const KRT_AddressInfo* entry = result == 0 ? list : nullptr; entry != nullptr; entry = entry->next) {
            entries.push_back({entry->family, std::vector<unsigned char>(entry->address,
                                                                         entry->address + entry->addressLength)});
        }
        if (result != 0) {
            // An EXPECT, because a fatal assertion returns without a value and would not compile
            // in a function that returns int.
            EXPECT_EQ(list, nullptr);
        }
        KRT_FreeAddressInfo(result == 0 ? list : nullptr);
        return result;
    }
};

TEST_F(Resolver, AnswersFromTheTableInOrderWithRuntimeFamilies) {
    ASSERT_TRUE(CHostsTable::Instance().SetAddresses("v4.example", {"10.0.0.5", "10.0.0.6"}));
    ASSERT_TRUE(CHostsTable::Instance().SetAddresses("v6.example", {"fe80::1"}));
    ASSERT_TRUE(CHostsTable::Instance().SetAddresses("mixed.example", {"2001:db8::7", "192.0.2.1"}));

    std::vector<Entry> entries;
    ASSERT_EQ(Resolve("v4.example", entries), 0);
    EXPECT_EQ(entries, (std::vector<Entry>{{KRT_AF_INET, {10, 0, 0, 5}}, {KRT_AF_INET, {10, 0, 0, 6}}}));

    ASSERT_EQ(Resolve("v6.example", entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    // The literal pins the number itself, while the mixed case below uses the constant, so the two
    // together fix the value of KRT_AF_INET6.
    EXPECT_EQ(entries[0].family, 30);
    EXPECT_EQ(entries[0].bytes, (std::vector<unsigned char>{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

    // Looked up in a different case than it was stored, so names must match regardless of case.
    // The IPv6 address stays first, as it was entered.
    ASSERT_EQ(Resolve("MIXED.Example", entries), 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].family, KRT_AF_INET6);
    EXPECT_EQ(entries[1], (Entry{KRT_AF_INET, {192, 0, 2, 1}}));
}

TEST_F(Resolver, EmptyAnswerSucceedsWithNoList) {
    // A listed name without addresses is a success, unlike an unlisted name, which fails once the
    // fallback is off.
    ASSERT_TRUE(CHostsTable::Instance().SetAddresses("empty.example", {}));
    std::vector<Entry> entries;
    EXPECT_EQ(Resolve("empty.example", entries), 0);
    EXPECT_TRUE(entries.empty());
}

TEST_F(Resolver, FailuresSetTheThreadsLastError) {
    CHostsTable::Instance().SetFailure("down.example", KRT_ERR_TRY_AGAIN);
    std::vector<Entry> entries;
    KRT_SetLastError(KRT_ERR_NONE);
    EXPECT_EQ(Resolve("down.example", entries), -1);
    EXPECT_EQ(KRT_GetLastError(), KRT_ERR_TRY_AGAIN);

    int seenByOther = -1;
    // The new thread must see its own untouched value, not the error just set here. Joining at
    // once makes it sound to read the variable, and its start value of -1 would show that the
    // thread never wrote it.
    std::thread([&] { seenByOther = KRT_GetLastError(); }).join();
    EXPECT_EQ(seenByOther, KRT_ERR_NONE);

    EXPECT_EQ(Resolve("", entries), -1);
    EXPECT_EQ(KRT_GetLastError(), KRT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(KRT_GetAddressInfo("x", nullptr), -1);
}

TEST_F(Resolver, UnlistedNamesFailWhenTheSystemFallbackIsOff) {
    CHostsTable::Instance().SetSystemFallback(false);
    std::vector<Entry> entries;
    EXPECT_EQ(Resolve("unlisted.example", entries), -1);
    EXPECT_EQ(KRT_GetLastError(), KRT_ERR_HOST_NOT_FOUND);
}

TEST_F(Resolver, UnlistedNumericNameGoesThroughTheSystemResolver) {
    std::vector<Entry> entries;
    ASSERT_EQ(Resolve("127.0.0.1", entries), 0);
    // Exactly one entry is expected, although getaddrinfo without a socket type commonly lists an
    // address once per type.
    EXPECT_EQ(entries, (std::vector<Entry>{{KRT_AF_INET, {127, 0, 0, 1}}}));
}

TEST_F(Resolver, ForeignFamiliesAreHandedOnForCallersToSkip) {
    // SetEntries takes raw family and bytes, which the text form of SetAddresses cannot express
    // for family 99. The entry must come through unchanged and keep its place.
    CHostsTable::Instance().SetEntries("odd.example", {HostAddress{99, {1, 2}}, *HostAddress::FromText("10.1.1.1")});
    std::vector<Entry> entries;
    ASSERT_EQ(Resolve("odd.example", entries), 0);
    EXPECT_EQ(entries, (std::vector<Entry>{{99, {1, 2}}, {KRT_AF_INET, {10, 1, 1, 1}}}));
}

TEST_F(Resolver, AnswersCanChangeAndBeRemoved) {
    std::vector<Entry> entries;
    ASSERT_TRUE(CHostsTable::Instance().SetAddresses("moving.example", {"10.0.0.1"}));
    ASSERT_EQ(Resolve("moving.example", entries), 0);
    ASSERT_TRUE(CHostsTable::Instance().SetAddresses("moving.example", {"10.0.0.2"}));
    ASSERT_EQ(Resolve("moving.example", entries), 0);
    EXPECT_EQ(entries, (std::vector<Entry>{{KRT_AF_INET, {10, 0, 0, 2}}}));

    // The first address is valid and the second is not, so the list has to be checked as a whole
    // before any of it is stored.
    EXPECT_FALSE(CHostsTable::Instance().SetAddresses("moving.example", {"10.0.0.3", "not-an-address"}));
    ASSERT_EQ(Resolve("moving.example", entries), 0);
    EXPECT_EQ(entries, (std::vector<Entry>{{KRT_AF_INET, {10, 0, 0, 2}}})) << "a rejected update changes nothing";

    CHostsTable::Instance().Remove("moving.example");
    // Without this the removed name would be passed to the system resolver, and the result would
    // depend on the machine.
    CHostsTable::Instance().SetSystemFallback(false);
    EXPECT_EQ(Resolve("moving.example", entries), -1);
}

TEST_F(Resolver, ConcurrentLookupsWhileTheTableChanges) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 500; ++i) {
            // Each version holds one address, but they alternate between 16 and 4 bytes, so a
            // reader that caught a half-made change could see a wrong entry count.
            CHostsTable::Instance().SetAddresses("busy.example", {i % 2 ? "10.0.0.1" : "fe80::2"});
        }
        stop = true;
    });
    std::vector<std::thread> readers;
    std::atomic<int> bad{0};
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            std::vector<Entry> entries;
            while (!stop) {
                const int result = Resolve("busy.example", entries);
                // Failed lookups are not counted, since a reader may ask before the writer has
                // stored the name for the first time.
                if (result == 0 && entries.size() != 1) ++bad;
            }
        });
    }
    // The writer is joined first because it sets the flag that ends the readers' loops.
    writer.join();
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
