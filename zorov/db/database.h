// One CAN database held in memory, shared between managers through a process-wide registry.
#pragma once

#include "zorov/core/dbc_line_ends.h"
#include "zorov/core/dbc_writer.h"
#include "zorov/core/predefined_attributes.h"
#include "zorov/core/records.h"

#include <cstdint>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbaseManager;
class SigbaseWriteManager;
struct SigbaseDatabaseTestAccess;
template <class T> class SigbaseIterator;

/// Results of the open, name and write operations.
enum SigbaseError : int {
    kSigbaseOk = 0,
    kSigbaseFailed = 1,          ///< not made or not read; name not open; converter failed
    kSigbaseFileMissing = 2,     ///< no such file, or no path to write to
    kSigbaseNameUsed = 3,        ///< the name is used by an open database of this manager
    kSigbaseAlreadyOpen = 4,     ///< the file is already open in this manager
    kSigbaseOpenForWrite = 5,    ///< the file is open in a write manager
    kSigbaseHandleUsed = 6,      ///< the search handle is used by another database
    kSigbaseInvalidName = 7,     ///< not a legal database name
    kSigbaseWriteProtected = 8,  ///< the file cannot be written
    kSigbaseNotWritten = 9,      ///< writer failed, names were cut on read, or no such database
    kSigbaseTargetExists = 10,   ///< the file exists, or another database holds the target
    kSigbaseLocked = 11,         ///< another manager holds a lock
    kSigbaseReadLocked = 12,
    kSigbaseWriteLocked = 13,
};

/// Database kinds (`GetDBType`).
enum SigbaseDbType : std::uint32_t {
    kSigbaseDbCan = 0, ///< DBC
    kSigbaseDbLin = 1, ///< LDF
    kSigbaseDbNcf = 2,
    kSigbaseDbFlexRay = 3, ///< FIBEX
};

/// Whether the database's file was read (`GetDbStatus`).
enum SigbaseDbStatus : std::uint32_t {
    kSigbaseDbRead = 0,
    kSigbaseDbReadFailed = 1,
};

/// The library's single last-error record: an error code, the line of the description file where
/// it was found, and the name of the object concerned.
class I_last_db_error
{
public:
    virtual unsigned GetErrorCode() const = 0;
    /// Never null; "" when no name was recorded.
    virtual const char* GetErrorName() const = 0;
    virtual unsigned GetErrorLine() const = 0;
    /// Code and line 0, name "".
    virtual void Reset() = 0;

protected:
    ~I_last_db_error() = default;
};

class V_last_db_error final : public I_last_db_error
{
public:
    V_last_db_error();
    V_last_db_error(const V_last_db_error& other);
    V_last_db_error& operator=(const V_last_db_error& other);
    ~V_last_db_error();
    unsigned GetErrorCode() const override { return mCode; }
    const char* GetErrorName() const override { return mName ? mName : ""; }
    unsigned GetErrorLine() const override { return mLine; }
    void Reset() override;
    /// Replaces the code only.
    void SetErrorCode(unsigned code) { mCode = code; }
    /// Replaces code, name (a copy; null stores "") and line; true when the name was copied.
    bool SetError(unsigned code, const char* name, unsigned line);
    /// Replaces the name (null stores ""); true when copied.
    bool SetErrorName(const char* name);

private:
    unsigned mCode = 0;
    unsigned mLine = 0;
    char* mName = nullptr;
};

/// The record lists of one database with its path, sharing counts, kind and status.
/// Managers obtain objects through CreateDatabase and give them back through DestroyDatabase.
class SigbaseDatabase
{
public:
    virtual ~SigbaseDatabase();

    /// 0 CAN, 1 LIN, 2 NCF, 3 FlexRay.
    int GetDBType() const { return static_cast<int>(mDbType); }
    /// 0 good, 1 reading failed.
    int GetDbStatus() const { return static_cast<int>(mDbStatus); }
    /// Info text of the last error, or null.
    const char* GetInfoStringLastDBError() const { return mLastErrorText; }
    static V_last_db_error* GetLastDbError();
    static V_last_db_error* sLastDbError;

    const char* GetPath() const { return mDbPath; }
    char* GetComment() const { return mComment; }
    char* GetUserData() const { return mUserData; }
    const SigbasePredefinedAttributes& PredefinedAttributes() const { return mPredefinedAttributes; }

protected:
    friend class SigbaseManager;
    friend class SigbaseWriteManager;
    friend class SigbaseLock;
    friend class SigbaseConverter;
    friend class LINdbDatabase;
    friend class NCFdbDatabase;
    template <class T> friend class SigbaseIterator;
    friend struct SigbaseDatabaseTestAccess;

    /// An empty database without a file.
    SigbaseDatabase();
    /// Reads the file (or "DMP::" text); a failed read leaves status 1 and the info text.
    explicit SigbaseDatabase(const char* path);
    /// Deep copy of the lists; counts start at 1 and 0.
    SigbaseDatabase(const SigbaseDatabase& other);
    SigbaseDatabase& operator=(const SigbaseDatabase& other);
    /// Path equality with the other object's path.
    bool operator==(const SigbaseDatabase& other) const { return IsPathEqual(other.mDbPath); }

    /// Shares a registered object for the path or makes (and registers) a new one. Never null.
    static SigbaseDatabase& CreateDatabase(const char* path);
    /// Gives one reference back; kept, it becomes a cache hold.
    static void DestroyDatabase(SigbaseDatabase& database, bool keepInCache);
    /// Destroys every registered object that no one holds open.
    static void ReleaseCache();
    static void ListInsertDb(SigbaseDatabase& database);
    static void ListRemoveDb(SigbaseDatabase& database);
    /// The first registered object for the key ("path" or "path@cluster" for FlexRay), or null.
    static SigbaseDatabase* ListFindDb(const char* dbPath);

    virtual SigbaseError ReopenDatabaseFile();
    virtual SigbaseError Write(const char* path);
    /// The cluster name of a FlexRay database; null for other kinds.
    virtual const char* ClusterName() const { return nullptr; }

    void Commit();
    /// Frees every record list; kinds that hold more than plain records free those themselves.
    virtual void Clear();
    /// Same file path (absolute) and the file unchanged since it was read; "DMP::" texts by exact text.
    bool IsPathEqual(const char* path) const;
    bool SymbolsShortenedOnRead() const { return mSymbolsShortened; }
    /// The line ends a DBC write uses: those of the file last read into this object (kept by Clear, so
    /// a rebuilt database is written in its file's form), LF for a database that was never read.
    DbcLineEnds LineEnds() const { return mLineEnds; }

    symblk* GetNode(const char* name) const;
    msgblk* GetMessage(const char* name) const;
    msgblk* GetMessage(unsigned long id) const;
    msgblk* GetJ1939Message(unsigned long id, unsigned long mode) const;
    env_var_blk* GetEnvvar(const char* name) const;
    btlblk* GetBitTiming(unsigned short baudrate) const;
    valtable* GetValueTable(const char* name) const;
    sigtype* GetSignalType(const char* name) const;
    attr_def* GetAttrDef(const char* name) const;

    /// Each makes a fresh record at the 0-based index `position` (appended when the list is
    /// shorter); null when memory runs out, the list unchanged.
    symblk* CreateNode(unsigned position);
    msgblk* CreateMessage(unsigned position);
    env_var_blk* CreateEnvvar(unsigned position);
    btlblk* CreateBitTiming(unsigned position);
    valtable* CreateValueTable(unsigned position);
    sigtype* CreateSignalType(unsigned position);
    cat* CreateCategory(unsigned position);
    attr_def* CreateAttrDef(unsigned position);

    void DeleteNode(symblk& record);
    void DeleteMessage(msgblk& record);
    void DeleteEnvvar(env_var_blk& record);
    void DeleteBitTiming(btlblk& record);
    void DeleteValueTable(valtable& record);
    void DeleteSignalType(sigtype& record);
    void DeleteCategory(cat& record);
    void DeleteAttrDef(attr_def& record);
    void RenameAttrDef(attr_def& def, const char* name);

    void SetComment(const char* text);
    void SetUserData(const char* data);
    void WriteExtendedMultiplexing(bool on) { mWriteExtendedMultiplexing = on; }
    /// What the text last read or written held beyond the records, which every write hands to the
    /// writer; a caller may add what it knows of records it made (a definition's whole name).
    DbcReadNotes& ReadNotes() { return mReadNotes; }
    /// The next write writes the records alone: not the text they were read from, nor what it held
    /// beyond them but the words of its placeholder names.
    void ForgetSource()
    {
        keepSource(nullptr, {}, {});
        // The placeholders keep the file's words.
        const PlaceholderWords words = mReadNotes.placeholders;
        mReadNotes.clear();
        mReadNotes.placeholders = words;
    }
    /// A write manager holds the database: the fingerprint of the records as read (which a database
    /// that only read managers hold never needs) is taken now and at every later read, so that a save
    /// of unchanged records writes the text they were read from; with whenCleared, only when the
    /// records are cleared or written (the holder changes none before).
    void KeepSourceForWrites(bool whenCleared);
    /// Takes the fingerprint of the records as read, unless taken already.
    void TakeReadFingerprint();
    /// The name a database gets when the caller gives none; false when it does not fit.
    bool GetDefaultName(char* buffer, unsigned long size) const;
    void SetInfoStringLastDBError(const char* text);
    void SetDbStatus(SigbaseError status) { mDbStatus = static_cast<std::uint32_t>(status); }
    void CheckAndInsertPredefinedAttrs(attr_def& def);
    void CheckAndRemovePredefinedAttrs(attr_def& def);

    // List functions of the iterators: the argument only picks the list.
    symblk* GetObjects(symblk*) const { return mNodeList; }
    msgblk* GetObjects(msgblk*) const { return mMessageList; }
    env_var_blk* GetObjects(env_var_blk*) const { return mEnvvarList; }
    btlblk* GetObjects(btlblk*) const { return mBitTimingList; }
    attr_def* GetObjects(attr_def*) const { return mAttrDefList; }
    attr* GetObjects(attr*) const { return mAttrList; }
    cat* GetObjects(cat*) const { return mCategoryList; }
    sigtype* GetObjects(sigtype*) const { return mSignalTypeList; }
    valtable* GetObjects(valtable*) const { return mValueTableList; }
    sigblk* GetObjects(sigblk*) const { return nullptr; }
    const symblk* GetObjects(const symblk*) const { return mNodeList; }
    const msgblk* GetObjects(const msgblk*) const { return mMessageList; }
    const env_var_blk* GetObjects(const env_var_blk*) const { return mEnvvarList; }
    const btlblk* GetObjects(const btlblk*) const { return mBitTimingList; }
    const attr_def* GetObjects(const attr_def*) const { return mAttrDefList; }
    const attr* GetObjects(const attr*) const { return mAttrList; }
    const cat* GetObjects(const cat*) const { return mCategoryList; }
    const sigtype* GetObjects(const sigtype*) const { return mSignalTypeList; }
    const valtable* GetObjects(const valtable*) const { return mValueTableList; }
    const sigblk* GetObjects(const sigblk*) const { return nullptr; }

    /// Reads mDbPath into the (empty) lists; returns the reader's code.
    int readLists();
    /// Deep copies of other's lists into the (empty) lists of this object.
    void copyListsFrom(const SigbaseDatabase& other);
    /// The fingerprint of what a write of the lists would give now.
    DbcTextPrint writePrint() const;
    /// Remembers source as the text the lists now stand for: its bytes have the fingerprint
    /// sourcePrint, a write of the lists the fingerprint listsPrint. Null forgets the source.
    void keepSource(const char* source, const DbcTextPrint& sourcePrint, const DbcTextPrint& listsPrint);
    void copySourceFrom(const SigbaseDatabase& other);

    std::int32_t mRefCount = 1;
    std::int32_t mCacheCount = 0;
    char* mDbPath = nullptr;
    std::int64_t mModifyTime = 0;
    /// Written to a file since the read: the file is no longer the one read, even where the file
    /// system gives the write the same modification time as the read (a coarse clock).
    bool mWrittenSinceRead = false;
    symblk* mNodeList = nullptr;
    msgblk* mMessageList = nullptr;
    env_var_blk* mEnvvarList = nullptr;
    btlblk* mBitTimingList = nullptr;
    attr_def* mAttrDefList = nullptr;
    attr* mAttrList = nullptr;
    cat* mCategoryList = nullptr;
    filter_t mFilter = {};
    char* mComment = nullptr;
    char* mUserData = nullptr;
    sigtype* mSignalTypeList = nullptr;
    valtable* mValueTableList = nullptr;
    bool mSymbolsShortened = false;
    std::uint32_t mDbType = 0;
    std::uint32_t mDbStatus = 0;
    char* mLastErrorText = nullptr;
    SigbasePredefinedAttributes mPredefinedAttributes;
    bool mWriteExtendedMultiplexing = true;
    DbcLineEnds mLineEnds = DbcLineEnds::Lf;
    DbcReadNotes mReadNotes; ///< what the file read held beyond its records, kept for every write
    /// The text last read or written (a path or a memory text name; null for none), the fingerprint
    /// of its bytes and of what the writer made of the lists then. A write of lists that still give
    /// that text writes the source's own bytes, so an untouched database keeps its file as it was.
    /// Kept by Clear, so a rebuilt database is compared with its file.
    char* mSourcePath = nullptr;
    DbcTextPrint mSourcePrint;
    DbcTextPrint mListsPrint;
    bool mListsPrintPending = false; ///< read, but the records' fingerprint not yet taken
    bool mKeepSource = false; ///< a write manager holds the database: every read takes it at once
    bool mFingerprintWhenCleared = false; ///< ... unless that manager takes it when it clears them
};

/// Modification time of a file in nanoseconds, 0 when it cannot be examined.
std::int64_t SigbaseFileModifyTime(const char* path);

#pragma GCC visibility pop
