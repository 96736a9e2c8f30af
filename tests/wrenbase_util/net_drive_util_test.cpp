/*
 * GetAddressByName is tested against a hosts table filled by the test, so answers do not depend on
 * the network. The table is a shared instance: the fixture clears it around each test and turns
 * the system fallback off before each one. Failure, an empty answer and an unknown name all come
 * out as an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WrenBase/NetDriveUtil.h"
#include "krt/HostsTable.h"

namespace {

using krt::CHostsTable;
using Strings = std::vector<std::string>;

class GetAddressByName : public ::testing::Test {
protected:
    void SetUp() override {
        CHostsTable::Instance().Clear();
        // Without the fallback, a name missing from the table cannot be answered by the machine's
        // own resolver.
        CHostsTable::Instance().SetSystemFallback(false);
    }
    void TearDown() override { CHostsTable::Instance().Clear(); }

    static Strings Resolve(const std::string& name) { return Wren::Base::NetDriveUtil::GetAddressByName(name); }
};

TEST_F(GetAddressByName, GivesTheTablesAnswersAsTexts) {
    CHostsTable& table = CHostsTable::Instance();
    ASSERT_TRUE(table.SetAddresses("nvr-v4.example", {"10.0.0.5", "10.0.0.6"}));
    // Entered in capitals but expected back in lower case, so the text is written anew from the
    // address.
    ASSERT_TRUE(table.SetAddresses("nvr-v6.example", {"FE80::1"}));
    ASSERT_TRUE(table.SetAddresses("nvr-mixed.example", {"2001:db8::7", "192.0.2.1"}));
    ASSERT_TRUE(table.SetAddresses("nvr-empty.example", {}));
    table.SetFailure("nvr-down.example", 3);
    // Entries set directly can carry a family that the text form cannot express; only the second
    // one is usable.
    table.SetEntries("nvr-odd.example", {krt::HostAddress{7, {1, 2, 3, 4}}, *krt::HostAddress::FromText("10.9.9.9")});

    EXPECT_EQ(Resolve("nvr-v4.example"), (Strings{"10.0.0.5", "10.0.0.6"}));
    EXPECT_EQ(Resolve("nvr-v6.example"), (Strings{"fe80::1"}));
    EXPECT_EQ(Resolve("nvr-mixed.example"), (Strings{"2001:db8::7", "192.0.2.1"}));
    EXPECT_EQ(Resolve("nvr-empty.example"), Strings{});
    EXPECT_EQ(Resolve("nvr-down.example"), Strings{});
    EXPECT_EQ(Resolve("nvr-odd.example"), (Strings{"10.9.9.9"})) << "unknown families are skipped";
    EXPECT_EQ(Resolve("unlisted.example"), Strings{});
    EXPECT_EQ(Resolve(""), Strings{});
}

TEST_F(GetAddressByName, NumericNamesResolveThroughTheSystem) {
    // A numeric address needs no name server, so this works offline. The next SetUp turns the
    // fallback off again.
    CHostsTable::Instance().SetSystemFallback(true);
    EXPECT_EQ(Resolve("127.0.0.1"), (Strings{"127.0.0.1"}));
}

}  // namespace
