// The NCF database: construction, its nodes and their name index, clearing, error recording and the
// whole-database checks.
#include "zorov/lin/ncf_database.h"

#include "zorov/core/heap.h"
#include "zorov/core/symbols.h"
#include "zorov/lin/analyzer.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/global.h"
#include "zorov/lin/internal/lists.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ncf_node.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

} // namespace

// Builds, reads, empties and checks a database of NCF nodes. A node is held twice: in the record
// list mNodeList and, by name, in mUniqData, so creating and deleting a node must change both
// together. Reading a file and reopening it both go through ReadDescription, and emptying goes
// through releaseAll, which leaves mUniqData null; Clear, ClearDB and ReopenDatabaseFile therefore
// allocate a new index straight afterwards. Import and creation errors pass through SetError,
// while the consistency checks are handed to the analyzer and the checker.
NCFdbDatabase::NCFdbDatabase(const char* path)
{
    mDbType = kSigbaseDbNcf;
    mUniqData = new LINdbUniqData;
    // Without a path the database is empty but already has its index, so nodes can be created in
    // it.
    if (!path)
        return;
    mDbPath = sig_db_strdup(path);
    mModifyTime = SigbaseFileModifyTime(path);
    ReadDescription();
}

NCFdbDatabase::NCFdbDatabase(const NCFdbDatabase&)
    : SigbaseDatabase()
{
    mDbType = kSigbaseDbNcf;
    mUniqData = new LINdbUniqData;
}

NCFdbDatabase& NCFdbDatabase::operator=(const NCFdbDatabase&)
{
    return *this;
}

NCFdbDatabase::~NCFdbDatabase()
{
    releaseAll();
}

SigbaseDatabase& NCFdbDatabase::CreateNCFDatabase(const char* path)
{
    if (path) {
        // The manager that held it in its cache takes that hold back itself.
        if (SigbaseDatabase* found = ListFindDb(path)) {
            // The count is raised for an NCF database alone; a database of another kind is
            // returned with no count taken here.
            if (found->GetDBType() == kSigbaseDbNcf)
                static_cast<NCFdbDatabase*>(found)->IncrementRefCount();
            return *found;
        }
    }
    // The constructor has read the file by the time the database is registered. A failed read
    // still gives a registered database, and the caller learns of the failure from its status.
    auto* database = new NCFdbDatabase(path);
    ListInsertDb(*database);
    return *database;
}

void NCFdbDatabase::ReadDescription()
{
    ReadNCF(mDbPath);
}

SigbaseError NCFdbDatabase::ReopenDatabaseFile()
{
    if (!mDbPath)
        return kSigbaseFileMissing;
    releaseAll();
    SigbaseDatabase::Clear();
    mUserData = sig_db_strdup("");
    mSymbolsShortened = false;
    // The truncation flag is kept outside the database. It is cleared before the read so that
    // symbols_truncated() afterwards speaks for this file alone.
    reset_symbols_truncated();
    mUniqData = new LINdbUniqData;
    ReadDescription();
    // A failed read returns here with mSymbolsShortened still false and whatever was read so far
    // still in the database.
    if (mDbStatus != 0)
        return static_cast<SigbaseError>(mDbStatus);
    mSymbolsShortened = symbols_truncated();
    return kSigbaseOk;
}

// ---- clearing ----

void NCFdbDatabase::releaseAll()
{
    delete mGlobal_data;
    mGlobal_data = nullptr;
    // The list goes first: objects deleted with a node look for nodes in it.
    symblk* nodes = mNodeList;
    mNodeList = nullptr;
    while (nodes) {
        symblk* following = nodes->next;
        delete static_cast<I_lin_db_ncf_node*>(nodes);
        nodes = following;
    }
    // The index must outlive the nodes, because the destructors of frames and signals take their
    // entries out of it.
    delete mUniqData;
    mUniqData = nullptr;
    sig_db_mfree(mFileHeader);
    mFileHeader = nullptr;
}

void NCFdbDatabase::ClearDB()
{
    releaseAll();
    // An emptied database stays usable.
    mUniqData = new LINdbUniqData;
}

void NCFdbDatabase::Clear()
{
    releaseAll();
    SigbaseDatabase::Clear();
    mUniqData = new LINdbUniqData;
}

// ---- objects ----

I_lin_db_global_t* NCFdbDatabase::CreateNCFGlobal(const char* languageVersion)
{
    if (!languageVersion) {
        SetError(nullptr, nullptr, nullptr, VInvalidDBErrors::kInvalidObject, 0);
        return nullptr;
    }
    // A pointer obtained earlier from GetNCFGlobal() is dangling after this, since the old object
    // is replaced and not updated.
    delete mGlobal_data;
    mGlobal_data = new V_lin_db_global_t("2.0", languageVersion, 0.0, this);
    return mGlobal_data;
}

void NCFdbDatabase::DeleteNCFGlobal()
{
    delete mGlobal_data;
    mGlobal_data = nullptr;
}

I_lin_db_ncf_node* NCFdbDatabase::CreateNCFNode(const char* name, unsigned position)
{
    if (!name)
        return nullptr;
    // The name is checked before anything is allocated, so a refused name leaves both the list and
    // the index as they were.
    if (!GetLINConsistencyChecker().IsNCFNodeNameFree(name, *this)) {
        SetError(nullptr, name, nullptr, VInvalidDBErrors::kObjectNotUnique, 0);
        return nullptr;
    }
    auto* node = new V_lin_db_ncf_node(name, this);
    mUniqData->ncfNodeNames.emplace(name, node);
    zorov_lin::insertRecord(mNodeList, static_cast<symblk*>(node), position);
    return node;
}

void NCFdbDatabase::DeleteNCFNode(I_lin_db_ncf_node* node)
{
    // A node of another database is not this one's to delete.
    bool own = false;
    for (const symblk* record = mNodeList; record && node && !own; record = record->next)
        own = record == node;
    if (!own)
        return;
    const std::string name = node->GetName() ? node->GetName() : "";
    LINdbUniqData::erase(mUniqData->ncfNodeNames, node->GetName(), node);
    // Unlinked before the search below, which must see the remaining nodes and not the one being
    // deleted.
    zorov_lin::unlinkRecord(mNodeList, static_cast<symblk*>(node));
    // Identifiers and keys are kept by node name: they go with the last node of the name.
    bool nameLeft = false;
    for (const symblk* record = mNodeList; record && !nameLeft; record = record->next)
        nameLeft = record->name && name == record->name;
    if (!nameLeft) {
        // Entries are pairs of message ID and node name. With (1, "A") and (2, "B"), deleting the
        // last node "A" leaves (2, "B").
        auto& ids = mUniqData->ncfMessageIds;
        ids.erase(std::remove_if(
                      ids.begin(), ids.end(), [&name](const auto& entry) { return entry.second == name; }),
            ids.end());
        mUniqData->ncfEventTriggeredKeys.erase(name);
    }
    delete node;
}

I_lin_db_ncf_node* NCFdbDatabase::GetLINObjects(I_lin_db_ncf_node*) const
{
    return mNodeList ? static_cast<I_lin_db_ncf_node*>(mNodeList) : nullptr;
}

const I_lin_db_ncf_node* NCFdbDatabase::GetLINObjects(const I_lin_db_ncf_node*) const
{
    return mNodeList ? static_cast<const I_lin_db_ncf_node*>(mNodeList) : nullptr;
}

// ---- errors and checks ----

void NCFdbDatabase::SetError(
    const char* text, const char* name, const char* extra, unsigned code, unsigned line)
{
    // Once a status is set, later errors change neither the info text nor the last error, so the
    // earlier cause stays readable.
    if (mDbStatus != 0)
        return;
    if (text) {
        // Text "Node", name "N1" and extra "twice" give "Node Identifier name: N1 twice". Without
        // a text the info string is left alone.
        std::string info = std::string(text) + " ";
        if (name && *name)
            info += std::string("Identifier name: ") + name;
        if (extra && *extra)
            info += std::string(" ") + extra;
        SetInfoStringLastDBError(info.c_str());
    }
    constexpr unsigned kWithName = VInvalidDBErrors::kObjectNotUnique | VInvalidDBErrors::kObjectNotDefined
        | VInvalidDBErrors::kLinParseError | VInvalidDBErrors::kLinWrongKeyword
        | VInvalidDBErrors::kWrongLanguageVersionJ2602 | VInvalidDBErrors::kNCFEtfWithSignals
        | VInvalidDBErrors::kNCFEtfWrongSendDirection | VInvalidDBErrors::kNCFEtfHasEtfID
        | VInvalidDBErrors::kNCFSignalEncoding20_With21
        | VInvalidDBErrors::kNCF21SignalEncodingSection_With20;
    constexpr unsigned kCodeOnly = VInvalidDBErrors::kInvalidObject | VInvalidDBErrors::kMissingParser
        | VInvalidDBErrors::kWrongParserVersion;
    // Codes are bit masks, and the group that keeps name and line is tried first. A code in
    // neither group leaves the last-error record unchanged.
    if (code & kWithName)
        GetLastDbError()->SetError(code, name, line);
    else if (code & kCodeOnly)
        GetLastDbError()->SetErrorCode(code);
}

unsigned NCFdbDatabase::IsNCFdbConsistent() const
{
    V_lin_db_ncf_analyzer analyzer(*this);
    return analyzer.Analyze();
}

unsigned NCFdbDatabase::IsNCFdbWriteConsistent() const
{
    return GetLINConsistencyChecker().GetNCFWriteErrors(this);
}

bool NCFdbDatabase::AddNCFFileHeader(const char* text)
{
    if (!text)
        return false;
    AssignName(text, &mFileHeader);
    return true;
}
