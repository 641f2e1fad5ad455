// Recordset::AddNew over a one-table provider of the test's own, registered under a ProgID for this
// process: the values given for fields go into the new row; unequal lists and unknown fields are refused.
#include "platform/ado/ado.h"

#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/oledb/provider/rowset_impl.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::com;
using namespace platform::oledb;
namespace ado = platform::ado;
namespace reg = platform::registry;

namespace {

// Storage for one row of Nodes. The columns below address its members by offsetof, so a changed
// member type or array size has to be matched there. The zeroed array supplies the terminator of
// the name.
struct NodeRow
{
    std::int32_t id = 0;
    char name[12] = {};
};

// Ordinals count from 1 while the recordset's field positions count from 0: field 0 is Node_ID
// with ordinal 1, field 1 is Name with ordinal 2. InsertRow switches on the ordinals, so the two
// must agree.
const ProviderColumn kColumns[] = {
    { u"Node_ID", 1, 0, 4, DBTYPE_I4, 10, 0, offsetof(NodeRow, id) },
    { u"Name", 2, 0, 12, DBTYPE_STR, 0, 0, offsetof(NodeRow, name) },
};

// The rows of the one table, shared by every rowset opened on it.
std::vector<NodeRow> gRows;

// Used by both rowset classes. IRowset is true from the start, while IRowsetChange begins as false
// and Updatability as 0.
PropertySetDefinition changeableRowset()
{
    return { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
        { { DBPROP_IRowset, VT_BOOL, false, Variant::boolean(true), u"IRowset" },
            { DBPROP_IRowsetChange, VT_BOOL, true, Variant::boolean(false), u"IRowsetChange" },
            { DBPROP_UPDATABILITY, VT_I4, true, Variant(std::int32_t(0)), u"Updatability" } } };
}

// The rowset behind the table Nodes. The base class gets the columns, the row count and the row
// memory from the three protected overrides, while InsertRow appends to the same vector they read.
// Deleting and changing rows are answered with E_NOTIMPL, as no test here needs them.
class NodeRowset : public RowsetImpl, public IRowsetChange
{
public:
    NodeRowset()
        : RowsetImpl(changeableRowset())
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        return interfaceOf<IAccessor, IRowsetInfo, IColumnsInfo, IRowset, IRowsetChange>(this, iid);
    }
    HRESULT FinalConstruct() { return CreateConverter(); }

    HRESULT DeleteRows(HCHAPTER, DBCOUNTITEM, const HROW[], DBROWSTATUS[]) override { return E_NOTIMPL; }
    HRESULT SetData(HROW, HACCESSOR, void*) override { return E_NOTIMPL; }
    // Takes the id and name parts whose status is neither ignore nor null.
    HRESULT InsertRow(HCHAPTER, HACCESSOR accessor, void* data, HROW* row) override
    {
        // The handle is looked up among this rowset's own accessors. An unknown handle or a null
        // buffer is refused before the row vector is touched.
        const Accessor* a = Accessors().Find(accessor);
        if (!a || !data)
            return E_INVALIDARG;
        const auto* bytes = static_cast<const unsigned char*>(data);
        NodeRow r;
        for (const DBBINDING& b : a->bindings) {
            // The buffer is raw bytes laid out by the binding's offsets, so status and value are
            // copied out with memcpy rather than read through a cast pointer, which would need
            // suitable alignment. Each binding is expected to carry a status part.
            DBSTATUS status = DBSTATUS_S_OK;
            std::memcpy(&status, bytes + b.obStatus, sizeof status);
            // A skipped part keeps the default of the new row, id 0 or an empty name. That is why
            // a row added with Name alone is expected to have id 0.
            if (status == DBSTATUS_S_IGNORE || status == DBSTATUS_S_ISNULL)
                continue;
            if (b.iOrdinal == 1)
                std::memcpy(&r.id, bytes + b.obValue, sizeof r.id);
            else if (b.iOrdinal == 2)
                std::strncpy(r.name, reinterpret_cast<const char*>(bytes + b.obValue), sizeof r.name - 1);
        }
        // Growing the vector may move its rows, so a pointer obtained earlier from GetRowData must
        // not be kept across an insert.
        gRows.push_back(r);
        // The row handle is an optional output. The new row gets no handle of its own, so a caller
        // that asks receives the null handle.
        if (row)
            *row = DB_NULL_HROW;
        return S_OK;
    }

protected:
    std::span<const ProviderColumn> GetColumns() const override { return kColumns; }
    DBCOUNTITEM GetRowCount() const override { return gRows.size(); }
    // Positions count from 0. The pointer leads straight into the shared vector, and a position at
    // or past its end gives null.
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        return position < gRows.size() ? &gRows[position] : nullptr;
    }
};

// Creates an object and hands out one interface of it. CreateHeld returns it with a reference
// held; the query adds the caller's reference and the release gives up the first. If the query
// fails, that release drops the last reference, so the object does not leak.
template <class T> HRESULT makeObject(REFIID iid, IUnknown** out)
{
    Object<T>* created = nullptr;
    HRESULT hr = Object<T>::CreateHeld(nullptr, &created);
    if (FAILED(hr))
        return hr;
    hr = created->InnerQueryInterface(iid, reinterpret_cast<void**>(out));
    created->InnerRelease();
    return hr;
}

// A second table with a column of each type the recordset reads natively, one it reads as text
// (Big, a 64-bit integer) and null flags per column.
struct KindRow
{
    std::int16_t small = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    std::uint32_t count = 0;
    double real = 0;
    // One unit longer than the 299 characters the column declares, so a text of full length still
    // ends in a zero.
    char16_t label[300] = {};
    std::int64_t big = 0;
    // Indexed by column ordinal minus 1, so Big with ordinal 6 uses null[5].
    bool null[6] = {};
};

// The order here is the order of the field positions 0 to 5 used throughout the tests. Label's
// size of 299 counts characters, not bytes.
const ProviderColumn kKindColumns[] = {
    { u"Small", 1, 0, 2, DBTYPE_I2, 5, 0, offsetof(KindRow, small) },
    { u"Flag", 2, 0, 2, DBTYPE_BOOL, 0, 0, offsetof(KindRow, flag) },
    { u"Count", 3, 0, 4, DBTYPE_UI4, 10, 0, offsetof(KindRow, count) },
    { u"Real", 4, 0, 8, DBTYPE_R8, 15, 0, offsetof(KindRow, real) },
    { u"Label", 5, 0, 299, DBTYPE_WSTR, 0, 0, offsetof(KindRow, label) },
    { u"Big", 6, 0, 8, DBTYPE_I8, 19, 0, offsetof(KindRow, big) },
};

std::vector<KindRow> gKinds;
// What the next insert into Kinds answers, and the description it leaves as the thread's error
// object (none when empty).
HRESULT gInsertResult = S_OK;
std::u16string gInsertDescription;

// The error object a refused insert leaves for the thread. It reads gInsertDescription when asked,
// not when created, so that global must keep its text until AddNew has fetched the description.
// The strings it returns belong to the caller, as COM requires of BSTR outputs.
class TextError : public ObjectRoot, public IErrorInfo
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IErrorInfo>(this, iid); }
    HRESULT FinalConstruct() { return S_OK; }
    HRESULT GetGUID(GUID* guid) override
    {
        *guid = GUID {};
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override
    {
        *source = SysAllocString(u"Kinds");
        return S_OK;
    }
    HRESULT GetDescription(BSTR* description) override
    {
        *description = SysAllocString(gInsertDescription);
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR* helpFile) override
    {
        *helpFile = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(DWORD* helpContext) override
    {
        *helpContext = 0;
        return S_OK;
    }
};

std::u16string repeated(char16_t c, std::size_t n)
{
    // Parentheses matter: with braces the two arguments would be taken as a list of characters
    // instead of a count and a fill character.
    return std::u16string(n, c);
}

// The rowset behind Kinds, built like NodeRowset but over gKinds. It adds Null values through
// GetDBStatus and lets a test dictate the outcome of an insert.
class KindRowset : public RowsetImpl, public IRowsetChange
{
public:
    KindRowset()
        : RowsetImpl(changeableRowset())
    {
    }
    IUnknown* GetInterface(REFIID iid)
    {
        return interfaceOf<IAccessor, IRowsetInfo, IColumnsInfo, IRowset, IRowsetChange>(this, iid);
    }
    HRESULT FinalConstruct() { return CreateConverter(); }

    HRESULT DeleteRows(HCHAPTER, DBCOUNTITEM, const HROW[], DBROWSTATUS[]) override { return E_NOTIMPL; }
    HRESULT SetData(HROW, HACCESSOR, void*) override { return E_NOTIMPL; }
    HRESULT InsertRow(HCHAPTER, HACCESSOR accessor, void* data, HROW* row) override;

protected:
    std::span<const ProviderColumn> GetColumns() const override { return kKindColumns; }
    DBCOUNTITEM GetRowCount() const override { return gKinds.size(); }
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        return position < gKinds.size() ? &gKinds[position] : nullptr;
    }
    // Lets a stored flag override the member's value: the row with all flags set reads as six
    // Nulls whatever its members hold.
    DBSTATUS GetDBStatus(const void* row, const ProviderColumn& column) const override
    {
        return static_cast<const KindRow*>(row)->null[column.ordinal - 1] ? DBSTATUS_S_ISNULL : DBSTATUS_S_OK;
    }
};

// Stores the bound parts as they come: numbers by their column's size, Label and Big as the wide
// texts the recordset binds them as.
HRESULT KindRowset::InsertRow(HCHAPTER, HACCESSOR accessor, void* data, HROW* row)
{
    // The prescribed refusal comes before anything is looked up or stored, so a refused insert
    // leaves gKinds as it was.
    if (gInsertResult != S_OK) {
        // Without a description no error object is set, which makes AddNew fall back to a message
        // built from the result code.
        if (!gInsertDescription.empty()) {
            ComPtr<IErrorInfo> info;
            // SetErrorInfo takes its own reference for the thread, so the object outlives the
            // ComPtr that goes out of scope here. If it cannot be created, the result is still
            // returned, just without a description.
            if (SUCCEEDED(makeObject<TextError>(IErrorInfo::iid, reinterpret_cast<IUnknown**>(info.put()))))
                SetErrorInfo(0, info.get());
        }
        return gInsertResult;
    }
    const Accessor* a = Accessors().Find(accessor);
    if (!a || !data)
        return E_INVALIDARG;
    const auto* bytes = static_cast<const unsigned char*>(data);
    KindRow r;
    for (const DBBINDING& b : a->bindings) {
        DBSTATUS status = DBSTATUS_S_OK;
        std::memcpy(&status, bytes + b.obStatus, sizeof status);
        // Ignored and Null differ here: an ignored column keeps its default with the flag false, a
        // Null column has its flag set. The tests check both.
        if (status == DBSTATUS_S_IGNORE)
            continue;
        if (status == DBSTATUS_S_ISNULL) {
            r.null[b.iOrdinal - 1] = true;
            continue;
        }
        const unsigned char* value = bytes + b.obValue;
        std::u16string text;
        // cbMaxLen counts bytes, so a limit of 6 allows three characters, at offsets 0, 2 and 4;
        // the i + 1 test keeps an odd last byte from being read as half a character. Reading stops
        // at the first zero, and the length part is not consulted. For other types the text stays
        // empty.
        if (b.wType == DBTYPE_WSTR)
            for (std::size_t i = 0; i + 1 < b.cbMaxLen; i += 2) {
                char16_t c;
                std::memcpy(&c, value + i, 2);
                if (c == 0)
                    break;
                text.push_back(c);
            }
        // The copy sizes must equal the sizes of the column types. Flag is copied as its raw 16
        // bits, so a stored 1 stays 1 and is not turned into VARIANT_TRUE.
        switch (b.iOrdinal) {
        case 1: std::memcpy(&r.small, value, 2); break;
        case 2: std::memcpy(&r.flag, value, 2); break;
        case 3: std::memcpy(&r.count, value, 4); break;
        case 4: std::memcpy(&r.real, value, 8); break;
        // copy writes no terminator; the zeroed array provides it, with the 300th unit left
        // untouched.
        case 5: text.copy(r.label, 299); break;
        // The text has to be a decimal number, since std::stoll throws otherwise. Digits and a
        // minus sign are ASCII, so narrowing them to char loses nothing.
        case 6: r.big = std::stoll(std::string(text.begin(), text.end())); break;
        default: return E_INVALIDARG;
        }
    }
    gKinds.push_back(r);
    if (row)
        *row = DB_NULL_HROW;
    return S_OK;
}

// Turns a table name into a rowset. Each call creates a new rowset object, but the rows live in
// the global vectors, so a recordset opened later sees what an earlier one added.
class NodeSession : public ObjectRoot, public IOpenRowset
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IOpenRowset>(this, iid); }
    HRESULT FinalConstruct() { return S_OK; }
    HRESULT OpenRowset(IUnknown*, DBID* tableId, DBID*, REFIID iid, ULONG, DBPROPSET[], IUnknown** rowset) override
    {
        *rowset = nullptr;
        // The output is already null at this point, so each refusal below leaves no stale pointer
        // with the caller. Tables are found by name alone, and the names are compared with exact
        // letter case.
        if (tableId->eKind != DBKIND_NAME)
            return DB_E_NOTABLE;
        const std::u16string_view name(tableId->uName.pwszName);
        if (name == u"Nodes")
            return makeObject<NodeRowset>(iid, rowset);
        if (name == u"Kinds")
            return makeObject<KindRowset>(iid, rowset);
        return DB_E_NOTABLE;
    }
};

// The data source object, the entry point that activation creates from the CLSID. It keeps no
// state: initialisation succeeds at once and properties are accepted without being looked at, so
// the data source path in the connection string need not exist.
class NodeSource : public ObjectRoot, public IDBInitialize, public IDBProperties, public IDBCreateSession
{
public:
    IUnknown* GetInterface(REFIID iid)
    {
        return interfaceOf<IDBInitialize, IDBProperties, IDBCreateSession>(this, iid);
    }
    HRESULT FinalConstruct() { return S_OK; }
    HRESULT Initialize() override { return S_OK; }
    HRESULT Uninitialize() override { return S_OK; }
    HRESULT GetProperties(ULONG, const DBPROPIDSET[], ULONG*, DBPROPSET**) override { return E_NOTIMPL; }
    HRESULT GetPropertyInfo(ULONG, const DBPROPIDSET[], ULONG*, DBPROPINFOSET**, OLECHAR**) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetProperties(ULONG, DBPROPSET[]) override { return S_OK; }
    // The session is created directly through makeObject and has no link back to this object; the
    // outer unknown is ignored.
    HRESULT CreateSession(IUnknown*, REFIID iid, IUnknown** session) override
    {
        return makeObject<NodeSession>(iid, session);
    }
};

// This one CLSID ties three places together: the class table, the registration for the process and
// the text stored under the ProgID. Activation by ProgID works only if they agree.
constexpr CLSID kNodeSource = guid("{3D0A6E21-7C55-4B8E-A1F2-0E94C7B5D312}");
HRESULT nodeClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    // Built on the first call and kept from then on, so later requests for the class object use
    // the same table.
    static ClassTable table { { kNodeSource, &makeClassFactory<NodeSource> } };
    return table.GetClassObject(clsid, iid, object);
}

// Gives each test an open connection and a recordset on Nodes holding one row. The members are
// destroyed in reverse order, so the recordset goes before the connection it was opened on.
class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both the class and its ProgID must be in place before connection.Open, which goes from
        // the name in the connection string to the CLSID and from there to the class object.
        CoRegisterBuiltinClass(kNodeSource, &nodeClassObject);
        reg::HKEY key {};
        // A failed ASSERT in SetUp keeps the test body from running, so a missing key shows up
        // here and not as a confusing error from Open.
        ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"QorTest.Nodes.1\\CLSID", reg::KEY_ALL_ACCESS, &key),
            reg::ERROR_SUCCESS);
        const std::string id = toString(kNodeSource);
        // The CLSID's text form is ASCII, so widening it character by character is exact.
        const auto data = reg::stringData(std::wstring(id.begin(), id.end()));
        EXPECT_EQ(reg::setValue(key, L"", reg::REG_SZ, data.data(), data.size()), reg::ERROR_SUCCESS);
        reg::closeKey(key);
        NodeRow first;
        first.id = 10;
        // Copies the six letters without a terminator; the rest of the array is already zero.
        std::memcpy(first.name, "Engine", 6);
        // Filled before the recordset is opened, because Open already reads the first row.
        gRows = { first };
        connection.SetConnectionString("Provider=QorTest.Nodes.1;Data Source=/nowhere/nodes.dbc");
        connection.Open();
        ASSERT_TRUE(connection.IsOpen());
        records.Open(u"Nodes", connection);
    }
    // Objects are released before their class is revoked. The globals outlive the fixture, so they
    // are reset here; otherwise rows or a prescribed refusal would carry over into the next test.
    void TearDown() override
    {
        records.Close();
        connection.Close();
        CoRevokeBuiltinClass(kNodeSource);
        gRows.clear();
        gKinds.clear();
        gInsertResult = S_OK;
        gInsertDescription.clear();
    }
    ado::Connection connection;
    ado::Recordset records;
};

TEST_F(RecordsetTest, AddNewPutsTheValuesOfTheNamedFieldsIntoANewRow)
{
    // Values pair with fields by their index in the lists, not by column order: with fields { 1, 0
    // } the first value, "Dash", goes to Name and the second, 8, to Node_ID. Empty lists are valid
    // and add a row of defaults.
    const struct
    {
        const char* name;
        std::vector<long> fields;
        std::vector<Variant> values;
        std::int32_t id;
        std::string text;
    } cases[] = {
        { "both fields", { 0, 1 }, { Variant(std::int32_t(7)), Variant(u"Gearbox") }, 7, "Gearbox" },
        { "in the other order", { 1, 0 }, { Variant(u"Dash"), Variant(std::int32_t(8)) }, 8, "Dash" },
        { "one field, the other left out", { 1 }, { Variant(u"Logger") }, 0, "Logger" },
        { "no field at all", {}, {}, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = gRows.size();
        records.AddNew(c.fields, c.values);
        // ASSERT rather than EXPECT: had nothing been added, back() below would be an older row
        // and the comparisons would mislead.
        ASSERT_EQ(gRows.size(), before + 1);
        EXPECT_EQ(gRows.back().id, c.id);
        EXPECT_EQ(std::string(gRows.back().name), c.text);
    }
}

TEST_F(RecordsetTest, AddNewRefusesListsThatDoNotPairUpAndUnknownFields)
{
    // Nodes has the fields 0 and 1, so 2 is the first position past the end. "Transmission1" has
    // 13 characters, more than the 12 bytes declared for Name, and is refused instead of being
    // cut.
    const struct
    {
        const char* name;
        std::vector<long> fields;
        std::vector<Variant> values;
        long number;
    } cases[] = {
        { "a value more", { 0 }, { Variant(std::int32_t(7)), Variant(u"Gearbox") }, ado::kBadArguments },
        { "a field more", { 0, 1 }, { Variant(std::int32_t(7)) }, ado::kBadArguments },
        { "values without fields", {}, { Variant(std::int32_t(7)) }, ado::kBadArguments },
        { "a field past the last", { 2 }, { Variant(std::int32_t(7)) }, ado::kItemNotFound },
        { "a negative field", { -1 }, { Variant(std::int32_t(7)) }, ado::kItemNotFound },
        { "a text for the number", { 0 }, { Variant(u"seven") }, ado::kBadArguments },
        { "a name too long for its column", { 1 }, { Variant(u"Transmission1") }, ado::kBadArguments },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            records.AddNew(c.fields, c.values);
            // Unlike FAIL this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "added";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
        // The one row is "Engine" from SetUp. Checking the count after each case shows that a
        // refusal takes effect before anything is stored.
        EXPECT_EQ(gRows.size(), 1u) << "nothing was added";
    }
}

// Sets tag and value by hand; the tag must name the union member that is filled, here ulVal for
// VT_UI4. The value owns no memory, so nothing has to be released for it.
Variant unsigned4(std::uint32_t value)
{
    Variant r;
    r.v.vt = VT_UI4;
    r.v.ulVal = value;
    return r;
}

Variant unsigned2(std::uint16_t value)
{
    Variant r;
    r.v.vt = VT_UI2;
    r.v.uiVal = value;
    return r;
}

// The tests pass -3.75 and 0.25, which a float holds exactly, so the expected results do not
// depend on rounding.
Variant single(float value)
{
    Variant r;
    r.v.vt = VT_R4;
    r.v.fltVal = value;
    return r;
}

// An explicit Null, as distinct from a default-constructed Variant. AddNew is given both below and
// stores both as Null.
Variant null()
{
    Variant r;
    r.v.vt = VT_NULL;
    return r;
}

// bstrVal is meaningful only under VT_BSTR. Other types yield a marker text, so a wrong type fails
// the comparison readably instead of reading the union through the wrong member.
std::u16string textOf(const Variant& v)
{
    return v.v.vt == VT_BSTR ? std::u16string(bstrView(v.v.bstrVal)) : u"<not a text>";
}

// Runs a call and returns the number of the ado::Error it throws, or S_OK when it returns
// normally. Exceptions of other types pass through and fail the test.
template <class F> HRESULT errorOf(F&& f)
{
    try {
        f();
    } catch (const ado::Error& e) {
        return e.Number();
    }
    return S_OK;
}

TEST_F(RecordsetTest, FieldsReadAsTheVariantsOfTheirColumnTypes)
{
    KindRow first;
    first.small = -2;
    first.flag = VARIANT_TRUE;
    // Above 2147483647, the largest signed 32-bit value, so reading the column as signed would
    // show.
    first.count = 4000000000u;
    first.real = 2.5;
    std::u16string(u"Gr\u00FC\u00DFe").copy(first.label, 299);
    // Does not fit 32 bits; the column is expected to come back as decimal text.
    first.big = -9000000000;
    KindRow nulls;
    for (bool& n : nulls.null)
        n = true;
    KindRow last;
    last.small = 32767;
    last.count = 1;
    last.real = -0.125;
    // Fits the column's 299 characters but exceeds the 256 the recordset reads, which the check on
    // the third row relies on.
    repeated(u'y', 298).copy(last.label, 299);
    last.big = 7;
    gKinds = { first, nulls, last };

    // A second recordset on the same connection, while the fixture's own is still open on Nodes.
    ado::Recordset kinds;
    kinds.Open(u"Kinds", connection);
    ASSERT_EQ(kinds.FieldCount(), 6u);
    const char16_t* names[] = { u"Small", u"Flag", u"Count", u"Real", u"Label", u"Big" };
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(kinds.FieldName(i), names[i]);
    // Positions run from 0 to 5, so 6 is the first unknown one. "Labels" checks that a name must
    // match in full, not just begin like a column's name.
    EXPECT_EQ(errorOf([&] { kinds.FieldName(6); }), ado::kItemNotFound);
    EXPECT_EQ(errorOf([&] { kinds.Field(6); }), ado::kItemNotFound);
    EXPECT_EQ(errorOf([&] { kinds.Field(u"Labels"); }), ado::kItemNotFound);

    ASSERT_FALSE(kinds.IsEOF());
    EXPECT_EQ(kinds.Field(0).v.vt, VT_I2);
    EXPECT_EQ(kinds.Field(0).v.iVal, -2);
    EXPECT_EQ(kinds.Field(1).v.vt, VT_BOOL);
    EXPECT_EQ(kinds.Field(1).v.boolVal, VARIANT_TRUE);
    EXPECT_EQ(kinds.Field(2).v.vt, VT_UI4);
    EXPECT_EQ(kinds.Field(2).v.ulVal, 4000000000u);
    EXPECT_EQ(kinds.Field(3).v.vt, VT_R8);
    EXPECT_EQ(kinds.Field(3).v.dblVal, 2.5);
    EXPECT_EQ(textOf(kinds.Field(4)), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(textOf(kinds.Field(5)), u"-9000000000");
    EXPECT_EQ(textOf(kinds.Field(u"lABEL")), u"Gr\u00FC\u00DFe") << "by name, any letter case";
    EXPECT_EQ(kinds.Field(u"big").v.vt, VT_BSTR);

    kinds.MoveNext();
    ASSERT_FALSE(kinds.IsEOF());
    // A Null reads as VT_NULL whatever the column's type, including the one otherwise read as
    // text.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(kinds.Field(i).v.vt, VT_NULL) << i;

    kinds.MoveNext();
    ASSERT_FALSE(kinds.IsEOF());
    EXPECT_EQ(kinds.Field(0).v.iVal, 32767);
    EXPECT_EQ(kinds.Field(1).v.boolVal, VARIANT_FALSE);
    EXPECT_EQ(kinds.Field(2).v.ulVal, 1u);
    EXPECT_EQ(kinds.Field(3).v.dblVal, -0.125);
    // Reading cuts the 298 characters to 256 without an error, whereas AddNew refuses a text of
    // 257.
    EXPECT_EQ(textOf(kinds.Field(4)), repeated(u'y', 256)) << "a text is read up to 256 characters";
    EXPECT_EQ(textOf(kinds.Field(5)), u"7");

    // Moving off the last row is allowed and leads to EOF; the error comes with the next MoveNext,
    // made when there is no current row.
    kinds.MoveNext();
    EXPECT_TRUE(kinds.IsEOF());
    EXPECT_EQ(errorOf([&] { kinds.Field(0); }), ado::kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { kinds.MoveNext(); }), ado::kNoCurrentRecord);
    EXPECT_EQ(kinds.FieldName(5), u"Big") << "names stay at EOF";
}

TEST_F(RecordsetTest, AnEmptyTableIsAtEofAtOnce)
{
    ado::Recordset kinds;
    kinds.Open(u"Kinds", connection);
    EXPECT_TRUE(kinds.IsEOF());
    // The field list comes from the column description and not from a row, so it is complete for
    // an empty table too.
    EXPECT_EQ(kinds.FieldCount(), 6u);
    EXPECT_EQ(errorOf([&] { kinds.Field(0); }), ado::kNoCurrentRecord);
}

TEST_F(RecordsetTest, AddNewConvertsValuesToTheColumnTypeWithinItsRange)
{
    // Integer limits are tried on both sides, such as 32767 stored and 32768 refused. Fractions
    // are cut toward zero, so -3.75 becomes -3, and true becomes -1, the value of VARIANT_TRUE.
    // The upper UI4 limits are given as doubles because a signed 32-bit integer cannot hold them.
    // Numbers and texts are not converted into each other.
    const struct
    {
        const char* name;
        long field;
        Variant value;
        HRESULT error; // S_OK: stored
        // Being an integer, this holds just the whole part for Real: -2.5 is listed as -2 and 0.25
        // as 0. The exact values are checked after the loop.
        std::int64_t number; // what the column holds then (Label: its length)
    } cases[] = {
        { "I2 from I2", 0, Variant::i2(-5), S_OK, -5 },
        { "I2 lowest", 0, Variant(std::int32_t(-32768)), S_OK, -32768 },
        { "I2 highest", 0, Variant(std::int32_t(32767)), S_OK, 32767 },
        { "I2 below", 0, Variant(std::int32_t(-32769)), ado::kBadArguments, 0 },
        { "I2 above", 0, Variant(std::int32_t(32768)), ado::kBadArguments, 0 },
        { "I2 from UI2 above", 0, unsigned2(40000), ado::kBadArguments, 0 },
        { "I2 from UI2", 0, unsigned2(300), S_OK, 300 },
        { "I2 from UI4", 0, unsigned4(12), S_OK, 12 },
        { "I2 from R8", 0, Variant(12.0), S_OK, 12 },
        { "I2 from R4, cut", 0, single(-3.75f), S_OK, -3 },
        { "I2 from true", 0, Variant::boolean(true), S_OK, -1 },
        { "I2 from false", 0, Variant::boolean(false), S_OK, 0 },
        { "I2 from a text", 0, Variant(u"1"), ado::kBadArguments, 0 },
        { "BOOL from true", 1, Variant::boolean(true), S_OK, -1 },
        { "BOOL from I4", 1, Variant(std::int32_t(1)), S_OK, 1 },
        { "BOOL above", 1, Variant(std::int32_t(32768)), ado::kBadArguments, 0 },
        { "UI4 lowest", 2, Variant(std::int32_t(0)), S_OK, 0 },
        { "UI4 highest", 2, Variant(4294967295.0), S_OK, 4294967295 },
        { "UI4 below", 2, Variant(std::int32_t(-1)), ado::kBadArguments, 0 },
        { "UI4 above", 2, Variant(4294967296.0), ado::kBadArguments, 0 },
        { "UI4 from UI4", 2, unsigned4(4000000000u), S_OK, 4000000000 },
        { "R8 from R8", 3, Variant(-2.5), S_OK, -2 },
        { "R8 from I4", 3, Variant(std::int32_t(-7)), S_OK, -7 },
        { "R8 from R4", 3, single(0.25f), S_OK, 0 },
        { "R8 from a text", 3, Variant(u"2.5"), ado::kBadArguments, 0 },
        { "Label", 4, Variant(u"Gr\u00FC\u00DFe"), S_OK, 5 },
        { "Label of 256", 4, Variant(repeated(u'z', 256)), S_OK, 256 },
        { "Label of 257", 4, Variant(repeated(u'z', 257)), ado::kBadArguments, 0 },
        { "Label from a number", 4, Variant(std::int32_t(3)), ado::kBadArguments, 0 },
        { "Big from a text", 5, Variant(u"-9000000000"), S_OK, -9000000000 },
        { "Big from a number", 5, Variant(std::int32_t(3)), ado::kBadArguments, 0 },
    };
    ado::Recordset kinds;
    kinds.Open(u"Kinds", connection);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = gKinds.size();
        EXPECT_EQ(errorOf([&] { kinds.AddNew({ c.field }, { c.value }); }), c.error);
        if (c.error != S_OK) {
            EXPECT_EQ(gKinds.size(), before) << "nothing was added";
            // No new row exists for a refused value, so the checks on back() do not apply; the
            // table may even be empty.
            continue;
        }
        ASSERT_EQ(gKinds.size(), before + 1);
        const KindRow& r = gKinds.back();
        // The five fields not given must reach the provider as ignored, not as Null, or their
        // flags would be set here.
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_FALSE(r.null[i]);
        switch (c.field) {
        case 0: EXPECT_EQ(r.small, c.number); break;
        case 1: EXPECT_EQ(r.flag, c.number); break;
        case 2: EXPECT_EQ(r.count, c.number); break;
        case 3: EXPECT_EQ(static_cast<std::int64_t>(r.real), c.number); break;
        case 4: EXPECT_EQ(std::u16string(r.label).size(), static_cast<std::size_t>(c.number)); break;
        case 5: EXPECT_EQ(r.big, c.number); break;
        }
    }
    // The number of accepted cases: nine for Small, two for Flag, three each for Count and Real,
    // two for Label and one for Big. The fixed indexes below count accepted cases from 0, so
    // adding or moving one shifts them: -2.5 is at 14, 0.25 at 16 and the two labels at 17 and 18.
    ASSERT_EQ(gKinds.size(), 20u);
    EXPECT_EQ(gKinds[0].real, 0) << "fields not given stay as the provider makes them";
    const auto real = [](std::size_t at) { return gKinds[at].real; };
    EXPECT_EQ(real(14), -2.5);
    EXPECT_EQ(real(16), 0.25);
    EXPECT_EQ(std::u16string(gKinds[17].label), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(std::u16string(gKinds[18].label), repeated(u'z', 256));
}

TEST_F(RecordsetTest, AddNewPutsAllFieldsOfARowAndNulls)
{
    ado::Recordset kinds;
    kinds.Open(u"Kinds", connection);
    // The fields run backwards, so a value stored by its place in the list instead of its field
    // position would land in the wrong column.
    kinds.AddNew({ 5, 4, 3, 2, 1, 0 },
        { Variant(u"42"), Variant(u"All"), Variant(0.5), unsigned4(9), Variant::boolean(true), Variant::i2(-9) });
    // Small gets a Null, Label an empty Variant and Big a Null; Flag, Count and Real are not
    // mentioned and so must not become Null.
    kinds.AddNew({ 0, 4, 5 }, { null(), Variant(), null() });
    ASSERT_EQ(gKinds.size(), 2u);
    // A reference into the vector, usable because no further row is added while it is in use.
    const KindRow& all = gKinds[0];
    EXPECT_EQ(all.small, -9);
    EXPECT_EQ(all.flag, VARIANT_TRUE);
    EXPECT_EQ(all.count, 9u);
    EXPECT_EQ(all.real, 0.5);
    EXPECT_EQ(std::u16string(all.label), u"All");
    EXPECT_EQ(all.big, 42);
    const bool nulls[6] = { true, false, false, false, true, true };
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(gKinds[1].null[i], nulls[i]) << i;

    // Read back through a fresh recordset.
    kinds.Close();
    // The table was empty when this recordset was first opened. Opening it again starts at the
    // first of the two rows added since.
    kinds.Open(u"Kinds", connection);
    EXPECT_EQ(kinds.Field(0).v.iVal, -9);
    EXPECT_EQ(kinds.Field(2).v.ulVal, 9u);
    EXPECT_EQ(textOf(kinds.Field(4)), u"All");
    kinds.MoveNext();
    EXPECT_EQ(kinds.Field(0).v.vt, VT_NULL);
    EXPECT_EQ(kinds.Field(4).v.vt, VT_NULL);
}

TEST_F(RecordsetTest, ARefusedInsertThrowsTheProvidersDescriptionOrTheResult)
{
    // With a description the message is that text; without one it is built from the result as
    // eight uppercase hex digits. 0xFFFFFFFF checks that a negative result is not widened to more
    // digits, and 0x80000001 that inner zeros are kept.
    const struct
    {
        HRESULT result;
        std::u16string description;
        const char* message;
    } cases[] = {
        { hresult(0x80040E21u), u"Row refused by Kinds.", "Row refused by Kinds." },
        { hresult(0x80040E21u), u"", "AddNew failed (0x80040E21)" },
        { hresult(0x8007000Eu), u"", "AddNew failed (0x8007000E)" },
        { hresult(0xFFFFFFFFu), u"", "AddNew failed (0xFFFFFFFF)" },
        { hresult(0x80000001u), u"", "AddNew failed (0x80000001)" },
    };
    ado::Recordset kinds;
    kinds.Open(u"Kinds", connection);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Both globals are set anew for each case, so the description of the first case does not
        // reach the ones that expect the built message.
        gInsertResult = c.result;
        gInsertDescription = c.description;
        try {
            // The value fits its column, so the refusal comes from the provider and not from the
            // conversion.
            kinds.AddNew({ 0 }, { Variant::i2(1) });
            ADD_FAILURE() << "added";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.Number(), c.result);
            EXPECT_EQ(e.Description(), c.message);
            EXPECT_STREQ(e.what(), c.message);
        }
        // GetErrorInfo returns S_FALSE when the thread has no error object. AddNew must have taken
        // the one it reported; left in place, it could be mistaken for the description of a later,
        // unrelated failure.
        IErrorInfo* left = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "the error object was taken";
    }
    EXPECT_TRUE(gKinds.empty());
}

} // namespace
