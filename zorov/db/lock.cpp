// The process-wide lock list and its conflict rules.
#include "zorov/db/lock.h"

#include "zorov/db/internal/core_api.h"
#include "zorov/db/manager.h"

#include <string>

namespace {

// Keeps the locks of all managers in one process-wide list and refuses a request that conflicts
// with another manager's lock. Create finds the database, looks for a conflict, shows the holder's
// reason if there is one, and otherwise inserts a new lock. The list holds locks through separate
// cells, and FreeLock destroys the locks themselves, so a pointer returned by Create ends with the
// manager's locks on that database.
struct LockCell
{
    SigbaseLock* lock;
    LockCell* next;
};
LockCell* gLocks = nullptr;

} // namespace

// Does not enter the lock into the list; Create does that once the object is complete.
SigbaseLock::SigbaseLock(SigbaseManager& manager, SigbaseDatabase& database, const char* reason)
    : mManager(&manager)
    , mDatabase(&database)
    , mReason(reason ? zorov_db::heapCopy(reason) : nullptr)
{
}

SigbaseLock::~SigbaseLock()
{
    // Finds nothing when ListRemoveLocks has already taken the cell out.
    for (LockCell** link = &gLocks; *link; link = &(*link)->next) {
        if ((*link)->lock == this) {
            LockCell* cell = *link;
            *link = cell->next;
            delete cell;
            break;
        }
    }
    sig_db_mfree(mReason);
}

void SigbaseLock::ListInsertLock(SigbaseLock& lock)
{
    gLocks = new LockCell { &lock, gLocks };
}

void SigbaseLock::ListRemoveLock(SigbaseLock& lock)
{
    // The destructor unlinks the cell.
    delete &lock;
}

void SigbaseLock::ListRemoveLocks(SigbaseManager& manager)
{
    // link stays where it is after a removal, since *link is then the next cell to look at.
    LockCell** link = &gLocks;
    while (*link) {
        LockCell* cell = *link;
        if (cell->lock->mManager == &manager) {
            *link = cell->next;
            SigbaseLock* lock = cell->lock;
            // The cell goes before the lock, so the lock's destructor cannot find it and delete it
            // a second time.
            delete cell;
            delete lock;
        } else {
            link = &cell->next;
        }
    }
}

void SigbaseLock::ListRemoveLocks(SigbaseManager& manager, SigbaseDatabase& database)
{
    LockCell** link = &gLocks;
    while (*link) {
        LockCell* cell = *link;
        // The same object is required here, while findConflict also accepts an equal database.
        if (cell->lock->mManager == &manager && cell->lock->mDatabase == &database) {
            *link = cell->next;
            SigbaseLock* lock = cell->lock;
            delete cell;
            delete lock;
        } else {
            link = &cell->next;
        }
    }
}

void SigbaseLock::FreeLock(SigbaseManager& manager)
{
    ListRemoveLocks(manager);
}

void SigbaseLock::FreeLock(SigbaseManager& manager, SigbaseDatabase& database)
{
    ListRemoveLocks(manager, database);
}

SigbaseLock* SigbaseLock::findConflict(SigbaseManager& manager, SigbaseDatabase& database, bool write)
{
    for (LockCell* cell = gLocks; cell; cell = cell->next) {
        SigbaseLock* lock = cell->lock;
        // A manager's own locks never stand in its way.
        if (lock->mManager == &manager)
            continue;
        // A read request passes over read locks. If A holds a read lock, B may read but not write;
        // if A holds a write lock, B may do neither.
        if (!write && !lock->IsWriteLock())
            continue;
        if (lock->mDatabase == &database || *lock->mDatabase == database)
            return lock;
    }
    return nullptr;
}

void SigbaseLock::ShowMessage() const
{
    // Without a reason the box shows the first line alone.
    std::string text = std::string("Database access refused!\n") + (mReason ? mReason : "");
    zorov_db::showErrorBox(text, "ZOROV.DLL");
}

SigbaseDatabase* SigbaseLock::openDatabase(SigbaseManager& manager, const char* dbName)
{
    return manager.GetDatabase(dbName);
}

SigbaseLock* SigbaseReadLock::GetLock(SigbaseManager& manager, SigbaseDatabase& database)
{
    return findConflict(manager, database, false);
}

SigbaseLock* SigbaseWriteLock::GetLock(SigbaseManager& manager, SigbaseDatabase& database)
{
    return findConflict(manager, database, true);
}

SigbaseReadLock* SigbaseReadLock::Create(SigbaseManager& manager, const char* dbName, const char* reason)
{
    SigbaseDatabase* database = openDatabase(manager, dbName);
    // The manager's status already tells that the name is not open, so no box is shown.
    if (!database)
        return nullptr;
    if (SigbaseLock* conflict = GetLock(manager, *database)) {
        conflict->ShowMessage();
        return nullptr;
    }
    auto* lock = new SigbaseReadLock(manager, *database, reason);
    ListInsertLock(*lock);
    return lock;
}

SigbaseWriteLock* SigbaseWriteLock::Create(SigbaseManager& manager, const char* dbName, const char* reason)
{
    SigbaseDatabase* database = openDatabase(manager, dbName);
    if (!database)
        return nullptr;
    // Any lock of another manager blocks a write, reading or writing alike.
    if (SigbaseLock* conflict = GetLock(manager, *database)) {
        conflict->ShowMessage();
        return nullptr;
    }
    auto* lock = new SigbaseWriteLock(manager, *database, reason);
    ListInsertLock(*lock);
    return lock;
}
