// The provider's data source VSigbaseSource: keeps the DBC path given as DBPROP_INIT_DATASOURCE,
// publishes it as the data source name at Initialize, reports its properties and counts its sessions.
// It never reads the file; sessions do.
#pragma once

#include "provider/sigbase_ids.h"

#include "platform/com/errorinfo.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/properties.h"

#include <optional>

namespace provider {

/// Sessions count themselves on their data source through it.
struct IInternalConnection : platform::com::IUnknown
{
    static constexpr platform::com::IID iid = guid("{56FE8B94-07FE-466A-B66F-3AFFC1121D8E}");
    virtual platform::com::HRESULT AddConnection() = 0;
    virtual platform::com::HRESULT ReleaseConnection() = 0;

protected:
    ~IInternalConnection() = default;
};

class VSigbaseSource : public platform::com::ObjectRoot,
                       public platform::oledb::IDBCreateSession,
                       public platform::oledb::IDBInitialize,
                       public platform::oledb::IDBProperties,
                       public platform::oledb::IPersist,
                       public IInternalConnection,
                       public platform::com::ISupportErrorInfo
{
public:
    using HRESULT = platform::com::HRESULT;
    using REFIID = platform::com::REFIID;
    using ULONG = platform::com::ULONG;

    /// The initialised bit of the status word.
    static constexpr platform::com::DWORD kInitialized = 0x10;

    platform::com::IUnknown* GetInterface(REFIID iid)
    {
        return platform::com::interfaceOf<IDBCreateSession, IDBInitialize, IDBProperties, IPersist,
            IInternalConnection, ISupportErrorInfo>(this, iid);
    }
    /// Sets the properties to their declared defaults.
    HRESULT FinalConstruct();

    /// E_INVALIDARG for a null result; E_UNEXPECTED before Initialize; DB_E_NOAGGREGATION for an outer
    /// object with an interface other than IUnknown. Else a new session (aggregated by outer when
    /// given) whose site is this data source.
    HRESULT CreateSession(
        platform::com::IUnknown* outer, REFIID iid, platform::com::IUnknown** session) override;

    /// DB_E_ALREADYINITIALIZED when initialised; else sets the initialised bit and copies
    /// DBPROP_INIT_DATASOURCE to DBPROP_DATASOURCENAME. A path that is not a string breaks an
    /// invariant: E_UNEXPECTED with an error record (the data source stays initialised).
    HRESULT Initialize() override;
    /// DB_E_OBJECTOPEN while a session is open; else clears the initialised bit.
    HRESULT Uninitialize() override;

    /// Before Initialize only DBPROPSET_DBINIT; after it DATASOURCEINFO and DBINIT. Initialisation
    /// properties can be set only before Initialize.
    HRESULT GetProperties(ULONG idSetCount, const platform::oledb::DBPROPIDSET idSets[], ULONG* setCount,
        platform::oledb::DBPROPSET** sets) override;
    /// As GetProperties, and after Initialize also the chained rowset set.
    HRESULT GetPropertyInfo(ULONG idSetCount, const platform::oledb::DBPROPIDSET idSets[],
        ULONG* infoSetCount, platform::oledb::DBPROPINFOSET** infoSets,
        platform::com::OLECHAR** descriptions) override;
    HRESULT SetProperties(ULONG setCount, platform::oledb::DBPROPSET sets[]) override;

    /// E_FAIL for a null result, else CLSID_Sigbase.
    HRESULT GetClassID(platform::com::CLSID* clsid) override;

    HRESULT AddConnection() override;
    HRESULT ReleaseConnection() override;

    /// S_OK for IDBCreateSession, S_FALSE for every other interface.
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

    bool IsInitialized() const { return (mStatus & kInitialized) != 0; }
    ULONG SessionCount() const { return mSessions; }

private:
    bool visibleToGet(const platform::oledb::GUID& set) const;
    bool visibleToInfo(const platform::oledb::GUID& set) const;
    HRESULT initialize();

    std::optional<platform::oledb::PropertyStore> mProperties;
    platform::com::DWORD mStatus = 0;
    ULONG mSessions = 0;
    bool mPropertyInfoReady = false;
};

} // namespace provider
