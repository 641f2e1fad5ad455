// OLE DB types, result codes, status values, property ids and set GUIDs used by the provider and
// its consumers (published values).
#pragma once

#include "platform/com/guid.h"
#include "platform/com/variant.h"

#include <cstdint>

namespace platform::oledb {

using com::BOOL;
using com::BSTR;
using com::CLSID;
using com::DISPID;
using com::DISPPARAMS;
using com::DWORD;
using com::FAILED;
using com::GUID;
using com::HRESULT;
using com::IID;
using com::LCID;
using com::OLECHAR;
using com::REFCLSID;
using com::REFGUID;
using com::REFIID;
using com::SUCCEEDED;
using com::ULONG;
using com::VARIANT;
using com::VARTYPE;

using DBPROPID = DWORD;
using DBPROPSTATUS = DWORD;
using DBPROPOPTIONS = DWORD;
using DBPROPFLAGS = DWORD;
using DBKIND = DWORD;
using DBSTATUS = DWORD;
using DBTYPE = std::uint16_t;
using DBORDINAL = std::uintptr_t;
using DBLENGTH = std::uintptr_t;
using DBBYTEOFFSET = std::uintptr_t;
using DBCOLUMNFLAGS = DWORD;
using HROW = std::uintptr_t;
using HACCESSOR = std::uintptr_t;
using HCHAPTER = std::uintptr_t;
using DBCOUNTITEM = std::uintptr_t;
using DBROWCOUNT = std::intptr_t;
using DBROWOFFSET = std::intptr_t;
using DBREFCOUNT = ULONG;
using DBROWSTATUS = DWORD;
using DBACCESSORFLAGS = DWORD;
using DBPART = DWORD;
using DBMEMOWNER = DWORD;
using DBPARAMIO = DWORD;
using DBBINDSTATUS = DWORD;
using DBBINDURLFLAG = DWORD;

// Result codes.
inline constexpr HRESULT DB_E_BADACCESSORHANDLE = com::hresult(0x80040E00u);
inline constexpr HRESULT DB_E_ROWLIMITEXCEEDED = com::hresult(0x80040E02u);
inline constexpr HRESULT DB_E_BADCHAPTER = com::hresult(0x80040E03u);
inline constexpr HRESULT DB_E_BADROWHANDLE = com::hresult(0x80040E04u);
inline constexpr HRESULT DB_E_OBJECTOPEN = com::hresult(0x80040E05u);
inline constexpr HRESULT DB_E_BADBINDINFO = com::hresult(0x80040E08u);
inline constexpr HRESULT DB_E_NOCOMMAND = com::hresult(0x80040E0Cu);
inline constexpr HRESULT DB_E_BADCOLUMNID = com::hresult(0x80040E11u);
inline constexpr HRESULT DB_E_NOTFOUND = com::hresult(0x80040E19u);
inline constexpr HRESULT DB_E_UNSUPPORTEDCONVERSION = com::hresult(0x80040E1Du);
// Used when a call that handles several items succeeded with none of them. DB_S_ERRORSOCCURRED is
// its counterpart for partial success, and in both cases the status of each item tells which one
// failed.
inline constexpr HRESULT DB_E_ERRORSOCCURRED = com::hresult(0x80040E21u);
inline constexpr HRESULT DB_E_NOAGGREGATION = com::hresult(0x80040E22u);
inline constexpr HRESULT DB_E_CANTFETCHBACKWARDS = com::hresult(0x80040E24u);
inline constexpr HRESULT DB_E_CANTSCROLLBACKWARDS = com::hresult(0x80040E29u);
inline constexpr HRESULT DB_E_BADACCESSORFLAGS = com::hresult(0x80040E46u);
inline constexpr HRESULT DB_E_BADACCESSORTYPE = com::hresult(0x80040E4Bu);
inline constexpr HRESULT DB_E_BADCONVERTFLAG = com::hresult(0x80040E4Eu);
inline constexpr HRESULT DB_E_BYREFACCESSORNOTSUPPORTED = com::hresult(0x80040E4Cu);
inline constexpr HRESULT DB_E_NOINDEX = com::hresult(0x80040E35u);
inline constexpr HRESULT DB_E_NOTABLE = com::hresult(0x80040E37u);
inline constexpr HRESULT DB_E_BADRECORDNUM = com::hresult(0x80040E40u);
inline constexpr HRESULT DB_E_ALREADYINITIALIZED = com::hresult(0x80040E52u);
// The codes from here on have the top bit clear, so SUCCEEDED is true for them. A fetch loop that
// tests only SUCCEEDED would not notice the end of the rowset and has to compare with this value.
inline constexpr HRESULT DB_S_ENDOFROWSET = com::hresult(0x00040EC6u);
inline constexpr HRESULT DB_S_ERRORSINCOMMAND = com::hresult(0x00040EC9u);
inline constexpr HRESULT DB_S_STOPLIMITREACHED = com::hresult(0x00040ED6u);
inline constexpr HRESULT DB_S_ERRORSOCCURRED = com::hresult(0x00040EDAu);

// Column and value statuses.
inline constexpr DBSTATUS DBSTATUS_S_OK = 0;
// Errors and successes are interleaved in these values, 2 being an error and 3 a success, so a
// status has to be compared by value and cannot be tested by sign or range.
inline constexpr DBSTATUS DBSTATUS_E_BADACCESSOR = 1;
inline constexpr DBSTATUS DBSTATUS_E_CANTCONVERTVALUE = 2;
// A null counts as success, so a consumer has to look at the status before it reads the value.
inline constexpr DBSTATUS DBSTATUS_S_ISNULL = 3;
// The value was cut to fit the buffer. The bound length then reports the full length of the data,
// not the number of bytes copied.
inline constexpr DBSTATUS DBSTATUS_S_TRUNCATED = 4;
inline constexpr DBSTATUS DBSTATUS_E_SIGNMISMATCH = 5;
inline constexpr DBSTATUS DBSTATUS_E_DATAOVERFLOW = 6;
inline constexpr DBSTATUS DBSTATUS_E_CANTCREATE = 7;
inline constexpr DBSTATUS DBSTATUS_E_UNAVAILABLE = 8;
inline constexpr DBSTATUS DBSTATUS_E_BADSTATUS = 12;
inline constexpr DBSTATUS DBSTATUS_S_DEFAULT = 13;
inline constexpr DBSTATUS DBSTATUS_S_IGNORE = 15;

// Column types and flags.
inline constexpr DBTYPE DBTYPE_EMPTY = 0;
// The plain numeric, date, BSTR and boolean types have the same numbers as the matching VARIANT
// types, for example 2 for VT_I2 and 11 for VT_BOOL.
inline constexpr DBTYPE DBTYPE_I2 = 2;
inline constexpr DBTYPE DBTYPE_I4 = 3;
inline constexpr DBTYPE DBTYPE_R4 = 4;
inline constexpr DBTYPE DBTYPE_R8 = 5;
inline constexpr DBTYPE DBTYPE_DATE = 7;
// The buffer holds a pointer to the string, whereas DBTYPE_STR and DBTYPE_WSTR place the
// characters themselves in the buffer.
inline constexpr DBTYPE DBTYPE_BSTR = 8;
inline constexpr DBTYPE DBTYPE_BOOL = 11;
inline constexpr DBTYPE DBTYPE_UI2 = 18;
inline constexpr DBTYPE DBTYPE_UI4 = 19;
inline constexpr DBTYPE DBTYPE_I8 = 20;
inline constexpr DBTYPE DBTYPE_UI8 = 21;
inline constexpr DBTYPE DBTYPE_GUID = 72;
inline constexpr DBTYPE DBTYPE_STR = 129;
inline constexpr DBTYPE DBTYPE_WSTR = 130;
// This and the next two are modifier bits combined with a base type: a wide string by reference is
// 0x4000 | 130 = 0x4082. Comparing such a type with DBTYPE_WSTR fails until the modifier is masked
// off.
inline constexpr DBTYPE DBTYPE_VECTOR = 0x1000;
inline constexpr DBTYPE DBTYPE_ARRAY = 0x2000;
inline constexpr DBTYPE DBTYPE_BYREF = 0x4000;
// Column flags are single bits and combine: a nullable column of fixed length has 0x10 | 0x20 =
// 0x30.
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_ISBOOKMARK = 0x1;
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_WRITE = 0x4;
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_ISFIXEDLENGTH = 0x10;
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_ISNULLABLE = 0x20;

// Rows, accessors and bindings.
inline constexpr HROW DB_NULL_HROW = 0;
// Zero stands for no handle, so a real row, accessor or chapter must not be numbered 0.
inline constexpr HACCESSOR DB_NULL_HACCESSOR = 0;
inline constexpr HCHAPTER DB_NULL_HCHAPTER = 0;
inline constexpr DBROWSTATUS DBROWSTATUS_S_OK = 0;
inline constexpr DBROWSTATUS DBROWSTATUS_E_INVALID = 12;
// Has no bits set, so it can only be found by comparing for equality, not by masking.
inline constexpr DBACCESSORFLAGS DBACCESSOR_INVALID = 0;
inline constexpr DBACCESSORFLAGS DBACCESSOR_PASSBYREF = 0x1;
inline constexpr DBACCESSORFLAGS DBACCESSOR_ROWDATA = 0x2;
inline constexpr DBACCESSORFLAGS DBACCESSOR_PARAMETERDATA = 0x4;
inline constexpr DBACCESSORFLAGS DBACCESSOR_OPTIMIZED = 0x8;
// The parts combine, value and status giving 0x1 | 0x4 = 5. An offset in DBBINDING has meaning
// only if the bit of its part is set.
inline constexpr DBPART DBPART_VALUE = 0x1;
inline constexpr DBPART DBPART_LENGTH = 0x2;
inline constexpr DBPART DBPART_STATUS = 0x4;
inline constexpr DBMEMOWNER DBMEMOWNER_CLIENTOWNED = 0;
inline constexpr DBPARAMIO DBPARAMIO_NOTPARAM = 0;
inline constexpr DBBINDSTATUS DBBINDSTATUS_OK = 0;
// Bind statuses are reported one per binding when an accessor is created, so a consumer can tell
// which binding was refused.
inline constexpr DBBINDSTATUS DBBINDSTATUS_BADORDINAL = 1;
inline constexpr DBBINDSTATUS DBBINDSTATUS_UNSUPPORTEDCONVERSION = 2;
inline constexpr DBBINDSTATUS DBBINDSTATUS_BADBINDINFO = 3;

// Says which interface a consumer wants when it binds a column as an object. A binding refers to
// it through pObject.
struct DBOBJECT
{
    DWORD dwFlags = 0;
    IID iid;
};

/// One binding of an accessor: where a column's value, length and status lie in the consumer's buffer.
struct DBBINDING
{
    // Column number as reported in DBCOLUMNINFO, with 0 for the bookmark. Consumers fill this
    // struct in binary form, so the order and types of its fields must stay as they are.
    DBORDINAL iOrdinal = 0;
    // The three offsets count bytes from the start of the consumer's buffer. They all default to
    // 0, so a binding with more than one part has to set them apart, for example status at 0,
    // length at 8 and value at 16.
    DBBYTEOFFSET obValue = 0;
    DBBYTEOFFSET obLength = 0;
    DBBYTEOFFSET obStatus = 0;
    void* pTypeInfo = nullptr;
    DBOBJECT* pObject = nullptr;
    void* pBindExt = nullptr;
    DBPART dwPart = 0;
    DBMEMOWNER dwMemOwner = DBMEMOWNER_CLIENTOWNED;
    DBPARAMIO eParamIO = DBPARAMIO_NOTPARAM;
    // Room for the value in bytes, terminator included: a wide text of 128 characters needs 129 *
    // 2 = 258.
    DBLENGTH cbMaxLen = 0;
    DWORD dwFlags = 0;
    // The type the consumer wants to receive, which may differ from the column's own type and then
    // calls for a conversion.
    DBTYPE wType = 0;
    std::uint8_t bPrecision = 0;
    std::uint8_t bScale = 0;
};

// Conversion flags of IDataConvert.
using DBCONVERTFLAGS = DWORD;
inline constexpr DBCONVERTFLAGS DBCONVERTFLAGS_COLUMN = 0;
inline constexpr DBCONVERTFLAGS DBCONVERTFLAGS_PARAMETER = 0x1;
// The source length is taken from the string's terminator instead of the length passed in, so the
// source must be terminated.
inline constexpr DBCONVERTFLAGS DBCONVERTFLAGS_LENGTHFROMNTS = 0x2;

// Column and property identifiers.
inline constexpr DBKIND DBKIND_GUID_NAME = 0;
inline constexpr DBKIND DBKIND_GUID_PROPID = 1;
inline constexpr DBKIND DBKIND_NAME = 2;
inline constexpr DBKIND DBKIND_PGUID_NAME = 3;
inline constexpr DBKIND DBKIND_PGUID_PROPID = 4;
inline constexpr DBKIND DBKIND_PROPID = 5;
inline constexpr DBKIND DBKIND_GUID = 6;

// A tagged pair of unions in which eKind says which members are valid. DBKIND_GUID_NAME uses guid
// and pwszName, DBKIND_PGUID_PROPID uses pguid and ulPropid, and DBKIND_NAME uses pwszName alone.
// Reading a member that the kind does not name would, for example, take a number for a pointer.
struct DBID
{
    union {
        GUID guid;
        GUID* pguid;
    } uGuid { GUID {} };
    DBKIND eKind = DBKIND_GUID_PROPID;
    union {
        OLECHAR* pwszName;
        ULONG ulPropid;
    } uName { nullptr };
};

/// What IColumnsInfo reports of one column.
struct DBCOLUMNINFO
{
    // IColumnsInfo hands out the names in one separate string buffer, so this pointer is not freed
    // on its own and dies with that buffer.
    OLECHAR* pwszName = nullptr;
    void* pTypeInfo = nullptr;
    DBORDINAL iOrdinal = 0;
    DBCOLUMNFLAGS dwFlags = 0;
    // Characters for text columns and bytes for fixed ones: 128 for a wide text of 128 characters,
    // 4 for a DBTYPE_UI4.
    DBLENGTH ulColumnSize = 0;
    DBTYPE wType = 0;
    std::uint8_t bPrecision = 0;
    std::uint8_t bScale = 0;
    DBID columnid;
};

/// The null column id (kind GUID_PROPID, null GUID, id 0).
inline DBID dbNullId()
{
    DBID id;
    id.eKind = DBKIND_GUID_PROPID;
    id.uGuid.guid = GUID {};
    // The default initializer sets pwszName, so the id is written explicitly to make the member
    // that belongs to this kind the current one.
    id.uName.ulPropid = 0;
    return id;
}

// Properties.
inline constexpr DBPROPOPTIONS DBPROPOPTIONS_REQUIRED = 0;
// A property that is only optional may stay unset without making the whole request fail.
inline constexpr DBPROPOPTIONS DBPROPOPTIONS_OPTIONAL = 1;

inline constexpr DBPROPSTATUS DBPROPSTATUS_OK = 0;
inline constexpr DBPROPSTATUS DBPROPSTATUS_NOTSUPPORTED = 1;
inline constexpr DBPROPSTATUS DBPROPSTATUS_BADVALUE = 2;
inline constexpr DBPROPSTATUS DBPROPSTATUS_BADOPTION = 3;
inline constexpr DBPROPSTATUS DBPROPSTATUS_NOTSETTABLE = 6;

// Zero is the absence of flags, so it needs a comparison for equality.
inline constexpr DBPROPFLAGS DBPROPFLAGS_NOTSUPPORTED = 0;
// Group bits combine with the access bits: an initialization property that can be read and written
// has 0x10 | 0x200 | 0x400 = 0x610.
inline constexpr DBPROPFLAGS DBPROPFLAGS_DATASOURCE = 0x2;
inline constexpr DBPROPFLAGS DBPROPFLAGS_DATASOURCEINFO = 0x8;
inline constexpr DBPROPFLAGS DBPROPFLAGS_DBINIT = 0x10;
inline constexpr DBPROPFLAGS DBPROPFLAGS_ROWSET = 0x40;
inline constexpr DBPROPFLAGS DBPROPFLAGS_READ = 0x200;
inline constexpr DBPROPFLAGS DBPROPFLAGS_WRITE = 0x400;
inline constexpr DBPROPFLAGS DBPROPFLAGS_SESSION = 0x1000;

// Travels both ways: the consumer fills in the id, options and value, and the provider writes the
// outcome to dwStatus.
struct DBPROP
{
    DBPROPID dwPropertyID = 0;
    DBPROPOPTIONS dwOptions = DBPROPOPTIONS_REQUIRED;
    DBPROPSTATUS dwStatus = DBPROPSTATUS_OK;
    // Names the column the property applies to. The null column id makes it apply to all columns.
    DBID colid;
    VARIANT vValue;
};

// An array of properties with its count. Property ids have meaning only within their set, so the
// GUID must go with them. The struct has no destructor, so whoever receives the array has to free
// it.
struct DBPROPSET
{
    DBPROP* rgProperties = nullptr;
    ULONG cProperties = 0;
    GUID guidPropertySet;
};

// The request side of DBPROPSET: it names ids within one set and carries no values. A count of 0
// asks for all properties of the set.
struct DBPROPIDSET
{
    DBPROPID* rgPropertyIDs = nullptr;
    ULONG cPropertyIDs = 0;
    GUID guidPropertySet;
};

// Describes a property rather than giving its value: vtType is the type a value must have, and
// dwFlags gives its group and whether it can be read or written.
struct DBPROPINFO
{
    OLECHAR* pwszDescription = nullptr;
    DBPROPID dwPropertyID = 0;
    DBPROPFLAGS dwFlags = DBPROPFLAGS_NOTSUPPORTED;
    VARTYPE vtType = com::VT_EMPTY;
    VARIANT vValues;
};

// Groups the descriptions of one set in the same array, count and GUID form as DBPROPSET.
struct DBPROPINFOSET
{
    DBPROPINFO* rgPropertyInfos = nullptr;
    ULONG cPropertyInfos = 0;
    GUID guidPropertySet;
};

inline constexpr GUID DBPROPSET_DATASOURCE = com::guid("{C8B522BA-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_DATASOURCEINFO = com::guid("{C8B522BB-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_DBINIT = com::guid("{C8B522BC-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_ROWSET = com::guid("{C8B522BE-5CF3-11CE-ADE5-00AA0044773D}");
// The sets whose names end in ALL are special: they ask for the descriptions of every property in
// a group and do not name a set in which a single property could be set.
inline constexpr GUID DBPROPSET_DATASOURCEALL = com::guid("{C8B522C0-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_DATASOURCEINFOALL = com::guid("{C8B522C1-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_ROWSETALL = com::guid("{C8B522C2-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_SESSION = com::guid("{C8B522C6-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_SESSIONALL = com::guid("{C8B522C7-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_DBINITALL = com::guid("{C8B522CA-5CF3-11CE-ADE5-00AA0044773D}");

// Property ids (the ones the provider declares).
inline constexpr DBPROPID DBPROP_ACTIVESESSIONS = 3;
// The ids are part of the interface with consumers and are not consecutive, so a new one needs its
// published number and not the next free one.
inline constexpr DBPROPID DBPROP_ASYNCTXNCOMMIT = 4;
inline constexpr DBPROPID DBPROP_AUTH_PASSWORD = 9;
inline constexpr DBPROPID DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO = 11;
inline constexpr DBPROPID DBPROP_AUTH_USERID = 12;
inline constexpr DBPROPID DBPROP_BOOKMARKS = 14;
inline constexpr DBPROPID DBPROP_BOOKMARKSKIPPED = 15;
inline constexpr DBPROPID DBPROP_BOOKMARKTYPE = 16;
inline constexpr DBPROPID DBPROP_CANFETCHBACKWARDS = 18;
inline constexpr DBPROPID DBPROP_CANHOLDROWS = 19;
inline constexpr DBPROPID DBPROP_CANSCROLLBACKWARDS = 21;
inline constexpr DBPROPID DBPROP_CURRENTCATALOG = 37;
inline constexpr DBPROPID DBPROP_DATASOURCENAME = 38;
inline constexpr DBPROPID DBPROP_DATASOURCEREADONLY = 39;
inline constexpr DBPROPID DBPROP_DBMSNAME = 40;
inline constexpr DBPROPID DBPROP_DBMSVER = 41;
inline constexpr DBPROPID DBPROP_INIT_DATASOURCE = 59;
inline constexpr DBPROPID DBPROP_INIT_HWND = 60;
inline constexpr DBPROPID DBPROP_INIT_LOCATION = 62;
inline constexpr DBPROPID DBPROP_INIT_MODE = 63;
inline constexpr DBPROPID DBPROP_INIT_PROMPT = 64;
inline constexpr DBPROPID DBPROP_INIT_TIMEOUT = 66;
inline constexpr DBPROPID DBPROP_LITERALBOOKMARKS = 67;
inline constexpr DBPROPID DBPROP_ORDEREDBOOKMARKS = 86;
inline constexpr DBPROPID DBPROP_PROVIDERNAME = 96;
inline constexpr DBPROPID DBPROP_PROVIDEROLEDBVER = 97;
inline constexpr DBPROPID DBPROP_PROVIDERVER = 98;
inline constexpr DBPROPID DBPROP_SQLSUPPORT = 109;
inline constexpr DBPROPID DBPROP_SUPPORTEDTXNISOLEVELS = 113;
inline constexpr DBPROPID DBPROP_UPDATABILITY = 117;
inline constexpr DBPROPID DBPROP_USERNAME = 118;
inline constexpr DBPROPID DBPROP_BYREFACCESSORS = 120;
// Properties named after an interface are booleans: setting one to true asks for a rowset that
// supports that interface.
inline constexpr DBPROPID DBPROP_IAccessor = 121;
inline constexpr DBPROPID DBPROP_IColumnsInfo = 122;
inline constexpr DBPROPID DBPROP_IRowset = 126;
inline constexpr DBPROPID DBPROP_IRowsetChange = 127;
inline constexpr DBPROPID DBPROP_IRowsetIdentity = 128;
inline constexpr DBPROPID DBPROP_IRowsetInfo = 129;
inline constexpr DBPROPID DBPROP_IRowsetLocate = 130;
inline constexpr DBPROPID DBPROP_INIT_PROVIDERSTRING = 160;
inline constexpr DBPROPID DBPROP_ASYNCTXNABORT = 168;
inline constexpr DBPROPID DBPROP_DSOTHREADMODEL = 169;
inline constexpr DBPROPID DBPROP_OUTPUTPARAMETERAVAILABILITY = 184;
inline constexpr DBPROPID DBPROP_INIT_LCID = 186;
inline constexpr DBPROPID DBPROP_SESS_AUTOCOMMITISOLEVELS = 190;
inline constexpr DBPROPID DBPROP_IConvertType = 194;
inline constexpr DBPROPID DBPROP_SERVERDATAONINSERT = 239;

// Commands and schema rowsets.
inline constexpr GUID DBGUID_DBSQL = com::guid("{C8B521FB-5CF3-11CE-ADE5-00AA0044773D}");
// A schema GUID selects which schema rowset is returned, and with it the set of columns.
inline constexpr GUID DBSCHEMA_COLUMNS = com::guid("{C8B52214-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBSCHEMA_TABLES = com::guid("{C8B52229-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBSCHEMA_PROVIDER_TYPES = com::guid("{C8B5222C-5CF3-11CE-ADE5-00AA0044773D}");

// Local transactions.
inline constexpr HRESULT XACT_E_CANTRETAIN = com::hresult(0x8004D001u);
// Answers a commit or abort when no transaction is open.
inline constexpr HRESULT XACT_E_NOTRANSACTION = com::hresult(0x8004D00Eu);
// Answers an attempt to start a transaction while one is already open and cannot be nested.
inline constexpr HRESULT XACT_E_XTIONEXISTS = com::hresult(0x8004D013u);
using ISOLEVEL = std::int32_t;
// Negative, which is why ISOLEVEL has to be a signed type.
inline constexpr ISOLEVEL ISOLATIONLEVEL_UNSPECIFIED = -1;

// Identifies a unit of work by 16 raw bytes, the size of a GUID. All zero is the default.
struct BOID
{
    std::uint8_t rgb[16] = {};
};

// Filled in to describe the current transaction. A default isoLevel is 0, which is not
// ISOLATIONLEVEL_UNSPECIFIED, so the level has to be set explicitly.
struct XACTTRANSINFO
{
    BOID uow;
    ISOLEVEL isoLevel = 0;
    ULONG isoFlags = 0;
    DWORD grfTCSupported = 0;
    DWORD grfRMSupported = 0;
    DWORD grfTCSupportedRetaining = 0;
    DWORD grfRMSupportedRetaining = 0;
};

struct XACTOPT
{
    ULONG ulTimeout = 0;
    // Narrow characters in a fixed array: 39 of them fit beside the terminator.
    char szDescription[40] = {};
};

/// One error record's basic information.
struct ERRORINFO
{
    // The default 0 is a success code, so a record has to be given its failure code before it is
    // reported.
    HRESULT hrError = 0;
    // A code of the provider's own, with meaning only together with clsid, which tells whose code
    // it is.
    DWORD dwMinor = 0;
    CLSID clsid;
    IID iid;
    DISPID dispid = 0;
};

} // namespace platform::oledb
