#include "TableStore/SQLite3Recordset.h"

#include <utility>

namespace TableStore {

bool CSQLite3Recordset::MoveNext() {
    if (m_current < m_rows.size()) {
        ++m_current;
    }
    return !IsEOF();
}

int CSQLite3Recordset::GetFieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CSQLite3Recordset::GetFieldName(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= m_columns.size()) {
        return std::string();
    }
    return m_columns[static_cast<std::size_t>(column)];
}

bool CSQLite3Recordset::IsNull(int column) const {
    const Cell* cell = CurrentCell(column);
    return cell == nullptr || cell->is_null;
}

std::string CSQLite3Recordset::GetString(int column) const {
    const Cell* cell = CurrentCell(column);
    return cell == nullptr ? std::string() : cell->text;
}

int CSQLite3Recordset::GetInt(int column) const { return static_cast<int>(GetInt64(column)); }

std::int64_t CSQLite3Recordset::GetInt64(int column) const {
    const Cell* cell = CurrentCell(column);
    return cell == nullptr ? 0 : cell->integer;
}

double CSQLite3Recordset::GetDouble(int column) const {
    const Cell* cell = CurrentCell(column);
    return cell == nullptr ? 0.0 : cell->real;
}

void CSQLite3Recordset::Reset(std::vector<std::string> columnNames) {
    m_columns = std::move(columnNames);
    m_rows.clear();
    m_current = 0;
}

void CSQLite3Recordset::AppendRow(Row row) {
    row.resize(m_columns.size());
    m_rows.push_back(std::move(row));
}

const CSQLite3Recordset::Cell* CSQLite3Recordset::CurrentCell(int column) const {
    if (IsEOF() || column < 0 || static_cast<std::size_t>(column) >= m_columns.size()) {
        return nullptr;
    }
    return &m_rows[m_current][static_cast<std::size_t>(column)];
}

}  // namespace TableStore
