#pragma once
// CBaseDBConn: one connection to a local SQLite database shared by every
// thread of the process.
//
// The connection opens its file (<folder>/<name>, creating the folder and the
// file when missing) before its first statement, then runs Init() and
// DBUpdate() once; a failed open or Init leaves it closed, and the next
// statement tries again. UnInit() closes it; a later statement reopens it.
//
// The schema is given at construction: Init() runs the create statements in
// order (they should be idempotent, "CREATE TABLE IF NOT EXISTS ..."), and
// DBUpdate() adds each listed column that an older table lacks. A subclass
// may override either hook and call Execute from it.
//
// Statements are serialised: each runs whole, one at a time, whatever thread
// calls. Begin()/Commit() open and close a transaction of the connection,
// which every thread's statements join meanwhile.
//
// Values belong in the parameter list, bound to `?` placeholders:
//   conn.Execute("SELECT * FROM T WHERE Guid = ?", {guid}, rows);
// Each Execute runs exactly one statement (TableStore::CSQLite3Database).
// Failures are returned and logged on "Keystone" without values.
//
// Virtual slots, in order: destructor, Init, UnInit, DBUpdate.

#include <mutex>
#include <string>
#include <vector>

#include "TableStore/SQLite3Database.h"
#include "TableStore/SQLite3Recordset.h"
#include "TableStore/SQLite3Value.h"

namespace Keystone {

// A column that later versions added to a table.
struct DBAddedColumnStruct {
    std::string table;
    std::string column;
    std::string declaration;  // e.g. "INTEGER DEFAULT -1"
};

struct DBSchemaStruct {
    std::vector<std::string> create_statements;
    std::vector<DBAddedColumnStruct> added_columns;
};

class CBaseDBConn {
public:
    using Params = TableStore::SQLite3Params;

    CBaseDBConn(std::string folder, std::string name, DBSchemaStruct schema = DBSchemaStruct());
    virtual ~CBaseDBConn();

    CBaseDBConn(const CBaseDBConn&) = delete;
    CBaseDBConn& operator=(const CBaseDBConn&) = delete;

    // Runs the create statements. Called on the open connection.
    virtual bool Init();
    // Closes the connection.
    virtual void UnInit();
    // Adds the schema's added columns that are missing. Called after Init.
    virtual bool DBUpdate();

    // A query: `rows` is refilled with its result (emptied on failure).
    bool Execute(const std::string& sql, TableStore::CSQLite3Recordset& rows);
    // A statement without result rows.
    bool Execute(const std::string& sql);
    bool Execute(const std::string& sql, const Params& params, TableStore::CSQLite3Recordset& rows);
    bool Execute(const std::string& sql, const Params& params);

    bool Begin();
    bool Commit();
    bool Rollback();

    // Whether `table` has `column` (false also when the database cannot open).
    bool HasColumn(const std::string& table, const std::string& column);

    std::string GetFilePath() const { return m_path; }
    bool IsOpen() const;

private:
    enum class State { kClosed, kInitialising, kReady };

    bool Run(const std::string& sql, const Params& params, TableStore::CSQLite3Recordset* rows);
    // The mutex is held.
    bool EnsureReadyLocked();
    void CloseLocked();

    const std::string m_folder;
    const std::string m_path;
    const DBSchemaStruct m_schema;

    // Recursive so that Init and DBUpdate, which run under it, can call
    // Execute.
    mutable std::recursive_mutex m_mutex;
    TableStore::CSQLite3Database m_db;
    State m_state = State::kClosed;
};

}  // namespace Keystone
