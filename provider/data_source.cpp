#include "provider/data_source.h"

#include "provider/diagnostics.h"
#include "provider/properties.h"
#include "provider/session.h"

#include <memory>

namespace provider {

using namespace platform::com;
using namespace platform::oledb;

namespace {

// Frees what GetProperties handed out, also when an invariant fails.
struct PropertySetsHolder
{
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    ~PropertySetsHolder() { FreePropertySets(count, sets); }
};

} // namespace

HRESULT VSigbaseSource::FinalConstruct()
{
    return GuardedCall([&] {
        try {
            mProperties.emplace(DataSourcePropertySets());
        } catch (const std::bad_alloc&) {
            TraceCallError(__FILE__, __LINE__, "FInit()", E_OUTOFMEMORY);
            return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}

bool VSigbaseSource::visibleToGet(const GUID& set) const
{
    if (set == DBPROPSET_DBINIT)
        return true;
    return IsInitialized() && set == DBPROPSET_DATASOURCEINFO;
}

bool VSigbaseSource::visibleToInfo(const GUID& set) const
{
    return visibleToGet(set) || (mPropertyInfoReady && set == DBPROPSET_ROWSET);
}

HRESULT VSigbaseSource::CreateSession(IUnknown* outer, REFIID iid, IUnknown** session)
{
    if (!session)
        return E_INVALIDARG;
    *session = nullptr;
    if (!IsInitialized())
        return E_UNEXPECTED;
    if (outer && iid != IID_IUnknown)
        return DB_E_NOAGGREGATION;
    return GuardedCall([&] {
        Object<VSigbaseSession>* created = nullptr;
        HRESULT hr = Object<VSigbaseSession>::CreateHeld(outer, &created);
        if (FAILED(hr))
            return hr;
        ComPtr<IObjectWithSite> site;
        hr = created->InnerQueryInterface(IObjectWithSite::iid, site.putVoid());
        if (SUCCEEDED(hr)) {
            ComPtr<IUnknown> self;
            static_cast<IDBCreateSession*>(this)->QueryInterface(IID_IUnknown, self.putVoid());
            hr = site->SetSite(self.get());
        }
        if (SUCCEEDED(hr))
            hr = created->InnerQueryInterface(iid, reinterpret_cast<void**>(session));
        site.reset();
        created->InnerRelease();
        return hr;
    });
}

HRESULT VSigbaseSource::Initialize()
{
    return GuardedCall([&] { return initialize(); });
}

HRESULT VSigbaseSource::initialize()
{
    // Base initialisation.
    if (IsInitialized())
        return DB_E_ALREADYINITIALIZED;
    mPropertyInfoReady = true;
    mStatus |= kInitialized;

    ComPtr<IDBProperties> properties;
    HRESULT hr = static_cast<IDBInitialize*>(this)->QueryInterface(IDBProperties::iid, properties.putVoid());
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "QueryInterface(IID_IDBProperties)", hr);
        return hr;
    }

    DBPROPID pathId = DBPROP_INIT_DATASOURCE;
    DBPROPIDSET request { &pathId, 1, DBPROPSET_DBINIT };
    PropertySetsHolder got;
    hr = properties->GetProperties(1, &request, &got.count, &got.sets);
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "GetProperties(DBPROP_INIT_DATASOURCE)", hr);
        return hr;
    }
    const DBPROPSET* psLDbPropSet = got.count > 0 ? got.sets : nullptr;
    SigbaseCheck(psLDbPropSet != nullptr, "psLDbPropSet != 0", __FILE__, __LINE__);
    SigbaseCheck(psLDbPropSet->cProperties == 1, "psLDbPropSet->cProperties == 1", __FILE__, __LINE__);
    SigbaseCheck(psLDbPropSet->rgProperties[0].dwPropertyID == DBPROP_INIT_DATASOURCE,
        "psLDbPropSet->rgProperties[0].dwPropertyID == DBPROP_INIT_DATASOURCE", __FILE__, __LINE__);
    SigbaseCheck(psLDbPropSet->rgProperties[0].vValue.vt == VT_BSTR,
        "psLDbPropSet->rgProperties[0].vValue.vt == VT_BSTR", __FILE__, __LINE__);

    DBPROP name;
    name.dwPropertyID = DBPROP_DATASOURCENAME;
    name.dwOptions = DBPROPOPTIONS_REQUIRED;
    name.colid = dbNullId();
    Variant value(psLDbPropSet->rgProperties[0].vValue);
    name.vValue = value.v;
    DBPROPSET nameSet { &name, 1, DBPROPSET_DATASOURCEINFO };
    hr = properties->SetProperties(1, &nameSet);
    if (FAILED(hr))
        TraceCallError(__FILE__, __LINE__, "SetProperties(DBPROP_DATASOURCENAME)", hr);
    return hr;
}

HRESULT VSigbaseSource::Uninitialize()
{
    if (mSessions > 0)
        return DB_E_OBJECTOPEN;
    mPropertyInfoReady = false;
    mStatus &= ~kInitialized;
    return S_OK;
}

HRESULT VSigbaseSource::GetProperties(
    ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
{
    return GuardedCall([&] {
        return mProperties->GetProperties(
            idSetCount, idSets, setCount, sets, [this](const GUID& set) { return visibleToGet(set); });
    });
}

HRESULT VSigbaseSource::GetPropertyInfo(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* infoSetCount,
    DBPROPINFOSET** infoSets, OLECHAR** descriptions)
{
    return GuardedCall([&] {
        return mProperties->GetPropertyInfo(idSetCount, idSets, infoSetCount, infoSets, descriptions,
            [this](const GUID& set) { return visibleToInfo(set); });
    });
}

HRESULT VSigbaseSource::SetProperties(ULONG setCount, DBPROPSET sets[])
{
    return GuardedCall([&] {
        return mProperties->SetProperties(
            setCount, sets, [this](const GUID& set) { return visibleToGet(set); },
            [this](const GUID& set) { return set == DBPROPSET_DBINIT ? !IsInitialized() : true; });
    });
}

HRESULT VSigbaseSource::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_FAIL;
    *clsid = CLSID_Sigbase;
    return S_OK;
}

HRESULT VSigbaseSource::AddConnection()
{
    ++mSessions;
    return S_OK;
}

HRESULT VSigbaseSource::ReleaseConnection()
{
    if (mSessions > 0)
        --mSessions;
    return S_OK;
}

HRESULT VSigbaseSource::InterfaceSupportsErrorInfo(REFIID iid)
{
    return iid == IDBCreateSession::iid ? S_OK : S_FALSE;
}

} // namespace provider
