// The OLE DB interfaces of the data source and of the error records (pure virtual, standard slot order).
#pragma once

#include "platform/com/errorinfo.h"
#include "platform/oledb/types.h"

namespace platform::oledb {

using com::IErrorInfo;
using com::IUnknown;

struct IDBInitialize : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A8B-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT Initialize() = 0;
    virtual HRESULT Uninitialize() = 0;

protected:
    ~IDBInitialize() = default;
};

struct IDBCreateSession : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A5D-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT CreateSession(IUnknown* outer, REFIID iid, IUnknown** session) = 0;

protected:
    ~IDBCreateSession() = default;
};

struct IDBProperties : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A8A-2A1C-11CE-ADE5-00AA0044773D}");
    /// Property sets and their arrays are task memory; the caller frees them and clears the values.
    virtual HRESULT GetProperties(
        ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
        = 0;
    /// Descriptions point into *descriptions, one task-memory block (not filled when it is null).
    virtual HRESULT GetPropertyInfo(ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* infoSetCount,
        DBPROPINFOSET** infoSets, OLECHAR** descriptions)
        = 0;
    virtual HRESULT SetProperties(ULONG setCount, DBPROPSET sets[]) = 0;

protected:
    ~IDBProperties() = default;
};

struct IPersist : IUnknown
{
    static constexpr IID iid = com::guid("{0000010C-0000-0000-C000-000000000046}");
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

/// The provider-specific half of the error mechanism: turns a lookup id and parameters into text.
struct IErrorLookup : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A66-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT GetErrorDescription(
        HRESULT hrError, DWORD lookupId, DISPPARAMS* params, LCID lcid, BSTR* source, BSTR* description)
        = 0;
    virtual HRESULT GetHelpInfo(
        HRESULT hrError, DWORD lookupId, LCID lcid, BSTR* helpFile, DWORD* helpContext)
        = 0;
    virtual HRESULT ReleaseErrors(DWORD dynamicErrorId) = 0;

protected:
    ~IErrorLookup() = default;
};

/// The records of an OLE DB error object, numbered from 0 in the order they were added.
struct IErrorRecords : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A67-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT AddErrorRecord(
        ERRORINFO* info, DWORD lookupId, DISPPARAMS* params, IUnknown* customError, DWORD dynamicErrorId)
        = 0;
    virtual HRESULT GetBasicErrorInfo(ULONG record, ERRORINFO* info) = 0;
    virtual HRESULT GetCustomErrorObject(ULONG record, REFIID iid, IUnknown** object) = 0;
    /// An IErrorInfo of one record, describing it in the given locale.
    virtual HRESULT GetErrorInfo(ULONG record, LCID lcid, IErrorInfo** info) = 0;
    /// Copies the record's parameters; rgvarg is task memory the caller frees after clearing each value.
    virtual HRESULT GetErrorParameters(ULONG record, DISPPARAMS* params) = 0;
    virtual HRESULT GetRecordCount(ULONG* count) = 0;

protected:
    ~IErrorRecords() = default;
};

/// The standard OLE DB error object; built into the COM runtime.
inline constexpr CLSID CLSID_EXTENDEDERRORINFO = com::guid("{C8B522CF-5CF3-11CE-ADE5-00AA0044773D}");

extern "C" {

/// The locale of descriptions asked for without one: German (0x0407) when LANG starts with "de",
/// else English (0x0409).
QOR_COM_API LCID UserDefaultLcid();

} // extern "C"

} // namespace platform::oledb
