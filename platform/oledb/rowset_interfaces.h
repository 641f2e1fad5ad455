// The OLE DB interfaces of rowsets, accessors, column information and data conversion (pure virtual,
// standard slot order).
#pragma once

#include "platform/oledb/interfaces.h"

namespace platform::oledb {

struct IAccessor : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A8C-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT AddRefAccessor(HACCESSOR accessor, DBREFCOUNT* refCount) = 0;
    /// statuses (optional) receives one DBBINDSTATUS per binding.
    virtual HRESULT CreateAccessor(DBACCESSORFLAGS flags, DBCOUNTITEM count, const DBBINDING bindings[],
        DBLENGTH rowSize, HACCESSOR* accessor, DBBINDSTATUS statuses[])
        = 0;
    /// *bindings is task memory the caller frees.
    virtual HRESULT GetBindings(
        HACCESSOR accessor, DBACCESSORFLAGS* flags, DBCOUNTITEM* count, DBBINDING** bindings)
        = 0;
    virtual HRESULT ReleaseAccessor(HACCESSOR accessor, DBREFCOUNT* refCount) = 0;

protected:
    ~IAccessor() = default;
};

struct IRowset : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A7C-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT AddRefRows(
        DBCOUNTITEM count, const HROW rows[], DBREFCOUNT refCounts[], DBROWSTATUS statuses[])
        = 0;
    virtual HRESULT GetData(HROW row, HACCESSOR accessor, void* data) = 0;
    /// *rows may be given by the caller or, when null, is task memory the caller frees.
    virtual HRESULT GetNextRows(
        HCHAPTER reserved, DBROWOFFSET offset, DBROWCOUNT count, DBCOUNTITEM* obtained, HROW** rows)
        = 0;
    virtual HRESULT ReleaseRows(
        DBCOUNTITEM count, const HROW rows[], void* options, DBREFCOUNT refCounts[], DBROWSTATUS statuses[])
        = 0;
    virtual HRESULT RestartPosition(HCHAPTER reserved) = 0;

protected:
    ~IRowset() = default;
};

struct IRowsetInfo : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A55-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT GetProperties(
        ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
        = 0;
    virtual HRESULT GetReferencedRowset(DBORDINAL ordinal, REFIID iid, IUnknown** rowset) = 0;
    // The object that made the rowset (its session or command).
    virtual HRESULT GetCreator(REFIID iid, IUnknown** creator) = 0;

protected:
    ~IRowsetInfo() = default;
};

struct IColumnsInfo : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A11-2A1C-11CE-ADE5-00AA0044773D}");
    /// *info and *names are task memory the caller frees; the column names point into *names.
    virtual HRESULT GetColumnInfo(DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names) = 0;
    virtual HRESULT MapColumnIDs(DBORDINAL count, const DBID ids[], DBORDINAL ordinals[]) = 0;

protected:
    ~IColumnsInfo() = default;
};

struct IConvertType : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A88-2A1C-11CE-ADE5-00AA0044773D}");
    /// S_OK when the conversion is supported, S_FALSE when not.
    virtual HRESULT CanConvert(DBTYPE from, DBTYPE to, DBCONVERTFLAGS flags) = 0;

protected:
    ~IConvertType() = default;
};

struct IRowsetIdentity : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A09-2A1C-11CE-ADE5-00AA0044773D}");
    /// S_OK for the same row, S_FALSE for different ones.
    virtual HRESULT IsSameRow(HROW first, HROW second) = 0;

protected:
    ~IRowsetIdentity() = default;
};

struct IRowsetChange : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A05-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT DeleteRows(
        HCHAPTER reserved, DBCOUNTITEM count, const HROW rows[], DBROWSTATUS statuses[])
        = 0;
    virtual HRESULT SetData(HROW row, HACCESSOR accessor, void* data) = 0;
    virtual HRESULT InsertRow(HCHAPTER reserved, HACCESSOR accessor, void* data, HROW* row) = 0;

protected:
    ~IRowsetChange() = default;
};

/// Named only so that rowsets can refuse it.
struct IRowsetLocate : IRowset
{
    static constexpr IID iid = com::guid("{0C733A7D-2A1C-11CE-ADE5-00AA0044773D}");

protected:
    ~IRowsetLocate() = default;
};

/// The conversion library of OLE DB providers.
struct IDataConvert : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A8D-2A1C-11CE-ADE5-00AA0044773D}");
    /// Converts one value. srcLength is used for variable-length sources (strings); *dstLength
    /// receives the length of the whole converted value (bytes, without a terminator), even when
    /// cut to dstMaxLength; *status the outcome. S_OK, or DB_E_ERRORSOCCURRED with an error status,
    /// DB_E_UNSUPPORTEDCONVERSION for a pair it does not convert.
    virtual HRESULT DataConvert(DBTYPE srcType, DBTYPE dstType, DBLENGTH srcLength, DBLENGTH* dstLength,
        const void* src, void* dst, DBLENGTH dstMaxLength, DBSTATUS srcStatus, DBSTATUS* status,
        std::uint8_t precision, std::uint8_t scale, DBCONVERTFLAGS flags)
        = 0;
    /// S_OK when the pair converts, S_FALSE when not.
    virtual HRESULT CanConvert(DBTYPE srcType, DBTYPE dstType) = 0;
    /// The size a converted value needs in bytes (a terminator included for text).
    virtual HRESULT GetConversionSize(
        DBTYPE srcType, DBTYPE dstType, const DBLENGTH* srcLength, DBLENGTH* dstLength, const void* src)
        = 0;

protected:
    ~IDataConvert() = default;
};

/// The conversion library, a class of the COM runtime.
inline constexpr CLSID CLSID_OLEDB_CONVERSIONLIBRARY = com::guid("{C8B522D1-5CF3-11CE-ADE5-00AA0044773D}");

} // namespace platform::oledb
