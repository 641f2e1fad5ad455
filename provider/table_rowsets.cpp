/*
 * Opens a table as a rowset, fills it from the session and writes changes back. An open picks the
 * row type from the table id, gives the new rowset its properties, site and name, and then fills
 * it, because the fill finds the session through the site. After that the rowset reads the
 * session's rows in place and keeps its changed and inserted rows beside them; the first deletion
 * of a valid row moves everything into a cache of its own. Inserts, changes and deletions go both
 * to the rowset's rows and to the session's table.
 */
#include "provider/table_rowset.h"

#include "provider/command.h"
#include "provider/diagnostics.h"
#include "provider/error_records.h"
#include "provider/properties.h"
#include "provider/row_keys.h"

#include "platform/com/activation.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

namespace provider {

using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::E_FAIL;
using platform::com::E_INVALIDARG;
using platform::com::E_NOINTERFACE;
using platform::com::E_OUTOFMEMORY;
using platform::com::IID_IUnknown;
using platform::com::IID_NULL;
using platform::com::IUnknown;
using platform::com::Object;
using platform::com::S_OK;

PropertySetDefinition TableRowsetPropertySet()
{
    PropertySetDefinition set = RowsetPropertySet();
    for (PropertyDefinition& p : set.properties) {
        if (p.id == DBPROP_IRowsetChange)
            p.defaultValue = platform::com::Variant::boolean(false);
    }
    return set;
}

// Tries the site itself first and goes through a command only on E_NOINTERFACE; other failures are
// returned as they are. The pointer handed out is not counted: manager drops its reference on
// return, so something else must keep the session alive while support is in use.
HRESULT GetSigbaseManagerSupport(IUnknown* site, VSigbaseManagerSupportImpl*& support, bool* direct)
{
    support = nullptr;
    if (direct)
        *direct = false;
    if (!site) {
        TraceCallError(__FILE__, __LINE__, "m_spUnkSite", E_FAIL);
        return E_FAIL;
    }
    ComPtr<ISigbaseManagerSupport> manager;
    HRESULT hr = site->QueryInterface(ISigbaseManagerSupport::iid, manager.putVoid());
    // Reflects this first request only, so it stays false for a session reached through a command.
    // siteSupport relies on that to remember only a session that is the site itself.
    if (direct)
        *direct = SUCCEEDED(hr);
    if (hr == E_NOINTERFACE) {
        // The site is the command that made the rowset; its site is the session.
        ComPtr<IAccessor> accessor;
        hr = site->QueryInterface(IAccessor::iid, accessor.putVoid());
        if (FAILED(hr)) {
            TraceCallError(__FILE__, __LINE__, "QueryInterface(IID_IAccessor)", hr);
            return hr;
        }
        if (!accessor)
            return E_FAIL;
        // The downcast has no run-time check. It relies on a site that refuses the session
        // interface but offers IAccessor being a VSigbaseCommand.
        auto* command = static_cast<VSigbaseCommand*>(accessor.get());
        if (!command->Site())
            return E_FAIL;
        hr = command->Site()->QueryInterface(ISigbaseManagerSupport::iid, manager.putVoid());
    }
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "QueryInterface(IID_ISigbaseManagerSupport)", hr);
        return hr;
    }
    if (!manager)
        return E_FAIL;
    void* self = nullptr;
    manager->GetThis(&self);
    support = VSigbaseManagerSupportImpl::FromThis(self);
    return S_OK;
}

// Stores only names of kind DBKIND_NAME. A table of one of the GUID name kinds is accepted when it
// has a name, but leaves mCommandText as it was.
template <class Row>
HRESULT VSigbaseRowsetBaseTable<Row>::SetCommandText(const DBID* table, const DBID* index)
{
    auto hasName = [](const DBID& id) {
        return id.eKind == DBKIND_GUID_NAME || id.eKind == DBKIND_NAME || id.eKind == DBKIND_PGUID_NAME;
    };
    if (table && hasName(*table) && !table->uName.pwszName)
        return DB_E_NOTABLE;
    if (table && table->eKind == DBKIND_NAME) {
        mCommandText = table->uName.pwszName;
        if (index) {
            // Next to a named table the index must be a plain name too. A refusal takes back the
            // table name stored just above. Example: "Sgb_Network" with an index of kind
            // DBKIND_NAME but no text gives DB_E_NOTABLE and an empty command text.
            if (index->eKind != DBKIND_NAME || !index->uName.pwszName) {
                mCommandText.clear();
                return index->eKind != DBKIND_NAME ? DB_E_NOINDEX : DB_E_NOTABLE;
            }
            mIndexText = index->uName.pwszName;
        }
        return S_OK;
    }
    // Reached when the table is absent or not given by a plain name. An index of another kind is
    // ignored here, not refused.
    if (index && index->eKind == DBKIND_NAME && index->uName.pwszName)
        mIndexText = index->uName.pwszName;
    if (!table && !index)
        return E_INVALIDARG;
    return S_OK;
}

// Finding the session comes first, so a failure there leaves earlier rows in place. Later failures
// leave the rowset empty, because the old rows are dropped and mShared is set only at the end.
template <class Row> HRESULT VSigbaseRowsetBaseTable<Row>::Execute(DBPARAMS*, DBROWCOUNT* rowsAffected)
{
    DBROWCOUNT ignored = 0;
    if (!rowsAffected)
        rowsAffected = &ignored;
    *rowsAffected = 0;
    VSigbaseManagerSupportImpl* session = nullptr;
    HRESULT hr = GetSigbaseManagerSupport(Site(), session);
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "GetSigbaseManagerSupport( pSigbaseMgrSup )", hr);
        return hr;
    }
    VSigbaseEmulationTable<Row>* table = nullptr;
    static_cast<VSigbasePpEmulation&>(*session).GetTableRef(table);
    // The rows are shared, not copied: the table copies them before it changes while they are held.
    m_rgRowData.RemoveAll();
    mShared.reset();
    mSharedRows.clear();
    mChanged.clear();
    mAdded.clear();
    // ~0 marks a scratch row as unused. A mark left from the previous snapshot would make
    // GetRowData return an old row for the same position.
    std::fill(std::begin(mScratchAt), std::end(mScratchAt), ~DBCOUNTITEM(0));
    auto shared = table->Share();
    const std::size_t numElems = shared->size();
    // Positions are handled as 32-bit numbers in mChanged and in the cache, so a larger count
    // could not be addressed.
    if (numElems > 0xFFFFFFFFu) {
        TraceCallError(__FILE__, __LINE__, "m_rgRowData.SetCount( numElems )", E_OUTOFMEMORY);
        return E_OUTOFMEMORY;
    }
    bool errors = false;
    // Packed rows are made one at a time as they are read: nothing to bring into the cache ahead.
    SetLookAhead(!shared->IsPacked());
    if (shared->IsPacked()) {
        // Their statuses were summed when they were added.
        errors = shared->packedRows().RowsWithErrors() != 0;
    } else {
        try {
            mSharedRows.reserve(numElems);
        } catch (const std::bad_alloc&) {
            TraceCallError(__FILE__, __LINE__, "m_rgRowData.SetCount( numElems )", E_OUTOFMEMORY);
            return E_OUTOFMEMORY;
        }
        // Only addresses are stored; they stay valid because mShared takes over the same store
        // below. Once one row has shown an error, the summaries of later rows are no longer
        // computed.
        for (const Row& entry : shared->rows()) {
            errors = errors || entry.GetColStatusSummary() != 0;
            mSharedRows.push_back(&entry);
        }
    }
    mShared = std::move(shared);
    *rowsAffected = static_cast<DBROWCOUNT>(numElems);
    // DB_S_ERRORSOCCURRED is a success code: the rows are in place and the open still hands out
    // the rowset.
    return errors ? DB_S_ERRORSOCCURRED : S_OK;
}

// Switches from shared to own rows by building the complete list in m_rgRowData and then dropping
// the snapshot. DeleteRows needs this because a removal shifts positions, which the constant
// shared store cannot do. Does nothing once the rows are the rowset's own.
template <class Row> HRESULT VSigbaseRowsetBaseTable<Row>::ownRows()
{
    if (!mShared)
        return S_OK;
    // Both counts depend on mShared and must be read before it is reset. With 5 shared and 2
    // inserted rows count is 7, and positions 5 and 6 come from entries 0 and 1 of mAdded.
    const auto shared = static_cast<std::uint32_t>(SharedCount());
    const auto count = static_cast<std::uint32_t>(GetRowCount());
    if (!m_rgRowData.Reserve(count)) {
        TraceCallError(__FILE__, __LINE__, "m_rgRowData.SetCount( numElems )", E_OUTOFMEMORY);
        return E_OUTOFMEMORY;
    }
    // The shared rows fill the front, the inserted ones follow.
    m_rgRowData.SetCount(count);
    for (std::uint32_t i = shared; i < count; ++i)
        mAdded.unpack(i - shared, m_rgRowData[i]);
    // A changed row takes precedence over the shared one, as in GetRowData; otherwise a change
    // made through SetData would be lost here.
    for (std::uint32_t i = 0; i < shared; ++i) {
        if (const auto changed = mChanged.find(i); changed != mChanged.end())
            m_rgRowData[i] = *changed->second;
        else if (mShared->IsPacked())
            mShared->packedRows().unpack(i, m_rgRowData[i]);
        else
            m_rgRowData[i] = *mSharedRows[i];
    }
    // From here on row count and row data come from m_rgRowData. Letting go of the snapshot also
    // means that this rowset no longer makes the table copy its rows before a change.
    mShared.reset();
    std::vector<const Row*>().swap(mSharedRows);
    mChanged.clear();
    mAdded.clear();
    std::fill(std::begin(mScratchAt), std::end(mScratchAt), ~DBCOUNTITEM(0));
    SetLookAhead(true);
    return S_OK;
}

// Holds the accessor with an extra reference while its bindings are read. After a failure row may
// be partly filled, since earlier columns keep their new values, so callers pass a local row and
// discard it.
template <class Row>
HRESULT VSigbaseRowsetBaseTable<Row>::fillFromAccessor(Row& row, HACCESSOR accessor, const void* data)
{
    HRESULT hr = AddRefAccessor(accessor, nullptr);
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "AddRefAccessor( hAccessor, NULL )", hr);
        return hr;
    }
    try {
        // The accessor's own bindings, read in place: it is held for the call.
        const platform::oledb::Accessor* held = Accessors().Find(accessor);
        if (!held)
            throw VSigbaseErrorEndExcept(__FILE__, __LINE__,
                "GetBindings( hAccessor, &lAccessorFlags, &lBindingCnt, &lBindings )", DB_E_BADACCESSORHANDLE);
        hr = row.SetData(held->flags, held->bindings.size(),
            held->bindings.empty() ? nullptr : held->bindings.data(), data);
        // Compares with S_OK on purpose: a cut text arrives as DB_S_ERRORSOCCURRED, which FAILED
        // would let through. The handler releases the accessor and turns that success code into
        // DB_E_ERRORSOCCURRED.
        if (hr != S_OK)
            throw VSigbaseErrorEndExcept(
                __FILE__, __LINE__, "lRowData.SetData( lAccessorFlags, lBindingCnt, lBindings, pData )", hr);
    } catch (const VSigbaseErrorEndExcept& failure) {
        const HRESULT released = ReleaseAccessor(accessor, nullptr);
        SigbaseCheck(
            released == S_OK, "0 == (nLResult = ReleaseAccessor( hAccessor, 0 ))", __FILE__, __LINE__);
        TraceCallError(__FILE__, __LINE__, "aVSigbaseErrorEndExcept.GetErrNum()", failure.GetErrNum());
        // A text cut to its column fails the change as a whole.
        return SUCCEEDED(failure.GetErrNum()) ? DB_E_ERRORSOCCURRED : failure.GetErrNum();
    }
    // A failing release becomes the result although the row was filled, and the callers then
    // change nothing.
    hr = ReleaseAccessor(accessor, nullptr);
    if (FAILED(hr))
        TraceCallError(__FILE__, __LINE__, "ReleaseAccessor( hAccessor, NULL )", hr);
    return hr;
}

template <class Row>
HRESULT VSigbaseRowsetBaseTable<Row>::InsertRow(HCHAPTER, HACCESSOR accessor, void* data, HROW* row)
{
    return GuardedCall([&]() -> HRESULT {
        // Starts with the initial values and every status at DBSTATUS_S_DEFAULT. With
        // DB_NULL_HACCESSOR the row is inserted like this, and the call returns 13.
        Row fresh;
        if (row)
            *row = DB_NULL_HROW;
        if (accessor != DB_NULL_HACCESSOR) {
            const HRESULT hr = fillFromAccessor(fresh, accessor, data);
            if (FAILED(hr))
                return hr;
        }
        VSigbaseManagerSupportImpl* session = nullptr;
        const HRESULT hr = siteSupport(session);
        if (FAILED(hr)) {
            TraceCallError(__FILE__, __LINE__, "GetSigbaseManagerSupport( pSigbaseMgrSup )", hr);
            return hr;
        }
        session->SetModified(true);
        VSigbaseEmulationTable<Row>* table = nullptr;
        static_cast<VSigbasePpEmulation&>(*session).GetTableRef(table);
        // The rowset's snapshot does not gain this row, because the table copies shared rows
        // before it changes. The row is therefore added to the rowset as well: to mAdded while
        // sharing, to m_rgRowData afterwards.
        table->Add(fresh);
        try {
            if (mShared)
                mAdded.push_back(fresh);
            else
                m_rgRowData.Add(fresh);
        } catch (const VSigbaseHresultException& e) {
            return e.GetErrNum();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // The new row is the last one and a handle is its position + 1. With 5 rows before the
        // call it lands at position 5 and gets handle 6.
        if (row)
            *row = GetRowCount();
        // Status values are small positive numbers, so a summary other than 0 still counts as
        // success for the caller; the row has been inserted.
        return static_cast<HRESULT>(fresh.GetColStatusSummary());
    });
}

// Builds the new row in a copy, puts it into whichever store holds the position, then replaces the
// session's entry. Nothing is written until the fill and the search for the session have both
// succeeded.
template <class Row> HRESULT VSigbaseRowsetBaseTable<Row>::SetData(HROW row, HACCESSOR accessor, void* data)
{
    return GuardedCall([&]() -> HRESULT {
        if (row == DB_NULL_HROW || row > GetRowCount()) {
            AddProviderErrorRecord(__FILE__, __LINE__, "SetData", IRowsetChange::iid, DB_S_ERRORSOCCURRED, 20,
                { ErrorParameter(static_cast<std::int32_t>(row)) });
            return DB_E_ERRORSOCCURRED;
        }
        const auto position = static_cast<std::uint32_t>(row - 1);
        // A full copy, not a reference: GetRowData may point at the very row that is overwritten
        // below, and ReplaceByKey needs the key values from before the change.
        const Row old = *static_cast<const Row*>(GetRowData(position));
        Row changed = old;
        if (accessor != DB_NULL_HACCESSOR) {
            const HRESULT hr = fillFromAccessor(changed, accessor, data);
            if (FAILED(hr))
                return hr;
        }
        VSigbaseManagerSupportImpl* session = nullptr;
        const HRESULT hr = siteSupport(session);
        if (FAILED(hr)) {
            TraceCallError(__FILE__, __LINE__, "GetSigbaseManagerSupport( pSigbaseMgrSup )", hr);
            return hr;
        }
        // A shared row becomes the rowset's own; the others stay shared.
        if (mShared && position < SharedCount()) {
            // The first change of a position creates an empty map entry and then its row; later
            // changes overwrite that row. GetRowData looks in mChanged before the scratch rows, so
            // no scratch mark has to be reset.
            std::unique_ptr<Row>& own = mChanged[position];
            if (!own)
                own = std::make_unique<Row>(changed);
            else
                *own = changed;
        } else if (mShared) {
            // Entries of mAdded count from 0 after the shared rows. With 5 shared rows, handle 7
            // is position 6 and entry 1 of mAdded, and its scratch slot is 6 % 3 = 0.
            mAdded.replace(position - SharedCount(), changed);
            // The scratch row of the position holds the old values.
            if (mScratchAt[position % kScratchRows] == position)
                mScratchAt[position % kScratchRows] = ~DBCOUNTITEM(0);
        } else {
            m_rgRowData[position] = changed;
        }
        session->SetModified(true);
        VSigbaseEmulationTable<Row>* table = nullptr;
        static_cast<VSigbasePpEmulation&>(*session).GetTableRef(table);
        if (!table->ReplaceByKey(changed, old)) {
            TraceCallError(__FILE__, __LINE__, "ReplaceRowByKey(...)", DB_E_NOTFOUND);
            return DB_E_NOTFOUND;
        }
        return static_cast<HRESULT>(changed.GetColStatusSummary());
    });
}

// Sorts out all handles before any row moves. With 5 rows and handles 2, 2 and 9, position 1 is
// deleted, the second 2 and the 9 are invalid, and the result is DB_S_ERRORSOCCURRED. When no
// handle is valid, the session is neither looked up nor marked as modified and the rows stay
// shared.
template <class Row>
HRESULT VSigbaseRowsetBaseTable<Row>::DeleteRows(
    HCHAPTER, DBCOUNTITEM count, const HROW rows[], DBROWSTATUS statuses[])
{
    return GuardedCall([&]() -> HRESULT {
        if (count == 0)
            return S_OK;
        if (!rows)
            return E_INVALIDARG;
        // Every handle names the row at its position before the call.
        const auto rowCount = static_cast<std::uint32_t>(GetRowCount());
        // The positions to delete, each once; a handle named twice counts as invalid the second time.
        std::vector<std::uint32_t> taken;
        taken.reserve(count);
        std::unordered_set<std::uint32_t> seen;
        // Runs parallel to the caller's handles, so that each status and error record goes to the
        // right entry; taken loses that order when it is sorted.
        std::vector<bool> valid(count, false);
        for (DBCOUNTITEM i = 0; i < count; ++i) {
            const HROW h = rows[i];
            if (h == DB_NULL_HROW || h > rowCount)
                continue;
            const auto position = static_cast<std::uint32_t>(h - 1);
            // insert yields false for a position already seen. A single handle cannot repeat, so
            // the set is left untouched for it.
            if (count > 1 && !seen.insert(position).second)
                continue;
            taken.push_back(position);
            valid[i] = true;
        }
        const bool anyValid = !taken.empty();
        VSigbaseManagerSupportImpl* session = nullptr;
        if (anyValid) {
            // Must precede the removals: m_rgRowData is empty while rows are shared, and the
            // deletion loop indexes it. A failure here or in the session search returns before any
            // row is deleted or status written.
            if (const HRESULT owned = ownRows(); FAILED(owned))
                return owned;
            const HRESULT hr = siteSupport(session);
            if (FAILED(hr)) {
                TraceCallError(__FILE__, __LINE__, "GetSigbaseManagerSupport( pSigbaseMgrSup )", hr);
                return hr;
            }
            session->SetModified(true);
        }
        bool errors = false;
        for (DBCOUNTITEM i = 0; i < count; ++i) {
            if (!valid[i]) {
                AddProviderErrorRecord(__FILE__, __LINE__, "DeleteRows", IRowsetChange::iid,
                    DB_S_ERRORSOCCURRED, 20, { ErrorParameter(static_cast<std::int32_t>(rows[i])) });
                errors = true;
            }
            if (statuses)
                statuses[i] = valid[i] ? DBROWSTATUS_S_OK : DBROWSTATUS_E_INVALID;
        }
        if (anyValid) {
            VSigbaseEmulationTable<Row>* table = nullptr;
            static_cast<VSigbasePpEmulation&>(*session).GetTableRef(table);
            // From the last position down, so that positions still to delete do not move.
            std::sort(taken.begin(), taken.end(), std::greater<>());
            for (const std::uint32_t p : taken) {
                // The key is taken from the cached row, so the session's entry has to go before
                // RemoveAt discards that row.
                table->RemoveByKey(m_rgRowData[p]);
                m_rgRowData.RemoveAt(p);
                RowRemoved(p);
            }
        }
        return errors ? DB_S_ERRORSOCCURRED : S_OK;
    });
}

namespace {

// Holds the one reference of a new object until it is handed out.
template <class T> struct Held
{
    Object<T>* object = nullptr;
    // Runs on success too: the caller's pointer then has its own reference and the rowset lives
    // on. On an early return this gives up the last reference and destroys the rowset.
    ~Held()
    {
        if (object)
            object->InnerRelease();
    }
};

// The order of the steps matters. Properties come before the interface request because
// GetInterface refuses IRowsetChange without its property; the site comes before Execute, which
// finds the session through it.
template <class Row>
HRESULT createForSession(IUnknown* outer, IUnknown* session, DBID* tableId, DBID* indexId, REFIID iid,
    ULONG setCount, DBPROPSET sets[], IUnknown** rowset)
{
    // COM aggregation requires that the outer object first receives the inner object's IUnknown,
    // so a request for another interface is refused.
    if (outer && iid != IID_IUnknown)
        return DB_E_NOAGGREGATION;
    Held<VSigbaseRowsetBaseTable<Row>> held;
    HRESULT hr = Object<VSigbaseRowsetBaseTable<Row>>::CreateHeld(outer, &held.object);
    if (FAILED(hr))
        return hr;
    auto& rs = *held.object;
    const HRESULT properties = rs.SetRowsetProperties(setCount, sets);
    if (FAILED(properties))
        return properties;
    rs.SetSite(session);
    hr = rs.SetCommandText(tableId, indexId);
    if (FAILED(hr))
        return hr;
    DBROWCOUNT rows = 0;
    const HRESULT filled = rs.Execute(nullptr, &rows);
    if (FAILED(filled))
        return filled;
    if (iid == IID_NULL)
        return E_NOINTERFACE;
    hr = rs.InnerQueryInterface(iid, reinterpret_cast<void**>(rowset));
    if (FAILED(hr))
        return hr;
    // Both results are success codes here; one from the properties hides the one from the fill.
    return properties != S_OK ? properties : filled;
}

// Differs from createForSession in its site: here it is the command, and Execute reaches the
// session through the command's own site.
template <class Row>
HRESULT createForCommand(IUnknown* outer, VSigbaseCommand& command, REFIID iid, DBPARAMS* params,
    DBROWCOUNT* rowsAffected, IUnknown** rowset)
{
    if (outer && iid != IID_IUnknown)
        return DB_E_NOAGGREGATION;
    Held<VSigbaseRowsetBaseTable<Row>> held;
    HRESULT hr = Object<VSigbaseRowsetBaseTable<Row>>::CreateHeld(outer, &held.object);
    if (FAILED(hr))
        return hr;
    auto& rs = *held.object;
    rs.SetSite(static_cast<ICommand*>(&command));

    // The command's text, properties and accessors.
    DBID table;
    table.eKind = DBKIND_NAME;
    // A local copy gives pwszName writable text that outlives the call; SetCommandText copies the
    // characters.
    std::u16string text = command.CommandText();
    table.uName.pwszName = text.data();
    hr = rs.SetCommandText(&table, nullptr);
    if (FAILED(hr))
        return hr;
    // Has to happen before the interface request, so that a command whose properties ask for
    // IRowsetChange gets a rowset that offers it.
    rs.CopyRowsetProperties(command.Properties());
    rs.Accessors().CopyFrom(command.Accessors());

    const HRESULT filled = rs.Execute(params, rowsAffected);
    if (FAILED(filled))
        return filled;
    hr = rs.InnerQueryInterface(iid, reinterpret_cast<void**>(rowset));
    if (FAILED(hr))
        return hr;
    return filled;
}

// Calls f with a null pointer of the table's row type.
template <class F> HRESULT withRowType(VSigbaseTableId table, F&& f)
{
    using Id = VSigbaseTableId;
    // Only the pointer's type matters: the lambdas deduce Row from it and never use the value. A
    // new table needs a case here and an instantiation at the end; without one its id falls
    // through to E_INVALIDARG.
    switch (table) {
    case Id::Network:
        return f(static_cast<VSigbaseTableRowNetwork*>(nullptr));
    case Id::ControlUnit:
        return f(static_cast<VSigbaseTableRowControlUnit*>(nullptr));
    case Id::EnvVar:
        return f(static_cast<VSigbaseTableRowEnvVar*>(nullptr));
    case Id::Node:
        return f(static_cast<VSigbaseTableRowNode*>(nullptr));
    case Id::Message:
        return f(static_cast<VSigbaseTableRowMessage*>(nullptr));
    case Id::Signal:
        return f(static_cast<VSigbaseTableRowSignal*>(nullptr));
    case Id::MessageSignal:
        return f(static_cast<VSigbaseTableRowMessageSignal*>(nullptr));
    case Id::NetworkNode:
        return f(static_cast<VSigbaseTableRowNetworkNode*>(nullptr));
    case Id::ControlUnitNode:
        return f(static_cast<VSigbaseTableRowControlUnitNode*>(nullptr));
    case Id::ControlUnitEnvVar:
        return f(static_cast<VSigbaseTableRowControlUnitEnvVar*>(nullptr));
    case Id::NodeRxSignal:
        return f(static_cast<VSigbaseTableRowNodeRxSignal*>(nullptr));
    case Id::AttrDef:
        return f(static_cast<VSigbaseTableRowAttrDef*>(nullptr));
    case Id::AttrValue:
        return f(static_cast<VSigbaseTableRowAttrValue*>(nullptr));
    case Id::Group:
        return f(static_cast<VSigbaseTableRowGroup*>(nullptr));
    case Id::GroupObject:
        return f(static_cast<VSigbaseTableRowGroupObject*>(nullptr));
    case Id::ObjectValueTable:
        return f(static_cast<VSigbaseTableRowObjectValueTable*>(nullptr));
    case Id::ValueDescription:
        return f(static_cast<VSigbaseTableRowValueDescription*>(nullptr));
    case Id::ValueTable:
        return f(static_cast<VSigbaseTableRowValueTable*>(nullptr));
    case Id::NodeTxMessage:
        return f(static_cast<VSigbaseTableRowNodeTxMessage*>(nullptr));
    case Id::AttrRelValue:
        return f(static_cast<VSigbaseTableRowAttrRelValue*>(nullptr));
    case Id::GatewaySignal:
        return f(static_cast<VSigbaseTableRowGatewaySignal*>(nullptr));
    case Id::MultiplexExt:
        return f(static_cast<VSigbaseTableRowMultiplexExt*>(nullptr));
    }
    return E_INVALIDARG;
}

} // namespace

HRESULT CreateTableRowset(VSigbaseTableId table, IUnknown* outer, IUnknown* session, DBID* tableId,
    DBID* indexId, REFIID iid, ULONG setCount, DBPROPSET sets[], IUnknown** rowset)
{
    if (!rowset)
        return E_INVALIDARG;
    *rowset = nullptr;
    // The lambda turns the run-time table id into a compile-time row type. The result pointer is
    // already null, so an open that fails before the interface request leaves it null.
    return GuardedCall([&] {
        return withRowType(table, [&]<class Row>(Row*) {
            return createForSession<Row>(outer, session, tableId, indexId, iid, setCount, sets, rowset);
        });
    });
}

HRESULT CreateTableRowset(VSigbaseTableId table, IUnknown* outer, VSigbaseCommand& command, REFIID iid,
    DBPARAMS* params, DBROWCOUNT* rowsAffected, IUnknown** rowset)
{
    *rowset = nullptr;
    // rowsAffected may be null; Execute then counts into a variable of its own.
    return GuardedCall([&] {
        return withRowType(table, [&]<class Row>(Row*) {
            return createForCommand<Row>(outer, command, iid, params, rowsAffected, rowset);
        });
    });
}

// The larger member functions are defined in this source file, not in the header, so these
// instantiations supply their code to other source files, one for each row type.
template class VSigbaseRowsetBaseTable<VSigbaseTableRowNetwork>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowControlUnit>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowEnvVar>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowNode>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowMessage>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowSignal>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowMessageSignal>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowNetworkNode>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowControlUnitNode>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowControlUnitEnvVar>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowNodeRxSignal>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowAttrDef>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowAttrValue>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowGroup>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowGroupObject>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowObjectValueTable>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowValueDescription>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowValueTable>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowNodeTxMessage>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowAttrRelValue>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowGatewaySignal>;
template class VSigbaseRowsetBaseTable<VSigbaseTableRowMultiplexExt>;

} // namespace provider
