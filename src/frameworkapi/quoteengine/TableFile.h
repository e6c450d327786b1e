// Table files in the dBase III layout: update lists, ".hzb" base-data tables and the broker table.
#pragma once

#include "base/Bytes.h"
#include "base/Paths.h"

#include <array>

namespace tt {

/// A column.
struct TableField {
    std::string name;  ///< at most 10 characters
    char type = 'C';   ///< 'C' text, 'N' number, 'D' date
    int length = 0;
    int decimals = 0;
};

/// Reads a table row by row. Deleted rows are passed over.
class TT_API CVQFoxBase {
public:
    /// Takes a file's bytes and goes to the first row. False when they are no table.
    bool Open(Bytes bytes);
    void Close();

    const std::vector<TableField>& Fields() const { return m_fields; }
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    /// The current row's value without the blanks around it; empty for an unknown field.
    std::string_view Get_Field_Var(std::string_view name) const;
    std::string_view Get_Field_Var(std::size_t field) const;
    /// Moves by so many rows and returns the new row, or -1 (without moving) past either end.
    int Skip(int rows);

protected:
    Bytes m_bytes;

private:
    std::vector<TableField> m_fields;
    std::vector<std::size_t> m_fieldOffsets;
    std::vector<std::size_t> m_rows;
    int m_row = 0;
};

/// A table read from a file.
class TT_API CVQBDHBase : public CVQFoxBase {
public:
    bool OpenBDH(const Path& file);
    /// Two words that change whenever the content does.
    std::array<std::uint32_t, 2> Stamps() const;
};

/// The bytes of a table file. Each row has one text per field.
TT_API Bytes MakeTableFile(std::span<const TableField> fields, std::span<const std::vector<std::string>> rows);

}  // namespace tt
