// The database object: reading, copying, writing, record helpers and the process-wide registry.
#include "zorov/db/database.h"

#include "zorov/db/internal/core_api.h"
#include "zorov/db/library.h"

#include <cstring>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>

using namespace zorov_db;

namespace {

struct RegistryCell
{
    SigbaseDatabase* database;
    RegistryCell* next;
};
RegistryCell* gRegistry = nullptr;

constexpr const char* kSource = "SigbaseDatabase";

bool isMemoryText(const char* path)
{
    return path && std::strncmp(path, "DMP::", 5) == 0;
}

std::string absoluteForm(const char* path)
{
    std::string text(path);
    for (char& ch : text) {
        if (ch == '\\')
            ch = '/';
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(text, error);
    if (error)
        return text;
    return absolute.lexically_normal().string();
}

// The first attribute definition of the name (first 32 characters).
attr_def* findDefinition(attr_def* list, const char* name)
{
    for (attr_def* def = list; def; def = def->next) {
        if (std::strncmp(def->name, name, kSigDbNameMax) == 0)
            return def;
    }
    return nullptr;
}

// The first value of the list that belongs to the definition.
const attr* findValue(const attr* list, const attr_def* def)
{
    for (const attr* value = list; value; value = value->next) {
        if (value->def == def)
            return value;
    }
    return nullptr;
}

// The last value of the list that belongs to the definition.
const attr* findLastValue(const attr* list, const attr_def* def)
{
    const attr* found = nullptr;
    for (const attr* value = list; value; value = value->next) {
        if (value->def == def)
            found = value;
    }
    return found;
}

void takeLongName(char*& name, const attr* list, const attr_def* def)
{
    const attr* value = findLastValue(list, def);
    if (value && value->value.text)
        replaceText(name, value->value.text);
}

// Copies the characters of text into buffer as a symbol name of at most n - 1 characters.
void makeSymbolName(const char* text, char* buffer, std::size_t n)
{
    if (n == 0)
        return;
    std::size_t produced = 0;
    bool copied = false;
    for (const char* p = text; *p && produced + 1 < n; ++p) {
        char ch = *p;
        bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
        bool digit = ch >= '0' && ch <= '9';
        if (letter || (digit && copied)) {
            buffer[produced++] = ch;
            copied = true;
        } else if (!copied) {
            buffer[produced++] = '_';
        }
    }
    buffer[produced] = '\0';
}

// The file name of a path without folder and extension.
std::string fileStem(const char* path)
{
    if (!path)
        return {};
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    std::string stem(base);
    std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    return stem;
}

// Replaces the text in *field by a copy of text in a lasting block, reusing the block when the copy
// fits; true after a copy. A failed allocation is reported as an assertion and leaves null.
bool assignLasting(const char* text, char** field)
{
    const std::size_t length = std::strlen(text);
    if (*field && std::strlen(*field) >= length) {
        std::memmove(*field, text, length + 1);
        return true;
    }
    sig_db_mfree(*field);
    *field = sig_db_strdup_lasting(text);
    return SIG_DB_CHECK(*field != nullptr, "*allocName", "SigbaseLDFcanwImpl");
}

} // namespace

// ---- last-error record ----

// The name lies in a lasting block: the record outlives the databases.
V_last_db_error::V_last_db_error()
{
    assignLasting("", &mName);
}

V_last_db_error::V_last_db_error(const V_last_db_error& other)
    : mCode(other.mCode)
    , mLine(other.mLine)
{
    assignLasting(other.GetErrorName(), &mName);
}

V_last_db_error& V_last_db_error::operator=(const V_last_db_error& other)
{
    if (this != &other) {
        mCode = other.mCode;
        mLine = other.mLine;
        SetErrorName(other.GetErrorName());
    }
    return *this;
}

V_last_db_error::~V_last_db_error()
{
    sig_db_mfree(mName);
}

void V_last_db_error::Reset()
{
    mCode = 0;
    mLine = 0;
    SetErrorName(nullptr);
}

bool V_last_db_error::SetError(unsigned code, const char* name, unsigned line)
{
    mCode = code;
    mLine = line;
    return SetErrorName(name);
}

bool V_last_db_error::SetErrorName(const char* name)
{
    if (name)
        return assignLasting(name, &mName);
    // A fresh empty text, so that the name is never null.
    sig_db_mfree(mName);
    mName = nullptr;
    assignLasting("", &mName);
    return false;
}

V_last_db_error* SigbaseDatabase::GetLastDbError()
{
    static V_last_db_error record;
    return &record;
}

V_last_db_error* SigbaseDatabase::sLastDbError = SigbaseDatabase::GetLastDbError();

std::int64_t SigbaseFileModifyTime(const char* path)
{
    struct stat info;
    if (!path || ::stat(path, &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// ---- construction ----

SigbaseDatabase::SigbaseDatabase()
{
    mUserData = heapCopy("");
}

SigbaseDatabase::SigbaseDatabase(const char* path)
    : SigbaseDatabase()
{
    if (!path)
        return;
    mDbPath = heapCopy(path);
    mModifyTime = isMemoryText(path) ? 0 : SigbaseFileModifyTime(path);
    int result = readLists();
    if (result != 0) {
        const sig_db_error_detail_t& detail = sig_db_last_error_detail();
        SetInfoStringLastDBError(sig_db_error_text(result, detail.line, detail.text));
        sLastDbError->SetError(
            static_cast<unsigned>(result), mLastErrorText, static_cast<unsigned>(detail.line));
        mDbStatus = 1;
        return;
    }
    // A FlexRay network keeps no messages, nodes or network values in its CAN view.
    attr_def* busType = findDefinition(mAttrDefList, "BusType");
    if (busType && busType->obj == kObjDatabase && busType->dtyp == kDtypString) {
        const attr* value = findValue(mAttrList, busType);
        if (value && value->value.text && strcasecmp(value->value.text, "FLEXRAY") == 0) {
            sig_db_free(mNodeList, mMessageList, nullptr, nullptr, nullptr, mAttrList, nullptr, filter_t {}, nullptr,
                nullptr, nullptr, nullptr);
            mNodeList = nullptr;
            mMessageList = nullptr;
            mAttrList = nullptr;
        }
    }
}

int SigbaseDatabase::readLists()
{
    reset_symbols_truncated();
    int result = sig_db_read(mDbPath, &mNodeList, &mMessageList, &mEnvvarList, &mBitTimingList, &mAttrDefList,
        &mAttrList, &mCategoryList, &mFilter, &mComment, &mUserData, &mSignalTypeList, &mValueTableList,
        &mPredefinedAttributes, &mLineEnds, &mReadNotes);
    mSymbolsShortened = symbols_truncated();
    keepSource(nullptr, {}, {});
    DbcTextPrint sourcePrint;
    if (result == 0 && sig_db_source_print(mDbPath, sourcePrint)) {
        keepSource(mDbPath, sourcePrint, {});
        mListsPrintPending = true;
        if (mKeepSource && !mFingerprintWhenCleared)
            TakeReadFingerprint();
    }
    return result;
}

void SigbaseDatabase::KeepSourceForWrites(bool whenCleared)
{
    // A holder that changes records at once outweighs one that waits.
    mFingerprintWhenCleared = whenCleared && (!mKeepSource || mFingerprintWhenCleared);
    mKeepSource = true;
    if (!mFingerprintWhenCleared)
        TakeReadFingerprint();
}

void SigbaseDatabase::TakeReadFingerprint()
{
    if (!mListsPrintPending || !mKeepSource)
        return;
    mListsPrintPending = false;
    try {
        mListsPrint = writePrint();
    } catch (...) {
        // Without the fingerprint a save writes the records.
        keepSource(nullptr, {}, {});
    }
}

DbcTextPrint SigbaseDatabase::writePrint() const
{
    return sig_db_write_print(mNodeList, mMessageList, mEnvvarList, mBitTimingList, mAttrDefList, mAttrList,
        mCategoryList, mFilter.categories, mFilter.nodes, mFilter.value, mComment, mUserData ? mUserData : "",
        mSignalTypeList, mValueTableList, mWriteExtendedMultiplexing ? 1u : 0u, mLineEnds, &mReadNotes);
}

void SigbaseDatabase::keepSource(
    const char* source, const DbcTextPrint& sourcePrint, const DbcTextPrint& listsPrint)
{
    mListsPrintPending = false;
    sig_db_mfree(mSourcePath);
    mSourcePath = source ? heapCopy(source) : nullptr;
    mSourcePrint = sourcePrint;
    mListsPrint = listsPrint;
}

void SigbaseDatabase::copySourceFrom(const SigbaseDatabase& other)
{
    sig_db_mfree(mSourcePath);
    mSourcePath = other.mSourcePath ? heapCopy(other.mSourcePath) : nullptr;
    mSourcePrint = other.mSourcePrint;
    mListsPrint = other.mListsPrint;
    mListsPrintPending = other.mListsPrintPending;
    mReadNotes = other.mReadNotes;
}

SigbaseDatabase::SigbaseDatabase(const SigbaseDatabase& other)
{
    mDbPath = heapCopy(other.mDbPath);
    copyListsFrom(other);
    mDbType = other.mDbType;
    mDbStatus = other.mDbStatus;
    mWriteExtendedMultiplexing = other.mWriteExtendedMultiplexing;
    mLineEnds = other.mLineEnds;
    copySourceFrom(other);
    mLastErrorText = heapCopy(other.mLastErrorText);
}

void SigbaseDatabase::copyListsFrom(const SigbaseDatabase& other)
{
    mAttrDefList = copy_attr_def_list(other.mAttrDefList, &mPredefinedAttributes);
    mAttrList = copy_attr_list(other.mAttrList, mAttrDefList);
    mCategoryList = copy_cat_list(other.mCategoryList);
    mValueTableList = copy_valtable_list(other.mValueTableList);
    mSignalTypeList = copy_sigtype_list(other.mSignalTypeList, mValueTableList, mAttrDefList);
    mNodeList = copy_symbol_list(other.mNodeList, mCategoryList, mAttrDefList);
    mMessageList = copy_msg_list(other.mMessageList, mNodeList, mCategoryList, mAttrDefList, mSignalTypeList);
    mEnvvarList = copy_evblk_list(other.mEnvvarList, mNodeList, mCategoryList, mAttrDefList);
    mBitTimingList = copy_btl_list(other.mBitTimingList);
    mFilter.categories = copy_c_list(other.mFilter.categories, mCategoryList);
    mFilter.nodes = copy_rx_list(other.mFilter.nodes, mNodeList, mAttrDefList);
    mFilter.value = other.mFilter.value;
    mComment = heapCopy(other.mComment);
    sig_db_mfree(mUserData);
    mUserData = heapCopy(other.mUserData ? other.mUserData : "");
}

SigbaseDatabase& SigbaseDatabase::operator=(const SigbaseDatabase& other)
{
    if (this == &other)
        return *this;
    Clear();
    copyListsFrom(other);
    replaceText(mDbPath, other.mDbPath);
    if (!other.mDbPath) {
        sig_db_mfree(mDbPath);
        mDbPath = nullptr;
    }
    mDbType = other.mDbType;
    mDbStatus = other.mDbStatus;
    mLineEnds = other.mLineEnds;
    copySourceFrom(other);
    return *this;
}

SigbaseDatabase::~SigbaseDatabase()
{
    Clear();
    sig_db_mfree(mDbPath);
    sig_db_mfree(mSourcePath);
}

void SigbaseDatabase::Clear()
{
    sig_db_free(mNodeList, mMessageList, mEnvvarList, mBitTimingList, mAttrDefList, mAttrList, mCategoryList, mFilter,
        mComment, mUserData, mSignalTypeList, mValueTableList);
    mNodeList = nullptr;
    mMessageList = nullptr;
    mEnvvarList = nullptr;
    mBitTimingList = nullptr;
    mAttrDefList = nullptr;
    mAttrList = nullptr;
    mCategoryList = nullptr;
    mFilter = filter_t {};
    mComment = nullptr;
    mUserData = nullptr;
    mSignalTypeList = nullptr;
    mValueTableList = nullptr;
    mSymbolsShortened = false;
    sig_db_mfree(mLastErrorText);
    mLastErrorText = nullptr;
    mPredefinedAttributes.ClearAll();
}

// ---- registry ----

SigbaseDatabase& SigbaseDatabase::CreateDatabase(const char* path)
{
    if (path) {
        // The manager that finds the object in its own cache turns that hold back (AssignDatabase).
        if (SigbaseDatabase* found = ListFindDb(path)) {
            ++found->mRefCount;
            return *found;
        }
    }
    auto* database = new SigbaseDatabase(path);
    ListInsertDb(*database);
    return *database;
}

void SigbaseDatabase::DestroyDatabase(SigbaseDatabase& database, bool keepInCache)
{
    if (keepInCache) {
        --database.mRefCount;
        ++database.mCacheCount;
        return;
    }
    if (database.mRefCount == 1 && database.mCacheCount == 0) {
        ListRemoveDb(database);
        delete &database;
        return;
    }
    --database.mRefCount;
}

void SigbaseDatabase::ReleaseCache()
{
    RegistryCell** link = &gRegistry;
    while (*link) {
        RegistryCell* cell = *link;
        if (cell->database->mRefCount == 0) {
            *link = cell->next;
            delete cell->database;
            delete cell;
        } else {
            link = &cell->next;
        }
    }
}

void SigbaseDatabase::ListInsertDb(SigbaseDatabase& database)
{
    gRegistry = new RegistryCell { &database, gRegistry };
}

void SigbaseDatabase::ListRemoveDb(SigbaseDatabase& database)
{
    for (RegistryCell** link = &gRegistry; *link; link = &(*link)->next) {
        if ((*link)->database == &database) {
            RegistryCell* cell = *link;
            *link = cell->next;
            delete cell;
            return;
        }
    }
}

SigbaseDatabase* SigbaseDatabase::ListFindDb(const char* dbPath)
{
    if (!SIG_DB_CHECK(dbPath != nullptr, "dbPath != NULL", kSource))
        return nullptr;
    std::string filePart;
    std::string clusterPart;
    if (const char* at = std::strchr(dbPath, '@')) {
        filePart.assign(dbPath, at);
        clusterPart.assign(at + 1);
    }
    for (RegistryCell* cell = gRegistry; cell; cell = cell->next) {
        SigbaseDatabase& database = *cell->database;
        if (database.mDbType == 3) {
            const char* cluster = database.ClusterName();
            if (database.IsPathEqual(filePart.c_str()) && cluster && clusterPart == cluster)
                return &database;
        } else if (database.IsPathEqual(dbPath)) {
            return &database;
        }
    }
    return nullptr;
}

bool SigbaseDatabase::IsPathEqual(const char* path) const
{
    if (!mDbPath || !path)
        return false;
    if (isMemoryText(path) || isMemoryText(mDbPath))
        return std::strcmp(path, mDbPath) == 0;
    if (mWrittenSinceRead || absoluteForm(path) != absoluteForm(mDbPath))
        return false;
    return SigbaseFileModifyTime(mDbPath) == mModifyTime;
}

// ---- reading and writing ----

SigbaseError SigbaseDatabase::ReopenDatabaseFile()
{
    if (!mDbPath)
        return kSigbaseFileMissing;
    Clear();
    mUserData = heapCopy("");
    if (int result = readLists(); result != 0) {
        SetInfoStringLastDBError(sig_db_error_text(result, 0, nullptr));
        return kSigbaseFailed;
    }
    return kSigbaseOk;
}

SigbaseError SigbaseDatabase::Write(const char* path)
{
    if (!path && !mDbPath)
        return kSigbaseFileMissing;
    // A memory text has no file to write to.
    if (isMemoryText(path ? path : mDbPath))
        return kSigbaseFileMissing;
    char* previous = nullptr;
    if (path) {
        SigbaseDatabase* owner = ListFindDb(path);
        if (owner && owner != this)
            return kSigbaseTargetExists;
    }
    if (!path || (mDbPath && std::strcmp(path, mDbPath) == 0)) {
        int state = GetFileState(mDbPath);
        if (state != 0 && state != 2)
            return static_cast<SigbaseError>(state);
    } else {
        int state = GetFileState(path);
        if (state != 0 && state != 2)
            return static_cast<SigbaseError>(state);
        char* copy = heapCopy(path);
        if (!copy)
            return kSigbaseNotWritten;
        previous = mDbPath;
        mDbPath = copy;
    }
    // A failed write leaves the database with its own path: it has no other file.
    auto failed = [&](SigbaseError error) {
        if (previous) {
            sig_db_mfree(mDbPath);
            mDbPath = previous;
        }
        return error;
    };
    auto done = [&] {
        sig_db_mfree(previous);
        Commit();
        return kSigbaseOk;
    };
    // Lists that still give the text they were read from are saved as that text, byte for byte.
    TakeReadFingerprint();
    int result = -1;
    DbcTextPrint listsPrint;
    DbcTextPrint written;
    try {
        listsPrint = writePrint();
        // Records whose fingerprint was never taken may have changed since the read.
        if (mSourcePath && !mListsPrintPending && listsPrint == mListsPrint)
            result = sig_db_copy_source(mSourcePath, mDbPath, mSourcePrint);
    } catch (...) {
        result = 13;
    }
    if (result == 0) {
        keepSource(mDbPath, mSourcePrint, listsPrint);
        return done();
    }
    if (result != -1)
        return failed(kSigbaseNotWritten);
    // Changed records: the text they were read from, with only the changed objects' statements anew.
    // A save that leaves out the extended multiplexing writes the records whole, without it.
    if (mSourcePath && mWriteExtendedMultiplexing) {
        result = sig_db_write_edit(mSourcePath, mSourcePrint, mDbPath, mNodeList, mMessageList, mEnvvarList,
            mBitTimingList, mAttrDefList, mAttrList, mCategoryList, mFilter.categories, mFilter.nodes,
            mFilter.value, mComment, mUserData ? mUserData : "", mSignalTypeList, mValueTableList,
            mWriteExtendedMultiplexing ? 1u : 0u, mLineEnds, listsPrint, &mReadNotes, &written);
        if (result == 0) {
            keepSource(mDbPath, written, listsPrint);
            return done();
        }
        if (result != -1)
            return failed(kSigbaseNotWritten);
    }
    // Names cut on read are written as they are held, and every statement that refers to one uses
    // that same text, so the file reads back to the same records.
    result = sig_db_write(mDbPath, mNodeList, mMessageList, mEnvvarList, mBitTimingList, mAttrDefList,
        mAttrList, mCategoryList, mFilter.categories, mFilter.nodes, mFilter.value, mComment,
        mUserData ? mUserData : "", mSignalTypeList, mValueTableList, mWriteExtendedMultiplexing ? 1u : 0u,
        mLineEnds, &written, &mReadNotes);
    if (result != 0)
        return failed(kSigbaseNotWritten);
    keepSource(mDbPath, written, listsPrint);
    return done();
}

void SigbaseDatabase::Commit()
{
    if (!mDbPath)
        return;
    for (RegistryCell* cell = gRegistry; cell; cell = cell->next) {
        SigbaseDatabase* other = cell->database;
        if (other != this && other->mDbType == mDbType && other->IsPathEqual(mDbPath)) {
            *other = *this;
            return;
        }
    }
}

// ---- record helpers ----

symblk* SigbaseDatabase::GetNode(const char* name) const
{
    if (!SIG_DB_CHECK(name != nullptr, "nodeName != NULL", kSource))
        return nullptr;
    return sig_db_get_symbol_name(mNodeList, name);
}

msgblk* SigbaseDatabase::GetMessage(const char* name) const
{
    if (!SIG_DB_CHECK(name != nullptr, "msgName != NULL", kSource))
        return nullptr;
    return sig_db_get_message_name(mMessageList, name);
}

msgblk* SigbaseDatabase::GetMessage(unsigned long id) const
{
    return sig_db_get_message(mMessageList, static_cast<std::uint32_t>(id));
}

env_var_blk* SigbaseDatabase::GetEnvvar(const char* name) const
{
    if (!SIG_DB_CHECK(name != nullptr, "evName != NULL", kSource))
        return nullptr;
    return sig_db_get_evblk_name(mEnvvarList, name);
}

btlblk* SigbaseDatabase::GetBitTiming(unsigned short baudrate) const
{
    return sig_db_get_btlblk(mBitTimingList, baudrate);
}

valtable* SigbaseDatabase::GetValueTable(const char* name) const
{
    return name ? sig_db_get_valtable_name(mValueTableList, name) : nullptr;
}

sigtype* SigbaseDatabase::GetSignalType(const char* name) const
{
    return name ? sig_db_get_sigtype_name(mSignalTypeList, name) : nullptr;
}

attr_def* SigbaseDatabase::GetAttrDef(const char* name) const
{
    if (!SIG_DB_CHECK(name != nullptr, "attrDefName != NULL", kSource))
        return nullptr;
    return sig_db_get_attr_def_name(mAttrDefList, name);
}

msgblk* SigbaseDatabase::GetJ1939Message(unsigned long id, unsigned long mode) const
{
    if ((id & 0x80000000UL) == 0)
        return GetMessage(id);
    if ((mode & 3) == 0) {
        auto positive = [this](const char* name) {
            attr_def* def = findDefinition(mAttrDefList, name);
            if (!def)
                return false;
            const attr* value = findValue(mAttrList, def);
            if (value && value->value.number > 0)
                return true;
            return def->default_value.number > 0;
        };
        bool j1939 = positive("J1939PGN") || positive("IsNMEA");
        mode |= j1939 ? 1 : 2;
    }
    return sig_db_get_j1939_message(mMessageList, mAttrDefList, static_cast<std::uint32_t>(id),
        static_cast<std::uint32_t>(mode));
}

#define SIGBASE_CREATE(Method, Type, List, Creator)                                                                  \
    Type* SigbaseDatabase::Method(unsigned position)                                                                 \
    {                                                                                                                \
        Type* record = Creator();                                                                                    \
        if (record)                                                                                                  \
            linkAt(List, record, position);                                                                          \
        return record;                                                                                               \
    }

SIGBASE_CREATE(CreateNode, symblk, mNodeList, sig_db_create_symbol)
SIGBASE_CREATE(CreateMessage, msgblk, mMessageList, sig_db_create_msgblk)
SIGBASE_CREATE(CreateEnvvar, env_var_blk, mEnvvarList, sig_db_create_evblk)
SIGBASE_CREATE(CreateBitTiming, btlblk, mBitTimingList, sig_db_create_btlblk)
SIGBASE_CREATE(CreateValueTable, valtable, mValueTableList, sig_db_create_valtable)
SIGBASE_CREATE(CreateSignalType, sigtype, mSignalTypeList, sig_db_create_sigtype)
SIGBASE_CREATE(CreateCategory, cat, mCategoryList, sig_db_create_category)
SIGBASE_CREATE(CreateAttrDef, attr_def, mAttrDefList, sig_db_create_attr_def)
#undef SIGBASE_CREATE

void SigbaseDatabase::DeleteNode(symblk& record)
{
    can_delete_symbol(&mNodeList, &record);
}

void SigbaseDatabase::DeleteMessage(msgblk& record)
{
    can_delete_msg(&mMessageList, &record);
}

void SigbaseDatabase::DeleteEnvvar(env_var_blk& record)
{
    can_delete_evblk(&mEnvvarList, &record);
}

void SigbaseDatabase::DeleteBitTiming(btlblk& record)
{
    can_delete_btl(&mBitTimingList, &record);
}

void SigbaseDatabase::DeleteValueTable(valtable& record)
{
    can_delete_valtable(&mValueTableList, &record);
}

void SigbaseDatabase::DeleteSignalType(sigtype& record)
{
    can_delete_sigtype(&mSignalTypeList, &record);
}

void SigbaseDatabase::DeleteCategory(cat& record)
{
    can_delete_category(&mCategoryList, &record);
}

void SigbaseDatabase::DeleteAttrDef(attr_def& record)
{
    CheckAndRemovePredefinedAttrs(record);
    can_delete_attr_def(&mAttrDefList, &record);
}

void SigbaseDatabase::RenameAttrDef(attr_def& def, const char* name)
{
    CheckAndRemovePredefinedAttrs(def);
    if (name) {
        std::strncpy(def.name, name, kSigDbNameMax);
        def.name[kSigDbNameMax] = '\0';
    }
    CheckAndInsertPredefinedAttrs(def);
}

void SigbaseDatabase::CheckAndInsertPredefinedAttrs(attr_def& def)
{
    if (!mPredefinedAttributes.Insert(def))
        return;
    const SigbasePredefinedAttributes& table = mPredefinedAttributes;
    switch (def.obj) {
    case kObjNode:
        if (table.NodeLongNameAttr() == &def) {
            for (symblk* node = mNodeList; node; node = node->next)
                takeLongName(node->name, node->attrs, &def);
        }
        break;
    case kObjMessage:
        if (table.MessageLongNameAttr() == &def) {
            for (msgblk* message = mMessageList; message; message = message->next)
                takeLongName(message->name, message->attrs, &def);
        }
        break;
    case kObjSignal:
        if (table.SignalLongNameAttr() == &def) {
            for (msgblk* message = mMessageList; message; message = message->next) {
                for (sigblk* signal = message->signals; signal; signal = signal->next)
                    takeLongName(signal->name, signal->attrs, &def);
            }
        }
        break;
    case kObjEnvVar:
        if (table.EnvVarLongNameAttr() == &def) {
            for (env_var_blk* envVar = mEnvvarList; envVar; envVar = envVar->next)
                takeLongName(envVar->name, envVar->attrs, &def);
        }
        break;
    default:
        break;
    }
}

void SigbaseDatabase::CheckAndRemovePredefinedAttrs(attr_def& def)
{
    mPredefinedAttributes.Remove(def);
}

// ---- texts ----

void SigbaseDatabase::SetComment(const char* text)
{
    if (!text) {
        sig_db_mfree(mComment);
        mComment = nullptr;
        return;
    }
    replaceText(mComment, text);
}

void SigbaseDatabase::SetUserData(const char* data)
{
    if (!SIG_DB_CHECK(data != nullptr, "data != NULL", kSource))
        return;
    replaceText(mUserData, data);
}

void SigbaseDatabase::SetInfoStringLastDBError(const char* text)
{
    if (text)
        replaceText(mLastErrorText, text);
}

bool SigbaseDatabase::GetDefaultName(char* buffer, unsigned long size) const
{
    if (!buffer || size == 0)
        return false;
    attr_def* def = findDefinition(mAttrDefList, "DBName");
    if (!def || def->obj != kObjDatabase || def->dtyp != kDtypString) {
        if (size < 256)
            return false;
        makeSymbolName(fileStem(mDbPath).c_str(), buffer, kSigDbNameSize);
        return true;
    }
    const char* text = "";
    if (const attr* value = findValue(mAttrList, def); value && value->value.text)
        text = value->value.text;
    else if (def->default_value.text)
        text = def->default_value.text;
    std::size_t n = std::min<std::size_t>(std::strlen(text) + 1, kSigDbNameSize);
    if (n > size)
        return false;
    makeSymbolName(text, buffer, n);
    return true;
}
