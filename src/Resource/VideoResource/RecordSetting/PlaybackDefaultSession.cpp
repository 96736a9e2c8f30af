#include "Resource/VideoResource/RecordSetting/PlaybackDefaultSession.h"

#include <filesystem>
#include <system_error>

#include "Resource/VideoResource/RecordSetting/VideoPlaybackDBConn.h"
#include "TableStore/SQLite3Recordset.h"
#include "WrenBase/Clock.h"
#include "WrenBase/Log.h"
#include "WrenBase/TimeUtil.h"

namespace Inventory {

namespace details {
namespace {

constexpr const char* kSelectRow = "SELECT * FROM PlaybackDefaultMediaSetting WHERE CameraElementGuid = ?";
constexpr const char* kTouchRow =
    "UPDATE PlaybackDefaultMediaSetting SET "
    "UpdateTime = ? WHERE CameraElementGuid = ?";
constexpr const char* kInsertRow =
    "INSERT INTO PlaybackDefaultMediaSetting (CameraElementGuid, "
    "CameraElementID, StorageType, StorageID, "
    "UpdateTime, WorkStationID, StreamType) VALUES (?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kUpdateRow =
    "UPDATE PlaybackDefaultMediaSetting SET CameraElementID = ?, StorageType = "
    "?, StorageID = ?, "
    "UpdateTime = ?, WorkStationID = ?, StreamType = ? WHERE CameraElementGuid "
    "= ?";
constexpr const char* kPurgeRows = "DELETE FROM PlaybackDefaultMediaSetting WHERE UpdateTime < ?";

std::string UtcText(long long secondsSinceEpoch) {
    return Wren::Base::TimeUtil::TimeT2StrUTCDatetime(static_cast<time_t>(secondsSinceEpoch));
}

std::string NowText() { return UtcText(Wren::Base::Clock::Now()); }

// Runs one statement; a failure is logged by what it was meant to do.
bool Run(const char* what, const char* sql, const Keystone::CBaseDBConn::Params& params) {
    if (CVideoPlaybackDBConn::Instance().Execute(sql, params)) {
        return true;
    }
    INVENTORY_LOG_ERROR("playback default %s failed", what);
    return false;
}

}  // namespace

void ReadPlaybackDefaultRow(const TableStore::CSQLite3Recordset& rows, PlaybackDefaultMediaSetting& record) {
    record.camera_element_guid = rows.GetString(0);
    record.id_camera_element = static_cast<ID>(rows.GetInt(1));
    record.storage_type = static_cast<StorageMediaType>(rows.GetInt(2));
    record.storage_id = static_cast<ID>(rows.GetInt(3));
    const int workstation = rows.GetFieldIndex("WorkStationID");
    if (workstation >= 0) {
        record.workstation_id = static_cast<ID>(rows.GetInt(workstation));
    }
    const int stream = rows.GetFieldIndex("StreamType");
    if (stream >= 0) {
        record.stream_type = static_cast<Stream::StreamType>(rows.GetInt(stream));
    }
}

}  // namespace details

bool PlaybackDefaultSession::Query(PlaybackDefaultMediaSetting& record, std::string guid) {
    TableStore::CSQLite3Recordset rows;
    if (!CVideoPlaybackDBConn::Instance().Execute(details::kSelectRow, {std::move(guid)}, rows) || rows.IsEOF()) {
        return false;
    }
    details::ReadPlaybackDefaultRow(rows, record);
    // Reading a row keeps it from the purge.
    details::Run("read mark", details::kTouchRow, {details::NowText(), record.camera_element_guid});
    return true;
}

void PlaybackDefaultSession::Insert(const PlaybackDefaultMediaSetting& record) {
    details::Run("insert", details::kInsertRow,
                 {record.camera_element_guid, record.id_camera_element, static_cast<int>(record.storage_type),
                  record.storage_id, details::NowText(), record.workstation_id, static_cast<int>(record.stream_type)});
}

void PlaybackDefaultSession::Update(const PlaybackDefaultMediaSetting& record) {
    details::Run(
        "update", details::kUpdateRow,
        {record.id_camera_element, static_cast<int>(record.storage_type), record.storage_id, details::NowText(),
         record.workstation_id, static_cast<int>(record.stream_type), record.camera_element_guid});
}

void PlaybackDefaultSession::Remove() {
    CVideoPlaybackDBConn& conn = CVideoPlaybackDBConn::Instance();
    std::error_code error;
    if (!conn.IsOpen() && !std::filesystem::exists(conn.GetFilePath(), error)) {
        return;
    }
    details::Run("purge", details::kPurgeRows, {details::UtcText(Wren::Base::Clock::Now() - kRetentionSeconds)});
}

bool PlaybackDefaultSession::Begin() { return CVideoPlaybackDBConn::Instance().Begin(); }

bool PlaybackDefaultSession::Commit() { return CVideoPlaybackDBConn::Instance().Commit(); }

}  // namespace Inventory
