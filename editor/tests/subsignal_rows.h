// Packet signals for the test provider: a sub-signal is a row of the group-object table whose parent
// and object are both signals, the bit offset in the value column. Put the rows into
// TestTableContent::groupObjects (which then stands in for the file's own group objects).
#pragma once

#include "editor/data/row_records.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace editor::testing {

/// The row that makes the signal member (its DB_ID) a sub-signal of packet at the bit offset.
inline VGroupObject SubsignalRow(DB_ID packet, DB_ID member, int offset)
{
    constexpr int kSignalType = 10;
    VGroupObject row;
    row.parentType = { kSignalType, DBSTATUS_S_OK };
    row.parentDbId = { packet, DBSTATUS_S_OK };
    row.objectType = { kSignalType, DBSTATUS_S_OK };
    row.objectDbId = { member, DBSTATUS_S_OK };
    row.objectDbId2 = { 0, DBSTATUS_S_OK };
    row.optObjectRef1 = { 0, DBSTATUS_S_OK };
    row.optObjectRef2 = { 0, DBSTATUS_S_OK };
    row.optObjectValue = { offset, DBSTATUS_S_OK };
    return row;
}

/// The rows of one packet: each member with its offset.
inline std::vector<VGroupObject> SubsignalRows(DB_ID packet, std::initializer_list<std::pair<DB_ID, int>> members)
{
    std::vector<VGroupObject> rows;
    for (const auto& member : members)
        rows.push_back(SubsignalRow(packet, member.first, member.second));
    return rows;
}

} // namespace editor::testing
