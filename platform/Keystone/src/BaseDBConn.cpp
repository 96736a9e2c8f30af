#include "Keystone/BaseDBConn.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "WrenBase/Log.h"

namespace Keystone {

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return std::string();
    }
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

CBaseDBConn::CBaseDBConn(std::string folder, std::string name, DBSchemaStruct schema)
    : m_folder(std::move(folder)), m_path(JoinPath(m_folder, name)), m_schema(std::move(schema)) {}

CBaseDBConn::~CBaseDBConn() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CloseLocked();
}

bool CBaseDBConn::Init() {
    for (const std::string& statement : m_schema.create_statements) {
        if (!Execute(statement)) {
            return false;
        }
    }
    return true;
}

void CBaseDBConn::UnInit() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CloseLocked();
}

bool CBaseDBConn::DBUpdate() {
    bool allAdded = true;
    for (const DBAddedColumnStruct& added : m_schema.added_columns) {
        if (HasColumn(added.table, added.column)) {
            continue;
        }
        const std::string statement = "ALTER TABLE " + TableStore::QuoteIdentifier(added.table) + " ADD COLUMN " +
                                      TableStore::QuoteIdentifier(added.column) + " " + added.declaration;
        allAdded = Execute(statement) && allAdded;
    }
    return allAdded;
}

bool CBaseDBConn::Execute(const std::string& sql, TableStore::CSQLite3Recordset& rows) {
    return Run(sql, Params(), &rows);
}

bool CBaseDBConn::Execute(const std::string& sql) { return Run(sql, Params(), nullptr); }

bool CBaseDBConn::Execute(const std::string& sql, const Params& params, TableStore::CSQLite3Recordset& rows) {
    return Run(sql, params, &rows);
}

bool CBaseDBConn::Execute(const std::string& sql, const Params& params) { return Run(sql, params, nullptr); }

bool CBaseDBConn::Begin() { return Execute("BEGIN"); }

bool CBaseDBConn::Commit() { return Execute("COMMIT"); }

bool CBaseDBConn::Rollback() { return Execute("ROLLBACK"); }

bool CBaseDBConn::HasColumn(const std::string& table, const std::string& column) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return EnsureReadyLocked() && m_db.HasColumn(table, column);
}

bool CBaseDBConn::IsOpen() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_db.IsOpen();
}

bool CBaseDBConn::Run(const std::string& sql, const Params& params, TableStore::CSQLite3Recordset* rows) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!EnsureReadyLocked()) {
        if (rows != nullptr) {
            rows->Reset({});
        }
        return false;
    }
    if (!m_db.Execute(sql, params, rows)) {
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "statement failed: %s", m_db.GetLastErrorMessage().c_str());
        return false;
    }
    return true;
}

bool CBaseDBConn::EnsureReadyLocked() {
    if (m_state != State::kClosed) {
        return true;  // ready, or a statement of Init / DBUpdate on this thread
    }
    if (m_path.empty()) {
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "no data folder for the database");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);  // an existing folder is no error
    if (!m_db.Open(m_path)) {
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "cannot open database %s: %s", m_path.c_str(),
                 m_db.GetLastErrorMessage().c_str());
        return false;
    }
    m_state = State::kInitialising;
    if (!Init()) {
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "database %s: Init failed", m_path.c_str());
        CloseLocked();
        return false;
    }
    if (!DBUpdate()) {
        // The older table stays usable: readers look missing columns up by name.
        WREN_LOG(Error, Wren::Base::LoggerName::kKeystone, "database %s: DBUpdate failed", m_path.c_str());
    }
    if (m_state == State::kInitialising) {  // Init or DBUpdate may have closed it
        m_state = State::kReady;
    }
    return m_state == State::kReady;
}

void CBaseDBConn::CloseLocked() {
    m_db.Close();
    m_state = State::kClosed;
}

}  // namespace Keystone
