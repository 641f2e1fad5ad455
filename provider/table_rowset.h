// The rowsets of the 22 tables: VSigbaseRowsetBaseTable over a row type keeps a snapshot of the
// session's list of its table in a row cache, reads it through the standard rowset interfaces and
// changes it, together with the session's list, through IRowsetChange. Row handles are cache
// positions + 1.
#pragma once

#include "provider/internal/packed_rows.h"
#include "provider/manager_support.h"
#include "provider/simple_array.h"
#include "provider/table_rows.h"

#include "platform/com/errorinfo.h"
#include "platform/oledb/provider/rowset_impl.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace provider {

class VSigbaseCommand;

/// The rowset property set of the provider's rowsets and commands: DBPROP_IRowsetChange starts false,
/// so a rowset offers IRowsetChange only when its open asked for it.
platform::oledb::PropertySetDefinition TableRowsetPropertySet();

/// The session behind a rowset's site: the site itself, or the session of the command that is the
/// site. S_OK with *support set (no reference added), else the failing request's result or E_FAIL.
/// *direct (optional) tells whether the site itself is the session.
HRESULT GetSigbaseManagerSupport(
    platform::com::IUnknown* site, VSigbaseManagerSupportImpl*& support, bool* direct = nullptr);

template <class Row>
class VSigbaseRowsetBaseTable : public platform::oledb::RowsetImpl,
                                public platform::com::ISupportErrorInfo,
                                public platform::oledb::IRowsetChange
{
public:
    using DBCOUNTITEM = platform::oledb::DBCOUNTITEM;
    using DBROWSTATUS = platform::oledb::DBROWSTATUS;
    using HACCESSOR = platform::oledb::HACCESSOR;
    using HCHAPTER = platform::oledb::HCHAPTER;
    using HROW = platform::oledb::HROW;
    using REFIID = platform::com::REFIID;
    using IUnknown = platform::com::IUnknown;

    VSigbaseRowsetBaseTable()
        : RowsetImpl(TableRowsetPropertySet())
    {
        // Every column has its status in the row's status array.
        static_assert(Row::kStatusCount >= 1);
        SetStatusArrayOffset(offsetof(Row, mStatus));
    }

    /// The table's name, "Sgb_Network" to "Sgb_Multiplexing_Ext".
    static const char16_t* GetTableName() { return SigbaseTable(Row::kTable).name; }

    /// IAccessor first (the identity); IRowsetChange only when the open asked for it.
    IUnknown* GetInterface(REFIID iid)
    {
        using namespace platform::oledb;
        if (iid == IRowsetChange::iid && !RowsetFlag(DBPROP_IRowsetChange))
            return nullptr;
        return platform::com::interfaceOf<IAccessor, IObjectWithSite, IRowsetInfo, IColumnsInfo, IConvertType,
            IRowsetIdentity, IRowset, ISupportErrorInfo, IRowsetChange>(this, iid);
    }
    HRESULT FinalConstruct() { return CreateConverter(); }

    /// Records the table (and index) an open names: DB_E_NOTABLE for a name kind without a name,
    /// DB_E_NOINDEX for an index that is not named, E_INVALIDARG when neither is given.
    HRESULT SetCommandText(const platform::oledb::DBID* table, const platform::oledb::DBID* index);
    /// Takes the session's list of the table as the rowset's rows (shared until either side changes). *rowsAffected (optional) receives the
    /// row count. S_OK, DB_S_ERRORSOCCURRED when a copied row carries a status other than OK and
    /// null, E_OUTOFMEMORY (cache empty), or the failure of finding the session.
    HRESULT Execute(platform::oledb::DBPARAMS* params, platform::oledb::DBROWCOUNT* rowsAffected);
    const std::u16string& CommandText() const { return mCommandText; }

    /// A new site is asked for its session again on the next write.
    HRESULT SetSite(IUnknown* site) override
    {
        mSupportSite = nullptr;
        mSupport = nullptr;
        return RowsetImpl::SetSite(site);
    }

    /// S_OK for IRowset, S_FALSE for every other interface.
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override
    {
        return iid == platform::oledb::IRowset::iid ? platform::com::S_OK : platform::com::S_FALSE;
    }

    // IRowsetChange
    /// Resolves every handle against the cache as it stands at the call, then deletes the valid rows
    /// from the cache and each row's entry from the session's list. An invalid handle (0, beyond the
    /// rows, or named twice) gets status 12 and record 20; the result is then DB_S_ERRORSOCCURRED.
    HRESULT DeleteRows(
        HCHAPTER reserved, DBCOUNTITEM count, const HROW rows[], DBROWSTATUS statuses[]) override;
    /// Fills a copy of the cached row at position row - 1 and, when the fill succeeds, stores it in
    /// the cache and in the session's entry of the old row's key. Record 20 and DB_E_ERRORSOCCURRED for
    /// a handle outside the rows; a failed or cut fill changes nothing and returns its error
    /// (DB_E_ERRORSOCCURRED for a cut text); DB_E_NOTFOUND when the session has no such entry. Else
    /// the row's status summary (13 for a column given as default).
    HRESULT SetData(HROW row, HACCESSOR accessor, void* data) override;
    /// Appends a row filled from data (initial values for accessor 0) to the session's list and to
    /// the cache; *row receives the new row count. A failed or cut fill inserts nothing and returns its
    /// error (DB_E_ERRORSOCCURRED for a cut text). Else the row's status summary.
    HRESULT InsertRow(HCHAPTER reserved, HACCESSOR accessor, void* data, HROW* row) override;

    /// The rowset's own rows once it has deleted any; empty while it shares the session's rows.
    VSgbSimpleArray<Row> m_rgRowData;

protected:
    /// The session behind the site, as GetSigbaseManagerSupport finds it; a site that is the session
    /// itself is asked once while the rowset holds it.
    HRESULT siteSupport(VSigbaseManagerSupportImpl*& support)
    {
        IUnknown* site = Site();
        if (site && site == mSupportSite) {
            support = mSupport;
            return platform::com::S_OK;
        }
        bool direct = false;
        const HRESULT hr = GetSigbaseManagerSupport(site, support, &direct);
        if (platform::com::SUCCEEDED(hr) && direct) {
            mSupportSite = site;
            mSupport = support;
        }
        return hr;
    }

    std::span<const VSigbaseColumn> GetColumns() const override { return SigbaseTable(Row::kTable).columns; }
    DBCOUNTITEM GetRowCount() const override
    {
        if (mShared)
            return SharedCount() + mAdded.size();
        return m_rgRowData.GetCount();
    }
    /// A packed row is unpacked into one of three scratch rows (by position): a row asked for stays
    /// valid while the two after it are asked for too, and one asked for again is not unpacked again.
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        if (mShared) {
            if (position >= SharedCount()) {
                const DBCOUNTITEM added = position - SharedCount();
                if (added >= mAdded.size())
                    return nullptr;
                const std::size_t slot = position % kScratchRows;
                if (mScratchAt[slot] != position) {
                    mAdded.unpack(added, mScratch[slot]);
                    mScratchAt[slot] = position;
                }
                return &mScratch[slot];
            }
            if (!mChanged.empty())
                if (const auto changed = mChanged.find(static_cast<std::uint32_t>(position)); changed != mChanged.end())
                    return changed->second.get();
            if (!mShared->IsPacked())
                return mSharedRows[position];
            const std::size_t slot = position % kScratchRows;
            if (mScratchAt[slot] != position) {
                mShared->packedRows().unpack(position, mScratch[slot]);
                mScratchAt[slot] = position;
                mShared->packedRows().prefetch(position + kScratchRows);
            }
            return &mScratch[slot];
        }
        return position < m_rgRowData.GetCount() ? &m_rgRowData[static_cast<std::uint32_t>(position)]
                                                 : nullptr;
    }
    /// The stored status of the column (DBSTATUS_E_BADACCESSOR beyond the row's statuses).
    platform::oledb::DBSTATUS GetDBStatus(const void* row, const VSigbaseColumn& column) const override
    {
        return static_cast<const Row*>(row)->GetColStatus(column.ordinal);
    }

private:
    /// Fills row from data through the accessor, keeping its reference count as it was.
    HRESULT fillFromAccessor(Row& row, HACCESSOR accessor, const void* data);
    /// Copies the shared rows, as changed, and the inserted ones into m_rgRowData before the rowset
    /// deletes rows; E_OUTOFMEMORY (nothing changed) when the cache cannot take them.
    HRESULT ownRows();
    /// The rows shared with the session.
    std::size_t SharedCount() const { return mShared->IsPacked() ? mShared->size() : mSharedRows.size(); }

    /// The session's rows as they stood at Execute, with their addresses in order when they are a
    /// list.
    std::shared_ptr<const typename VSigbaseEmulationTable<Row>::Store> mShared;
    std::vector<const Row*> mSharedRows;
    /// Shared rows the rowset changed, by position: only those are unpacked into rows of its own.
    std::unordered_map<std::uint32_t, std::unique_ptr<Row>> mChanged;
    /// While the rows are shared: the rows inserted after them, packed like the session's.
    VSigbasePackedRows<Row> mAdded;
    static constexpr std::size_t kScratchRows = 3;
    mutable Row mScratch[kScratchRows];
    mutable DBCOUNTITEM mScratchAt[kScratchRows] = { ~DBCOUNTITEM(0), ~DBCOUNTITEM(0), ~DBCOUNTITEM(0) };

    std::u16string mCommandText;
    std::u16string mIndexText;
    /// The site that is a session, and that session, once asked.
    IUnknown* mSupportSite = nullptr;
    VSigbaseManagerSupportImpl* mSupport = nullptr;
};

// The rowset classes of the tables.
using VSigbaseRowsetNetwork = VSigbaseRowsetBaseTable<VSigbaseTableRowNetwork>;
using VSigbaseRowsetControlUnit = VSigbaseRowsetBaseTable<VSigbaseTableRowControlUnit>;
using VSigbaseRowsetEnvVar = VSigbaseRowsetBaseTable<VSigbaseTableRowEnvVar>;
using VSigbaseRowsetNode = VSigbaseRowsetBaseTable<VSigbaseTableRowNode>;
using VSigbaseRowsetMessage = VSigbaseRowsetBaseTable<VSigbaseTableRowMessage>;
using VSigbaseRowsetSignal = VSigbaseRowsetBaseTable<VSigbaseTableRowSignal>;
using VSigbaseRowsetMessageSignal = VSigbaseRowsetBaseTable<VSigbaseTableRowMessageSignal>;
using VSigbaseRowsetNetworkNode = VSigbaseRowsetBaseTable<VSigbaseTableRowNetworkNode>;
using VSigbaseRowsetControlUnitNode = VSigbaseRowsetBaseTable<VSigbaseTableRowControlUnitNode>;
using VSigbaseRowsetControlUnitEnvVar = VSigbaseRowsetBaseTable<VSigbaseTableRowControlUnitEnvVar>;
using VSigbaseRowsetNodeRxSignal = VSigbaseRowsetBaseTable<VSigbaseTableRowNodeRxSignal>;
using VSigbaseRowsetAttrDef = VSigbaseRowsetBaseTable<VSigbaseTableRowAttrDef>;
using VSigbaseRowsetAttrValue = VSigbaseRowsetBaseTable<VSigbaseTableRowAttrValue>;
using VSigbaseRowsetGroup = VSigbaseRowsetBaseTable<VSigbaseTableRowGroup>;
using VSigbaseRowsetGroupObject = VSigbaseRowsetBaseTable<VSigbaseTableRowGroupObject>;
using VSigbaseRowsetObjectValueTable = VSigbaseRowsetBaseTable<VSigbaseTableRowObjectValueTable>;
using VSigbaseRowsetValueDescription = VSigbaseRowsetBaseTable<VSigbaseTableRowValueDescription>;
using VSigbaseRowsetValueTable = VSigbaseRowsetBaseTable<VSigbaseTableRowValueTable>;
using VSigbaseRowsetNodeTxMessage = VSigbaseRowsetBaseTable<VSigbaseTableRowNodeTxMessage>;
using VSigbaseRowsetAttrRelValue = VSigbaseRowsetBaseTable<VSigbaseTableRowAttrRelValue>;
using VSigbaseRowsetGatewaySignal = VSigbaseRowsetBaseTable<VSigbaseTableRowGatewaySignal>;
using VSigbaseRowsetMultiplexExt = VSigbaseRowsetBaseTable<VSigbaseTableRowMultiplexExt>;

/// Opens a table for the session's IOpenRowset: the rowset gets the session as site, the given rowset
/// properties, the table and index names, and its rows. DB_E_NOAGGREGATION for an outer object with
/// an interface other than IUnknown, E_NOINTERFACE for IID_NULL; a failing step destroys the rowset.
/// A success code of the properties or of the fill is returned with the rowset.
HRESULT CreateTableRowset(VSigbaseTableId table, platform::com::IUnknown* outer,
    platform::com::IUnknown* session, platform::oledb::DBID* tableId, platform::oledb::DBID* indexId,
    platform::com::REFIID iid, platform::oledb::ULONG setCount, platform::oledb::DBPROPSET sets[],
    platform::com::IUnknown** rowset);
/// Opens a table for a command: the rowset gets the command as site and the command's text, rowset
/// properties and accessors. The caller has handled IID_NULL and a null rowset pointer.
HRESULT CreateTableRowset(VSigbaseTableId table, platform::com::IUnknown* outer, VSigbaseCommand& command,
    platform::com::REFIID iid, platform::oledb::DBPARAMS* params, platform::oledb::DBROWCOUNT* rowsAffected,
    platform::com::IUnknown** rowset);

} // namespace provider
