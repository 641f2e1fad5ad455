#include "provider/command.h"

#include "provider/diagnostics.h"
#include "provider/session.h"
#include "provider/table_names.h"
#include "provider/table_rowset.h"

#include "platform/com/activation.h"

#include <cstring>

namespace provider {

using namespace platform::oledb;
using platform::com::E_FAIL;
using platform::com::E_INVALIDARG;
using platform::com::E_OUTOFMEMORY;
using platform::com::IID_NULL;
using platform::com::IUnknown;
using platform::com::OLECHAR;
using platform::com::S_FALSE;
using platform::com::S_OK;

namespace {

inline constexpr HRESULT DB_E_CANTCANCEL = platform::com::hresult(0x80040E15u);

// The tables in the order a command tries them.
constexpr VSigbaseTableId kCommandOrder[] = {
    VSigbaseTableId::Network,
    VSigbaseTableId::ControlUnit,
    VSigbaseTableId::EnvVar,
    VSigbaseTableId::Node,
    VSigbaseTableId::Message,
    VSigbaseTableId::Signal,
    VSigbaseTableId::NetworkNode,
    VSigbaseTableId::ControlUnitNode,
    VSigbaseTableId::ControlUnitEnvVar,
    VSigbaseTableId::MessageSignal,
    VSigbaseTableId::NodeRxSignal,
    VSigbaseTableId::AttrDef,
    VSigbaseTableId::AttrValue,
    VSigbaseTableId::Group,
    VSigbaseTableId::GroupObject,
    VSigbaseTableId::ObjectValueTable,
    VSigbaseTableId::ValueDescription,
    VSigbaseTableId::ValueTable,
    VSigbaseTableId::NodeTxMessage,
    VSigbaseTableId::AttrRelValue,
    VSigbaseTableId::GatewaySignal,
    VSigbaseTableId::MultiplexExt,
};

} // namespace

VSigbaseCommand::VSigbaseCommand()
    : mProperties(std::vector<PropertySetDefinition> { TableRowsetPropertySet() })
{
}

VSigbaseCommand::~VSigbaseCommand() = default;

HRESULT VSigbaseCommand::FinalConstruct()
{
    return platform::com::CoCreateInstance(CLSID_OLEDB_CONVERSIONLIBRARY, nullptr,
        platform::com::CLSCTX_INPROC_SERVER, IDataConvert::iid, mConvert.putVoid());
}

std::span<const VSigbaseColumn> VSigbaseCommand::CommandColumns() const
{
    if (!mHasText || mText.empty())
        return {};
    if (auto table = FindTableByName(mText))
        return SigbaseTable(*table).columns;
    return {};
}

bool VSigbaseCommand::MatchesCommandText(std::u16string_view name) const
{
    return provider::MatchesCommandText(mText, name);
}

HRESULT VSigbaseCommand::Cancel()
{
    return DB_E_CANTCANCEL;
}

HRESULT VSigbaseCommand::Execute(
    IUnknown* outer, REFIID iid, DBPARAMS* params, DBROWCOUNT* rowsAffected, IUnknown** rowset)
{
    return GuardedCall([&] { return execute(outer, iid, params, rowsAffected, rowset); });
}

HRESULT VSigbaseCommand::execute(
    IUnknown* outer, REFIID iid, DBPARAMS* params, DBROWCOUNT* rowsAffected, IUnknown** rowset)
{
    if (rowset)
        *rowset = nullptr;
    platform::com::ComPtr<IGetDataSource> source;
    HRESULT hr = mSite ? mSite->QueryInterface(IGetDataSource::iid, source.putVoid()) : E_FAIL;
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "QueryInterface(IID_IGetDataSource)", hr);
        return hr;
    }
    auto* session = static_cast<VSigbaseSession*>(source.get());
    if (!session->IsDatabaseOpen()) {
        hr = session->OpenDatabase(source.get());
        if (FAILED(hr))
            return hr;
    }
    if (!mHasText || mText.empty())
        return E_FAIL;
    for (VSigbaseTableId table : kCommandOrder) {
        if (!MatchesCommandText(SigbaseTable(table).name))
            continue;
        if (iid == IID_NULL)
            return S_OK;
        if (!rowset)
            return E_INVALIDARG;
        return CreateTableRowset(table, outer, *this, iid, params, rowsAffected, rowset);
    }
    return DB_E_NOTABLE;
}

HRESULT VSigbaseCommand::GetDBSession(REFIID iid, IUnknown** session)
{
    if (!session)
        return E_INVALIDARG;
    *session = nullptr;
    if (!mSite)
        return S_FALSE;
    return mSite->QueryInterface(iid, reinterpret_cast<void**>(session));
}

HRESULT VSigbaseCommand::GetCommandText(platform::com::GUID* dialect, OLECHAR** text)
{
    if (!text)
        return E_INVALIDARG;
    *text = nullptr;
    if (!mHasText)
        return DB_E_NOCOMMAND;
    auto* copy = static_cast<OLECHAR*>(platform::com::CoTaskMemAlloc((mText.size() + 1) * sizeof(OLECHAR)));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, mText.c_str(), (mText.size() + 1) * sizeof(OLECHAR));
    *text = copy;
    if (dialect)
        *dialect = DBGUID_DBSQL;
    return S_OK;
}

HRESULT VSigbaseCommand::SetCommandText(platform::com::REFGUID, const OLECHAR* text)
{
    return GuardedCall([&] {
        mHasText = text != nullptr;
        mText = text ? std::u16string(text) : std::u16string();
        return S_OK;
    });
}

HRESULT VSigbaseCommand::GetProperties(
    ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
{
    return GuardedCall([&] {
        return mProperties.GetProperties(
            idSetCount, idSets, setCount, sets, [](const GUID& set) { return set == DBPROPSET_ROWSET; });
    });
}

HRESULT VSigbaseCommand::SetProperties(ULONG setCount, DBPROPSET sets[])
{
    return GuardedCall([&] {
        return mProperties.SetProperties(
            setCount, sets, [](const GUID& set) { return set == DBPROPSET_ROWSET; },
            [](const GUID&) { return true; });
    });
}

HRESULT VSigbaseCommand::GetColumnInfo(DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names)
{
    return GuardedCall([&] { return GetColumnInfoOf(CommandColumns(), count, info, names); });
}

HRESULT VSigbaseCommand::MapColumnIDs(DBORDINAL count, const DBID ids[], DBORDINAL ordinals[])
{
    return GuardedCall([&] { return MapColumnIDsOf(CommandColumns(), count, ids, ordinals); });
}

HRESULT VSigbaseCommand::AddRefAccessor(HACCESSOR accessor, DBREFCOUNT* refCount)
{
    return mAccessors.AddRef(accessor, refCount);
}

HRESULT VSigbaseCommand::CreateAccessor(DBACCESSORFLAGS flags, DBCOUNTITEM count, const DBBINDING bindings[],
    DBLENGTH, HACCESSOR* accessor, DBBINDSTATUS statuses[])
{
    return GuardedCall([&] {
        return mAccessors.Create(
            flags, count, bindings, accessor, statuses, CommandColumns(), mConvert.get());
    });
}

HRESULT VSigbaseCommand::GetBindings(
    HACCESSOR accessor, DBACCESSORFLAGS* flags, DBCOUNTITEM* count, DBBINDING** bindings)
{
    return mAccessors.GetBindings(accessor, flags, count, bindings);
}

HRESULT VSigbaseCommand::ReleaseAccessor(HACCESSOR accessor, DBREFCOUNT* refCount)
{
    return mAccessors.Release(accessor, refCount);
}

} // namespace provider
