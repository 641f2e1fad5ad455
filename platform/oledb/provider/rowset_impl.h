// The standard interfaces of a provider rowset over a row cache: accessors, row handles (the row's
// position + 1), fetching, GetData through the conversion library, column information, rowset
// properties, the site and row identity. A derived class supplies the column map and the rows.
#pragma once

#include "platform/oledb/properties.h"
#include "platform/oledb/provider/accessors.h"
#include "platform/oledb/session_interfaces.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::oledb {

class RowsetImpl : public com::ObjectRoot,
                   public IAccessor,
                   public IObjectWithSite,
                   public IRowsetInfo,
                   public IColumnsInfo,
                   public IConvertType,
                   public IRowsetIdentity,
                   public IRowset
{
public:
    /// The rowset properties start at the set's defaults.
    explicit RowsetImpl(PropertySetDefinition rowsetProperties);
    virtual ~RowsetImpl();

    /// Makes the conversion library object (part of the final construction).
    HRESULT CreateConverter();
    /// Sets the rowset properties an open asked for: S_OK, DB_S_ERRORSOCCURRED when optional ones
    /// failed, DB_E_ERRORSOCCURRED when a required one failed (each property's status says why).
    HRESULT SetRowsetProperties(ULONG setCount, DBPROPSET sets[]);
    /// Takes the rowset property values of the command that makes the rowset.
    void CopyRowsetProperties(const PropertyStore& from) { mProperties.CopyValuesFrom(from); }
    /// A boolean rowset property.
    bool RowsetFlag(DBPROPID id) const;
    AccessorTable& Accessors() { return mAccessors; }
    IUnknown* Site() const { return mSite.get(); }

    // IAccessor
    HRESULT AddRefAccessor(HACCESSOR accessor, DBREFCOUNT* refCount) override;
    HRESULT CreateAccessor(DBACCESSORFLAGS flags, DBCOUNTITEM count, const DBBINDING bindings[],
        DBLENGTH rowSize, HACCESSOR* accessor, DBBINDSTATUS statuses[]) override;
    HRESULT GetBindings(
        HACCESSOR accessor, DBACCESSORFLAGS* flags, DBCOUNTITEM* count, DBBINDING** bindings) override;
    HRESULT ReleaseAccessor(HACCESSOR accessor, DBREFCOUNT* refCount) override;

    // IObjectWithSite
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(REFIID iid, void** site) override;

    // IRowsetInfo
    HRESULT GetProperties(
        ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets) override;
    HRESULT GetReferencedRowset(DBORDINAL ordinal, REFIID iid, IUnknown** rowset) override;
    /// The object that made the rowset (its site).
    HRESULT GetCreator(REFIID iid, IUnknown** creator) override;

    // IColumnsInfo
    HRESULT GetColumnInfo(DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names) override;
    HRESULT MapColumnIDs(DBORDINAL count, const DBID ids[], DBORDINAL ordinals[]) override;

    // IConvertType
    HRESULT CanConvert(DBTYPE from, DBTYPE to, DBCONVERTFLAGS flags) override;

    // IRowsetIdentity
    HRESULT IsSameRow(HROW first, HROW second) override;

    // IRowset
    HRESULT AddRefRows(
        DBCOUNTITEM count, const HROW rows[], DBREFCOUNT refCounts[], DBROWSTATUS statuses[]) override;
    /// A handle that was never fetched, or whose position lies beyond the rows now held, gives
    /// DB_E_BADROWHANDLE. A column stored as null reads as DBSTATUS_S_ISNULL with length 0; any other
    /// stored status goes to the converter as the source status. A text cut to the buffer reads as
    /// DBSTATUS_S_TRUNCATED with S_OK.
    HRESULT GetData(HROW row, HACCESSOR accessor, void* data) override;
    HRESULT GetNextRows(
        HCHAPTER reserved, DBROWOFFSET offset, DBROWCOUNT count, DBCOUNTITEM* obtained, HROW** rows) override;
    HRESULT ReleaseRows(DBCOUNTITEM count, const HROW rows[], void* options, DBREFCOUNT refCounts[],
        DBROWSTATUS statuses[]) override;
    HRESULT RestartPosition(HCHAPTER reserved) override;

protected:
    virtual std::span<const ProviderColumn> GetColumns() const = 0;
    virtual DBCOUNTITEM GetRowCount() const = 0;
    /// The record at a position, or null beyond the rows.
    virtual const void* GetRowData(DBCOUNTITEM position) const = 0;
    /// The status of a column of a record; DBSTATUS_S_OK unless a derived class keeps statuses.
    virtual DBSTATUS GetDBStatus(const void* row, const ProviderColumn& column) const;

    IDataConvert* Converter() const { return mConvert.get(); }
    /// For records that keep one DBSTATUS per column, in column order, at offset: GetData reads the
    /// statuses there instead of calling GetDBStatus.
    void SetStatusArrayOffset(std::size_t offset)
    {
        mStatusOffset = offset;
        mStatusArray = true;
    }
    /// A derived class removed the record at the position: the next fetch and the handles' counts
    /// move with the records after it, so that a scan deleting its current row skips nothing.
    void RowRemoved(DBCOUNTITEM position)
    {
        if (position < mPosition)
            --mPosition;
        if (position >= mRowRefs.size())
            return;
        if (mRowRefs[position] > 0)
            --mHeldRows;
        if (mHeldRows == 0 || position + 1 >= mHeldEnd) {
            // Every count after the position is 0: moving them up changes nothing but the last.
            mRowRefs[position] = 0;
            mRowRefs.pop_back();
            mHeldEnd = mHeldRows == 0 ? 0 : std::min<std::size_t>(mHeldEnd, position);
        } else {
            mRowRefs.erase(mRowRefs.begin() + static_cast<std::ptrdiff_t>(position));
            --mHeldEnd;
        }
    }
    /// Whether GetData asks for the next two records to bring them into the cache (the default);
    /// off where GetRowData makes each record on demand, so that there is nothing to bring.
    void SetLookAhead(bool on) { mLookAhead = on; }

private:
    /// One binding's value, length and status from a record (the binding's length and status parts
    /// are the caller's to write).
    DBSTATUS getBinding(const DBBINDING& b, std::span<const ProviderColumn> columns, const void* record,
        unsigned char* buffer, DBLENGTH& length) const;
    /// A binding of the last accessor GetData read through: the way its value goes, where its
    /// column's status and field lie in a record, and where its parts go in the buffer.
    struct BindingStep
    {
        enum Kind : unsigned char { kOther, kOwnNumber, kText };
        const DBBINDING* binding;
        Kind kind;
        DBPART parts;
        std::size_t statusAt, fieldAt, size;
        DBBYTEOFFSET valueAt, lengthAt, statusOut;
        DBLENGTH room;
    };
    void makePlan(const Accessor& a, HACCESSOR accessor, std::span<const ProviderColumn> columns);

    bool isHeld(HROW row) const
    {
        return row != DB_NULL_HROW && row <= mRowRefs.size() && mRowRefs[row - 1] > 0;
    }

    PropertyStore mProperties;
    AccessorTable mAccessors;
    com::ComPtr<IUnknown> mSite;
    com::ComPtr<IDataConvert> mConvert;
    /// The reference count of each fetched handle h at h - 1 (0: not held).
    std::vector<DBREFCOUNT> mRowRefs;
    std::size_t mHeldRows = 0; ///< the counts in mRowRefs above 0
    std::size_t mHeldEnd = 0; ///< the counts from here on are 0
    DBCOUNTITEM mPosition = 0; ///< rows before the next fetch
    bool mStatusArray = false;
    bool mLookAhead = true;
    std::size_t mStatusOffset = 0;
    const Accessor* mPlanFor = nullptr;
    HACCESSOR mPlanAccessor = 0;
    std::vector<BindingStep> mPlan;
    /// The distinct cache lines (by field offset) that the bindings of the last accessor read.
    const Accessor* mPrefetchFor = nullptr;
    HACCESSOR mPrefetchAccessor = 0;
    std::vector<std::size_t> mPrefetchOffsets;
};

} // namespace platform::oledb
