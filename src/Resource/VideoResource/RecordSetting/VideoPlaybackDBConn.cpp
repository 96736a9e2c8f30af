#include "Resource/VideoResource/RecordSetting/VideoPlaybackDBConn.h"

#include "Keystone/FrameSystemConfigMgr.h"

namespace Inventory {

Keystone::DBSchemaStruct CVideoPlaybackDBConn::Schema() {
    Keystone::DBSchemaStruct schema;
    // UNIQUE key: a camera has one playback default; rows are inserted only
    // after a lookup found none.
    schema.create_statements.push_back(
        "CREATE TABLE IF NOT EXISTS PlaybackDefaultMediaSetting ("
        "CameraElementGuid TEXT PRIMARY KEY NOT NULL, "
        "CameraElementID INTEGER, "
        "StorageType INTEGER, "
        "StorageID INTEGER, "
        "UpdateTime TEXT, "
        "WorkStationID INTEGER DEFAULT -1, "
        "StreamType INTEGER DEFAULT 0)");
    schema.added_columns.push_back({kTableName, "WorkStationID", "INTEGER DEFAULT -1"});
    schema.added_columns.push_back({kTableName, "StreamType", "INTEGER DEFAULT 0"});
    return schema;
}

CVideoPlaybackDBConn::CVideoPlaybackDBConn()
    : Keystone::CBaseDBConn(Keystone::CFrameSystemConfigMgr::Instance().GetClientDataPublicPath(), kDatabaseName,
                            Schema()) {}

}  // namespace Inventory
