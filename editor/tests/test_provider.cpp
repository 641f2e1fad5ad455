/*
 * Implements an in-process OLE DB provider that serves tables from content which a test sets per
 * data source path. TestDataSource takes the path at Initialize and creates a TestSession, which
 * looks the content up again on its calls, turns the records into TestRow vectors and serves them
 * through a TestRowset. Tables the content lacks can come from a session of the real provider on
 * the same path. For writable content the rows are kept per path and table, so changes last from
 * one rowset to the next until SetTestTableContent is called for that path.
 * RegisterTestTablesProvider makes the class known to COM activation and belongs before the first
 * use.
 */
#include "editor/tests/test_provider.h"
#include "editor/tests/hidden_tables.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/server.h"
#include "platform/oledb/consumer.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/properties.h"
#include "platform/oledb/provider/rowset_impl.h"
#include "platform/oledb/provider/schema_rows.h"
#include "platform/oledb/session_interfaces.h"
#include "provider/sigbase_ids.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace editor::testing {

using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::HRESULT;
using platform::com::IUnknown;
using platform::com::Object;
using platform::com::REFIID;
using platform::com::ULONG;

namespace {

/// One row of any test table: up to twelve integer columns, five numbers and four texts, one status
/// per column in column order.
struct TestRow
{
    // gatewayColumns needs all twelve, with indexes 0 to 11. ToTestRow does not check the bound,
    // so a record with more integers needs a larger array.
    std::int32_t ints[12] = {};
    // signalColumns uses all five, from Initialvalue at index 0 to Maximum at index 4.
    double reals[5] = {};
    // One byte of each text array is for the terminator, so this one holds at most 256 bytes of
    // text.
    char name[257] = {};
    char comment[1025] = {};
    char extra[1025] = {};
    char more[1025] = {};
    // Indexed by a column's position in its table, not by its type. It must be at least as long as
    // the widest table, the 13 columns of gatewayColumns.
    DBSTATUS status[14] = {};
};

constexpr DBCOLUMNFLAGS kFixed = DBCOLUMNFLAGS_ISFIXEDLENGTH;

// ordinal is the column's place in the table, counted from 1; index is its place among the row's
// integers, counted from 0. Index 2 gives the offset of ints plus 8 bytes.
constexpr ProviderColumn intColumn(const char16_t* name, ULONG ordinal, int index)
{
    return { name, ordinal, kFixed, 4, DBTYPE_I4, 10, 0, offsetof(TestRow, ints) + 4 * std::size_t(index) };
}

// Like intColumn, but index counts the row's numbers alone: index 3 gives the offset of reals plus
// 24 bytes.
constexpr ProviderColumn realColumn(const char16_t* name, ULONG ordinal, int index)
{
    return { name, ordinal, kFixed, 8, DBTYPE_R8, 15, 0, offsetof(TestRow, reals) + 8 * std::size_t(index) };
}

// The column arrays follow the order of the record's Columns(), because ToTestRow hands out
// storage and statuses in that order. The first text goes to name and the second to comment,
// whatever the columns are called.
constexpr ProviderColumn vehicleColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    { u"Name", 2, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    { u"Comment", 3, 0, sizeof TestRow::comment, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
};
constexpr ProviderColumn vehicleNetworkColumns[]
    = { intColumn(u"Vehicle", 1, 0), intColumn(u"Network", 2, 1) };
constexpr ProviderColumn vehicleEcuColumns[] = { intColumn(u"Vehicle", 1, 0), intColumn(u"ECU", 2, 1) };
constexpr ProviderColumn nodeSignalColumns[] = { intColumn(u"Node", 1, 0), intColumn(u"Signal", 2, 1) };
// Text_2 lies in TestRow::comment as the record's second text, yet declares the smaller size of
// name, so its column is 257 bytes wide.
constexpr ProviderColumn dbInfoColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    intColumn(u"Editor_Version", 2, 1),
    { u"Text_1", 3, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    intColumn(u"Value_4", 4, 2),
    { u"Text_2", 5, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
    intColumn(u"Value_6", 6, 3),
    intColumn(u"Value_7", 7, 4),
    intColumn(u"Value_8", 8, 5),
    intColumn(u"Value_9", 9, 6),
    intColumn(u"Value_10", 10, 7),
};
constexpr ProviderColumn groupColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    { u"Name", 2, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    intColumn(u"Object_Type", 3, 1),
    intColumn(u"Group_Type", 4, 2),
    { u"Comment", 5, 0, sizeof TestRow::comment, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
};
constexpr ProviderColumn groupObjectColumns[] = {
    intColumn(u"Parent_Type", 1, 0),
    intColumn(u"Parent_DB_ID", 2, 1),
    intColumn(u"Object_Type", 3, 2),
    intColumn(u"Object_DB_ID", 4, 3),
    intColumn(u"Object_DB_ID_2", 5, 4),
    intColumn(u"Opt_Object_Ref_1", 6, 5),
    intColumn(u"Opt_Object_Ref_2", 7, 6),
    intColumn(u"Opt_Object_Value", 8, 7),
};
constexpr ProviderColumn versionInfoColumns[] = {
    intColumn(u"Object_Type", 1, 0),
    intColumn(u"Object_DB_ID", 2, 1),
    intColumn(u"Version", 3, 2),
    intColumn(u"Modified", 4, 3),
};
constexpr ProviderColumn nodeRxSignalColumns[] = {
    intColumn(u"Node", 1, 0),
    intColumn(u"Message", 2, 1),
    intColumn(u"Signal", 3, 2),
    intColumn(u"TxNode", 4, 3),
};
// The only text here is the record's first one, so Comment is stored in TestRow::name. It stands
// between two integers: Src_RxNode has index 10 and Reserved_ID index 11, while their ordinals are
// 11 and 13.
constexpr ProviderColumn gatewayColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    intColumn(u"Vehicle", 2, 1),
    intColumn(u"Dest_Signal", 3, 2),
    intColumn(u"Dest_Network", 4, 3),
    intColumn(u"Dest_Message", 5, 4),
    intColumn(u"Dest_TxNode", 6, 5),
    intColumn(u"Gateway_ECU", 7, 6),
    intColumn(u"Src_Signal", 8, 7),
    intColumn(u"Src_Network", 9, 8),
    intColumn(u"Src_Message", 10, 9),
    intColumn(u"Src_RxNode", 11, 10),
    { u"Comment", 12, 0, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    intColumn(u"Reserved_ID", 13, 11),
};
constexpr ProviderColumn vtEntryColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    intColumn(u"Node", 2, 1),
    intColumn(u"Message", 3, 2),
    intColumn(u"Signal", 4, 3),
    intColumn(u"Rx_Node", 5, 4),
    intColumn(u"Valuetable", 6, 5),
    intColumn(u"Value", 7, 6),
};

// Here Comment comes before Protocol and Baudrate, unlike in the VNetwork record. The values still
// land correctly, since storage goes by type, but the statuses have to be moved, which
// NetworkTestRows does.
constexpr ProviderColumn networkColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    { u"Name", 2, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    { u"Comment", 3, 0, sizeof TestRow::comment, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
    intColumn(u"Protocol", 4, 1),
    intColumn(u"Baudrate", 5, 2),
};
/// A signal's texts: the name, the unit (second text) and the comment (third).
constexpr ProviderColumn signalColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    { u"Name", 2, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    intColumn(u"Bitsize", 3, 1),
    intColumn(u"Byteorder", 4, 2),
    intColumn(u"Valuetype", 5, 3),
    realColumn(u"Initialvalue", 6, 0),
    realColumn(u"Formula_Factor", 7, 1),
    realColumn(u"Formula_Offset", 8, 2),
    realColumn(u"Minimum", 9, 3),
    realColumn(u"Maximum", 10, 4),
    { u"Unit", 11, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
    { u"Comment", 12, 0, sizeof TestRow::extra, DBTYPE_STR, 255, 255, offsetof(TestRow, extra) },
};
/// An attribute definition's texts: the name, the enumeration values, the default text, the comment.
constexpr ProviderColumn attrDefColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    { u"Name", 2, kFixed, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    intColumn(u"Objecttype", 3, 1),
    intColumn(u"Valuetype", 4, 2),
    realColumn(u"Minimum", 5, 0),
    realColumn(u"Maximum", 6, 1),
    { u"Enumvalues", 7, 0, sizeof TestRow::comment, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
    realColumn(u"Default_Number", 8, 2),
    { u"Default_String", 9, 0, sizeof TestRow::extra, DBTYPE_STR, 255, 255, offsetof(TestRow, extra) },
    intColumn(u"Column_Index", 10, 3),
    { u"Comment", 11, 0, sizeof TestRow::more, DBTYPE_STR, 255, 255, offsetof(TestRow, more) },
};
constexpr ProviderColumn networkNodeColumns[] = { intColumn(u"Network", 1, 0), intColumn(u"Node", 2, 1) };
constexpr DBCOLUMNFLAGS kWritableColumn = DBCOLUMNFLAGS_WRITE;
// The same layout as networkColumns, with the write flag on all but DB_ID. Protocol and Baudrate
// are spelled out because intColumn sets no flag but kFixed; their offsets of 4 and 8 bytes are
// the integer indexes 1 and 2.
constexpr ProviderColumn editableNetworkColumns[] = {
    intColumn(u"DB_ID", 1, 0),
    { u"Name", 2, kFixed | kWritableColumn, sizeof TestRow::name, DBTYPE_STR, 255, 255, offsetof(TestRow, name) },
    { u"Comment", 3, kWritableColumn, sizeof TestRow::comment, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
    { u"Protocol", 4, kFixed | kWritableColumn, 4, DBTYPE_I4, 10, 0, offsetof(TestRow, ints) + 4 },
    { u"Baudrate", 5, kFixed | kWritableColumn, 4, DBTYPE_I4, 10, 0, offsetof(TestRow, ints) + 8 },
};

/// A record's columns into a test row: integers and keys in order, numbers in order, then the texts
/// in order.
template <typename Record> TestRow ToTestRow(const Record& record)
{
    // Starts zeroed, so texts the record does not fill stay empty.
    TestRow row;
    // Three counters pick the next free slot of a type, and column counts across all types. A
    // VVehicle's key goes to ints[0] with status[0], its name to name with status[1] and its
    // comment to comment with status[2].
    std::size_t ints = 0, reals = 0, texts = 0, column = 0;
    auto put = [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        // The branches are chosen at compile time because the column types differ in their
        // members: a key has id where the others have value.
        if constexpr (std::is_same_v<C, VTextColumn>) {
            char* const targets[] = { row.name, row.comment, row.extra, row.more };
            const std::size_t sizes[] = { sizeof row.name, sizeof row.comment, sizeof row.extra, sizeof row.more };
            // A text that is too long is cut rather than refused: 300 bytes for name become 256,
            // with the terminator at index 256.
            const std::size_t n = std::min(c.value.size(), sizes[texts] - 1);
            std::memcpy(targets[texts], c.value.data(), n);
            targets[texts++][n] = '\0';
        } else if constexpr (std::is_same_v<C, VNumberColumn>) {
            row.reals[reals++] = c.value;
        } else if constexpr (std::is_same_v<C, VSgbKey>) {
            row.ints[ints++] = c.id;
        } else {
            row.ints[ints++] = static_cast<std::int32_t>(c.value);
        }
        // The status is taken over as it is, and the value is copied even when the status is not
        // DBSTATUS_S_OK.
        row.status[column++] = c.status;
    };
    // A fold over the comma operator runs strictly from left to right, which the counters in put
    // depend on.
    std::apply([&](const auto&... c) { (put(c), ...); }, record.Columns());
    return row;
}

template <typename Record> std::vector<TestRow> ToTestRows(const std::vector<Record>& records)
{
    std::vector<TestRow> rows;
    for (const Record& record : records)
        rows.push_back(ToTestRow(record));
    return rows;
}

/// Network rows: the record's comment comes last, the table's third.
std::vector<TestRow> NetworkTestRows(const std::vector<VNetwork>& records)
{
    std::vector<TestRow> rows = ToTestRows(records);
    for (TestRow& row : rows) {
        // Only statuses move. The record's order DB_ID, Name, Protocol, Baudrate, Comment becomes
        // DB_ID, Name, Comment, Protocol, Baudrate: statuses a, b, c, d, e end as a, b, e, c, d.
        // Working from the back keeps each status from being overwritten before it is copied.
        const DBSTATUS comment = row.status[4];
        row.status[4] = row.status[3];
        row.status[3] = row.status[2];
        row.status[2] = comment;
    }
    return rows;
}

// Describes one table that the session can serve: its name, its layout, how its rows are made from
// the content and whether the content has it at all.
struct TableInfo
{
    const char16_t* name;
    // Views one of the constant arrays above and does not own it; the array has to outlive each
    // rowset opened on the table.
    std::span<const ProviderColumn> columns;
    // Builds a new vector on each call, so the caller may change the rows without touching the
    // content.
    std::vector<TestRow> (*rows)(const TestTableContent&);
    /// Null: always offered.
    bool (*offered)(const TestTableContent&) = nullptr;
};

// For optional content, a vector that is set but empty gives a table without rows, while an unset
// one means the table is not offered. Sgb_Network stands here twice, read-only and editable, and
// OpenRowset takes the last offered entry of a name, so the editable one wins if both are set.
const TableInfo kTables[] = {
    { u"Sgb_Vehicle", vehicleColumns, [](const TestTableContent& c) { return ToTestRows(c.vehicles); } },
    { u"Sgb_Vehicle_Network", vehicleNetworkColumns,
        [](const TestTableContent& c) { return ToTestRows(c.vehicleNetworks); } },
    { u"Sgb_Vehicle_ECU", vehicleEcuColumns,
        [](const TestTableContent& c) { return ToTestRows(c.vehicleEcus); } },
    { u"Sgb_Node_TxSig", nodeSignalColumns,
        [](const TestTableContent& c) { return ToTestRows(c.nodeTxSignals); } },
    { u"Sgb_Node_RxSig", nodeSignalColumns,
        [](const TestTableContent& c) { return ToTestRows(c.nodeRxSignals); } },
    { u"Sgb_VT_Entries", vtEntryColumns, [](const TestTableContent& c) { return ToTestRows(c.vtEntries); } },
    { u"Sgb_Db_Info", dbInfoColumns, [](const TestTableContent& c) { return ToTestRows(c.dbInfos); } },
    { u"Sgb_Group", groupColumns, [](const TestTableContent& c) { return ToTestRows(c.groups.value_or(std::vector<VGroup> {})); },
        [](const TestTableContent& c) { return c.groups.has_value(); } },
    { u"Sgb_Group_Object", groupObjectColumns,
        [](const TestTableContent& c) { return ToTestRows(c.groupObjects.value_or(std::vector<VGroupObject> {})); },
        [](const TestTableContent& c) { return c.groupObjects.has_value(); } },
    { u"Sgb_Versioninfo", versionInfoColumns,
        [](const TestTableContent& c) { return ToTestRows(c.versionInfos.value_or(std::vector<VVersioninfo> {})); },
        [](const TestTableContent& c) { return c.versionInfos.has_value(); } },
    { u"Sgb_Node_RxSignal", nodeRxSignalColumns,
        [](const TestTableContent& c) { return ToTestRows(c.nodeRxSignalsWithTxNode.value_or(std::vector<VNodeRxSignal> {})); },
        [](const TestTableContent& c) { return c.nodeRxSignalsWithTxNode.has_value(); } },
    { u"Sgb_Network", networkColumns,
        [](const TestTableContent& c) { return NetworkTestRows(c.networks.value_or(std::vector<VNetwork> {})); },
        [](const TestTableContent& c) { return c.networks.has_value(); } },
    { u"Sgb_Network_Node", networkNodeColumns,
        [](const TestTableContent& c) { return ToTestRows(c.networkNodes.value_or(std::vector<VNetworkNode> {})); },
        [](const TestTableContent& c) { return c.networkNodes.has_value(); } },
    { u"Sgb_Network", editableNetworkColumns,
        [](const TestTableContent& c) { return NetworkTestRows(c.editableNetworks.value_or(std::vector<VNetwork> {})); },
        [](const TestTableContent& c) { return c.editableNetworks.has_value(); } },
    { u"Sgb_Signal", signalColumns,
        [](const TestTableContent& c) { return ToTestRows(c.signals.value_or(std::vector<VSignal> {})); },
        [](const TestTableContent& c) { return c.signals.has_value(); } },
    { u"Sgb_Attribute_Definition", attrDefColumns,
        [](const TestTableContent& c) { return ToTestRows(c.attrDefs.value_or(std::vector<VAttrDef> {})); },
        [](const TestTableContent& c) { return c.attrDefs.has_value(); } },
    { u"Sgb_Gateway_Signal", gatewayColumns,
        [](const TestTableContent& c) { return ToTestRows(c.gatewaySignals.value_or(std::vector<VGatewaySignal> {})); },
        [](const TestTableContent& c) { return c.gatewaySignals.has_value(); } },
};

// Layout for the names in oneRowTables that do not end in _Value.
constexpr ProviderColumn oneIntegerColumn[] = { intColumn(u"DB_ID", 1, 0) };
/// An attribute value table binds nothing of fewer than four columns: its six.
constexpr ProviderColumn attributeValueColumns[] = {
    intColumn(u"Object_DB_ID", 1, 0),
    intColumn(u"Attribute_Definition", 2, 1),
    realColumn(u"Num_Value", 3, 0),
    { u"String_Value", 4, 0, sizeof TestRow::comment, DBTYPE_STR, 255, 255, offsetof(TestRow, comment) },
    intColumn(u"Opt_Object_DB_ID_1", 5, 2),
    intColumn(u"Opt_Object_DB_ID_2", 6, 3),
};
// The content plays no part: the single row is zeroed, so its integers and numbers are 0 and its
// texts empty.
std::vector<TestRow> OneRow(const TestTableContent&) { return std::vector<TestRow>(1); }
// This and the next table stand outside kTables, so OfferedTables does not return them; the
// session picks them for names listed in oneRowTables.
const TableInfo kOneRowTable { u"", oneIntegerColumn, OneRow };
const TableInfo kOneRowAttributeValueTable { u"", attributeValueColumns, OneRow };

// Guards contents() and hiddenTables(). It is not recursive, so code that holds it must use the
// maps directly and not call ContentOf or HiddenTablesOf, which lock it themselves.
std::mutex& contentMutex()
{
    static std::mutex m;
    return m;
}
// Keyed by the path exactly as given, converted to UTF-16. Nothing normalises it, so the data
// source must be opened with the same spelling that the content was set under.
std::map<std::u16string, TestTableContent>& contents()
{
    static std::map<std::u16string, TestTableContent> c;
    return c;
}

/// A copy of the content set for the path (empty when none).
TestTableContent ContentOf(const std::u16string& path)
{
    // The lock ends with the function, so the caller gets a copy, which later calls of
    // SetTestTableContent do not change.
    std::lock_guard lock(contentMutex());
    const auto it = contents().find(path);
    return it == contents().end() ? TestTableContent {} : it->second;
}

std::map<std::u16string, std::vector<std::u16string>>& hiddenTables()
{
    static std::map<std::u16string, std::vector<std::u16string>> hidden;
    return hidden;
}

// Works like ContentOf: a copy made under the lock, empty for a path without an entry.
std::vector<std::u16string> HiddenTablesOf(const std::u16string& path)
{
    std::lock_guard lock(contentMutex());
    const auto it = hiddenTables().find(path);
    return it == hiddenTables().end() ? std::vector<std::u16string> {} : it->second;
}

/// The tables of kTables the path's content offers.
std::vector<const TableInfo*> OfferedTables(const TestTableContent& content)
{
    // The pointers lead into kTables, which lives as long as the process, and not into content, so
    // they may outlast it. The order is that of kTables.
    std::vector<const TableInfo*> out;
    for (const TableInfo& t : kTables)
        if (!t.offered || t.offered(content))
            out.push_back(&t);
    return out;
}

/// The rows of one table of one path; writable rowsets share them, so writes outlive the rowset.
using SharedRows = std::shared_ptr<std::vector<TestRow>>;

/// The rows written so far, per path and table, once a writable rowset was opened on them.
std::map<std::pair<std::u16string, std::u16string>, SharedRows>& writtenTables()
{
    // The key is the path and then the table name, which lets SetTestTableContent drop all the
    // tables of one path.
    static std::map<std::pair<std::u16string, std::u16string>, SharedRows> tables;
    return tables;
}

// writable decides whether a consumer may change the two update properties, not their value: they
// start as false and 0, so even on writable content a consumer has to ask for IRowsetChange.
PropertySetDefinition rowsetProperties(bool writable)
{
    // Read-only unless the content asks otherwise: then IRowsetChange and updatability may be granted.
    return { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
        { { DBPROP_IRowset, platform::com::VT_BOOL, false, platform::com::Variant::boolean(true),
              u"IRowset" },
            { DBPROP_IRowsetChange, platform::com::VT_BOOL, writable, platform::com::Variant::boolean(false),
                u"IRowsetChange" },
            { DBPROP_UPDATABILITY, platform::com::VT_I4, writable, platform::com::Variant(std::int32_t(0)),
                u"Updatability" } } };
}

/// The DeleteRows calls of every rowset of the process.
std::size_t& deleteRowsCalls()
{
    // Nothing here resets the count, so the calls made by one piece of code are the difference
    // between two readings.
    static std::size_t calls = 0;
    return calls;
}

// Serves a shared vector of rows to the base class, which asks for columns, row count and row data
// through the protected overrides. A row handle is the row's position plus 1, so handle 3 is
// (*mRows)[2] and DB_NULL_HROW is no row.
class TestRowset : public RowsetImpl, public IRowsetChange
{
public:
    TestRowset(std::span<const ProviderColumn> columns, SharedRows rows, std::size_t unreadable, bool writable,
        std::size_t deletable = static_cast<std::size_t>(-1))
        : RowsetImpl(rowsetProperties(writable))
        , mColumns(columns)
        , mRows(std::move(rows))
        , mUnreadable(unreadable)
        , mDeletable(deletable)
    {
        // Tells the base where the row's status array starts; the offset is within TestRow, like
        // those of the columns.
        SetStatusArrayOffset(offsetof(TestRow, status));
    }
    IUnknown* GetInterface(REFIID iid)
    {
        // The interface exists only once the property has been granted, so the rowset properties
        // must be set before IRowsetChange is queried.
        if (iid == IRowsetChange::iid)
            return RowsetFlag(DBPROP_IRowsetChange) ? static_cast<IRowsetChange*>(this) : nullptr;
        return platform::com::interfaceOf<IAccessor, IObjectWithSite, IRowsetInfo, IColumnsInfo, IConvertType,
            IRowsetIdentity, IRowset>(this, iid);
    }
    HRESULT FinalConstruct() { return CreateConverter(); }

    // IRowsetChange: integers and texts of the bound columns; a text longer than its column is refused.
    HRESULT DeleteRows(HCHAPTER, DBCOUNTITEM count, const HROW rows[], DBROWSTATUS statuses[]) override
    {
        // Counted before the check for refusal, so refused calls are included.
        ++deleteRowsCalls();
        // The limit counts calls, not rows. With a limit of 2, two calls go through, however many
        // rows each deletes, and the third is refused with nothing deleted.
        if (mDeletable == 0) {
            for (DBCOUNTITEM i = 0; statuses && i < count; ++i)
                statuses[i] = DBROWSTATUS_E_INVALID;
            return DB_E_ERRORSOCCURRED;
        }
        // The maximum value stands for no limit and must not be counted down, or it would become
        // an ordinary limit.
        if (mDeletable != static_cast<std::size_t>(-1))
            --mDeletable;
        // Positions are collected first and erased afterwards, because erasing at once would shift
        // the rows that the remaining handles stand for.
        std::vector<std::size_t> gone;
        HRESULT hr = platform::com::S_OK;
        for (DBCOUNTITEM i = 0; i < count; ++i) {
            // Handles run from 1 to the row count. An invalid one does not stop the call: the
            // valid rows are still deleted and the result becomes DB_S_ERRORSOCCURRED.
            const bool valid = rows[i] != DB_NULL_HROW && rows[i] <= mRows->size();
            if (valid)
                gone.push_back(rows[i] - 1);
            else
                hr = DB_S_ERRORSOCCURRED;
            if (statuses)
                statuses[i] = valid ? DBROWSTATUS_S_OK : DBROWSTATUS_E_INVALID;
        }
        // Sorting the reversed range puts the highest position first, so each erase leaves the
        // positions still to come unchanged. Handles 2, 5, 2 give positions 1, 4, 1, then 4, 1, 1
        // and without the duplicate 4, 1.
        std::sort(gone.rbegin(), gone.rend());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        for (std::size_t position : gone)
            mRows->erase(mRows->begin() + static_cast<std::ptrdiff_t>(position));
        return hr;
    }
    HRESULT SetData(HROW row, HACCESSOR accessor, void* data) override
    {
        if (row == DB_NULL_HROW || row > mRows->size())
            return DB_E_ERRORSOCCURRED;
        // Fill works on a copy, since it may fail after some columns are already written; the
        // stored row then stays as it was.
        TestRow changed = (*mRows)[row - 1];
        const HRESULT hr = Fill(changed, accessor, data);
        if (SUCCEEDED(hr))
            (*mRows)[row - 1] = changed;
        return hr;
    }
    HRESULT InsertRow(HCHAPTER, HACCESSOR accessor, void* data, HROW* row) override
    {
        // The caller gets no handle for the new row, even when the insertion succeeds.
        if (row)
            *row = DB_NULL_HROW;
        // Columns that the accessor does not bind, or binds with DBSTATUS_S_IGNORE, keep the zero
        // or empty text they start with.
        TestRow fresh;
        const HRESULT hr = Fill(fresh, accessor, data);
        if (FAILED(hr))
            return hr;
        mRows->push_back(fresh);
        return hr;
    }

protected:
    std::span<const ProviderColumn> GetColumns() const override { return mColumns; }
    DBCOUNTITEM GetRowCount() const override { return mRows->size(); }
    // The row at mUnreadable yields null although GetRowCount still counts it, so a reader meets a
    // failing row in the middle of the table. The maximum value matches no position.
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        return position < mRows->size() && position != mUnreadable ? &(*mRows)[position] : nullptr;
    }

private:
    // Writes the consumer's buffer into row, one binding of the accessor after the other. It stops
    // at the first column it cannot take, with earlier columns already changed, so callers pass a
    // scratch row and store it only on success.
    HRESULT Fill(TestRow& row, HACCESSOR handle, const void* data) const
    {
        const Accessor* accessor = const_cast<TestRowset*>(this)->Accessors().Find(handle);
        if (!accessor)
            return DB_E_BADACCESSORHANDLE;
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (const DBBINDING& b : accessor->bindings) {
            // Bindings name columns by ordinal, so the column is searched for; an ordinal the
            // table lacks fails the whole call.
            const auto column = std::find_if(
                mColumns.begin(), mColumns.end(), [&b](const ProviderColumn& c) { return c.ordinal == b.iOrdinal; });
            if (column == mColumns.end())
                return DB_E_ERRORSOCCURRED;
            // Used when the accessor binds no status: the value then counts as present.
            DBSTATUS status = DBSTATUS_S_OK;
            if (b.dwPart & DBPART_STATUS)
                std::memcpy(&status, bytes + b.obStatus, sizeof status);
            // An ignored column keeps both its old value and its old status.
            if (status == DBSTATUS_S_IGNORE)
                continue;
            const auto index = static_cast<std::size_t>(column - mColumns.begin());
            // Stored before the value is looked at, so a null, for example, is recorded by its
            // status alone and the old value stays behind it.
            row.status[index] = status;
            if (status != DBSTATUS_S_OK)
                continue;
            auto* target = reinterpret_cast<unsigned char*>(&row) + column->offset;
            // Values are taken only in the column's own type. A DBTYPE_R8 column has no branch, so
            // writing a number to it ends in DB_E_UNSUPPORTEDCONVERSION.
            if (column->type == DBTYPE_I4 && b.wType == DBTYPE_I4) {
                std::memcpy(target, bytes + b.obValue, 4);
            } else if (column->type == DBTYPE_STR && b.wType == DBTYPE_STR) {
                const char* text = reinterpret_cast<const char*>(bytes + b.obValue);
                // The search ends at cbMaxLen, so a text that fills its buffer without a
                // terminator is not read beyond it.
                const std::size_t length = strnlen(text, b.cbMaxLen);
                // size includes the terminator: a column of 257 bytes takes 256 bytes of text and
                // refuses 257.
                if (length >= column->size)
                    return DB_E_ERRORSOCCURRED;
                std::memcpy(target, text, length);
                target[length] = '\0';
            } else {
                return DB_E_UNSUPPORTEDCONVERSION;
            }
        }
        return platform::com::S_OK;
    }

    std::span<const ProviderColumn> mColumns;
    // For writable content this is the same vector that writtenTables holds, so a change is seen
    // by each rowset open on the table; otherwise it belongs to this rowset alone.
    SharedRows mRows;
    // A position counted from 0, not a handle; the maximum value for none.
    std::size_t mUnreadable;
    std::size_t mDeletable; ///< deletions left before the table refuses them; -1 for no limit
};

/// The TABLES schema rowset: one row per table the provider offers.
class TestTablesRowset : public RowsetImpl
{
public:
    explicit TestTablesRowset(const std::vector<std::u16string>& names)
        : RowsetImpl(rowsetProperties(false))
    {
        // The rows are complete once the constructor ends and nothing adds to them later, so the
        // pointers GetRowData returns stay valid as long as the rowset.
        for (const std::u16string& name : names) {
            TablesRow row;
            SetSchemaText(row.tableName, name.c_str());
            SetSchemaText(row.tableType, u"TABLE");
            mRows.push_back(row);
        }
    }
    IUnknown* GetInterface(REFIID iid)
    {
        return platform::com::interfaceOf<IAccessor, IObjectWithSite, IRowsetInfo, IColumnsInfo, IConvertType,
            IRowsetIdentity, IRowset>(this, iid);
    }
    HRESULT FinalConstruct() { return CreateConverter(); }

protected:
    std::span<const ProviderColumn> GetColumns() const override { return TablesColumns(); }
    DBCOUNTITEM GetRowCount() const override { return mRows.size(); }
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        return position < mRows.size() ? &mRows[position] : nullptr;
    }

private:
    std::vector<TablesRow> mRows;
};

// Answers for one path, from the test content first and from the real provider's session, if there
// is one, second. It keeps the path rather than the content, so content set after the session was
// created applies from the next call on.
class TestSession : public platform::com::ObjectRoot, public IOpenRowset, public IDBSchemaRowset
{
public:
    TestSession(IUnknown* source, std::u16string path, IOpenRowset* inner)
        : mSource(source)
        , mPath(std::move(path))
        , mInner(inner)
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        // The interface is taken from the inner session, so saving acts on the real provider's
        // object and not on the test tables. It needs both an inner session and content that asks
        // for it.
        if (iid == provider::IID_ISigbaseManagerSupport && mInner && ContentOf(mPath).savesThroughFile) {
            void* save = nullptr;
            if (SUCCEEDED(mInner->QueryInterface(iid, &save))) {
                // The inner session keeps it alive; the caller's reference is added on return.
                auto* borrowed = static_cast<IUnknown*>(save);
                borrowed->Release();
                return borrowed;
            }
        }
        return platform::com::interfaceOf<IOpenRowset, IDBSchemaRowset>(this, iid);
    }
    /// TABLES only, whatever the restrictions.
    HRESULT GetRowset(IUnknown* outer, platform::com::REFGUID schema, ULONG, const platform::com::VARIANT[],
        REFIID iid, ULONG, DBPROPSET[], IUnknown** rowset) override
    {
        if (!rowset)
            return platform::com::E_INVALIDARG;
        *rowset = nullptr;
        if (outer)
            return DB_E_NOAGGREGATION;
        if (schema != DBSCHEMA_TABLES)
            return platform::com::E_INVALIDARG;
        std::vector<std::u16string> names;
        const TestTableContent content = ContentOf(mPath);
        // The content's own tables come first, then its one-row tables, then what the inner
        // session adds.
        for (const TableInfo* t : OfferedTables(content))
            names.emplace_back(t->name);
        names.insert(names.end(), content.oneRowTables.begin(), content.oneRowTables.end());
        if (mInner) {
            std::vector<std::u16string> inner;
            consumer::ListTables(mInner.get(), inner);
            // Hiding applies to the inner session's names alone, and only to this list: OpenRowset
            // still passes a hidden name on to the inner session.
            const std::vector<std::u16string> hidden = HiddenTablesOf(mPath);
            for (const std::u16string& name : inner)
                if (std::find(names.begin(), names.end(), name) == names.end()
                    && std::find(hidden.begin(), hidden.end(), name) == hidden.end())
                    names.push_back(name);
        }
        Object<TestTablesRowset>* created = nullptr;
        HRESULT hr = Object<TestTablesRowset>::CreateHeld(nullptr, &created, names);
        if (FAILED(hr))
            return hr;
        created->SetSite(static_cast<IOpenRowset*>(this));
        hr = created->InnerQueryInterface(iid, reinterpret_cast<void**>(rowset));
        // CreateHeld left one reference here. The query added the caller's own, so this release
        // leaves the rowset to the caller, or ends it if the query failed.
        created->InnerRelease();
        return hr;
    }
    HRESULT GetSchemas(ULONG* count, GUID** schemas, ULONG** restrictionSupport) override
    {
        if (count)
            *count = 0;
        if (schemas)
            *schemas = nullptr;
        if (restrictionSupport)
            *restrictionSupport = nullptr;
        return platform::com::E_NOTIMPL;
    }

    /// DB_E_NOTABLE for a table the provider does not offer; the rowset properties as the rowset
    /// grants them (DB_E_ERRORSOCCURRED for a required one it refuses, IRowsetChange among them).
    HRESULT OpenRowset(IUnknown* outer, DBID* tableId, DBID* indexId, REFIID iid, ULONG setCount,
        DBPROPSET sets[], IUnknown** rowset) override
    {
        if (!rowset)
            return platform::com::E_INVALIDARG;
        *rowset = nullptr;
        // There are no indexes, so a request that names one is refused rather than served without
        // it.
        if (!tableId || indexId)
            return platform::com::E_INVALIDARG;
        if (outer)
            return DB_E_NOAGGREGATION;
        if (tableId->eKind != DBKIND_NAME || !tableId->uName.pwszName)
            return DB_E_NOTABLE;
        const std::u16string_view name(tableId->uName.pwszName);
        const TestTableContent content = ContentOf(mPath);
        const TableInfo* table = nullptr;
        // The loop runs to the end on purpose of the last match: a later entry in kTables
        // overrides an earlier one of the same name.
        for (const TableInfo* t : OfferedTables(content)) {
            if (name == t->name)
                table = t;
        }
        // Looked at only if kTables had no match. A name ending in _Value gets the six attribute
        // value columns, another name just DB_ID.
        if (!table
            && std::find(content.oneRowTables.begin(), content.oneRowTables.end(), name) != content.oneRowTables.end())
            table = name.ends_with(u"_Value") ? &kOneRowAttributeValueTable : &kOneRowTable;
        // A table of the content thus hides the real provider's table of the same name. For the
        // others the inner session does everything, property checks included, and its rowset is
        // returned directly.
        if (!table && mInner)
            return mInner->OpenRowset(outer, tableId, indexId, iid, setCount, sets, rowset);
        if (!table)
            return DB_E_NOTABLE;
        SharedRows rows;
        if (content.writable) {
            // The first opening converts the content and stores the rows; later ones reuse them. A
            // row deleted through one rowset is therefore missing from the next, until the path's
            // content is set again.
            SharedRows& written = writtenTables()[{ mPath, std::u16string(name) }];
            if (!written)
                written = std::make_shared<std::vector<TestRow>>(table->rows(content));
            rows = written;
        } else {
            // Read-only content is converted afresh for each rowset.
            rows = std::make_shared<std::vector<TestRow>>(table->rows(content));
        }
        const auto unreadable = content.unreadableRow.find(std::u16string(name));
        const auto refused = content.refusedDeletion.find(std::u16string(name));
        Object<TestRowset>* created = nullptr;
        // Both limits are looked up by table name, and a table without an entry gets the maximum
        // value, which TestRowset takes as none.
        HRESULT hr = Object<TestRowset>::CreateHeld(nullptr, &created, table->columns, std::move(rows),
            unreadable == content.unreadableRow.end() ? static_cast<std::size_t>(-1) : unreadable->second,
            content.writable,
            refused == content.refusedDeletion.end() ? static_cast<std::size_t>(-1) : refused->second);
        if (FAILED(hr))
            return hr;
        // Has to come before the query below, since GetInterface offers IRowsetChange only if the
        // property was granted. If a required property is refused, the caller gets the failure and
        // no rowset.
        hr = created->SetRowsetProperties(setCount, sets);
        if (SUCCEEDED(hr)) {
            created->SetSite(static_cast<IOpenRowset*>(this));
            // Kept apart from hr so that a success code other than S_OK from SetRowsetProperties
            // still reaches the caller.
            const HRESULT qi = created->InnerQueryInterface(iid, reinterpret_cast<void**>(rowset));
            if (FAILED(qi))
                hr = qi;
        }
        created->InnerRelease();
        return hr;
    }

private:
    // Held so that the data source lives at least as long as its sessions.
    ComPtr<IUnknown> mSource;
    std::u16string mPath;
    // Null unless the data source has an inner one; each use checks for that.
    ComPtr<IOpenRowset> mInner;
};

// Goes through the usual OLE DB stages: the path is set as a property, Initialize reads it and the
// content, and only then does CreateSession work.
class TestDataSource : public platform::com::ObjectRoot,
                       public IDBInitialize,
                       public IDBProperties,
                       public IDBCreateSession
{
public:
    // The read-only property starts as true; Initialize turns it to false for writable content.
    TestDataSource()
        : mProperties({ { DBPROPSET_DBINIT, DBPROPFLAGS_DBINIT,
                            { { DBPROP_INIT_DATASOURCE, platform::com::VT_BSTR, true, {}, u"Data Source" } } },
            { DBPROPSET_DATASOURCEINFO, DBPROPFLAGS_DATASOURCEINFO,
                { { DBPROP_DATASOURCEREADONLY, platform::com::VT_BOOL, true,
                    platform::com::Variant::boolean(true), u"Read-Only Data Source" } } } })
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        return platform::com::interfaceOf<IDBInitialize, IDBProperties, IDBCreateSession>(this, iid);
    }

    HRESULT Initialize() override
    {
        if (mInitialized)
            return DB_E_ALREADYINITIALIZED;
        // A path that is absent or not a string counts as an empty one instead of failing.
        const platform::com::VARIANT* path = mProperties.value(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE);
        mPath = path && path->vt == platform::com::VT_BSTR
            ? std::u16string(platform::com::bstrView(path->bstrVal))
            : std::u16string();
        const TestTableContent content = ContentOf(mPath);
        // This flag, the read-only property and the inner data source are settled here, so content
        // that affects them must be set before Initialize.
        mWithoutSourceInfo = content.withoutSourceInfo;
        if (content.writable) {
            DBPROP writable {};
            writable.dwPropertyID = DBPROP_DATASOURCEREADONLY;
            writable.vValue = platform::com::Variant::boolean(false).v;
            DBPROPSET set { &writable, 1, DBPROPSET_DATASOURCEINFO };
            mProperties.SetProperties(1, &set, all, all);
        }
        if (content.overDbc) {
            platform::com::CLSID clsid {};
            // The real provider must be registered by now. If the lookup or the opening fails,
            // mInitialized stays false and no session can be created.
            HRESULT hr = platform::com::CLSIDFromProgID(u"SigbasePrv.Sigbase", &clsid);
            if (SUCCEEDED(hr))
                hr = consumer::CreateDataSource(clsid, mPath, mInner);
            if (FAILED(hr))
                return hr;
        }
        mInitialized = true;
        return platform::com::S_OK;
    }
    HRESULT Uninitialize() override
    {
        // From here on SetProperties accepts a path again and Initialize may be called once more.
        mInitialized = false;
        return platform::com::S_OK;
    }
    HRESULT GetProperties(
        ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets) override
    {
        // The filter leaves out the whole data source information set, so the read-only property
        // is not reported either.
        if (mWithoutSourceInfo)
            return mProperties.GetProperties(idSetCount, idSets, setCount, sets,
                [](const GUID& set) { return set != DBPROPSET_DATASOURCEINFO; });
        return mProperties.GetProperties(idSetCount, idSets, setCount, sets, all);
    }
    HRESULT GetPropertyInfo(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* infoSetCount,
        DBPROPINFOSET** infoSets, platform::com::OLECHAR** descriptions) override
    {
        return mProperties.GetPropertyInfo(idSetCount, idSets, infoSetCount, infoSets, descriptions, all);
    }
    HRESULT SetProperties(ULONG setCount, DBPROPSET sets[]) override
    {
        // Initialization properties can be changed only while the source is not initialized; after
        // that the filter refuses the sets.
        const bool initialized = mInitialized;
        return mProperties.SetProperties(
            setCount, sets, all, [initialized](const GUID&) { return !initialized; });
    }
    /// E_UNEXPECTED before Initialize.
    HRESULT CreateSession(IUnknown* outer, REFIID iid, IUnknown** session) override
    {
        if (!session)
            return platform::com::E_INVALIDARG;
        *session = nullptr;
        if (!mInitialized)
            return platform::com::E_UNEXPECTED;
        if (outer)
            return DB_E_NOAGGREGATION;
        // Each session gets an inner session of its own. Without an inner data source this stays
        // null, and the session serves the content's tables alone.
        ComPtr<IOpenRowset> inner;
        if (mInner) {
            const HRESULT hr = consumer::OpenSession(mInner.get(), inner);
            if (FAILED(hr))
                return hr;
        }
        return Object<TestSession>::CreateInstance(nullptr, iid, reinterpret_cast<void**>(session),
            static_cast<IDBInitialize*>(this), mPath, inner.get());
    }

private:
    static bool all(const GUID&) { return true; }

    PropertyStore mProperties;
    bool mInitialized = false;
    bool mWithoutSourceInfo = false;
    std::u16string mPath;
    /// The real provider's data source on the same path, when the content asks for it.
    ComPtr<IDBInitialize> mInner;
};

HRESULT GetTestTablesClassObject(platform::com::REFCLSID clsid, REFIID iid, void** object)
{
    // Static, so the class table is built on the first request and serves all later ones.
    static platform::com::ClassTable classes { { CLSID_TestTables,
        &platform::com::makeClassFactory<TestDataSource> } };
    return classes.GetClassObject(clsid, iid, object);
}

} // namespace

void RegisterTestTablesProvider()
{
    // Makes repeated calls harmless: the class is registered once per process, whichever test asks
    // first.
    static std::once_flag once;
    std::call_once(
        once, [] { platform::com::CoRegisterBuiltinClass(CLSID_TestTables, GetTestTablesClassObject); });
}

// Replaces the path's earlier list, so an empty one hides nothing. SetTestTableContent leaves the
// list alone.
void SetHiddenTestTables(const std::string& path, std::vector<std::u16string> tables)
{
    std::lock_guard lock(contentMutex());
    hiddenTables()[platform::com::Utf16FromUtf8(path)] = std::move(tables);
}

void SetTestTableContent(const std::string& path, TestTableContent content)
{
    std::lock_guard lock(contentMutex());
    const std::u16string key = platform::com::Utf16FromUtf8(path);
    contents()[key] = std::move(content);
    // Rows written under the old content are dropped, so the next opening starts from the new one.
    // Rowsets still open share ownership of their rows and keep the old ones. Other paths are not
    // touched.
    auto& written = writtenTables();
    for (auto it = written.begin(); it != written.end();)
        it = it->first.first == key ? written.erase(it) : std::next(it);
}

std::size_t TestDeleteRowsCalls()
{
    return deleteRowsCalls();
}

// Names only the tables without a condition, those offered for each path even when no content was
// set for it.
std::vector<std::u16string> TestTableNames()
{
    std::vector<std::u16string> names;
    for (const TableInfo& t : kTables)
        if (!t.offered)
            names.emplace_back(t.name);
    return names;
}

std::vector<VVehicle> OneCarVehicles()
{
    VVehicle car;
    car.dbId = { 1, DBSTATUS_S_OK };
    car.name.Set("Car", DBSTATUS_S_OK);
    // An empty text with DBSTATUS_S_OK is a present but empty comment, which differs from a null
    // one.
    car.comment.Set("", DBSTATUS_S_OK);
    return { car };
}

// The keys 1 and 2 are what NetworkNodeRows links refer to when both are used in one content.
std::vector<VNetwork> PowertrainAndBodyNetworks()
{
    std::vector<VNetwork> rows;
    for (const auto& [key, name] : { std::pair { 1, "Powertrain" }, std::pair { 2, "Body" } }) {
        VNetwork row;
        row.dbId = { key, DBSTATUS_S_OK };
        row.name.Set(name, DBSTATUS_S_OK);
        row.comment.Set("", DBSTATUS_S_OK);
        row.protocol.Set(0, DBSTATUS_S_OK);
        row.baudrate.Set(500, DBSTATUS_S_OK);
        rows.push_back(row);
    }
    return rows;
}

// Each pair is a network key followed by a node key, in the order of networkNodeColumns: { 1, 7 }
// puts node 7 into network 1. Pairs are neither checked nor freed of duplicates.
std::vector<VNetworkNode> NetworkNodeRows(const std::vector<std::pair<long, long>>& links)
{
    std::vector<VNetworkNode> rows;
    for (const auto& [network, node] : links) {
        VNetworkNode row;
        row.first = { static_cast<DB_ID>(network), DBSTATUS_S_OK };
        row.second = { static_cast<DB_ID>(node), DBSTATUS_S_OK };
        rows.push_back(row);
    }
    return rows;
}

} // namespace editor::testing
