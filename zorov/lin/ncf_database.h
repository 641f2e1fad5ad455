// An NCF database: the nodes of one node capability file as NCF objects. The nodes are at the same
// time the node records of the database, so that the CAN side sees them.
#pragma once

#include "zorov/db/database.h"
#include "zorov/lin/ncf_interfaces.h"

// Internals of the database, private to the library.
namespace zorov_lin {
struct NCFDatabaseAccess;
} // namespace zorov_lin
struct LINdbUniqData;

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbaseManager;
class SigbaseWriteManager;
struct NCFdbDatabaseTestAccess;

class NCFdbDatabase : public SigbaseDatabase
{
public:
    /// An empty database; with a path, the path is kept and the file read.
    explicit NCFdbDatabase(const char* path);
    /// Frees every object of the database.
    ~NCFdbDatabase() override;

    void IncrementRefCount() { ++mRefCount; }
    void DecrementRefCount()
    {
        if (mRefCount > 0)
            --mRefCount;
    }
    void IncrementCacheCount() { ++mCacheCount; }
    void DecrementCacheCount()
    {
        if (mCacheCount > 0)
            --mCacheCount;
    }

    /// Null until created.
    I_lin_db_global_t* GetNCFGlobal() const { return mGlobal_data; }
    /// 1 when an object of the database reports conflicts, else 0.
    unsigned IsNCFdbConsistent() const;
    /// The first reason why the database cannot be written (a VLINWriteErrors code), else 0.
    unsigned IsNCFdbWriteConsistent() const;
    /// Keeps a copy of the text written at the top of the file; false for null.
    bool AddNCFFileHeader(const char* text);

protected:
    friend class SigbaseManager;
    friend class SigbaseWriteManager;
    friend struct zorov_lin::NCFDatabaseAccess;
    friend struct NCFdbDatabaseTestAccess;

    /// Databases are never copied: an empty object, an assignment that changes nothing.
    NCFdbDatabase(const NCFdbDatabase& other);
    NCFdbDatabase& operator=(const NCFdbDatabase& other);
    bool operator==(const NCFdbDatabase&) const { return false; }

    /// The registered database of the path (of whatever kind), shared; else a new one. Never null.
    static SigbaseDatabase& CreateNCFDatabase(const char* path);
    /// Reads the file again into the emptied database (2 without a path).
    SigbaseError ReopenDatabaseFile() override;
    /// Writes the database as an NCF file to the path (null: its own path), through an atomic save:
    /// 2 without any path, 10 for the path of another open database, 8 for a write-protected file,
    /// 9 when the database is not complete enough (status 9, the write error recorded), holds a
    /// number no reader takes, or the file cannot be written (the old file stays as it was), and for
    /// a path ending in ".dbc" (an NCF has no DBC form; nothing is written).
    SigbaseError Write(const char* path) override;
    /// Frees the NCF objects (not the plain record lists alone).
    void Clear() override;

    /// Global data with protocol "2.0", the language version and speed 0; a second one replaces
    /// the first. Null (recorded as kInvalidObject) without a language version.
    I_lin_db_global_t* CreateNCFGlobal(const char* languageVersion);
    void DeleteNCFGlobal();
    /// A node at the position (0 or beyond the end appends). Null for a null name; null with
    /// kObjectNotUnique recorded for a name in use.
    I_lin_db_ncf_node* CreateNCFNode(const char* name, unsigned position);
    /// Null does nothing.
    void DeleteNCFNode(I_lin_db_ncf_node* node);
    /// Frees every object and record; the database stays usable.
    void ClearDB();
    /// Records an import or creation error, unless the database's status is already set.
    void SetError(const char* text, const char* name, const char* extra, unsigned code, unsigned line);
    /// Always 0.
    unsigned GetConflicts() const { return 0; }
    // The list function of the NCF node iterator: the argument only picks the list.
    I_lin_db_ncf_node* GetLINObjects(I_lin_db_ncf_node*) const;
    const I_lin_db_ncf_node* GetLINObjects(const I_lin_db_ncf_node*) const;

    I_lin_db_global_t* mGlobal_data = nullptr;
    LINdbUniqData* mUniqData = nullptr;
    char* mFileHeader = nullptr;

private:
    /// Records the write error in the last-error record when it is one of the codes kept there.
    void SetWriteError(unsigned code);
    /// Frees every object, record and member.
    void releaseAll();
    /// Reads the path into the empty database; a failure sets the status and the info text.
    void ReadDescription();
    /// Reads the node capability file into the database through the NCF reader. A read error sets
    /// the status 1 and the last error (the first error of the file); so does a file that cannot
    /// be read, with "Cannot open |path| for read" as the info text.
    void ReadNCF(const char* path);
};

#pragma GCC visibility pop
