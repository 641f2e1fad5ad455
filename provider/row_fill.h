// Filling table rows from the CAN library's records (the rows' SetValue operations). Texts go in
// through the bounded text transfer; cut texts and codes a column does not know are reported per
// column (status and error record) and never stop the fill.
#pragma once

#include "provider/table_rows.h"

#include "zorov/core/records.h"

class SigbaseWriteManager;

namespace provider {

/// The process-wide network row: DB_ID -1 and the initial texts until the first load fills it. The
/// message rows read its protocol kind.
VSigbaseTableRowNetwork& GetCurrentNetworkRow();

/// Name (database name, 32 characters), Comment, and Protocol, Baudrate and the protocol kind from the
/// network attributes BusType, J1939PGN, IsNMEA, ProtocolType and UseQbParameterIDs.
VSigbaseTableRowNetwork& SetValue(
    VSigbaseTableRowNetwork& row, std::int32_t dbId, SigbaseWriteManager& manager, const char* dbName);
VSigbaseTableRowControlUnit& SetValue(
    VSigbaseTableRowControlUnit& row, std::int32_t dbId, const symblk& node);
VSigbaseTableRowNode& SetValue(VSigbaseTableRowNode& row, std::int32_t dbId, const symblk& node);
VSigbaseTableRowEnvVar& SetValue(VSigbaseTableRowEnvVar& row, std::int32_t dbId, const env_var_blk& envVar);
/// The Message_Format a message of a network of the protocol kind reads as without a frame format of
/// its own.
std::int32_t MessageFormatOfNetwork(std::int32_t kind, bool extended);
/// Message_Format and Message_ID follow the protocol kind of GetCurrentNetworkRow().
VSigbaseTableRowMessage& SetValue(
    VSigbaseTableRowMessage& row, std::int32_t dbId, const msgblk& message, std::int32_t senderDbId);
VSigbaseTableRowSignal& SetValue(VSigbaseTableRowSignal& row, std::int32_t dbId, const sigblk& signal);
VSigbaseTableRowSignal& SetValue(VSigbaseTableRowSignal& row, std::int32_t dbId, const sigtype& signalType);
VSigbaseTableRowAttrDef& SetValue(
    VSigbaseTableRowAttrDef& row, std::int32_t dbId, const attr_def& definition);
VSigbaseTableRowAttrValue& SetValue(
    VSigbaseTableRowAttrValue& row, const attr& value, std::int32_t definitionDbId, std::int32_t objectDbId);
VSigbaseTableRowAttrRelValue& SetValue(VSigbaseTableRowAttrRelValue& row, std::int32_t nodeDbId,
    std::int32_t definitionDbId, const attr& value, std::int32_t firstDbId, std::int32_t secondDbId,
    std::int32_t relation);
VSigbaseTableRowGroup& SetValue(VSigbaseTableRowGroup& row, std::int32_t dbId, const siggroupblk& group);
/// Member form: the group contains a signal of a message. The optional reference and value columns
/// (6 to 8) are null in both forms.
VSigbaseTableRowGroupObject& SetValue(VSigbaseTableRowGroupObject& row, const VSigbaseTableRowGroup& group,
    const VSigbaseTableRowMessage& message, std::int32_t signalDbId);
/// Container form: the message contains the group.
VSigbaseTableRowGroupObject& SetValue(VSigbaseTableRowGroupObject& row,
    const VSigbaseTableRowMessage& message, const VSigbaseTableRowGroup& group);
VSigbaseTableRowObjectValueTable& SetValue(VSigbaseTableRowObjectValueTable& row, std::int32_t objectType,
    std::int32_t objectDbId, std::int32_t valueTableDbId);
VSigbaseTableRowValueTable& SetValue(
    VSigbaseTableRowValueTable& row, std::int32_t dbId, const char* name, const char* comment);
VSigbaseTableRowValueDescription& SetValue(
    VSigbaseTableRowValueDescription& row, std::int32_t valueTableDbId, const val& entry);

} // namespace provider
