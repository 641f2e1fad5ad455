// Advisory read and write locks between managers that share a database object.
#pragma once

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbaseManager;
class SigbaseDatabase;

class SigbaseLock
{
public:
    virtual bool IsWriteLock() const = 0;
    /// Unlinks the lock from the process-wide list when it is still there.
    virtual ~SigbaseLock();

    /// Removes and destroys every lock of the manager.
    static void FreeLock(SigbaseManager& manager);
    /// Removes and destroys every lock of the manager on that very database object.
    static void FreeLock(SigbaseManager& manager, SigbaseDatabase& database);

    /// Shows "Database access refused!" with this lock's reason in an error box.
    void ShowMessage() const;

protected:
    SigbaseLock(SigbaseManager& manager, SigbaseDatabase& database, const char* reason);
    SigbaseLock(const SigbaseLock&) = delete;
    SigbaseLock& operator=(const SigbaseLock&) = delete;

    SigbaseManager& GetManager() const { return *mManager; }
    SigbaseDatabase& GetDatabase() const { return *mDatabase; }
    const char* Reason() const { return mReason; }

    static void ListInsertLock(SigbaseLock& lock);
    static void ListRemoveLock(SigbaseLock& lock);
    static void ListRemoveLocks(SigbaseManager& manager);
    static void ListRemoveLocks(SigbaseManager& manager, SigbaseDatabase& database);
    /// The manager's open database of that name (status 2 when there is none).
    static SigbaseDatabase* openDatabase(SigbaseManager& manager, const char* dbName);
    /// The first lock of another manager on an equal database that conflicts with a request.
    static SigbaseLock* findConflict(SigbaseManager& manager, SigbaseDatabase& database, bool write);

    friend class SigbaseWriteManager;

    SigbaseManager* mManager;
    SigbaseDatabase* mDatabase;
    char* mReason;
};

class SigbaseReadLock : public SigbaseLock
{
public:
    /// A read lock on the named database; null (after showing the holder's reason) when another
    /// manager holds a write lock on it, null without a message when the name is not open.
    static SigbaseReadLock* Create(SigbaseManager& manager, const char* dbName, const char* reason);
    bool IsWriteLock() const override { return false; }
    ~SigbaseReadLock() override = default;

protected:
    using SigbaseLock::SigbaseLock;
    static SigbaseLock* GetLock(SigbaseManager& manager, SigbaseDatabase& database);
};

class SigbaseWriteLock : public SigbaseLock
{
public:
    /// A write lock; null when another manager holds any lock on the database.
    static SigbaseWriteLock* Create(SigbaseManager& manager, const char* dbName, const char* reason);
    bool IsWriteLock() const override { return true; }
    ~SigbaseWriteLock() override = default;
    /// The first lock of another manager on the database, or null.
    static SigbaseLock* GetLock(SigbaseManager& manager, SigbaseDatabase& database);

protected:
    using SigbaseLock::SigbaseLock;
};

#pragma GCC visibility pop
