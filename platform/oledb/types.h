// OLE DB types, result codes, status values, property ids and set GUIDs used by the provider and
// its consumers (published values).
#pragma once

#include "platform/com/guid.h"
#include "platform/com/variant.h"

#include <cstdint>

namespace platform::oledb {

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

// Result codes.
inline constexpr HRESULT DB_E_BADACCESSORHANDLE = com::hresult(0x80040E00u);
inline constexpr HRESULT DB_E_BADROWHANDLE = com::hresult(0x80040E04u);
inline constexpr HRESULT DB_E_OBJECTOPEN = com::hresult(0x80040E05u);
inline constexpr HRESULT DB_E_NOTFOUND = com::hresult(0x80040E19u);
inline constexpr HRESULT DB_E_UNSUPPORTEDCONVERSION = com::hresult(0x80040E1Du);
inline constexpr HRESULT DB_E_ERRORSOCCURRED = com::hresult(0x80040E21u);
inline constexpr HRESULT DB_E_NOAGGREGATION = com::hresult(0x80040E22u);
inline constexpr HRESULT DB_E_CANTFETCHBACKWARDS = com::hresult(0x80040E24u);
inline constexpr HRESULT DB_E_CANTSCROLLBACKWARDS = com::hresult(0x80040E29u);
inline constexpr HRESULT DB_E_NOINDEX = com::hresult(0x80040E35u);
inline constexpr HRESULT DB_E_NOTABLE = com::hresult(0x80040E37u);
inline constexpr HRESULT DB_E_BADRECORDNUM = com::hresult(0x80040E40u);
inline constexpr HRESULT DB_E_ALREADYINITIALIZED = com::hresult(0x80040E52u);
inline constexpr HRESULT DB_S_ENDOFROWSET = com::hresult(0x00040EC6u);
inline constexpr HRESULT DB_S_STOPLIMITREACHED = com::hresult(0x00040ED6u);
inline constexpr HRESULT DB_S_ERRORSOCCURRED = com::hresult(0x00040EDAu);

// Column and value statuses.
inline constexpr DBSTATUS DBSTATUS_S_OK = 0;
inline constexpr DBSTATUS DBSTATUS_E_BADACCESSOR = 1;
inline constexpr DBSTATUS DBSTATUS_E_CANTCONVERTVALUE = 2;
inline constexpr DBSTATUS DBSTATUS_S_ISNULL = 3;
inline constexpr DBSTATUS DBSTATUS_S_TRUNCATED = 4;
inline constexpr DBSTATUS DBSTATUS_E_SIGNMISMATCH = 5;
inline constexpr DBSTATUS DBSTATUS_E_DATAOVERFLOW = 6;
inline constexpr DBSTATUS DBSTATUS_E_BADSTATUS = 12;
inline constexpr DBSTATUS DBSTATUS_S_DEFAULT = 13;
inline constexpr DBSTATUS DBSTATUS_S_IGNORE = 15;

// Column types and flags.
inline constexpr DBTYPE DBTYPE_EMPTY = 0;
inline constexpr DBTYPE DBTYPE_I2 = 2;
inline constexpr DBTYPE DBTYPE_I4 = 3;
inline constexpr DBTYPE DBTYPE_R8 = 5;
inline constexpr DBTYPE DBTYPE_BSTR = 8;
inline constexpr DBTYPE DBTYPE_BOOL = 11;
inline constexpr DBTYPE DBTYPE_UI2 = 18;
inline constexpr DBTYPE DBTYPE_UI4 = 19;
inline constexpr DBTYPE DBTYPE_GUID = 72;
inline constexpr DBTYPE DBTYPE_STR = 129;
inline constexpr DBTYPE DBTYPE_WSTR = 130;
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_WRITE = 0x4;
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_ISFIXEDLENGTH = 0x10;
inline constexpr DBCOLUMNFLAGS DBCOLUMNFLAGS_ISNULLABLE = 0x20;

// Column and property identifiers.
inline constexpr DBKIND DBKIND_GUID_NAME = 0;
inline constexpr DBKIND DBKIND_GUID_PROPID = 1;
inline constexpr DBKIND DBKIND_NAME = 2;
inline constexpr DBKIND DBKIND_PGUID_NAME = 3;
inline constexpr DBKIND DBKIND_PGUID_PROPID = 4;
inline constexpr DBKIND DBKIND_PROPID = 5;
inline constexpr DBKIND DBKIND_GUID = 6;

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

/// The null column id (kind GUID_PROPID, null GUID, id 0).
inline DBID dbNullId()
{
    DBID id;
    id.eKind = DBKIND_GUID_PROPID;
    id.uGuid.guid = GUID {};
    id.uName.ulPropid = 0;
    return id;
}

// Properties.
inline constexpr DBPROPOPTIONS DBPROPOPTIONS_REQUIRED = 0;
inline constexpr DBPROPOPTIONS DBPROPOPTIONS_OPTIONAL = 1;

inline constexpr DBPROPSTATUS DBPROPSTATUS_OK = 0;
inline constexpr DBPROPSTATUS DBPROPSTATUS_NOTSUPPORTED = 1;
inline constexpr DBPROPSTATUS DBPROPSTATUS_BADVALUE = 2;
inline constexpr DBPROPSTATUS DBPROPSTATUS_BADOPTION = 3;
inline constexpr DBPROPSTATUS DBPROPSTATUS_NOTSETTABLE = 6;

inline constexpr DBPROPFLAGS DBPROPFLAGS_NOTSUPPORTED = 0;
inline constexpr DBPROPFLAGS DBPROPFLAGS_DATASOURCE = 0x2;
inline constexpr DBPROPFLAGS DBPROPFLAGS_DATASOURCEINFO = 0x8;
inline constexpr DBPROPFLAGS DBPROPFLAGS_DBINIT = 0x10;
inline constexpr DBPROPFLAGS DBPROPFLAGS_ROWSET = 0x40;
inline constexpr DBPROPFLAGS DBPROPFLAGS_READ = 0x200;
inline constexpr DBPROPFLAGS DBPROPFLAGS_WRITE = 0x400;
inline constexpr DBPROPFLAGS DBPROPFLAGS_SESSION = 0x1000;

struct DBPROP
{
    DBPROPID dwPropertyID = 0;
    DBPROPOPTIONS dwOptions = DBPROPOPTIONS_REQUIRED;
    DBPROPSTATUS dwStatus = DBPROPSTATUS_OK;
    DBID colid;
    VARIANT vValue;
};

struct DBPROPSET
{
    DBPROP* rgProperties = nullptr;
    ULONG cProperties = 0;
    GUID guidPropertySet;
};

struct DBPROPIDSET
{
    DBPROPID* rgPropertyIDs = nullptr;
    ULONG cPropertyIDs = 0;
    GUID guidPropertySet;
};

struct DBPROPINFO
{
    OLECHAR* pwszDescription = nullptr;
    DBPROPID dwPropertyID = 0;
    DBPROPFLAGS dwFlags = DBPROPFLAGS_NOTSUPPORTED;
    VARTYPE vtType = com::VT_EMPTY;
    VARIANT vValues;
};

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
inline constexpr GUID DBPROPSET_DATASOURCEALL = com::guid("{C8B522C0-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_DATASOURCEINFOALL = com::guid("{C8B522C1-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_ROWSETALL = com::guid("{C8B522C2-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_SESSION = com::guid("{C8B522C6-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_SESSIONALL = com::guid("{C8B522C7-5CF3-11CE-ADE5-00AA0044773D}");
inline constexpr GUID DBPROPSET_DBINITALL = com::guid("{C8B522CA-5CF3-11CE-ADE5-00AA0044773D}");

// Property ids (the ones the provider declares).
inline constexpr DBPROPID DBPROP_ACTIVESESSIONS = 3;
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

/// One error record's basic information.
struct ERRORINFO
{
    HRESULT hrError = 0;
    DWORD dwMinor = 0;
    CLSID clsid;
    IID iid;
    DISPID dispid = 0;
};

} // namespace platform::oledb
