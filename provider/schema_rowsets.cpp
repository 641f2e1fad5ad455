/*
 * Builds the schema rowsets of a session and reports which schemas and restrictions it supports,
 * both from the table kSchemas. CreateSchemaRowset checks the arguments, finds the schema's entry
 * and passes a fill function to createSchema. That creates the rowset object, applies properties
 * and site, fills the rows and only then hands out the requested interface. TABLES rows come from
 * the provider's own table list, while COLUMNS rows are learnt by opening each table through the
 * session, so they follow what the table rowsets report.
 */
#include "provider/schema_rowsets.h"

#include "provider/diagnostics.h"
#include "provider/table_rows.h"
#include "provider/table_rowset.h"

#include "platform/com/activation.h"
#include "platform/oledb/session_interfaces.h"

#include <string>

namespace provider {

using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::E_INVALIDARG;
using platform::com::E_NOINTERFACE;
using platform::com::E_OUTOFMEMORY;
using platform::com::IID_IUnknown;
using platform::com::IID_NULL;
using platform::com::IUnknown;
using platform::com::Object;
using platform::com::S_FALSE;
using platform::com::S_OK;

namespace {

using Id = VSigbaseTableId;

// The tables that an unrestricted COLUMNS query walks, in its order (Sgb_Multiplexing_Ext is not one).
constexpr Id kColumnsTables[] = { Id::Network, Id::ControlUnit, Id::EnvVar, Id::Node, Id::Message,
    Id::MessageSignal, Id::Signal, Id::NodeRxSignal, Id::NetworkNode, Id::ControlUnitNode,
    Id::ControlUnitEnvVar, Id::AttrDef, Id::AttrValue, Id::Group, Id::GroupObject, Id::ObjectValueTable,
    Id::ValueDescription, Id::ValueTable, Id::NodeTxMessage, Id::AttrRelValue, Id::GatewaySignal };

enum class Schema { Tables, Columns, ProviderTypes };

// One entry drives both the checking of a caller's restrictions and the answer of
// GetSupportedSchemas, so the two cannot disagree.
struct SchemaInfo
{
    Schema schema;
    GUID guid;
    ULONG restrictionSupport; ///< bit n: restriction n + 1
    // The longest restriction array accepted. It may exceed the supported positions; those without
    // a bit in the mask must then be VT_EMPTY.
    ULONG maxRestrictions;
};

// Mask 12 is binary 1100, so TABLES supports restrictions 3 (table name) and 4 (table type). Mask
// 4 is binary 100, so COLUMNS supports only restriction 3, the table name.
constexpr SchemaInfo kSchemas[] = {
    { Schema::Tables, DBSCHEMA_TABLES, 12, 4 },
    { Schema::Columns, DBSCHEMA_COLUMNS, 4, 4 },
    { Schema::ProviderTypes, DBSCHEMA_PROVIDER_TYPES, 0, 2 },
};

// The text of restriction position (1-based) when the caller gave a string there.
const char16_t* restrictionText(ULONG count, const VARIANT restrictions[], ULONG position)
{
    // Null means that there is no string to filter by, as for a short array, VT_EMPTY or VT_NULL.
    // A null BSTR is by convention an empty string, so it still counts as a filter. The returned
    // text belongs to the caller's variant.
    if (position > count || restrictions[position - 1].vt != platform::com::VT_BSTR)
        return nullptr;
    const platform::com::BSTR text = restrictions[position - 1].bstrVal;
    return text ? text : u"";
}

HRESULT checkRestrictions(const SchemaInfo& info, ULONG count, const VARIANT restrictions[])
{
    if (count > info.maxRestrictions)
        return E_INVALIDARG;
    // An empty variant is accepted at each position. Anything else needs the expected type, or
    // VT_NULL, and also its support bit: a string as restriction 4 of COLUMNS tests 8 against mask
    // 4 and is refused.
    for (ULONG i = 0; i < count; ++i) {
        const VARTYPE vt = restrictions[i].vt;
        if (vt == platform::com::VT_EMPTY)
            continue;
        VARTYPE expected = platform::com::VT_BSTR;
        if (info.schema == Schema::ProviderTypes)
            expected = i == 0 ? platform::com::VT_UI2 : platform::com::VT_BOOL;
        if (vt != platform::com::VT_NULL && vt != expected)
            return E_INVALIDARG;
        if ((info.restrictionSupport & (1u << i)) == 0)
            return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT fillTables(VSgbSimpleArray<TablesRow>& rows, ULONG count, const VARIANT restrictions[])
{
    // A type other than exactly "TABLE" is no error: the result is an empty rowset. Without a type
    // restriction all tables qualify.
    if (const char16_t* type = restrictionText(count, restrictions, 4);
        type && std::u16string_view(type) != u"TABLE")
        return S_OK;
    const char16_t* name = restrictionText(count, restrictions, 3);
    for (const VSigbaseTableInfo& table : SigbaseTables()) {
        // The comparison is exact and case-sensitive, so an unknown name gives no rows.
        if (name && std::u16string_view(name) != table.name)
            continue;
        TablesRow row;
        SetSchemaText(row.tableName, table.name);
        SetSchemaText(row.tableType, u"TABLE");
        SetSchemaText(row.description, platform::com::Utf16FromUtf8(table.description));
        rows.Add(row);
    }
    return S_OK;
}

// Appends the columns of one table, learnt from its rowset.
HRESULT collectColumns(VSgbSimpleArray<ColumnsRow>& rows, IUnknown* session, const char16_t* tableName)
{
    ComPtr<IOpenRowset> open;
    HRESULT hr = session->QueryInterface(IOpenRowset::iid, open.putVoid());
    if (FAILED(hr) || !open)
        return platform::com::E_FAIL;
    // DBID takes a pointer to writable characters, hence the local copy, which must live until
    // OpenRowset has returned.
    std::u16string name(tableName);
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    ComPtr<IColumnsInfo> columns;
    // Asking for IColumnsInfo directly is enough, because only the column descriptions are needed
    // and no row is read. An unknown table name shows up here as a failure, unlike in fillTables,
    // where it just matches nothing.
    hr = open->OpenRowset(
        nullptr, &table, nullptr, IColumnsInfo::iid, 0, nullptr, reinterpret_cast<IUnknown**>(columns.put()));
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "OpenRowset(IID_IColumnsInfo)", hr);
        return hr;
    }
    DBORDINAL count = 0;
    DBCOLUMNINFO* info = nullptr;
    OLECHAR* names = nullptr;
    hr = columns->GetColumnInfo(&count, &info, &names);
    if (FAILED(hr))
        return hr;
    for (DBORDINAL i = 0; i < count; ++i) {
        const DBCOLUMNINFO& c = info[i];
        ColumnsRow row;
        SetSchemaText(row.tableName, name);
        SetSchemaText(row.columnName, c.pwszName ? c.pwszName : u"");
        SetSchemaText(row.description, c.pwszName ? c.pwszName : u"");
        // The kind decides which members of the column ID are valid. The first three kinds hold
        // the GUID itself, the PGUID kinds a pointer that may be null, and the property number may
        // be read only for the PROPID kinds.
        const DBKIND kind = c.columnid.eKind;
        if (kind == DBKIND_GUID_NAME || kind == DBKIND_GUID_PROPID || kind == DBKIND_GUID)
            row.columnGuid = c.columnid.uGuid.guid;
        else if ((kind == DBKIND_PGUID_NAME || kind == DBKIND_PGUID_PROPID) && c.columnid.uGuid.pguid)
            row.columnGuid = *c.columnid.uGuid.pguid;
        if (kind == DBKIND_GUID_PROPID || kind == DBKIND_PGUID_PROPID || kind == DBKIND_PROPID)
            row.columnPropid = c.columnid.uName.ulPropid;
        row.ordinalPosition = static_cast<ULONG>(c.iOrdinal);
        row.columnFlags = c.dwFlags;
        row.isNullable = (c.dwFlags & DBCOLUMNFLAGS_ISNULLABLE) ? platform::com::VARIANT_TRUE
                                                                : platform::com::VARIANT_FALSE;
        row.dataType = c.wType;
        row.characterMaximumLength = static_cast<ULONG>(c.ulColumnSize);
        row.numericPrecision = c.bPrecision;
        row.numericScale = c.bScale;
        // The exception is caught inside the loop because the two buffers below must still be
        // freed. Rows added before the failure stay in the array, but createSchema then drops the
        // whole rowset.
        try {
            rows.Add(row);
        } catch (const VSigbaseHresultException&) {
            hr = E_OUTOFMEMORY;
            break;
        }
    }
    // The column names in info point into the names buffer, so both blocks are released only after
    // the last row has been built.
    platform::com::CoTaskMemFree(info);
    platform::com::CoTaskMemFree(names);
    // Other success codes are reduced to S_OK, so that they do not reach the caller as the result
    // of the fill.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT fillColumns(
    VSgbSimpleArray<ColumnsRow>& rows, IUnknown* session, ULONG count, const VARIANT restrictions[])
{
    const char16_t* name = restrictionText(count, restrictions, 3);
    // S_FALSE is a success code, so createSchema still hands out the rowset, without rows, and
    // passes the code on. The walk over all tables below is therefore reached only with a
    // restriction count of 0.
    if (count > 0 && !name)
        return S_FALSE;
    if (name)
        return collectColumns(rows, session, name);
    for (Id table : kColumnsTables) {
        // The first table that fails ends the walk, and its error fails the whole request; a
        // partial column list is not handed out.
        const HRESULT hr = collectColumns(rows, session, SigbaseTable(table).name);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Holds the one reference of a new object until it is handed out.
template <class T> struct Held
{
    Object<T>* object = nullptr;
    ~Held()
    {
        if (object)
            object->InnerRelease();
    }
};

template <class Row, class Fill>
HRESULT createSchema(IUnknown* session, IUnknown* outer, REFIID iid, ULONG setCount, DBPROPSET sets[],
    IUnknown** rowset, Fill fill)
{
    // By the COM aggregation rule, the outer object must ask for IUnknown when it creates an inner
    // one.
    if (outer && iid != IID_IUnknown)
        return DB_E_NOAGGREGATION;
    Held<VSigbaseSchemaRowset<Row>> held;
    HRESULT hr = Object<VSigbaseSchemaRowset<Row>>::CreateHeld(outer, &held.object);
    if (FAILED(hr))
        return hr;
    auto& rs = *held.object;
    // The code is kept in its own variable because it may be a success with a warning, which has
    // to be returned at the end.
    const HRESULT properties = rs.SetRowsetProperties(setCount, sets);
    if (FAILED(properties))
        return properties;
    rs.SetSite(session);
    // This test stands after the properties, so a property error is reported first, and before the
    // fill, so no tables are opened for a request that cannot succeed.
    if (iid == IID_NULL)
        return E_NOINTERFACE;
    // The rows must be in place before the interface is handed out, since the rowset reads its row
    // count and data straight from this array.
    const HRESULT filled = fill(rs.m_rgRowData);
    if (FAILED(filled))
        return filled;
    hr = rs.InnerQueryInterface(iid, reinterpret_cast<void**>(rowset));
    if (FAILED(hr))
        return hr;
    // A property warning takes precedence over the result of the fill. With S_OK from the
    // properties and S_FALSE from fillColumns, the caller gets S_FALSE.
    return properties != S_OK ? properties : filled;
}

} // namespace

template <class Row>
VSigbaseSchemaRowset<Row>::VSigbaseSchemaRowset()
    : RowsetImpl(TableRowsetPropertySet())
{
}

template <class Row> std::span<const ProviderColumn> VSigbaseSchemaRowset<Row>::GetColumns() const
{
    // The choice is made at compile time. A further row type would fall into the last branch and
    // get the PROVIDER_TYPES columns, so it needs a branch of its own.
    if constexpr (std::is_same_v<Row, TablesRow>)
        return TablesColumns();
    else if constexpr (std::is_same_v<Row, ColumnsRow>)
        return ColumnsColumns();
    else
        return ProviderTypesColumns();
}

// The member definitions above are visible only in this source file, so each row type used
// elsewhere must be instantiated here, or linking fails.
template class VSigbaseSchemaRowset<TablesRow>;
template class VSigbaseSchemaRowset<ColumnsRow>;
template class VSigbaseSchemaRowset<ProviderTypesRow>;

HRESULT CreateSchemaRowset(IUnknown* session, IUnknown* outer, REFGUID schema, ULONG restrictionCount,
    const VARIANT restrictions[], REFIID iid, ULONG setCount, DBPROPSET sets[], IUnknown** rowset)
{
    if (!rowset)
        return E_INVALIDARG;
    *rowset = nullptr;
    // A null array is accepted only together with a count of 0. The loop below applies the same
    // rule to the properties within each set.
    if ((restrictionCount > 0 && !restrictions) || (setCount > 0 && !sets))
        return E_INVALIDARG;
    for (ULONG i = 0; i < setCount; ++i) {
        if (sets[i].cProperties > 0 && !sets[i].rgProperties)
            return E_INVALIDARG;
    }
    const SchemaInfo* info = nullptr;
    for (const SchemaInfo& s : kSchemas) {
        if (s.guid == schema)
            info = &s;
    }
    if (!info)
        return E_INVALIDARG;
    HRESULT hr = checkRestrictions(*info, restrictionCount, restrictions);
    if (FAILED(hr))
        return hr;

    // An exception from a fill, such as one that rows.Add throws in fillTables, leaves
    // createSchema through this call; Held releases the new object on the way.
    return GuardedCall([&] {
        switch (info->schema) {
        case Schema::Tables:
            return createSchema<TablesRow>(
                session, outer, iid, setCount, sets, rowset, [&](VSgbSimpleArray<TablesRow>& rows) {
                    return fillTables(rows, restrictionCount, restrictions);
                });
        case Schema::Columns:
            return createSchema<ColumnsRow>(
                session, outer, iid, setCount, sets, rowset, [&](VSgbSimpleArray<ColumnsRow>& rows) {
                    return fillColumns(rows, session, restrictionCount, restrictions);
                });
        case Schema::ProviderTypes:
            break;
        }
        return createSchema<ProviderTypesRow>(session, outer, iid, setCount, sets, rowset,
            [](VSgbSimpleArray<ProviderTypesRow>&) { return S_OK; });
    });
}

// The outputs are cleared before the arguments are checked, so a failing call leaves null pointers
// and a count of 0. The mask array is optional. Both arrays come from the COM task allocator, and
// the caller frees them with CoTaskMemFree.
HRESULT GetSupportedSchemas(ULONG* count, GUID** schemas, ULONG** restrictionSupport)
{
    if (count)
        *count = 0;
    if (schemas)
        *schemas = nullptr;
    if (restrictionSupport)
        *restrictionSupport = nullptr;
    if (!count || !schemas)
        return E_INVALIDARG;
    constexpr std::size_t n = std::size(kSchemas);
    auto* guids = static_cast<GUID*>(platform::com::CoTaskMemAlloc(n * sizeof(GUID)));
    ULONG* masks = restrictionSupport ? static_cast<ULONG*>(platform::com::CoTaskMemAlloc(n * sizeof(ULONG)))
                                      : nullptr;
    // Either allocation may have failed alone. CoTaskMemFree accepts null, so both can be freed
    // without telling the cases apart.
    if (!guids || (restrictionSupport && !masks)) {
        platform::com::CoTaskMemFree(guids);
        platform::com::CoTaskMemFree(masks);
        return E_OUTOFMEMORY;
    }
    // Both arrays are filled in the order of kSchemas, so the mask at an index belongs to the GUID
    // at the same index. The outputs are set only after that, when nothing can fail any more.
    for (std::size_t i = 0; i < n; ++i) {
        guids[i] = kSchemas[i].guid;
        if (masks)
            masks[i] = kSchemas[i].restrictionSupport;
    }
    *count = static_cast<ULONG>(n);
    *schemas = guids;
    if (restrictionSupport)
        *restrictionSupport = masks;
    return S_OK;
}

} // namespace provider
