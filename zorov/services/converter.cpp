// Loading converter libraries and running their import and export functions.
#include "zorov/services/converter.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/list_copy.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/library.h"
#include "zorov/db/write_manager.h"

namespace {

constexpr const char* kSource = "dbmsconv";

} // namespace

// ---- base ----

SigbaseConverter::SigbaseConverter(SigbaseManager& manager, const char* libraryName)
    : mManager(manager)
{
    if (libraryName && *libraryName)
        mLibrary.load(libraryName);
}

SigbaseConverter::~SigbaseConverter() = default;

bool SigbaseConverter::PostProcess(symblk*, msgblk*, env_var_blk*, btlblk*, attr_def*, attr*, cat*, filter_t,
    char*, char*, sigtype*, valtable*)
{
    return true;
}

void* SigbaseConverter::GetFunction(const char* name) const
{
    return name ? mLibrary.symbol(name) : nullptr;
}

SigbaseDatabase* SigbaseConverter::GetDatabase(const char* dbName)
{
    return mManager.GetDatabase(dbName);
}

bool SigbaseConverter::CopyDatabaseLists()
{
    if (!SIG_DB_CHECK(mDatabase != nullptr, "mDatabase != NULL", kSource))
        return false;
    SigbaseDatabase& db = *mDatabase;
    symblk* nodes = db.mNodeList;
    msgblk* messages = db.mMessageList;
    env_var_blk* envVars = db.mEnvvarList;
    btlblk* bitTimings = db.mBitTimingList;
    attr_def* attrDefs = db.mAttrDefList;
    attr* attrs = db.mAttrList;
    cat* categories = db.mCategoryList;
    const filter_t filter = db.mFilter;
    char* comment = db.mComment;
    char* userData = db.mUserData;
    sigtype* signalTypes = db.mSignalTypeList;
    valtable* valueTables = db.mValueTableList;

    // A list that does not copy (out of memory, or a reference the converter left dangling) is
    // null while its source is not.
    bool complete = true;
    auto check = [&complete](const void* copy, const void* source) {
        if (source && !copy)
            complete = false;
    };
    db.mPredefinedAttributes.ClearAll();
    db.mAttrDefList = copy_attr_def_list(attrDefs, &db.mPredefinedAttributes);
    check(db.mAttrDefList, attrDefs);
    db.mAttrList = copy_attr_list(attrs, db.mAttrDefList);
    check(db.mAttrList, attrs);
    db.mCategoryList = copy_cat_list(categories);
    check(db.mCategoryList, categories);
    db.mComment = comment ? sig_db_strdup(comment) : nullptr;
    check(db.mComment, comment);
    db.mUserData = sig_db_strdup(userData ? userData : "");
    check(db.mUserData, "");
    db.mValueTableList = copy_valtable_list(valueTables);
    check(db.mValueTableList, valueTables);
    db.mSignalTypeList = copy_sigtype_list(signalTypes, db.mValueTableList, db.mAttrDefList);
    check(db.mSignalTypeList, signalTypes);
    db.mNodeList = copy_symbol_list(nodes, db.mCategoryList, db.mAttrDefList);
    check(db.mNodeList, nodes);
    db.mMessageList
        = copy_msg_list(messages, db.mNodeList, db.mCategoryList, db.mAttrDefList, db.mSignalTypeList);
    check(db.mMessageList, messages);
    db.mEnvvarList = copy_evblk_list(envVars, db.mNodeList, db.mCategoryList, db.mAttrDefList);
    check(db.mEnvvarList, envVars);
    db.mBitTimingList = copy_btl_list(bitTimings);
    check(db.mBitTimingList, bitTimings);
    db.mFilter.categories = copy_c_list(filter.categories, db.mCategoryList);
    check(db.mFilter.categories, filter.categories);
    db.mFilter.nodes = copy_rx_list(filter.nodes, db.mNodeList, db.mAttrDefList);
    check(db.mFilter.nodes, filter.nodes);
    db.mFilter.value = filter.value;

    PostProcess(nodes, messages, envVars, bitTimings, attrDefs, attrs, categories, filter, comment, userData,
        signalTypes, valueTables);
    if (!complete) {
        db.Clear();
        db.mUserData = sig_db_strdup("");
    }
    return complete;
}

// ---- import ----

SigbaseImporter::SigbaseImporter(
    SigbaseWriteManager& manager, const char* libraryName, const char* functionName)
    : SigbaseConverter(manager, libraryName)
{
    if (functionName)
        mFunction = reinterpret_cast<SigbaseImportFunction>(GetFunction(functionName));
}

SigbaseError SigbaseImporter::Import(const char* dbName, const char** outName, const char* filePath)
{
    if (!SIG_DB_CHECK(filePath != nullptr, "filePath != NULL", kSource))
        return kSigbaseFailed;
    switch (GetFileState(filePath)) {
    case 2:
        return kSigbaseFileMissing;
    case 8:
        return kSigbaseWriteProtected;
    default:
        break;
    }
    if (SigbaseError result = CreateDatabase(dbName, outName, filePath); result != kSigbaseOk)
        return result;
    if (!mDatabase || !ProcessFile(filePath))
        return kSigbaseFailed;
    return CopyDatabaseLists() ? kSigbaseOk : kSigbaseFailed;
}

std::string SigbaseImporter::GetDatabasePath(const char* filePath)
{
    std::string path(filePath);
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart))
        path.erase(dot);
    return path + ".DBC";
}

SigbaseError SigbaseImporter::CreateDatabase(const char* dbName, const char** outName, const char* filePath)
{
    if (!SIG_DB_CHECK(dbName != nullptr, "(dbName != NULL)", kSource))
        return kSigbaseFailed;
    if (mManager.ListFindDatabase(dbName))
        return kSigbaseNameUsed;
    const std::string dbcPath = GetDatabasePath(filePath);
    const char* name = nullptr;
    auto& writer = static_cast<SigbaseWriteManager&>(mManager);
    if (SigbaseError result = writer.CreateDatabase(dbName, &name, dbcPath.c_str()); result != kSigbaseOk)
        return result;
    if (outName)
        *outName = name;
    mDatabase = GetDatabase(name);
    return mDatabase ? kSigbaseOk : kSigbaseFailed;
}

bool SigbaseImporter::ProcessFile(const char* filePath)
{
    if (!mFunction)
        return false;
    try {
        return mFunction(filePath, MessageListPtr(), NodeListPtr(), EnvvarListPtr(), AttrDefListPtr(),
                   AttrListPtr())
            != 0;
    } catch (...) {
        return false;
    }
}

bool SigbaseImporter::PostProcess(symblk* nodes, msgblk* messages, env_var_blk* envVars, btlblk* bitTimings,
    attr_def* attrDefs, attr* attrs, cat* categories, filter_t filter, char* comment, char* userData,
    sigtype* signalTypes, valtable* valueTables)
{
    sig_db_free(nodes, messages, envVars, bitTimings, attrDefs, attrs, categories, filter, comment, userData,
        signalTypes, valueTables);
    return true;
}

// ---- export ----

SigbaseExporter::SigbaseExporter(SigbaseManager& manager, const char* libraryName, const char* functionName)
    : SigbaseConverter(manager, libraryName)
    , mFunctionNamed(functionName != nullptr)
{
    if (functionName)
        mFunction = reinterpret_cast<SigbaseExportFunction>(GetFunction(functionName));
}

SigbaseError SigbaseExporter::Export(const char* dbName, const char* filePath)
{
    if (!SIG_DB_CHECK(
            dbName != nullptr && filePath != nullptr, "(dbName != NULL) && (filePath != NULL)", kSource))
        return kSigbaseNotWritten;
    if (GetFileState(filePath) != 2)
        return kSigbaseTargetExists;
    if (SigbaseError result = FetchDatabase(dbName); result != kSigbaseOk)
        return result;
    return ProcessFile(filePath) ? kSigbaseOk : kSigbaseNotWritten;
}

SigbaseError SigbaseExporter::FetchDatabase(const char* dbName)
{
    mDatabase = GetDatabase(dbName);
    return mDatabase ? kSigbaseOk : kSigbaseNotWritten;
}

bool SigbaseExporter::ProcessFile(const char* filePath)
{
    // A converter named but not found is a failure, not a silent success.
    if (!mFunction)
        return !mFunctionNamed;
    try {
        return mFunction(filePath, MessageList(), NodeList(), EnvvarList(), AttrDefList(), AttrList()) != 0;
    } catch (...) {
        return false;
    }
}
