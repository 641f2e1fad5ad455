// The database kind whose file format this library does not read yet.
#include "zorov/db/other_kinds.h"

#include "zorov/db/internal/core_api.h"

namespace {

constexpr const char* kNcfText = "LIN node capability files (NCF) are not supported by this library.";

} // namespace

// A registered object of the same kind for the path, shared; null when there is none.
template <class Kind> static Kind* shareRegistered(int kind, SigbaseDatabase* found)
{
    if (!found || found->GetDBType() != kind)
        return nullptr;
    return static_cast<Kind*>(found);
}

NCFdbDatabase::NCFdbDatabase(const char* path)
{
    mDbType = 2;
    // Never read and never usable, also when created empty.
    mDbPath = path ? zorov_db::heapCopy(path) : nullptr;
    mModifyTime = SigbaseFileModifyTime(path);
    mDbStatus = 1;
    SetInfoStringLastDBError(kNcfText);
}

NCFdbDatabase& NCFdbDatabase::CreateNCFDatabase(const char* path)
{
    if (path) {
        if (auto* found = shareRegistered<NCFdbDatabase>(2, ListFindDb(path))) {
            ++found->mRefCount;
            return *found;
        }
    }
    auto* database = new NCFdbDatabase(path);
    ListInsertDb(*database);
    return *database;
}

SigbaseError NCFdbDatabase::ReopenDatabaseFile()
{
    if (!mDbPath)
        return kSigbaseFileMissing;
    SetInfoStringLastDBError(kNcfText);
    return kSigbaseFailed;
}

SigbaseError NCFdbDatabase::Write(const char*)
{
    return kSigbaseNotWritten;
}
