// Positioning a table's rowset on an adapter's row before the row is written, and the copy of a group
// row into a group adapter.
#pragma once

#include "editor/adapters/group_ad.h"
#include "editor/database/session.h"

namespace editor {

/// Scans the adapter's table from the first row until the key columns of the table's row equal the
/// adapter's (value and status): S_OK with that row current, DB_S_ENDOFROWSET when no row has them,
/// or the failure that stopped the scan. E_UNEXPECTED for an adapter without a rowset.
template <typename Ad> platform::com::HRESULT SeekRow(const Ad& adapter)
{
    auto* rowset = adapter.GetRowset();
    if (!rowset)
        return platform::com::E_UNEXPECTED;
    return rowset->SeekRecord(adapter.GetRow());
}

/// Copies the group row's columns in order; a status above 15 raises the status assertion and the
/// columns after it are not copied.
template <int N> void AssignRow(VGroupAdRoot<N>& group, const VGroup& row)
{
    VGroup& target = group.GetRow();
    rows::CopyColumn(target.dbId, row.dbId);
    rows::CopyColumn(target.name, row.name);
    rows::CopyColumn(target.objectType, row.objectType);
    rows::CopyColumn(target.groupType, row.groupType);
    rows::CopyColumn(target.comment, row.comment);
}

} // namespace editor
