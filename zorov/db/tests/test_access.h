// Test access to the protected state of database objects, and small helpers shared by the tests.
#pragma once

#include "zorov/db/database.h"
#include "zorov/db/manager.h"

#include <filesystem>
#include <string>

struct SigbaseDatabaseTestAccess
{
    static int refCount(const SigbaseDatabase& db) { return db.mRefCount; }
    static int cacheCount(const SigbaseDatabase& db) { return db.mCacheCount; }
    static SigbaseDatabase* find(const char* path) { return SigbaseDatabase::ListFindDb(path); }
    static symblk* nodes(const SigbaseDatabase& db) { return db.mNodeList; }
    /// A plain node record (one a LIN database's own reader did not make: take it out again with
    /// deleteNode before the database goes).
    static symblk* createNode(SigbaseDatabase& db, unsigned position) { return db.CreateNode(position); }
    static void deleteNode(SigbaseDatabase& db, symblk& record) { db.DeleteNode(record); }
    static msgblk* messages(const SigbaseDatabase& db) { return db.mMessageList; }
    static env_var_blk* envVars(const SigbaseDatabase& db) { return db.mEnvvarList; }
    static const DbcReadNotes& notes(const SigbaseDatabase& db) { return db.mReadNotes; }
    static attr* values(const SigbaseDatabase& db) { return db.mAttrList; }
    static attr_def* definitions(const SigbaseDatabase& db) { return db.mAttrDefList; }
    static const filter_t& filter(const SigbaseDatabase& db) { return db.mFilter; }
    static bool shortened(const SigbaseDatabase& db) { return db.mSymbolsShortened; }
    static DbcLineEnds lineEnds(const SigbaseDatabase& db) { return db.LineEnds(); }
    /// Every record of the database as the core tests dump them, lists read in reverse sorted
    /// (tests/test_dump.cpp, which needs zorov_core_testsupport).
    static std::string dump(const SigbaseDatabase& db);
    static std::int64_t modifyTime(const SigbaseDatabase& db) { return db.mModifyTime; }
    static bool isPathEqual(const SigbaseDatabase& db, const char* path) { return db.IsPathEqual(path); }
    static bool defaultName(const SigbaseDatabase& db, char* buffer, unsigned long size)
    {
        return db.GetDefaultName(buffer, size);
    }
    using NodeList = symblk* (SigbaseDatabase::*)(symblk*) const;
    using SignalList = sigblk* (SigbaseDatabase::*)(sigblk*) const;
    static NodeList nodeList() { return &SigbaseDatabase::GetObjects; }
    static SignalList signalList() { return &SigbaseDatabase::GetObjects; }
};

namespace dbtest {

/// Writes text to path and returns the path as a string.
std::string writeText(const std::filesystem::path& path, const std::string& text);

/// The records of a database, as SigbaseDatabaseTestAccess::dump gives them.
inline std::string dumpDatabase(const SigbaseDatabase& db)
{
    return SigbaseDatabaseTestAccess::dump(db);
}

/// The database open in the manager under the name.
inline SigbaseDatabase& db(const SigbaseManager& manager, const char* name)
{
    return *manager.ListFindDatabase(name);
}

/// A small DBC text with two nodes, one message and two signals.
extern const char* const kSmallDbc;

} // namespace dbtest
