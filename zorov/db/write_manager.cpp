// The write manager's operations over the records of its open databases.
#include "zorov/db/write_manager.h"

#include "zorov/db/internal/core_api.h"
#include "zorov/db/library.h"
#include "zorov/db/lock.h"

#include <cstring>
#include <string>

using namespace zorov_db;

namespace {

constexpr const char* kSource = "Dbmswrte";

bool sameName(const attr_def* def, const char* name)
{
    return def && std::strncmp(def->name, name, kSigDbNameMax) == 0;
}

// The long-name definition of the record's kind, and the record's name field.
const attr_def* longNameDef(const SigbasePredefinedAttributes& table, const symblk&)
{
    return table.NodeLongNameAttr();
}
const attr_def* longNameDef(const SigbasePredefinedAttributes& table, const msgblk&)
{
    return table.MessageLongNameAttr();
}
const attr_def* longNameDef(const SigbasePredefinedAttributes& table, const env_var_blk&)
{
    return table.EnvVarLongNameAttr();
}
const attr_def* longNameDef(const SigbasePredefinedAttributes& table, const sigblk&)
{
    return table.SignalLongNameAttr();
}
const attr_def* longNameDef(const SigbasePredefinedAttributes&, const sigtype&)
{
    return nullptr;
}
char** nameField(symblk& record)
{
    return &record.name;
}
char** nameField(msgblk& record)
{
    return &record.name;
}
char** nameField(env_var_blk& record)
{
    return &record.name;
}
char** nameField(sigblk& record)
{
    return &record.name;
}
char** nameField(sigtype&)
{
    return nullptr;
}

void storeValue(attr& value, sig_db_attr_value_t newValue)
{
    if (value.def && value.def->dtyp == kDtypString) {
        char* copy = newValue.text ? heapCopy(newValue.text) : nullptr;
        if (newValue.text && !copy)
            return;
        sig_db_mfree(value.value.text);
        value.value.text = copy;
    } else {
        value.value = newValue;
    }
}

void freeReference(rxblk* entry)
{
    sig_db_free_attr_list(entry->attrs);
    sig_db_mfree(entry);
}

// Removes every node reference of the list that names the node; returns how many.
int removeReferences(rxblk*& head, const symblk* node)
{
    int removed = 0;
    rxblk** link = &head;
    while (*link) {
        rxblk* entry = *link;
        if (entry->symbol == node) {
            *link = entry->next;
            freeReference(entry);
            ++removed;
        } else {
            link = &entry->next;
        }
    }
    return removed;
}

void pushReference(rxblk*& head, rxblk* entry)
{
    if (!entry)
        return;
    entry->next = head;
    head = entry;
}

template <class Owner> void setDescription(Owner& owner, const char* text, long value)
{
    if (!SIG_DB_CHECK(text != nullptr, "description != NULL", kSource))
        return;
    for (val* entry = owner.value_list; entry; entry = entry->next) {
        if (entry->text && std::strcmp(entry->text, text) == 0) {
            entry->value = static_cast<std::int32_t>(value);
            return;
        }
        if (entry->value == value) {
            replaceText(entry->text, text);
            return;
        }
    }
    val* entry = sig_db_create_value();
    if (!entry)
        return;
    entry->value = static_cast<std::int32_t>(value);
    entry->text = heapCopy(text);
    if (!entry->text) {
        sig_db_mfree(entry);
        return;
    }
    entry->next = owner.value_list;
    owner.value_list = entry;
}

} // namespace

// ---- construction and the write-side virtual operations ----

SigbaseWriteManager::SigbaseWriteManager(void* threadId)
    : SigbaseManager(threadId)
{
}

SigbaseWriteManager::SigbaseWriteManager(HWND window)
    : SigbaseManager(window)
{
}

SigbaseWriteManager::~SigbaseWriteManager()
{
    if (SigbaseLibraryUnloading())
        return;
    FlushDatabaseCache();
    for (DbListNode* node = mDatabaseList; node; node = node->next)
        ReleaseDatabase(*node->database, false);
    ListRemoveDatabase();
}

bool SigbaseWriteManager::LockDatabase(const char* dbName, const char* reason)
{
    if (!SIG_DB_CHECK(dbName != nullptr, "dbName != NULL", kSource))
        return false;
    return SigbaseWriteLock::Create(*this, dbName, reason) != nullptr;
}

bool SigbaseWriteManager::LockAllDatabases(const char* reason)
{
    bool all = true;
    for (DbListNode* node = mDatabaseList; node && all; node = node->next)
        all = SigbaseWriteLock::Create(*this, node->name, reason) != nullptr;
    if (!all)
        UnlockDatabase(nullptr);
    return all;
}

SigbaseError SigbaseWriteManager::CheckForWriteOpen(const char* path)
{
    return IsDatabaseOpenedForWrite(path) ? kSigbaseOpenForWrite : kSigbaseOk;
}

bool SigbaseWriteManager::OwnsDatabaseForWrite(const char* path) const
{
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        if (node->database->IsPathEqual(path))
            return true;
    }
    return false;
}

bool SigbaseWriteManager::IsDbNameOpenedForWrite(const char* dbName) const
{
    return findEntry(dbName) != nullptr;
}

SigbaseDatabase& SigbaseWriteManager::AssignDatabase(const char* path)
{
    return AssignDatabase(path, nullptr);
}

SigbaseDatabase& SigbaseWriteManager::AssignDatabase(const char* path, const VFibexDBIdentifier* identifier)
{
    SigbaseDatabase& database = SigbaseManager::AssignDatabase(path, identifier);
    database.KeepSourceForWrites(mFingerprintWhenCleared);
    return database;
}

// ---- databases ----

SigbaseError SigbaseWriteManager::CreateDatabase(const char* dbName, const char** outName, const char* path)
{
    return createDatabase(dbName, outName, path, false);
}

SigbaseError SigbaseWriteManager::CreateLINOverwritableDatabase(
    const char* dbName, const char** outName, const char* path)
{
    if (!path)
        return kSigbaseFailed;
    const std::size_t length = std::strlen(path);
    const bool lin = length >= 4
        && (std::strcmp(path + length - 4, ".ldf") == 0 || std::strcmp(path + length - 4, ".ncf") == 0);
    if (!lin)
        return kSigbaseFailed;
    return createDatabase(dbName, outName, path, true);
}

SigbaseError SigbaseWriteManager::createDatabase(
    const char* dbName, const char** outName, const char* path, bool overwrite)
{
    if (!SIG_DB_CHECK(dbName != nullptr, "dbName != NULL", kSource))
        return kSigbaseInvalidName;
    if (!SigbaseVerifyDatabaseName(dbName))
        return kSigbaseInvalidName;
    if (GetUniqueDatabaseName(dbName))
        return kSigbaseNameUsed;
    if (path && !overwrite && GetFileState(path) != kSigbaseFileMissing)
        return kSigbaseTargetExists;
    std::string createPath;
    if (path) {
        const char* base = path;
        for (const char* p = path; *p; ++p) {
            if (*p == '/' || *p == '\\')
                base = p + 1;
        }
        createPath = std::string("CREATE/") + base;
    }
    SigbaseDatabase& database = AssignDatabase(createPath.c_str());
    if (database.mDbStatus == kSigbaseDbReadFailed) {
        ReleaseDatabase(database, false);
        return kSigbaseFailed;
    }
    if (path) {
        char* copy = heapCopy(path);
        if (!copy) {
            ReleaseDatabase(database, false);
            return kSigbaseFailed;
        }
        sig_db_mfree(database.mDbPath);
        database.mDbPath = copy;
    }
    ListInsertDatabase(database, dbName, 0);
    if (outName)
        *outName = GetUniqueDatabaseName(dbName);
    return kSigbaseOk;
}

SigbaseError SigbaseWriteManager::WriteDatabase(const char* dbName, const char* path)
{
    if (dbName) {
        SigbaseDatabase* database = GetDatabase(dbName);
        if (!database)
            return kSigbaseNotWritten;
        if (SigbaseLock* lock = SigbaseWriteLock::GetLock(*this, *database)) {
            lock->ShowMessage();
            return kSigbaseLocked;
        }
        SigbaseError result = database->Write(path);
        if (result == kSigbaseOk) {
            database->mWrittenSinceRead = true;
            NotifyChanges(*this, *database);
        }
        return result;
    }
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        if (SigbaseLock* lock = SigbaseWriteLock::GetLock(*this, *node->database)) {
            lock->ShowMessage();
            return kSigbaseLocked;
        }
    }
    SigbaseError first = kSigbaseOk;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        SigbaseError result = node->database->Write(nullptr);
        if (result == kSigbaseOk) {
            node->database->mWrittenSinceRead = true;
            NotifyChanges(*this, *node->database);
        }
        else if (first == kSigbaseOk)
            first = result;
    }
    return first;
}

void SigbaseWriteManager::CommitDatabase(const char* dbName)
{
    if (dbName) {
        if (SigbaseDatabase* database = GetDatabase(dbName)) {
            database->Commit();
            NotifyChanges(*this, *database);
        }
        return;
    }
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        node->database->Commit();
        NotifyChanges(*this, *node->database);
    }
}

void SigbaseWriteManager::ClearDatabase(const char* dbName)
{
    // The cached ENUM texts belong to definitions that are about to be freed.
    if (dbName) {
        if (SigbaseDatabase* database = GetDatabase(dbName)) {
            mAttributeEnumManager->RemoveDatabase(dbName);
            database->TakeReadFingerprint();
            database->Clear();
        }
        return;
    }
    mAttributeEnumManager->RemoveDatabase(nullptr);
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        node->database->TakeReadFingerprint();
        node->database->Clear();
    }
}

bool SigbaseWriteManager::ForgetSourceText(const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return false;
    database->ForgetSource();
    return true;
}

bool SigbaseWriteManager::WriteExtendedMultiplexing(const char* dbName, bool on)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return false;
    database->WriteExtendedMultiplexing(on);
    return true;
}

void SigbaseWriteManager::SetDatabaseComment(const char* text, const char* dbName)
{
    if (SigbaseDatabase* database = GetDatabase(dbName))
        database->SetComment(text);
}

void SigbaseWriteManager::SetUserData(const char* text, const char* dbName)
{
    if (SigbaseDatabase* database = GetDatabase(dbName))
        database->SetUserData(text);
}

// ---- records ----

namespace {

// The nodes and messages of a LIN or NCF database are LIN objects, and the value tables of a LIN
// database are kept by its encoding types: plain records must not enter or leave those lists.
bool holdsLINObjects(const SigbaseDatabase* database)
{
    return database && (database->GetDBType() == kSigbaseDbLin || database->GetDBType() == kSigbaseDbNcf);
}

} // namespace

#define SIGBASE_WRITE_CREATE(Method, Type, DbMethod, LinGuard)                                                       \
    Type* SigbaseWriteManager::Method(const char* dbName, unsigned position)                                        \
    {                                                                                                                \
        SigbaseDatabase* database = GetDatabase(dbName);                                                             \
        if (LinGuard && holdsLINObjects(database))                                                                   \
            return nullptr;                                                                                          \
        return database ? database->DbMethod(position) : nullptr;                                                    \
    }

SIGBASE_WRITE_CREATE(CreateNode, symblk, CreateNode, true)
SIGBASE_WRITE_CREATE(CreateMessage, msgblk, CreateMessage, true)
SIGBASE_WRITE_CREATE(CreateEnvvar, env_var_blk, CreateEnvvar, false)
SIGBASE_WRITE_CREATE(CreateBitTiming, btlblk, CreateBitTiming, false)
SIGBASE_WRITE_CREATE(CreateSignalType, sigtype, CreateSignalType, false)
SIGBASE_WRITE_CREATE(CreateValueTable, valtable, CreateValueTable, false)
SIGBASE_WRITE_CREATE(CreateCategory, cat, CreateCategory, false)
#undef SIGBASE_WRITE_CREATE

attr_def* SigbaseWriteManager::CreateAttrDefinition(const char* dbName, unsigned position)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return nullptr;
    attr_def* def = database->CreateAttrDef(position);
    if (def)
        database->CheckAndInsertPredefinedAttrs(*def);
    return def;
}

attr_def* SigbaseWriteManager::CreateAttrDefinition(const char* dbName, const char* name, sig_db_obj_t objectType,
    sig_db_data_t valueType, double defaultValue, const char* defaultText, double minimum, double maximum,
    const char* enumTexts, unsigned position)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return nullptr;
    attr_def* def = database->CreateAttrDef(position);
    if (!def)
        return nullptr;
    if (name) {
        std::strncpy(def->name, name, kSigDbNameMax);
        def->name[kSigDbNameMax] = '\0';
    }
    def->obj = objectType;
    def->dtyp = valueType;
    switch (valueType) {
    case kDtypString:
        def->default_value.text = heapCopy(defaultText);
        break;
    case kDtypEnum:
        def->enum_values = heapCopy(enumTexts);
        def->default_value.text = heapCopy(defaultText);
        break;
    default:
        def->min = minimum;
        def->max = maximum;
        def->default_value.number = defaultValue;
        break;
    }
    database->CheckAndInsertPredefinedAttrs(*def);
    return def;
}

template <class T> SigbaseDatabase* SigbaseWriteManager::databaseOf(const T& record, const char* dbName)
{
    if (dbName)
        return GetDatabase(dbName);
    return ListFindDatabase(SigbaseManager::GetDatabaseName(record));
}

void SigbaseWriteManager::DeleteNode(symblk& record, const char* dbName)
{
    if (!dbName)
        return;
    SigbaseDatabase* database = GetDatabase(dbName);
    if (database && !holdsLINObjects(database))
        database->DeleteNode(record);
}

#define SIGBASE_WRITE_DELETE(Method, Type, DbMethod, LinGuard)                                                       \
    void SigbaseWriteManager::Method(Type& record, const char* dbName)                                              \
    {                                                                                                                \
        SigbaseDatabase* database = databaseOf(record, dbName);                                                      \
        if (database && !(LinGuard && holdsLINObjects(database)))                                                    \
            database->DbMethod(record);                                                                              \
    }

SIGBASE_WRITE_DELETE(DeleteMessage, msgblk, DeleteMessage, true)
SIGBASE_WRITE_DELETE(DeleteEnvvar, env_var_blk, DeleteEnvvar, false)
SIGBASE_WRITE_DELETE(DeleteSignalType, sigtype, DeleteSignalType, false)
SIGBASE_WRITE_DELETE(DeleteValueTable, valtable, DeleteValueTable, true)
SIGBASE_WRITE_DELETE(DeleteCategory, cat, DeleteCategory, false)
#undef SIGBASE_WRITE_DELETE

void SigbaseWriteManager::DeleteBitTiming(btlblk& record, const char* dbName)
{
    SigbaseDatabase* database = nullptr;
    if (dbName) {
        database = GetDatabase(dbName);
    } else {
        for (DbListNode* node = mDatabaseList; node && !database; node = node->next) {
            for (btlblk* item = node->database->mBitTimingList; item; item = item->next) {
                if (item == &record) {
                    database = node->database;
                    break;
                }
            }
        }
    }
    if (database)
        database->DeleteBitTiming(record);
}

void SigbaseWriteManager::DeleteAttrDefinition(attr_def& record, const char* dbName)
{
    if (SigbaseDatabase* database = databaseOf(record, dbName)) {
        mAttributeEnumManager->Remove(&record);
        database->DeleteAttrDef(record);
    }
}

void SigbaseWriteManager::RenameAttrDefinition(attr_def& def, const char* newName, const char* dbName)
{
    if (SigbaseDatabase* database = databaseOf(def, dbName))
        database->RenameAttrDef(def, newName);
}

// ---- lookups ----

symblk* SigbaseWriteManager::GetNode(const char* name, const char* dbName)
{
    return const_cast<symblk*>(SigbaseManager::GetNode(name, dbName));
}

msgblk* SigbaseWriteManager::GetMessageA(const char* name, const char* dbName)
{
    return const_cast<msgblk*>(SigbaseManager::GetMessage(name, dbName));
}

msgblk* SigbaseWriteManager::GetMessageA(unsigned long id, const char* dbName)
{
    return const_cast<msgblk*>(SigbaseManager::GetMessage(id, dbName));
}

env_var_blk* SigbaseWriteManager::GetEnvvar(const char* name, const char* dbName)
{
    return const_cast<env_var_blk*>(SigbaseManager::GetEnvvar(name, dbName));
}

btlblk* SigbaseWriteManager::GetBitTiming(unsigned short baudrate, const char* dbName)
{
    return const_cast<btlblk*>(SigbaseManager::GetBitTiming(baudrate, dbName));
}

sigtype* SigbaseWriteManager::GetSignalType(const char* name, const char* dbName)
{
    return const_cast<sigtype*>(SigbaseManager::GetSignalType(name, dbName));
}

valtable* SigbaseWriteManager::GetValueTable(const char* name, const char* dbName)
{
    return const_cast<valtable*>(SigbaseManager::GetValueTable(name, dbName));
}

cat* SigbaseWriteManager::GetCategory(const char* name, const char* dbName)
{
    return const_cast<cat*>(SigbaseManager::GetCategory(name, dbName));
}

attr_def* SigbaseWriteManager::GetAttrDefinition(const char* attrName, const char* dbName)
{
    auto* def = const_cast<attr_def*>(SigbaseManager::GetAttrDefinition(attrName, dbName));
    if (def)
        mAttributeEnumManager->Remove(def);
    return def;
}

attr_def* SigbaseWriteManager::GetAttrDefinition(const char* attrName, const char** outDbName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrDefName != NULL", kSource))
        return nullptr;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        if (attr_def* def = node->database->GetAttrDef(attrName)) {
            if (outDbName)
                *outDbName = node->name;
            return def;
        }
    }
    return nullptr;
}

sigblk* SigbaseWriteManager::GetSignal(msgblk& message, const char* name)
{
    return const_cast<sigblk*>(SigbaseManager::GetSignal(static_cast<const msgblk&>(message), name));
}

siggroupblk* SigbaseWriteManager::GetSignalGroup(msgblk& message, const char* name)
{
    return const_cast<siggroupblk*>(SigbaseManager::GetSignalGroup(static_cast<const msgblk&>(message), name));
}

sigblk* SigbaseWriteManager::GetSignal(siggroupblk& group, const char* name)
{
    return const_cast<sigblk*>(SigbaseManager::GetSignal(static_cast<const siggroupblk&>(group), name));
}

sigblk* SigbaseWriteManager::GetSignalByDisplayName(msgblk& message, const char* displayName)
{
    return const_cast<sigblk*>(
        SigbaseManager::GetSignalByDisplayName(static_cast<const msgblk&>(message), displayName));
}

// The read manager's forms, with the constness of the result taken away.
#define SIGBASE_MUTABLE(Result, Method, BaseMethod, Params, Args)                                                     \
    Result* SigbaseWriteManager::Method Params                                                                       \
    {                                                                                                                \
        return const_cast<Result*>(SigbaseManager::BaseMethod Args);                                                 \
    }
SIGBASE_MUTABLE(symblk, GetNode, GetNode, (const char* name, const char** outDbName), (name, outDbName))
SIGBASE_MUTABLE(symblk, GetNode, GetNode, (const char* name, const SigbaseSelection& selection), (name, selection))
SIGBASE_MUTABLE(symblk, GetNode, GetNode, (const char* name, const SigbaseSelection& selection, const char** outDbName), (name, selection, outDbName))
SIGBASE_MUTABLE(msgblk, GetMessageA, GetMessage, (const char* name, const char** outDbName), (name, outDbName))
SIGBASE_MUTABLE(msgblk, GetMessageA, GetMessage, (const char* name, const SigbaseSelection& selection), (name, selection))
SIGBASE_MUTABLE(msgblk, GetMessageA, GetMessage, (const char* name, const SigbaseSelection& selection, const char** outDbName), (name, selection, outDbName))
SIGBASE_MUTABLE(msgblk, GetMessageA, GetMessage, (unsigned long id, const char** outDbName), (id, outDbName))
SIGBASE_MUTABLE(msgblk, GetMessageA, GetMessage, (unsigned long id, const SigbaseSelection& selection), (id, selection))
SIGBASE_MUTABLE(msgblk, GetMessageA, GetMessage, (unsigned long id, const SigbaseSelection& selection, const char** outDbName), (id, selection, outDbName))
SIGBASE_MUTABLE(msgblk, GetJ1939Message, GetJ1939Message, (unsigned long id, unsigned long mode, const char* dbName), (id, mode, dbName))
SIGBASE_MUTABLE(msgblk, GetJ1939Message, GetJ1939Message, (unsigned long id, unsigned long mode, const char** outDbName), (id, mode, outDbName))
SIGBASE_MUTABLE(msgblk, GetJ1939Message, GetJ1939Message, (unsigned long id, unsigned long mode, const SigbaseSelection& selection), (id, mode, selection))
SIGBASE_MUTABLE(msgblk, GetJ1939Message, GetJ1939Message, (unsigned long id, unsigned long mode, const SigbaseSelection& selection, const char** outDbName), (id, mode, selection, outDbName))
SIGBASE_MUTABLE(env_var_blk, GetEnvvar, GetEnvvar, (const char* name, const char** outDbName), (name, outDbName))
SIGBASE_MUTABLE(env_var_blk, GetEnvvar, GetEnvvar, (const char* name, const SigbaseSelection& selection), (name, selection))
SIGBASE_MUTABLE(env_var_blk, GetEnvvar, GetEnvvar, (const char* name, const SigbaseSelection& selection, const char** outDbName), (name, selection, outDbName))
SIGBASE_MUTABLE(btlblk, GetBitTiming, GetBitTiming, (unsigned short baudrate, const char** outDbName), (baudrate, outDbName))
SIGBASE_MUTABLE(btlblk, GetBitTiming, GetBitTiming, (unsigned short baudrate, const SigbaseSelection& selection), (baudrate, selection))
SIGBASE_MUTABLE(btlblk, GetBitTiming, GetBitTiming, (unsigned short baudrate, const SigbaseSelection& selection, const char** outDbName), (baudrate, selection, outDbName))
SIGBASE_MUTABLE(sigtype, GetSignalType, GetSignalType, (const char* name, const char** outDbName), (name, outDbName))
SIGBASE_MUTABLE(sigtype, GetSignalType, GetSignalType, (const char* name, const SigbaseSelection& selection), (name, selection))
SIGBASE_MUTABLE(sigtype, GetSignalType, GetSignalType, (const char* name, const SigbaseSelection& selection, const char** outDbName), (name, selection, outDbName))
SIGBASE_MUTABLE(valtable, GetValueTable, GetValueTable, (const char* name, const char** outDbName), (name, outDbName))
SIGBASE_MUTABLE(valtable, GetValueTable, GetValueTable, (const char* name, const SigbaseSelection& selection), (name, selection))
SIGBASE_MUTABLE(valtable, GetValueTable, GetValueTable, (const char* name, const SigbaseSelection& selection, const char** outDbName), (name, selection, outDbName))
SIGBASE_MUTABLE(cat, GetCategory, GetCategory, (const char* name, const char** outDbName), (name, outDbName))
SIGBASE_MUTABLE(symblk, GetNodeByDisplayName, GetNodeByDisplayName, (const char* displayName, const char* dbName), (displayName, dbName))
SIGBASE_MUTABLE(symblk, GetNodeByDisplayName, GetNodeByDisplayName, (const char* displayName, const char** outDbName), (displayName, outDbName))
SIGBASE_MUTABLE(symblk, GetNodeByDisplayName, GetNodeByDisplayName, (const char* displayName, const SigbaseSelection& selection), (displayName, selection))
SIGBASE_MUTABLE(symblk, GetNodeByDisplayName, GetNodeByDisplayName, (const char* displayName, const SigbaseSelection& selection, const char** outDbName), (displayName, selection, outDbName))
SIGBASE_MUTABLE(msgblk, GetMessageByDisplayName, GetMessageByDisplayName, (const char* displayName, const char* dbName), (displayName, dbName))
SIGBASE_MUTABLE(msgblk, GetMessageByDisplayName, GetMessageByDisplayName, (const char* displayName, const char** outDbName), (displayName, outDbName))
SIGBASE_MUTABLE(msgblk, GetMessageByDisplayName, GetMessageByDisplayName, (const char* displayName, const SigbaseSelection& selection), (displayName, selection))
SIGBASE_MUTABLE(msgblk, GetMessageByDisplayName, GetMessageByDisplayName, (const char* displayName, const SigbaseSelection& selection, const char** outDbName), (displayName, selection, outDbName))
SIGBASE_MUTABLE(env_var_blk, GetEnvvarByDisplayName, GetEnvvarByDisplayName, (const char* displayName, const char* dbName), (displayName, dbName))
SIGBASE_MUTABLE(env_var_blk, GetEnvvarByDisplayName, GetEnvvarByDisplayName, (const char* displayName, const char** outDbName), (displayName, outDbName))
SIGBASE_MUTABLE(env_var_blk, GetEnvvarByDisplayName, GetEnvvarByDisplayName, (const char* displayName, const SigbaseSelection& selection), (displayName, selection))
SIGBASE_MUTABLE(env_var_blk, GetEnvvarByDisplayName, GetEnvvarByDisplayName, (const char* displayName, const SigbaseSelection& selection, const char** outDbName), (displayName, selection, outDbName))
#undef SIGBASE_MUTABLE

// ---- signals and groups ----

sigblk* SigbaseWriteManager::CreateSignal(msgblk& message, unsigned position)
{
    if (IsLINRecord(message))
        return nullptr;
    sigblk* signal = sig_db_create_sigblk();
    if (!signal)
        return nullptr;
    signal->message = &message;
    linkAt(message.signals, signal, position);
    ++message.signal_count;
    return signal;
}

void SigbaseWriteManager::DeleteSignal(sigblk& signal, msgblk& message)
{
    if (!IsLINRecord(message))
        can_delete_sig(&message, &signal);
}

siggroupblk* SigbaseWriteManager::CreateSignalGroup(msgblk& message, unsigned position)
{
    if (IsLINRecord(message))
        return nullptr;
    siggroupblk* group = sig_db_create_siggroup(&message);
    if (group)
        linkAt(message.groups, group, position);
    return group;
}

void SigbaseWriteManager::DeleteSignalGroup(siggroupblk& group, msgblk& message)
{
    can_delete_siggroup(&message, &group);
}

#define SIGBASE_SET_NAME(Type)                                                                                       \
    void SigbaseWriteManager::SetName(Type& record, const char* name)                                               \
    {                                                                                                                \
        if (name)                                                                                                    \
            replaceText(record.name, name);                                                                          \
    }
SIGBASE_SET_NAME(symblk)
SIGBASE_SET_NAME(msgblk)
SIGBASE_SET_NAME(sigblk)
SIGBASE_SET_NAME(env_var_blk)
#undef SIGBASE_SET_NAME

// ---- references ----

void SigbaseWriteManager::AddSignal(siggroupblk& group, const sigblk& signal)
{
    siglistblk* entry = sig_db_create_siglist(const_cast<sigblk*>(&signal));
    if (!entry)
        return;
    entry->next = group.signals;
    group.signals = entry;
}

void SigbaseWriteManager::RemoveSignal(siggroupblk& group, const sigblk& signal)
{
    siglistblk** link = &group.signals;
    while (*link) {
        siglistblk* entry = *link;
        if (entry->signal == &signal) {
            *link = entry->next;
            sig_db_mfree(entry);
        } else {
            link = &entry->next;
        }
    }
}

void SigbaseWriteManager::AddReceiver(sigblk& signal, const symblk& node)
{
    rxblk* entry = sig_db_create_rx(const_cast<symblk*>(&node));
    if (!entry)
        return;
    pushReference(signal.receivers, entry);
    ++signal.rx_count;
}

void SigbaseWriteManager::RemoveReceiver(sigblk& signal, const symblk& node)
{
    signal.rx_count = static_cast<std::int16_t>(signal.rx_count - removeReferences(signal.receivers, &node));
}

void SigbaseWriteManager::AddTransmitter(msgblk& message, const symblk& node)
{
    rxblk* entry = sig_db_create_tx(const_cast<symblk*>(&node));
    if (!entry)
        return;
    pushReference(message.transmitters, entry);
    if (!message.station)
        message.station = const_cast<symblk*>(&node);
}

void SigbaseWriteManager::RemoveTransmitter(msgblk& message, const symblk& node)
{
    removeReferences(message.transmitters, &node);
    if (message.station == &node)
        message.station = message.transmitters ? message.transmitters->symbol : nullptr;
}

void SigbaseWriteManager::AddAccessNode(env_var_blk& envVar, const symblk& node)
{
    pushReference(envVar.access_nodes, sig_db_create_rx(const_cast<symblk*>(&node)));
}

// ---- comments and value descriptions ----

#define SIGBASE_SET_COMMENT(Type)                                                                                    \
    void SigbaseWriteManager::SetComment(Type& record, const char* text)                                            \
    {                                                                                                                \
        if (!text) {                                                                                                 \
            sig_db_mfree(record.comment);                                                                            \
            record.comment = nullptr;                                                                                \
            return;                                                                                                  \
        }                                                                                                            \
        replaceText(record.comment, text);                                                                           \
    }
SIGBASE_SET_COMMENT(symblk)
SIGBASE_SET_COMMENT(msgblk)
SIGBASE_SET_COMMENT(env_var_blk)
SIGBASE_SET_COMMENT(sigblk)
SIGBASE_SET_COMMENT(sigtype)
#undef SIGBASE_SET_COMMENT

void SigbaseWriteManager::SetValueDescription(val& entry, const char* text, long value)
{
    if (!SIG_DB_CHECK(text != nullptr, "description != NULL", kSource))
        return;
    entry.value = static_cast<std::int32_t>(value);
    replaceText(entry.text, text);
}

void SigbaseWriteManager::SetValueDescription(env_var_blk& envVar, const char* text, long value)
{
    setDescription(envVar, text, value);
}

void SigbaseWriteManager::SetValueDescription(sigblk& signal, const char* text, long value)
{
    setDescription(signal, text, value);
}

// ---- attribute values ----

template <class Record>
void SigbaseWriteManager::setAttrValue(Record& record, attr*& values, const char* attrName, sig_db_attr_value_t value,
    SigbaseDatabase* database)
{
    attr* target = nullptr;
    for (attr* item = values; item; item = item->next) {
        if (sameName(item->def, attrName)) {
            target = item;
            break;
        }
    }
    if (target) {
        storeValue(*target, value);
    } else {
        attr_def* def = database ? database->GetAttrDef(attrName) : nullptr;
        if (!def)
            return;
        target = static_cast<attr*>(sig_db_malloc(sizeof(attr)));
        if (!target)
            return;
        target->def = def;
        if (def->dtyp == kDtypString) {
            target->value.text = value.text ? heapCopy(value.text) : nullptr;
            if (value.text && !target->value.text) {
                sig_db_mfree(target);
                return;
            }
        } else {
            target->value = value;
        }
        target->next = values;
        values = target;
    }
    if (!database)
        database = ListFindDatabase(SigbaseManager::GetDatabaseName(record));
    char** name = nameField(record);
    if (database && name && target->def == longNameDef(database->mPredefinedAttributes, record)
        && target->value.text)
        replaceText(*name, target->value.text);
}

template <class Record>
void SigbaseWriteManager::resetAttrValue(Record& record, attr*& values, const char* attrName, SigbaseDatabase* database)
{
    for (attr** link = &values; *link; link = &(*link)->next) {
        attr* item = *link;
        if (!sameName(item->def, attrName))
            continue;
        *link = item->next;
        bool longName = database && nameField(record)
            && item->def == longNameDef(database->mPredefinedAttributes, record);
        if (item->def && item->def->dtyp == kDtypString)
            sig_db_mfree(item->value.text);
        sig_db_mfree(item);
        if (longName && *nameField(record)) {
            sig_db_mfree(*nameField(record));
            *nameField(record) = nullptr;
        }
        return;
    }
}

void SigbaseWriteManager::SetAttrValue(const char* dbName, const char* attrName, sig_db_attr_value_t value)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return;
    if (dbName) {
        SigbaseDatabase* database = GetDatabase(dbName);
        if (database) {
            sigtype unused {};
            setAttrValue(unused, database->mAttrList, attrName, value, database);
        }
        return;
    }
    // Without a name only existing values of any database are updated.
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        for (attr* item = node->database->mAttrList; item; item = item->next) {
            if (sameName(item->def, attrName)) {
                storeValue(*item, value);
                return;
            }
        }
    }
}

#define SIGBASE_SET_ATTR(Type)                                                                                       \
    void SigbaseWriteManager::SetAttrValue(Type& record, const char* attrName, sig_db_attr_value_t value)           \
    {                                                                                                                \
        if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))                                         \
            return;                                                                                                  \
        setAttrValue(record, record.attrs, attrName, value,                                                          \
            ListFindDatabase(SigbaseManager::GetDatabaseName(record)));                                              \
    }                                                                                                                \
    void SigbaseWriteManager::ResetAttrValue(Type& record, const char* attrName)                                    \
    {                                                                                                                \
        if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))                                         \
            return;                                                                                                  \
        resetAttrValue(record, record.attrs, attrName, ListFindDatabase(SigbaseManager::GetDatabaseName(record)));   \
    }
SIGBASE_SET_ATTR(symblk)
SIGBASE_SET_ATTR(msgblk)
SIGBASE_SET_ATTR(env_var_blk)
SIGBASE_SET_ATTR(sigblk)
SIGBASE_SET_ATTR(sigtype)
#undef SIGBASE_SET_ATTR

void SigbaseWriteManager::ResetAttrValue(const char* dbName, const char* attrName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return;
    if (SigbaseDatabase* database = GetDatabase(dbName)) {
        sigtype unused {};
        resetAttrValue(unused, database->mAttrList, attrName, database);
    }
}

// ---- view filter ----

SigbaseReceiverIterator SigbaseWriteManager::GetFilterNodeIterator(const char* dbName)
{
    SigbaseDatabase* database = ListFindDatabase(dbName);
    return SigbaseReceiverIterator(*this, database ? database->mFilter.nodes : nullptr, dbName);
}

SigbaseFilterCategoryIterator SigbaseWriteManager::GetFilterCategoryIterator(const char* dbName)
{
    SigbaseDatabase* database = ListFindDatabase(dbName);
    return SigbaseFilterCategoryIterator(*this, database ? database->mFilter.categories : nullptr, dbName);
}

void SigbaseWriteManager::AddFilterCategory(cat& category, const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return;
    auto* entry = static_cast<c*>(sig_db_malloc(sizeof(c)));
    if (!entry)
        return;
    entry->act = &category == &SigbaseNoneFilterCategory() ? nullptr : &category;
    entry->next = database->mFilter.categories;
    database->mFilter.categories = entry;
}

void SigbaseWriteManager::AddFilterNode(symblk& node, const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return;
    symblk* target = &node == &SigbaseNoneFilterNode() ? nullptr : &node;
    pushReference(database->mFilter.nodes, sig_db_create_rx(target));
}

void SigbaseWriteManager::RemoveFilterCategory(cat& category, const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return;
    const cat* target = &category == &SigbaseNoneFilterCategory() ? nullptr : &category;
    c** link = &database->mFilter.categories;
    while (*link) {
        c* entry = *link;
        if (entry->act == target) {
            *link = entry->next;
            sig_db_mfree(entry);
        } else {
            link = &entry->next;
        }
    }
}

void SigbaseWriteManager::RemoveFilterNode(symblk& node, const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return;
    const symblk* target = &node == &SigbaseNoneFilterNode() ? nullptr : &node;
    removeReferences(database->mFilter.nodes, target);
}

// ---- iterators ----

#define SIGBASE_LIST_ITERATOR(Method, Type)                                                                          \
    SigbaseIterator<Type> SigbaseWriteManager::Method(const char* dbName)                                           \
    {                                                                                                                \
        return SigbaseIterator<Type>(*this, &SigbaseDatabase::GetObjects, dbName);                                  \
    }                                                                                                                \
    SigbaseIterator<Type> SigbaseWriteManager::Method(SigbasePredicate<Type*>& predicate, const char* dbName)       \
    {                                                                                                                \
        return SigbaseIterator<Type>(*this, &SigbaseDatabase::GetObjects, predicate, dbName);                       \
    }
SIGBASE_LIST_ITERATOR(GetNodeIterator, symblk)
SIGBASE_LIST_ITERATOR(GetMessageIterator, msgblk)
SIGBASE_LIST_ITERATOR(GetEnvvarIterator, env_var_blk)
SIGBASE_LIST_ITERATOR(GetBitTimingIterator, btlblk)
SIGBASE_LIST_ITERATOR(GetAttrDefIterator, attr_def)
SIGBASE_LIST_ITERATOR(GetSignalTypeIterator, sigtype)
SIGBASE_LIST_ITERATOR(GetValueTableIterator, valtable)
SIGBASE_LIST_ITERATOR(GetCategoryIterator, cat)
SIGBASE_LIST_ITERATOR(GetAttributeIterator, attr)
#undef SIGBASE_LIST_ITERATOR

const char* SigbaseWriteManager::ownerOf(const msgblk& message, const char* dbName) const
{
    return dbName ? dbName : SigbaseManager::GetDatabaseName(message);
}

const char* SigbaseWriteManager::ownerOf(const sigblk& signal, const char* dbName) const
{
    return dbName ? dbName : SigbaseManager::GetDatabaseName(signal);
}

const char* SigbaseWriteManager::ownerOf(const env_var_blk& envVar, const char* dbName) const
{
    return dbName ? dbName : SigbaseManager::GetDatabaseName(envVar);
}

SigbaseIterator<sigblk> SigbaseWriteManager::GetSignalIterator(const msgblk& message, const char* dbName)
{
    return SigbaseIterator<sigblk>(*this, message.signals, ownerOf(message, dbName));
}

SigbaseIterator<sigblk> SigbaseWriteManager::GetSignalIterator(
    SigbasePredicate<sigblk*>& predicate, const msgblk& message, const char* dbName)
{
    return SigbaseIterator<sigblk>(*this, message.signals, predicate, ownerOf(message, dbName));
}

SigbaseIterator<siggroupblk> SigbaseWriteManager::GetSignalGroupIterator(const msgblk& message, const char* dbName)
{
    return SigbaseIterator<siggroupblk>(*this, message.groups, ownerOf(message, dbName));
}

SigbaseIterator<siggroupblk> SigbaseWriteManager::GetSignalGroupIterator(
    SigbasePredicate<siggroupblk*>& predicate, const msgblk& message, const char* dbName)
{
    return SigbaseIterator<siggroupblk>(*this, message.groups, predicate, ownerOf(message, dbName));
}

SigbaseSubsignalIterator SigbaseWriteManager::GetSubsignalIterator(const siggroupblk& group, const char* dbName)
{
    const char* name = dbName;
    if (!name && group.message)
        name = SigbaseManager::GetDatabaseName(*group.message);
    return SigbaseSubsignalIterator(*this, group.signals, name);
}

SigbaseSubsignalIterator SigbaseWriteManager::GetSubsignalIterator(
    SigbasePredicate<siglistblk*>& predicate, const siggroupblk& group, const char* dbName)
{
    const char* name = dbName;
    if (!name && group.message)
        name = SigbaseManager::GetDatabaseName(*group.message);
    return SigbaseSubsignalIterator(*this, group.signals, predicate, name);
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(const symblk& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, dbName ? dbName : SigbaseManager::GetDatabaseName(record));
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(const msgblk& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, ownerOf(record, dbName));
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(const env_var_blk& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, ownerOf(record, dbName));
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(const sigtype& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, dbName ? dbName : SigbaseManager::GetDatabaseName(record));
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(const sigblk& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, ownerOf(record, dbName));
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(const rxblk& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, dbName);
}

SigbaseIterator<attr> SigbaseWriteManager::GetAttributeIterator(
    SigbasePredicate<attr*>& predicate, const sigblk& record, const char* dbName)
{
    return SigbaseIterator<attr>(*this, record.attrs, predicate, ownerOf(record, dbName));
}

SigbaseReceiverIterator SigbaseWriteManager::GetReceiverIterator(const sigblk& signal, const char* dbName)
{
    return SigbaseReceiverIterator(*this, signal.receivers, ownerOf(signal, dbName));
}

SigbaseReceiverIterator SigbaseWriteManager::GetReceiverIterator(
    SigbasePredicate<rxblk*>& predicate, const sigblk& signal, const char* dbName)
{
    return SigbaseReceiverIterator(*this, signal.receivers, predicate, ownerOf(signal, dbName));
}

SigbaseReceiverIterator SigbaseWriteManager::GetReceiverIterator(const env_var_blk& envVar, const char* dbName)
{
    return SigbaseReceiverIterator(*this, envVar.access_nodes, ownerOf(envVar, dbName));
}

SigbaseReceiverIterator SigbaseWriteManager::GetTransmitterIterator(const msgblk& message, const char* dbName)
{
    return SigbaseReceiverIterator(*this, message.transmitters, ownerOf(message, dbName));
}

SigbaseIterator<val> SigbaseWriteManager::GetValueDescriptionIterator(const sigblk& signal, const char* dbName)
{
    return SigbaseIterator<val>(*this, signal.value_list, ownerOf(signal, dbName));
}

SigbaseIterator<val> SigbaseWriteManager::GetValueDescriptionIterator(const env_var_blk& envVar, const char* dbName)
{
    return SigbaseIterator<val>(*this, envVar.value_list, ownerOf(envVar, dbName));
}
