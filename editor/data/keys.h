// Row keys and column statuses of the editor's table rows.
#pragma once

#include <cstdint>

namespace editor {

using DB_ID = std::int32_t;
using DBSTATUS = std::uint32_t;

/// The column statuses that occur in the editor's rows.
enum : DBSTATUS {
    DBSTATUS_S_OK = 0,
    DBSTATUS_S_ISNULL = 3,
    DBSTATUS_S_IGNORE = 15,
};

/// A row key: the object's number and the status of the key column.
struct VSgbKey
{
    DB_ID id = 0;
    DBSTATUS status = DBSTATUS_S_ISNULL;

    bool operator==(const VSgbKey&) const = default;
};

/// {0, 3}: what an adapter without a row answers for its keys.
const VSgbKey& NullKey();
/// {-1, 0}: the second and third key of an entity.
const VSgbKey& NoKey();

/// Raises the assertion "a_Status <= DBSTATUS_S_IGNORE"; never returns.
[[noreturn]] void ColumnStatusValueFailed();
/// Raises the assertion "a_Status <= DBSTATUS_S_IGNORE" for a status above 15 (inline: every column of
/// every row copied is checked).
inline void CheckColumnStatusValue(DBSTATUS status)
{
    if (status > DBSTATUS_S_IGNORE) [[unlikely]]
        ColumnStatusValueFailed();
}

} // namespace editor
