// Recordset::AddNew over a one-table provider of the test's own, registered under a ProgID for this
// process: the values given for fields go into the new row; unequal lists and unknown fields are refused.
#include "platform/ado/ado.h"

#include "platform/com/activation.h"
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

struct NodeRow
{
    std::int32_t id = 0;
    char name[12] = {};
};

const ProviderColumn kColumns[] = {
    { u"Node_ID", 1, 0, 4, DBTYPE_I4, 10, 0, offsetof(NodeRow, id) },
    { u"Name", 2, 0, 12, DBTYPE_STR, 0, 0, offsetof(NodeRow, name) },
};

// The rows of the one table, shared by every rowset opened on it.
std::vector<NodeRow> gRows;

PropertySetDefinition changeableRowset()
{
    return { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
        { { DBPROP_IRowset, VT_BOOL, false, Variant::boolean(true), u"IRowset" },
            { DBPROP_IRowsetChange, VT_BOOL, true, Variant::boolean(false), u"IRowsetChange" },
            { DBPROP_UPDATABILITY, VT_I4, true, Variant(std::int32_t(0)), u"Updatability" } } };
}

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
        const Accessor* a = Accessors().Find(accessor);
        if (!a || !data)
            return E_INVALIDARG;
        const auto* bytes = static_cast<const unsigned char*>(data);
        NodeRow r;
        for (const DBBINDING& b : a->bindings) {
            DBSTATUS status = DBSTATUS_S_OK;
            std::memcpy(&status, bytes + b.obStatus, sizeof status);
            if (status == DBSTATUS_S_IGNORE || status == DBSTATUS_S_ISNULL)
                continue;
            if (b.iOrdinal == 1)
                std::memcpy(&r.id, bytes + b.obValue, sizeof r.id);
            else if (b.iOrdinal == 2)
                std::strncpy(r.name, reinterpret_cast<const char*>(bytes + b.obValue), sizeof r.name - 1);
        }
        gRows.push_back(r);
        if (row)
            *row = DB_NULL_HROW;
        return S_OK;
    }

protected:
    std::span<const ProviderColumn> GetColumns() const override { return kColumns; }
    DBCOUNTITEM GetRowCount() const override { return gRows.size(); }
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        return position < gRows.size() ? &gRows[position] : nullptr;
    }
};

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

class NodeSession : public ObjectRoot, public IOpenRowset
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IOpenRowset>(this, iid); }
    HRESULT FinalConstruct() { return S_OK; }
    HRESULT OpenRowset(IUnknown*, DBID* tableId, DBID*, REFIID iid, ULONG, DBPROPSET[], IUnknown** rowset) override
    {
        *rowset = nullptr;
        if (tableId->eKind != DBKIND_NAME || std::u16string_view(tableId->uName.pwszName) != u"Nodes")
            return DB_E_NOTABLE;
        return makeObject<NodeRowset>(iid, rowset);
    }
};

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
    HRESULT CreateSession(IUnknown*, REFIID iid, IUnknown** session) override
    {
        return makeObject<NodeSession>(iid, session);
    }
};

constexpr CLSID kNodeSource = guid("{3D0A6E21-7C55-4B8E-A1F2-0E94C7B5D312}");
HRESULT nodeClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    static ClassTable table { { kNodeSource, &makeClassFactory<NodeSource> } };
    return table.GetClassObject(clsid, iid, object);
}

class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CoRegisterBuiltinClass(kNodeSource, &nodeClassObject);
        reg::HKEY key {};
        ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"QorTest.Nodes.1\\CLSID", reg::KEY_ALL_ACCESS, &key),
            reg::ERROR_SUCCESS);
        const std::string id = toString(kNodeSource);
        const auto data = reg::stringData(std::wstring(id.begin(), id.end()));
        EXPECT_EQ(reg::setValue(key, L"", reg::REG_SZ, data.data(), data.size()), reg::ERROR_SUCCESS);
        reg::closeKey(key);
        NodeRow first;
        first.id = 10;
        std::memcpy(first.name, "Engine", 6);
        gRows = { first };
        connection.SetConnectionString("Provider=QorTest.Nodes.1;Data Source=/nowhere/nodes.dbc");
        connection.Open();
        ASSERT_TRUE(connection.IsOpen());
        records.Open(u"Nodes", connection);
    }
    void TearDown() override
    {
        records.Close();
        connection.Close();
        CoRevokeBuiltinClass(kNodeSource);
        gRows.clear();
    }
    ado::Connection connection;
    ado::Recordset records;
};

TEST_F(RecordsetTest, AddNewPutsTheValuesOfTheNamedFieldsIntoANewRow)
{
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
        ASSERT_EQ(gRows.size(), before + 1);
        EXPECT_EQ(gRows.back().id, c.id);
        EXPECT_EQ(std::string(gRows.back().name), c.text);
    }
}

TEST_F(RecordsetTest, AddNewRefusesListsThatDoNotPairUpAndUnknownFields)
{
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
            ADD_FAILURE() << "added";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
        }
        EXPECT_EQ(gRows.size(), 1u) << "nothing was added";
    }
}

} // namespace
