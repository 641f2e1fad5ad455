/*
 * Builds the tables of OLE DB properties that the provider declares. Each entry is made by
 * readOnly or readWrite, which differ only in the flag that lets a consumer set the property.
 * DataSourcePropertySets puts its information and initialisation sets first and appends the result
 * of RowsetPropertySet, so the rowset defaults are written down in one place for the data source
 * and the rowsets. Each call builds new sets, and no state is shared between callers.
 */
#include "provider/properties.h"

namespace provider {

using namespace platform::oledb;
using platform::com::Variant;
using platform::com::VT_BOOL;
using platform::com::VT_BSTR;
using platform::com::VT_I2;
using platform::com::VT_I4;

namespace {

// The type is given apart from the value because an empty Variant cannot tell it: DBPROP_USERNAME
// is a VT_BSTR property without a default. Where there is a default, its own type must agree with
// type, as Variant(0) does with VT_I4.
PropertyDefinition readOnly(DBPROPID id, VARTYPE type, Variant value, const char16_t* description)
{
    return { id, type, false, std::move(value), description };
}
PropertyDefinition readWrite(DBPROPID id, VARTYPE type, Variant value, const char16_t* description)
{
    return { id, type, true, std::move(value), description };
}
// In COM a true VT_BOOL is -1, not 1, so switches go through Variant::boolean and not through the
// constructor that serves the VT_I4 defaults.
Variant flag(bool on)
{
    return Variant::boolean(on);
}

} // namespace

std::vector<PropertySetDefinition> DataSourcePropertySets()
{
    // These are facts about the provider, so a consumer can only read them; DBPROP_DATASOURCENAME
    // is the one exception and can be set.
    PropertySetDefinition info { DBPROPSET_DATASOURCEINFO, DBPROPFLAGS_DATASOURCEINFO,
        {
            readOnly(DBPROP_ACTIVESESSIONS, VT_I4, Variant(0), u"Active Sessions"),
            readOnly(DBPROP_ASYNCTXNABORT, VT_BOOL, flag(false), u"Asynchable Abort"),
            readOnly(DBPROP_ASYNCTXNCOMMIT, VT_BOOL, flag(false), u"Asynchable Commit"),
            readOnly(DBPROP_DATASOURCEREADONLY, VT_BOOL, flag(false), u"Read-Only Data Source"),
            readOnly(DBPROP_BYREFACCESSORS, VT_BOOL, flag(false), u"Pass By Ref Accessors"),
            readOnly(DBPROP_OUTPUTPARAMETERAVAILABILITY, VT_I4, Variant(0), u"Output Parameter Availability"),
            readOnly(DBPROP_DSOTHREADMODEL, VT_I4, Variant(2), u"Data Source Object Threading Model"),
            readOnly(DBPROP_SUPPORTEDTXNISOLEVELS, VT_I4, Variant(0), u"Isolation Levels"),
            readOnly(DBPROP_USERNAME, VT_BSTR, Variant(), u"User Name"),
            readWrite(DBPROP_DATASOURCENAME, VT_BSTR, Variant(), u"Data Source Name"),
            readOnly(DBPROP_DBMSNAME, VT_BSTR, Variant(u"Zurividid"), u"DBMS Name"),
            readOnly(DBPROP_DBMSVER, VT_BSTR, Variant(u"05.12.0000"), u"DBMS Version"),
            readOnly(DBPROP_PROVIDEROLEDBVER, VT_BSTR, Variant(u"02.60"), u"OLE DB Version"),
            readOnly(DBPROP_PROVIDERNAME, VT_BSTR, Variant(u"SigbasePrv"), u"Provider Name"),
            readOnly(DBPROP_PROVIDERVER, VT_BSTR, Variant(u"01.06.0000"), u"Provider Version"),
            readOnly(DBPROP_SQLSUPPORT, VT_I4, Variant(0), u"SQL Support"),
        } };
    // Every entry can be set, since these are the values a consumer supplies before it initialises
    // the data source. The strings start without a default. DBPROP_INIT_PROMPT is the one VT_I2
    // among them, hence Variant::i2. DBPROP_INIT_PROVIDERSTRING is the property that may carry
    // kDefinitionsAsWritten.
    PropertySetDefinition init { DBPROPSET_DBINIT, DBPROPFLAGS_DBINIT,
        {
            readWrite(DBPROP_AUTH_PASSWORD, VT_BSTR, Variant(), u"Password"),
            readWrite(DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, VT_BOOL, flag(false), u"Persist Security Info"),
            readWrite(DBPROP_AUTH_USERID, VT_BSTR, Variant(), u"User ID"),
            readWrite(DBPROP_INIT_DATASOURCE, VT_BSTR, Variant(), u"Data Source"),
            readWrite(DBPROP_INIT_HWND, VT_I4, Variant(0), u"Window Handle"),
            readWrite(DBPROP_INIT_LCID, VT_I4, Variant(0), u"Locale Identifier"),
            readWrite(DBPROP_INIT_LOCATION, VT_BSTR, Variant(), u"Location"),
            readWrite(DBPROP_INIT_MODE, VT_I4, Variant(1), u"Mode"),
            readWrite(DBPROP_INIT_PROMPT, VT_I2, Variant::i2(4), u"Prompt"),
            readWrite(DBPROP_INIT_PROVIDERSTRING, VT_BSTR, Variant(), u"Extended Properties"),
            readWrite(DBPROP_INIT_TIMEOUT, VT_I4, Variant(0), u"Connect Timeout"),
        } };
    return { std::move(info), std::move(init), RowsetPropertySet() };
}

PropertySetDefinition RowsetPropertySet()
{
    // The first six interfaces are fixed at true, so a consumer cannot switch them off.
    // IRowsetChange and IRowsetLocate can be set, because in OLE DB a consumer asks for an
    // optional interface by setting its property: the first starts on, the second off. The
    // bookmark switches start off as well, so a consumer that wants bookmarks has to ask for them
    // before the rowset is opened.
    return { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
        {
            readOnly(DBPROP_IAccessor, VT_BOOL, flag(true), u"IAccessor"),
            readOnly(DBPROP_IColumnsInfo, VT_BOOL, flag(true), u"IColumnsInfo"),
            readOnly(DBPROP_IConvertType, VT_BOOL, flag(true), u"IConvertType"),
            readOnly(DBPROP_IRowset, VT_BOOL, flag(true), u"IRowset"),
            readOnly(DBPROP_IRowsetIdentity, VT_BOOL, flag(true), u"IRowsetIdentity"),
            readOnly(DBPROP_IRowsetInfo, VT_BOOL, flag(true), u"IRowsetInfo"),
            readWrite(DBPROP_IRowsetChange, VT_BOOL, flag(true), u"IRowsetChange"),
            readWrite(DBPROP_IRowsetLocate, VT_BOOL, flag(false), u"IRowsetLocate"),
            readWrite(DBPROP_BOOKMARKS, VT_BOOL, flag(false), u"Use Bookmarks"),
            readWrite(DBPROP_BOOKMARKSKIPPED, VT_BOOL, flag(false), u"Skip Deleted Bookmarks"),
            readWrite(DBPROP_BOOKMARKTYPE, VT_I4, Variant(0), u"Bookmark Type"),
            readWrite(DBPROP_CANFETCHBACKWARDS, VT_BOOL, flag(true), u"Fetch Backwards"),
            readWrite(DBPROP_CANHOLDROWS, VT_BOOL, flag(true), u"Hold Rows"),
            readWrite(DBPROP_CANSCROLLBACKWARDS, VT_BOOL, flag(true), u"Scroll Backwards"),
            readWrite(DBPROP_LITERALBOOKMARKS, VT_BOOL, flag(false), u"Literal Bookmarks"),
            readWrite(DBPROP_ORDEREDBOOKMARKS, VT_BOOL, flag(false), u"Bookmarks Ordered"),
            readWrite(DBPROP_UPDATABILITY, VT_I4, Variant(0), u"Updatability"),
            readOnly(DBPROP_SERVERDATAONINSERT, VT_BOOL, flag(true), u"Server data on insert"),
        } };
}

// Kept out of DataSourcePropertySets, which returns no session set; whoever needs the session's
// properties has to call this.
PropertySetDefinition SessionPropertySet()
{
    return { DBPROPSET_SESSION, DBPROPFLAGS_SESSION,
        { readWrite(DBPROP_SESS_AUTOCOMMITISOLEVELS, VT_I4, Variant(0), u"Autocommit Isolation Levels") } };
}

} // namespace provider
