// The OLE DB interfaces of sessions, commands, schema rowsets and local transactions (pure virtual,
// standard slot order), and IObjectWithSite.
#pragma once

#include "platform/oledb/interfaces.h"

namespace platform::oledb {

struct IObjectWithSite : IUnknown
{
    // The id is a constant of the type, so generic code can take it from the interface type alone.
    // A derived interface has to declare its own: without one, ICommandText::iid would silently
    // name ICommand's id.
    static constexpr IID iid = com::guid("{FC4801A3-2BA9-11CF-A229-00AA003D7352}");
    virtual HRESULT SetSite(IUnknown* site) = 0;
    /// E_FAIL and null when there is no site.
    virtual HRESULT GetSite(REFIID iid, void** site) = 0;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, which
    // leaves lifetime to Release, and no destructor entry is added to the vtable, where it would
    // shift the slots that follow.
    ~IObjectWithSite() = default;
};

struct IGetDataSource : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A75-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT GetDataSource(REFIID iid, IUnknown** dataSource) = 0;

protected:
    ~IGetDataSource() = default;
};

struct IOpenRowset : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A69-2A1C-11CE-ADE5-00AA0044773D}");
    // Which part of tableId counts depends on its eKind, so an implementation checks the kind
    // before it reads the name. The outer object is given only for aggregation and is null
    // otherwise.
    virtual HRESULT OpenRowset(IUnknown* outer, DBID* tableId, DBID* indexId, REFIID iid, ULONG setCount,
        DBPROPSET sets[], IUnknown** rowset)
        = 0;

protected:
    ~IOpenRowset() = default;
};

struct ISessionProperties : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A85-2A1C-11CE-ADE5-00AA0044773D}");
    // The answer is nested: an array of sets, each with its own array of properties, whose
    // variants may hold strings or references. Freeing goes from the inside out: variants,
    // property arrays, then the array of sets.
    virtual HRESULT GetProperties(
        ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
        = 0;
    virtual HRESULT SetProperties(ULONG setCount, DBPROPSET sets[]) = 0;

protected:
    ~ISessionProperties() = default;
};

struct IDBSchemaRowset : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A7B-2A1C-11CE-ADE5-00AA0044773D}");
    // Restrictions are matched by position. For TABLES the table type is at index 3, so a caller
    // that restricts only the type passes four values, the first three of them VT_EMPTY.
    virtual HRESULT GetRowset(IUnknown* outer, REFGUID schema, ULONG restrictionCount,
        const VARIANT restrictions[], REFIID iid, ULONG setCount, DBPROPSET sets[], IUnknown** rowset)
        = 0;
    /// *schemas and *restrictionSupport are task memory the caller frees.
    virtual HRESULT GetSchemas(ULONG* count, GUID** schemas, ULONG** restrictionSupport) = 0;

protected:
    ~IDBSchemaRowset() = default;
};

struct IDBCreateCommand : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A1D-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT CreateCommand(IUnknown* outer, REFIID iid, IUnknown** command) = 0;

protected:
    ~IDBCreateCommand() = default;
};

// The defaults describe a call without parameters. When there are some, hAccessor tells where the
// values lie within pData, so the two belong together.
struct DBPARAMS
{
    void* pData = nullptr;
    DBCOUNTITEM cParamSets = 0;
    HACCESSOR hAccessor = 0;
};

struct ICommand : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A63-2A1C-11CE-ADE5-00AA0044773D}");
    // Declaration order is vtable order, and callers compiled separately rely on it; moving or
    // inserting a method makes them call the wrong slot.
    virtual HRESULT Cancel() = 0;
    virtual HRESULT Execute(
        IUnknown* outer, REFIID iid, DBPARAMS* params, DBROWCOUNT* rowsAffected, IUnknown** rowset)
        = 0;
    virtual HRESULT GetDBSession(REFIID iid, IUnknown** session) = 0;

protected:
    ~ICommand() = default;
};

struct ICommandText : ICommand
{
    static constexpr IID iid = com::guid("{0C733A27-2A1C-11CE-ADE5-00AA0044773D}");
    /// *text is task memory the caller frees.
    virtual HRESULT GetCommandText(GUID* dialect, OLECHAR** text) = 0;
    virtual HRESULT SetCommandText(REFGUID dialect, const OLECHAR* text) = 0;

protected:
    ~ICommandText() = default;
};

struct ICommandProperties : IUnknown
{
    static constexpr IID iid = com::guid("{0C733A79-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT GetProperties(
        ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
        = 0;
    virtual HRESULT SetProperties(ULONG setCount, DBPROPSET sets[]) = 0;

protected:
    ~ICommandProperties() = default;
};

struct ITransaction : IUnknown
{
    static constexpr IID iid = com::guid("{0FB15084-AF41-11CE-BD2B-204C4F4F5020}");
    virtual HRESULT Commit(BOOL retaining, DWORD grfTC, DWORD grfRM) = 0;
    virtual HRESULT Abort(BOID* reason, BOOL retaining, BOOL async) = 0;
    virtual HRESULT GetTransactionInfo(XACTTRANSINFO* info) = 0;

protected:
    ~ITransaction() = default;
};

struct ITransactionOptions : IUnknown
{
    static constexpr IID iid = com::guid("{3A6AD9E0-23B9-11CF-AD60-00AA00A74CCD}");
    virtual HRESULT SetOptions(XACTOPT* options) = 0;
    virtual HRESULT GetOptions(XACTOPT* options) = 0;

protected:
    ~ITransactionOptions() = default;
};

// Slots 0 to 2 are IUnknown's and 3 to 5 ITransaction's, so GetOptionsObject is slot 6 and
// StartTransaction slot 7. The pointer that starts a transaction can therefore also commit or
// abort it.
struct ITransactionLocal : ITransaction
{
    static constexpr IID iid = com::guid("{0C733A5F-2A1C-11CE-ADE5-00AA0044773D}");
    virtual HRESULT GetOptionsObject(ITransactionOptions** options) = 0;
    virtual HRESULT StartTransaction(
        ISOLEVEL isoLevel, ULONG isoFlags, ITransactionOptions* otherOptions, ULONG* transactionLevel)
        = 0;

protected:
    ~ITransactionLocal() = default;
};

} // namespace platform::oledb
