/*
 * Carries one database between a file and the table emulation. openDatabase asks the data source
 * for a path, opens the file through mSigbaseManager and fills the tables with GetTables; save
 * goes the other way, clearing the library's records, rebuilding them with SetTables and writing
 * the file. A null mDbName means nothing is loaded, and openRowset and save then open the database
 * themselves, using the site that SetSite stored. mTransaction is a plain flag: Commit runs a
 * save, Abort reads the file again.
 */
#include "provider/session.h"

#include "platform/codepage/codepage.h"

#include "provider/command.h"
#include "provider/data_source.h"
#include "provider/diagnostics.h"
#include "provider/error_records.h"
#include "provider/properties.h"
#include "provider/provider_texts.h"
#include "provider/schema_rowsets.h"
#include "provider/settings.h"
#include "provider/table_names.h"
#include "provider/table_rowset.h"

#include "platform/ui/ui.h"
#include "zorov/core/placeholder_names.h"

#include <cstdint>
#include <strings.h>

namespace provider {

using namespace platform::oledb;
using platform::com::BOOL;
using platform::com::ComPtr;
using platform::com::DWORD;
using platform::com::E_FAIL;
using platform::com::E_INVALIDARG;
using platform::com::E_UNEXPECTED;
using platform::com::IID_IUnknown;
using platform::com::Object;
using platform::com::S_FALSE;
using platform::com::S_OK;

namespace {

// Asked when save writes to the database's own file. Each answer but Yes makes save return E_ABORT
// while the library's records are still untouched.
constexpr char kMultiplexingQuestion[]
    = "Your database contains new multiplexing functionality, which currently isn't supported to be stored "
      "completely.\nWill you nevertheless proceed to save (Information will be lost)?";
// Shown with only an OK button when save is given a new path, so the save goes on afterwards.
constexpr char kMultiplexingNote[] = "Your database contains new multiplexing functionality, which currently "
                                     "isn't supported to be stored completely.";

// The session's manager posts its change notifications to no thread.
void* const kNoNotificationThread = reinterpret_cast<void*>(std::uintptr_t(0xFFFFFFFFu));

// Frees what GetProperties handed out, also when an invariant fails.
struct PropertySetsHolder
{
    // Starting values for the destructor, in case GetProperties fails without setting either of
    // them.
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    ~PropertySetsHolder() { FreePropertySets(count, sets); }
};

// The tables in the order OpenRowset tries their names.
constexpr VSigbaseTableId kOpenOrder[] = {
    VSigbaseTableId::Network,
    VSigbaseTableId::ControlUnit,
    VSigbaseTableId::EnvVar,
    VSigbaseTableId::Node,
    VSigbaseTableId::Message,
    VSigbaseTableId::MessageSignal,
    VSigbaseTableId::Signal,
    VSigbaseTableId::NodeRxSignal,
    VSigbaseTableId::NetworkNode,
    VSigbaseTableId::ControlUnitNode,
    VSigbaseTableId::ControlUnitEnvVar,
    VSigbaseTableId::AttrDef,
    VSigbaseTableId::AttrValue,
    VSigbaseTableId::Group,
    VSigbaseTableId::GroupObject,
    VSigbaseTableId::ObjectValueTable,
    VSigbaseTableId::ValueDescription,
    VSigbaseTableId::ValueTable,
    VSigbaseTableId::NodeTxMessage,
    VSigbaseTableId::AttrRelValue,
    VSigbaseTableId::GatewaySignal,
    VSigbaseTableId::MultiplexExt,
};

} // namespace

VSigbaseSession::VSigbaseSession()
    : mSigbaseManager(kNoNotificationThread)
{
    // The library's records are read into the tables and rebuilt from them at a save, untouched between.
    mSigbaseManager.FingerprintWhenCleared(true);
}

VSigbaseSession::~VSigbaseSession()
{
    // Closed before the session gives up its count on the data source. Changes that were not saved
    // are lost here.
    mSigbaseManager.CloseDatabase(nullptr, false);
    // The manager supplied this string and the session never frees it; the pointer is dropped
    // together with the database it names.
    mDbName = nullptr;
    // Gives back the count that SetSite took. A site without IInternalConnection was never
    // counted, so nothing is released on it.
    if (mSite) {
        ComPtr<IInternalConnection> connection;
        if (SUCCEEDED(mSite->QueryInterface(IInternalConnection::iid, connection.putVoid())))
            connection->ReleaseConnection();
    }
}

// Must run before GetProperties or SetProperties: both dereference the optional mProperties
// without testing it.
HRESULT VSigbaseSession::FinalConstruct()
{
    return GuardedCall([&] {
        mProperties.emplace(std::vector<PropertySetDefinition> { SessionPropertySet() });
        return S_OK;
    });
}

namespace {

// The data source's DBPROP_INIT_PROVIDERSTRING; empty when it has none.
std::string ProviderString(IDBProperties& properties)
{
    DBPROPID id = DBPROP_INIT_PROVIDERSTRING;
    DBPROPIDSET request { &id, 1, DBPROPSET_DBINIT };
    PropertySetsHolder got;
    // One property was asked for, so exactly one set with one property must come back. The counts
    // are tested before sets[0] is read, and each mismatch gives an empty string, because the
    // provider string is optional.
    if (FAILED(properties.GetProperties(1, &request, &got.count, &got.sets)) || got.count != 1
        || got.sets[0].cProperties != 1 || got.sets[0].rgProperties[0].vValue.vt != platform::com::VT_BSTR)
        return {};
    return platform::com::Utf8FromUtf16(platform::com::bstrView(got.sets[0].rgProperties[0].vValue.bstrVal));
}

} // namespace

HRESULT VSigbaseSession::OpenDatabase(IGetDataSource* aIGetDataSource)
{
    return GuardedCall([&] { return openDatabase(aIGetDataSource); });
}

// openRowset and save call this only while mDbName is null. Nothing of the session's state changes
// until the path has been read and checked.
HRESULT VSigbaseSession::openDatabase(IGetDataSource* aIGetDataSource)
{
    if (!aIGetDataSource)
        return E_INVALIDARG;
    ComPtr<IDBProperties> properties;
    // The out parameter is typed IUnknown** but receives the interface that the iid names, hence
    // the cast. When the session passes itself, this call ends in its own GetDataSource and so at
    // mSite.
    HRESULT hr
        = aIGetDataSource->GetDataSource(IDBProperties::iid, reinterpret_cast<IUnknown**>(properties.put()));
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "GetDataSource(IID_IDBProperties)", hr);
        return hr;
    }
    DBPROPID pathId = DBPROP_INIT_DATASOURCE;
    DBPROPIDSET request { &pathId, 1, DBPROPSET_DBINIT };
    PropertySetsHolder got;
    hr = properties->GetProperties(1, &request, &got.count, &got.sets);
    if (FAILED(hr)) {
        TraceCallError(__FILE__, __LINE__, "GetProperties(DBPROP_INIT_DATASOURCE)", hr);
        return hr;
    }
    // Unlike the provider string, the path is required, so another shape of answer breaks an
    // invariant instead of giving an empty value. The check also guards the access to sets[0]
    // below.
    SigbaseCheck(
        got.count == 1 && got.sets[0].cProperties == 1, "lPropSet.cProperties == 1", __FILE__, __LINE__);
    const VARIANT& value = got.sets[0].rgProperties[0].vValue;
    SigbaseCheck(value.vt == platform::com::VT_BSTR, "vValue.vt == VT_BSTR", __FILE__, __LINE__);

    // Paths are the file system's narrow text.
    const std::string path = platform::codepage::fileNameFromUtf16(platform::com::bstrView(value.bstrVal));
    // Set before GetTables loads the rows. The whole provider string must equal the constant; one
    // that merely contains it does not switch this on.
    SetDefinitionsAsWritten(ProviderString(*properties.get()) == kDefinitionsAsWritten);
    mModified = false;
    const int result = mSigbaseManager.OpenDatabase(path.c_str(), &mDbName, 0);
    // A success code other than S_OK is passed on, and openRowset reports it when the rowset has
    // no warning of its own.
    if (result == 0)
        return GetTables(mDbName, mSigbaseManager);
    // Keeps IsDatabaseOpen false after a failed open, so that the next OpenRowset or save tries
    // again.
    mDbName = nullptr;
    if (result >= 1 && result <= 13) {
        AddProviderErrorRecord(__FILE__, __LINE__, "mSigbaseManager.OpenDatabase(...)",
            ISigbaseManagerSupport::iid, E_FAIL, static_cast<std::uint32_t>(result),
            { ErrorParameter(path) });
        if (const char* text = mSigbaseManager.GetInfoStringLastDBError())
            platform::ui::messageBox(text, {}, platform::ui::MB_OK);
        return E_FAIL;
    }
    // A library code of 14, for example, becomes -14; its sign bit is set, so callers testing with
    // FAILED see a failure.
    return -result;
}

HRESULT VSigbaseSession::GetDataSource(REFIID iid, IUnknown** dataSource)
{
    if (!dataSource)
        return E_INVALIDARG;
    *dataSource = nullptr;
    // A session that opens its own database comes through here, so SetSite must have been called
    // before the first OpenRowset or save.
    if (!mSite)
        return E_FAIL;
    return mSite->QueryInterface(iid, reinterpret_cast<void**>(dataSource));
}

HRESULT VSigbaseSession::OpenRowset(IUnknown* outer, DBID* tableId, DBID* indexId, REFIID iid, ULONG setCount,
    DBPROPSET sets[], IUnknown** rowset)
{
    return GuardedCall([&] { return openRowset(outer, tableId, indexId, iid, setCount, sets, rowset); });
}

HRESULT VSigbaseSession::openRowset(IUnknown* outer, DBID* tableId, DBID* indexId, REFIID iid, ULONG setCount,
    DBPROPSET sets[], IUnknown** rowset)
{
    // Cleared ahead of the first return, so that a caller never finds an old pointer after a
    // failure.
    if (rowset)
        *rowset = nullptr;
    if (!tableId)
        return E_INVALIDARG;
    // Only these three kinds keep a string pointer in uName. The other kinds use the union for a
    // number, which must not be read as a pointer.
    const bool named = tableId->eKind == DBKIND_NAME || tableId->eKind == DBKIND_GUID_NAME
        || tableId->eKind == DBKIND_PGUID_NAME;
    const char16_t* name = named ? tableId->uName.pwszName : nullptr;
    if (!name)
        return E_FAIL;
    // Tested before the database is opened, so a retired name triggers no load. An unknown name is
    // found only after the load, and a failure to open is then reported first.
    if (IsRetiredTableName(name))
        return DB_E_NOTABLE;

    HRESULT opened = S_OK;
    if (!mDbName) {
        // The session is its own IGetDataSource. The result is kept because a load can succeed
        // with a warning.
        opened = OpenDatabase(this);
        if (FAILED(opened))
            return opened;
    }
    for (VSigbaseTableId table : kOpenOrder) {
        if (!IsTableName(name, table))
            continue;
        // The first matching table settles the call; a failure to create its rowset does not lead
        // on to the next table.
        const HRESULT hr
            = CreateTableRowset(table, outer, identity(), tableId, indexId, iid, setCount, sets, rowset);
        if (FAILED(hr))
            return hr;
        // The rowset's own warning, else the load's.
        return hr != S_OK ? hr : opened;
    }
    AddProviderErrorRecord(__FILE__, __LINE__, "OpenRowset", IOpenRowset::iid, DB_E_NOTABLE, 15,
        { ErrorParameter(platform::com::Utf8FromUtf16(name)) });
    return DB_E_NOTABLE;
}

HRESULT VSigbaseSession::GetProperties(
    ULONG idSetCount, const DBPROPIDSET idSets[], ULONG* setCount, DBPROPSET** sets)
{
    return GuardedCall([&] {
        return mProperties->GetProperties(
            idSetCount, idSets, setCount, sets, [](const GUID& set) { return set == DBPROPSET_SESSION; });
    });
}

HRESULT VSigbaseSession::SetProperties(ULONG setCount, DBPROPSET sets[])
{
    return GuardedCall([&] {
        return mProperties->SetProperties(
            setCount, sets, [](const GUID& set) { return set == DBPROPSET_SESSION; },
            [](const GUID&) { return true; });
    });
}

// Attaches the session to a data source, or detaches it when site is null. A site without
// IInternalConnection is kept too, just not counted.
HRESULT VSigbaseSession::SetSite(IUnknown* site)
{
    // The new site is counted before the old one is released. Setting the same site twice
    // therefore goes from one to two and back, and the count never touches zero in between.
    ComPtr<IInternalConnection> connection;
    if (site && SUCCEEDED(site->QueryInterface(IInternalConnection::iid, connection.putVoid())))
        connection->AddConnection();
    if (mSite) {
        ComPtr<IInternalConnection> previous;
        if (SUCCEEDED(mSite->QueryInterface(IInternalConnection::iid, previous.putVoid())))
            previous->ReleaseConnection();
    }
    mSite = site;
    return S_OK;
}

HRESULT VSigbaseSession::GetSite(REFIID iid, void** site)
{
    if (!site)
        return E_INVALIDARG;
    *site = nullptr;
    if (!mSite)
        return E_FAIL;
    return mSite->QueryInterface(iid, site);
}

HRESULT VSigbaseSession::GetRowset(IUnknown* outer, platform::com::REFGUID schema, ULONG restrictionCount,
    const VARIANT restrictions[], REFIID iid, ULONG setCount, DBPROPSET sets[], IUnknown** rowset)
{
    return CreateSchemaRowset(
        identity(), outer, schema, restrictionCount, restrictions, iid, setCount, sets, rowset);
}

HRESULT VSigbaseSession::GetSchemas(ULONG* count, platform::com::GUID** schemas, ULONG** restrictionSupport)
{
    return GetSupportedSchemas(count, schemas, restrictionSupport);
}

HRESULT VSigbaseSession::CreateCommand(IUnknown* outer, REFIID iid, IUnknown** command)
{
    if (!command)
        return E_INVALIDARG;
    *command = nullptr;
    // By COM's aggregation rule an outer object may ask only for IUnknown at creation, since it
    // needs the inner object's own unknown.
    if (outer && iid != IID_IUnknown)
        return DB_E_NOAGGREGATION;
    return GuardedCall([&] {
        Object<VSigbaseCommand>* created = nullptr;
        HRESULT hr = Object<VSigbaseCommand>::CreateHeld(outer, &created);
        if (FAILED(hr))
            return hr;
        // Gives the command its way back to this session, before the caller can get hold of it.
        created->SetSite(identity());
        // The inner query answers for the command itself even when an outer object is present. The
        // InnerRelease after it drops the creation reference: on success the caller's reference
        // keeps the command alive, on failure the command goes away.
        hr = created->InnerQueryInterface(iid, reinterpret_cast<void**>(command));
        created->InnerRelease();
        return hr;
    });
}

HRESULT VSigbaseSession::InterfaceSupportsErrorInfo(REFIID iid)
{
    return (iid == IOpenRowset::iid || iid == IDBSchemaRowset::iid) ? S_OK : S_FALSE;
}

HRESULT VSigbaseSession::Commit(BOOL retaining, DWORD, DWORD)
{
    if (mTransaction != 1)
        return XACT_E_NOTRANSACTION;
    const HRESULT written = static_cast<ISigbaseManagerSupportEx*>(this)->WriteDatabase();
    // Ended before the result is looked at, so a failed or declined save ends the transaction too.
    // The tables keep their changes and mModified stays set, so WriteDatabase can still be called
    // afterwards.
    mTransaction = 0;
    if (written != S_OK) {
        TraceCallError(__FILE__, __LINE__, "WriteDatabase()", written);
        return E_UNEXPECTED;
    }
    // The file is already written at this point. XACT_E_CANTRETAIN only tells the caller that no
    // new transaction follows this one.
    return retaining ? XACT_E_CANTRETAIN : S_OK;
}

HRESULT VSigbaseSession::Abort(BOID*, BOOL retaining, BOOL)
{
    if (mTransaction != 1)
        return XACT_E_NOTRANSACTION;
    const HRESULT reloaded = GuardedCall([&] {
        if (!mDbName)
            return S_OK;
        // The result of the re-read does not matter: the tables follow the library's database.
        (void)mSigbaseManager.ReopenDatabase(mDbName);
        // The old rows have to go before GetTables fills the tables from the reopened database.
        ClearTables();
        mModified = false;
        // Goes back with the reload: from here signalsIntoNewMessage depends again on whether the
        // load found the message in the file.
        mWroteIndependentMessage = false;
        return GetTables(mDbName, mSigbaseManager);
    });
    // A failed reload is only traced. The transaction ends in either case, and the result depends
    // on retaining alone.
    if (FAILED(reloaded))
        TraceCallError(__FILE__, __LINE__, "GetTables( mDbName, mSigbaseManager )", reloaded);
    mTransaction = 0;
    return retaining ? XACT_E_CANTRETAIN : S_OK;
}

HRESULT VSigbaseSession::GetTransactionInfo(XACTTRANSINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    if (mTransaction != 1)
        return XACT_E_NOTRANSACTION;
    info->isoLevel = ISOLATIONLEVEL_UNSPECIFIED;
    info->isoFlags = 0;
    info->grfTCSupported = 0;
    info->grfRMSupported = 0;
    info->grfTCSupportedRetaining = 0;
    info->grfRMSupportedRetaining = 0;
    return S_OK;
}

// Hands out no options object, whatever SetOptions has stored.
HRESULT VSigbaseSession::GetOptionsObject(ITransactionOptions** options)
{
    if (options)
        *options = nullptr;
    return E_UNEXPECTED;
}

// Sets the flag and nothing else: no copy of the tables is made, which is why Abort has to read
// the file. The isolation level, flags and options are ignored, and the reported level is 1
// because a second transaction is refused.
HRESULT VSigbaseSession::StartTransaction(ISOLEVEL, ULONG, ITransactionOptions*, ULONG* transactionLevel)
{
    if (mTransaction == 1)
        return XACT_E_XTIONEXISTS;
    mTransaction = 1;
    if (transactionLevel)
        *transactionLevel = 1;
    return S_OK;
}

// Stored for GetOptions only; StartTransaction, Commit and Abort do not look at the values.
HRESULT VSigbaseSession::SetOptions(XACTOPT* options)
{
    if (!options)
        return E_INVALIDARG;
    mTransactionOptions = *options;
    return S_OK;
}

HRESULT VSigbaseSession::GetOptions(XACTOPT* options)
{
    if (!options)
        return E_INVALIDARG;
    *options = mTransactionOptions;
    return S_OK;
}

HRESULT VSigbaseSession::WriteErrorResult(std::int32_t code)
{
    // Only the low 16 bits of the code are kept, so it cannot disturb the severity and facility
    // bits: 7 gives 0x80040007, and -1 gives 0x8004FFFF.
    return platform::com::hresult(0x80040000u | (static_cast<std::uint32_t>(code) & 0xFFFFu));
}

HRESULT VSigbaseSession::WriteDatabase()
{
    return GuardedCall([&] { return save(nullptr); });
}

HRESULT VSigbaseSession::WriteDatabaseAs(const char* dbPath)
{
    if (!dbPath)
        return E_INVALIDARG;
    return GuardedCall([&] { return save(dbPath); });
}

std::vector<std::string> VSigbaseSession::signalsIntoNewMessage()
{
    // The message is not new when the file held it at the load or an earlier save wrote it. This
    // return comes before the settings are loaded.
    if (mWroteIndependentMessage || Emulation().LoadedIndependentMessage())
        return {};
    // The settings this save will use decide whether the rebuild makes the message.
    LoadSettingsForSave(GetProfilePath());
    if (!IsExportUnmappedSignals())
        return {};
    return Emulation().UnmappedSignalNames();
}

bool VSigbaseSession::extendedMultiplexingLost()
{
    // Each answer but 1 counts as not used, and the settings then stay as they are.
    if (mSigbaseManager.IsNewFeatureUsed(1, mDbName) != 1)
        return false;
    // The settings this save will use decide whether the library writes the extended multiplexing.
    LoadSettingsForSave(GetProfilePath());
    // One of the three is enough. save hands the negation of the two flags to
    // WriteExtendedMultiplexing, so the question and the write agree. Outside an export
    // LoadSettingsForSave turns both flags off, and the library's answer alone decides.
    return !mSigbaseManager.IsSavingOfNewFeaturePossible(1) || IsRemoveExtMultiplexingInfo()
        || IsCompatibleDbcFormat();
}

HRESULT VSigbaseSession::save(const char* newPath)
{
    if (!mDbName) {
        const HRESULT opened = OpenDatabase(this);
        if (FAILED(opened))
            return opened;
    }
    // Copied into target, so that the path does not depend on the manager's string while the
    // records are cleared and rebuilt.
    const char* current = newPath ? newPath : mSigbaseManager.GetDatabasePath(mDbName);
    const std::string target = current ? current : "";
    // Only the last path written is remembered, and only after a success: saving in turn to a.dbc
    // and b.dbc brings the box up each time, while a repeated save to a.dbc does not. The
    // comparison ignores case, and the loss is worked out only for a differing path.
    if (strcasecmp(target.c_str(), mLastWrittenPath.c_str()) != 0 && extendedMultiplexingLost()) {
        if (newPath) {
            platform::ui::messageBox(kMultiplexingNote,
                GetProviderText(15, UseGermanTexts(GetSharedIniPath())),
                platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        } else if (platform::ui::messageBox(kMultiplexingQuestion, "Warning", platform::ui::MB_YESNO)
            != platform::ui::IDYES) {
            return platform::com::E_ABORT;
        }
    }

    // A save over the file asks; a copy elsewhere (Save As, a backup) writes what the file's save would.
    const std::vector<std::string> unmapped = signalsIntoNewMessage();
    // The list is also fetched for a new path, although nothing is asked then, because the end of
    // save needs it to know whether the message was written.
    if (!newPath && !unmapped.empty()) {
        const std::string message
            = IndependentSignalsName(mSigbaseManager.GetPlaceholderWords(mDbName).MessageWord());
        if (platform::ui::messageBox(UnmappedSignalsQuestion(unmapped, message), "Warning",
                platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING)
            != platform::ui::IDYES)
            return platform::com::E_ABORT;
    }

    // Every question stands above this line, since from here the library's records are replaced.
    // The tables hold the data meanwhile, so after a failure a later save can clear and rebuild
    // again.
    mSigbaseManager.ClearDatabase(nullptr);
    const HRESULT rebuilt = SetTables(mDbName, mSigbaseManager);
    if (FAILED(rebuilt)) {
        // The typed null selects the overload that takes DISPPARAMS instead of a parameter list.
        AddProviderErrorRecord(__FILE__, __LINE__, "VSigbaseManagerSupportExImpl::WriteDatabase",
            platform::com::IID_NULL, E_FAIL, 22, static_cast<const platform::com::DISPPARAMS*>(nullptr));
        return rebuilt;
    }
    // Has to follow the rebuild and precede the write. Either flag alone is enough to leave the
    // extended multiplexing out.
    mSigbaseManager.WriteExtendedMultiplexing(
        mDbName, !IsRemoveExtMultiplexingInfo() && !IsCompatibleDbcFormat());
    // The compatible format is written from the records, never as the file was read.
    if (IsCompatibleDbcFormat())
        mSigbaseManager.ForgetSourceText(mDbName);
    const SigbaseError code = newPath ? mSigbaseManager.WriteDatabase(mDbName, newPath)
                                      : mSigbaseManager.WriteDatabase(nullptr, nullptr);
    // The record carries the raw code while the caller gets it folded into an HRESULT. The
    // modified flag and mLastWrittenPath stay as they were, so the next save to this path can ask
    // again.
    if (code != kSigbaseOk) {
        AddProviderErrorRecord(__FILE__, __LINE__, "VSigbaseManagerSupportExImpl::WriteDatabase",
            platform::com::IID_NULL, E_FAIL, static_cast<std::uint32_t>(code), { ErrorParameter(mDbName) });
        WriteErrorReport(code, GetSharedIniPath());
        return WriteErrorResult(code);
    }
    SetModified(false);
    // Once true it stays true through later saves, so the question about the signals is not
    // repeated; Abort resets it.
    mWroteIndependentMessage = mWroteIndependentMessage || !unmapped.empty();
    // Asked again after the write, because a save to a new path changes the database's file.
    // target stands in when the manager has no path.
    const char* written = mSigbaseManager.GetDatabasePath(mDbName);
    mLastWrittenPath = written ? written : target;
    return S_OK;
}

} // namespace provider
