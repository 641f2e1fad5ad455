// Writing table rows back into the CAN library's records (the rows' GetValue operations). Texts go
// out through the bounded text transfer: plain copies are cut to their field (status truncated and an
// error record), comments and line-broken texts lose their carriage returns and are never cut. A code
// a record cannot take leaves the record's field as it was and is reported on the row.
#pragma once

#include "provider/table_rows.h"

#include "zorov/core/records.h"

#include <cstdint>
#include <string>

class SigbaseWriteManager;

namespace provider {

/// A name as an identifier, at most size - 1 characters: letters, digits and "_" are kept; until the
/// first character is kept, every digit and every other character becomes "_"; after that, other
/// characters are left out.
void MakeIdentifier(char* destination, const char* source, std::size_t size);
std::string MakeIdentifier(const char* source);

/// The identifier word of a message: formats 1, 3, 5, 9 and 15 set bit 31; format 8 puts bits 0 to 17
/// of id into bits 13 to 30 and sets bit 31; other formats keep id. id must not be negative.
std::uint32_t MakeCanId(std::int32_t id, std::int32_t format);

/// The library object kind of an Objecttype code (compatible: the relation kinds 7, 21 and 35 become
/// the signal, environment variable and message kinds).
sig_db_obj_t ObjectTypeToKind(std::int32_t objectType, bool compatible);

/// Name form: Name (at most 32 characters) into a 33-byte name field.
char* GetValue(VSigbaseTableRowNetwork& row, char* nameField);
/// Comment form: Comment, without carriage returns, as the database comment of dbName.
void GetValue(VSigbaseTableRowNetwork& row, SigbaseWriteManager& manager, const char* dbName);
/// Name (as an identifier) and Comment.
symblk& GetValue(VSigbaseTableRowControlUnit& row, SigbaseWriteManager& manager, symblk& node);
symblk& GetValue(VSigbaseTableRowNode& row, SigbaseWriteManager& manager, symblk& node);
/// Name (as an identifier), Unit, Comment, Type and Access (0 to 3, else reported as "mType" or
/// "mAccess"), Minimum, Maximum, Startup_Value and Size.
env_var_blk& GetValue(VSigbaseTableRowEnvVar& row, SigbaseWriteManager& manager, env_var_blk& envVar);
/// Name, Comment, the identifier word of Message_ID and Message_Format, DLC and the transmitter (none
/// allowed). A negative Message_ID with a format that sets bit 31 is reported as "mId".
msgblk& GetValue(
    VSigbaseTableRowMessage& row, SigbaseWriteManager& manager, symblk* transmitter, msgblk& message);
/// Name, Unit, Comment, the given start bit, Bitsize, Byteorder, Valuetype (0 to 3, else reported as
/// "mValueType"), the multiplexor bit from multiplexor and, when multiplexed is not 0, one value range
/// multiplexorValue..multiplexorValue; Formula_Factor, Formula_Offset, Minimum, Maximum.
sigblk& GetValue(VSigbaseTableRowSignal& row, SigbaseWriteManager& manager, std::int32_t startBit,
    std::int32_t multiplexor, std::int32_t multiplexed, std::uint32_t multiplexorValue, sigblk& signal);
/// Name form: Name (at most 32 characters) into a 33-byte name field (signal group names).
char* GetValue(VSigbaseTableRowSignal& row, char* nameField);
/// Name, object kind (ObjectTypeToKind), value type (5 is STRING; another code gives -1 and nothing
/// more) and by value type the limits and default, the default text or the enumeration texts and the
/// name at position Default_Number. Texts of the definition come from the library heap; texts it held
/// before are released.
attr_def& GetValue(VSigbaseTableRowAttrDef& row, attr_def& definition, bool compatible);
/// Name (at most 32 characters) into the value table.
valtable& GetValue(VSigbaseTableRowValueTable& row, valtable& table);
/// Value and Value_Description into the entry.
val& GetValue(VSigbaseTableRowValueDescription& row, SigbaseWriteManager& manager, val& entry);
/// Name (at most 32 characters) into a signal group's 33-byte name field.
char* GetValue(VSigbaseTableRowGroup& row, char* nameField);

} // namespace provider
