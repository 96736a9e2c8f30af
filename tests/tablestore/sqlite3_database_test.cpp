#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableStore/SQLite3Database.h"
#include "TableStore/SQLite3Recordset.h"
#include "TempFolder.h"

using TableStore::CSQLite3Database;
using TableStore::CSQLite3Recordset;
using TableStore::SQLite3Params;

namespace {

class SQLite3DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(m_db.Open(m_folder.File("test.db"))) << m_db.GetLastErrorMessage();
        ASSERT_TRUE(m_db.Execute("CREATE TABLE T (Name TEXT, Number INTEGER, Ratio REAL)"));
    }

    TableStoreTest::CTempFolder m_folder;
    CSQLite3Database m_db;
};

}  // namespace

TEST_F(SQLite3DatabaseTest, RecordsetReadsByPositionAndFindsColumnsByName) {
    ASSERT_TRUE(m_db.Execute("INSERT INTO T VALUES (?, ?, ?)", {"first", 1, 0.5}, nullptr));
    ASSERT_TRUE(m_db.Execute("INSERT INTO T VALUES (?, ?, ?)", {"second", -7, nullptr}, nullptr));

    CSQLite3Recordset rows;
    ASSERT_TRUE(m_db.Execute("SELECT Name, Number, Ratio FROM T ORDER BY rowid", {}, &rows));
    EXPECT_EQ(rows.GetColumnCount(), 3);
    EXPECT_EQ(rows.GetRowCount(), 2u);
    EXPECT_EQ(rows.GetFieldIndex("Number"), 1);
    EXPECT_EQ(rows.GetFieldIndex("number"), -1) << "names compare exactly";
    EXPECT_EQ(rows.GetFieldIndex("StreamType"), -1);
    EXPECT_EQ(rows.GetFieldName(2), "Ratio");

    ASSERT_FALSE(rows.IsEOF());
    EXPECT_EQ(rows.GetString(0), "first");
    EXPECT_EQ(rows.GetInt(1), 1);
    EXPECT_EQ(rows.GetString(1), "1") << "an integer reads as its text too";
    EXPECT_DOUBLE_EQ(rows.GetDouble(2), 0.5);
    ASSERT_TRUE(rows.MoveNext());
    EXPECT_EQ(rows.GetString(0), "second");
    EXPECT_EQ(rows.GetInt(1), -7);
    EXPECT_TRUE(rows.IsNull(2));
    EXPECT_EQ(rows.GetString(2), "");
    EXPECT_FALSE(rows.MoveNext());
    EXPECT_TRUE(rows.IsEOF());
    EXPECT_EQ(rows.GetString(0), "") << "no row: default";
    EXPECT_EQ(rows.GetInt(-1), 0);
    rows.MoveFirst();
    EXPECT_EQ(rows.GetString(0), "first");
}

TEST_F(SQLite3DatabaseTest, EmptyResultReportsNoRowButKnowsItsColumns) {
    CSQLite3Recordset rows;
    ASSERT_TRUE(m_db.Execute("SELECT * FROM T WHERE Name = ?", {"nobody"}, &rows));
    EXPECT_TRUE(rows.IsEOF());
    EXPECT_FALSE(rows.HasRow());
    EXPECT_EQ(rows.GetColumnCount(), 3);
    EXPECT_EQ(rows.GetFieldIndex("Ratio"), 2);
}

TEST_F(SQLite3DatabaseTest, UnsignedIdsAreStoredAsTheirSigned32BitValue) {
    ASSERT_TRUE(m_db.Execute("INSERT INTO T (Name, Number) VALUES (?, ?)", {"id", 0xFFFFFFFFu}, nullptr));
    ASSERT_TRUE(m_db.Execute("INSERT INTO T (Name, Number) VALUES (?, ?)",
                             {"wide", static_cast<long>(0xFFFFFFFFu)}, nullptr));
    CSQLite3Recordset rows;
    ASSERT_TRUE(m_db.Execute("SELECT Number FROM T ORDER BY rowid", {}, &rows));
    EXPECT_EQ(rows.GetInt64(0), -1) << "as \"%d\" would have written it";
    EXPECT_EQ(static_cast<std::uint32_t>(rows.GetInt(0)), 0xFFFFFFFFu);
    rows.MoveNext();
    EXPECT_EQ(rows.GetInt64(0), 4294967295);
}

TEST_F(SQLite3DatabaseTest, BoundTextIsStoredWholeAndStaysData) {
    const std::vector<std::string> texts = {
        "a'b",
        std::string("nul\0inside", 10),
        "x'); DROP TABLE T; --",
        "' OR '1'='1",
        "\"quoted\" ? ?",
        "",
    };
    for (const std::string& text : texts) {
        ASSERT_TRUE(m_db.Execute("INSERT INTO T (Name) VALUES (?)", {text}, nullptr)) << m_db.GetLastErrorMessage();
    }
    for (const std::string& text : texts) {
        CSQLite3Recordset rows;
        ASSERT_TRUE(m_db.Execute("SELECT Name FROM T WHERE Name = ?", {text}, &rows));
        ASSERT_EQ(rows.GetRowCount(), 1u) << text;
        EXPECT_EQ(rows.GetString(0), text);
        EXPECT_EQ(rows.GetString(0).size(), text.size());
    }
    CSQLite3Recordset all;
    ASSERT_TRUE(m_db.Execute("SELECT COUNT(*) FROM T", {}, &all));
    EXPECT_EQ(all.GetInt(0), static_cast<int>(texts.size())) << "the table survived";
}

TEST_F(SQLite3DatabaseTest, StatementsThatCannotRunAsOneBoundStatementAreRefused) {
    struct Case {
        const char* what;
        std::string sql;
        SQLite3Params params;
    };
    const std::vector<Case> cases = {
        {"too few values", "INSERT INTO T (Name, Number) VALUES (?, ?)", {"a"}},
        {"too many values", "INSERT INTO T (Name) VALUES (?)", {"a", 1}},
        {"two statements", "INSERT INTO T (Name) VALUES ('a'); DELETE FROM T", {}},
        {"text after a NUL", std::string("DELETE FROM T\0; DROP TABLE T", 28), {}},
        {"syntax error", "INSERT INTO", {}},
        {"empty", "", {}},
        {"unknown table", "SELECT * FROM Missing", {}},
    };
    for (const Case& c : cases) {
        CSQLite3Recordset rows;
        EXPECT_FALSE(m_db.Execute(c.sql, c.params, &rows)) << c.what;
        EXPECT_FALSE(m_db.GetLastErrorMessage().empty()) << c.what;
        EXPECT_TRUE(rows.IsEOF()) << c.what;
    }
    CSQLite3Recordset rows;
    ASSERT_TRUE(m_db.Execute("SELECT COUNT(*) FROM T", {}, &rows));
    EXPECT_EQ(rows.GetInt(0), 0) << "nothing ran";
    EXPECT_TRUE(m_db.Execute("DELETE FROM T; -- trailing comment\n ;", {}, nullptr));
}

TEST_F(SQLite3DatabaseTest, HasColumnAndClosedDatabase) {
    EXPECT_TRUE(m_db.HasColumn("T", "Ratio"));
    EXPECT_FALSE(m_db.HasColumn("T", "WorkStationID"));
    EXPECT_FALSE(m_db.HasColumn("Missing", "Name"));
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_FALSE(m_db.Execute("SELECT 1"));
    EXPECT_EQ(TableStore::QuoteIdentifier("a\"b"), "\"a\"\"b\"");
}

TEST(SQLite3Database, OpenFailsInAMissingFolder) {
    CSQLite3Database db;
    EXPECT_FALSE(db.Open("/nonexistent-folder-for-tablestore/test.db"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.GetLastErrorMessage().empty());
}
