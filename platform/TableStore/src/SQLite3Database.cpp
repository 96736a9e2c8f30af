#include "TableStore/SQLite3Database.h"

#include <sqlite3.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>

namespace TableStore {

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ScopedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Whether [tail, end) holds nothing but blanks, semicolons and comments. An
// embedded NUL byte counts as text: the statement would be cut there.
bool IsEmptyTail(sqlite3* db, const char* tail, const char* end) {
    while (tail < end) {
        if (*tail == '\0') {
            return false;
        }
        sqlite3_stmt* raw = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &raw, &next) != SQLITE_OK) {
            return false;
        }
        ScopedStatement statement(raw);
        if (statement || next == nullptr || next <= tail) {
            return false;  // a second statement, or nothing consumed
        }
        tail = next;
    }
    return true;
}

int BindOne(sqlite3_stmt* statement, int position, const CSQLite3Value& value) {
    switch (value.GetKind()) {
        case CSQLite3Value::Kind::kNull:
            return sqlite3_bind_null(statement, position);
        case CSQLite3Value::Kind::kInteger:
            return sqlite3_bind_int64(statement, position, value.GetInteger());
        case CSQLite3Value::Kind::kReal:
            return sqlite3_bind_double(statement, position, value.GetReal());
        case CSQLite3Value::Kind::kText:
            // With its length, so embedded NUL bytes are kept.
            return sqlite3_bind_text64(statement, position, value.GetText().data(), value.GetText().size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return SQLITE_MISUSE;
}

CSQLite3Recordset::Cell ReadCell(sqlite3_stmt* statement, int column) {
    CSQLite3Recordset::Cell cell;
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL) {
        return cell;
    }
    cell.is_null = false;
    cell.integer = sqlite3_column_int64(statement, column);
    cell.real = sqlite3_column_double(statement, column);
    if (type == SQLITE_BLOB) {
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        if (bytes != nullptr && size > 0) {
            cell.text.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        }
    } else {
        const unsigned char* text = sqlite3_column_text(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        if (text != nullptr && size > 0) {
            cell.text.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        }
    }
    return cell;
}

}  // namespace

CSQLite3Database::~CSQLite3Database() { Close(); }

bool CSQLite3Database::Open(const std::string& path) {
    Close();
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);  // a failed open may still have made a handle
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    m_lastError.clear();
    return true;
}

void CSQLite3Database::Close() {
    if (m_db != nullptr) {
        // Every statement is finalized before Execute returns, so close
        // cannot be refused for open statements.
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool CSQLite3Database::Execute(const std::string& sql, const SQLite3Params& params, CSQLite3Recordset* result) {
    if (result != nullptr) {
        result->Reset({});
    }
    if (m_db == nullptr) {
        return Fail("database not open");
    }
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Fail("statement too long");
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
        return Fail(sqlite3_errmsg(m_db));
    }
    ScopedStatement statement(raw);
    if (!statement) {
        return Fail("no statement");
    }
    if (!IsEmptyTail(m_db, tail, sql.data() + sql.size())) {
        return Fail("text after the first statement");
    }
    const int placeholders = sqlite3_bind_parameter_count(statement.get());
    if (static_cast<std::size_t>(placeholders) != params.size()) {
        return Fail("expected " + std::to_string(placeholders) + " values, got " + std::to_string(params.size()));
    }
    for (int i = 0; i < placeholders; ++i) {
        if (BindOne(statement.get(), i + 1, params[static_cast<std::size_t>(i)]) != SQLITE_OK) {
            return Fail(sqlite3_errmsg(m_db));
        }
    }

    const int columns = sqlite3_column_count(statement.get());
    CSQLite3Recordset rows;
    if (result != nullptr) {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const char* name = sqlite3_column_name(statement.get(), c);
            names.emplace_back(name != nullptr ? name : "");
        }
        rows.Reset(std::move(names));
    }
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            return Fail(sqlite3_errmsg(m_db));
        }
        if (result != nullptr) {
            CSQLite3Recordset::Row row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                row.push_back(ReadCell(statement.get(), c));
            }
            rows.AppendRow(std::move(row));
        }
    }
    if (result != nullptr) {
        *result = std::move(rows);
    }
    m_lastError.clear();
    return true;
}

bool CSQLite3Database::HasColumn(const std::string& table, const std::string& column) {
    CSQLite3Recordset rows;
    return Execute("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column}, &rows) && rows.HasRow();
}

bool CSQLite3Database::Fail(const std::string& message) {
    m_lastError = message;
    return false;
}

std::string QuoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace TableStore
