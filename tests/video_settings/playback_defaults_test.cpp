// Playback defaults in the local SQLite database: written and read back
// through the record-setting manager, hostile text kept as data, the rows
// kept across a reopen, the 90-day purge, and tables of an older version.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataFolder.h"
#include "Resource/VideoResource/RecordSetting/PlaybackDefaultSession.h"
#include "Resource/VideoResource/RecordSetting/VideoPlaybackDBConn.h"
#include "Resource/VideoResource/RecordSettingManage.h"
#include "TableStore/SQLite3Recordset.h"
#include "support/FakeClock.h"

namespace VideoSettingsTest {
namespace {

using Inventory::CPlaybackDefaultMediaSetting;
using Inventory::CVideoPlaybackDBConn;
using Inventory::PlaybackDefaultMediaSetting;
using Inventory::ID;
using Inventory::PlaybackDefaultSession;

// Runs the shared playback connection and the record-setting manager against a database file. Both
// are singletons and rows outlive a test, so the table is emptied before each one. Most values of
// a record are fixed by Row(), leaving the tests to vary guid, camera and storage; Find() reads
// through the manager, while RowCount() asks the table directly. The last two tests leave the
// manager aside and hand rows to the row reader themselves, one from a recordset built by hand and
// one from a database in its own folder.
constexpr long long kDay = 86400;
// The fake clock counts in seconds; the purge test adds multiples of kDay to this start.
constexpr long long kStart = 1700000000;

class PlaybackDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This check guards the DELETE below: if the database lies outside the test's data folder,
        // the ASSERT leaves SetUp before any row is removed.
        ASSERT_EQ(std::filesystem::path(Conn().GetFilePath()).parent_path(), std::filesystem::path(DataFolder()));
        ASSERT_TRUE(Conn().Execute("DELETE FROM PlaybackDefaultMediaSetting"));
    }

    static CVideoPlaybackDBConn& Conn() { return CVideoPlaybackDBConn::Instance(); }
    static Inventory::CRecordSettingManage& Manager() { return Inventory::CRecordSettingManage::Instance(); }

    static std::shared_ptr<CPlaybackDefaultMediaSetting> Row(const std::string& guid, ID camera, ID storage) {
        auto row = std::make_shared<CPlaybackDefaultMediaSetting>();
        row->SetVal_camera_element_guid(guid);
        row->SetVal_id_camera_element(camera);
        row->SetVal_storage_id(storage);
        row->SetVal_storage_type(static_cast<Inventory::StorageMediaType>(3));
        row->SetVal_workstation_id(4);
        row->SetVal_stream_type(static_cast<Inventory::Stream::StreamType>(1));
        return row;
    }

    // The manager fills a record that the caller has allocated and reports a miss by returning
    // false, which becomes a null pointer here. A successful find also counts as a use of the row,
    // so calling this helper can keep a row from the purge.
    static std::shared_ptr<CPlaybackDefaultMediaSetting> Find(const std::string& guid) {
        auto found = std::make_shared<CPlaybackDefaultMediaSetting>();
        return Manager().FindPlaybackDefaultMediaSettingByGuid(found, guid) ? found : nullptr;
    }

    // COUNT(*) gives one row even for an empty table, so column 0 can be read without an end check
    // once the query has succeeded.
    static int RowCount() {
        TableStore::CSQLite3Recordset rows;
        EXPECT_TRUE(Conn().Execute("SELECT COUNT(*) FROM PlaybackDefaultMediaSetting", rows));
        return rows.GetInt(0);
    }
};

TEST_F(PlaybackDefaultsTest, AWrittenDefaultReadsBackAndASecondWriteReplacesIt) {
    // The storage id is 4294967295, above the signed 32-bit maximum of 2147483647. It would come
    // back changed if it were clamped to a signed 32-bit value on the way.
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row("cam-guid-1", 11, 0xFFFFFFFFu));
    auto found = Find("cam-guid-1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetVal_camera_element_guid(), "cam-guid-1");
    EXPECT_EQ(found->GetVal_id_camera_element(), 11u);
    EXPECT_EQ(found->GetVal_storage_id(), 0xFFFFFFFFu) << "ids keep all 32 bits";
    EXPECT_EQ(found->GetVal_storage_type(), 3);
    EXPECT_EQ(found->GetVal_workstation_id(), 4u);
    EXPECT_EQ(found->GetVal_stream_type(), 1);

    // The guid is the key: writing it again with storage 600 leaves one row, not two.
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row("cam-guid-1", 11, 600));
    EXPECT_EQ(Find("cam-guid-1")->GetVal_storage_id(), 600u);
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(PlaybackDefaultsTest, AMissingRowLeavesTheRecordUntouched) {
    // The record is filled beforehand so that a failed find which cleared or overwrote it would
    // show.
    auto record = Row("kept", 5, 6);
    EXPECT_FALSE(Manager().FindPlaybackDefaultMediaSettingByGuid(record, "absent"));
    EXPECT_EQ(record->GetVal_camera_element_guid(), "kept");
    EXPECT_EQ(record->GetVal_storage_id(), 6u);
    // A null record is refused with false, and a null insert adds no row; neither may dereference
    // the pointer.
    std::shared_ptr<CPlaybackDefaultMediaSetting> none;
    EXPECT_FALSE(Manager().FindPlaybackDefaultMediaSettingByGuid(none, "kept"));
    Manager().InsertPlaybackDefaultMediaSettingToDB(nullptr);
    EXPECT_EQ(RowCount(), 0);
}

class HostileGuidTest : public PlaybackDefaultsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileGuidTest, HostileTextIsStoredAndFoundAsTheSameText) {
    const std::string guid = GetParam();
    // The bystander row shows damage beyond the tested key. A guid that ended its quoted text
    // could match, change or drop other rows, and then this row or the count of 2 would be wrong.
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row("bystander", 1, 1));
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row(guid, 2, 2));
    const auto found = Find(guid);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetVal_camera_element_guid(), guid);
    EXPECT_EQ(found->GetVal_id_camera_element(), 2u);
    ASSERT_TRUE(Find("bystander")) << "the table and the other rows survive";
    EXPECT_EQ(RowCount(), 2);
    // For the guid with a NUL byte the prefix is "nul". Finding a row under it would mean that the
    // text had been cut at the NUL when stored or when compared.
    if (guid.find('\0') != std::string::npos) {
        EXPECT_FALSE(Find(guid.substr(0, guid.find('\0')))) << "a NUL byte does not cut the key";
    }
}

// The last value passes its length, 3 + 1 + 4 = 8, because a std::string built from the bare
// literal would stop at the NUL and hold only "nul".
INSTANTIATE_TEST_SUITE_P(Cases, HostileGuidTest,
                         ::testing::Values(std::string("a'b"), std::string("x'); DROP TABLE PlaybackDefaultMediaSetting; --"),
                                           std::string("' OR '1'='1"), std::string("q\"uote;\\"),
                                           std::string("nul\0tail", 8)));

TEST_F(PlaybackDefaultsTest, RowsSurviveClosingAndReopeningTheDatabase) {
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row("persisted", 7, 70));
    // Closing the connection forces the next find to open the file again, so the row has to come
    // from disk and not from the open connection.
    Conn().UnInit();
    EXPECT_FALSE(Conn().IsOpen());
    const auto found = Find("persisted");  // reopens the file
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetVal_storage_id(), 70u);
}

TEST_F(PlaybackDefaultsTest, StopPurgesRowsUnusedFor90DaysAndKeepsRowsReadSince) {
    InventoryTest::FakeClock clock(kStart);
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row("stale", 1, 1));
    Manager().InsertPlaybackDefaultMediaSettingToDB(Row("read-lately", 2, 2));
    // Both rows are written on day 0. Reading one on day 90 renews it, so on day 91 it has been
    // unused for 1 day and the other for 91, past the limit of 90.
    clock.SetNow(kStart + 90 * kDay);
    ASSERT_TRUE(Find("read-lately"));  // reading keeps a row
    clock.SetNow(kStart + 91 * kDay);
    // Stopping the manager is what runs the purge. The finds after it still work and show which
    // row is left.
    Manager().UninitManager();
    EXPECT_FALSE(Find("stale"));
    EXPECT_TRUE(Find("read-lately"));
}

TEST_F(PlaybackDefaultsTest, ARowOfATableWithoutTheLaterColumnsKeepsTheirValues) {
    TableStore::CSQLite3Recordset rows;
    // These are the columns of a table without the workstation and stream type columns. The row
    // has one cell for each of the five names, in the same order.
    rows.Reset({"CameraElementGuid", "CameraElementID", "StorageType", "StorageID", "UpdateTime"});
    TableStore::CSQLite3Recordset::Row row(5);
    row[0].is_null = false;
    row[0].text = "old";
    // The cells get 11, 12 and 13, which land in CameraElementID, StorageType and StorageID.
    // Distinct values would reveal a mix-up of columns. The UpdateTime cell is not filled.
    for (int i = 1; i <= 3; ++i) {
        row[i].is_null = false;
        row[i].integer = 10 + i;
    }
    rows.AppendRow(row);
    PlaybackDefaultMediaSetting record;
    // No column exists for these two fields, so the reader must leave 42 and 9 as they are instead
    // of resetting them.
    record.workstation_id = 42;
    record.stream_type = static_cast<Inventory::Stream::StreamType>(9);
    Inventory::details::ReadPlaybackDefaultRow(rows, record);
    EXPECT_EQ(record.camera_element_guid, "old");
    EXPECT_EQ(record.id_camera_element, 11u);
    EXPECT_EQ(record.storage_type, 12);
    EXPECT_EQ(record.storage_id, 13u);
    EXPECT_EQ(record.workstation_id, 42u);
    EXPECT_EQ(record.stream_type, 9);
}

TEST_F(PlaybackDefaultsTest, AnOlderTableGetsTheLaterColumnsAndItsRowsStayReadable) {
    const std::string folder = DataFolder() + "/older";
    std::filesystem::create_directories(folder);
    {
        // The older connection lives only in this block, so it is gone before the same file is
        // opened with the current schema.
        Keystone::CBaseDBConn older(folder, CVideoPlaybackDBConn::kDatabaseName,
                                    Keystone::DBSchemaStruct{{"CREATE TABLE PlaybackDefaultMediaSetting (CameraElementGuid "
                                                              "TEXT, CameraElementID INTEGER, StorageType INTEGER, "
                                                              "StorageID INTEGER, UpdateTime TEXT)"},
                                                             {}});
        ASSERT_TRUE(older.Execute("INSERT INTO PlaybackDefaultMediaSetting VALUES ('old', 1, 2, 3, 'x')"));
    }
    // Opening with the current schema adds the missing columns to the existing table. The old row
    // stays and takes the columns' defaults, an invalid workstation id and stream type 0.
    Keystone::CBaseDBConn upgraded(folder, CVideoPlaybackDBConn::kDatabaseName, CVideoPlaybackDBConn::Schema());
    TableStore::CSQLite3Recordset rows;
    ASSERT_TRUE(upgraded.Execute("SELECT * FROM PlaybackDefaultMediaSetting", rows));
    ASSERT_FALSE(rows.IsEOF());
    PlaybackDefaultMediaSetting record;
    Inventory::details::ReadPlaybackDefaultRow(rows, record);
    EXPECT_EQ(record.camera_element_guid, "old");
    EXPECT_EQ(record.storage_id, 3u);
    EXPECT_EQ(record.workstation_id, Inventory::INVALID_ID) << "the added column's default";
    EXPECT_EQ(record.stream_type, 0);
}

}  // namespace
}  // namespace VideoSettingsTest
