/*
 * Turns file names into OLE DB provider descriptions and loads, saves, empties and searches one
 * signal database. A description holds a class id and a data source name. Open creates the data
 * source from it, and Open and OpenWithDataSource both end in Connect, which opens the session,
 * checks the tables, has RetrieveTables read them and works out the multiplexing flags. Disconnect
 * empties the lists and keeps a description from which the next Connect recreates the data source.
 * The Find and Get methods answer from the lists made in the constructor, while FindAttributeValue
 * can use an index that lives as long as a scope object on the same thread.
 */
#include "editor/data/database.h"

#include "platform/codepage/codepage.h"
#include "editor/database/attribute_value_index.h"
#include "editor/database/internal/key_groups.h"
#include "editor/database/internal/pending_receptions.h"
#include "editor/database/internal/source_name.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/db_info_ad.h"
#include "editor/database/save_interfaces.h"
#include "editor/database/internal/version_rowset.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/com_error.h"
#include "platform/com/errorinfo.h"
#include "platform/ui/ui.h"

#include "provider/sigbase_ids.h"
#include "editor/shell/wait_cursor.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>
#include <strings.h>

namespace editor {

using namespace platform::oledb;
using platform::com::HRESULT;

namespace {


// One row of the provider table. The functions below search the rows from the top and stop at the
// first match, so row order decides when a type occurs twice.
struct DataSourceType
{
    int type;
    const char* extension;
    const char16_t* progId;
};

// Type 2 has two rows with the same ProgID. A search by type finds the .zod row first, so
// DefaultExtensionOfKind(2) gives ".zod" and not ".mdb"; swapping the rows would change that.
const DataSourceType kDataSourceTypes[] = {
    { 1, ".dbc", u"SigbasePrv.Sigbase" },
    { 2, ".zod", u"Microsoft.Jet.OLEDB.4.0" },
    { 2, ".mdb", u"Microsoft.Jet.OLEDB.4.0" },
    { 3, ".xml", u"SigbasePrv_FIBEX_XML_Pelm.Sigbase" },
    { 4, ".dbf", u"SigbasePrv_DBF.Sigbase" },
};

/// Raises the COM error of a failed write, with the error information the object left.
[[noreturn]] void ThrowWriteError(HRESULT hr)
{
    // GetErrorInfo takes the error object from the thread and hands its reference to this
    // function, which must release it. The pointer stays null when no error object was set, hence
    // the test before Release.
    platform::com::IErrorInfo* info = nullptr;
    platform::com::GetErrorInfo(0, &info);
    platform::com::ComError error(hr, info);
    if (info)
        info->Release();
    throw error;
}

// The lists made with keyed set to true are the ones searched by Find with a single key. The
// relation lists are made without it and are searched by FindByKeys or walked.
template <typename Ad> std::unique_ptr<VSgbDataAdList<Ad>> MakeList(bool keyed = false)
{
    return std::make_unique<VSgbDataAdList<Ad>>(keyed);
}

// The vector is a snapshot of pointers: later additions to or removals from the list do not show
// in it, and it takes no reference on the objects.
template <typename Ad> std::vector<Ad*> ToVector(const VSgbDataAdList<Ad>& list)
{
    return { list.begin(), list.end() };
}

// Appends and never clears, so the results of several lists can be gathered in one vector.
template <typename Ad> void Collect(const VSgbDataAdList<Ad>& list, std::vector<VDataAdRoot*>& out)
{
    for (Ad* ad : list)
        out.push_back(ad);
}

} // namespace

// The dot belongs to the extension and case does not matter: ".DBC" gives 1, while "dbc" without
// the dot gives 0, the answer for an unknown extension.
int DataSourceTypeOfExtension(const std::string& extension)
{
    for (const DataSourceType& t : kDataSourceTypes)
        if (strcasecmp(extension.c_str(), t.extension) == 0)
            return t.type;
    return 0;
}

// An unknown type gives an empty string instead of null, so the result can be passed on without a
// null test.
const char16_t* DataSourceProgId(int type)
{
    for (const DataSourceType& t : kDataSourceTypes)
        if (t.type == type)
            return t.progId;
    return u"";
}

// Shows no message and does not fail: an extension that is not in the table gives a zero class id,
// but the name is filled in all the same. InitFromFilePath differs, as it falls back to kind 2 and
// warns.
VSgbDataSourceDesc DescribeDataSource(const std::string& path)
{
    VSgbDataSourceDesc desc;
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("/\\");
    // A dot counts as the start of an extension when it comes after the last separator. In
    // "data.v1/net" the dot belongs to the directory, so the extension is empty and the type
    // becomes 0.
    const std::string extension
        = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot);
    const int type = DataSourceTypeOfExtension(extension);
    // A provider that is not registered leaves the class all zero.
    if (type == 0 || FAILED(platform::com::CLSIDFromProgID(DataSourceProgId(type), &desc.clsid)))
        desc.clsid = platform::com::CLSID {};
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::codepage::fileNameToUtf16(path)));
    return desc;
}

int ProviderKindFromExtension(const std::string& extension)
{
    return DataSourceTypeOfExtension(extension);
}

// Resolves the ProgID of each row through the registry until one gives the wanted class id. The
// SUCCEEDED test matters: without it a zero class id would match the first provider that is not
// registered, since the local starts out as zero.
int ProviderKindFromClsid(const platform::com::CLSID& clsid)
{
    for (const DataSourceType& t : kDataSourceTypes) {
        platform::com::CLSID registered {};
        if (SUCCEEDED(platform::com::CLSIDFromProgID(t.progId, &registered)) && registered == clsid)
            return t.type;
    }
    return 0;
}

// Gives the extension with its dot, from the first row of that kind, or an empty string for an
// unknown kind.
std::string DefaultExtensionOfKind(int kind)
{
    for (const DataSourceType& t : kDataSourceTypes)
        if (t.type == kind)
            return t.extension;
    return std::string();
}

namespace {

constexpr char kDescSource[] = "Database\\SgbDataSourceDesc";

// Blocks in a message box first and writes the debug text after the user has closed it. The line
// argument is a fixed number chosen by each caller, which tells the warnings apart in the output.
void WarnDataSource(const std::string& text, int line)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    OutputDebugText(FormatMessageText(VResString(33152).str(), { kDescSource, line, 0 }));
}

// Keeps the dot and looks at the last one in the file name: "net.v2.dbc" gives ".dbc", and
// "data.v1/net" gives an empty string.
std::string ExtensionOfDataSourcePath(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot);
}

} // namespace

// Fills both fields from a path. The name is stored before the provider is looked up, so it is set
// even when the result is false; true means that the provider's class id was found.
bool VSgbDataSourceDesc::InitFromFilePath(const std::string& path)
{
    int kind = ProviderKindFromExtension(ExtensionOfDataSourcePath(path));
    // Each kind other than 1, 3 and 4 becomes 2, including the 0 of an unknown extension.
    // "net.txt" is therefore opened with the provider of the .mdb files and does not reach the
    // unknown kind warning in SetProviderKind.
    if (kind != 1 && kind != 3 && kind != 4)
        kind = 2;
    dataSourceName = platform::com::Variant(std::u16string_view(platform::codepage::fileNameToUtf16(path)));
    return SetProviderKind(kind);
}

// Replaces the class id and leaves the name alone. Both failures, a kind without a row and a
// provider that is not registered, show a warning before false is returned, so callers need not
// report them again.
bool VSgbDataSourceDesc::SetProviderKind(int kind)
{
    const DataSourceType* row = nullptr;
    for (const DataSourceType& t : kDataSourceTypes)
        if (t.type == kind) {
            // The first row of the kind is enough, because rows of the same type share their
            // ProgID. Its extension also goes into the warning text below.
            row = &t;
            break;
        }
    if (!row) {
        WarnDataSource(VResString(33251).str(), 120);
        return false;
    }
    // A failed lookup is turned into the zero class id, so the one test below covers it and also
    // leaves the object with a defined value.
    if (FAILED(platform::com::CLSIDFromProgID(row->progId, &clsid)))
        clsid = platform::com::CLSID {};
    if (clsid != platform::com::CLSID {})
        return true;
    // Adding 1 steps over the dot, so ".dbc" becomes "DBC" in the message.
    std::string name = row->extension + 1;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WarnDataSource(VResString(33250, name).str(), 130);
    return false;
}

// Restores a description from the profile section named after the path, for example "MRU_net.dbc".
// No stored provider is a normal case and returns false silently; a stored provider that cannot be
// resolved returns false with a warning. The name is left as it was in both cases.
bool VSgbDataSourceDesc::ReadFromProfile(const std::string& path)
{
    const std::string section = "MRU_" + path;
    std::string progId;
    GetSgbProfile().GetProfileString(progId, section.c_str(), "Provider_ProgID", std::string());
    if (progId.empty())
        return false;
    if (FAILED(platform::com::CLSIDFromProgID(platform::com::Utf16FromUtf8(progId).c_str(), &clsid))) {
        WarnDataSource(VResString(33252, progId).str(), 140);
        return false;
    }
    std::string name;
    GetSgbProfile().GetProfileString(name, section.c_str(), "DataSourceName", std::string());
    dataSourceName = platform::com::Variant(std::u16string_view(platform::codepage::fileNameToUtf16(name)));
    return true;
}

// Takes the file name without directory and last extension: "dir/net.v2.dbc" gives "net.v2".
// Connect passes the result to the session when it reads the table names.
std::string DatabaseNameOfPath(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A dot in first place is part of the name, so ".dbc" stays ".dbc" instead of becoming empty.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

namespace {
// Counts the databases made in this process. It is raised before use, so the first database gets
// serial 1, and being atomic it gives different numbers to databases made on different threads.
std::atomic<std::uint64_t> gDatabaseSerials { 0 };
} // namespace

// Makes all lists empty at once, so the other methods can use them without null tests; Close
// empties them but keeps the list objects. The session object exists from here on too, though it
// is not open yet. The root objects are made separately by CreateRoots.
VSgbDatabase::VSgbDatabase()
    : mSerial(++gDatabaseSerials)
    , mSigbaseSession(std::make_unique<VSgbSession>())
    , mVehicles(MakeList<VVehicleAd>(true))
    , mVehicleNetworks(MakeList<VVehicleNetworkAd>())
    , mVehicleControlUnits(MakeList<VVehicleControlUnitAd>())
    , mNetworks(MakeList<VNetworkAd>(true))
    , mControlUnits(MakeList<VControlUnitAd>(true))
    , mControlUnitEnvVars(MakeList<VControlUnitEnvVarAd>())
    , mControlUnitNodes(MakeList<VControlUnitNodeAd>())
    , mNodes(MakeList<VNodeAd>(true))
    , mNodeTxSigs(MakeList<VNodeTxSigAd>())
    , mNodeRxSigs(MakeList<VNodeRxSigAd>())
    , mMessages(MakeList<VMessageAd>(true))
    , mSignals(MakeList<VSignalAd>(true))
    , mNetworkNodes(MakeList<VNetworkNodeAd>())
    , mNodeRxSignals(MakeList<VNodeRxSignalAd>())
    , mNodeRxSignalSubObjList(MakeList<VNodeRxSignalAd>())
    , mVirtNodeRxSignals(MakeList<VVirtNodeRxSignalAd>())
    , mNodeTxMsgs(MakeList<VNodeTxMsgAd>())
    , mMessageSignals(MakeList<VMessageSignalAd>())
    , mVirtMessageSignals(MakeList<VVirtMessageSignalAd>())
    , mAttrDefs(MakeList<VAttrDefAd>(true))
    , mAttrVals(MakeList<VAttrValAd>())
    , mEnvVars(MakeList<VEnvVarAd>(true))
    , mValueTables(MakeList<VValueTableAd>(true))
    , mValueDescriptions(MakeList<VValueDescriptionAd>())
    , mObjectValueTables(MakeList<VObjectValueTableAd>())
    , mLookups(std::make_unique<lookup::DatabaseLookups>())
    , mControlUnitGroups(MakeList<VControlUnitGroupAd>(true))
    , mControlUnitGroupControlUnits(MakeList<VControlUnitGroupControlUnitAd>())
    , mVehicleControlUnitGroups(MakeList<VVehicleControlUnitGroupAd>())
    , mNodeGroups(MakeList<VNodeGroupAd>(true))
    , mNodeGroupNodes(MakeList<VNodeGroupNodeAd>())
    , mNetworkNodeGroups(MakeList<VNetworkNodeGroupAd>())
    , mSignalGroups(MakeList<VSignalGroupAd>(true))
    , mSignalGroupSignals(MakeList<VSignalGroupSignalAd>())
    , mMessageSignalGroups(MakeList<VMessageSignalGroupAd>())
    , mSignalGroupSignalGroups(MakeList<VSignalGroupSignalGroupAd>())
    , mDbInfos(MakeList<VDbInfoAd>())
    , mSignalSubsignals(MakeList<VSignalSubsignalAd>())
    , mGatewaySignals(MakeList<VGatewaySignalAd>())
    , mVTEntries(MakeList<VVTEntryAd>())
    , mMultiplexExtensions(MakeList<VMultiplexExtAd>())
{
}

// Close must run while the lists still exist, so it is called here, before the members are
// destroyed. The class name in front of the call states which Close runs: within a destructor a
// virtual call would not reach a derived class anyway.
VSgbDatabase::~VSgbDatabase()
{
    mPendingDataSourceDesc.reset();
    VSgbDatabase::Close();
    mDataSource.reset();
}

// Creates the data source for the description and goes on with Connect. A failed creation is
// reported through CheckOleDbResult, which answers true for an error, and gives result 276 without
// touching the session.
VValidationResultSet VSgbDatabase::Open(const VSgbDataSourceDesc& description, bool readOnly)
{
    const VARIANT& name = description.dataSourceName.v;
    // A name that is not a BSTR is treated as an empty path, because reading bstrVal from a
    // variant of another type would be invalid.
    const std::u16string path(
        name.vt == platform::com::VT_BSTR ? platform::com::bstrView(name.bstrVal) : std::u16string_view());
    // Error information left by an earlier call is dropped first, so that the check below cannot
    // report it as belonging to this one.
    consumer::ClearErrorInfo();
    mDataSource.reset();
    const HRESULT hr = consumer::CreateDataSource(description.clsid, path, mDataSource);
    if (CheckOleDbResult(hr, mDataSource.get(), IDBInitialize::iid, 0))
        return VValidationResultSet(VValidationResult(276));
    return Connect(readOnly);
}

// A null source has a meaning here: it keeps the description left by Disconnect, so Connect
// reopens the same file. With a source given, that description is dropped, since Connect would
// otherwise replace the source by one made from it.
VValidationResultSet VSgbDatabase::OpenWithDataSource(IDBInitialize* dataSource)
{
    if (dataSource != mDataSource.get())
        mDataSource = platform::com::ComPtr<IDBInitialize>(dataSource);
    // the caller's source is the one read, not the file a Disconnect kept the description of
    if (dataSource)
        mPendingDataSourceDesc.reset();
    return Connect(false);
}

// Releases the session and the data source but remembers which provider and file they were, so
// that a later Connect can open them again. The loaded objects are gone afterwards and have to be
// read again.
void VSgbDatabase::Disconnect()
{
    Close();
    mSigbaseSession->Close();
    if (mDataSource) {
        auto desc = std::make_unique<VSgbDataSourceDesc>();
        // The class id can be had from a provider that implements IPersist. With one that does
        // not, the description keeps the class id it was constructed with.
        platform::com::ComPtr<IPersist> persist;
        if (SUCCEEDED(mDataSource->QueryInterface(IPersist::iid, persist.putVoid())))
            persist->GetClassID(&desc->clsid);
        consumer::GetDataSourceProperty(
            mDataSource.get(), DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME, desc->dataSourceName);
        desc->second = desc->dataSourceName;
        mPendingDataSourceDesc = std::move(desc);
    } else if (!mPendingDataSourceDesc) {
        // Without a data source (a second Disconnect) the description kept before still names the file.
        mPendingDataSourceDesc = std::make_unique<VSgbDataSourceDesc>();
    }
    // Comes after the class id and name have been read, because both are asked from the data
    // source itself.
    mDataSource.reset();
    mTablesRetrievedOk = false;
}

// The common path of all opening: recreate the data source if a description is pending, open the
// session, check the tables, read them, then derive the flags. A failing session or table check
// returns 276 before any table is read.
VValidationResultSet VSgbDatabase::Connect(bool readOnly)
{
    if (mPendingDataSourceDesc) {
        const VARIANT& name = mPendingDataSourceDesc->dataSourceName.v;
        const std::u16string path(
            name.vt == platform::com::VT_BSTR ? platform::com::bstrView(name.bstrVal) : std::u16string_view());
        mDataSource.reset();
        const HRESULT hres = consumer::CreateDataSource(mPendingDataSourceDesc->clsid, path, mDataSource);
        // The description serves one attempt: it is dropped whether or not the creation succeeded,
        // so the next Connect uses the data source held then.
        mPendingDataSourceDesc.reset();
        SgbAssert(SUCCEEDED(hres), "SUCCEEDED(hres)", kDatabaseSource, __LINE__);
    }
    if (!mSigbaseSession->Open(mDataSource.get(), readOnly))
        return VValidationResultSet(VValidationResult(276));
    {
        // The interface is asked for just to learn whether it exists; the pointer is released at
        // the end of the block. Save and SaveAs read the flag and do nothing when it is false.
        platform::com::ComPtr<ISigbaseManagerSupport> save;
        mProviderCanSave = SUCCEEDED(mSigbaseSession->GetSessionInterface()->QueryInterface(
            ISigbaseManagerSupport::iid, save.putVoid()));
    }
    mSigbaseSession->ReadTableNames(DatabaseNameOfPath(GetName()));
    if (!mSigbaseSession->CheckTables())
        return VValidationResultSet(VValidationResult(276));

    // Has to come before the flags below, which are worked out from the extension and message
    // lists.
    VValidationResultSet result = RetrieveTables();

    mHasExtMultiplexingData = false;
    for (VMultiplexExtAd* ext : *mMultiplexExtensions) {
        std::vector<VValueRange> ranges;
        ext->GetValueRanges(ranges);
        // One range with equal ends, such as 5 to 5, is ordinary multiplexing. A range such as 3
        // to 5, or two ranges on one extension, counts as extended.
        if (!mHasExtMultiplexingData
            && (ranges.size() > 1 || (ranges.size() == 1 && ranges[0].first != ranges[0].second)))
            mHasExtMultiplexingData = true;
        // The limit itself is still allowed: 32767 (0x7FFF) leaves the flag alone and 32768 sets
        // it. Either end of a range can do so.
        if (!mHasLargeMultiplexorValues)
            for (const VValueRange& r : ranges)
                if (r.first > 0x7FFF || r.second > 0x7FFF)
                    mHasLargeMultiplexorValues = true;
        // Within this loop the flags can go from false to true but not back, so nothing is left to
        // find once both are set.
        if (mHasExtMultiplexingData && mHasLargeMultiplexorValues)
            break;
    }
    // Extended multiplexing can also show without such an extension: a message with two or more
    // multiplexor signals needs it. The messages are searched only if the ranges have not settled
    // the question.
    if (!mHasExtMultiplexingData)
        for (VMessageAd* message : *mMessages) {
            int multiplexors = 0;
            for (VMessageSignalAd* ms : message->GetMessageSignals())
                if (ms->IsMultiplexor())
                    ++multiplexors;
            if (multiplexors > 1) {
                mHasExtMultiplexingData = true;
                break;
            }
        }
    // Result type 0 counts as a complete read. With another type the objects read so far stay in
    // the lists and the caller gets the result to judge.
    mTablesRetrievedOk = result.Type() == 0;
    SetSpecialProtocolFlag();
    // Comes after all reading and flag setting, so that none of it leaves the new database marked
    // as changed.
    ClearChangeFlags();
    return result;
}

// Returns true without writing when the provider has no save support, so true does not prove that
// a file was written. Duplicate message ids, a missing session or a success code other than S_OK
// give false; a failed write throws a COM error.
bool VSgbDatabase::Save()
{
    if (!mProviderCanSave)
        return true;
    const VSgbWaitCursor wait;
    if (HasDuplicateMessageIds())
        return false;
    platform::oledb::IOpenRowset* session = mSigbaseSession->GetSessionInterface();
    if (!session)
        return false;
    platform::com::ComPtr<ISigbaseManagerSupportEx> ex;
    // The extended interface is tried first and the plain one is the fallback. Once the extended
    // one is found its result is final, and the plain one is not tried after it.
    if (SUCCEEDED(session->QueryInterface(ISigbaseManagerSupportEx::iid, ex.putVoid()))) {
        const HRESULT hr = ex->WriteDatabase();
        if (FAILED(hr))
            ThrowWriteError(hr);
        // Failures have been thrown by now, so this separates S_OK from other success codes such
        // as S_FALSE, which count as not saved.
        return hr == platform::com::S_OK;
    }
    platform::com::ComPtr<ISigbaseManagerSupport> plain;
    if (SUCCEEDED(session->QueryInterface(ISigbaseManagerSupport::iid, plain.putVoid()))) {
        const HRESULT hr = plain->WriteDatabase();
        if (FAILED(hr))
            ThrowWriteError(hr);
        return hr == platform::com::S_OK;
    }
    return false;
}

// Follows the rules of Save, with one difference: writing to another path needs the extended
// interface. A provider with just the plain one gets false here, although Save works with it.
bool VSgbDatabase::SaveAs(const std::string& path)
{
    if (!mProviderCanSave)
        return true;
    const VSgbWaitCursor wait;
    if (HasDuplicateMessageIds())
        return false;
    platform::oledb::IOpenRowset* session = mSigbaseSession->GetSessionInterface();
    platform::com::ComPtr<ISigbaseManagerSupportEx> ex;
    if (!session || FAILED(session->QueryInterface(ISigbaseManagerSupportEx::iid, ex.putVoid())))
        return false;
    const HRESULT hr = ex->WriteDatabaseAs(path.c_str());
    if (FAILED(hr))
        ThrowWriteError(hr);
    return hr == platform::com::S_OK;
}

// Empties the database in a fixed order, with relation objects before the objects they join. The
// lists, the session and the data source remain, so Disconnect and the destructor call this first
// and deal with those afterwards.
void VSgbDatabase::Close()
{
    // Receptions read but not made go without being made (no mapping has any then).
    const bool receptionsMade = !mPendingReceptions;
    DropPendingReceptions();
    // The receptions go first: their mappings' lists of them need no updating one by one.
    if (receptionsMade)
        for (VMessageSignalAd* ms : *mMessageSignals)
            ms->ClearRxSignals();
    mMessageSignalGroups->RemoveAllDataAd();
    mSignalGroupSignals->RemoveAllDataAd();
    mNodeRxSignals->RemoveAllDataAd();
    mNodeRxSignalSubObjList->RemoveAllDataAd();
    mNodeRxSigs->RemoveAllDataAd();
    mNodeTxSigs->RemoveAllDataAd();
    mNodeTxMsgs->RemoveAllDataAd();
    mVirtNodeRxSignals->RemoveAllDataAd();
    mVirtMessageSignals->RemoveAllDataAd();
    // The map holds one reference on each proxy, which is given back here. Clearing the map
    // directly afterwards keeps it from handing out proxies that may be gone.
    for (auto& [virt, proxy] : mMessageSignalProxies)
        proxy->Release();
    mMessageSignalProxies.clear();
    mGatewaySignals->RemoveAllDataAd();
    mVTEntries->RemoveAllDataAd();
    mMultiplexExtensions->RemoveAllDataAd();
    mMessageSignals->RemoveAllDataAd();
    mVehicleNetworks->RemoveAllDataAd();
    mVehicleControlUnits->RemoveAllDataAd();
    mNetworkNodes->RemoveAllDataAd();
    mControlUnitEnvVars->RemoveAllDataAd();
    mControlUnitNodes->RemoveAllDataAd();
    mObjectValueTables->RemoveAllDataAd();
    mControlUnitGroupControlUnits->RemoveAllDataAd();
    mVehicleControlUnitGroups->RemoveAllDataAd();
    mNodeGroupNodes->RemoveAllDataAd();
    mNetworkNodeGroups->RemoveAllDataAd();
    mSignalGroupSignalGroups->RemoveAllDataAd();
    mSignalSubsignals->RemoveAllDataAd();
    mDbInfos->RemoveAllDataAd();
    // From here on come the objects that relations point to. The mappings, for instance, give
    // access to their message and signal, so they were removed above before either of those.
    mVehicles->RemoveAllDataAd();
    mNetworks->RemoveAllDataAd();
    mControlUnits->RemoveAllDataAd();
    mSignals->RemoveAllDataAd();
    mMessages->RemoveAllDataAd();
    mNodes->RemoveAllDataAd();
    mEnvVars->RemoveAllDataAd();
    mValueDescriptions->RemoveAllDataAd();
    mValueTables->RemoveAllDataAd();
    mAttrVals->RemoveAllDataAd();
    mAttrDefs->RemoveAllDataAd();
    mControlUnitGroups->RemoveAllDataAd();
    mNodeGroups->RemoveAllDataAd();
    mSignalGroups->RemoveAllDataAd();
    // Without this reset LinkMultiplexExtensions would return at once after the next read and
    // leave the new extensions without links.
    mMultiplexExtLinked = false;
    ReleaseRoots();
}

// Gives the name the data source reports, converted from UTF-16 to the file name encoding. A
// failed query or a value that is not a string gives an empty name, so an empty result is the sign
// of an error.
std::string VSgbDatabase::GetName() const
{
    platform::com::Variant value;
    if (FAILED(consumer::GetDataSourceProperty(
            mDataSource.get(), DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME, value))
        || value.v.vt != platform::com::VT_BSTR)
        return std::string();
    return platform::codepage::fileNameFromUtf16(platform::com::bstrView(value.v.bstrVal));
}

// Makes the top object of each kind and holds one reference on it, which ReleaseRoots gives back.
// It must not run twice without ReleaseRoots in between, as each member has to be null beforehand.
void VSgbDatabase::CreateRoots()
{
    // The texts for the assertions are passed in because the lambda knows the member just as root,
    // and its line numbers are the same for each call. The text is what tells which root failed.
    auto make = [](VDataAdRoot*& root, VDataAdRoot* created, const char* empty, const char* made) {
        SgbAssert(root == nullptr, empty, kDatabaseSource, __LINE__);
        root = created;
        SgbAssert(root != nullptr, made, kDatabaseSource, __LINE__);
        root->AddRef();
    };
    make(mDatabaseRoot, new VDatabaseAd(*this), "mDatabaseRoot == 0", "mDatabaseRoot");
    make(mAttrDefsRoot, new VAttrDefsAd(*this), "mAttrDefsRoot == 0", "mAttrDefsRoot");
    make(mEnvVarsRoot, new VEnvVarsAd(*this), "mEnvVarsRoot == 0", "mEnvVarsRoot");
    make(mValueTablesRoot, new VValueTablesAd(*this), "mValueTablesRoot == 0", "mValueTablesRoot");
    make(mVehiclesRoot, new VVehiclesAd(*this), "mVehiclesRoot == 0", "mVehiclesRoot");
    make(mNetworksRoot, new VNetworksAd(*this), "mNetworksRoot == 0", "mNetworksRoot");
    make(mControlUnitsRoot, new VControlUnitsAd(*this), "mControlUnitsRoot == 0", "mControlUnitsRoot");
    make(mNodesRoot, new VNodesAd(*this), "mNodesRoot == 0", "mNodesRoot");
    make(mMessagesRoot, new VMessagesAd(*this), "mMessagesRoot == 0", "mMessagesRoot");
    make(mSignalsRoot, new VSignalsAd(*this), "mSignalsRoot == 0", "mSignalsRoot");
    make(mControlUnitGroupsRoot, new VControlUnitGroupsAd(*this), "mControlUnitGroupsRoot == 0",
        "mControlUnitGroupsRoot");
    make(mNodeGroupsRoot, new VNodeGroupsAd(*this), "mNodeGroupsRoot == 0", "mNodeGroupsRoot");
}

// Each member is set to null before its object is released, so code run by the release cannot find
// a dying root through it. A second call finds null everywhere and does nothing, which lets Close
// run repeatedly.
void VSgbDatabase::ReleaseRoots()
{
    for (VDataAdRoot** root : { &mNodeGroupsRoot, &mControlUnitGroupsRoot, &mSignalsRoot, &mMessagesRoot,
             &mControlUnitsRoot, &mNodesRoot, &mNetworksRoot, &mValueTablesRoot, &mVehiclesRoot, &mEnvVarsRoot,
             &mAttrDefsRoot, &mDatabaseRoot })
        if (VDataAdRoot* r = std::exchange(*root, nullptr))
            r->Release();
}

// True as soon as one root exists; it does not tell whether all of them do.
bool VSgbDatabase::HasRoots() const
{
    for (VDataAdRoot* root : { mNodeGroupsRoot, mControlUnitGroupsRoot, mSignalsRoot, mMessagesRoot,
             mControlUnitsRoot, mNodesRoot, mNetworksRoot, mValueTablesRoot, mVehiclesRoot, mEnvVarsRoot,
             mAttrDefsRoot, mDatabaseRoot })
        if (root)
            return true;
    return false;
}

// The root getters return a borrowed pointer, with no reference added for the caller. They require
// CreateRoots to have run, and after Close they assert again.
VDataAdRoot* VSgbDatabase::GetDatabaseRoot() const
{
    SgbAssert(mDatabaseRoot != nullptr, "mDatabaseRoot", kDatabaseSource, __LINE__);
    return mDatabaseRoot;
}
VDataAdRoot* VSgbDatabase::GetAttrDefsRoot() const
{
    SgbAssert(mAttrDefsRoot != nullptr, "mAttrDefsRoot", kDatabaseSource, __LINE__);
    return mAttrDefsRoot;
}
VDataAdRoot* VSgbDatabase::GetNetworksRoot() const
{
    SgbAssert(mNetworksRoot != nullptr, "mNetworksRoot", kDatabaseSource, __LINE__);
    return mNetworksRoot;
}
VDataAdRoot* VSgbDatabase::GetMessagesRoot() const
{
    SgbAssert(mMessagesRoot != nullptr, "mMessagesRoot", kDatabaseSource, __LINE__);
    return mMessagesRoot;
}
VDataAdRoot* VSgbDatabase::GetSignalsRoot() const
{
    SgbAssert(mSignalsRoot != nullptr, "mSignalsRoot", kDatabaseSource, __LINE__);
    return mSignalsRoot;
}
VDataAdRoot* VSgbDatabase::GetNodesRoot() const
{
    SgbAssert(mNodesRoot != nullptr, "mNodesRoot", kDatabaseSource, __LINE__);
    return mNodesRoot;
}

// Returns null if the table was not present. Otherwise it takes the first entry, so the list has
// to hold one whenever the flag is set.
VDbInfoAd* VSgbDatabase::GetDbInfoAd() const
{
    return mTablePresent[26] ? mDbInfos->front() : nullptr;
}

// Lookups.

VAttrDefAd* VSgbDatabase::FindAttrDefByKey(const VSgbKey& key) const { return mAttrDefs->Find(key); }
VControlUnitAd* VSgbDatabase::FindControlUnitByKey(const VSgbKey& key) const { return mControlUnits->Find(key); }
VControlUnitGroupAd* VSgbDatabase::FindControlUnitGroupByKey(const VSgbKey& key) const
{
    return mControlUnitGroups->Find(key);
}
VEnvVarAd* VSgbDatabase::FindEnvVarByKey(const VSgbKey& key) const { return mEnvVars->Find(key); }
VMessageAd* VSgbDatabase::FindMessageByKey(const VSgbKey& key) const { return mMessages->Find(key); }
VNetworkAd* VSgbDatabase::FindNetworkByKey(const VSgbKey& key) const { return mNetworks->Find(key); }
VNodeAd* VSgbDatabase::FindNodeByKey(const VSgbKey& key) const { return mNodes->Find(key); }
VNodeGroupAd* VSgbDatabase::FindNodeGroupByKey(const VSgbKey& key) const { return mNodeGroups->Find(key); }
VSignalAd* VSgbDatabase::FindSignalByKey(const VSgbKey& key) const { return mSignals->Find(key); }
VSignalGroupAd* VSgbDatabase::FindSignalGroupByKey(const VSgbKey& key) const { return mSignalGroups->Find(key); }
VVehicleAd* VSgbDatabase::FindVehicleByKey(const VSgbKey& key) const { return mVehicles->Find(key); }
VValueTableAd* VSgbDatabase::FindValueTable(const VSgbKey& key) const { return mValueTables->Find(key); }

// The type decides how many keys are looked at: type 10 (signal) uses key1, type 9 (message
// signal) uses two and type 7 uses all three. Keys beyond that are ignored. No match gives null,
// while a type without a case is an error.
VDataAdRoot* VSgbDatabase::FindObject(int type, const VSgbKey& key1, const VSgbKey& key2, const VSgbKey& key3) const
{
    switch (type) {
    case 0:
        return mVehicles->Find(key1);
    case 1:
        return mVehicleNetworks->FindByKeys(key1, key2);
    case 2:
        return mNetworks->Find(key1);
    case 3:
        return mNetworkNodes->FindByKeys(key1, key2);
    case 4:
        return mControlUnits->Find(key1);
    case 5:
        return mControlUnitNodes->FindByKeys(key1, key2);
    case 6:
        return mNodes->Find(key1);
    case 7:
        // The real reception wins; the virtual list is asked when there is none with these keys.
        // Type 9 works the same way.
        if (VDataAdRoot* real = mNodeRxSignals->FindByKeys(key1, key2, key3))
            return real;
        return mVirtNodeRxSignals->FindByKeys(key1, key2, key3);
    case 8:
        return mMessages->Find(key1);
    case 9:
        if (VDataAdRoot* real = mMessageSignals->FindByKeys(key1, key2))
            return real;
        return mVirtMessageSignals->FindByKeys(key1, key2);
    case 10:
        return mSignals->Find(key1);
    case 11:
        return mAttrDefs->Find(key1);
    case 13:
        return mVehicleControlUnits->FindByKeys(key1, key2);
    case 20:
        return mEnvVars->Find(key1);
    case 21:
        return mControlUnitEnvVars->FindByKeys(key1, key2);
    case 22:
        return mValueTables->Find(key1);
    case 33:
        return mNodeRxSigs->FindByKeys(key1, key2);
    case 34:
        return mNodeTxSigs->FindByKeys(key1, key2);
    case 35:
        return mNodeTxMsgs->FindByKeys(key1, key2);
    default:
        // No return statement follows, so AssertFailed must not come back to this function.
        AssertFailed("0", kDatabaseSource, __LINE__);
    }
}

// Meant for types found by one key. The missing keys are filled with NoKey, so for a relation type
// the search would run with an empty second key.
VDataAdRoot* VSgbDatabase::FindObjectByKey(int type, const VSgbKey& key) const
{
    return FindObject(type, key, NoKey(), NoKey());
}

// Appends to the given list without clearing it and returns that same list, so the call can be
// used inside an expression.
std::vector<VDataAdRoot*>& VSgbDatabase::CollectObjectsOfType(int type, std::vector<VDataAdRoot*>& list) const
{
    switch (type) {
    // Type -1 is accepted and adds nothing, unlike other numbers without a case, which end in the
    // assertion.
    case -1: break;
    case 0: Collect(*mVehicles, list); break;
    case 1: Collect(*mVehicleNetworks, list); break;
    case 2: Collect(*mNetworks, list); break;
    case 3: Collect(*mNetworkNodes, list); break;
    case 4: Collect(*mControlUnits, list); break;
    case 5: Collect(*mControlUnitNodes, list); break;
    case 6: Collect(*mNodes, list); break;
    // Takes the real receptions alone. FindObject also finds virtual ones for this type, so it can
    // return an object that is not collected here; type 9 differs in the same way.
    case 7: Collect(*mNodeRxSignals, list); break;
    case 8: Collect(*mMessages, list); break;
    case 9: Collect(*mMessageSignals, list); break;
    case 10: Collect(*mSignals, list); break;
    case 11: Collect(*mAttrDefs, list); break;
    case 12: Collect(*mAttrVals, list); break;
    case 13: Collect(*mVehicleControlUnits, list); break;
    case 14: Collect(*mNodeGroups, list); break;
    case 15: Collect(*mNodeGroupNodes, list); break;
    case 16: Collect(*mNetworkNodeGroups, list); break;
    case 17: Collect(*mSignalGroups, list); break;
    case 18: Collect(*mSignalGroupSignals, list); break;
    case 19: Collect(*mMessageSignalGroups, list); break;
    case 20: Collect(*mEnvVars, list); break;
    case 21: Collect(*mControlUnitEnvVars, list); break;
    case 22: Collect(*mValueTables, list); break;
    case 23: Collect(*mValueDescriptions, list); break;
    case 24: Collect(*mObjectValueTables, list); break;
    case 28: Collect(*mSignalGroupSignalGroups, list); break;
    case 29: Collect(*mControlUnitGroups, list); break;
    case 30: Collect(*mControlUnitGroupControlUnits, list); break;
    case 31: Collect(*mVehicleControlUnitGroups, list); break;
    case 33: Collect(*mNodeRxSigs, list); break;
    case 34: Collect(*mNodeTxSigs, list); break;
    case 35: Collect(*mNodeTxMsgs, list); break;
    case 36: Collect(*mDbInfos, list); break;
    case 39: Collect(*mSignalSubsignals, list); break;
    case 40: Collect(*mGatewaySignals, list); break;
    default: {
        // snprintf cuts the text to the size of the array and ends it with a zero, so a long
        // resource string cannot run over. The trace goes out before the assertion so that the
        // type number is on record.
        char trace[256];
        std::snprintf(trace, sizeof trace, VResString(33167).c_str(), type, "objectType", kDatabaseSource, __LINE__);
        OutputDebugText(trace);
        AssertFailed("0", kDatabaseSource, __LINE__);
    }
    }
    return list;
}

// The answers the adapters ask for.

std::vector<VAttrDefAd*> VSgbDatabase::CollectAttrDefsOfObjectType(int objectType) const
{
    std::vector<VAttrDefAd*> out;
    for (VAttrDefAd* def : *mAttrDefs)
        if (def->GetAttrObjectType() == objectType)
            out.push_back(def);
    return out;
}

// State of one open scope and a link in the chain from the innermost scope outwards. It stores
// plain pointers to values, which hold only as long as the version equals that of the value list;
// FindAttributeValue checks this before each use.
struct VAttributeValueIndexScope::Index
{
    const VSgbDatabase* database = nullptr;
    Index* outer = nullptr; // the scope opened before, perhaps over another database
    /// The value list's version when the index was made: a change meanwhile (a plug-in's event) drops it.
    std::uint64_t version = ~std::uint64_t(0);
    /// Per definition its values ordered by object key number, in chain order within one number (a
    /// flat list: a definition can have a value for every signal); made on first use.
    std::unordered_map<const VAttrDefAd*, std::vector<std::pair<DB_ID, VAttrValAd*>>> byDefinition;
};

namespace {

// Each thread has its own chain, so a scope speeds up lookups on the thread that opened it and
// needs no lock.
thread_local VAttributeValueIndexScope::Index* tActiveAttributeValueIndex = nullptr;

// Object and definition must match by id. An optional id counts only if the row has one: a row
// with optObjectId1 equal to 5 needs optId1.id to be 5, while a row without it accepts any optId1.
// The status of the keys passed in is not looked at.
bool MatchesAttributeValueKeys(const VAttrValAd& value, const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey& optId1,
    const VSgbKey& optId2)
{
    const VAttrVal& row = value.GetRow();
    return row.objectId.id == object.id && row.attributeDefinition.id == attrDef.id
        && (row.optObjectId1.status != DBSTATUS_S_OK || row.optObjectId1.id == optId1.id)
        && (row.optObjectId2.status != DBSTATUS_S_OK || row.optObjectId2.id == optId2.id);
}

} // namespace

// Puts a new, empty index in front of the chain. It costs almost nothing until the first lookup,
// which fills the part it needs.
VAttributeValueIndexScope::VAttributeValueIndexScope(const VSgbDatabase& database)
    : mIndex(new Index)
    , mOuter(tActiveAttributeValueIndex)
{
    mIndex->database = &database;
    mIndex->outer = mOuter;
    tActiveAttributeValueIndex = mIndex;
}

// Scopes must end in the reverse order of their opening and on the same thread, as with local
// variables. Otherwise the chain would lead to an index that has been deleted.
VAttributeValueIndexScope::~VAttributeValueIndexScope()
{
    // The chain is put back before the delete, so it does not point to freed memory at any moment.
    tActiveAttributeValueIndex = mOuter;
    delete mIndex;
}

// Returns the first matching value in the definition's own order, or null. With an open scope it
// uses a binary search, without one it walks all values of the definition; both give the same
// answer, so a scope changes the speed and not the result.
VAttrValAd* VSgbDatabase::FindAttributeValue(
    const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey& optId1, const VSgbKey& optId2) const
{
    // The definition's own values: a definition without the key has none.
    VAttrDefAd* definition = mAttrDefs->Find(attrDef);
    if (!definition)
        return nullptr;
    // The innermost scope over this database, if any.
    VAttributeValueIndexScope::Index* index = tActiveAttributeValueIndex;
    // Scopes over different databases can be nested, so those of the others are stepped over. If
    // none fits, index ends up null and the plain walk below is used.
    while (index && index->database != this)
        index = index->outer;
    // A new index starts with the largest possible version, which normally differs, so the first
    // lookup also passes through here. After a change of the value list the stored pointers may be
    // stale and are all dropped.
    if (index && index->version != mAttrVals->Version()) {
        index->byDefinition.clear();
        index->version = mAttrVals->Version();
    }
    if (index) {
        // The entry is made once per definition. One without values keeps an empty vector and is
        // not gathered again.
        const auto [entry, added] = index->byDefinition.try_emplace(definition);
        std::vector<std::pair<DB_ID, VAttrValAd*>>& values = entry->second;
        const auto idLess = [](const std::pair<DB_ID, VAttrValAd*>& a, const std::pair<DB_ID, VAttrValAd*>& b) {
            return a.first < b.first;
        };
        if (added) {
            for (VAttrValAd* value : definition->GetValues())
                values.emplace_back(value->GetRow().objectId.id, value);
            // The stable sort keeps values of one object in chain order. With an ordinary sort the
            // first match could differ from that of the plain walk.
            std::stable_sort(values.begin(), values.end(), idLess);
        }
        // The null pointer is a filler, since idLess compares ids alone. With ids 3, 5, 5, 9 and
        // object 5 the search starts at the second entry, tests both fives and stops at 9.
        const std::pair<DB_ID, VAttrValAd*> wanted(object.id, nullptr);
        for (auto it = std::lower_bound(values.begin(), values.end(), wanted, idLess);
             it != values.end() && it->first == object.id; ++it)
            if (MatchesAttributeValueKeys(*it->second, object, attrDef, optId1, optId2))
                return it->second;
        return nullptr;
    }
    for (VAttrValAd* value : definition->GetValues())
        if (MatchesAttributeValueKeys(*value, object, attrDef, optId1, optId2))
            return value;
    return nullptr;
}

std::string VSgbDatabase::ReadAttributeFile(const VAttrValAd&)
{
    // This class has no way to supply the text, so a call ends here. As no return follows,
    // AssertFailed must not come back.
    AssertFailed("0", kDatabaseSource, __LINE__);
}

void VSgbDatabase::WriteAttributeFile(const VAttrValAd&, const std::string&) { }

std::vector<VNetworkAd*> VSgbDatabase::GetNetworkAds() const { return ToVector(*mNetworks); }
std::vector<VMessageAd*> VSgbDatabase::GetMessageAds() const { return ToVector(*mMessages); }
std::vector<VNodeAd*> VSgbDatabase::GetNodeAds() const { return ToVector(*mNodes); }
std::vector<VControlUnitAd*> VSgbDatabase::GetControlUnitAds() const { return ToVector(*mControlUnits); }
std::vector<VNetworkNodeAd*> VSgbDatabase::GetNetworkNodeAds() const { return ToVector(*mNetworkNodes); }
std::vector<VControlUnitNodeAd*> VSgbDatabase::GetControlUnitNodeAds() const { return ToVector(*mControlUnitNodes); }
std::vector<VNodeTxMsgAd*> VSgbDatabase::GetNodeTxMsgAds() const { return ToVector(*mNodeTxMsgs); }
// Adds the receptions of mNodeRxSignalSubObjList after the ordinary ones. CollectObjectsOfType
// with type 7 leaves these out, so the two can differ in length.
std::vector<VNodeRxSignalAd*> VSgbDatabase::GetNodeRxSignalAds() const
{
    std::vector<VNodeRxSignalAd*> out = ToVector(*mNodeRxSignals);
    out.insert(out.end(), mNodeRxSignalSubObjList->begin(), mNodeRxSignalSubObjList->end());
    return out;
}
std::vector<VValueTableAd*> VSgbDatabase::GetValueTableAds() const { return ToVector(*mValueTables); }
std::vector<VValueDescriptionAd*> VSgbDatabase::GetValueDescriptionAds() const
{
    return ToVector(*mValueDescriptions);
}
std::vector<VVehicleNetworkAd*> VSgbDatabase::GetVehicleNetworkAds() const { return ToVector(*mVehicleNetworks); }
std::vector<VVehicleControlUnitAd*> VSgbDatabase::GetVehicleControlUnitAds() const
{
    return ToVector(*mVehicleControlUnits);
}
VDataAdRoot* VSgbDatabase::FindNodeAd(const VSgbKey& key) const { return mNodes->Find(key); }

// Looks among the real mappings alone; FindObject with type 9 also tries the virtual ones.
VMessageSignalAd* VSgbDatabase::FindItem(const VSgbKey& message, const VSgbKey& signal) const
{
    return mMessageSignals->FindByKeys(message, signal);
}

// Reads the texts as BuildValueTableUsageTexts left them; nothing is worked out here, so later
// changes show after the next build. A table without users gives an empty string.
std::string VSgbDatabase::GetValueTableUsage(DB_ID valueTable) const
{
    const auto found = mValueTableUsageTexts.find(valueTable);
    return found == mValueTableUsageTexts.end() ? std::string() : found->second;
}

// True as soon as one extension exists, even one with a single value such as 5 to 5, for which
// Connect would not set its own flag.
bool VSgbDatabase::IsExtMultiplexingInUse() const
{
    return mMultiplexExtensions->size() > 0;
}

void VSgbDatabase::LinkMultiplexExt()
{
    LinkMultiplexExtensions();
}

// Ties each extension to both ends: its multiplexor, which can have many, and the multiplexed
// signal, which has one. The flag makes repeated calls harmless; without it each extension would
// be added to its multiplexor again.
void VSgbDatabase::LinkMultiplexExtensions()
{
    if (mMultiplexExtLinked)
        return;
    for (VMultiplexExtAd* ext : *mMultiplexExtensions) {
        ext->GetMultiplexorAd().AddMultiplexorExtAd(ext);
        ext->GetMultiplexedSignalAd().SetMultiplexExtAd(ext);
    }
    mMultiplexExtLinked = true;
}

// Clears the links on the mappings and leaves the extensions in their list, so
// LinkMultiplexExtensions can build them anew once the flag is reset.
void VSgbDatabase::UnlinkMultiplexExtensions()
{
    if (!mMultiplexExtLinked)
        return;
    for (VMessageSignalAd* ms : *mMessageSignals)
        ms->ClearMultiplexLinks();
    mMultiplexExtLinked = false;
}

// Builds one text per value table that names its users. Signals used in messages appear as
// "Message::Signal", joined by commas in mapping order; linked signals in no message follow under
// their plain name. Without any link the map stays empty.
void VSgbDatabase::BuildValueTableUsageTexts()
{
    mValueTableUsageTexts.clear();
    // Each signal's value table (its last link counts), in signal order.
    struct Link
    {
        DB_ID signal;
        DB_ID table;
        // Set when a mapping uses the signal. Links still false at the end belong to signals that
        // are in no message.
        bool used;
    };
    std::vector<Link> links;
    // Links can belong to other kinds of object; type 10 is the signal, as in FindObject.
    for (VObjectValueTableAd* link : *mObjectValueTables)
        if (link->GetLinkedObjectType() == 10)
            links.push_back({ link->GetObjectKey()->id, link->GetValueTableKey()->id, false });
    if (links.empty())
        return;
    const auto bySignal = [](const Link& a, const Link& b) { return a.signal < b.signal; };
    // Must be stable: links of one signal keep their list order, so the last of them in the list
    // is the last of its group.
    std::stable_sort(links.begin(), links.end(), bySignal);
    std::vector<Link> lastOfEach;
    lastOfEach.reserve(links.size());
    // Keeps the final entry of each group. Links 4 to table 1, 4 to table 2 and 7 to table 3 leave
    // 4 to table 2 and 7 to table 3.
    for (std::size_t i = 0; i < links.size(); ++i)
        if (i + 1 == links.size() || links[i + 1].signal != links[i].signal)
            lastOfEach.push_back(links[i]);
    links.swap(lastOfEach);
    // emplace leaves an existing text unchanged and reports it through inserted. The first user
    // thus starts the text and each later one is added after a comma: "A::x, B::y".
    auto add = [this](DB_ID table, const std::string& text) {
        auto [it, inserted] = mValueTableUsageTexts.emplace(table, text);
        if (!inserted)
            it->second += ", " + text;
    };
    // Most mappings have no link: a bit per linked signal id (ids from 0 up to a few million), then a
    // hash lookup, instead of a search of the links per mapping.
    VFlatMap<std::uintptr_t, std::size_t> linkOf;
    linkOf.reserve(links.size());
    std::vector<bool> linked;
    // The links are sorted, so the first and last hold the smallest and largest id. The upper
    // limit of 4194304 keeps the bits within 512 KiB; negative or larger ids go straight to the
    // hash lookup.
    const bool dense = links.front().signal >= 0 && links.back().signal < (DB_ID(1) << 22);
    // One bit more than the largest id, so that this id is a valid index: ids 3 and 900 need 901
    // bits.
    if (dense)
        linked.assign(static_cast<std::size_t>(links.back().signal) + 1, false);
    for (std::size_t i = 0; i < links.size(); ++i) {
        // The same cast is used for the lookup in take, so a negative id is found under the key it
        // was stored with. The value is a position in links, which must not be reordered from here
        // on.
        linkOf.emplace(static_cast<std::uint32_t>(links[i].signal), i);
        if (dense)
            linked[static_cast<std::size_t>(links[i].signal)] = true;
    }
    auto take = [&](VMessageSignalAd* ms, DB_ID signal) {
        // The two range tests must stand before the bit test, because indexing a vector outside
        // its size is undefined.
        if (dense
            && (signal < 0 || static_cast<std::size_t>(signal) >= linked.size()
                || !linked[static_cast<std::size_t>(signal)]))
            return;
        const auto entry = linkOf.find(static_cast<std::uint32_t>(signal));
        if (entry == linkOf.end())
            return;
        Link* found = &links[entry->second];
        // Marks the link so that the last loop does not list the signal again. A signal in several
        // messages comes here once for each and adds a text every time.
        found->used = true;
        add(found->table, ms->GetMessageAd().GetName() + "::" + ms->GetSignalAd().GetName());
    };
    // Both conditions are needed: the index must be in list order, or the names would come out in
    // another order, and of equal size, or mappings would be left out. Then both branches give the
    // same texts.
    if (mMessageSignalIndexInListOrder && mMessageSignalIndex.size() == mMessageSignals->size()) {
        // While the tables are read the index holds the list in its order with the signal ids: the
        // mappings without a link are not looked at.
        for (const auto& [ids, ms] : mMessageSignalIndex)
            take(ms, ids.second);
    } else {
        const std::vector<VMessageSignalAd*> messageSignals(mMessageSignals->begin(), mMessageSignals->end());
        for (VMessageSignalAd* ms : messageSignals)
            take(ms, ms->GetOptID1()->id);
    }
    for (const Link& link : links) {
        if (link.used)
            continue;
        // A link whose signal is not in the database adds nothing.
        if (VSignalAd* signal = FindSignalByKey({ link.signal, DBSTATUS_S_OK }))
            add(link.table, signal->GetName());
    }
}

} // namespace editor
