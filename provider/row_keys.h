// How a row of a table is found in the session's list: object tables by DB_ID, relation tables by
// their key columns; the removal and replacement of the first matching entry.
#pragma once

#include "provider/table_rows.h"

#include <cstring>
#include <list>
#include <string>
#include <tuple>

namespace provider {

inline auto SessionRowKey(const VSigbaseTableRowNetwork& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowControlUnit& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowEnvVar& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowNode& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowMessage& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowSignal& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowAttrDef& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowGroup& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowValueTable& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowGatewaySignal& r)
{
    return std::tuple(r.mDbId);
}
inline auto SessionRowKey(const VSigbaseTableRowMessageSignal& r)
{
    return std::tuple(r.mMessage, r.mSignal);
}
inline auto SessionRowKey(const VSigbaseTableRowNetworkNode& r)
{
    return std::tuple(r.mNetwork, r.mNode);
}
inline auto SessionRowKey(const VSigbaseTableRowControlUnitNode& r)
{
    return std::tuple(r.mEcu, r.mNode);
}
inline auto SessionRowKey(const VSigbaseTableRowControlUnitEnvVar& r)
{
    return std::tuple(r.mEcu, r.mEnvVar);
}
inline auto SessionRowKey(const VSigbaseTableRowNodeRxSignal& r)
{
    return std::tuple(r.mNode, r.mMessage, r.mSignal);
}
inline auto SessionRowKey(const VSigbaseTableRowNodeTxMessage& r)
{
    return std::tuple(r.mNode, r.mMessage);
}
inline auto SessionRowKey(const VSigbaseTableRowAttrValue& r)
{
    return std::tuple(r.mObjectId, r.mAttributeDefinition);
}
inline auto SessionRowKey(const VSigbaseTableRowAttrRelValue& r)
{
    return std::tuple(r.mObjectId, r.mAttributeDefinition, r.mOptObjectId1, r.mOptObjectId2);
}
inline auto SessionRowKey(const VSigbaseTableRowGroupObject& r)
{
    return std::tuple(r.mParentType, r.mParentDbId, r.mObjectType, r.mObjectDbId, r.mObjectDbId2);
}
inline auto SessionRowKey(const VSigbaseTableRowObjectValueTable& r)
{
    return std::tuple(r.mObjectType, r.mObjectDbId, r.mValuetable);
}
// A table may list a value twice: each such row is found by its text too.
inline auto SessionRowKey(const VSigbaseTableRowValueDescription& r)
{
    return std::tuple(r.mValuetable, r.mValue, std::string(r.mValueDescription, ::strnlen(r.mValueDescription, sizeof r.mValueDescription)));
}
inline auto SessionRowKey(const VSigbaseTableRowMultiplexExt& r)
{
    return std::tuple(r.mMessage, r.mSignal, r.mMultiplexorSignal);
}

/// Removes the first entry whose key equals row's; false (list unchanged) when none does.
template <class List, class Row> bool RemoveRowByKey(List& list, const Row& row)
{
    const auto key = SessionRowKey(row);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (SessionRowKey(*it) == key) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

/// Overwrites the first entry whose key equals oldRow's with newRow, statuses included; false (list
/// unchanged) when none does.
template <class List, class Row> bool ReplaceRowByKey(List& list, const Row& newRow, const Row& oldRow)
{
    const auto key = SessionRowKey(oldRow);
    for (Row& entry : list) {
        if (SessionRowKey(entry) == key) {
            entry = newRow;
            return true;
        }
    }
    return false;
}

} // namespace provider
