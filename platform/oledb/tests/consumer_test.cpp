// The consumer helpers over a session of the tests' own: listing the tables through the TABLES schema
// rowset, and a table opened by name, read row by row, one at a time or in batches.
#include "platform/oledb/consumer.h"

#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/oledb/provider/rowset_impl.h"
#include "platform/oledb/provider/schema_rows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace platform::com;
using namespace platform::oledb;
namespace consumer = platform::oledb::consumer;

namespace {

// One record of the test rowset, read through kNodeColumns. The zeroed name matters: node() copies
// the letters only and relies on the zeros behind them as the terminator.
struct NodeRow
{
    std::int32_t id = 0;
    char name[12] = {};
};

// The offsets come from offsetof, so the map follows changes in NodeRow's layout, but the sizes 4
// and 12 are written out and have to be kept in step by hand. Rowsets keep a span onto this array,
// which is why it has static storage.
const ProviderColumn kNodeColumns[] = {
    { u"Node_ID", 1, 0, 4, DBTYPE_I4, 10, 0, offsetof(NodeRow, id) },
    { u"Name", 2, 0, 12, DBTYPE_STR, 0, 0, offsetof(NodeRow, name) },
};

PropertySetDefinition plainRowset()
{
    return { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
        { { DBPROP_IRowset, VT_BOOL, false, Variant::boolean(true), u"IRowset" } } };
}

// RowsetImpl does the fetching and reading and asks this class for three things: the column map,
// the number of rows and the address of a row. The rows are owned here and not changed after
// construction, so those addresses hold for the object's life; the columns are only viewed and
// must outlive it.
template <class Row> class ListRowset : public RowsetImpl
{
public:
    ListRowset(std::span<const ProviderColumn> columns, std::vector<Row> rows)
        : RowsetImpl(plainRowset())
        , mColumns(columns)
        , mRows(std::move(rows))
    {
    }
    // IRowsetChange is not in the list, and this is why Table::Change() is null for these rowsets
    // and the changing calls answer E_NOINTERFACE. DeletingRowset calls this method for whatever
    // it does not answer itself.
    IUnknown* GetInterface(REFIID iid)
    {
        return interfaceOf<IAccessor, IRowsetInfo, IColumnsInfo, IRowset>(this, iid);
    }
    // Creating the converter can fail, and here, unlike in a constructor, the failure can be
    // returned to the code that makes the object. The accessor tests show why it is needed:
    // without a converter, value bindings against a map are refused.
    HRESULT FinalConstruct() { return CreateConverter(); }

protected:
    std::span<const ProviderColumn> GetColumns() const override { return mColumns; }
    DBCOUNTITEM GetRowCount() const override { return mRows.size(); }
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        // The position is checked before the element is addressed; one at or past the end gives
        // null and not an address outside the vector.
        return position < mRows.size() ? &mRows[position] : nullptr;
    }

private:
    std::span<const ProviderColumn> mColumns;
    std::vector<Row> mRows;
};

template <class Row>
HRESULT makeRowset(std::span<const ProviderColumn> columns, std::vector<Row> rows, REFIID iid, IUnknown** out)
{
    Object<ListRowset<Row>>* created = nullptr;
    HRESULT hr = Object<ListRowset<Row>>::CreateHeld(nullptr, &created, columns, std::move(rows));
    if (FAILED(hr))
        return hr;
    hr = created->InnerQueryInterface(iid, reinterpret_cast<void**>(out));
    // CreateHeld leaves one reference with this function and the query adds the caller's. Dropping
    // the first makes the caller the sole owner or, if the query failed, destroys the rowset.
    created->InnerRelease();
    return hr;
}

struct TableEntry
{
    std::u16string name;
    std::u16string type;
};

// One table "Nodes" to open; the TABLES schema lists the tables, keeping to a table type restriction.
class ListSession : public ObjectRoot, public IOpenRowset, public IDBSchemaRowset
{
public:
    ListSession(std::vector<TableEntry> tables, std::vector<NodeRow> nodes)
        : mTables(std::move(tables))
        , mNodes(std::move(nodes))
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        // This interface is answered by hand so that a test can hide it with withSchemas;
        // ListTables then has to deal with a session that offers no schema rowsets.
        if (iid == IDBSchemaRowset::iid)
            return withSchemas ? static_cast<IDBSchemaRowset*>(this) : nullptr;
        return interfaceOf<IOpenRowset>(this, iid);
    }
    HRESULT FinalConstruct() { return S_OK; }

    HRESULT OpenRowset(IUnknown*, DBID* tableId, DBID*, REFIID iid, ULONG setCount, DBPROPSET sets[],
        IUnknown** rowset) override
    {
        *rowset = nullptr;
        // The call is recorded before the table name is checked, so a refused open leaves its
        // entry too. The reference taken next stays valid because nothing more is added to opens
        // during this call.
        opens.push_back({});
        Open& open = opens.back();
        open.setCount = setCount;
        for (ULONG i = 0; i < setCount; ++i) {
            open.setGuids.push_back(sets[i].guidPropertySet);
            for (ULONG p = 0; p < sets[i].cProperties; ++p)
                open.props.push_back({ sets[i].rgProperties[p].dwPropertyID,
                    sets[i].rgProperties[p].dwOptions, Variant(sets[i].rgProperties[p].vValue) });
        }
        // The kind is tested first, since the name may be read only when the id is of a kind that
        // has one.
        if (tableId->eKind != DBKIND_NAME || std::u16string_view(tableId->uName.pwszName) != u"Nodes")
            return DB_E_NOTABLE;
        // The rows are copied into the new rowset, so the session can be opened repeatedly and
        // each rowset starts with the full list.
        return makeRowset(std::span<const ProviderColumn>(kNodeColumns), mNodes, iid, rowset);
    }
    HRESULT GetRowset(IUnknown*, REFGUID schema, ULONG restrictionCount, const VARIANT restrictions[],
        REFIID iid, ULONG, DBPROPSET[], IUnknown** rowset) override
    {
        *rowset = nullptr;
        if (schema != DBSCHEMA_TABLES)
            return E_INVALIDARG;
        // Only the restrictions of the latest call are kept, so a test sees what its last listing
        // asked for.
        seenRestrictions.clear();
        for (ULONG i = 0; i < restrictionCount; ++i)
            seenRestrictions.emplace_back(restrictions[i]);
        // The count is tested before index 3 is read, as fewer restrictions may have been passed.
        // A missing or VT_EMPTY type leaves the pointer null, and then no table is filtered out.
        const VARIANT* type
            = restrictionCount >= 4 && restrictions[3].vt == VT_BSTR ? &restrictions[3] : nullptr;
        std::vector<TablesRow> rows;
        for (const TableEntry& t : mTables) {
            // The type must match in full: a restriction to TABLE drops SYSTEM TABLE as well as
            // VIEW.
            if (type && t.type != std::u16string_view(type->bstrVal))
                continue;
            TablesRow row;
            SetSchemaText(row.tableName, t.name);
            SetSchemaText(row.tableType, t.type);
            SetSchemaText(row.description, u"described");
            rows.push_back(row);
        }
        return makeRowset(TablesColumns(), std::move(rows), iid, rowset);
    }
    HRESULT GetSchemas(ULONG* count, GUID** schemas, ULONG** support) override
    {
        *count = 0;
        *schemas = nullptr;
        *support = nullptr;
        return E_NOTIMPL;
    }

    struct Prop
    {
        DBPROPID id;
        DBPROPOPTIONS options;
        Variant value;
    };
    struct Open
    {
        ULONG setCount = 0;
        std::vector<GUID> setGuids;
        std::vector<Prop> props;
    };
    bool withSchemas = true;
    std::vector<Open> opens;
    std::vector<Variant> seenRestrictions;

private:
    std::vector<TableEntry> mTables;
    std::vector<NodeRow> mNodes;
};

// Owns the one reference from CreateHeld and gives it back in the destructor; copying is ruled out
// because two owners would release it twice. Tests that also use a Table declare it after the
// session, so the table is destroyed first and lets go of its rowset while the session still
// exists.
struct HeldSession
{
    explicit HeldSession(std::vector<TableEntry> tables = {}, std::vector<NodeRow> nodes = {})
    {
        EXPECT_EQ(
            Object<ListSession>::CreateHeld(nullptr, &object, std::move(tables), std::move(nodes)), S_OK);
    }
    ~HeldSession() { object->InnerRelease(); }
    HeldSession(const HeldSession&) = delete;
    HeldSession& operator=(const HeldSession&) = delete;
    Object<ListSession>* object = nullptr;
    IOpenRowset* session() const { return object; }
};

// The terminator is not copied, so a name may have at most 11 characters if one of the twelve zero
// bytes is to remain as its end. The longest used here, \"Gearbox\", has 7.
NodeRow node(std::int32_t id, const char* name)
{
    NodeRow r;
    r.id = id;
    std::memcpy(r.name, name, std::strlen(name));
    return r;
}

std::vector<NodeRow> fiveNodes()
{
    return { node(10, "Engine"), node(11, "Gearbox"), node(12, "Brakes"), node(13, "Dash"),
        node(14, "Logger") };
}

// The consumer's buffer: the id and name with their statuses.
struct Buffer
{
    // The members have no defaults, so tests write Buffer b {} to clear them. Clearing again
    // before a move ensures that a value seen afterwards was written by that move and is not left
    // from the row before.
    DBSTATUS idStatus;
    std::int32_t id;
    DBSTATUS nameStatus;
    char name[16];
};

// The offsets come from Buffer, so the two change together. The length limit matters for the text
// alone, an I4 having a fixed size; at 16 bytes it exceeds the column's 12, so no name is cut.
std::vector<DBBINDING> bufferBindings()
{
    DBBINDING id;
    id.iOrdinal = 1;
    id.obStatus = offsetof(Buffer, idStatus);
    id.obValue = offsetof(Buffer, id);
    id.dwPart = DBPART_VALUE | DBPART_STATUS;
    id.wType = DBTYPE_I4;
    DBBINDING name;
    name.iOrdinal = 2;
    name.obStatus = offsetof(Buffer, nameStatus);
    name.obValue = offsetof(Buffer, name);
    name.dwPart = DBPART_VALUE | DBPART_STATUS;
    name.cbMaxLen = sizeof(Buffer::name);
    name.wType = DBTYPE_STR;
    return { id, name };
}

// Whether the rowset still holds a handle (an AddRef on a handle not held fails).
bool held(IRowset* rowset, HROW row)
{
    if (rowset->AddRefRows(1, &row, nullptr, nullptr) != S_OK)
        return false;
    // Gives back the reference the probe has just taken, so asking does not change how long the
    // row is held.
    rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    return true;
}

} // namespace

// The table type must travel as the fourth restriction with three empty ones before it. The name
// of 128 letters is the longest a schema text field holds beside its terminator, so it checks that
// neither the row nor the consumer's reading cuts the last letter.
TEST(ConsumerTables, ListsTheTablesOfTypeTableInTheSessionsOrder)
{
    const std::u16string longest(128, u'L');
    HeldSession s({ { u"Nodes", u"TABLE" }, { u"Overview", u"VIEW" }, { u"Signals", u"TABLE" },
        { longest, u"TABLE" }, { u"Catalog", u"SYSTEM TABLE" } });
    std::vector<std::u16string> names;
    ASSERT_EQ(consumer::ListTables(s.session(), names), S_OK);
    EXPECT_EQ(names, (std::vector<std::u16string> { u"Nodes", u"Signals", longest }));
    ASSERT_EQ(s.object->seenRestrictions.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.object->seenRestrictions[i].v.vt, VT_EMPTY) << i;
    ASSERT_EQ(s.object->seenRestrictions[3].v.vt, VT_BSTR);
    EXPECT_EQ(std::u16string_view(s.object->seenRestrictions[3].v.bstrVal), u"TABLE");
}

TEST(ConsumerTables, ListingFailsWithoutSessionSchemasOrTables)
{
    std::vector<std::u16string> names;
    EXPECT_EQ(consumer::ListTables(nullptr, names), E_POINTER);
    {
        HeldSession s(std::vector<TableEntry> { { u"Nodes", u"TABLE" } });
        s.object->withSchemas = false;
        EXPECT_EQ(consumer::ListTables(s.session(), names), E_NOINTERFACE);
    }
    {
        HeldSession s(std::vector<TableEntry> { { u"Overview", u"VIEW" } });
        // The only entry is a view, which the restriction removes. No matching table is a success
        // with an empty list, unlike the missing schema interface above.
        EXPECT_EQ(consumer::ListTables(s.session(), names), S_OK);
    }
    EXPECT_TRUE(names.empty());
}

// A table opened by name: its columns, and the rowset properties asked for.
TEST(ConsumerTable, OpensByNameWithOrWithoutChanges)
{
    for (const bool changeable : { false, true }) {
        SCOPED_TRACE(changeable ? "changeable" : "read only");
        HeldSession s({}, fiveNodes());
        consumer::Table table;
        EXPECT_EQ(table.Open(s.session(), u"Nodes", changeable), S_OK);
        EXPECT_TRUE(table.IsOpen());
        ASSERT_EQ(table.Columns().size(), 2u);
        EXPECT_EQ(table.Columns()[0].name, u"Node_ID");
        EXPECT_EQ(table.Columns()[0].type, DBTYPE_I4);
        EXPECT_EQ(table.Columns()[1].name, u"Name");
        EXPECT_EQ(table.Columns()[1].ordinal, 2u);
        EXPECT_EQ(table.Columns()[1].size, 12u);
        EXPECT_EQ(table.Change(), nullptr) << "the rowset has no IRowsetChange";
        ASSERT_EQ(s.object->opens.size(), 1u);
        const ListSession::Open& open = s.object->opens[0];
        // One rowset property set is passed in both modes; for reading only it is there but holds
        // no properties.
        EXPECT_EQ(open.setCount, 1u);
        ASSERT_EQ(open.setGuids.size(), 1u);
        EXPECT_EQ(open.setGuids[0], DBPROPSET_ROWSET);
        if (!changeable) {
            EXPECT_TRUE(open.props.empty());
            continue;
        }
        // Both properties are marked as required, yet the test session only records them and
        // returns a rowset that cannot be changed. Open still succeeds, so a caller learns from
        // Change() whether changes are possible.
        ASSERT_EQ(open.props.size(), 2u);
        EXPECT_EQ(open.props[0].id, DBPROP_IRowsetChange);
        EXPECT_EQ(open.props[0].options, DBPROPOPTIONS_REQUIRED);
        EXPECT_EQ(open.props[0].value.v.vt, VT_BOOL);
        EXPECT_EQ(open.props[0].value.v.boolVal, VARIANT_TRUE);
        EXPECT_EQ(open.props[1].id, DBPROP_UPDATABILITY);
        EXPECT_EQ(open.props[1].options, DBPROPOPTIONS_REQUIRED);
        EXPECT_EQ(open.props[1].value.v.vt, VT_I4);
        EXPECT_EQ(open.props[1].value.v.lVal, 7);
    }
    HeldSession s({}, fiveNodes());
    consumer::Table table;
    // A refused open must leave the table closed and not half set up.
    EXPECT_EQ(table.Open(s.session(), u"Signals", false), DB_E_NOTABLE);
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.Open(nullptr, u"Nodes", false), E_POINTER);
}

// Two different errors are expected: reading and binding find no rowset and answer E_UNEXPECTED,
// while delete, set and insert look for the change interface and answer E_NOINTERFACE.
TEST(ConsumerTable, NothingMovesBeforeItIsOpen)
{
    consumer::Table table;
    Buffer b {};
    EXPECT_EQ(table.Bind(bufferBindings()), E_UNEXPECTED);
    EXPECT_EQ(table.MoveFirst(&b), E_UNEXPECTED);
    EXPECT_EQ(table.MoveNext(&b), E_UNEXPECTED);
    EXPECT_EQ(table.MoveTo(1, &b), E_UNEXPECTED);
    EXPECT_EQ(table.ReadCurrent(&b), E_UNEXPECTED);
    EXPECT_EQ(table.DeleteCurrent(), E_NOINTERFACE);
    EXPECT_EQ(table.SetCurrent(&b), E_NOINTERFACE);
    EXPECT_EQ(table.Insert(&b), E_NOINTERFACE);
}

// Moving through the rows one at a time and in batches reads the same rows; a row left behind is
// released (one at a time) and the current one stays held until it is released.
TEST(ConsumerTable, MovesThroughTheRowsOneAtATimeOrInBatches)
{
    // With five rows, batches of 2 arrive as 2, 2 and 1, and batches of 3 as 3 and 2. A batch of 5
    // takes them all with nothing left over, and 8 asks for more than there are. A batch of 0 is
    // treated as 1.
    for (const std::size_t batch : { 0, 1, 2, 3, 5, 8 }) {
        SCOPED_TRACE(testing::Message() << "batch " << batch);
        HeldSession s({}, fiveNodes());
        consumer::Table table;
        ASSERT_EQ(table.Open(s.session(), u"Nodes", false), S_OK);
        ASSERT_EQ(table.Bind(bufferBindings()), S_OK);
        table.SetFetchBatch(batch);
        EXPECT_EQ(table.FetchBatch(), batch == 0 ? 1u : batch);

        std::vector<std::int32_t> ids;
        std::vector<std::string> names;
        Buffer b {};
        HRESULT hr = table.MoveFirst(&b);
        // The loop runs until a move answers something other than S_OK; its own counter is
        // compared with the index the table keeps.
        for (std::size_t index = 0; hr == S_OK; ++index) {
            EXPECT_EQ(table.CurrentIndex(), index);
            EXPECT_EQ(b.idStatus, DBSTATUS_S_OK);
            ids.push_back(b.id);
            names.emplace_back(b.name);
            ASSERT_NE(table.CurrentRow(), DB_NULL_HROW);
            EXPECT_TRUE(held(table.Rowset(), table.CurrentRow()));
            // The handle has to be noted before the move, because afterwards CurrentRow() names
            // the next row. Whether the old one is released is checked for single rows only, where
            // the table has no batch to hold on to.
            const HROW before = table.CurrentRow();
            b = Buffer {};
            hr = table.MoveNext(&b);
            if (table.FetchBatch() == 1)
                EXPECT_FALSE(held(table.Rowset(), before)) << "the row left behind is released";
        }
        EXPECT_EQ(hr, DB_S_ENDOFROWSET);
        EXPECT_EQ(ids, (std::vector<std::int32_t> { 10, 11, 12, 13, 14 }));
        EXPECT_EQ(names, (std::vector<std::string> { "Engine", "Gearbox", "Brakes", "Dash", "Logger" }));
        EXPECT_EQ(table.MoveNext(&b), DB_S_ENDOFROWSET) << "and stays at the end";

        // Back to the first, read again, then given up.
        b = Buffer {};
        ASSERT_EQ(table.MoveFirst(&b), S_OK);
        EXPECT_EQ(b.id, 10);
        EXPECT_EQ(table.CurrentIndex(), 0u);
        ASSERT_EQ(table.MoveNext(&b), S_OK);
        // The buffer is emptied although the position stays the same, so finding 11 and Gearbox
        // again shows that the values were fetched anew from the held row.
        b = Buffer {};
        ASSERT_EQ(table.ReadCurrent(&b), S_OK);
        EXPECT_EQ(b.id, 11);
        EXPECT_EQ(std::string(b.name), "Gearbox");
        const HROW current = table.CurrentRow();
        table.ReleaseCurrent();
        EXPECT_EQ(table.CurrentRow(), DB_NULL_HROW);
        EXPECT_FALSE(held(table.Rowset(), current));
        EXPECT_EQ(table.ReadCurrent(&b), DB_E_BADROWHANDLE);
        // No row is current here, yet the answer is still the missing interface: that is looked at
        // before the row is.
        EXPECT_EQ(table.DeleteCurrent(), E_NOINTERFACE);
    }
}

// MoveTo skips to a row by its index without reading the rows before it (one row at a time only).
TEST(ConsumerTable, MovesToARowByItsIndex)
{
    // The order matters: 5 and 9 lie past the end, and the last entry then goes back to index 2,
    // which works only if MoveTo can return to the start of the rowset after having run out of
    // rows.
    const struct
    {
        std::size_t index;
        HRESULT hr;
        std::int32_t id;
    } rows[] = { { 0, S_OK, 10 }, { 1, S_OK, 11 }, { 4, S_OK, 14 }, { 5, DB_S_ENDOFROWSET, 0 },
        { 9, DB_S_ENDOFROWSET, 0 }, { 2, S_OK, 12 } };
    HeldSession s({}, fiveNodes());
    consumer::Table table;
    ASSERT_EQ(table.Open(s.session(), u"Nodes", false), S_OK);
    ASSERT_EQ(table.Bind(bufferBindings()), S_OK);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        Buffer b {};
        EXPECT_EQ(table.MoveTo(row.index, &b), row.hr);
        // The buffer was cleared, so an id of 0 for the two indexes past the end means that no row
        // was read into it.
        EXPECT_EQ(b.id, row.id);
        // The index is the one asked for even when no such row exists, for example 9 with five
        // rows.
        EXPECT_EQ(table.CurrentIndex(), row.index);
        if (row.hr != S_OK)
            continue;
        // The next row follows it.
        b = Buffer {};
        const HRESULT next = table.MoveNext(&b);
        EXPECT_EQ(next, row.index + 1 < 5 ? S_OK : DB_S_ENDOFROWSET);
        if (next == S_OK)
            EXPECT_EQ(b.id, row.id + 1);
    }
    table.SetFetchBatch(2);
    Buffer b {};
    // Index 0 is accepted with batches of two while index 3 is refused, so the limit to single
    // rows applies only to moves beyond the first row.
    EXPECT_EQ(table.MoveTo(0, &b), S_OK);
    EXPECT_EQ(b.id, 10);
    EXPECT_EQ(table.MoveTo(3, &b), E_UNEXPECTED) << "not with batches";
}

// Binding again replaces the accessor: the new bindings are the ones read.
TEST(ConsumerTable, BindingAgainReplacesTheAccessor)
{
    HeldSession s({}, fiveNodes());
    consumer::Table table;
    ASSERT_EQ(table.Open(s.session(), u"Nodes", false), S_OK);
    ASSERT_EQ(table.Bind(bufferBindings()), S_OK);
    std::vector<DBBINDING> idOnly { bufferBindings()[0] };
    ASSERT_EQ(table.Bind(idOnly), S_OK);
    Buffer b {};
    // Ten bytes are nine letters and the terminator. With only the id bound, the text must survive
    // the read; if the first accessor were still in use, it would be overwritten with Engine.
    std::memcpy(b.name, "untouched", 10);
    ASSERT_EQ(table.MoveFirst(&b), S_OK);
    EXPECT_EQ(b.id, 10);
    EXPECT_EQ(std::string(b.name), "untouched");
    std::vector<DBBINDING> bad { bufferBindings()[0] };
    // The rowset has two columns, so ordinal 7 makes accessor creation fail, and Bind passes that
    // error on to its caller.
    bad[0].iOrdinal = 7;
    EXPECT_EQ(table.Bind(bad), DB_E_ERRORSOCCURRED);
    table.Close();
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.MoveFirst(&b), E_UNEXPECTED);
}

namespace {

// A data source that records the property sets it is given and the calls to Initialize.
struct SourceLog
{
    // A summary that outlives the call, with texts copied out of the caller's properties. Only the
    // first and the last property are kept, which covers the sets of one or two that the tests
    // expect; in a set of one both are the same property.
    struct Set
    {
        GUID guid;
        ULONG count;
        DBPROPID firstId;
        VARTYPE firstType;
        std::u16string firstText;
        DBPROPID lastId = 0;
        std::u16string lastText;
    };
    std::vector<std::vector<Set>> calls;
    int initializes = 0;
    HRESULT setResult = S_OK;
    HRESULT initializeResult = S_OK;
    // GetProperties: what it answers, how many properties each set handed back holds (each one's
    // value a reference to valueObject), and what it was asked.
    HRESULT propertiesResult = E_NOTIMPL;
    // One number per set handed back: { 3, 0, 2 } means three sets with three, no and two
    // properties.
    std::vector<ULONG> propertiesPerSet;
    IUnknown* valueObject = nullptr;
    ULONG askedSets = 0;
    ULONG askedIds = 0;
    DBPROPID askedId = 0;
    GUID askedSet {};
};
// Shared by all RecordingSource objects, because CreateDataSource makes the object itself from a
// class id and a test has no earlier chance to set its answers. Each case resets it first, or the
// calls of the previous one would be counted again.
SourceLog gSourceLog;

class RecordingSource : public ObjectRoot, public IDBInitialize, public IDBProperties
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IDBInitialize, IDBProperties>(this, iid); }
    HRESULT FinalConstruct() { return S_OK; }
    HRESULT Initialize() override
    {
        ++gSourceLog.initializes;
        return gSourceLog.initializeResult;
    }
    HRESULT Uninitialize() override { return S_OK; }
    HRESULT GetProperties(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets) override
    {
        // Only the first set and its first property id are noted; the tests check beside them that
        // exactly one of each was asked for.
        gSourceLog.askedSets = idSetCount;
        if (idSetCount > 0) {
            gSourceLog.askedIds = idSets[0].cPropertyIDs;
            gSourceLog.askedId = idSets[0].cPropertyIDs > 0 ? idSets[0].rgPropertyIDs[0] : 0;
            gSourceLog.askedSet = idSets[0].guidPropertySet;
        }
        // The outputs are filled whatever result is returned at the end, so a case can combine a
        // failing answer with sets that the consumer still has to free.
        const auto& counts = gSourceLog.propertiesPerSet;
        *setCount = static_cast<ULONG>(counts.size());
        *sets = nullptr;
        if (!counts.empty()) {
            *sets = static_cast<DBPROPSET*>(CoTaskMemAlloc(counts.size() * sizeof(DBPROPSET)));
            for (std::size_t i = 0; i < counts.size(); ++i) {
                // CoTaskMemAlloc returns raw memory, so the structures are constructed in place
                // before their members are set.
                DBPROPSET* set = new (*sets + i) DBPROPSET;
                set->guidPropertySet = DBPROPSET_DBINIT;
                set->cProperties = counts[i];
                // Room for one more than needed gives an empty set a real block too, so a consumer
                // that skips freeing when the count is 0 would leak it.
                set->rgProperties = static_cast<DBPROP*>(CoTaskMemAlloc((counts[i] + 1) * sizeof(DBPROP)));
                for (ULONG p = 0; p < counts[i]; ++p) {
                    DBPROP* prop = new (set->rgProperties + p) DBPROP;
                    prop->dwPropertyID = DBPROP_INIT_DATASOURCE;
                    prop->vValue.vt = VT_UNKNOWN;
                    prop->vValue.punkVal = gSourceLog.valueObject;
                    // Each variant owns a reference of its own. For { 3, 0, 2 } the object's count
                    // goes from 1 to 6, and it returns to 1 only when all five variants have been
                    // cleared.
                    gSourceLog.valueObject->AddRef();
                }
            }
        }
        return gSourceLog.propertiesResult;
    }
    HRESULT GetPropertyInfo(ULONG, const DBPROPIDSET[], ULONG*, DBPROPINFOSET**, OLECHAR**) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetProperties(ULONG setCount, DBPROPSET sets[]) override
    {
        std::vector<SourceLog::Set> call;
        for (ULONG i = 0; i < setCount; ++i) {
            SourceLog::Set set { sets[i].guidPropertySet, sets[i].cProperties, 0, VT_EMPTY, {} };
            // An empty set has no first property, and the index of its last would wrap around
            // below zero, so both are read only when there is at least one.
            if (sets[i].cProperties > 0 && sets[i].rgProperties) {
                const DBPROP& first = sets[i].rgProperties[0];
                set.firstId = first.dwPropertyID;
                set.firstType = first.vValue.vt;
                if (first.vValue.vt == VT_BSTR && first.vValue.bstrVal)
                    set.firstText = first.vValue.bstrVal;
                const DBPROP& last = sets[i].rgProperties[sets[i].cProperties - 1];
                set.lastId = last.dwPropertyID;
                if (last.vValue.vt == VT_BSTR && last.vValue.bstrVal)
                    set.lastText = last.vValue.bstrVal;
            }
            call.push_back(set);
        }
        gSourceLog.calls.push_back(call);
        return gSourceLog.setResult;
    }
};

constexpr CLSID kRecordingSource = guid("{6B1E0C53-4A77-4E0B-9C3D-51A2F0D4C801}");
ClassTable& recordingTable()
{
    // Built on first use and kept until the process ends, so the class table exists whenever the
    // registered function is called.
    static ClassTable table { { kRecordingSource, &makeClassFactory<RecordingSource> } };
    return table;
}
// A plain function with the signature that registration takes; it passes the request on to the
// table, whose factory makes a new RecordingSource.
HRESULT recordingClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return recordingTable().GetClassObject(clsid, iid, object);
}

// The properties must be set before initialising, and a failure there stops the sequence, as the
// expected 0 initialisations show. In the failing cases too the created object is handed to the
// caller.
TEST(ConsumerDataSource, SetsThePathAsItsOnlyPropertyThenInitialises)
{
    CoRegisterBuiltinClass(kRecordingSource, &recordingClassObject);
    const struct
    {
        const char* name;
        HRESULT setResult;
        HRESULT initializeResult;
        HRESULT result;
        int initializes;
    } cases[] = {
        { "both succeed", S_OK, S_OK, S_OK, 1 },
        { "initialising fails", S_OK, E_FAIL, E_FAIL, 1 },
        { "setting fails: not initialised", DB_E_ERRORSOCCURRED, S_OK, DB_E_ERRORSOCCURRED, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gSourceLog = {};
        gSourceLog.setResult = c.setResult;
        gSourceLog.initializeResult = c.initializeResult;
        ComPtr<IDBInitialize> source;
        EXPECT_EQ(consumer::CreateDataSource(kRecordingSource, u"/data/net.dbc", source), c.result);
        EXPECT_TRUE(source) << "the created object is kept";
        EXPECT_EQ(gSourceLog.initializes, c.initializes);
        ASSERT_EQ(gSourceLog.calls.size(), 1u);
        ASSERT_EQ(gSourceLog.calls[0].size(), 1u);
        const SourceLog::Set& set = gSourceLog.calls[0][0];
        EXPECT_EQ(set.guid, DBPROPSET_DBINIT);
        EXPECT_EQ(set.count, 1u);
        EXPECT_EQ(set.firstId, DBPROP_INIT_DATASOURCE);
        EXPECT_EQ(set.firstType, VT_BSTR);
        EXPECT_EQ(set.firstText, u"/data/net.dbc");
    }
    // A provider string goes beside the path, in the same set.
    gSourceLog = {};
    ComPtr<IDBInitialize> extended;
    EXPECT_EQ(consumer::CreateDataSource(kRecordingSource, u"/data/net.dbc", extended, u"Some Option"), S_OK);
    ASSERT_EQ(gSourceLog.calls.size(), 1u);
    ASSERT_EQ(gSourceLog.calls[0].size(), 1u);
    // With two properties in the one set, the first and the last recorded are the path and the
    // provider string, so their order is checked as well.
    EXPECT_EQ(gSourceLog.calls[0][0].count, 2u);
    EXPECT_EQ(gSourceLog.calls[0][0].firstText, u"/data/net.dbc");
    EXPECT_EQ(gSourceLog.calls[0][0].lastId, DBPROP_INIT_PROVIDERSTRING);
    EXPECT_EQ(gSourceLog.calls[0][0].lastText, u"Some Option");
    CoRevokeBuiltinClass(kRecordingSource);

    gSourceLog = {};
    ComPtr<IDBInitialize> none;
    // The same class id fails once the registration is revoked. Here no object exists to keep, so
    // the pointer stays empty and nothing reaches the log.
    EXPECT_EQ(consumer::CreateDataSource(kRecordingSource, u"/data/net.dbc", none), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(none);
    EXPECT_TRUE(gSourceLog.calls.empty());
}

// Counts its references.
struct Counted final : IUnknown
{
    // Starts at 1 for the test, which owns the object on the stack. Release only counts and
    // deletes nothing, so the final count can be read after the consumer has finished.
    long count = 1;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return static_cast<ULONG>(++count); }
    ULONG Release() override { return static_cast<ULONG>(--count); }
};

// Success needs S_OK with exactly one set of exactly one property. Other shapes become E_FAIL, and
// so does DB_S_ERRORSOCCURRED although it is a success code, while real failures are passed on
// unchanged.
TEST(ConsumerDataSource, ReadsOnePropertyAndFreesWhateverTheProviderHandsBack)
{
    const struct
    {
        const char* name;
        HRESULT answer;
        std::vector<ULONG> perSet;
        HRESULT result;
    } cases[] = {
        { "one set of one", S_OK, { 1 }, S_OK },
        { "one set of two", S_OK, { 2 }, E_FAIL },
        { "two sets", S_OK, { 1, 1 }, E_FAIL },
        { "three sets of several", S_OK, { 3, 0, 2 }, E_FAIL },
        { "one empty set", S_OK, { 0 }, E_FAIL },
        { "no set", S_OK, {}, E_FAIL },
        { "some failed", DB_S_ERRORSOCCURRED, { 1 }, E_FAIL },
        { "all failed, sets handed over", DB_E_ERRORSOCCURRED, { 1 }, DB_E_ERRORSOCCURRED },
        { "all failed, two sets", DB_E_ERRORSOCCURRED, { 2, 1 }, DB_E_ERRORSOCCURRED },
        { "not supported", E_NOTIMPL, {}, E_NOTIMPL },
    };
    // One source serves all cases because it has no state of its own: its answers come from
    // gSourceLog, which each case fills anew.
    Object<RecordingSource>* source = nullptr;
    ASSERT_EQ(Object<RecordingSource>::CreateHeld(nullptr, &source), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Counted object;
        gSourceLog = {};
        gSourceLog.propertiesResult = c.answer;
        gSourceLog.propertiesPerSet = c.perSet;
        gSourceLog.valueObject = &object;
        // The value starts as a number, so finding it empty after a failure proves that the call
        // cleared it.
        Variant value(std::int32_t(5));
        EXPECT_EQ(consumer::GetDataSourceProperty(source, DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE, value),
            c.result);
        EXPECT_EQ(gSourceLog.askedSets, 1u);
        EXPECT_EQ(gSourceLog.askedIds, 1u);
        EXPECT_EQ(gSourceLog.askedId, DBPROP_INIT_DATASOURCE);
        EXPECT_EQ(gSourceLog.askedSet, DBPROPSET_DBINIT);
        if (c.result == S_OK) {
            ASSERT_EQ(value.v.vt, VT_UNKNOWN);
            EXPECT_EQ(value.v.punkVal, &object);
            // One reference belongs to the test and one to the value returned. A count of 3 would
            // mean that the provider's variant was copied but never cleared.
            EXPECT_EQ(object.count, 2) << "the value's own reference only";
            VariantClear(value.get());
        } else {
            EXPECT_EQ(value.v.vt, VT_EMPTY) << "cleared";
        }
        EXPECT_EQ(object.count, 1) << "every property handed back was freed";
    }
    source->InnerRelease();
    Variant value(std::int32_t(5));
    // The value again starts as 5 and must be empty afterwards, so it is cleared even when there
    // is no source to ask.
    EXPECT_EQ(consumer::GetDataSourceProperty(nullptr, DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE, value), E_POINTER);
    EXPECT_EQ(value.v.vt, VT_EMPTY);
}

struct CountedError final : IErrorInfo
{
    long count = 1;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return static_cast<ULONG>(++count); }
    ULONG Release() override { return static_cast<ULONG>(--count); }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(DWORD*) override { return E_NOTIMPL; }
};

TEST(ConsumerErrors, ClearingDropsThePendingErrorObject)
{
    CountedError error;
    // The runtime takes a reference of its own, which raises the count from 1 to 2; clearing has
    // to give exactly that one back.
    ASSERT_EQ(SetErrorInfo(0, &error), S_OK);
    EXPECT_EQ(error.count, 2);
    consumer::ClearErrorInfo();
    EXPECT_EQ(error.count, 1) << "released";
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);
    consumer::ClearErrorInfo(); // nothing pending: nothing happens
    EXPECT_EQ(error.count, 1);
}

// A rowset of the nodes that can delete rows: it answers each delete as told and records it.
struct DeleteLog
{
    HRESULT answer = S_OK;
    DBROWSTATUS status = DBROWSTATUS_S_OK;
    int calls = 0;
    DBCOUNTITEM rows = 0;
    HROW row = DB_NULL_HROW;
};
// Global for the same reason as gSourceLog: the rowset is made inside OpenRowset, out of the
// test's reach. The answers therefore have to be in place before the row is deleted.
DeleteLog gDeletes;

class DeletingRowset : public ListRowset<NodeRow>, public IRowsetChange
{
public:
    explicit DeletingRowset(std::vector<NodeRow> rows)
        : ListRowset<NodeRow>(kNodeColumns, std::move(rows))
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        // The added interface is answered first, and the others are left to the base class.
        if (iid == IRowsetChange::iid)
            return static_cast<IRowsetChange*>(this);
        return ListRowset<NodeRow>::GetInterface(iid);
    }
    HRESULT DeleteRows(HCHAPTER, DBCOUNTITEM count, const HROW rows[], DBROWSTATUS statuses[]) override
    {
        ++gDeletes.calls;
        gDeletes.rows = count;
        gDeletes.row = count > 0 ? rows[0] : DB_NULL_HROW;
        // The status array is optional. One entry is written because the consumer is expected to
        // pass a single row, which the recorded count confirms.
        if (statuses)
            statuses[0] = gDeletes.status;
        return gDeletes.answer;
    }
    HRESULT SetData(HROW, HACCESSOR, void*) override { return E_NOTIMPL; }
    HRESULT InsertRow(HCHAPTER, HACCESSOR, void*, HROW*) override { return E_NOTIMPL; }
};

// Ignores the table name and the requested properties, so opening with changes succeeds and yields
// a rowset that has IRowsetChange.
class DeletingSession : public ObjectRoot, public IOpenRowset
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IOpenRowset>(this, iid); }
    HRESULT FinalConstruct() { return S_OK; }
    HRESULT OpenRowset(IUnknown*, DBID*, DBID*, REFIID iid, ULONG, DBPROPSET[], IUnknown** rowset) override
    {
        *rowset = nullptr;
        Object<DeletingRowset>* created = nullptr;
        HRESULT hr = Object<DeletingRowset>::CreateHeld(nullptr, &created, fiveNodes());
        if (FAILED(hr))
            return hr;
        hr = created->InnerQueryInterface(iid, reinterpret_cast<void**>(rowset));
        created->InnerRelease();
        return hr;
    }
};

// The row's own status can turn a good answer into DB_E_ERRORSOCCURRED, but a failing answer is
// returned as it is: E_FAIL stays E_FAIL beside a fine row status. With batches of two the delete
// is refused before the rowset is asked, hence no calls.
TEST(ConsumerTable, DeletesTheCurrentRowAndReportsARowThatStayed)
{
    const struct
    {
        const char* name;
        HRESULT answer;
        DBROWSTATUS status;
        std::size_t batch;
        HRESULT result;
        int calls;
    } cases[] = {
        { "deleted", S_OK, DBROWSTATUS_S_OK, 1, S_OK, 1 },
        { "answered well, row refused", S_OK, DBROWSTATUS_E_INVALID, 1, DB_E_ERRORSOCCURRED, 1 },
        { "answered with some errors", DB_S_ERRORSOCCURRED, DBROWSTATUS_E_INVALID, 1, DB_E_ERRORSOCCURRED, 1 },
        { "failed", DB_E_ERRORSOCCURRED, DBROWSTATUS_E_INVALID, 1, DB_E_ERRORSOCCURRED, 1 },
        { "failed, row status fine", E_FAIL, DBROWSTATUS_S_OK, 1, E_FAIL, 1 },
        { "in batches of two", S_OK, DBROWSTATUS_S_OK, 2, E_UNEXPECTED, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object<DeletingSession>* session = nullptr;
        ASSERT_EQ(Object<DeletingSession>::CreateHeld(nullptr, &session), S_OK);
        gDeletes = {};
        gDeletes.answer = c.answer;
        gDeletes.status = c.status;
        {
            // The inner block ends the table's life before the session's last reference is
            // released below.
            consumer::Table table;
            ASSERT_EQ(table.Open(session, u"Nodes", true), S_OK);
            ASSERT_NE(table.Change(), nullptr);
            ASSERT_EQ(table.Bind(bufferBindings()), S_OK);
            table.SetFetchBatch(c.batch);
            Buffer b {};
            ASSERT_EQ(table.MoveFirst(&b), S_OK);
            // Moving on to the second row makes sure that the handle passed on is the current one
            // and not simply the first one fetched.
            ASSERT_EQ(table.MoveNext(&b), S_OK);
            EXPECT_EQ(b.id, 11);
            EXPECT_EQ(table.DeleteCurrent(), c.result);
            EXPECT_EQ(gDeletes.calls, c.calls);
            if (c.calls > 0) {
                EXPECT_EQ(gDeletes.rows, 1u) << "the current row alone";
                // The table still names the row after the call, so deleting does not by itself
                // clear the current handle.
                EXPECT_EQ(gDeletes.row, table.CurrentRow());
            }
        }
        session->InnerRelease();
    }
}

// A bookmark is skipped only as the first column.
TEST(ConsumerColumns, SkipsALeadingBookmarkColumnOnly)
{
    // The map has static storage because the rowset only views it. Name carries the bookmark flag
    // as well but is not first, so it has to stay in the result.
    static const ProviderColumn columns[] = {
        { u"Bookmark", 0, DBCOLUMNFLAGS_ISBOOKMARK, 4, DBTYPE_I4, 10, 0, 0 },
        { u"Node_ID", 1, 0, 4, DBTYPE_I4, 10, 0, offsetof(NodeRow, id) },
        { u"Name", 2, DBCOLUMNFLAGS_ISBOOKMARK, 12, DBTYPE_STR, 0, 0, offsetof(NodeRow, name) },
    };
    for (const bool leading : { true, false }) {
        SCOPED_TRACE(leading ? "with a leading bookmark" : "without");
        // Leaving out the first entry gives a map that starts with Node_ID. Both maps must lead to
        // the same two columns, with the ordinals unchanged by the skipping.
        const std::span<const ProviderColumn> shown = leading ? std::span<const ProviderColumn>(columns)
                                                              : std::span<const ProviderColumn>(columns).subspan(1);
        ComPtr<IUnknown> rowset;
        // The rowset is requested as plain IUnknown, so GetColumns has to query for the column
        // information itself.
        ASSERT_EQ(makeRowset(shown, fiveNodes(), IUnknown::iid, rowset.put()), S_OK);
        std::vector<consumer::ColumnInfo> found;
        ASSERT_EQ(consumer::GetColumns(rowset.get(), found), S_OK);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].name, u"Node_ID");
        EXPECT_EQ(found[0].ordinal, 1u);
        EXPECT_EQ(found[1].name, u"Name");
        EXPECT_EQ(found[1].flags, DBCOLUMNFLAGS_ISBOOKMARK);
    }
}

} // namespace
