// Column buffers: the fixed-size layout of each row that is bound to the provider's rowset, and the
// transfer between a row record and its buffer. Text buffers are as long as the provider's columns;
// a longer text is cut to the buffer's size minus one byte and zero-terminated.
#pragma once

#include "editor/data/row_records.h"

#include <algorithm>
#include <cstring>

namespace editor {

/// A text column of N bytes (terminator included) and its status.
template <std::size_t N> struct VTextBuffer
{
    // Zeroed, so a buffer not yet filled reads back as an empty text with the null status.
    char text[N] = {};
    DBSTATUS status = DBSTATUS_S_ISNULL;
};

namespace buffers {

// Keys and plain columns have the same type in record and buffer, so this overload and the next
// serve both directions; only texts need a pair.
inline void Put(VSgbKey& dst, const VSgbKey& src)
{
    rows::CopyColumn(dst, src);
}
template <typename T> void Put(VColumn<T>& dst, const VColumn<T>& src)
{
    rows::CopyColumn(dst, src);
}
// Record to buffer. The status is copied as it is even when the text was cut, and bytes after the
// terminator keep what an earlier, longer text left there. The text is written before the status
// is checked, so a status above 15 raises the assertion with the new text already in place.
template <std::size_t N> void Put(VTextBuffer<N>& dst, const VTextColumn& src)
{
    // One byte is kept for the terminator: with N = 257 a text of 300 bytes gives n = 256 and the
    // zero goes to text[256]; a text of 5 bytes puts it at text[5].
    const std::size_t n = std::min(src.value.size(), N - 1);
    std::memcpy(dst.text, src.value.data(), n);
    dst.text[n] = '\0';
    CheckColumnStatusValue(src.status);
    dst.status = src.status;
}
template <std::size_t N> void Put(VTextColumn& dst, const VTextBuffer<N>& src)
{
    // strnlen stops at the first zero byte or after N bytes, so a buffer filled to the end without
    // a terminator gives N bytes instead of a read past the array.
    dst.value.assign(src.text, strnlen(src.text, N));
    CheckColumnStatusValue(src.status);
    dst.status = src.status;
}

// The comma fold runs Put from the first column to the last, choosing the overload by the two
// column types. When a status check fails, the columns before it are already copied. A new
// overload has to stand above this template: VTextBuffer and VSgbKey live in editor, so
// argument-dependent lookup would not search buffers for a later one.
template <typename Dst, typename Src, std::size_t... I>
void PutAll(Dst dst, const Src& src, std::index_sequence<I...>)
{
    (Put(std::get<I>(dst), std::get<I>(src)), ...);
}

} // namespace buffers

/// Copies the record into the buffer, column by column.
template <typename Buffer, typename Record> void ToColumns(Buffer& buffer, const Record& record)
{
    // A tuple of references made by std::tie: passing it by value copies the references, so the
    // writes reach the buffer itself.
    auto dst = buffer.Columns();
    // The target's tuple sets the count. A record tuple with fewer columns does not compile; one
    // with more has its surplus skipped.
    buffers::PutAll(dst, record.Columns(), std::make_index_sequence<std::tuple_size_v<decltype(dst)>>());
}

/// Copies the buffer into the record, column by column.
template <typename Record, typename Buffer> void FromColumns(Record& record, const Buffer& buffer)
{
    auto dst = record.Columns();
    // Here the record's tuple sets the count, so a buffer used in both directions needs exactly as
    // many columns as its record.
    buffers::PutAll(dst, buffer.Columns(), std::make_index_sequence<std::tuple_size_v<decltype(dst)>>());
}

using VNameBuffer = VTextBuffer<257>;
using VCommentBuffer = VTextBuffer<1025>;
using VShortTextBuffer = VTextBuffer<257>;

// Columns pair up with the record's by their position in the Columns() tuple, not by name. This
// holds for each buffer below.
struct VSignalColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn bitsize, byteorder, valuetype;
    VNumberColumn initialValue, factor, offset, minimum, maximum;
    VShortTextBuffer unit;
    VCommentBuffer comment;
    auto Columns()
    {
        return std::tie(dbId, name, bitsize, byteorder, valuetype, initialValue, factor, offset, minimum,
            maximum, unit, comment);
    }
    // Yields references to const, for reading the buffer into a record. Both overloads need the
    // same order: with minimum and maximum swapped in one of them the code still compiles, both
    // being number columns, and a round trip exchanges the values.
    auto Columns() const
    {
        return std::tie(dbId, name, bitsize, byteorder, valuetype, initialValue, factor, offset, minimum,
            maximum, unit, comment);
    }
};

struct VMessageColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn messageId, messageFormat, dlc, transmissionType, cycletime;
    VSgbKey sender;
    VCommentBuffer comment;
    auto Columns()
    {
        return std::tie(
            dbId, name, messageId, messageFormat, dlc, transmissionType, cycletime, sender, comment);
    }
    auto Columns() const
    {
        return std::tie(
            dbId, name, messageId, messageFormat, dlc, transmissionType, cycletime, sender, comment);
    }
};

struct VNetworkColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn protocol, baudrate;
    VCommentBuffer comment;
    auto Columns() { return std::tie(dbId, name, protocol, baudrate, comment); }
    auto Columns() const { return std::tie(dbId, name, protocol, baudrate, comment); }
};

struct VNodeColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn nodeId;
    VCommentBuffer comment;
    auto Columns() { return std::tie(dbId, name, nodeId, comment); }
    auto Columns() const { return std::tie(dbId, name, nodeId, comment); }
};

/// Control units, value tables, vehicles.
struct VNamedColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VCommentBuffer comment;
    auto Columns() { return std::tie(dbId, name, comment); }
    auto Columns() const { return std::tie(dbId, name, comment); }
};

struct VEnvVarColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn type;
    VShortTextBuffer unit;
    VNumberColumn minimum, maximum, startupValue;
    VIntColumn size, access;
    VCommentBuffer comment;
    auto Columns()
    {
        return std::tie(dbId, name, type, unit, minimum, maximum, startupValue, size, access, comment);
    }
    auto Columns() const
    {
        return std::tie(dbId, name, type, unit, minimum, maximum, startupValue, size, access, comment);
    }
};

// The two default-value columns travel side by side, each with its own status. The texts differ in
// room: enumValues takes 256 bytes plus the terminator, defaultString 255.
struct VAttrDefColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn objectType, valueType;
    VNumberColumn minimum, maximum;
    VTextBuffer<257> enumValues;
    VNumberColumn defaultNumber;
    VTextBuffer<256> defaultString;
    VIntColumn columnIndex;
    VCommentBuffer comment;
    auto Columns()
    {
        return std::tie(dbId, name, objectType, valueType, minimum, maximum, enumValues, defaultNumber,
            defaultString, columnIndex, comment);
    }
    auto Columns() const
    {
        return std::tie(dbId, name, objectType, valueType, minimum, maximum, enumValues, defaultNumber,
            defaultString, columnIndex, comment);
    }
};

// Number and text are both transferred; nothing here chooses between them.
struct VAttrValColumns
{
    VSgbKey objectId, attributeDefinition;
    VNumberColumn numValue;
    VTextBuffer<256> stringValue;
    VSgbKey optObjectId1, optObjectId2;
    auto Columns()
    {
        return std::tie(objectId, attributeDefinition, numValue, stringValue, optObjectId1, optObjectId2);
    }
    auto Columns() const
    {
        return std::tie(objectId, attributeDefinition, numValue, stringValue, optObjectId1, optObjectId2);
    }
};

struct VGroupColumns
{
    VSgbKey dbId;
    VNameBuffer name;
    VIntColumn objectType, groupType;
    VCommentBuffer comment;
    auto Columns() { return std::tie(dbId, name, objectType, groupType, comment); }
    auto Columns() const { return std::tie(dbId, name, objectType, groupType, comment); }
};

struct VMultiplexExtColumns
{
    VSgbKey message, signal, multiplexorSignal;
    VTextBuffer<513> multiplexorValues;
    auto Columns() { return std::tie(message, signal, multiplexorSignal, multiplexorValues); }
    auto Columns() const { return std::tie(message, signal, multiplexorSignal, multiplexorValues); }
};

struct VValueDescriptionColumns
{
    VSgbKey valueTable;
    VIntColumn value;
    VTextBuffer<256> description;
    auto Columns() { return std::tie(valueTable, value, description); }
    auto Columns() const { return std::tie(valueTable, value, description); }
};

// The first eleven columns are all keys, so the compiler cannot notice two of them exchanged:
// destSignal (index 2) and srcSignal (index 7) are told apart by position alone.
struct VGatewaySignalColumns
{
    VSgbKey dbId, vehicle, destSignal, destNetwork, destMessage, destTxNode, gatewayEcu, srcSignal,
        srcNetwork, srcMessage, srcRxNode;
    VCommentBuffer comment;
    VIntColumn reservedId;
    auto Columns()
    {
        return std::tie(dbId, vehicle, destSignal, destNetwork, destMessage, destTxNode, gatewayEcu,
            srcSignal, srcNetwork, srcMessage, srcRxNode, comment, reservedId);
    }
    auto Columns() const
    {
        return std::tie(dbId, vehicle, destSignal, destNetwork, destMessage, destTxNode, gatewayEcu,
            srcSignal, srcNetwork, srcMessage, srcRxNode, comment, reservedId);
    }
};

// Tables without texts use their record type as the buffer: VGroupObject, VMessageSignal, VNodeRxSignal,
// the two-key relations, VObjectValueTable and VVTEntry.

} // namespace editor
