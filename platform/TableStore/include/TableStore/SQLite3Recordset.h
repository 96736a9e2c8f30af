#pragma once
// CSQLite3Recordset: the rows a SELECT produced, held in memory, with a
// cursor on the current row.
//
// After a statement fills it, the cursor is on the first row; IsEOF() tells
// that there is no current row (the result was empty, or MoveNext went past
// the last). Columns are read by 0-based position; GetFieldIndex turns a
// column name into its position, or -1 when the result has no such column.
// Reads of a missing row or column, or of NULL, give "" / 0.
//
// GetString returns a text whole, embedded NUL bytes included. GetInt
// returns the low 32 bits of the stored integer, so a column written from a
// 32-bit id reads back as the same bits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TableStore {

class CSQLite3Recordset {
public:
    // One cell as the database returned it.
    struct Cell {
        bool is_null = true;
        std::int64_t integer = 0;  // the value read as an integer
        double real = 0.0;         // the value read as a real
        std::string text;          // the value read as text
    };
    using Row = std::vector<Cell>;

    CSQLite3Recordset() = default;

    // ---- Reading ----------------------------------------------------------
    bool IsEOF() const { return m_current >= m_rows.size(); }
    bool HasRow() const { return !IsEOF(); }
    // Moves to the next row; true when there is one.
    bool MoveNext();
    void MoveFirst() { m_current = 0; }

    std::size_t GetRowCount() const { return m_rows.size(); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Position of the first column of this name (compared exactly), or -1.
    int GetFieldIndex(const std::string& name) const;
    std::string GetFieldName(int column) const;

    bool IsNull(int column) const;
    std::string GetString(int column) const;
    int GetInt(int column) const;
    std::int64_t GetInt64(int column) const;
    double GetDouble(int column) const;

    // ---- Filling (by the statement that runs the SELECT) -----------------
    // Empties the set and names its columns.
    void Reset(std::vector<std::string> columnNames);
    // Appends one row; missing cells read as NULL, extra ones are dropped.
    void AppendRow(Row row);

private:
    const Cell* CurrentCell(int column) const;

    std::vector<std::string> m_columns;
    std::vector<Row> m_rows;
    std::size_t m_current = 0;
};

}  // namespace TableStore
