#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Keystone/BaseDBConn.h"
#include "TableStore/SQLite3Database.h"
#include "TempFolder.h"
#include "support/LogCapture.h"

using Keystone::CBaseDBConn;
using TableStore::CSQLite3Recordset;

namespace {

const char* const kCreateSettings =
    "CREATE TABLE IF NOT EXISTS Settings (Guid TEXT PRIMARY KEY, Value INTEGER, UpdateTime TEXT, Extra INTEGER)";

Keystone::DBSchemaStruct SettingsSchema() {
    Keystone::DBSchemaStruct schema;
    schema.create_statements = {kCreateSettings};
    schema.added_columns = {{"Settings", "Extra", "INTEGER"}, {"Settings", "Later", "INTEGER DEFAULT -1"}};
    return schema;
}

// Counts its hooks and may fail Init.
class CCountingConn : public CBaseDBConn {
public:
    using CBaseDBConn::CBaseDBConn;
    std::atomic<int> inits{0};
    std::atomic<int> updates{0};
    std::atomic<bool> failInit{false};

    bool Init() override {
        ++inits;
        return !failInit && CBaseDBConn::Init();
    }
    bool DBUpdate() override {
        ++updates;
        // A hook may run statements of its own on the connection.
        return Execute("CREATE TABLE IF NOT EXISTS Meta (Version INTEGER)") && CBaseDBConn::DBUpdate();
    }
};

std::vector<std::string> ColumnNames(CBaseDBConn& conn, const std::string& table) {
    CSQLite3Recordset rows;
    std::vector<std::string> names;
    if (conn.Execute("SELECT * FROM " + table + " LIMIT 0", rows)) {
        for (int i = 0; i < rows.GetColumnCount(); ++i) {
            names.push_back(rows.GetFieldName(i));
        }
    }
    return names;
}

}  // namespace

TEST(BaseDBConn, OpensCreatesAndMigratesBeforeItsFirstStatementOnly) {
    TableStoreTest::CTempFolder folder;
    const std::string dataFolder = folder.File("nested/data");
    CCountingConn conn(dataFolder, "TestDB", SettingsSchema());
    EXPECT_FALSE(conn.IsOpen()) << "nothing happens before the first statement";
    EXPECT_EQ(conn.GetFilePath(), dataFolder + "/TestDB");

    ASSERT_TRUE(conn.Execute("INSERT INTO Settings (Guid, Value) VALUES (?, ?)", {"g1", 5}));
    EXPECT_TRUE(std::filesystem::exists(conn.GetFilePath()));
    ASSERT_TRUE(conn.Execute("UPDATE Settings SET Value = ? WHERE Guid = ?", {6, "g1"}));
    EXPECT_EQ(conn.inits, 1);
    EXPECT_EQ(conn.updates, 1);
    EXPECT_EQ(ColumnNames(conn, "Settings"),
              (std::vector<std::string>{"Guid", "Value", "UpdateTime", "Extra", "Later"}));
    EXPECT_TRUE(conn.HasColumn("Meta", "Version"));

    conn.UnInit();
    EXPECT_FALSE(conn.IsOpen());
    CSQLite3Recordset rows;
    ASSERT_TRUE(conn.Execute("SELECT Value, Later FROM Settings WHERE Guid = ?", {"g1"}, rows));
    EXPECT_EQ(conn.inits, 2) << "reopened after UnInit";
    ASSERT_TRUE(rows.HasRow());
    EXPECT_EQ(rows.GetInt(0), 6);
    EXPECT_EQ(rows.GetInt(1), -1);
}

TEST(BaseDBConn, OlderTableWithoutTheAddedColumnsIsUpgradedAndKeepsItsRows) {
    TableStoreTest::CTempFolder folder;
    {
        TableStore::CSQLite3Database old;
        ASSERT_TRUE(old.Open(folder.File("TestDB")));
        ASSERT_TRUE(old.Execute("CREATE TABLE Settings (Guid TEXT PRIMARY KEY, Value INTEGER, UpdateTime TEXT)"));
        ASSERT_TRUE(old.Execute("INSERT INTO Settings VALUES ('old', 3, '2020-01-01T00:00:00Z')"));
    }
    CBaseDBConn conn(folder.Path(), "TestDB", SettingsSchema());
    CSQLite3Recordset rows;
    ASSERT_TRUE(conn.Execute("SELECT * FROM Settings", rows));
    ASSERT_TRUE(rows.HasRow());
    EXPECT_EQ(rows.GetString(0), "old");
    EXPECT_EQ(rows.GetFieldIndex("Extra"), 3);
    EXPECT_TRUE(rows.IsNull(rows.GetFieldIndex("Extra")));
    EXPECT_EQ(rows.GetInt(rows.GetFieldIndex("Later")), -1);
}

TEST(BaseDBConn, FailedInitLeavesTheConnectionClosedAndTheNextStatementRetries) {
    InventoryTest::LogCapture capture;
    TableStoreTest::CTempFolder folder;
    CCountingConn conn(folder.Path(), "TestDB", SettingsSchema());
    conn.failInit = true;
    CSQLite3Recordset rows;
    EXPECT_FALSE(conn.Execute("SELECT * FROM Settings", rows));
    EXPECT_TRUE(rows.IsEOF());
    EXPECT_FALSE(conn.IsOpen());
    EXPECT_TRUE(capture.Contains("Keystone", "Init failed"));

    conn.failInit = false;
    EXPECT_TRUE(conn.Execute("SELECT * FROM Settings", rows));
    EXPECT_EQ(conn.inits, 2);
}

TEST(BaseDBConn, UnusableFolderFailsEveryStatementWithALogLine) {
    InventoryTest::LogCapture capture;
    TableStoreTest::CTempFolder folder;
    const std::string notAFolder = folder.File("file");
    {
        TableStore::CSQLite3Database blocker;  // a file where the folder should be
        ASSERT_TRUE(blocker.Open(notAFolder));
    }
    CBaseDBConn conn(notAFolder, "TestDB", SettingsSchema());
    EXPECT_FALSE(conn.Execute("SELECT 1"));
    EXPECT_TRUE(capture.Contains("Keystone", "cannot open database"));

    CBaseDBConn noFolder("", "TestDB");
    EXPECT_FALSE(noFolder.Execute("SELECT 1"));
}

TEST(BaseDBConn, BindApiKeepsQuotesAndNulBytesAndInjectionStaysData) {
    TableStoreTest::CTempFolder folder;
    CBaseDBConn conn(folder.Path(), "TestDB", SettingsSchema());
    const std::vector<std::string> guids = {"a'b", std::string("pre\0post", 8), "x' OR '1'='1",
                                            "z'); DELETE FROM Settings; --"};
    int value = 0;
    for (const std::string& guid : guids) {
        ASSERT_TRUE(conn.Execute("INSERT INTO Settings (Guid, Value) VALUES (?, ?)", {guid, ++value}));
    }
    value = 0;
    for (const std::string& guid : guids) {
        CSQLite3Recordset rows;
        ASSERT_TRUE(conn.Execute("SELECT Guid, Value FROM Settings WHERE Guid = ?", {guid}, rows));
        ASSERT_EQ(rows.GetRowCount(), 1u);
        EXPECT_EQ(rows.GetString(0), guid) << "stored whole";
        EXPECT_EQ(rows.GetInt(1), ++value);
    }
    CSQLite3Recordset prefix;
    ASSERT_TRUE(conn.Execute("SELECT * FROM Settings WHERE Guid = ?", {"pre"}, prefix));
    EXPECT_TRUE(prefix.IsEOF()) << "a NUL byte does not cut the key";
    CSQLite3Recordset count;
    ASSERT_TRUE(conn.Execute("SELECT COUNT(*) FROM Settings", count));
    EXPECT_EQ(count.GetInt(0), static_cast<int>(guids.size()));
}

TEST(BaseDBConn, TransactionCommitsAndRollsBack) {
    InventoryTest::LogCapture capture;
    TableStoreTest::CTempFolder folder;
    CBaseDBConn conn(folder.Path(), "TestDB", SettingsSchema());
    ASSERT_TRUE(conn.Begin());
    ASSERT_TRUE(conn.Execute("INSERT INTO Settings (Guid) VALUES (?)", {"kept"}));
    ASSERT_TRUE(conn.Commit());
    ASSERT_TRUE(conn.Begin());
    ASSERT_TRUE(conn.Execute("INSERT INTO Settings (Guid) VALUES (?)", {"dropped"}));
    ASSERT_TRUE(conn.Rollback());
    EXPECT_FALSE(conn.Commit()) << "no transaction open";
    EXPECT_TRUE(capture.Contains("Keystone", "statement failed: cannot commit"));

    CSQLite3Recordset rows;
    ASSERT_TRUE(conn.Execute("SELECT Guid FROM Settings", rows));
    ASSERT_EQ(rows.GetRowCount(), 1u);
    EXPECT_EQ(rows.GetString(0), "kept");
}

TEST(BaseDBConnThreads, ConcurrentStatementsEachRunWhole) {
    TableStoreTest::CTempFolder folder;
    CCountingConn conn(folder.Path(), "TestDB", SettingsSchema());
    constexpr int kThreads = 6;
    constexpr int kRowsEach = 30;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRowsEach; ++i) {
                const std::string guid = std::to_string(t) + ":" + std::to_string(i);
                CSQLite3Recordset rows;
                if (!conn.Execute("INSERT INTO Settings (Guid, Value) VALUES (?, ?)", {guid, i}) ||
                    !conn.Execute("UPDATE Settings SET Value = Value + 1000 WHERE Guid = ?", {guid}) ||
                    !conn.Execute("SELECT Value FROM Settings WHERE Guid = ?", {guid}, rows) ||
                    rows.GetRowCount() != 1 || rows.GetInt(0) != i + 1000) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(conn.inits, 1) << "one open for all threads";
    CSQLite3Recordset count;
    ASSERT_TRUE(conn.Execute("SELECT COUNT(*) FROM Settings", count));
    EXPECT_EQ(count.GetInt(0), kThreads * kRowsEach);
}
