// The session's schema rowsets TABLES, COLUMNS and PROVIDER_TYPES: read-only rowsets filled once, when
// they are made, with the standard rows.
#pragma once

#include "provider/simple_array.h"

#include "platform/com/errorinfo.h"
#include "platform/oledb/provider/rowset_impl.h"
#include "platform/oledb/provider/schema_rows.h"

namespace provider {

template <class Row>
class VSigbaseSchemaRowset : public platform::oledb::RowsetImpl, public platform::com::ISupportErrorInfo
{
public:
    VSigbaseSchemaRowset();

    platform::com::IUnknown* GetInterface(platform::com::REFIID iid)
    {
        using namespace platform::oledb;
        return platform::com::interfaceOf<IAccessor, IObjectWithSite, IRowsetInfo, IColumnsInfo, IConvertType,
            IRowsetIdentity, IRowset, ISupportErrorInfo>(this, iid);
    }
    platform::com::HRESULT FinalConstruct() { return CreateConverter(); }

    /// S_OK for IRowset, S_FALSE for every other interface.
    platform::com::HRESULT InterfaceSupportsErrorInfo(platform::com::REFIID iid) override
    {
        return iid == platform::oledb::IRowset::iid ? platform::com::S_OK : platform::com::S_FALSE;
    }

    VSgbSimpleArray<Row> m_rgRowData;

protected:
    std::span<const platform::oledb::ProviderColumn> GetColumns() const override;
    platform::oledb::DBCOUNTITEM GetRowCount() const override { return m_rgRowData.GetCount(); }
    const void* GetRowData(platform::oledb::DBCOUNTITEM position) const override
    {
        return position < m_rgRowData.GetCount() ? &m_rgRowData[static_cast<std::uint32_t>(position)]
                                                 : nullptr;
    }
};

using VSigbaseSessionTRSchemaRowset = VSigbaseSchemaRowset<platform::oledb::TablesRow>;
using VSigbaseSessionColSchemaRowset = VSigbaseSchemaRowset<platform::oledb::ColumnsRow>;
using VSigbaseSessionPTSchemaRowset = VSigbaseSchemaRowset<platform::oledb::ProviderTypesRow>;

/// IDBSchemaRowset::GetRowset for a session (given as its IUnknown, which is the rowset's site and
/// through which COLUMNS opens the tables).
platform::com::HRESULT CreateSchemaRowset(platform::com::IUnknown* session, platform::com::IUnknown* outer,
    platform::com::REFGUID schema, platform::com::ULONG restrictionCount,
    const platform::com::VARIANT restrictions[], platform::com::REFIID iid, platform::com::ULONG setCount,
    platform::oledb::DBPROPSET sets[], platform::com::IUnknown** rowset);
/// IDBSchemaRowset::GetSchemas: TABLES, COLUMNS, PROVIDER_TYPES with restriction masks 12, 4 and 0.
platform::com::HRESULT GetSupportedSchemas(
    platform::com::ULONG* count, platform::com::GUID** schemas, platform::com::ULONG** restrictionSupport);

} // namespace provider
