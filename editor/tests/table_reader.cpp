/*
 * Acts as the consumer of an OLE DB provider: opens a data source and session on a path, opens a
 * table's rowset and copies each row into a caller's buffer. ProviderConnection holds the two COM
 * objects; ReadRows gets its rowset from OpenTable, matches the wanted columns to the provider's
 * by name and uses one accessor for the whole read. The real provider's ProgID has to be
 * registered before it can be opened. The name lists at the end pair with the editor's column
 * buffers by position, so their order matters.
 */
#include "editor/tests/table_reader.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/dynlib/dynlib.h"
#include "platform/oledb/properties.h"

#include <map>
#include <mutex>

namespace editor::testing {

using namespace platform::oledb;
using namespace platform::com;

// The ProgID is looked up on each call, so a renewed registry gets its entry back through
// DllRegisterServer, while the library, once loaded, is kept for later calls.
HRESULT RegisterSigbaseProvider()
{
    static std::mutex mutex;
    static platform::dynlib::Library library;
    std::lock_guard lock(mutex);
    // The registry lives in the test's home folder, which a test program may renew between tests.
    CLSID clsid;
    if (CLSIDFromProgID(kSigbaseProgId, &clsid) == S_OK)
        return S_OK;
    if (!library.isLoaded() && !library.load(EDITOR_SIGBASEPRV_FILE))
        return E_FAIL;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(library.symbol("DllRegisterServer"));
    if (!registerServer)
        return E_FAIL;
    return registerServer();
}

HRESULT ProviderConnection::Open(std::u16string_view progId, const std::string& path)
{
    // A string_view need not end in a null character, which CLSIDFromProgID relies on, hence the
    // copy.
    const std::u16string id(progId);
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(id.c_str(), &clsid);
    if (FAILED(hr))
        return hr;
    return Open(clsid, path);
}

// The order matters: the path must be set before Initialize, and a session can be created only
// after it. IsOpen looks at session alone, so it turns true with the last step.
HRESULT ProviderConnection::Open(const CLSID& clsid, const std::string& path)
{
    Close();
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDBInitialize::iid, source.putVoid());
    if (FAILED(hr))
        return hr;
    ComPtr<IDBProperties> properties;
    if (FAILED(hr = source.as(properties)))
        return hr;
    Variant value(std::u16string_view(Utf16FromUtf8(path)));
    DBPROP prop;
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    // prop refers to the string held by value, so value has to outlive the SetProperties call.
    prop.vValue = value.v;
    DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
    if (FAILED(hr = properties->SetProperties(1, &set)))
        return hr;
    if (FAILED(hr = source->Initialize()))
        return hr;
    ComPtr<IDBCreateSession> create;
    if (FAILED(hr = source.as(create)))
        return hr;
    hr = create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(session.put()));
    if (FAILED(hr))
        Close();
    return hr;
}

void ProviderConnection::Close()
{
    session.reset();
    source.reset();
}

HRESULT ProviderConnection::OpenTable(std::u16string_view name, ComPtr<IRowset>& rowset) const
{
    if (!session)
        return E_UNEXPECTED;
    // DBID takes a non-const, null-terminated name, so the view is copied into a string that lives
    // through the call.
    std::u16string text(name);
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = text.data();
    return session->OpenRowset(
        nullptr, &table, nullptr, IRowset::iid, 0, nullptr, reinterpret_cast<IUnknown**>(rowset.put()));
}

// Columns are matched once, before the first row. For an empty table neither makeBuffer nor onRow
// is called and the result is S_OK.
HRESULT ReadRows(const ProviderConnection& connection, std::u16string_view table,
    const std::vector<BoundColumn>& columns, const std::function<void*()>& makeBuffer,
    const std::function<void()>& onRow)
{
    ComPtr<IRowset> rowset;
    HRESULT hr = connection.OpenTable(table, rowset);
    if (FAILED(hr))
        return hr;

    // The provider's ordinals by column name.
    ComPtr<IColumnsInfo> info;
    if (FAILED(hr = rowset.as(info)))
        return hr;
    DBORDINAL count = 0;
    DBCOLUMNINFO* infos = nullptr;
    OLECHAR* names = nullptr;
    if (FAILED(hr = info->GetColumnInfo(&count, &infos, &names)))
        return hr;
    std::map<std::u16string, DBORDINAL> ordinals;
    // The map copies the names because pwszName points into the block freed just below. Of two
    // columns with the same name the later one wins.
    for (DBORDINAL i = 0; i < count; ++i)
        if (infos[i].pwszName)
            ordinals[infos[i].pwszName] = infos[i].iOrdinal;
    CoTaskMemFree(infos);
    CoTaskMemFree(names);

    std::vector<DBBINDING> bindings;
    for (const BoundColumn& column : columns) {
        const auto found = ordinals.find(column.name);
        if (found == ordinals.end())
            continue;
        DBBINDING b {};
        b.iOrdinal = found->second;
        b.obValue = column.valueOffset;
        b.obStatus = column.statusOffset;
        b.dwPart = DBPART_VALUE | DBPART_STATUS;
        b.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
        b.eParamIO = DBPARAMIO_NOTPARAM;
        // 0 for integers and numbers, whose type gives the length; for texts the size of the
        // buffer's array.
        b.cbMaxLen = column.maxLength;
        b.wType = column.type;
        bindings.push_back(b);
    }
    ComPtr<IAccessor> accessors;
    if (FAILED(hr = rowset.as(accessors)))
        return hr;
    HACCESSOR accessor = 0;
    std::vector<DBBINDSTATUS> statuses(bindings.size());
    hr = accessors->CreateAccessor(
        DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), 0, &accessor, statuses.data());
    if (FAILED(hr))
        return hr;

    for (;;) {
        DBCOUNTITEM obtained = 0;
        HROW handle = 0;
        // A non-null pointer makes GetNextRows fill this one handle instead of allocating an array
        // that would have to be freed here.
        HROW* handles = &handle;
        hr = rowset->GetNextRows(0, 0, 1, &obtained, &handles);
        if (FAILED(hr) || obtained == 0)
            break;
        hr = rowset->GetData(handle, accessor, makeBuffer());
        // Released before hr is examined, so a failing GetData does not leave the row held.
        rowset->ReleaseRows(1, &handle, nullptr, nullptr, nullptr);
        if (FAILED(hr))
            break;
        onRow();
    }
    // The end of the rows and a failure inside the loop both come through here, so the accessor is
    // released either way.
    accessors->ReleaseAccessor(accessor, nullptr);
    return FAILED(hr) ? hr : S_OK;
}

namespace columns {

#define EDITOR_COLUMN_NAMES(Function, ...)                                                                   \
    const std::vector<const char16_t*>& Function()                                                           \
    {                                                                                                        \
        static const std::vector<const char16_t*> names { __VA_ARGS__ };                                     \
        return names;                                                                                        \
    }

// Position pairs a name with a buffer column, and the name then finds the ordinal, so a provider
// may order its columns differently: Comment is fifth here but has ordinal 3 in the test
// provider's Sgb_Network.
EDITOR_COLUMN_NAMES(Network, u"DB_ID", u"Name", u"Protocol", u"Baudrate", u"Comment")
EDITOR_COLUMN_NAMES(Message, u"DB_ID", u"Name", u"Message_ID", u"Message_Format", u"DLC",
    u"Transmission_Type", u"Cycletime", u"Sender", u"Comment")
EDITOR_COLUMN_NAMES(Signal, u"DB_ID", u"Name", u"Bitsize", u"Byteorder", u"Valuetype", u"Initialvalue",
    u"Formula_Factor", u"Formula_Offset", u"Minimum", u"Maximum", u"Unit", u"Comment")
EDITOR_COLUMN_NAMES(Node, u"DB_ID", u"Name", u"Node_ID", u"Comment")
EDITOR_COLUMN_NAMES(AttrDef, u"DB_ID", u"Name", u"Objecttype", u"Valuetype", u"Minimum", u"Maximum",
    u"Enumvalues", u"Default_Number", u"Default_String", u"Column_Index", u"Comment")
EDITOR_COLUMN_NAMES(AttrVal, u"Object_ID", u"Attribute_Definition", u"Num_Value", u"String_Value",
    u"Opt_Object_ID_1", u"Opt_Object_ID_2")
EDITOR_COLUMN_NAMES(MessageSignal, u"Message", u"Signal", u"Offset", u"Multiplexor_Signal",
    u"Multiplex_Dependent", u"Multiplexor_Value")
EDITOR_COLUMN_NAMES(MultiplexExt, u"Message", u"Signal", u"Multiplexor_Signal", u"Multiplexor_Values")
EDITOR_COLUMN_NAMES(NodeTxMessage, u"Node", u"Message")
EDITOR_COLUMN_NAMES(NodeRxSignal, u"Node", u"Message", u"Signal", u"TxNode")
EDITOR_COLUMN_NAMES(NetworkNode, u"Network", u"Node")
EDITOR_COLUMN_NAMES(Vehicle, u"DB_ID", u"Name", u"Comment")
EDITOR_COLUMN_NAMES(VehicleNetwork, u"Vehicle", u"Network")
EDITOR_COLUMN_NAMES(VTEntry, u"DB_ID", u"Node", u"Message", u"Signal", u"Rx_Node", u"Valuetable", u"Value")
EDITOR_COLUMN_NAMES(ControlUnitNode, u"ECU", u"Node")
EDITOR_COLUMN_NAMES(EnvVar, u"DB_ID", u"Name", u"Type", u"Unit", u"Minimum", u"Maximum", u"Startup_Value",
    u"Size", u"Access", u"Comment")
EDITOR_COLUMN_NAMES(ValueDescription, u"Valuetable", u"Value", u"Value_Description")
EDITOR_COLUMN_NAMES(AttrRelVal, u"Object_ID", u"Attribute_Definition", u"Num_Value", u"String_Value",
    u"Opt_Object_ID_1", u"Opt_Object_ID_2")

#undef EDITOR_COLUMN_NAMES

} // namespace columns

} // namespace editor::testing
