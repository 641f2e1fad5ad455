// The read manager: open databases by name, registry of managers, cache, lookups, notification.
#include "zorov/db/manager.h"

#include "zorov/db/internal/core_api.h"
#include "zorov/db/iterators.h"
#include "zorov/db/library.h"
#include "zorov/db/lock.h"
#include "zorov/fibex/database.h"
#include "zorov/lin/database.h"
#include "zorov/lin/ncf_database.h"

#include <cstring>
#include <memory>
#include <strings.h>

using namespace zorov_db;

namespace {

// Opens databases under names, hands them out by name and gives them back on closing.
// AssignDatabase takes a reference to the right kind of database and ReleaseDatabase returns it,
// optionally leaving the database in the manager's cache. Open databases sit in a list sorted by
// falling priority, and most lookups compare a name by its address, so callers must pass the
// pointer the manager gave them. A process-wide registry links the managers for write checks and
// change notices, and a shared memo keeps the last successful name lookup.
constexpr const char* kSource = "SigbaseManager";
constexpr std::size_t kDefaultNameSize = 256; ///< a default database name has at most 255 characters

// Head of the process-wide registry; the newest manager comes first.
SigbaseManager::ManagerCell* gManagers = nullptr;

// The last successful lookup by name, shared by all managers; cleared by every removal.
const SigbaseManager* gMemoManager = nullptr;
// Points into some manager's list, so it must be cleared whenever entries are deleted. A rename
// may leave it, because the lookup compares with the entry's present name.
DbListNode* gMemoNode = nullptr;

// GetSelectionPattern returns a reference to this for an unknown name, so it has to outlive every
// caller.
const SigbaseSelectionPattern gDefaultPattern;

bool isMemoryText(const char* path)
{
    // The prefix is case-sensitive, and a null path is no memory text.
    return path && std::strncmp(path, "DMP::", 5) == 0;
}

void clearMemo()
{
    gMemoManager = nullptr;
    gMemoNode = nullptr;
}

// Splits a path into folder and extension, accepting "/" and "\" as separators.
void splitPath(const char* path, std::string& folder, std::string& extension)
{
    // "C:\db\net.v2.ldf" gives the folder "\db\" and the extension ".ldf": the separator stays
    // with the folder, the drive is dropped and the last dot counts.
    std::string text(path);
    std::size_t base = text.find_last_of("/\\");
    std::size_t nameStart = base == std::string::npos ? 0 : base + 1;
    folder = text.substr(0, nameStart);
    if (folder.size() >= 2 && folder[1] == ':')
        folder.erase(0, 2);
    std::string name = text.substr(nameStart);
    std::size_t dot = name.rfind('.');
    extension = dot == std::string::npos ? std::string() : name.substr(dot);
}

// Owning handles for the cells of the manager's intrusive lists while they are outside a list.
struct DbListNodeDelete
{
    void operator()(DbListNode* entry) const
    {
        // The name comes from heapCopy and goes back to that heap; the entry itself was made with
        // new. The info pointer is not owned and is left alone.
        sig_db_mfree(entry->name);
        delete entry;
    }
};
using OwnedDbListNode = std::unique_ptr<DbListNode, DbListNodeDelete>;

// Takes the cell at *link out of its list and hands it to the caller.
template <class Cell, class Owned = std::unique_ptr<Cell>> Owned unlink(Cell** link)
{
    Cell* cell = *link;
    *link = cell->next;
    // The cell no longer refers to the list, so destroying it cannot affect its former neighbours.
    cell->next = nullptr;
    return Owned(cell);
}

// Puts an owned cell into a list before *link; the list owns it from then on.
template <class Cell, class Deleter> Cell* linkBefore(Cell** link, std::unique_ptr<Cell, Deleter> cell)
{
    cell->next = *link;
    *link = cell.release();
    return *link;
}

bool isCreateFolder(const std::string& folder)
{
    // Matches a path such as "create/new.dbc", whose folder "create/" has 7 characters. A deeper
    // folder such as "x/create/" does not match.
    return folder.size() == 7 && strncasecmp(folder.c_str(), "CREATE", 6) == 0
        && (folder[6] == '/' || folder[6] == '\\');
}

} // namespace

// ---- construction ----

SigbaseManager::SigbaseManager(HWND window)
    : mWindow(window)
{
    mAttributeEnumManager = std::make_unique<VSigbaseAttributeEnumManager>();
    // Registered last, when the enum manager already exists, because other managers reach this one
    // through the registry.
    ListInsertMngr(*this);
}

SigbaseManager::SigbaseManager(void* threadId)
    : mThreadId(threadId)
{
    mAttributeEnumManager = std::make_unique<VSigbaseAttributeEnumManager>();
    ListInsertMngr(*this);
}

SigbaseManager::~SigbaseManager()
{
    if (SigbaseLibraryUnloading())
        return;
    // Gives up the cached databases, then the open ones.
    FlushDatabaseCache();
    CloseDatabase(nullptr, false);
    SigbaseLock::FreeLock(*this);
    ListRemoveMngr(*this);
    // Must come after the flush and the close, since both call the enum manager.
    mAttributeEnumManager.reset();
    sig_db_mfree(mLastErrorText);
    DeleteFibexIdentifiers();
}

void SigbaseManager::SetHandle(HWND window)
{
    mWindow = window;
    // Window and thread exclude each other: a handle left over here would remain as a second
    // destination.
    mThreadId = nullptr;
}

void SigbaseManager::SetHandle(void* threadId)
{
    mThreadId = threadId;
    // NotifyChanges prefers the window, so an old one would keep the thread from getting its
    // messages.
    mWindow = nullptr;
}

// ---- manager registry ----

SigbaseManager::ManagerCell* SigbaseManager::GetManagersList()
{
    return gManagers;
}

void SigbaseManager::ListInsertMngr(SigbaseManager& manager)
{
    linkBefore(&gManagers, std::make_unique<ManagerCell>(ManagerCell { &manager, nullptr }));
}

void SigbaseManager::ListRemoveMngr(SigbaseManager& manager)
{
    // A manager that is not registered is passed over without a report.
    for (ManagerCell** link = &gManagers; *link; link = &(*link)->next) {
        if ((*link)->manager == &manager) {
            unlink(link);
            return;
        }
    }
}

bool SigbaseManager::IsDatabaseOpenedForWrite(const char* path)
{
    // Asks every manager in the process, the calling one included, and stops at the first that
    // says yes.
    for (ManagerCell* cell = gManagers; cell; cell = cell->next) {
        if (cell->manager->OwnsDatabaseForWrite(path))
            return true;
    }
    return false;
}

bool SigbaseManager::CanUseOptimizedObjectAccess(const char* dbName)
{
    for (ManagerCell* cell = gManagers; cell; cell = cell->next) {
        if (cell->manager->IsDbNameOpenedForWrite(dbName))
            return true;
    }
    return false;
}

// ---- virtual operations ----

SigbaseError SigbaseManager::GetDatabaseFileInfo(const char* path)
{
    // A file without write permission passes, since reading does not need it.
    return GetFileState(path) == kSigbaseFileMissing ? kSigbaseFileMissing : kSigbaseOk;
}

SigbaseError SigbaseManager::CheckForWriteOpen(const char*)
{
    return kSigbaseOk;
}

bool SigbaseManager::OwnsDatabaseForWrite(const char*) const
{
    return false;
}

bool SigbaseManager::IsDbNameOpenedForWrite(const char*) const
{
    return false;
}

SigbaseDatabase& SigbaseManager::AssignDatabase(const char* path, const VFibexDBIdentifier* identifier)
{
    // Stays the given path except for a "CREATE" folder, where null is passed on and no file is
    // named.
    const char* source = path;
    std::string folder;
    std::string extension;
    // Memory text is not a path; splitting it could find a false folder or extension in its
    // content.
    if (path && !isMemoryText(path)) {
        splitPath(path, folder, extension);
        if (isCreateFolder(folder))
            source = nullptr;
    }
    SigbaseDatabase* database;
    // Tested before the general case, because "DMP::LDF::" also begins with "DMP::". The extension
    // tests further down ignore case, and a path that none of them matches goes to the plain
    // database type.
    if (path && std::strncmp(path, "DMP::LDF::", 10) == 0)
        database = &LINdbDatabase::CreateLINDatabase(source);
    else if (isMemoryText(path))
        database = &SigbaseDatabase::CreateDatabase(source);
    else if (strcasecmp(extension.c_str(), ".ldf") == 0)
        database = &LINdbDatabase::CreateLINDatabase(source);
    else if (strcasecmp(extension.c_str(), ".ncf") == 0)
        database = &NCFdbDatabase::CreateNCFDatabase(source);
    else if (strcasecmp(extension.c_str(), ".xml") == 0)
        database = &Fibex::VFlexRayFibexDatabase::AssignFibexDatabase(source, identifier);
    else
        database = &SigbaseDatabase::CreateDatabase(source);
    // A cache hold of this manager turns back into the open reference just taken.
    if (CacheRemoveDatabase(*database))
        --database->mCacheCount;
    // The caller holds one reference and has to return it through ReleaseDatabase, also when the
    // database turns out to be unreadable.
    return *database;
}

void SigbaseManager::ReleaseDatabase(SigbaseDatabase& database, bool keepInCache)
{
    if (keepInCache) {
        bool fresh;
        // For FlexRay the path alone does not identify a database: two clusters of one file may
        // both be cached, so path and cluster name must both match. A missing cluster name matches
        // nothing.
        if (database.mDbType == kSigbaseDbFlexRay) {
            SigbaseDatabase* found = nullptr;
            for (CacheCell* cell = mCache; cell && !found; cell = cell->next) {
                SigbaseDatabase* cached = cell->database;
                const char* a = cached->ClusterName();
                const char* b = database.ClusterName();
                if (cached->mDbType == kSigbaseDbFlexRay && cached->IsPathEqual(database.mDbPath) && a && b && std::strcmp(a, b) == 0)
                    found = cached;
            }
            fresh = SIG_DB_CHECK(found == nullptr, "foundDatabase == NULL", kSource);
        } else {
            fresh = SIG_DB_CHECK(CacheFindDatabase(database.mDbPath) == nullptr,
                "CacheFindDatabase(database.mDbPath) == NULL", kSource);
        }
        // A second cached copy of the same file would never be found again: release it instead.
        keepInCache = fresh;
        if (keepInCache)
            CacheInsertDatabase(database);
    }
    // Locks hold a pointer to the database, so this manager's locks on it must go before the
    // reference does.
    SigbaseLock::FreeLock(*this, database);
    SigbaseDatabase::DestroyDatabase(database, keepInCache);
}

bool SigbaseManager::LockDatabase(const char* dbName, const char* reason)
{
    // The result tells whether the lock was granted; the lock object itself stays in the
    // process-wide list until UnlockDatabase, ReleaseDatabase or the destructor frees it.
    if (!SIG_DB_CHECK(dbName != nullptr, "dbName != NULL", kSource))
        return false;
    return SigbaseReadLock::Create(*this, dbName, reason) != nullptr;
}

bool SigbaseManager::LockAllDatabases(const char* reason)
{
    bool all = true;
    // Stops at the first refusal, so the user sees one message box at most.
    for (DbListNode* node = mDatabaseList; node && all; node = node->next)
        all = SigbaseReadLock::Create(*this, node->name, reason) != nullptr;
    // Takes back the locks granted so far, and with them every lock this manager held before the
    // call.
    if (!all)
        UnlockDatabase(nullptr);
    return all;
}

void SigbaseManager::UnlockDatabase(const char* dbName)
{
    // Null means all of this manager's locks, not an unknown name.
    if (!dbName) {
        SigbaseLock::FreeLock(*this);
        return;
    }
    if (SigbaseDatabase* database = GetDatabase(dbName))
        SigbaseLock::FreeLock(*this, *database);
}

// ---- list of open databases ----

DbListNode* SigbaseManager::findEntry(const char* dbName) const
{
    if (!dbName)
        return nullptr;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        // Compares addresses, not letters: a copy of the name is not found. GetUniqueDatabaseName
        // turns such a text into the pointer expected here.
        if (node->name == dbName)
            return node;
    }
    return nullptr;
}

SigbaseDatabase* SigbaseManager::ListFindDatabase(const char* dbName) const
{
    if (!dbName)
        return nullptr;
    // The manager is part of the test because the memo is shared by all managers.
    if (gMemoManager == this && gMemoNode && gMemoNode->name == dbName)
        return gMemoNode->database;
    DbListNode* node = findEntry(dbName);
    if (!node)
        return nullptr;
    // Failed lookups are not stored, so the memo still refers to the last entry found.
    gMemoManager = this;
    gMemoNode = node;
    return node->database;
}

DbcReadNotes* SigbaseManager::GetReadNotes(const char* dbName) const
{
    SigbaseDatabase* database = ListFindDatabase(dbName);
    return database ? &database->ReadNotes() : nullptr;
}

SigbaseDatabase* SigbaseManager::GetDatabase(const char* dbName)
{
    SigbaseDatabase* database = ListFindDatabase(dbName);
    // Sets the status on failure and leaves it as it was on success, unlike the methods that also
    // write kSigbaseFound.
    if (!database)
        mStatus = kSigbaseNoDatabase;
    return database;
}

const char* SigbaseManager::ListFindDatabaseName(const char* path) const
{
    // With several entries for one path, the one that comes first by priority gives the name.
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        if (node->database->IsPathEqual(path))
            return node->name;
    }
    return nullptr;
}

void SigbaseManager::ListInsertDatabase(SigbaseDatabase& database, const char* dbName, unsigned priority)
{
    if (!SIG_DB_CHECK(dbName != nullptr, "dbName != NULL", kSource))
        return;
    OwnedDbListNode entry(
        new DbListNode { heapCopy(dbName), &database, priority, SigbaseSelectionPattern(), nullptr, nullptr });
    DbListNode** link = &mDatabaseList;
    // Passing equal priorities keeps them in the order of opening. With priorities 5, 3, 3 in the
    // list, a new 4 becomes the second entry and a new 3 the fourth.
    while (*link && (*link)->priority >= priority)
        link = &(*link)->next;
    linkBefore(link, std::move(entry));
}

void SigbaseManager::ListRemoveDatabase(SigbaseDatabase& database)
{
    for (DbListNode** link = &mDatabaseList; *link; link = &(*link)->next) {
        if ((*link)->database == &database) {
            // Frees the name too, so pointers to it that callers still hold are invalid from here
            // on.
            unlink<DbListNode, OwnedDbListNode>(link);
            clearMemo();
            return;
        }
    }
}

void SigbaseManager::ListRemoveDatabase()
{
    // Deletes the entries but does not release their databases; CloseDatabase does that before.
    while (mDatabaseList)
        unlink<DbListNode, OwnedDbListNode>(&mDatabaseList);
    clearMemo();
}

void SigbaseManager::CacheInsertDatabase(SigbaseDatabase& database)
{
    linkBefore(&mCache, std::make_unique<CacheCell>(CacheCell { &database, nullptr }));
}

// Removes the cell alone. The result tells the caller whether there was a cache hold whose count
// it has to adjust.
bool SigbaseManager::CacheRemoveDatabase(SigbaseDatabase& database)
{
    for (CacheCell** link = &mCache; *link; link = &(*link)->next) {
        if ((*link)->database == &database) {
            unlink(link);
            return true;
        }
    }
    return false;
}

SigbaseDatabase* SigbaseManager::CacheFindDatabase(const char* path) const
{
    for (CacheCell* cell = mCache; cell; cell = cell->next) {
        if (cell->database->IsPathEqual(path))
            return cell->database;
    }
    return nullptr;
}

// ---- opening and closing ----

SigbaseError SigbaseManager::OpenDatabase(const char* path, const char** outName, unsigned priority)
{
    return OpenDatabase(path, outName, nullptr, priority);
}

SigbaseError SigbaseManager::OpenDatabase(const char* path, const char** outName, const char* dbName, unsigned priority)
{
    if (!SIG_DB_CHECK(path != nullptr, "dbPath != NULL", kSource))
        return kSigbaseFileMissing;
    mMemoryText = isMemoryText(path);
    if (dbName) {
        // The name is checked before the file is touched, so a bad or used name costs no reading.
        if (!SigbaseVerifyDatabaseName(dbName))
            return kSigbaseInvalidName;
        if (GetUniqueDatabaseName(dbName))
            return kSigbaseNameUsed;
    }
    if (!mMemoryText) {
        if (SigbaseError result = GetDatabaseFileInfo(path); result != kSigbaseOk)
            return result;
    }
    // An open path is not opened twice: the caller gets the existing name and no further reference
    // is taken.
    if (const char* existing = ListFindDatabaseName(path)) {
        if (outName)
            *outName = existing;
        return kSigbaseAlreadyOpen;
    }
    if (!mMemoryText) {
        if (SigbaseError result = CheckForWriteOpen(path); result != kSigbaseOk)
            return result;
    }
    SigbaseDatabase& database = AssignDatabase(path, nullptr);
    // Taken before the failure test, because the text comes from a database that may be released
    // right after.
    SetInfoStringLastDBError(database.GetInfoStringLastDBError());
    if (database.mDbStatus == kSigbaseDbReadFailed) {
        // A database that failed to read stays out of the cache, so that a later open can try the
        // file again.
        ReleaseDatabase(database, false);
        return kSigbaseFailed;
    }
    // Zero-filled, and the cluster name is copied with a limit of 255 characters, so the text
    // stays terminated.
    char buffer[kDefaultNameSize] = {};
    const char* name = dbName;
    if (dbName) {
        // The priority argument counts for default names; an explicit name is entered with 0,
        // behind every higher priority.
        priority = 0;
    } else {
        if (database.mDbType == kSigbaseDbFlexRay) {
            const char* cluster = database.ClusterName();
            if (!cluster) {
                ReleaseDatabase(database, false);
                return kSigbaseFailed;
            }
            std::strncpy(buffer, cluster, sizeof buffer - 1);
        } else {
            database.GetDefaultName(buffer, sizeof buffer);
        }
        name = buffer;
        // The default name is known after reading, so this conflict shows up late and the
        // reference already taken must be given back.
        if (GetUniqueDatabaseName(name)) {
            ReleaseDatabase(database, false);
            return kSigbaseNameUsed;
        }
    }
    ListInsertDatabase(database, name, priority);
    // Hands out the list's own copy of the name, since the buffer ends with this call and later
    // lookups compare addresses.
    if (outName)
        *outName = ListFindDatabaseName(path);
    return kSigbaseOk;
}

SigbaseError SigbaseManager::OpenDatabase(const char* path, const char** outName, const char* dbName,
    const VFibexDBIdentifier* identifier, unsigned priority)
{
    if (!SIG_DB_CHECK(path != nullptr, "dbPath != NULL", kSource))
        return kSigbaseFileMissing;
    if (!SIG_DB_CHECK(identifier != nullptr, "NULL != fibexIdentifier", kSource))
        return kSigbaseFailed;
    mMemoryText = isMemoryText(path);
    if (dbName) {
        if (!SigbaseVerifyDatabaseName(dbName))
            return kSigbaseInvalidName;
        if (GetUniqueDatabaseName(dbName))
            return kSigbaseNameUsed;
    }
    if (!mMemoryText) {
        if (SigbaseError result = GetDatabaseFileInfo(path); result != kSigbaseOk)
            return result;
        if (SigbaseError result = CheckForWriteOpen(path); result != kSigbaseOk)
            return result;
    }
    // There is no test for an open path here: other clusters of the same file may be open under
    // their own names.
    SigbaseDatabase& database = AssignDatabase(path, identifier);
    SetInfoStringLastDBError(database.GetInfoStringLastDBError());
    if (database.mDbStatus == kSigbaseDbReadFailed) {
        ReleaseDatabase(database, false);
        return kSigbaseFailed;
    }
    char buffer[kDefaultNameSize] = {};
    if (dbName) {
        priority = 0;
    } else {
        if (identifier->clusterName)
            std::strncpy(buffer, identifier->clusterName, sizeof buffer - 1);
        if (GetUniqueDatabaseName(buffer)) {
            ReleaseDatabase(database, false);
            return kSigbaseNameUsed;
        }
    }
    ListInsertDatabase(database, dbName ? dbName : buffer, priority);
    if (outName) {
        // Searched by name and not by path, because several entries can share the path.
        for (DbListNode* node = mDatabaseList; node; node = node->next) {
            if (std::strcmp(node->name, buffer) == 0 || (dbName && std::strcmp(node->name, dbName) == 0))
                *outName = node->name;
        }
    }
    return kSigbaseOk;
}

SigbaseError SigbaseManager::ReopenDatabase(const char* dbName)
{
    // Cached databases are dropped first, so none of them keeps the former content of a file.
    FlushDatabaseCache();
    if (dbName) {
        SigbaseDatabase* database = GetDatabase(dbName);
        if (!database)
            return kSigbaseFailed;
        if (SigbaseError result = GetDatabaseFileInfo(database->mDbPath); result != kSigbaseOk)
            return result;
        return database->ReopenDatabaseFile();
    }
    SigbaseError last = kSigbaseOk;
    // Goes on after a failure so that the other databases are still reloaded; the result is the
    // last failure, or kSigbaseOk if there was none.
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        SigbaseError result = GetDatabaseFileInfo(node->database->mDbPath);
        if (result == kSigbaseOk)
            result = node->database->ReopenDatabaseFile();
        if (result != kSigbaseOk)
            last = result;
    }
    return last;
}

void SigbaseManager::CloseDatabase(const char* dbName, bool keepInCache)
{
    if (dbName) {
        std::string name(dbName);
        // Done first, while the database and its entry still exist.
        mAttributeEnumManager->RemoveDatabase(name.c_str());
        if (SigbaseDatabase* database = GetDatabase(dbName)) {
            // Deletes the entry and with it the name, which dbName normally points to, so dbName
            // must not be used after this. The database lives on until the release that follows.
            ListRemoveDatabase(*database);
            ReleaseDatabase(*database, keepInCache);
        }
    } else {
        mAttributeEnumManager->RemoveDatabase(nullptr);
        // The entries are needed to reach the databases, so the list is emptied after this loop.
        for (DbListNode* node = mDatabaseList; node; node = node->next)
            ReleaseDatabase(*node->database, keepInCache);
        ListRemoveDatabase();
    }
    mMemoryText = false;
}

void SigbaseManager::FlushDatabaseCache()
{
    mAttributeEnumManager->RemoveDatabase(nullptr);
    while (mCache) {
        // The pointer is read out before the temporary owner deletes the cell at the end of this
        // statement.
        SigbaseDatabase* database = unlink(&mCache)->database;
        // Turns the cache hold into an ordinary reference, which DestroyDatabase then gives up as
        // in a normal close without caching.
        ++database->mRefCount;
        --database->mCacheCount;
        SigbaseDatabase::DestroyDatabase(*database, false);
    }
}

// ---- names and per-database data ----

const char* SigbaseManager::GetUniqueDatabaseName(const char* dbName) const
{
    if (!SIG_DB_CHECK(dbName != nullptr, "dbName != NULL", kSource))
        return nullptr;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        // Compares the letters, so any text will do, and the result is the pointer the other
        // methods expect.
        if (std::strcmp(node->name, dbName) == 0)
            return node->name;
    }
    return nullptr;
}

SigbaseError SigbaseManager::SetDatabaseName(const char* oldName, const char** outName, const char* newName)
{
    if (!SIG_DB_CHECK(oldName != nullptr, "oldDbName != NULL", kSource)
        || !SIG_DB_CHECK(outName != nullptr, "dbName != NULL", kSource)
        || !SIG_DB_CHECK(newName != nullptr, "newDbName != NULL", kSource))
        return kSigbaseFailed;
    // oldName has to be the manager's own pointer; an equal text elsewhere gives
    // kSigbaseNoDatabase.
    DbListNode* entry = findEntry(oldName);
    mStatus = entry ? kSigbaseFound : kSigbaseNoDatabase;
    if (!entry)
        return kSigbaseFailed;
    if (!SigbaseVerifyDatabaseName(newName))
        return kSigbaseInvalidName;
    // Must precede the test for used names, which would find this very entry and refuse the
    // unchanged name.
    if (std::strcmp(oldName, newName) == 0) {
        *outName = oldName;
        return kSigbaseOk;
    }
    if (GetUniqueDatabaseName(newName))
        return kSigbaseNameUsed;
    // Copied before the old name is freed, so a lack of memory leaves the entry as it was.
    char* copy = heapCopy(newName);
    if (!copy)
        return kSigbaseFailed;
    // The enum manager is told while the old name can still be read. After the free below, oldName
    // is no longer valid and the caller has to go on with *outName.
    mAttributeEnumManager->RemoveDatabase(entry->name);
    sig_db_mfree(entry->name);
    entry->name = copy;
    *outName = copy;
    return kSigbaseOk;
}

char* SigbaseManager::GetDatabaseName(const char* path, char* buffer, unsigned long size)
{
    mStatus = kSigbaseFound;
    if (!path || !buffer || size == 0)
        return nullptr;
    // An open database answers with the name it was opened under, which may differ from its
    // default name.
    if (const char* name = ListFindDatabaseName(path)) {
        std::strncpy(buffer, name, size - 1);
        // strncpy does not terminate a text that fills the buffer: "Motor" with size 4 becomes
        // "Mot".
        buffer[size - 1] = '\0';
        return buffer;
    }
    if (!isMemoryText(path) && GetFileState(path) == kSigbaseFileMissing) {
        mStatus = kSigbaseNoDatabase;
        return nullptr;
    }
    SigbaseDatabase& database = AssignDatabase(path, nullptr);
    bool fitted = database.GetDefaultName(buffer, size);
    // The file had to be read to learn its name; keeping the database cached lets a following open
    // take it over.
    ReleaseDatabase(database, true);
    return fitted ? buffer : nullptr;
}

bool SigbaseManager::GetDefaultDatabaseName(const char* dbName, char* buffer, unsigned size)
{
    if (!SIG_DB_CHECK(buffer != nullptr, "nameBuf != NULL", kSource))
        return false;
    SigbaseDatabase* database = GetDatabase(dbName);
    return database && database->GetDefaultName(buffer, size);
}

const char* SigbaseManager::GetDatabasePath(const char* dbName) const
{
    if (!SIG_DB_CHECK(dbName != nullptr, "dbName != NULL", kSource))
        return nullptr;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        // Compares the letters, so a copy of the name works here, unlike in GetDatabase.
        if (std::strcmp(node->name, dbName) == 0)
            return node->database->mDbPath;
    }
    return nullptr;
}

bool SigbaseManager::IsDatabaseName(const char* dbName)
{
    return GetDatabase(dbName) != nullptr;
}

unsigned SigbaseManager::DatabaseCount() const
{
    unsigned count = 0;
    for (SigbaseDatabaseNameIterator it = GetDatabaseNameIterator(); it; ++it)
        ++count;
    return count;
}

SigbaseDatabaseNameIterator SigbaseManager::GetDatabaseNameIterator() const
{
    return SigbaseDatabaseNameIterator(*this, mDatabaseList);
}

bool SigbaseManager::AssignSelectionPattern(const SigbaseSelectionPattern& pattern, const char* dbName)
{
    DbListNode* entry = findEntry(dbName);
    mStatus = entry ? kSigbaseFound : kSigbaseNoDatabase;
    if (!entry)
        return false;
    // The entry keeps its own copy of the pattern.
    entry->selectionPattern = pattern;
    return true;
}

const SigbaseSelectionPattern& SigbaseManager::GetSelectionPattern(const char* dbName)
{
    DbListNode* entry = findEntry(dbName);
    mStatus = entry ? kSigbaseFound : kSigbaseNoDatabase;
    // An unknown name still gives a usable reference; the status tells the two cases apart.
    return entry ? entry->selectionPattern : gDefaultPattern;
}

unsigned SigbaseManager::GetPriority(const char* dbName)
{
    DbListNode* entry = findEntry(dbName);
    mStatus = entry ? kSigbaseFound : kSigbaseNoDatabase;
    // 0 is also a valid priority, so the status has to be read to recognise an unknown name.
    return entry ? entry->priority : 0;
}

bool SigbaseManager::AssignDatabaseInfo(void* info, const char* dbName)
{
    DbListNode* entry = findEntry(dbName);
    mStatus = entry ? kSigbaseFound : kSigbaseNoDatabase;
    if (!entry)
        return false;
    // Stored as it is: the manager never frees it, and the pointer is forgotten when the database
    // is closed.
    entry->info = info;
    return true;
}

void* SigbaseManager::GetDatabaseInfo(const char* dbName)
{
    DbListNode* entry = findEntry(dbName);
    mStatus = entry ? kSigbaseFound : kSigbaseNoDatabase;
    return entry ? entry->info : nullptr;
}

bool SigbaseManager::SymbolsShortenedOnRead(const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    return database && database->SymbolsShortenedOnRead();
}

int SigbaseManager::GetDBInterfaceType(const char* dbName) const
{
    if (!SIG_DB_CHECK(dbName != nullptr, "NULL != dbName", kSource))
        return kInterfaceNone;
    // Used in place of GetDatabase because this method is const and leaves the status alone.
    SigbaseDatabase* database = ListFindDatabase(dbName);
    if (!database)
        return kInterfaceNone;
    switch (database->mDbType) {
    case kSigbaseDbLin:
        return kInterfaceLin;
    case kSigbaseDbNcf:
        return kInterfaceNcf;
    case kSigbaseDbFlexRay:
        return kInterfaceFlexRay;
    default:
        return kInterfaceCan;
    }
}

const char* SigbaseManager::GetDbNameBySelectionPattern(const SigbaseSelection& selection)
{
    mStatus = kSigbaseFound;
    const char* loose = nullptr;
    const char* wildcard = nullptr;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        // An exact match ends the search at once, so among several the highest priority wins.
        if (node->selectionPattern.IsExactMatch(selection))
            return node->name;
        // The search goes on after a pattern or wildcard match and later entries replace earlier
        // ones, so the last match in the list is kept.
        if (node->selectionPattern.IsPatternMatch(selection))
            loose = node->name;
        if (node->selectionPattern.IsWildcard())
            wildcard = node->name;
    }
    // The status reports that there was no exact match, even when a looser name is returned. A
    // pattern match is preferred to a wildcard.
    mStatus = kSigbaseNoDatabase;
    return loose ? loose : wildcard;
}

void SigbaseManager::SetInfoStringLastDBError(const char* text)
{
    // A null text leaves the earlier message in place.
    if (text)
        replaceText(mLastErrorText, text);
}

// ---- notification ----

void SigbaseManager::NotifyChanges(const SigbaseManager& origin, const SigbaseDatabase& database)
{
    // The broadcast goes out first and carries no name or origin; the messages to the managers
    // follow.
    SigbaseNotification broadcast;
    broadcast.target = SigbaseNotification::Target::Broadcast;
    broadcast.messageId = SigbaseRegisterNotificationMessage();
    SigbasePostNotification(broadcast);
    // The origin is told before the others and skipped in the loop, so it is not told twice.
    origin.NotifyChanges(database, origin);
    for (ManagerCell* cell = gManagers; cell; cell = cell->next) {
        if (cell->manager != &origin)
            cell->manager->NotifyChanges(database, origin);
    }
}

void SigbaseManager::NotifyChanges(const SigbaseDatabase& database, const SigbaseManager& origin) const
{
    // A manager with neither window nor thread has nowhere to receive a message.
    if (!mWindow && !mThreadId)
        return;
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        // Matched by path, as the receiver may have the file open under another name. Each
        // matching entry gets its own message with the receiver's name for it.
        if (!node->database->IsPathEqual(database.mDbPath))
            continue;
        SigbaseNotification message;
        message.messageId = SigbaseRegisterNotificationMessage();
        message.secondParam = node->name;
        if (mWindow) {
            message.target = SigbaseNotification::Target::Window;
            message.window = mWindow;
            // Names the origin by its window, so a receiver can recognise its own change. It is 0
            // when the origin is reached through a thread.
            message.firstParam = reinterpret_cast<std::uintptr_t>(origin.mWindow);
        } else {
            message.target = SigbaseNotification::Target::Thread;
            message.threadId = mThreadId;
            message.firstParam = reinterpret_cast<std::uintptr_t>(origin.mThreadId);
        }
        SigbasePostNotification(message);
    }
}

// ---- FIBEX identifiers ----

SigbaseError SigbaseManager::GetFibexdbIdentifiers(const char* path, VFibexDBIdentifier*& identifiers)
{
    // Frees the list of the previous call, so identifiers the caller kept from it become invalid.
    DeleteFibexIdentifiers();
    std::string errorText;
    mFibexIdentifiers = Fibex::CollectFibexIdentifiers(path, errorText);
    // The manager keeps ownership; the list lasts until the next call or the manager's end.
    identifiers = mFibexIdentifiers;
    SetInfoStringLastDBError(errorText.empty() ? nullptr : errorText.c_str());
    return mFibexIdentifiers ? kSigbaseOk : kSigbaseFailed;
}

void SigbaseManager::DeleteFibexIdentifiers()
{
    // Each cell returned by unlink is deleted at once, because its owner is a temporary, and the
    // head ends up null.
    while (mFibexIdentifiers)
        unlink(&mFibexIdentifiers);
}
