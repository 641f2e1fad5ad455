// The editor's copy of one table row: a plain record per table, each column a value with its own
// status. Texts are as long as the provider's columns allow; nothing here cuts them.
#pragma once

#include "editor/data/keys.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace editor {

/// A value column and its status; a key column is a VSgbKey.
template <typename T> struct VColumn
{
    // Until a record resets or sets it, a column is a zeroed value that counts as null.
    T value {};
    DBSTATUS status = DBSTATUS_S_ISNULL;

    /// Stores both; a status above 15 raises the status assertion and changes nothing.
    void Set(const T& newValue, DBSTATUS newStatus)
    {
        // The check stands before both stores, so a refused status cannot leave a new value beside
        // the old status.
        CheckColumnStatusValue(newStatus);
        value = newValue;
        status = newStatus;
    }
    // Compares value and status together: 0 with DBSTATUS_S_OK differs from 0 with
    // DBSTATUS_S_ISNULL, and two null columns differ when the values left in them differ.
    bool operator==(const VColumn&) const = default;
};

using VIntColumn = VColumn<std::int32_t>;
using VFlagColumn = VColumn<std::int16_t>;
using VNumberColumn = VColumn<double>;
using VTextColumn = VColumn<std::string>;

namespace rows {

// Keys need their own overload because they hold an id where a VColumn holds a value. The id is
// stored before the status is checked, so when the check raises, the target has the new id and
// still its old status.
inline void CopyColumn(VSgbKey& dst, const VSgbKey& src)
{
    dst.id = src.id;
    CheckColumnStatusValue(src.status);
    dst.status = src.status;
}

// Takes the same steps in the same order as the key overload, for every column that is a VColumn.
template <typename T> void CopyColumn(VColumn<T>& dst, const VColumn<T>& src)
{
    dst.value = src.value;
    CheckColumnStatusValue(src.status);
    dst.status = src.status;
}

// New values: keys null, texts empty and null, numbers 0 and present.
inline void ResetColumn(VSgbKey& key)
{
    key = NullKey();
}
// A non-template overload wins over the template below for VTextColumn, which is what makes new
// texts null while new numbers are present.
inline void ResetColumn(VTextColumn& text)
{
    text = { std::string(), DBSTATUS_S_ISNULL };
}
template <typename T> void ResetColumn(VColumn<T>& column)
{
    // For the number columns T {} is 0, and DBSTATUS_S_OK makes it a real 0 instead of a missing
    // value.
    column = { T {}, DBSTATUS_S_OK };
}

// Stores the status unchecked; SetKeyStatus() checks it once before it calls this for each column.
inline void SetKeyColumnStatus(VSgbKey& key, DBSTATUS status)
{
    key.status = status;
}
// Does nothing on purpose: SetKeyStatus() can run over all columns of a record, and the overload
// chosen by type lets it change the keys alone.
template <typename T> void SetKeyColumnStatus(VColumn<T>&, DBSTATUS) { }

// The tuple dst is passed by value but holds references, so the copies land in the record itself.
// The fold over the comma runs from left to right, which gives the column order that AssignFrom()
// promises.
template <typename Tuple, std::size_t... I>
void CopyColumns(Tuple dst, const auto& src, std::index_sequence<I...>)
{
    (CopyColumn(std::get<I>(dst), std::get<I>(src)), ...);
}

// Reads the status and changes nothing, so CopyConstruct() can test a whole record before it takes
// over a single column.
inline void CheckStatusOf(const VSgbKey& key)
{
    CheckColumnStatusValue(key.status);
}
template <typename T> void CheckStatusOf(const VColumn<T>& column)
{
    CheckColumnStatusValue(column.status);
}

} // namespace rows

/// What every record shares: construction with the new values, copying column by column in record
/// order with the status check, key statuses. Record derives from it and gives Columns() and
/// InitNewExtras().
template <typename Record> class VRowRecord
{
public:
    /// The values of a new row.
    void InitNew()
    {
        // Columns() ties references to the members, so resetting the tuple's elements resets the
        // record. The overload of ResetColumn() is picked by each column's type.
        std::apply([](auto&... c) { (rows::ResetColumn(c), ...); }, self().Columns());
        // Must follow the common reset, which would otherwise overwrite the record's special
        // values. The call goes through self(), so a record's own InitNewExtras() hides the empty
        // one of this class without a virtual function.
        self().InitNewExtras();
    }
    /// Sets the status of every key column; a status above 15 raises the assertion.
    void SetKeyStatus(DBSTATUS status)
    {
        // Checked once before the loop, so a refused status leaves all keys as they were.
        CheckColumnStatusValue(status);
        std::apply([status](auto&... c) { (rows::SetKeyColumnStatus(c, status), ...); }, self().Columns());
    }
    /// Copies every column of the other record, in order; a status above 15 stops the copy there
    /// with the assertion.
    void AssignFrom(const Record& other)
    {
        // Assigning a record to itself ends here, without any status check.
        if (&other == &self())
            return;
        // Both tuples hold references: dst refers to this record's members, src to the constant
        // members of the other. They are paired by position, so the two Columns() overloads of a
        // record must agree in order.
        auto dst = self().Columns();
        const auto src = other.Columns();
        // The number of columns comes from the tuple, so a column added to both Columns()
        // overloads is copied without a change here.
        rows::CopyColumns(dst, src, std::make_index_sequence<std::tuple_size_v<decltype(dst)>>());
    }
    /// A new record as a copy: every status is checked first (a status above 15 raises the assertion
    /// and the record is not made), then the columns are taken over.
    void CopyConstruct(const Record& other)
    {
        // Runs over all columns before the first one is copied, unlike AssignFrom(), which checks
        // each column as it goes.
        std::apply([](const auto&... c) { (rows::CheckStatusOf(c), ...); }, other.Columns());
        // Assigning to the temporary tuple writes through its references into the members of this
        // record.
        self().Columns() = other.Columns();
    }
    // Compares column by column, value and status. A member that Columns() does not list has no
    // influence on the result.
    bool operator==(const VRowRecord& other) const
    {
        return static_cast<const Record&>(*this).Columns() == static_cast<const Record&>(other).Columns();
    }

    /// Records whose new values differ from the common ones replace it.
    void InitNewExtras() { }

private:
    // The cast holds because each record passes itself as the template argument: VSignal derives
    // from VRowRecord<VSignal>. Naming another record there would still compile and make the cast
    // invalid.
    Record& self() { return static_cast<Record&>(*this); }
};

/// Sets a name column to the text with that id, its placeholder filled with the key's number.
void SetDefaultName(VTextColumn& name, DBSTATUS status, unsigned stringId, const VSgbKey& key);

// Gives a record its default constructor, copy constructor and assignment; the type has to derive
// from VRowRecord of itself. The constructor bodies run after the members are initialized, so
// InitNew() and CopyConstruct() find every column alive. Declaring the copy operations suppresses
// the implicit moves, so moving a record copies it, status checks included.
#define SGB_ROW_RECORD(Type)                                                                                 \
    Type()                                                                                                   \
    {                                                                                                        \
        this->InitNew();                                                                                     \
    }                                                                                                        \
    Type(const Type& other)                                                                                  \
        : VRowRecord<Type>()                                                                                 \
    {                                                                                                        \
        this->CopyConstruct(other);                                                                          \
    }                                                                                                        \
    Type& operator=(const Type& other)                                                                       \
    {                                                                                                        \
        this->AssignFrom(other);                                                                             \
        return *this;                                                                                        \
    }

// A new signal has the common values throughout: name, unit and comment are null and each number
// is a present 0, factor included, so a caller that wants another factor has to set it.
struct VSignal : VRowRecord<VSignal>
{
    SGB_ROW_RECORD(VSignal)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn bitsize, byteorder, valuetype;
    VNumberColumn initialValue, factor, offset, minimum, maximum;
    VTextColumn unit, comment;
    // Both overloads have to list the same members in the same order. Copying pairs them by
    // position, so swapping two columns of one type in one overload would compile and mix up their
    // values; a member left out of both would be neither reset, copied nor compared.
    auto Columns()
    {
        return std::tie(dbId, name, bitsize, byteorder, valuetype, initialValue, factor, offset, minimum,
            maximum, unit, comment);
    }
    auto Columns() const
    {
        return std::tie(dbId, name, bitsize, byteorder, valuetype, initialValue, factor, offset, minimum,
            maximum, unit, comment);
    }
};

struct VMessage : VRowRecord<VMessage>
{
    SGB_ROW_RECORD(VMessage)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn messageId, messageFormat, dlc, transmissionType, cycletime;
    // A second key beside dbId: it starts null, and SetKeyStatus() sets the status of both.
    VSgbKey sender;
    VTextColumn comment;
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

struct VNetwork : VRowRecord<VNetwork>
{
    SGB_ROW_RECORD(VNetwork)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn protocol, baudrate;
    VTextColumn comment;
    auto Columns() { return std::tie(dbId, name, protocol, baudrate, comment); }
    auto Columns() const { return std::tie(dbId, name, protocol, baudrate, comment); }
    // The common reset leaves both numbers at a present 0; this moves protocol to a present -1 and
    // leaves baudrate at 0.
    void InitNewExtras() { protocol = { -1, DBSTATUS_S_OK }; }
};

struct VNode : VRowRecord<VNode>
{
    SGB_ROW_RECORD(VNode)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn nodeId;
    VTextColumn comment;
    auto Columns() { return std::tie(dbId, name, nodeId, comment); }
    auto Columns() const { return std::tie(dbId, name, nodeId, comment); }
    // Only the status differs from the common reset: the value is 0 but null, so a new node does
    // not compare equal to one whose nodeId was set to 0.
    void InitNewExtras() { nodeId = { 0, DBSTATUS_S_ISNULL }; }
};

/// Rows of a name and a comment only: control units (4), value tables (22), vehicles (0).
template <int N> struct VNamedRow : VRowRecord<VNamedRow<N>>
{
    // The base class depends on N, so its functions are found only through this->; a bare
    // InitNew() would not compile.
    VNamedRow() { this->InitNew(); }
    VNamedRow(const VNamedRow& other)
        : VRowRecord<VNamedRow<N>>()
    {
        this->CopyConstruct(other);
    }
    VNamedRow& operator=(const VNamedRow& other)
    {
        this->AssignFrom(other);
        return *this;
    }
    // No column depends on N. It makes the aliases below distinct types, so a VVehicle cannot be
    // assigned to a VControlUnit although their columns are the same.
    VSgbKey dbId;
    VTextColumn name;
    VTextColumn comment;
    auto Columns() { return std::tie(dbId, name, comment); }
    auto Columns() const { return std::tie(dbId, name, comment); }
};
using VControlUnit = VNamedRow<4>;
using VValueTable = VNamedRow<22>;
using VVehicle = VNamedRow<0>;

// Has no extras: a new row holds a present 0 in type, size, access and the three numbers, while
// name, unit and comment are null.
struct VEnvVar : VRowRecord<VEnvVar>
{
    SGB_ROW_RECORD(VEnvVar)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn type;
    VTextColumn unit;
    VNumberColumn minimum, maximum, startupValue;
    VIntColumn size, access;
    VTextColumn comment;
    auto Columns()
    {
        return std::tie(dbId, name, type, unit, minimum, maximum, startupValue, size, access, comment);
    }
    auto Columns() const
    {
        return std::tie(dbId, name, type, unit, minimum, maximum, startupValue, size, access, comment);
    }
};

struct VAttrDef : VRowRecord<VAttrDef>
{
    SGB_ROW_RECORD(VAttrDef)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn objectType, valueType;
    VNumberColumn minimum, maximum;
    // All items in one text, separated by line feeds, with or without a carriage return before
    // them; SplitEnumValues() takes it apart.
    VTextColumn enumValues;
    // The default is kept in two columns. The value type decides which one counts: numbers and the
    // index of an enumeration use defaultNumber, texts use defaultString.
    VNumberColumn defaultNumber;
    VTextColumn defaultString;
    VIntColumn columnIndex;
    VTextColumn comment;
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
    // A bare row starts with both types at a present -1. A definition made new as a VAttrDefAd
    // does not keep them: it reports object type 8 and value type 0.
    void InitNewExtras()
    {
        objectType = { -1, DBSTATUS_S_OK };
        valueType = { -1, DBSTATUS_S_OK };
    }
};

// Has no dbId of its own. The four keys name the object, the definition and two optional objects,
// and SetKeyStatus() reaches all four.
struct VAttrVal : VRowRecord<VAttrVal>
{
    SGB_ROW_RECORD(VAttrVal)
    VSgbKey objectId, attributeDefinition;
    VNumberColumn numValue;
    VTextColumn stringValue;
    VSgbKey optObjectId1, optObjectId2;
    auto Columns()
    {
        return std::tie(objectId, attributeDefinition, numValue, stringValue, optObjectId1, optObjectId2);
    }
    auto Columns() const
    {
        return std::tie(objectId, attributeDefinition, numValue, stringValue, optObjectId1, optObjectId2);
    }
    // Unlike other texts, the string of a new value is empty but present, so it compares unequal
    // to a null text.
    void InitNewExtras() { stringValue = { std::string(), DBSTATUS_S_OK }; }
};

// Eleven of the thirteen columns are keys, so SetKeyStatus() changes nearly the whole row.
struct VGatewaySignal : VRowRecord<VGatewaySignal>
{
    SGB_ROW_RECORD(VGatewaySignal)
    VSgbKey dbId, vehicle, destSignal, destNetwork, destMessage, destTxNode, gatewayEcu, srcSignal,
        srcNetwork, srcMessage, srcRxNode;
    VTextColumn comment;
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
    // Despite its name reservedId is a plain number, not a key. It starts null here, and
    // SetKeyStatus() does not touch it.
    void InitNewExtras() { reservedId = { 0, DBSTATUS_S_ISNULL }; }
};

struct VGroup : VRowRecord<VGroup>
{
    SGB_ROW_RECORD(VGroup)
    VSgbKey dbId;
    VTextColumn name;
    VIntColumn objectType, groupType;
    VTextColumn comment;
    auto Columns() { return std::tie(dbId, name, objectType, groupType, comment); }
    auto Columns() const { return std::tie(dbId, name, objectType, groupType, comment); }
    // Moves objectType to a present -1; groupType keeps the common 0.
    void InitNewExtras() { objectType = { -1, DBSTATUS_S_OK }; }
};

// Number and key columns alternate, and the tuples follow that order. Both type columns start at a
// present 0, unlike the objectType of VGroup with its -1.
struct VGroupObject : VRowRecord<VGroupObject>
{
    SGB_ROW_RECORD(VGroupObject)
    VIntColumn parentType;
    VSgbKey parentDbId;
    VIntColumn objectType;
    VSgbKey objectDbId, objectDbId2, optObjectRef1, optObjectRef2;
    VIntColumn optObjectValue;
    auto Columns()
    {
        return std::tie(parentType, parentDbId, objectType, objectDbId, objectDbId2, optObjectRef1,
            optObjectRef2, optObjectValue);
    }
    auto Columns() const
    {
        return std::tie(parentType, parentDbId, objectType, objectDbId, objectDbId2, optObjectRef1,
            optObjectRef2, optObjectValue);
    }
};

struct VMessageSignal : VRowRecord<VMessageSignal>
{
    SGB_ROW_RECORD(VMessageSignal)
    VSgbKey message, signal;
    VIntColumn offset;
    VIntColumn multiplexorSignal; // a flag in a 32-bit slot
    // The one 16-bit column here; it starts as a present 0 like the 32-bit numbers around it.
    VFlagColumn multiplexDependent;
    VIntColumn multiplexorValue;
    auto Columns()
    {
        return std::tie(message, signal, offset, multiplexorSignal, multiplexDependent, multiplexorValue);
    }
    auto Columns() const
    {
        return std::tie(message, signal, offset, multiplexorSignal, multiplexDependent, multiplexorValue);
    }
};

struct VMultiplexExt : VRowRecord<VMultiplexExt>
{
    // Here multiplexorSignal is a key, while VMessageSignal has a number of the same name. So it
    // starts null and follows SetKeyStatus().
    SGB_ROW_RECORD(VMultiplexExt)
    VSgbKey message, signal, multiplexorSignal;
    VTextColumn multiplexorValues;
    auto Columns() { return std::tie(message, signal, multiplexorSignal, multiplexorValues); }
    auto Columns() const { return std::tie(message, signal, multiplexorSignal, multiplexorValues); }
};

// Consists of keys alone: a new row is null in every column, and SetKeyStatus() sets the status of
// the whole row.
struct VNodeRxSignal : VRowRecord<VNodeRxSignal>
{
    SGB_ROW_RECORD(VNodeRxSignal)
    VSgbKey node, message, signal, txNode;
    auto Columns() { return std::tie(node, message, signal, txNode); }
    auto Columns() const { return std::tie(node, message, signal, txNode); }
};

/// Relations of two keys: network-node (3), control unit-node (5), control unit-environment variable
/// (21), node-Tx message (35), vehicle-network (1), vehicle-control unit (13), node-Rx/Tx signal (33).
template <int N> struct VKeyPairRow : VRowRecord<VKeyPairRow<N>>
{
    VKeyPairRow() { this->InitNew(); }
    VKeyPairRow(const VKeyPairRow& other)
        : VRowRecord<VKeyPairRow<N>>()
    {
        // Copies through AssignFrom() and not CopyConstruct(), so the status of second is checked
        // after first has been copied. The reset gives both keys defined values before that.
        this->InitNew();
        this->AssignFrom(other);
    }
    VKeyPairRow& operator=(const VKeyPairRow& other)
    {
        this->AssignFrom(other);
        return *this;
    }
    // As in VNamedRow, the number N only keeps the relations apart as types; the meaning of first
    // and second comes from the alias used.
    VSgbKey first, second;
    auto Columns() { return std::tie(first, second); }
    auto Columns() const { return std::tie(first, second); }
};
using VVehicleNetwork = VKeyPairRow<1>;
using VNetworkNode = VKeyPairRow<3>;
using VControlUnitNode = VKeyPairRow<5>;
using VVehicleControlUnit = VKeyPairRow<13>;
using VControlUnitEnvVar = VKeyPairRow<21>;
using VNodeSig = VKeyPairRow<33>;
using VNodeTxMsg = VKeyPairRow<35>;

struct VObjectValueTable : VRowRecord<VObjectValueTable>
{
    SGB_ROW_RECORD(VObjectValueTable)
    VIntColumn objectType;
    VSgbKey objectDbId, valueTable;
    auto Columns() { return std::tie(objectType, objectDbId, valueTable); }
    auto Columns() const { return std::tie(objectType, objectDbId, valueTable); }
    // Both keys stay null; only objectType leaves the common 0, for a present 10.
    void InitNewExtras() { objectType = { 10, DBSTATUS_S_OK }; }
};

// A new row has a present value 0 and a null description, so a description has to be set even when
// the value is meant to be 0.
struct VValueDescription : VRowRecord<VValueDescription>
{
    SGB_ROW_RECORD(VValueDescription)
    VSgbKey valueTable;
    VIntColumn value;
    VTextColumn description;
    auto Columns() { return std::tie(valueTable, value, description); }
    auto Columns() const { return std::tie(valueTable, value, description); }
};

// Six keys and one number; there is no text, and the number starts as a present 0.
struct VVTEntry : VRowRecord<VVTEntry>
{
    SGB_ROW_RECORD(VVTEntry)
    VSgbKey dbId, node, message, signal, rxNode, valueTable;
    VIntColumn value;
    auto Columns() { return std::tie(dbId, node, message, signal, rxNode, valueTable, value); }
    auto Columns() const { return std::tie(dbId, node, message, signal, rxNode, valueTable, value); }
};

/// The database-information row: its key, the editor version it needs, and further values and texts.
struct VDbInfo : VRowRecord<VDbInfo>
{
    SGB_ROW_RECORD(VDbInfo)
    VSgbKey dbId;
    VIntColumn editorVersion;
    VTextColumn text1;
    VIntColumn value4;
    VTextColumn text2;
    VIntColumn value6, value7, value8, value9, value10;
    // Numbers and texts are interleaved, and the several columns of one type make a swapped pair
    // compile unnoticed, so compare this list with the constant one below after a change.
    auto Columns() { return std::tie(dbId, editorVersion, text1, value4, text2, value6, value7, value8, value9, value10); }
    auto Columns() const
    {
        return std::tie(dbId, editorVersion, text1, value4, text2, value6, value7, value8, value9, value10);
    }
};

/// A version-information row: the object's type and key, its version and its modified flag.
struct VVersioninfo : VRowRecord<VVersioninfo>
{
    SGB_ROW_RECORD(VVersioninfo)
    VIntColumn objectType;
    VSgbKey objectId;
    VIntColumn version;
    // A 16-bit column that starts as a present 0, as the version does.
    VFlagColumn modified;
    auto Columns() { return std::tie(objectType, objectId, version, modified); }
    auto Columns() const { return std::tie(objectType, objectId, version, modified); }
};

#undef SGB_ROW_RECORD

} // namespace editor
