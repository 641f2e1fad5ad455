// Thin consumer helpers over the OLE DB interfaces: create and initialise a data source, open a
// session, read data-source properties and column information, list the tables of a session, and a
// table rowset with one accessor that moves row by row and changes the current row.
#pragma once

#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/oledb/interfaces.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::oledb::consumer {

using com::HRESULT;

/// Creates the provider's data source in-process, sets DBPROP_INIT_DATASOURCE to the path (a BSTR) and,
/// when one is given, DBPROP_INIT_PROVIDERSTRING to providerString, and initialises it. out keeps
/// whatever the creation produced, also when setting or initialising fails.
HRESULT CreateDataSource(const com::CLSID& clsid, std::u16string_view path, com::ComPtr<IDBInitialize>& out,
    std::u16string_view providerString = {});

/// CreateSession asking for IOpenRowset.
HRESULT OpenSession(IDBInitialize* source, com::ComPtr<IOpenRowset>& session);

/// One property of an initialised data source; the value is cleared first.
HRESULT GetDataSourceProperty(IDBInitialize* source, const com::GUID& set, DBPROPID id, com::Variant& value);

/// What the provider reports of one column (the name as it reported it).
struct ColumnInfo
{
    DBORDINAL ordinal = 0;
    DBCOLUMNFLAGS flags = 0;
    DBLENGTH size = 0;
    DBTYPE type = 0;
    std::uint8_t precision = 0;
    std::uint8_t scale = 0;
    std::u16string name;
};

/// IColumnsInfo::GetColumnInfo of the object, copied; a leading bookmark column is left out. The
/// provider's arrays are freed through the task allocator.
HRESULT GetColumns(com::IUnknown* object, std::vector<ColumnInfo>& columns);

/// The names of the tables a session lists in DBSCHEMA_TABLES with table type "TABLE", in its order.
HRESULT ListTables(IOpenRowset* session, std::vector<std::u16string>& names);

/// Takes and drops an error object pending on the thread.
void ClearErrorInfo();

/// A table rowset of a session with one accessor over a client buffer; the current row is held
/// between moves.
class Table
{
public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() { Close(); }

    /// Opens the table by name. changeable asks for DBPROP_IRowsetChange and DBPROP_UPDATABILITY 7 (both
    /// required); otherwise the rowset property set is passed empty. The column information is read.
    HRESULT Open(IOpenRowset* session, std::u16string_view name, bool changeable);
    /// Creates the row accessor; earlier bindings are released.
    HRESULT Bind(const std::vector<DBBINDING>& bindings);
    /// Releases the accessor, the held row and the rowset.
    void Close();

    /// Releases the held row, restarts, fetches the first row and reads it into buffer. DB_S_ENDOFROWSET
    /// when the table has no row.
    HRESULT MoveFirst(void* buffer);
    /// Releases the held row, fetches the next and reads it. DB_S_ENDOFROWSET after the last row.
    HRESULT MoveNext(void* buffer);
    /// Restarts and skips to the row at index (0 the first) without reading those before it, and
    /// reads it. DB_S_ENDOFROWSET when there are not that many rows.
    HRESULT MoveTo(std::size_t index, void* buffer);
    /// Releases the current row (and rows fetched ahead): none is current until the next move.
    void ReleaseCurrent()
    {
        ReleaseRow();
        ReleaseFetched();
        mRow = DB_NULL_HROW;
    }
    /// The index of the current row counted since the last restart: rows deleted before it through
    /// another rowset are not seen, so a caller must check the row it finds there.
    std::size_t CurrentIndex() const { return mIndex; }
    /// Deletes the current row (a failed row status is a failure). Deleting shifts the provider's later
    /// rows, so it is refused while rows fetched ahead are held (a batch above 1).
    HRESULT DeleteCurrent();
    /// Rows fetched per GetNextRows call (1 unless set); the moves still go one row at a time.
    void SetFetchBatch(std::size_t rows) { mBatch = rows == 0 ? 1 : rows; }
    std::size_t FetchBatch() const { return mBatch; }
    /// Writes the buffer into the current row.
    HRESULT SetCurrent(void* buffer);
    /// Appends a row from the buffer.
    HRESULT Insert(void* buffer);
    /// Reads the current row into the buffer again; DB_E_BADROWHANDLE when there is none.
    HRESULT ReadCurrent(void* buffer);

    bool IsOpen() const { return static_cast<bool>(mRowset); }
    IRowset* Rowset() const { return mRowset.get(); }
    IRowsetChange* Change() const { return mChange.get(); }
    const std::vector<ColumnInfo>& Columns() const { return mColumns; }
    HROW CurrentRow() const { return mRow; }

private:
    HRESULT Fetch(void* buffer);
    void ReleaseRow();
    void ReleaseFetched();

    com::ComPtr<IRowset> mRowset;
    com::ComPtr<IRowsetChange> mChange;
    com::ComPtr<IAccessor> mAccessors;
    HACCESSOR mAccessor = 0;
    HROW mRow = 0;
    std::vector<ColumnInfo> mColumns;
    std::size_t mBatch = 1;
    std::vector<HROW> mFetched; ///< the rows of the last GetNextRows
    std::size_t mNext = 0; ///< the next of them to read
    HRESULT mFetchResult = com::S_OK; ///< what the last GetNextRows answered
    std::size_t mIndex = 0; ///< index of the current row since the restart
    bool mIndexHeld = false; ///< the current row was deleted: the next row takes its index
};

} // namespace platform::oledb::consumer
