// The read manager: opens databases under names, shares them through the registry, caches
// released ones, finds records and tells managers about written databases.
#pragma once

#include "zorov/core/records.h"
#include "zorov/db/database.h"
#include "zorov/db/notify.h"

#include <cstdint>

class VSigbaseAttributeEnumManager;
struct VFibexDBIdentifier;
class SigbaseDatabaseNameIterator;

/// Status of the manager's last lookup.
enum SigbaseStatus : int {
    kSigbaseFound = 0,
    kSigbaseNoDatabase = 2,   ///< no open database of that name, or found only by a looser selection
    kSigbaseNoValueText = 3,  ///< no value description with that text
    kSigbaseNoValue = 4,      ///< no value description with that value
    kSigbaseNoAttrDef = 5,    ///< no attribute definition of that name and object kind
};

/// A 32-bit and a 16-bit key naming one of several open databases.
class SigbaseSelection
{
public:
    SigbaseSelection(std::uint32_t key = 0xFFFFFFFFu, std::uint16_t subKey = 0xFFFF)
        : mKey(key)
        , mSubKey(subKey)
    {
    }
    std::uint32_t Key() const { return mKey; }
    std::uint16_t SubKey() const { return mSubKey; }

protected:
    std::uint32_t mKey;
    std::uint16_t mSubKey;
};

/// The selection pattern of an open database; all ones means any key.
class SigbaseSelectionPattern : public SigbaseSelection
{
public:
    using SigbaseSelection::SigbaseSelection;
    bool IsExactMatch(const SigbaseSelection& s) const { return mKey == s.Key() && mSubKey == s.SubKey(); }
    bool IsPatternMatch(const SigbaseSelection& s) const
    {
        return mKey == s.Key() && (mSubKey == s.SubKey() || mSubKey == 0xFFFF);
    }
    bool IsWildcard() const { return mKey == 0xFFFFFFFFu && mSubKey == 0xFFFF; }
};

/// One open database of a manager.
struct DbListNode
{
    char* name;                  ///< owned; its pointer is the key callers pass back
    SigbaseDatabase* database;   ///< one reference held
    unsigned priority;
    SigbaseSelectionPattern selectionPattern;
    void* info;                  ///< caller's, not owned
    DbListNode* next;
};

class SigbaseManager
{
public:
    /// Notifications go to the window.
    explicit SigbaseManager(HWND window);
    /// Notifications go to the thread.
    explicit SigbaseManager(void* threadId);
    SigbaseManager(const SigbaseManager&) = delete;
    SigbaseManager& operator=(const SigbaseManager&) = delete;
    virtual ~SigbaseManager();

    virtual bool LockDatabase(const char* dbName, const char* reason);
    virtual bool LockAllDatabases(const char* reason);
    virtual void UnlockDatabase(const char* dbName);

    void SetHandle(HWND window);
    void SetHandle(void* threadId);
    int Status() const { return mStatus; }

    /// Opens a file (or "DMP::" text) under dbName, or under its default name when dbName is null.
    /// outName receives the name pointer to pass to every later call. Returns a SigbaseError.
    SigbaseError OpenDatabase(const char* path, const char** outName, const char* dbName, unsigned priority);
    SigbaseError OpenDatabase(const char* path, const char** outName, unsigned priority);
    SigbaseError OpenDatabase(const char* path, const char** outName, const char* dbName,
        const VFibexDBIdentifier* identifier, unsigned priority);
    /// Re-reads the named database (null: every one); flushes the cache first.
    SigbaseError ReopenDatabase(const char* dbName);
    /// Closes the named database (null: all); the name pointer is invalid afterwards.
    void CloseDatabase(const char* dbName, bool keepInCache);
    void CloseDatabase(bool keepInCache) { CloseDatabase(nullptr, keepInCache); }
    void FlushDatabaseCache();

    const char* GetUniqueDatabaseName(const char* dbName) const;
    SigbaseError SetDatabaseName(const char* oldName, const char** outName, const char* newName);
    char* GetDatabaseName(const char* path, char* buffer, unsigned long size);
    bool GetDefaultDatabaseName(const char* dbName, char* buffer, unsigned size);
    const char* GetDatabasePath(const char* dbName) const;
    bool IsDatabaseName(const char* dbName);
    unsigned DatabaseCount() const;
    SigbaseDatabaseNameIterator GetDatabaseNameIterator() const;
    bool AssignSelectionPattern(const SigbaseSelectionPattern& pattern, const char* dbName);
    const SigbaseSelectionPattern& GetSelectionPattern(const char* dbName);
    unsigned GetPriority(const char* dbName);
    bool AssignDatabaseInfo(void* info, const char* dbName);
    void* GetDatabaseInfo(const char* dbName);
    bool SymbolsShortenedOnRead(const char* dbName);
    /// 0 not open, 1 CAN, 2 LIN, 3 NCF, 4 FlexRay.
    int GetDBInterfaceType(const char* dbName) const;

    const char* GetInfoStringLastDBError() const { return mLastErrorText; }
    static I_last_db_error* GetLastDbError() { return SigbaseDatabase::GetLastDbError(); }

    /// Broadcasts the change, then tells origin and every other manager that holds the database.
    static void NotifyChanges(const SigbaseManager& origin, const SigbaseDatabase& database);
    void NotifyChanges(const SigbaseDatabase& database, const SigbaseManager& origin) const;

    SigbaseError GetFibexdbIdentifiers(const char* path, VFibexDBIdentifier*& identifiers);

    // Lookups in the named database, or in all open databases in list order when dbName is null.
    const symblk* GetNode(const char* name, const char* dbName);
    const msgblk* GetMessage(const char* name, const char* dbName);
    const msgblk* GetMessage(unsigned long id, const char* dbName);
    const env_var_blk* GetEnvvar(const char* name, const char* dbName);
    const btlblk* GetBitTiming(unsigned short baudrate, const char* dbName);
    const sigtype* GetSignalType(const char* name, const char* dbName);
    const valtable* GetValueTable(const char* name, const char* dbName);
    const cat* GetCategory(const char* name, const char* dbName);
    const attr_def* GetAttrDefinition(const char* name, const char* dbName);
    static const sigblk* GetSignal(const msgblk& message, const char* name);
    static const siggroupblk* GetSignalGroup(const msgblk& message, const char* name);
    static const sigblk* GetSignal(const siggroupblk& group, const char* name);

    /// The name of the open database whose list holds the record, or null.
    const char* GetDatabaseName(const symblk& record) const;
    const char* GetDatabaseName(const msgblk& record) const;
    const char* GetDatabaseName(const env_var_blk& record) const;
    const char* GetDatabaseName(const attr_def& record) const;
    const char* GetDatabaseName(const sigtype& record) const;
    const char* GetDatabaseName(const valtable& record) const;
    const char* GetDatabaseName(const cat& record) const;
    const char* GetDatabaseName(const sigblk& record) const;

    static bool SignalIsMultiplexed(const sigblk* signal);
    static bool SignalIsMultiplexor(const sigblk* signal);
    static const sigblk* GetMultiplexorSignal(const sigblk* signal);
    static const muxor_val_range* GetMultiplexorValueRanges(const sigblk* signal);
    /// True when the signal is present in the data: not multiplexed, or selected by the value of its
    /// multiplexor in the data. Bits beyond the message's data length count as not available.
    static bool CheckSignalModeValue(const unsigned char& data, const sigblk& signal, const msgblk& message);
    /// Mirrors a bit number within its byte (low 16 bits).
    static unsigned ic(unsigned i) { return (i & 0xFFF8u) + 7 - (i & 7u); }

    /// A cell of the process-wide registry of managers.
    struct ManagerCell
    {
        SigbaseManager* manager;
        ManagerCell* next;
    };

    const DbListNode* ListFirstNode() const { return mDatabaseList; }
    const DbListNode* ListNextNode(const DbListNode* node) const { return node ? node->next : nullptr; }
    /// The open database whose stored name is this very pointer, or null.
    SigbaseDatabase* ListFindDatabase(const char* dbName) const;

protected:
    virtual SigbaseError GetDatabaseFileInfo(const char* path);
    virtual SigbaseError CheckForWriteOpen(const char* path);
    virtual bool OwnsDatabaseForWrite(const char* path) const;
    virtual bool IsDbNameOpenedForWrite(const char* dbName) const;
    virtual SigbaseDatabase& AssignDatabase(const char* path, const VFibexDBIdentifier* identifier);
    virtual void ReleaseDatabase(SigbaseDatabase& database, bool keepInCache);

    void ListInsertDatabase(SigbaseDatabase& database, const char* dbName, unsigned priority);
    /// Removes the first entry that refers to the database object.
    void ListRemoveDatabase(SigbaseDatabase& database);
    /// Removes every entry (no release).
    void ListRemoveDatabase();
    const char* ListFindDatabaseName(const char* path) const;
    void CacheInsertDatabase(SigbaseDatabase& database);
    bool CacheRemoveDatabase(SigbaseDatabase& database);
    SigbaseDatabase* CacheFindDatabase(const char* path) const;
    DbListNode* findEntry(const char* dbName) const;

    static ManagerCell* GetManagersList();
    static void ListInsertMngr(SigbaseManager& manager);
    static void ListRemoveMngr(SigbaseManager& manager);
    static bool IsDatabaseOpenedForWrite(const char* path);
    static bool CanUseOptimizedObjectAccess(const char* dbName);

    /// ListFindDatabase, with status 2 when nothing is found.
    SigbaseDatabase* GetDatabase(const char* dbName);

    template <class T> const char* ownerName(const T* record) const;
    template <class T, class F> const T* findIn(const char* dbName, F find);

    void* mThreadId = nullptr;
    HWND mWindow = nullptr;
    int mStatus = 0;
    DbListNode* mDatabaseList = nullptr;
    VSigbaseAttributeEnumManager* mAttributeEnumManager = nullptr;
    VFibexDBIdentifier* mFibexIdentifiers = nullptr;
    struct CacheCell
    {
        SigbaseDatabase* database;
        CacheCell* next;
    };
    CacheCell* mCache = nullptr;
    bool mMemoryText = false;
    char* mLastErrorText = nullptr;

private:
    void SetInfoStringLastDBError(const char* text);
    const char* GetDbNameBySelectionPattern(const SigbaseSelection& selection);
    void DeleteFibexIdentifiers();
};
