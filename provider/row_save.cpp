/*
 * Copies the columns of one table row into the matching CAN library record, with a GetValue
 * overload for each row type and form. Texts pass through the row's GetSigbaseString together with
 * the column number their status belongs to; the names of control units, nodes and environment
 * variables are first turned into identifiers, and comments first lose their carriage returns in
 * lfText. Codes are checked or translated before they are stored. A code rejected through
 * outOfRange marks its column on the row, and the remaining fields are still written.
 */
#include "provider/row_save.h"

#include "provider/error_records.h"
#include "provider/row_helpers.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/write_manager.h"

#include <cstring>
#include <vector>

namespace provider {

using namespace platform::oledb;

namespace {

// Comments and line-broken texts pass a buffer large enough for any column text without its CRs.
constexpr std::size_t kLfBuffer = 2050;

// ASCII ranges only, independent of the locale: an accented letter or any byte above 127 is not a
// letter here, so MakeIdentifier replaces or drops it.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A code the record cannot take: the record keeps its field, the row reports the column.
template <class Row>
void outOfRange(Row& row, ULONG column, std::int32_t code, const char* field, const char* method)
{
    row.SetColStatus(column, DBSTATUS_E_CANTCONVERTVALUE);
    // __FILE__ and __LINE__ give this helper's position for every caller, so method is what tells
    // the reader of the record which GetValue rejected the code.
    AddProviderErrorRecord(__FILE__, __LINE__, method, platform::com::IID_NULL, platform::com::E_FAIL, 21,
        { ErrorParameter(code), ErrorParameter(field) });
}

// A row text without its carriage returns, for a setter that copies it.
template <class Row> std::string lfText(Row& row, const char* text, ULONG column)
{
    // The buffer ends with this call; returning a std::string copies the text out of it first.
    char buffer[kLfBuffer];
    row.GetSigbaseString(buffer, text, sizeof buffer, column, kTextLf);
    return buffer;
}

// A library heap copy of a row text without its carriage returns.
template <class Row> char* heapLfText(Row& row, const char* text, ULONG column)
{
    const std::string copy = lfText(row, text, column);
    // One byte more than the text, for the terminator. The block comes from the library heap
    // because the record that receives it releases it with sig_db_mfree. A failed allocation gives
    // null, which the caller stores as it is.
    auto* block = static_cast<char*>(sig_db_malloc(copy.size() + 1));
    if (block)
        std::memcpy(block, copy.c_str(), copy.size() + 1);
    return block;
}

// Must list the same formats for which MakeCanId sets bit 31; a format added to only one of the
// two would let a negative identifier through or reject one needlessly.
bool setsBit31(std::int32_t format)
{
    switch (format) {
    case 1:
    case 3:
    case 5:
    case 8:
    case 9:
    case 15:
        return true;
    default:
        return false;
    }
}

} // namespace

// Two phases, switched by kept: before the first letter or underscore of the source, each
// character gives one "_"; afterwards unfit characters vanish. "12 ab-c1" becomes "___abc1": three
// placeholders, then "-" is left out and the digit stays.
void MakeIdentifier(char* destination, const char* source, std::size_t size)
{
    // Without this, the terminator below would be written into a buffer of no bytes.
    if (size == 0)
        return;
    std::size_t n = 0;
    bool kept = false;
    // A null source counts as empty text. n + 1 < size keeps one byte free for the terminator.
    for (const char* in = source ? source : ""; *in && n + 1 < size; ++in) {
        const char c = *in;
        if (isLetter(c) || c == '_' || (kept && isDigit(c))) {
            destination[n++] = c;
            kept = true;
        } else if (!kept) {
            // kept stays false here, so a digit after a placeholder is still replaced; an
            // underscore from the source itself does set it, and "_1" stays "_1".
            destination[n++] = '_';
        }
    }
    destination[n] = '\0';
}

// Names longer than 255 characters are cut by the local buffer.
std::string MakeIdentifier(const char* source)
{
    char buffer[256];
    MakeIdentifier(buffer, source, sizeof buffer);
    return buffer;
}

std::uint32_t MakeCanId(std::int32_t id, std::int32_t format)
{
    const auto word = static_cast<std::uint32_t>(id);
    switch (format) {
    case 1:
    case 3:
    case 5:
    case 9:
    case 15:
        return word | 0x80000000u;
    case 8:
        // The mask drops bits 18 and up before the shift, so they cannot reach bit 31. Id 5 gives
        // 5 << 13 = 0xA000, and with bit 31 the word 0x8000A000.
        return 0x80000000u | ((word & 0x3FFFFu) << 13);
    default:
        return word;
    }
}

// Codes not listed, not just one particular code, end up as kObjDatabase, so an unknown object
// type is not reported.
sig_db_obj_t ObjectTypeToKind(std::int32_t objectType, bool compatible)
{
    switch (objectType) {
    case 3:
    case 4:
    case 5:
    case 6:
        return kObjNode;
    case 7:
        return compatible ? kObjSignal : kRelNodeRxSig;
    case 8:
        return kObjMessage;
    case 9:
    case 10:
    case 33:
    case 34:
        return kObjSignal;
    case 20:
        return kObjEnvVar;
    case 21:
        return compatible ? kObjEnvVar : kRelNodeEnvVar;
    case 32:
        return kObjSigType;
    case 35:
        return compatible ? kObjMessage : kRelNodeTxMsg;
    default:
        return kObjDatabase;
    }
}

char* GetValue(VSigbaseTableRowNetwork& row, char* nameField)
{
    row.GetSigbaseString(nameField, row.mName, kSigDbNameMax, 2, kTextPlain);
    return nameField;
}

// Changes no record directly: the manager is told which database the comment belongs to by dbName.
void GetValue(VSigbaseTableRowNetwork& row, SigbaseWriteManager& manager, const char* dbName)
{
    manager.SetDatabaseComment(lfText(row, row.mComment, 3).c_str(), dbName);
}

symblk& GetValue(VSigbaseTableRowControlUnit& row, SigbaseWriteManager&, symblk& node)
{
    // The temporary string lives until the end of this statement, which is enough for a setter
    // that copies it.
    SigbaseWriteManager::SetName(node, MakeIdentifier(row.mName).c_str());
    SigbaseWriteManager::SetComment(node, lfText(row, row.mComment, 3).c_str());
    return node;
}

symblk& GetValue(VSigbaseTableRowNode& row, SigbaseWriteManager&, symblk& node)
{
    SigbaseWriteManager::SetName(node, MakeIdentifier(row.mName).c_str());
    // The comment is column 4 in this table but 3 for control units; the number decides which
    // column a text problem is reported on.
    SigbaseWriteManager::SetComment(node, lfText(row, row.mComment, 4).c_str());
    return node;
}

env_var_blk& GetValue(VSigbaseTableRowEnvVar& row, SigbaseWriteManager&, env_var_blk& envVar)
{
    static constexpr char method[] = "VSigbaseTableRowEnvVar::GetValue(...)";
    SigbaseWriteManager::SetName(envVar, MakeIdentifier(row.mName).c_str());
    row.GetSigbaseString(envVar.unit, row.mUnit, kSigDbNameMax, 4, kTextPlain);
    SigbaseWriteManager::SetComment(envVar, lfText(row, row.mComment, 10).c_str());
    // An invalid type leaves envVar.type as it was, and the limits, start value and access below
    // are still written.
    if (row.mType >= 0 && row.mType <= 3)
        envVar.type = row.mType;
    else
        outOfRange(row, 3, row.mType, "mType", method);
    envVar.min = row.mMinimum;
    envVar.max = row.mMaximum;
    envVar.initial = row.mStartupValue;
    envVar.data_size = static_cast<std::uint32_t>(row.mSize);
    if (row.mAccess >= 0 && row.mAccess <= 3)
        envVar.access_type = static_cast<std::uint32_t>(row.mAccess);
    else
        outOfRange(row, 9, row.mAccess, "mAccess", method);
    return envVar;
}

msgblk& GetValue(VSigbaseTableRowMessage& row, SigbaseWriteManager&, symblk* transmitter, msgblk& message)
{
    // Unlike node names, the message name is passed on unchanged, without MakeIdentifier.
    SigbaseWriteManager::SetName(message, row.mName);
    SigbaseWriteManager::SetComment(message, lfText(row, row.mComment, 9).c_str());
    // An identifier word with bit 31 has no room for a negative identifier.
    if (row.mMessageId < 0 && setsBit31(row.mMessageFormat))
        outOfRange(row, 3, row.mMessageId, "mId", "VSigbaseTableRowMessage::GetValue(...)");
    else
        message.id = MakeCanId(row.mMessageId, row.mMessageFormat);
    message.dlc = static_cast<std::uint16_t>(row.mDlc);
    // Stores the pointer, not a copy, so the transmitter's record must outlive its use through the
    // message. Null means no transmitter.
    message.station = transmitter;
    return message;
}

sigblk& GetValue(VSigbaseTableRowSignal& row, SigbaseWriteManager&, std::int32_t startBit,
    std::int32_t multiplexor, std::int32_t multiplexed, std::uint32_t multiplexorValue, sigblk& signal)
{
    SigbaseWriteManager::SetName(signal, row.mName);
    row.GetSigbaseString(signal.unit, row.mUnit, kSigDbNameMax, 11, kTextPlain);
    SigbaseWriteManager::SetComment(signal, lfText(row, row.mComment, 12).c_str());
    signal.start_bit = static_cast<std::uint16_t>(startBit);
    signal.length = static_cast<std::uint16_t>(row.mBitsize);
    // Clears the byte order flag, then puts in the lowest bit of mByteorder, which requires the
    // flag to be bit 0. Other flags survive.
    signal.flags = static_cast<std::uint16_t>((signal.flags & ~kSigFlagMotorola) | (row.mByteorder & 1));
    // Code 0 is a signed integer and 1 an unsigned one; both floating-point forms carry the signed
    // flag too. An unknown code leaves value type and signed flag untouched.
    switch (row.mValuetype) {
    case 0:
    case 1:
        signal.value_type = kSigValueInteger;
        if (row.mValuetype == 0)
            signal.flags |= kSigFlagSigned;
        else
            signal.flags &= static_cast<std::uint16_t>(~kSigFlagSigned);
        break;
    case 2:
        signal.value_type = kSigValueFloat;
        signal.flags |= kSigFlagSigned;
        break;
    case 3:
        signal.value_type = kSigValueDouble;
        signal.flags |= kSigFlagSigned;
        break;
    default:
        outOfRange(row, 5, row.mValuetype, "mValueType", "VSigbaseTableRowSignal::GetValue(...)");
        break;
    }
    // Only the lowest bit of multiplexor counts, whereas any non-zero multiplexed asks for a
    // range.
    if (multiplexor & 1)
        signal.flags |= kSigFlagMultiplexor;
    else
        signal.flags &= static_cast<std::uint16_t>(~kSigFlagMultiplexor);
    if (multiplexed != 0) {
        // The new range is created before the old list is released, so a failed allocation leaves
        // the signal with its previous ranges. A multiplexorValue of 5 gives the single range
        // 5..5.
        muxor_val_range* range = sig_db_create_muxor_value_range();
        if (range) {
            range->first = multiplexorValue;
            range->last = multiplexorValue;
            range->next = nullptr;
            sig_db_free_muxor_val_range_list(signal.mux_ranges);
            signal.mux_ranges = range;
        }
    }
    signal.factor = row.mFormulaFactor;
    signal.offset = row.mFormulaOffset;
    signal.min = row.mMinimum;
    signal.max = row.mMaximum;
    return signal;
}

char* GetValue(VSigbaseTableRowSignal& row, char* nameField)
{
    row.GetSigbaseString(nameField, row.mName, kSigDbNameMax, 2, kTextPlain);
    return nameField;
}

attr_def& GetValue(VSigbaseTableRowAttrDef& row, attr_def& definition, bool compatible)
{
    row.GetSigbaseString(definition.name, row.mName, kSigDbNameMax, 2, kTextPlain);
    definition.obj = ObjectTypeToKind(row.mObjecttype, compatible);
    switch (row.mValuetype) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // Codes 0 to 4 are cast directly, so they must agree with the numbering of sig_db_data_t;
        // only 5 needs a translation.
        definition.dtyp = static_cast<sig_db_data_t>(row.mValuetype);
        break;
    case 5:
        definition.dtyp = kDtypString;
        break;
    default:
        // Name and object kind are already written at this point; limits, default and enumeration
        // texts keep their old content.
        definition.dtyp = static_cast<sig_db_data_t>(-1);
        return definition;
    }
    // Branches on the translated type rather than the row's code, so code 5 takes the string path.
    switch (definition.dtyp) {
    case kDtypString:
        sig_db_mfree(definition.default_value.text);
        definition.default_value.text = heapLfText(row, row.mDefaultString, 9);
        break;
    case kDtypEnum: {
        sig_db_mfree(definition.enum_values);
        definition.enum_values = heapLfText(row, row.mEnumvalues, 7);
        // name may point into this vector, so it has to live until heapLfText has copied the text.
        std::vector<std::string> names;
        SplitEnumValues(row.mEnumvalues, names);
        const double position = row.mDefaultNumber;
        const char* name = "";
        // The fraction is dropped: with the names Off and On, 1.9 selects On. A negative position,
        // 2 or more, or NaN fails the test and gives an empty default.
        if (position >= 0 && position < static_cast<double>(names.size()))
            name = names[static_cast<std::size_t>(position)].c_str();
        sig_db_mfree(definition.default_value.text);
        definition.default_value.text = heapLfText(row, name, 8);
        break;
    }
    default:
        definition.min = row.mMinimum;
        definition.max = row.mMaximum;
        definition.default_value.number = row.mDefaultNumber;
        break;
    }
    return definition;
}

valtable& GetValue(VSigbaseTableRowValueTable& row, valtable& table)
{
    row.GetSigbaseString(table.name, row.mName, kSigDbNameMax, 2, kTextPlain);
    return table;
}

val& GetValue(VSigbaseTableRowValueDescription& row, SigbaseWriteManager&, val& entry)
{
    // The value travels with its text in one call, so both parts of the entry are set together.
    SigbaseWriteManager::SetValueDescription(entry, row.mValueDescription, row.mValue);
    return entry;
}

char* GetValue(VSigbaseTableRowGroup& row, char* nameField)
{
    row.GetSigbaseString(nameField, row.mName, kSigDbNameMax, 2, kTextPlain);
    return nameField;
}

} // namespace provider
