// Consumer values into row columns: the type pairs a column takes, the conversion, and the error
// records that name the column, the table and both types.
#pragma once

#include "platform/oledb/types.h"

namespace provider {

/// Stores one value of sourceType into a column of columnType and columnSize (bytes; a text column's
/// buffer with its terminator). columnName and tableName go into the error records. See
/// VSigbaseTableRowBase::TransferData.
platform::com::HRESULT TransferColumnValue(const char16_t* tableName, const char16_t* columnName,
    platform::oledb::DBTYPE sourceType, const void* source, platform::oledb::DBTYPE columnType,
    platform::oledb::ULONG columnSize, void* destination, platform::oledb::DBSTATUS& status);

/// The wide-text-to-long reading of the C runtime: blanks, an optional sign, decimal digits; a 32-bit
/// value, clamped at the ends of the range; 0 when no digit follows.
std::int32_t WideTextToLong(const char16_t* text);
/// As WideTextToLong, unsigned: a minus sign negates the value modulo 2^32, overflow gives 4294967295.
std::uint32_t WideTextToUnsignedLong(const char16_t* text);
/// The wide-text-to-double reading in the C locale; 0.0 when the text starts with no number.
double WideTextToDouble(const char16_t* text);

} // namespace provider
