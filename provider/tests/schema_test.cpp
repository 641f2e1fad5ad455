// The schema rowsets: TABLES with its restrictions, COLUMNS from the tables' own column information,
// the empty PROVIDER_TYPES, the restriction checks and GetSchemas.
#include "provider/schema_rowsets.h"
#include "provider/session.h"

#include "provider_test_support.h"

#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

using namespace provider;
using namespace platform::oledb;
using platform::com::Bstr;
using platform::com::ComPtr;
using platform::com::E_INVALIDARG;
using platform::com::IUnknown;
using platform::com::S_FALSE;
using platform::com::S_OK;
using platform::com::VARIANT;
using provider::testing::ProviderSession;

namespace {

// One node, one 8-byte message and one 8-bit signal: the fixture's tests compare table and column
// definitions, not the rows stored in the tables.
const std::string kDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\nBO_ 1 M1: 8 A\n"
                         " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" A\n";

// Restrictions: empty strings mean VT_EMPTY, "null" VT_NULL, others strings.
class Restrictions
{
public:
    // A value's position in the list is the restriction's position: { nullptr, nullptr, u"Sgb_ECU"
    // } gives two default-constructed VARIANTs and a VT_BSTR at index 2. An empty list gives
    // count() 0, which is a different request from { nullptr } with count() 1.
    Restrictions(std::initializer_list<const char16_t*> values)
    {
        for (const char16_t* v : values) {
            VARIANT var;
            // The null check comes first because a string_view cannot be built from a null
            // pointer.
            if (v && std::u16string_view(v) == u"null") {
                var.vt = platform::com::VT_NULL;
            } else if (v) {
                var.vt = platform::com::VT_BSTR;
                var.bstrVal = platform::com::SysAllocString(v);
            }
            mValues.push_back(var);
        }
    }
    // The strings allocated in the constructor are released here, so the object has to outlive the
    // GetRowset call that reads data().
    ~Restrictions()
    {
        for (VARIANT& v : mValues)
            platform::com::VariantClear(&v);
    }
    ULONG count() const { return static_cast<ULONG>(mValues.size()); }
    const VARIANT* data() const { return mValues.data(); }
    std::vector<VARIANT> mValues;
};

// Each test gets its own session on a freshly written database file. The schema interface is
// fetched from that session's open object, and a failed assertion in SetUp keeps the test body
// from running.
class Schemas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s = std::make_unique<ProviderSession>(provider::testing::WriteDbc(kDbc));
        ASSERT_EQ(s->open.as(schema), S_OK);
    }
    // Requests one schema rowset and reads all of it into rows. The rows are cleared on every
    // call, so after a failure or a result without a rowset they are empty rather than left from
    // the previous call, and tests can compare them without looking at the HRESULT first.
    HRESULT get(const GUID& which, const Restrictions& r, provider::testing::TableRows& rows)
    {
        ComPtr<IRowset> rowset;
        const HRESULT hr = schema->GetRowset(nullptr, which, r.count(), r.data(), IRowset::iid, 0, nullptr,
            reinterpret_cast<IUnknown**>(rowset.put()));
        rows.clear();
        if (rowset)
            rows = provider::testing::ReadRows(rowset.get());
        return hr;
    }
    // Picks the values of one column, counted from 0, in row order. The index is not checked
    // against the row's width; no rows give an empty list.
    static std::vector<std::string> column(const provider::testing::TableRows& rows, std::size_t c)
    {
        std::vector<std::string> values;
        for (const auto& r : rows)
            values.push_back(r[c].value);
        return values;
    }

    std::unique_ptr<ProviderSession> s;
    // Declared after the session so that it is destroyed first: the interface is released while
    // the session object still exists.
    ComPtr<IDBSchemaRowset> schema;
};

// Column information handed out as the test gives it.
class GivenColumns : public platform::com::ObjectRoot, public IColumnsInfo
{
public:
    explicit GivenColumns(std::vector<DBCOLUMNINFO> columns)
        : mColumns(std::move(columns))
    {
    }
    IUnknown* GetInterface(platform::com::REFIID iid)
    {
        return platform::com::interfaceOf<IColumnsInfo>(this, iid);
    }
    // Hands out the array in task memory, which the caller frees. The names buffer is null because
    // the strings are not copied into one: each pwszName still points to the text the test
    // supplied.
    HRESULT GetColumnInfo(DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names) override
    {
        *info = static_cast<DBCOLUMNINFO*>(platform::com::CoTaskMemAlloc(mColumns.size() * sizeof(DBCOLUMNINFO)));
        // A shallow copy: name and GUID pointers inside the entries keep pointing at the test's
        // own data, which must therefore outlive the rowset creation.
        std::copy(mColumns.begin(), mColumns.end(), *info);
        *names = nullptr;
        *count = mColumns.size();
        return S_OK;
    }
    HRESULT MapColumnIDs(DBORDINAL, const DBID[], DBORDINAL[]) override { return platform::com::E_NOTIMPL; }

private:
    std::vector<DBCOLUMNINFO> mColumns;
};

// A session that opens the tables of a map from table name to column information.
class GivenTables : public platform::com::ObjectRoot, public IOpenRowset
{
public:
    explicit GivenTables(std::map<std::u16string, std::vector<DBCOLUMNINFO>> tables)
        : mTables(std::move(tables))
    {
    }
    IUnknown* GetInterface(platform::com::REFIID iid)
    {
        return platform::com::interfaceOf<IOpenRowset>(this, iid);
    }
    // Looks only at the table name and the requested interface; the outer object, index and
    // property sets are ignored. The table identifier must carry a name, since it is dereferenced
    // without a check.
    HRESULT OpenRowset(IUnknown*, DBID* table, DBID*, platform::com::REFIID iid, ULONG, DBPROPSET[],
        IUnknown** rowset) override
    {
        // The key comparison is exact, so a name that differs in case counts as unknown.
        const auto found = mTables.find(table->uName.pwszName);
        if (found == mTables.end())
            return DB_E_NOTABLE;
        return platform::com::Object<GivenColumns>::CreateInstance(
            nullptr, iid, reinterpret_cast<void**>(rowset), found->second);
    }

private:
    std::map<std::u16string, std::vector<DBCOLUMNINFO>> mTables;
};

} // namespace

// COLUMN_GUID and COLUMN_PROPID come from the column identifiers of the kinds that carry them, and are
// zero for the others, whatever the identifier's unused part holds.
TEST(SchemaColumns, GuidAndPropertyIdByIdentifierKind)
{
    // Five distinct GUIDs, so that a value taken from the wrong identifier shows up as a mismatch.
    const GUID given[] = { platform::com::guid("{6D1E3A40-0000-4C5B-9A1F-000000000001}"),
        platform::com::guid("{6D1E3A40-0000-4C5B-9A1F-000000000002}"),
        platform::com::guid("{6D1E3A40-0000-4C5B-9A1F-000000000003}"),
        platform::com::guid("{6D1E3A40-0000-4C5B-9A1F-000000000004}"),
        platform::com::guid("{6D1E3A40-0000-4C5B-9A1F-000000000005}") };
    const std::string zero = "{00000000-0000-0000-0000-000000000000}";
    const auto text = [](const GUID& g) { return platform::com::toString(g); };
    // The last four cases guard the edges. Kinds "name" and "propid" carry no GUID, yet their
    // pointer is set to a real one, so reporting it would show a non-zero value. The two "_null"
    // cases are kinds that do carry a GUID pointer, but a null one: it must come out as the zero
    // GUID, while the property id (13 in the last case) is still reported.
    struct Case
    {
        const char16_t* name;
        DBKIND kind;
        const GUID* guid;  ///< the identifier's own GUID
        const GUID* pguid; ///< the identifier's GUID pointer (sharing its storage)
        ULONG propid;
        std::string expectedGuid;
        std::string expectedPropid;
    } cases[] = {
        { u"guid_name", DBKIND_GUID_NAME, &given[0], nullptr, 0, text(given[0]), "0" },
        { u"guid_propid", DBKIND_GUID_PROPID, &given[1], nullptr, 7, text(given[1]), "7" },
        { u"guid", DBKIND_GUID, &given[2], nullptr, 0, text(given[2]), "0" },
        { u"pguid_name", DBKIND_PGUID_NAME, nullptr, &given[3], 0, text(given[3]), "0" },
        { u"pguid_propid", DBKIND_PGUID_PROPID, nullptr, &given[4], 9, text(given[4]), "9" },
        { u"name", DBKIND_NAME, nullptr, &given[0], 0, zero, "0" },
        { u"propid", DBKIND_PROPID, nullptr, &given[1], 11, zero, "11" },
        { u"pguid_name_null", DBKIND_PGUID_NAME, nullptr, nullptr, 0, zero, "0" },
        { u"pguid_propid_null", DBKIND_PGUID_PROPID, nullptr, nullptr, 13, zero, "13" },
    };
    std::map<std::u16string, std::vector<DBCOLUMNINFO>> tables;
    // Builds one table per case, holding a single column, with table and column both named after
    // the case. A restriction on the table name then selects exactly that case's identifier.
    for (const Case& c : cases) {
        DBCOLUMNINFO info;
        info.pwszName = const_cast<OLECHAR*>(c.name);
        info.iOrdinal = 1;
        info.columnid.eKind = c.kind;
        // The GUID and the pointer share storage, so only one of them may be written, depending on
        // which one the case supplies.
        if (c.guid)
            info.columnid.uGuid.guid = *c.guid;
        else
            info.columnid.uGuid.pguid = const_cast<GUID*>(c.pguid);
        // Name and property id share storage too. For DBKIND_NAME the storage holds a string
        // pointer, so the expected "0" shows that its bits are not reported as a property id.
        if (c.kind == DBKIND_NAME)
            info.columnid.uName.pwszName = const_cast<OLECHAR*>(c.name);
        else
            info.columnid.uName.ulPropid = c.propid;
        tables[c.name] = { info };
    }
    // The rowset function is called directly with this session instead of through the fixture,
    // since real tables would not offer all these identifier kinds on demand. The tables are moved
    // into the session; the loop below needs only the cases.
    ComPtr<IUnknown> session;
    ASSERT_EQ(platform::com::Object<GivenTables>::CreateInstance(
                  nullptr, IUnknown::iid, reinterpret_cast<void**>(session.put()), std::move(tables)),
        S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.name));
        // The table name is the third restriction, so the two places before it stay empty.
        Restrictions r { nullptr, nullptr, c.name };
        ComPtr<IRowset> rowset;
        ASSERT_EQ(CreateSchemaRowset(session.get(), nullptr, DBSCHEMA_COLUMNS, r.count(), r.data(), IRowset::iid,
                      0, nullptr, reinterpret_cast<IUnknown**>(rowset.put())),
            S_OK);
        const provider::testing::TableRows rows = provider::testing::ReadRows(rowset.get());
        ASSERT_EQ(rows.size(), 1u);
        // Columns 3, 4 and 5 are the column's name, GUID and property id. Checking the name first
        // confirms that the row belongs to this case.
        EXPECT_EQ(rows[0][3].value, platform::com::Utf8FromUtf16(c.name));
        EXPECT_EQ(rows[0][4].value, c.expectedGuid);
        EXPECT_EQ(rows[0][5].value, c.expectedPropid);
    }
}

TEST_F(Schemas, TablesListsTheTwentyTwoInOrder)
{
    provider::testing::TableRows rows;
    ASSERT_EQ(get(DBSCHEMA_TABLES, {}, rows), S_OK);
    ASSERT_EQ(rows.size(), 22u);
    // The width is asserted before the indexed reads below, the highest of which is column 6.
    ASSERT_EQ(rows[0].size(), 9u);
    // The vector comparison fixes the order as well as the set of names. It is not the order of
    // the unrestricted COLUMNS rowset, where Sgb_Message_Signal comes before Sgb_Signal.
    const std::vector<std::string> names { "Sgb_Network", "Sgb_ECU", "Sgb_EnvVar", "Sgb_Node", "Sgb_Message",
        "Sgb_Signal", "Sgb_Message_Signal", "Sgb_Network_Node", "Sgb_ECU_Node", "Sgb_ECU_EnvVar",
        "Sgb_Node_RxSignal", "Sgb_Attribute_Definition", "Sgb_Attribute_Value", "Sgb_Group",
        "Sgb_Group_Object", "Sgb_Object_Valuetable", "Sgb_Value_Description", "Sgb_Valuetable",
        "Sgb_Node_TxMessage", "Sgb_AttributeRel_Value", "Sgb_Gateway_Signal", "Sgb_Multiplexing_Ext" };
    EXPECT_EQ(column(rows, 2), names);
    EXPECT_EQ(column(rows, 3), std::vector<std::string>(22, "TABLE"));
    // Descriptions are sampled at the first table, at index 6 (Sgb_Message_Signal) and at the last
    // one, which ties each text to its position in the list above.
    EXPECT_EQ(rows[0][5].value, "Network Table");
    EXPECT_EQ(rows[6][5].value, "Message-Signal Relation Table");
    EXPECT_EQ(rows[21][5].value, "Multiplex Extension Table");
    EXPECT_EQ(rows[0][0].value, "");
    EXPECT_EQ(rows[0][6].value, "0");
}

TEST_F(Schemas, TablesRestrictions)
{
    // The four places are catalog, schema, table name and table type. Only the last two may be
    // used: a catalog is refused even as VT_NULL, whereas a VT_NULL name counts as no restriction
    // and returns all 22 tables. Names match case-sensitively, so "sgb_signal" succeeds with no
    // rows, and a fifth place is an error even when empty.
    struct Case
    {
        const char* name;
        Restrictions restrictions;
        HRESULT hr;
        std::vector<std::string> tables; ///< "*": all 22
    } cases[] = {
        { "type VIEW", { nullptr, nullptr, nullptr, u"VIEW" }, S_OK, {} },
        { "type TABLE", { nullptr, nullptr, u"Sgb_ECU", u"TABLE" }, S_OK, { "Sgb_ECU" } },
        { "name Sgb_Signal", { nullptr, nullptr, u"Sgb_Signal" }, S_OK, { "Sgb_Signal" } },
        { "name sgb_signal", { nullptr, nullptr, u"sgb_signal" }, S_OK, {} },
        { "name Sgb_Node in third place", { nullptr, nullptr, u"Sgb_Node" }, S_OK, { "Sgb_Node" } },
        { "null name", { nullptr, nullptr, u"null" }, S_OK, { "*" } },
        { "catalog", { u"cat" }, E_INVALIDARG, {} },
        { "null catalog", { u"null" }, E_INVALIDARG, {} },
        { "five restrictions", { nullptr, nullptr, nullptr, nullptr, nullptr }, E_INVALIDARG, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider::testing::TableRows rows;
        EXPECT_EQ(get(DBSCHEMA_TABLES, c.restrictions, rows), c.hr);
        // "*" is a marker and not a table name, so it is handled before the general comparison.
        // The error cases expect an empty list, which holds because get() clears the rows.
        if (c.tables == std::vector<std::string> { "*" })
            EXPECT_EQ(rows.size(), 22u);
        else
            EXPECT_EQ(column(rows, 2), c.tables);
    }
    // A restriction of another type.
    VARIANT number;
    number.vt = platform::com::VT_I4;
    // The name place holds an integer VARIANT, which Restrictions cannot build, so the array is
    // passed directly.
    VARIANT wrong[3] = { VARIANT(), VARIANT(), number };
    ComPtr<IRowset> rowset;
    EXPECT_EQ(schema->GetRowset(nullptr, DBSCHEMA_TABLES, 3, wrong, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        E_INVALIDARG);
}

TEST_F(Schemas, ColumnsComeFromTheTables)
{
    provider::testing::TableRows rows;
    ASSERT_EQ(get(DBSCHEMA_COLUMNS, { nullptr, nullptr, u"Sgb_Node" }, rows), S_OK);
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(rows[0].size(), 28u);
    // Column 2 is the table name; every row must carry the one asked for.
    EXPECT_EQ(column(rows, 2), std::vector<std::string>(4, "Sgb_Node"));
    EXPECT_EQ(column(rows, 3), (std::vector<std::string> { "DB_ID", "Name", "Node_ID", "Comment" }));
    // The last column, the description, repeats the column name.
    EXPECT_EQ(column(rows, 27), column(rows, 3));
    // This list and those below follow the order DB_ID, Name, Node_ID, Comment. Read downwards,
    // Node_ID has ordinal 3, type 19, length 4 and flags 16.
    EXPECT_EQ(column(rows, 6), (std::vector<std::string> { "1", "2", "3", "4" }));
    EXPECT_EQ(column(rows, 11), (std::vector<std::string> { "3", "129", "19", "129" }));
    EXPECT_EQ(column(rows, 13), (std::vector<std::string> { "4", "257", "4", "1025" }));
    // W is 4 and F is 16, so 20 is both: DB_ID and Name are writable and of fixed length, Node_ID
    // is fixed only, and Comment is writable only.
    EXPECT_EQ(column(rows, 9), (std::vector<std::string> { "20", "20", "16", "4" })); // flags W|F, F, W
    EXPECT_EQ(column(rows, 10), std::vector<std::string>(4, "false"));
    EXPECT_EQ(column(rows, 15), (std::vector<std::string> { "0", "0", "0", "255" }));

    // Asked for by name, this table does return its columns, although the unrestricted listing
    // omits it.
    ASSERT_EQ(get(DBSCHEMA_COLUMNS, { nullptr, nullptr, u"Sgb_Multiplexing_Ext" }, rows), S_OK);
    EXPECT_EQ(column(rows, 3),
        (std::vector<std::string> { "Message", "Signal", "Multiplexor_Signal", "Multiplexor_Values" }));
}

TEST_F(Schemas, UnrestrictedColumnsLeaveTheMultiplexExtensionOut)
{
    provider::testing::TableRows rows;
    ASSERT_EQ(get(DBSCHEMA_COLUMNS, {}, rows), S_OK);
    std::vector<std::string> tables;
    // Collapses runs of equal names only. A table whose rows were not adjacent would appear twice
    // in the list and fail the comparison, so the grouping by table is checked as well.
    for (const auto& name : column(rows, 2)) {
        if (tables.empty() || tables.back() != name)
            tables.push_back(name);
    }
    EXPECT_EQ(tables,
        (std::vector<std::string> { "Sgb_Network", "Sgb_ECU", "Sgb_EnvVar", "Sgb_Node", "Sgb_Message",
            "Sgb_Message_Signal", "Sgb_Signal", "Sgb_Node_RxSignal", "Sgb_Network_Node", "Sgb_ECU_Node",
            "Sgb_ECU_EnvVar", "Sgb_Attribute_Definition", "Sgb_Attribute_Value", "Sgb_Group",
            "Sgb_Group_Object", "Sgb_Object_Valuetable", "Sgb_Value_Description", "Sgb_Valuetable",
            "Sgb_Node_TxMessage", "Sgb_AttributeRel_Value", "Sgb_Gateway_Signal" }));
    // The expected total is summed from the table definitions, one row per column, so a column
    // added there needs no new number here. The omitted table contributes 0.
    std::size_t columns = 0;
    for (const auto& table : SigbaseTables())
        columns += table.id == VSigbaseTableId::MultiplexExt ? 0 : table.columns.size();
    EXPECT_EQ(rows.size(), columns);
}

TEST_F(Schemas, ColumnsRestrictionsAndUnknownTables)
{
    provider::testing::TableRows rows;
    // One empty restriction is not the same as none: with a count of 1 and no table name the
    // result is S_FALSE without rows, while a count of 0 lists the columns of the tables.
    EXPECT_EQ(get(DBSCHEMA_COLUMNS, { nullptr }, rows), S_FALSE);
    EXPECT_TRUE(rows.empty());
    // Drops the records of earlier calls, so that the single record expected below belongs to the
    // unknown table.
    provider::testing::TakeErrorRecords();
    EXPECT_EQ(get(DBSCHEMA_COLUMNS, { nullptr, nullptr, u"Sgb_Nothing" }, rows), DB_E_NOTABLE);
    const auto records = provider::testing::TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].minor, 15u);
    // The fourth place is refused for COLUMNS, although TABLES accepts its table type there.
    EXPECT_EQ(get(DBSCHEMA_COLUMNS, { nullptr, nullptr, nullptr, u"Sgb_Node" }, rows), E_INVALIDARG);
}

TEST_F(Schemas, ColumnsOfAFileThatCannotBeOpened)
{
    // The session and its schema interface are available even though the file does not exist; the
    // failure appears only when COLUMNS has to open the tables.
    ProviderSession missing("/nonexistent/folder/none.dbc");
    ComPtr<IDBSchemaRowset> missingSchema;
    ASSERT_EQ(missing.open.as(missingSchema), S_OK);
    ComPtr<IRowset> rowset;
    EXPECT_EQ(missingSchema->GetRowset(nullptr, DBSCHEMA_COLUMNS, 0, nullptr, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        platform::com::E_FAIL);
    EXPECT_FALSE(rowset);
    // TABLES needs no file.
    EXPECT_EQ(missingSchema->GetRowset(nullptr, DBSCHEMA_TABLES, 0, nullptr, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        S_OK);
}

TEST_F(Schemas, ProviderTypesIsEmpty)
{
    provider::testing::TableRows rows;
    EXPECT_EQ(get(DBSCHEMA_PROVIDER_TYPES, {}, rows), S_OK);
    EXPECT_TRUE(rows.empty());
    ComPtr<IRowset> rowset;
    ASSERT_EQ(schema->GetRowset(nullptr, DBSCHEMA_PROVIDER_TYPES, 0, nullptr, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        S_OK);
    ComPtr<IColumnsInfo> info;
    ASSERT_EQ(rowset.as(info), S_OK);
    DBORDINAL count = 0;
    DBCOLUMNINFO* columns = nullptr;
    OLECHAR* names = nullptr;
    ASSERT_EQ(info->GetColumnInfo(&count, &columns, &names), S_OK);
    // A rowset without rows still describes its columns, so a consumer can bind to it.
    EXPECT_EQ(count, 21u);
    platform::com::CoTaskMemFree(columns);
    platform::com::CoTaskMemFree(names);

    // PROVIDER_TYPES takes no restriction at all, so even a single well-formed one is refused.
    VARIANT type;
    type.vt = platform::com::VT_UI2;
    type.uiVal = 3;
    // Releases the first rowset before its pointer is handed out as an output again.
    rowset.reset();
    EXPECT_EQ(schema->GetRowset(nullptr, DBSCHEMA_PROVIDER_TYPES, 1, &type, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        E_INVALIDARG);
    // Nothing is set in these three, so it is not a restriction's value that makes the call fail.
    VARIANT three[3];
    EXPECT_EQ(schema->GetRowset(nullptr, DBSCHEMA_PROVIDER_TYPES, 3, three, IRowset::iid, 0, nullptr,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        E_INVALIDARG);
}

TEST_F(Schemas, ArgumentsAreChecked)
{
    ComPtr<IRowset> rowset;
    // One raw address serves all calls below. That works because each call through it fails until
    // the last: a second success would overwrite the pointer without releasing the first rowset.
    IUnknown** out = reinterpret_cast<IUnknown**>(rowset.put());
    EXPECT_EQ(schema->GetRowset(nullptr, DBSCHEMA_TABLES, 0, nullptr, IRowset::iid, 0, nullptr, nullptr),
        E_INVALIDARG);
    // A count of 1 with a null array is refused, here for the restrictions and in the next call
    // for the property sets.
    EXPECT_EQ(
        schema->GetRowset(nullptr, DBSCHEMA_TABLES, 1, nullptr, IRowset::iid, 0, nullptr, out), E_INVALIDARG);
    EXPECT_EQ(
        schema->GetRowset(nullptr, DBSCHEMA_TABLES, 0, nullptr, IRowset::iid, 1, nullptr, out), E_INVALIDARG);
    // A valid GUID that names a property set and not a schema.
    EXPECT_EQ(schema->GetRowset(nullptr, DBPROPSET_ROWSET, 0, nullptr, IRowset::iid, 0, nullptr, out),
        E_INVALIDARG);
    // Any outer object is refused; the session's own one merely serves as a non-null pointer.
    EXPECT_EQ(schema->GetRowset(s->open.get(), DBSCHEMA_TABLES, 0, nullptr, IRowset::iid, 0, nullptr, out),
        DB_E_NOAGGREGATION);
    EXPECT_EQ(
        schema->GetRowset(nullptr, DBSCHEMA_TABLES, 0, nullptr, platform::com::IID_NULL, 0, nullptr, out),
        platform::com::E_NOINTERFACE);
    // Schema rowsets never change.
    ASSERT_EQ(schema->GetRowset(nullptr, DBSCHEMA_TABLES, 0, nullptr, IRowset::iid, 0, nullptr, out), S_OK);
    ComPtr<IRowsetChange> change;
    EXPECT_EQ(rowset.as(change), platform::com::E_NOINTERFACE);
}

// Property sets are checked before the schema: a set without properties needs no array, a set with
// properties needs one.
TEST_F(Schemas, PropertySetsNeedTheirArrayOnlyWhenTheyCountProperties)
{
    // The property sets below point to this object, so it has to live as long as the cases do.
    DBPROP hold;
    hold.dwPropertyID = DBPROP_CANHOLDROWS;
    hold.vValue.vt = platform::com::VT_BOOL;
    hold.vValue.boolVal = platform::com::VARIANT_TRUE;
    struct Case
    {
        const char* name;
        std::vector<DBPROPSET> sets;
        HRESULT hr;
    } cases[] = {
        { "no properties, no array", { { nullptr, 0, DBPROPSET_ROWSET } }, S_OK },
        { "one property", { { &hold, 1, DBPROPSET_ROWSET } }, S_OK },
        { "an empty set beside a full one",
            { { &hold, 1, DBPROPSET_ROWSET }, { nullptr, 0, DBPROPSET_ROWSET } }, S_OK },
        { "one property, no array", { { nullptr, 1, DBPROPSET_ROWSET } }, E_INVALIDARG },
        { "the second set without its array",
            { { &hold, 1, DBPROPSET_ROWSET }, { nullptr, 2, DBPROPSET_ROWSET } }, E_INVALIDARG },
    };
    // The cases are not const because GetRowset takes the property sets as a non-const array.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IRowset> rowset;
        EXPECT_EQ(
            schema->GetRowset(nullptr, DBSCHEMA_TABLES, 0, nullptr, IRowset::iid,
                static_cast<ULONG>(c.sets.size()), c.sets.data(), reinterpret_cast<IUnknown**>(rowset.put())),
            c.hr);
        // A rowset is handed out exactly when the call succeeds; a refused property set must leave
        // the output empty.
        EXPECT_EQ(static_cast<bool>(rowset), c.hr == S_OK);
        if (rowset)
            EXPECT_EQ(provider::testing::ReadRows(rowset.get()).size(), 22u);
    }
}

TEST_F(Schemas, GetSchemasNamesThreeWithTheirRestrictions)
{
    ULONG count = 0;
    GUID* guids = nullptr;
    ULONG* masks = nullptr;
    ASSERT_EQ(schema->GetSchemas(&count, &guids, &masks), S_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(guids[0], DBSCHEMA_TABLES);
    EXPECT_EQ(guids[1], DBSCHEMA_COLUMNS);
    EXPECT_EQ(guids[2], DBSCHEMA_PROVIDER_TYPES);
    // Bit i of a mask stands for restriction i, counted from 0. 12 is 4 + 8, so TABLES supports
    // places 2 and 3 (name and type); 4 leaves COLUMNS only the table name, and 0 gives
    // PROVIDER_TYPES none. The masks have to stay in step with what GetRowset accepts in the tests
    // above.
    EXPECT_EQ(std::vector<ULONG>(masks, masks + 3), (std::vector<ULONG> { 12, 4, 0 }));
    platform::com::CoTaskMemFree(guids);
    platform::com::CoTaskMemFree(masks);
    // The count and the GUID list are required outputs. The masks are optional, as the next test
    // shows by leaving them out.
    EXPECT_EQ(schema->GetSchemas(nullptr, &guids, nullptr), E_INVALIDARG);
    EXPECT_EQ(schema->GetSchemas(&count, nullptr, nullptr), E_INVALIDARG);
}

// The lists GetSchemas hands out hold exactly count entries: the test runs again in a child whose
// allocator checks every block's end when it is freed, and aborts on a byte written past it.
TEST_F(Schemas, GetSchemasWritesNothingPastItsLists)
{
    constexpr const char* kChild = "QOR_SCHEMAS_HEAP_CHILD";
    // The same test body runs in both processes; this variable, set only in the child, selects the
    // checking half.
    if (std::getenv(kChild)) {
        std::ifstream maps("/proc/self/maps");
        const std::string loaded((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        // The dynamic loader carries on when a preloaded library cannot be found, so the child
        // looks for it in its own memory map. Without it the run would prove nothing, and exit
        // code 77 tells the parent to skip.
        if (loaded.find("libc_malloc_debug") == std::string::npos)
            std::_Exit(77);
        // Both forms are tried because the masks are allocated only on request.
        for (bool withMasks : { true, false }) {
            ULONG count = 0;
            GUID* guids = nullptr;
            ULONG* masks = nullptr;
            ASSERT_EQ(schema->GetSchemas(&count, &guids, withMasks ? &masks : nullptr), S_OK);
            EXPECT_EQ(count, 3u);
            EXPECT_EQ(masks == nullptr, !withMasks);
            // The checks happen in these two calls: a block whose end was overwritten aborts the
            // process when it is freed.
            platform::com::CoTaskMemFree(guids);
            platform::com::CoTaskMemFree(masks);
        }
        return;
    }
    // A fork alone would not do: LD_PRELOAD and MALLOC_CHECK_ are read when a program starts, so
    // the child sets them in its own copy of the environment and then executes the same binary
    // again, filtered to this one test.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv(kChild, "1", 1);
        ::setenv("LD_PRELOAD", "libc_malloc_debug.so.0", 1);
        ::setenv("MALLOC_CHECK_", "3", 1);
        ::execl("/proc/self/exe", "schema_heap_child", "--gtest_filter=Schemas.GetSchemasWritesNothingPastItsLists",
            static_cast<char*>(nullptr));
        // Reached only when execl fails. _Exit stops the forked copy at once, so that it does not
        // go on running the parent's remaining tests; 126 is neither 0 nor 77 and makes the parent
        // fail.
        std::_Exit(126);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code is meaningful only after a normal exit, hence the WIFEXITED test before each
    // use of it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no checking allocator here";
    // An abort by the checking allocator ends the child by a signal and fails here, whereas an
    // ordinary failed assertion in the child gives a non-zero exit code and fails in the next
    // check.
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // -1 stands in for the exit code after a signal, so that case cannot pass as 0.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}
