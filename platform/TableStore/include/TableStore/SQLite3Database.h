#pragma once
// CSQLite3Database: one open SQLite database file and the statements run on
// it.
//
// Execute runs exactly one SQL statement. Values go in through `?`
// placeholders and are bound, never spliced into the text; the number of
// values must match the number of placeholders, and text after the first
// statement (other than blanks and comments) is refused, so that no value
// or appended text can turn one statement into two.
//
// Errors are returned: every call reports success by its result, and the
// database's message for the last failure is kept (it names no values).
//
// One object is not safe for use by two threads at once: the owner
// serialises its calls (Keystone::CBaseDBConn does).

#include <string>
#include <vector>

#include "TableStore/SQLite3Recordset.h"
#include "TableStore/SQLite3Value.h"

struct sqlite3;

namespace TableStore {

using SQLite3Params = std::vector<CSQLite3Value>;

class CSQLite3Database {
public:
    // How long a statement waits for a lock held by another connection to
    // the same file before it fails.
    static constexpr int kBusyTimeoutMs = 5000;

    CSQLite3Database() = default;
    ~CSQLite3Database();

    CSQLite3Database(const CSQLite3Database&) = delete;
    CSQLite3Database& operator=(const CSQLite3Database&) = delete;

    // Opens the file for reading and writing, creating it when missing (the
    // folder must exist). An open database is closed first.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Runs one statement with its bound values. When `result` is given it is
    // refilled with the rows produced (none for statements other than
    // queries). On failure `result` is left empty.
    bool Execute(const std::string& sql, const SQLite3Params& params, CSQLite3Recordset* result);
    bool Execute(const std::string& sql) { return Execute(sql, SQLite3Params(), nullptr); }

    // Whether `table` has a column named `column`.
    bool HasColumn(const std::string& table, const std::string& column);

    const std::string& GetLastErrorMessage() const { return m_lastError; }

private:
    bool Fail(const std::string& message);

    sqlite3* m_db = nullptr;
    std::string m_lastError;
};

// `name` as an SQL identifier in double quotes, inner quotes doubled, for
// the names of schema statements (tables and columns), which cannot be bound.
std::string QuoteIdentifier(const std::string& name);

}  // namespace TableStore
