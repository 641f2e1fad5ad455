// The OLE DB session of one open database: the physical name of each of the thirty logical tables,
// read from the profile, and one rowset wrapper per table that opens its rowset on first use and binds
// the columns of the table's row record.
#pragma once

#include "editor/data/row_records.h"
#include "editor/profile/profile.h"

#include "platform/oledb/consumer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {

class VSgbSession;

/// What the provider reported of one column of an open rowset.
struct VSgbColumnInfo
{
    platform::oledb::DBORDINAL ordinal = 0;
    platform::oledb::DBCOLUMNFLAGS flags = 0;
    platform::oledb::DBLENGTH size = 0;
    platform::oledb::DBTYPE type = 0;
    std::uint8_t precision = 0;
    std::uint8_t scale = 0;
};

/// One bound column of a row buffer: where the record column's value and status lie.
struct VSgbBoundColumn
{
    std::size_t column = 0; ///< position in the record's Columns()
    platform::oledb::DBORDINAL ordinal = 0; ///< the provider's column
    platform::oledb::DBTYPE type = 0;
    std::size_t valueOffset = 0;
    std::size_t statusOffset = 0;
    std::size_t size = 0; ///< bytes of the value slot
};

/// The part of a rowset wrapper that does not depend on its record: the table name, the open table
/// and its column information.
class VSgbRowsetBase
{
public:
    VSgbRowsetBase(VSgbSession& session, SgbTable table);
    virtual ~VSgbRowsetBase();
    VSgbRowsetBase(const VSgbRowsetBase&) = delete;
    VSgbRowsetBase& operator=(const VSgbRowsetBase&) = delete;

    /// The open table, or null when it cannot be opened; opened once per session, on first use.
    platform::oledb::consumer::Table* GetRowset();
    /// The column of that number (from 1); out of range is an assertion.
    const VSgbColumnInfo& GetColumnInfo(std::size_t colNo) const;
    std::size_t GetColumnCount() const { return mColumnInfo.size(); }
    /// Whether the provider lets the column be written (the column must exist).
    bool IsColumnWritable(std::size_t colNo) const;
    void SetTableName(const std::string& name) { mTableName = name; }
    const std::string& GetTableName() const { return mTableName; }
    SgbTable GetTable() const { return mTable; }
    /// Closes the table; the next GetRowset opens it anew.
    void ReleaseRowset();

    /// Moves to the first row and reads it into the record buffer; DB_S_ENDOFROWSET for no row.
    platform::com::HRESULT MoveFirst();
    /// Moves to the next row and reads it.
    platform::com::HRESULT MoveNext();
    /// Deletes the current row.
    platform::com::HRESULT DeleteCurrent();
    /// Moves to the row at index (0 the first) without reading the rows before it, and reads it.
    platform::com::HRESULT MoveTo(std::size_t index);
    /// Makes the first row isTarget accepts current. With `uniqueKeys` (at most one row can be
    /// accepted) and a current row: it, then outwards from it, four rows in the direction where the
    /// last search found its row for each row in the other, until both ends; otherwise a scan from
    /// the first row one row at a time. S_OK when found, else DB_S_ENDOFROWSET, or what stopped the
    /// scan; a failing move to the first row is shown at level 0. The table is read one row per
    /// fetch from then on.
    platform::com::HRESULT SeekRow(const std::function<bool()>& isTarget, bool uniqueKeys = false);
    /// Rows fetched since the table was opened.
    std::size_t GetRowsRead() const { return mRowsRead; }
    /// Reads the current row into the record buffer again (after a write).
    platform::com::HRESULT ReadCurrent();
    /// The open table's IRowsetChange, null without one; the rowset's IRowset.
    platform::com::IUnknown* GetChangeInterface() const;
    platform::com::IUnknown* GetRowsetInterface() const;
    /// The record's columns the table has, in binding order.
    const std::vector<VSgbBoundColumn>& Bindings() const { return mBindings; }

protected:
    /// The bindings of the record's columns for the table's column information.
    virtual std::vector<VSgbBoundColumn> MakeBindings(const std::vector<VSgbColumnInfo>& columns) = 0;
    /// Copies the row buffer into the record buffer.
    virtual void ReadBuffer() = 0;

    const unsigned char* Buffer() const { return reinterpret_cast<const unsigned char*>(mBuffer.data()); }
    unsigned char* MutableBuffer() { return reinterpret_cast<unsigned char*>(mBuffer.data()); }
    /// Writes the row buffer as a new row, or over the current row.
    platform::com::HRESULT InsertBuffer();
    platform::com::HRESULT SetCurrentBuffer();

private:
    void ClearBuffer();
    void MakeClearRanges();

    std::unique_ptr<platform::oledb::consumer::Table> mRowset;
    std::string mTableName;
    std::vector<VSgbColumnInfo> mColumnInfo;
    VSgbSession& mSession;
    SgbTable mTable;
    std::vector<VSgbBoundColumn> mBindings;
    std::vector<std::uint64_t> mBuffer;
    /// The byte ranges ClearBuffer zeroes before each row.
    std::vector<std::pair<std::size_t, std::size_t>> mClearRanges;
    std::size_t mRowsRead = 0;
    bool mCurrentDeleted = false; ///< the held row was deleted
    bool mLastFoundBehind = false; ///< the last nearby search found its row behind the current one
};

namespace rowsets {

/// The provider ordinal of each record column, in record column order; 0 leaves a column unbound.
template <typename Record> std::vector<std::size_t> Ordinals()
{
    std::vector<std::size_t> ordinals(std::tuple_size_v<decltype(std::declval<const Record&>().Columns())>);
    for (std::size_t i = 0; i < ordinals.size(); ++i)
        ordinals[i] = i + 1;
    return ordinals;
}
/// The network table's order: DB_ID, Name, Comment, Protocol, Baudrate.
template <> inline std::vector<std::size_t> Ordinals<VNetwork>()
{
    return { 1, 2, 4, 5, 3 };
}

/// How many of the record's columns are bound for a table of that many columns.
template <typename Record> std::size_t BoundCount(std::size_t recordColumns, std::size_t tableColumns)
{
    return std::min(recordColumns, tableColumns);
}
/// Attribute values: four columns, six when the table has more than five.
template <> inline std::size_t BoundCount<VAttrVal>(std::size_t, std::size_t tableColumns)
{
    return tableColumns > 5 ? 6 : tableColumns >= 4 ? 4 : 0;
}
/// Node receptions: three columns, and the transmitter when the table has a fourth.
template <> inline std::size_t BoundCount<VNodeRxSignal>(std::size_t, std::size_t tableColumns)
{
    return tableColumns >= 4 ? 4 : tableColumns == 3 ? 3 : 0;
}

enum class Kind { Key, Integer, Flag, Number, Text };
template <typename C> constexpr Kind KindOf()
{
    if constexpr (std::is_same_v<C, VSgbKey>)
        return Kind::Key;
    else if constexpr (std::is_same_v<C, VIntColumn>)
        return Kind::Integer;
    else if constexpr (std::is_same_v<C, VFlagColumn>)
        return Kind::Flag;
    else if constexpr (std::is_same_v<C, VNumberColumn>)
        return Kind::Number;
    else
        return Kind::Text;
}

/// The bindings for the record kinds in column order (see VSgbRowsetBase::MakeBindings).
std::vector<VSgbBoundColumn> Bind(const std::vector<Kind>& kinds, const std::vector<std::size_t>& ordinals,
    std::size_t count, const std::vector<VSgbColumnInfo>& columns);

/// Reads a bound slot into a record column.
void Read(VSgbKey& key, const unsigned char* buffer, const VSgbBoundColumn& b);
void Read(VIntColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b);
void Read(VFlagColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b);
void Read(VNumberColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b);
void Read(VTextColumn& column, const unsigned char* buffer, const VSgbBoundColumn& b);
/// Writes a record column into its bound slot.
void Write(const VSgbKey& key, unsigned char* buffer, const VSgbBoundColumn& b);
void Write(const VIntColumn& column, unsigned char* buffer, const VSgbBoundColumn& b);
void Write(const VFlagColumn& column, unsigned char* buffer, const VSgbBoundColumn& b);
void Write(const VNumberColumn& column, unsigned char* buffer, const VSgbBoundColumn& b);
void Write(const VTextColumn& column, unsigned char* buffer, const VSgbBoundColumn& b);

// The columns a row is found by for a write, compared by value and status.
inline auto KeyColumns(const VAttrVal& r)
{
    return std::tie(r.objectId, r.attributeDefinition, r.optObjectId1, r.optObjectId2);
}
inline auto KeyColumns(const VObjectValueTable& r)
{
    return std::tie(r.objectType, r.objectDbId, r.valueTable);
}
inline auto KeyColumns(const VMultiplexExt& r)
{
    return std::tie(r.message, r.signal, r.multiplexorSignal);
}
inline auto KeyColumns(const VGroupObject& r)
{
    return std::tie(r.parentType, r.parentDbId, r.objectType, r.objectDbId, r.objectDbId2);
}
inline auto KeyColumns(const VNodeRxSignal& r)
{
    return std::tie(r.node, r.message, r.signal, r.txNode);
}
inline auto KeyColumns(const VMessageSignal& r)
{
    return std::tie(r.message, r.signal);
}
inline auto KeyColumns(const VValueDescription& r)
{
    return std::tie(r.valueTable, r.value);
}
inline auto KeyColumns(const VVersioninfo& r)
{
    return std::tie(r.objectType, r.objectId);
}
/// Entities by their DB_ID, two-key relations by both keys.
template <typename Record> auto KeyColumns(const Record& r)
{
    if constexpr (requires { r.dbId; })
        return std::tie(r.dbId);
    else
        return std::tie(r.first, r.second);
}
/// The columns a row to be written is looked for by: its key columns; a value description also by
/// its text, since a table may list a value twice and each of those rows is a row of its own.
template <typename Record> auto SeekColumns(const Record& r)
{
    return KeyColumns(r);
}
inline auto SeekColumns(const VValueDescription& r)
{
    return std::tie(r.valueTable, r.value, r.description);
}

} // namespace rowsets

/// The wrapper of one table over its record: the record buffer holds the current row.
template <typename Record> class VSgbRowsetImp : public VSgbRowsetBase
{
public:
    using VSgbRowsetBase::VSgbRowsetBase;

    /// The current row as last read (the record's initial state before the first read).
    const Record& Current() const { return mRecord; }
    /// Makes the first row whose key columns equal the record's current (see SeekRow). Key columns the
    /// table does not have are not compared. Only a table of entities keyed by their DB_ID, which
    /// the provider hands out once each, is searched from the current row outwards: other keys may
    /// repeat (a value table that lists a value twice).
    platform::com::HRESULT SeekRecord(const Record& target)
    {
        if (!GetRowset())
            return platform::com::E_FAIL;
        constexpr bool uniqueKeys = requires { target.dbId; };
        if (Bindings().size() == std::tuple_size_v<decltype(target.Columns())>)
            return SeekRow(
                [this, &target] { return rowsets::SeekColumns(mRecord) == rowsets::SeekColumns(target); }, uniqueKeys);
        Record probe = target;
        CopyUnboundInto(probe);
        return SeekRow(
            [this, &probe] { return rowsets::SeekColumns(mRecord) == rowsets::SeekColumns(probe); }, uniqueKeys);
    }
    /// Copies the bound columns of the current row into the record; the others stay.
    void CopyBoundInto(Record& target) const
    {
        auto to = target.Columns();
        const auto from = mRecord.Columns();
        for (const VSgbBoundColumn& b : Bindings())
            CopyColumnAt(to, from, b.column, std::make_index_sequence<std::tuple_size_v<decltype(to)>>());
    }
    /// Writes the record's bound columns as a new row, or over the current row.
    platform::com::HRESULT InsertRecord(const Record& record)
    {
        WriteBuffer(record);
        return InsertBuffer();
    }
    platform::com::HRESULT SetCurrentRecord(const Record& record)
    {
        WriteBuffer(record);
        return SetCurrentBuffer();
    }
    /// Whether the table has the record's column of that position (from 0) bound.
    bool IsBound(std::size_t column) const
    {
        for (const VSgbBoundColumn& b : Bindings())
            if (b.column == column)
                return true;
        return false;
    }

protected:
    std::vector<VSgbBoundColumn> MakeBindings(const std::vector<VSgbColumnInfo>& columns) override
    {
        std::vector<rowsets::Kind> kinds;
        std::apply([&](const auto&... c) { (kinds.push_back(rowsets::KindOf<std::decay_t<decltype(c)>>()), ...); },
            std::as_const(mRecord).Columns());
        return rowsets::Bind(kinds, rowsets::Ordinals<Record>(),
            rowsets::BoundCount<Record>(kinds.size(), columns.size()), columns);
    }
    /// Bound columns are overwritten row by row; unbound ones keep the record's initial state.
    void ReadBuffer() override
    {
        using Columns = decltype(mRecord.Columns());
        static const auto readers = MakeReaders(std::make_index_sequence<std::tuple_size_v<Columns>>());
        for (const VSgbBoundColumn& b : Bindings())
            readers[b.column](mRecord, Buffer(), b);
    }

private:
    template <typename To, typename From, std::size_t... I>
    static void CopyColumnAt(To& to, const From& from, std::size_t column, std::index_sequence<I...>)
    {
        ((I == column ? void(std::get<I>(to) = std::get<I>(from)) : void()), ...);
    }
    /// Columns without a binding take the record buffer's values, which no read changes.
    void CopyUnboundInto(Record& target) const
    {
        auto to = target.Columns();
        const auto from = mRecord.Columns();
        constexpr std::size_t count = std::tuple_size_v<decltype(to)>;
        for (std::size_t i = 0; i < count; ++i)
            if (!IsBound(i))
                CopyColumnAt(to, from, i, std::make_index_sequence<count>());
    }

    using ColumnReader = void (*)(Record&, const unsigned char*, const VSgbBoundColumn&);
    /// One reader per record column, so a row costs one call per bound column.
    template <std::size_t... I>
    static std::array<ColumnReader, sizeof...(I)> MakeReaders(std::index_sequence<I...>)
    {
        return { { [](Record& record, const unsigned char* buffer, const VSgbBoundColumn& b) {
            rowsets::Read(std::get<I>(record.Columns()), buffer, b);
        }... } };
    }

    void WriteBuffer(const Record& record)
    {
        auto columns = record.Columns();
        for (const VSgbBoundColumn& b : Bindings())
            WriteColumn(columns, b, std::make_index_sequence<std::tuple_size_v<decltype(columns)>>());
    }
    template <typename Tuple, std::size_t... I>
    void WriteColumn(const Tuple& columns, const VSgbBoundColumn& b, std::index_sequence<I...>)
    {
        ((I == b.column ? rowsets::Write(std::get<I>(columns), MutableBuffer(), b) : void()), ...);
    }
    template <typename Tuple, std::size_t... I>
    void ReadColumn(Tuple& columns, const VSgbBoundColumn& b, std::index_sequence<I...>)
    {
        ((I == b.column ? rowsets::Read(std::get<I>(columns), Buffer(), b) : void()), ...);
    }

    Record mRecord;
};

#define EDITOR_ROWSET(Name, Record)                                                                          \
    class Name : public VSgbRowsetImp<Record>                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        using VSgbRowsetImp<Record>::VSgbRowsetImp;                                                          \
    };
EDITOR_ROWSET(VSgbRowsetAttrDef, VAttrDef)
EDITOR_ROWSET(VSgbRowsetAttrVal, VAttrVal)
EDITOR_ROWSET(VSgbRowsetControlUnit, VControlUnit)
EDITOR_ROWSET(VSgbRowsetControlUnitEnvVar, VControlUnitEnvVar)
EDITOR_ROWSET(VSgbRowsetControlUnitNode, VControlUnitNode)
EDITOR_ROWSET(VSgbRowsetEnvVar, VEnvVar)
EDITOR_ROWSET(VSgbRowsetGroup, VGroup)
EDITOR_ROWSET(VSgbRowsetGroupObject, VGroupObject)
EDITOR_ROWSET(VSgbRowsetMessage, VMessage)
EDITOR_ROWSET(VSgbRowsetMessageSignal, VMessageSignal)
EDITOR_ROWSET(VSgbRowsetNetwork, VNetwork)
EDITOR_ROWSET(VSgbRowsetNetworkNode, VNetworkNode)
EDITOR_ROWSET(VSgbRowsetNode, VNode)
EDITOR_ROWSET(VSgbRowsetNodeTxSig, VNodeSig)
EDITOR_ROWSET(VSgbRowsetNodeRxSig, VNodeSig)
EDITOR_ROWSET(VSgbRowsetNodeRxSignal, VNodeRxSignal)
EDITOR_ROWSET(VSgbRowsetNodeTxMessage, VNodeTxMsg)
EDITOR_ROWSET(VSgbRowsetObjectValueTable, VObjectValueTable)
EDITOR_ROWSET(VSgbRowsetSignal, VSignal)
EDITOR_ROWSET(VSgbRowsetValueTable, VValueTable)
EDITOR_ROWSET(VSgbRowsetValueDescription, VValueDescription)
EDITOR_ROWSET(VSgbRowsetVehicle, VVehicle)
EDITOR_ROWSET(VSgbRowsetVehicleControlUnit, VVehicleControlUnit)
EDITOR_ROWSET(VSgbRowsetVehicleNetwork, VVehicleNetwork)
EDITOR_ROWSET(VSgbRowsetVersioninfo, VVersioninfo)
EDITOR_ROWSET(VSgbRowsetDbInfo, VDbInfo)
EDITOR_ROWSET(VSgbRowsetGatewaySignal, VGatewaySignal)
EDITOR_ROWSET(VSgbRowsetVTEntry, VVTEntry)
EDITOR_ROWSET(VSgbRowsetMultiplexExt, VMultiplexExt)
#undef EDITOR_ROWSET

class VSgbSession
{
public:
    /// Every wrapper named from the profile's TableNames; read-only until opened.
    VSgbSession();
    virtual ~VSgbSession();
    VSgbSession(const VSgbSession&) = delete;
    VSgbSession& operator=(const VSgbSession&) = delete;

    /// Creates the session of the data source and reads its write protection; false after message
    /// 33350 (no session) or 33351 (no boolean read-only property).
    bool Open(platform::oledb::IDBInitialize* dataSource, bool readOnly);
    /// Each wrapper's physical name: the database key in the database's INI section, defaulting to the
    /// profile's TableNames value.
    void ReadTableNames(const std::string& databaseName);
    /// Lists the provider's tables, warns about missing core tables, notes the multiplexing table.
    /// False only when the list cannot be had.
    bool CheckTables();
    void ReleaseRowsets();
    void Close();

    bool IsReadOnly() const { return mReadOnly; }
    bool IsDataSourceReadOnly() const { return mDataSourceReadOnly; }
    bool HasMultiplexExtTable() const { return mHasMultiplexExtTable; }
    platform::oledb::IOpenRowset* GetSessionInterface() const { return mSession.get(); }

    /// The key of a table in a database's own INI section.
    static const char* DatabaseKey(SgbTable table);
    /// The wrapper of a table.
    VSgbRowsetBase& GetRowsetOf(SgbTable table) { return *mWrappers[static_cast<std::size_t>(table)]; }

    VSgbRowsetAttrDef& GetRowsetAttrDef() { return mAttrDef; }
    VSgbRowsetAttrVal& GetRowsetAttrVal() { return mAttrVal; }
    VSgbRowsetAttrVal& GetRowsetAttrRelVal() { return mAttrRelVal; }
    VSgbRowsetControlUnit& GetRowsetControlUnit() { return mControlUnit; }
    VSgbRowsetControlUnitEnvVar& GetRowsetControlUnitEnvVar() { return mControlUnitEnvVar; }
    VSgbRowsetControlUnitNode& GetRowsetControlUnitNode() { return mControlUnitNode; }
    VSgbRowsetEnvVar& GetRowsetEnvVar() { return mEnvVar; }
    VSgbRowsetGroup& GetRowsetGroup() { return mGroup; }
    VSgbRowsetGroupObject& GetRowsetGroupObject() { return mGroupObject; }
    VSgbRowsetMessage& GetRowsetMessage() { return mMessage; }
    VSgbRowsetMessageSignal& GetRowsetMessageSignal() { return mMessageSignal; }
    VSgbRowsetNetwork& GetRowsetNetwork() { return mNetwork; }
    VSgbRowsetNetworkNode& GetRowsetNetworkNode() { return mNetworkNode; }
    VSgbRowsetNode& GetRowsetNode() { return mNode; }
    VSgbRowsetNodeTxSig& GetRowsetNodeTxSig() { return mNodeTxSig; }
    VSgbRowsetNodeRxSig& GetRowsetNodeRxSig() { return mNodeRxSig; }
    VSgbRowsetNodeRxSignal& GetRowsetNodeRxSignal() { return mNodeRxSignal; }
    VSgbRowsetNodeTxMessage& GetRowsetNodeTxMsg() { return mNodeTxMsg; }
    VSgbRowsetObjectValueTable& GetRowsetObjectValueTable() { return mObjectValueTable; }
    VSgbRowsetSignal& GetRowsetSignal() { return mSignal; }
    VSgbRowsetValueTable& GetRowsetValueTable() { return mValueTable; }
    VSgbRowsetValueDescription& GetRowsetValueDescription() { return mValueDescription; }
    VSgbRowsetVehicle& GetRowsetVehicle() { return mVehicle; }
    VSgbRowsetVehicleControlUnit& GetRowsetVehicleControlUnit() { return mVehicleControlUnit; }
    VSgbRowsetVehicleNetwork& GetRowsetVehicleNetwork() { return mVehicleNetwork; }
    VSgbRowsetVersioninfo& GetRowsetVersioninfo() { return mVersioninfo; }
    VSgbRowsetDbInfo& GetRowsetDbInfo() { return mDbInfo; }
    VSgbRowsetGatewaySignal& GetRowsetGatewaySignal() { return mGatewaySignal; }
    VSgbRowsetVTEntry& GetRowsetVTEntry() { return mVTEntry; }
    VSgbRowsetMultiplexExt& GetRowsetMultiplexExt() { return mMultiplexExt; }

private:
    platform::com::ComPtr<platform::oledb::IOpenRowset> mSession;
    // The wrappers in the order of the logical tables.
    VSgbRowsetAttrDef mAttrDef { *this, SgbTable::AttrDef };
    VSgbRowsetAttrVal mAttrVal { *this, SgbTable::AttrVal };
    VSgbRowsetAttrVal mAttrRelVal { *this, SgbTable::AttrRelVal };
    VSgbRowsetControlUnit mControlUnit { *this, SgbTable::ECU };
    VSgbRowsetControlUnitEnvVar mControlUnitEnvVar { *this, SgbTable::ECU_EnvVar };
    VSgbRowsetControlUnitNode mControlUnitNode { *this, SgbTable::ECU_Node };
    VSgbRowsetEnvVar mEnvVar { *this, SgbTable::EnvVar };
    VSgbRowsetGroup mGroup { *this, SgbTable::Group };
    VSgbRowsetGroupObject mGroupObject { *this, SgbTable::Group_Object };
    VSgbRowsetMessage mMessage { *this, SgbTable::Message };
    VSgbRowsetMessageSignal mMessageSignal { *this, SgbTable::MessageSignal };
    VSgbRowsetNetwork mNetwork { *this, SgbTable::Network };
    VSgbRowsetNetworkNode mNetworkNode { *this, SgbTable::NetworkNode };
    VSgbRowsetNode mNode { *this, SgbTable::Node };
    VSgbRowsetNodeTxSig mNodeTxSig { *this, SgbTable::NodeTxSig };
    VSgbRowsetNodeRxSig mNodeRxSig { *this, SgbTable::NodeRxSig };
    VSgbRowsetNodeRxSignal mNodeRxSignal { *this, SgbTable::NodeRxSignal };
    VSgbRowsetNodeTxMessage mNodeTxMsg { *this, SgbTable::NodeTxMsg };
    VSgbRowsetObjectValueTable mObjectValueTable { *this, SgbTable::ObjectValueTable };
    VSgbRowsetSignal mSignal { *this, SgbTable::Signal };
    VSgbRowsetValueTable mValueTable { *this, SgbTable::ValueTable };
    VSgbRowsetValueDescription mValueDescription { *this, SgbTable::ValueDescription };
    VSgbRowsetVehicle mVehicle { *this, SgbTable::Vehicle };
    VSgbRowsetVehicleControlUnit mVehicleControlUnit { *this, SgbTable::VehicleControlUnit };
    VSgbRowsetVehicleNetwork mVehicleNetwork { *this, SgbTable::VehicleNetwork };
    VSgbRowsetVersioninfo mVersioninfo { *this, SgbTable::Versioninfo };
    VSgbRowsetDbInfo mDbInfo { *this, SgbTable::DbInfo };
    VSgbRowsetGatewaySignal mGatewaySignal { *this, SgbTable::GatewaySignal };
    VSgbRowsetVTEntry mVTEntry { *this, SgbTable::VTEntry };
    VSgbRowsetMultiplexExt mMultiplexExt { *this, SgbTable::MultiplexExt };
    bool mReadOnly = true;
    bool mDataSourceReadOnly = true;
    bool mHasMultiplexExtTable = false;
    /// The wrappers by logical table (the profile's order).
    std::array<VSgbRowsetBase*, kSgbTableCount> mWrappers {};
};

} // namespace editor
