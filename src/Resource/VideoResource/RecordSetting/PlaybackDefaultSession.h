#pragma once
// PlaybackDefaultSession: the statements on the playback-default table, all
// through the one connection (CVideoPlaybackDBConn), from any thread.
//
// Every value travels as a bound parameter, never as part of the statement
// text, so a GUID is stored and found exactly as given (quotes, semicolons
// and NUL bytes included). Each row's UpdateTime is the UTC text of its last
// write or read, so that Remove can purge the rows nobody has used for 90
// days. A statement that fails is logged (without the row's values) and
// otherwise leaves the table as it was.

#include <string>

#include "Resource/VideoResource/RecordSetting/PlaybackDefaultMediaSetting.h"

namespace TableStore {
class CSQLite3Recordset;
}

namespace Inventory {

class PlaybackDefaultSession {
public:
    // Rows not written or read for this long are purged by Remove.
    static constexpr long long kRetentionSeconds = 7776000;  // 90 days

    // Fills `record` from the row of `guid` and marks the row as read now;
    // false, `record` untouched, when there is no such row.
    static bool Query(PlaybackDefaultMediaSetting& record, std::string guid);
    // Adds the row of record.camera_element_guid.
    static void Insert(const PlaybackDefaultMediaSetting& record);
    // Replaces the values of the row of record.camera_element_guid.
    static void Update(const PlaybackDefaultMediaSetting& record);
    // Deletes the rows older than kRetentionSeconds. Does nothing while the
    // database file does not exist: stopping never creates it.
    static void Remove();

    // A transaction of the connection, for callers that write many rows.
    static bool Begin();
    static bool Commit();
};

namespace details {

// Reads the current row of `rows` into `record`: the key and the three first
// values by position, WorkStationID and StreamType by name and only when the
// result has such a column (a table of an older version lacks them).
void ReadPlaybackDefaultRow(const TableStore::CSQLite3Recordset& rows, PlaybackDefaultMediaSetting& record);

}  // namespace details
}  // namespace Inventory
