// Column maps of provider rowsets: one entry per column of a plain row record, and the IColumnsInfo
// answers built from a map.
#pragma once

#include "platform/oledb/types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::oledb {

/// One column of a row record: name, ordinal (from 1), flags, size (bytes; characters for WSTR), type,
/// precision, scale and the offset of its field in the record.
struct ProviderColumn
{
    const char16_t* name;
    ULONG ordinal;
    DBCOLUMNFLAGS flags;
    ULONG size;
    DBTYPE type;
    std::uint8_t precision;
    std::uint8_t scale;
    std::size_t offset;
};

/// The ordinal that MapColumnIDs gives an unknown column.
inline constexpr DBORDINAL DB_INVALIDCOLUMN = ~DBORDINAL(0);

/// IColumnsInfo::GetColumnInfo over a column map: ids of kind DBKIND_NAME; the names in one task
/// memory block. E_INVALIDARG for null out pointers, E_OUTOFMEMORY.
HRESULT GetColumnInfoOf(
    std::span<const ProviderColumn> columns, DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names);
/// IColumnsInfo::MapColumnIDs over a column map: ids of a name kind matched exactly by name.
HRESULT MapColumnIDsOf(
    std::span<const ProviderColumn> columns, DBORDINAL count, const DBID ids[], DBORDINAL ordinals[]);

/// The byte length of a column's value in a record (text up to its terminator).
DBLENGTH ColumnValueLength(const ProviderColumn& column, const void* field);

} // namespace platform::oledb
