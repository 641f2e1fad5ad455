// The LIN database: construction, the object lists and their name index, clearing and re-reading,
// error recording and the channel postfix.
#include "zorov/lin/database.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"
#include "zorov/lin/analyzer.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/global.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/channel_postfix.h"
#include "zorov/lin/internal/lists.h"
#include "zorov/lin/internal/numbers.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ldf_writer.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/signal_group.h"
#include "zorov/lin/slots.h"
#include "zorov/lin/triggered_frames.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

using zorov_lin::DatabaseAccess;

namespace {

constexpr const char* kSource = "LINdb";
} // namespace

namespace zorov_lin {

// Lets code that may hold no database report an invalid object: a null db is ignored, otherwise
// kInvalidObject is recorded without text, name or line.
void recordInvalidObject(LINdbDatabase* db)
{
    if (db)
        DatabaseAccess::setError(*db, nullptr, nullptr, VInvalidDBErrors::kInvalidObject, 0);
}

// Compares addresses, not names, so two frames of the same name count as different records.
bool DatabaseAccess::onMessageList(const LINdbDatabase& db, const msgblk* record)
{
    for (const msgblk* walk = db.mMessageList; walk; walk = walk->next) {
        if (walk == record)
            return true;
    }
    return false;
}

// Unlike the message list test, this one compares names, so a copy of the signal object placed in
// a frame counts as well. Records without a name are passed over. The cost is a walk over the
// signals of all unconditional frames up to the first hit.
bool DatabaseAccess::placedInAFrame(const LINdbDatabase& db, const char* signalName)
{
    for (const I_lin_db_uncond_frame_t* frame = db.unconditionalFrames; frame; frame = frame->GetNext()) {
        for (const sigblk* record = frame->signals; record; record = record->next) {
            if (record->name && std::strcmp(record->name, signalName) == 0)
                return true;
        }
    }
    return false;
}

void DatabaseAccess::enterMessageList(LINdbDatabase& db, msgblk* record)
{
    // The membership test keeps the list free of loops. InsertGeneralFrame hangs the record behind
    // the last entry, so entering a record a second time would lead the chain back to itself and
    // later walks would not end.
    if (record && !onMessageList(db, record))
        db.InsertGeneralFrame(record);
}

} // namespace zorov_lin

// ---- construction ----

LINdbDatabase::LINdbDatabase(const char* path)
{
    mDbType = kSigbaseDbLin;
    // Must come before ReadLDF: the Create methods use mLists and mUniqData without testing them
    // for null. With a null path the constructor stops after this and leaves an empty, usable
    // database.
    SetUpMembers();
    if (!path)
        return;
    mDbPath = sig_db_strdup(path);
    mModifyTime = SigbaseFileModifyTime(path);
    ReadLDF(path);
}

// Copying takes nothing over: the new object is an empty LIN database with its own registries and
// without the path of the source. The list pointers are therefore never shared between two
// databases that would both delete the objects.
LINdbDatabase::LINdbDatabase(const LINdbDatabase&)
    : SigbaseDatabase()
{
    mDbType = kSigbaseDbLin;
    SetUpMembers();
}

// Assignment leaves the target as it was, for the same reason of ownership: taking over the
// pointers would have two databases delete the same objects.
LINdbDatabase& LINdbDatabase::operator=(const LINdbDatabase&)
{
    return *this;
}

LINdbDatabase::~LINdbDatabase()
{
    releaseAll();
}

// Allocates without releasing what was there, so it may run only on a fresh object or right after
// releaseAll; anywhere else the previous registries would leak.
void LINdbDatabase::SetUpMembers()
{
    mUniqData = new LINdbUniqData;
    mFrameSignalDirector = new VFrameSignalDirector;
    // The lists get the addresses of the head pointers in this object. An Insert or Remove through
    // mLists thus shows at once in signals, unconditionalFrames and the other heads, which the
    // rest of the class walks directly.
    mLists = new zorov_lin::DatabaseLists(&configurations, &signals, &sigGroups, &unconditionalFrames,
        &encodingTypes, &sporadicFrames, &eventTriggered, &scheduleTables);
    mLDFWriteMode = true;
}

// Returns the database already listed for the path, or reads a new one and lists it. A null path
// skips the search, so each such call makes another empty database.
SigbaseDatabase& LINdbDatabase::CreateLINDatabase(const char* path)
{
    if (path) {
        // The manager that held it in its cache takes that hold back itself.
        if (SigbaseDatabase* found = ListFindDb(path)) {
            // Only a LIN database gets its count raised here. One of another type found under the
            // same path is still returned, with its count untouched, so the caller has to look at
            // the type before casting.
            if (found->GetDBType() == kSigbaseDbLin)
                static_cast<LINdbDatabase*>(found)->IncrementRefCount();
            return *found;
        }
    }
    auto* database = new LINdbDatabase(path);
    ListInsertDb(*database);
    return *database;
}

// Reads the file again into the same object, so pointers to the database stay valid while pointers
// to its nodes, signals, frames and tables do not. Without a path nothing is released and
// kSigbaseFileMissing is returned.
SigbaseError LINdbDatabase::ReopenDatabaseFile()
{
    if (!mDbPath)
        return kSigbaseFileMissing;
    releaseAll();
    // The plain records; the members are set up once, below.
    SigbaseDatabase::Clear();
    mUserData = sig_db_strdup("");
    mSymbolsShortened = false;
    // The truncation flag is not kept per database. It is reset before the read and fetched after
    // it, so that mSymbolsShortened speaks of this read alone; after a failed read it stays false.
    reset_symbols_truncated();
    SetUpMembers();
    ReadLDF(mDbPath);
    if (mDbStatus != 0)
        return static_cast<SigbaseError>(mDbStatus);
    mSymbolsShortened = symbols_truncated();
    return kSigbaseOk;
}

// ---- clearing ----

void LINdbDatabase::releaseAll()
{
    // Each pointer is set to null after its delete, so a second call finds nothing left to free.
    // Afterwards mLists and mUniqData are null, and SetUpMembers has to run before an object can
    // be created again.
    delete linGlobal;
    linGlobal = nullptr;
    for (symblk* node = mNodeList; node;) {
        // The successor is fetched first because the delete frees the record that holds the link.
        // The cast back to the LIN type is needed since the list links its nodes as plain symblk
        // records.
        symblk* following = node->next;
        delete static_cast<I_lin_db_sym_t*>(node);
        node = following;
    }
    mNodeList = nullptr;
    if (mLists) {
        mLists->configurations.DeleteAll();
        // Signals first: their records are still linked in the frames, which do not touch them.
        mLists->signals.DeleteAll();
        mLists->groups.DeleteAll();
        mLists->encodings.DeleteAll();
        mLists->frames.DeleteAll();
        mLists->sporadicFrames.DeleteAll();
        mLists->eventTriggeredFrames.DeleteAll();
        mLists->scheduleTables.DeleteAll();
    }
    // Only the head is dropped. The unconditional and event-triggered frames linked here were also
    // in their own lists and are deleted with those; freeing them through this chain would free
    // them twice.
    mMessageList = nullptr;
    sig_db_free_attr_list(mAttrList);
    mAttrList = nullptr;
    // The call gets the address of the head because it has to take the definition out of the
    // chain; the loop ends only when the head has become null.
    while (mAttrDefList)
        can_delete_attr_def(&mAttrDefList, mAttrDefList);
    mPredefinedAttributes.ClearAll();
    delete mUniqData;
    mUniqData = nullptr;
    // The copies of signals placed in several frames go with the registry.
    delete mFrameSignalDirector;
    mFrameSignalDirector = nullptr;
    delete mLists;
    mLists = nullptr;
    for (bool& conflict : mVersionConflicts)
        conflict = false;
    sig_db_mfree(mFileHeader);
    mFileHeader = nullptr;
    sig_db_mfree(mPostfixBuffer);
    mPostfixBuffer = nullptr;
    DeleteDynamicFrameRelations();
    mWriteLDFdb.reset();
    mWriteIncrementalLDFdb.reset();
}

void LINdbDatabase::ClearDB()
{
    releaseAll();
    // An emptied database stays usable.
    SetUpMembers();
}

void LINdbDatabase::Clear()
{
    // The LIN objects go before the base class clears its records, so that the base finds the
    // node, message and attribute lists already null.
    releaseAll();
    // The plain records that are no LIN objects (value tables of the encodings among them).
    SigbaseDatabase::Clear();
    SetUpMembers();
}

// ---- error recording and versions ----

void LINdbDatabase::SetError(const char* text, const char* name, unsigned code, unsigned line)
{
    // The first error wins. As long as a status is set, later calls change neither the code nor
    // the info text, so a follow-up error cannot hide the cause.
    if (mDbStatus != 0)
        return;
    if (text) {
        // With text "Bad value" and name "Speed" the info becomes "Bad value Identifier name:
        // Speed". Without a text the info string is left alone, even if a name is given.
        std::string info = std::string(text) + " ";
        if (name && *name)
            info += std::string("Identifier name: ") + name;
        SetInfoStringLastDBError(info.c_str());
    }
    constexpr unsigned kWithName = VInvalidDBErrors::kObjectNotUnique | VInvalidDBErrors::kObjectNotDefined
        | VInvalidDBErrors::kLinParseError | VInvalidDBErrors::kReservedIdInconsistency
        | VInvalidDBErrors::kSporadicFrameAssocWithETF | VInvalidDBErrors::kLinWrongKeyword
        | VInvalidDBErrors::kWrongLanguageVersionJ2602 | VInvalidDBErrors::kSPFinAssignID;
    constexpr unsigned kCodeOnly = VInvalidDBErrors::kInvalidObject | VInvalidDBErrors::kMissingParser
        | VInvalidDBErrors::kWrongParserVersion;
    // The codes are bits, and the group with name and line is tested first. kObjectNotUnique
    // therefore keeps the name, while kInvalidObject is stored as a bare code. A code in neither
    // group sets no error code, though its text has been stored above.
    if (code & kWithName)
        GetLastDbError()->SetError(code, name, line);
    else if (code & kCodeOnly)
        GetLastDbError()->SetErrorCode(code);
}

// Gives the language version as a whole number, times ten. Zero means that there is no global data
// or that no positive version could be read.
unsigned LINdbDatabase::GetLDFVersionAsInteger() const
{
    if (!linGlobal)
        return 0;
    const char* language = linGlobal->GetLanguageVersion();
    // A language string with J2602 anywhere in it counts as 20; the number in the string is not
    // looked at in that case.
    if (language && std::strstr(language, "J2602"))
        return 20;
    const int version = zorov_lin::versionTimesTen(zorov_lin::readNumber(language));
    return version > 0 ? static_cast<unsigned>(version) : 0;
}

unsigned LINdbDatabase::GetConflicts() const
{
    unsigned result = 0;
    // Runs parallel to mVersionConflicts: the flag at index 2, for example, adds
    // k20SectionsIn1xFile. A change in the order of one array needs the same change in the other.
    constexpr unsigned kVersionCodes[4] = { VLDFFileConsistencyConflicts::kSignalGroupsDefIn20File,
        VLDFFileConsistencyConflicts::kDiagnosticAddressDefIn20File,
        VLDFFileConsistencyConflicts::k20SectionsIn1xFile,
        VLDFFileConsistencyConflicts::kNoNodeAttributesIn20File };
    for (int i = 0; i < 4; ++i) {
        if (mVersionConflicts[i])
            result |= kVersionCodes[i];
    }
    if (!GetLINConsistencyChecker().HasScheduleTables(this))
        result |= VLDFFileConsistencyConflicts::kNoScheduleTablesInFile;
    const char* protocol = linGlobal ? linGlobal->GetProtocolVersion() : nullptr;
    // The protocol text is compared as a whole, so these tests apply to exactly "2.1" and "2.0";
    // any other spelling or version adds none of the protocol bits.
    if (protocol && std::strcmp(protocol, "2.1") == 0) {
        for (const I_lin_db_uncond_frame_t* frame = unconditionalFrames; frame; frame = frame->GetNext()) {
            // One frame with a dynamic identifier is enough to set the bit, so the search stops at
            // the first.
            if (frame->IsIDDynamic()) {
                result |= VLDFFileConsistencyConflicts::kLDF21_DynamicFramesInFile;
                break;
            }
        }
    }
    // A non-null protocol implies that linGlobal exists, which is why it is used here without a
    // test of its own. The null argument asks only whether there is a channel name, without
    // fetching it.
    if (protocol && std::strcmp(protocol, "2.0") == 0 && linGlobal->GetChannelName(nullptr))
        result |= VLDFFileConsistencyConflicts::kLDF20_ChannelSectionInFile;
    return result;
}

unsigned LINdbDatabase::IsLDFdbConsistent() const
{
    // The analyzer is built anew for each call, so the result follows the present content and
    // nothing is carried over from an earlier check.
    V_lin_db_ldf_analyzer analyzer(*this);
    return analyzer.Analyze();
}

unsigned LINdbDatabase::IsLDFdbWriteConsistent() const
{
    return GetLINConsistencyChecker().GetLDFWriteErrors(this);
}

bool LINdbDatabase::AddLDFFileHeader(const char* text)
{
    if (!text)
        return false;
    AssignName(text, &mFileHeader);
    return true;
}

// ---- creating ----

namespace {

// A null name records kInvalidObject, a name in use kObjectNotUnique with the name.
bool admit(LINdbDatabase& db, const char* name, bool nameFree)
{
    // The callers work out nameFree before this function runs, so the checker has been asked for a
    // null name too. Testing the name first makes sure that such a call ends as kInvalidObject and
    // not as a duplicate name.
    if (!name) {
        DatabaseAccess::setError(db, nullptr, nullptr, VInvalidDBErrors::kInvalidObject, 0);
        return false;
    }
    if (!nameFree) {
        DatabaseAccess::setError(db, nullptr, name, VInvalidDBErrors::kObjectNotUnique, 0);
        return false;
    }
    return true;
}

} // namespace

// A second call ends the life of the object returned by the first, so pointers to it must not be
// kept. If either version string is null, the error is recorded and the existing global data stays
// in place.
I_lin_db_global_t* LINdbDatabase::CreateLINGlobal(
    const char* protocolVersion, const char* languageVersion, double speed)
{
    if (!protocolVersion || !languageVersion) {
        SetError(nullptr, nullptr, VInvalidDBErrors::kInvalidObject, 0);
        return nullptr;
    }
    // One global data object per database: a second one replaces the first.
    delete linGlobal;
    linGlobal = new V_lin_db_global_t(protocolVersion, languageVersion, speed, this);
    return linGlobal;
}

void LINdbDatabase::DeleteLINGlobal()
{
    delete linGlobal;
    linGlobal = nullptr;
}

// Nodes are linked straight into mNodeList, as plain records, and have no entry in mLists;
// releaseAll therefore deletes them in a loop of its own. As in the other Create methods, a
// refused name returns null before anything is allocated or linked.
I_lin_db_sym_t* LINdbDatabase::CreateLINNode(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsNodeNameFree(name, *this)))
        return nullptr;
    auto* node = new V_lin_db_sym_t(name, this);
    zorov_lin::insertRecord(mNodeList, static_cast<symblk*>(node), position);
    // The name index has to follow the list: an object linked but not entered here would be
    // missing from the index, and DeleteLINNode takes the same pair out again.
    mUniqData->nodeNames.emplace(name, node);
    return node;
}

I_lin_db_configuration_t* LINdbDatabase::CreateLINConfiguration(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsConfigurationNameFree(name, *this)))
        return nullptr;
    auto* configuration = new V_lin_db_configuration_t(name, this);
    mLists->configurations.Insert(configuration, position);
    mUniqData->configurationNames.emplace(name, configuration);
    return configuration;
}

I_lin_db_sig_t_ext* LINdbDatabase::CreateLINSignal(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsSignalNameFree(name, *this)))
        return nullptr;
    auto* signal = new V_lin_db_sig_t_ext(name, this);
    mLists->signals.Insert(signal, position);
    mUniqData->signalNames.emplace(name, signal);
    return signal;
}

I_lin_db_uncond_frame_t* LINdbDatabase::CreateLINUnconditionalFrame(
    const char* name, int frameId, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsFrameNameFree(name, *this)))
        return nullptr;
    auto* frame = new V_lin_db_uncond_frame_t(name, frameId, this);
    mLists->frames.Insert(frame, position);
    // A frame with an identifier of its own sits in two chains, the typed frame list and the
    // general message list. Deleting it has to unlink it from both.
    DatabaseAccess::enterMessageList(*this, frame);
    mUniqData->uncondFrameNames.emplace(name, frame);
    // The identifier is entered without a test for duplicates, one entry for each frame created.
    // Two frames with identifier 5 leave two entries, of which deleting one frame takes back a
    // single one.
    mUniqData->frameIds.push_back(frameId);
    return frame;
}

// A sporadic frame takes no identifier, so unlike the other two kinds it enters neither the
// message list nor frameIds. It still shares the name check with them, as all three ask
// IsFrameNameFree.
I_lin_db_sporadic_frames* LINdbDatabase::CreateLINSporadicFrame(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsFrameNameFree(name, *this)))
        return nullptr;
    auto* frame = new V_lin_db_sporadic_frames(name, this);
    mLists->sporadicFrames.Insert(frame, position);
    mUniqData->sporadicFrameNames.emplace(name, frame);
    return frame;
}

I_lin_db_event_triggered_frames* LINdbDatabase::CreateLINEventTriggeredFrame(
    const char* name, int frameId, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsFrameNameFree(name, *this)))
        return nullptr;
    auto* frame = new V_lin_db_event_triggered_frames(name, frameId, this);
    mLists->eventTriggeredFrames.Insert(frame, position);
    DatabaseAccess::enterMessageList(*this, frame);
    mUniqData->eventTriggeredNames.emplace(name, frame);
    mUniqData->frameIds.push_back(frameId);
    return frame;
}

I_lin_db_sched_t* LINdbDatabase::CreateLINScheduleTable(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsScheduleTableNameFree(name, *this)))
        return nullptr;
    auto* table = new V_lin_db_sched_t(name, this);
    mLists->scheduleTables.Insert(table, position);
    mUniqData->scheduleTableNames.emplace(name, table);
    return table;
}

I_lin_db_signal_group* LINdbDatabase::CreateLINSignalGroup(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsSignalGroupNameFree(name, *this)))
        return nullptr;
    auto* group = new V_lin_db_signal_group(name, this);
    mLists->groups.Insert(group, position);
    mUniqData->sigGroupNames.emplace(name, group);
    return group;
}

I_lin_db_signal_encoding_type* LINdbDatabase::CreateLINSignalEncodingType(const char* name, unsigned position)
{
    if (!admit(*this, name, GetLINConsistencyChecker().IsEncodingTypeNameFree(name, *this)))
        return nullptr;
    auto* type = new V_lin_db_signal_encoding_type(name, this);
    mLists->encodings.Insert(type, position);
    mUniqData->encodingTypeNames.emplace(name, type);
    return type;
}

void LINdbDatabase::InsertGeneralFrame(msgblk* record)
{
    if (!record)
        return;
    // Walks along the addresses of the links, so an empty list and a filled one are handled alike.
    // The next pointer of the record is not touched and has to be null beforehand, or the chain
    // behind it would come along. Duplicates are not tested here; enterMessageList does that.
    msgblk** link = &mMessageList;
    while (*link)
        link = &(*link)->next;
    *link = record;
}

// ---- deleting ----

namespace {

bool sameName(const char* a, const std::string& b)
{
    // A null name matches nothing, so objects without a name are never taken for the one being
    // deleted.
    return a && b == a;
}

// Every signal object of the database: the signal list and the objects placed in frames.
template <class Visit> void forEachSignalObject(const LINdbDatabase& db, Visit visit)
{
    // A signal object reachable both from the list and from a frame is visited twice, so visit has
    // to bear repetition. The successor is read after the visit, so visit must not delete or
    // unlink the signal.
    for (I_lin_db_sig_t_ext* signal = DatabaseAccess::signals(db); signal; signal = signal->GetNext())
        visit(*static_cast<V_lin_db_sig_t_ext*>(signal));
    for (I_lin_db_uncond_frame_t* frame = DatabaseAccess::frames(db); frame; frame = frame->GetNext()) {
        for (I_lin_db_sig_t_ext* signal = frame->GetSignals(); signal; signal = signal->GetNextInFrame())
            visit(*static_cast<V_lin_db_sig_t_ext*>(signal));
    }
}

// Whether the object is in the chain that starts at first.
template <class T> bool inChain(const T* first, const T* object)
{
    for (const T* walk = first; walk; walk = walk->GetNext()) {
        if (walk == object)
            return true;
    }
    return false;
}

bool inChain(const symblk* first, const symblk* object)
{
    for (const symblk* walk = first; walk; walk = walk->next) {
        if (walk == object)
            return true;
    }
    return false;
}

// The node a slot names; null for kinds without node.
const I_lin_db_sym_t* nodeOf(const I_lin_db_schedt_slot& slot)
{
    // The casts rely on GetType telling the class of the slot. A new slot kind that names a node
    // needs a case here; otherwise DeleteLINNode would leave its slots behind with a pointer to a
    // freed node.
    switch (slot.GetType()) {
    case V_lin_db_schedt_slot::kAssignFrameId:
    case V_lin_db_schedt_slot::kUnassignFrameId:
        return static_cast<const I_lin_db_slot_unassignassign&>(slot).GetNode();
    case V_lin_db_schedt_slot::kAssignNAD:
        return static_cast<const I_lin_db_slot_assign_nad&>(slot).GetNode();
    case V_lin_db_schedt_slot::kAssignFrameIdRange:
        return static_cast<const I_lin_db_slot_AssignFrameIdRange&>(slot).GetNode();
    case V_lin_db_schedt_slot::kSaveConfiguration:
        return static_cast<const I_lin_db_slot_SaveConfiguration&>(slot).GetNode();
    case V_lin_db_schedt_slot::kDataDump:
        return static_cast<const I_lin_db_slot_DataDump&>(slot).GetNode();
    default:
        return nullptr;
    }
}

// The frame a slot names; null for kinds without frame.
const I_lin_db_frame* frameOf(const I_lin_db_schedt_slot& slot)
{
    // The counterpart of nodeOf for frames, with the same duty: a kind missing here is never
    // matched by namesFrame, so its slots would outlive the frame they name. The identifier slots
    // appear in both functions because they name a node and a frame.
    switch (slot.GetType()) {
    case V_lin_db_schedt_slot::kFrame:
        return static_cast<const I_lin_db_slot_uncframe&>(slot).GetUncFrame();
    case V_lin_db_schedt_slot::kDiagnostic:
        return static_cast<const I_lin_db_slot_diagnostic&>(slot).GetDiagFrame();
    case V_lin_db_schedt_slot::kEventTriggered:
        return static_cast<const I_lin_db_slot_eventtriggered&>(slot).GetEventTriggeredFrame();
    case V_lin_db_schedt_slot::kSporadic:
        return static_cast<const I_lin_db_slot_sporadic&>(slot).GetSporadicFrame();
    case V_lin_db_schedt_slot::kAssignFrameId:
    case V_lin_db_schedt_slot::kUnassignFrameId:
        return static_cast<const I_lin_db_slot_unassignassign&>(slot).GetFrame();
    default:
        return nullptr;
    }
}

// Deletes the slots of every table for which drop says so.
template <class Drop> void removeSlots(I_lin_db_sched_t* tables, Drop drop)
{
    for (I_lin_db_sched_t* table = tables; table; table = table->GetNext())
        static_cast<V_lin_db_sched_t*>(table)->RemoveSlotsIf(drop);
}

// A slot of one of the kinds whose frame is of the type and has the name.
bool namesFrame(const I_lin_db_schedt_slot& slot, std::initializer_list<int> kinds, int frameType,
    const std::string& name)
{
    // The kind is settled before the frame is looked up, so a slot of another kind stays even if
    // it names the same frame. A negative frameType accepts a frame of any type; the callers pass
    // 0 for unconditional and 1 for event-triggered frames where a slot kind may name either.
    if (std::find(kinds.begin(), kinds.end(), slot.GetType()) == kinds.end())
        return false;
    const I_lin_db_frame* frame = frameOf(slot);
    return frame && (frameType < 0 || frame->GetFrameType() == frameType) && sameName(frame->GetName(), name);
}

// Deletes every associated-frame entry of the frame's name.
template <class Frame> void removeAssociations(Frame* frames, const std::string& name)
{
    for (Frame* frame = frames; frame; frame = frame->GetNext()) {
        for (I_lin_db_associated_frame* entry = frame->GetAssociatedFrames(); entry;) {
            // Fetched before the removal, because the entry may be gone when the loop goes on. A
            // frame can hold several entries of the same name, so the walk does not stop at the
            // first.
            I_lin_db_associated_frame* following = entry->GetNext();
            if (entry->GetFrame() && sameName(entry->GetFrame()->GetName(), name))
                frame->RemoveAssociatedFrame(entry);
            entry = following;
        }
    }
}

// Deletes the configurable-frame entries of every node whose frame is of the type and has the name.
void removeConfigurableFrames(symblk* nodes, int frameType, const std::string& name)
{
    for (symblk* record = nodes; record; record = record->next) {
        auto* node = static_cast<I_lin_db_sym_t*>(record);
        for (I_lin_db_sym_conf_frames* entry = node->GetConfigurableFrames(); entry;) {
            I_lin_db_sym_conf_frames* following = entry->GetNext();
            const I_lin_db_frame* configured = entry->GetFrame();
            // Type and name must both agree, so removing an unconditional frame leaves the entries
            // of an event-triggered one alone. RemoveConfigurableFrame hands the entry back, and
            // the delete here frees it.
            if (configured && configured->GetFrameType() == frameType
                && sameName(configured->GetName(), name))
                delete node->RemoveConfigurableFrame(entry);
            entry = following;
        }
    }
}

} // namespace

// First clears what refers to the node (composites, signals, frames, slots), then takes it out of
// the indexes and the list, and frees it last. The node has to stay alive until then, since the
// steps before still read its name, its address and its NAD.
void LINdbDatabase::DeleteLINNode(I_lin_db_sym_t* node)
{
    // An object of another database is not this one's to delete.
    if (!node || !inChain(mNodeList, static_cast<const symblk*>(node)))
        return;
    const std::string name = node->GetName() ? node->GetName() : "";
    for (I_lin_db_configuration_t* configuration = configurations; configuration;
         configuration = configuration->GetNext()) {
        for (I_lin_db_composite_node_t* entry = configuration->GetCompositeNodes(); entry;) {
            I_lin_db_composite_node_t* following = entry->GetNext();
            if (entry->GetNode() && sameName(entry->GetNode()->GetName(), name))
                delete configuration->RemoveCompositeNode(entry);
            entry = following;
        }
    }
    forEachSignalObject(*this, [&](V_lin_db_sig_t_ext& signal) {
        // The publisher is matched by name and only forgotten, as the signal lives on without one;
        // subscriber entries are removed instead.
        if (signal.GetPublisher() && sameName(signal.GetPublisher()->GetName(), name))
            signal.ForgetPublisher();
        signal.RemoveSubscribersOf(node);
    });
    for (I_lin_db_uncond_frame_t* frame = unconditionalFrames; frame; frame = frame->GetNext()) {
        if (frame->GetPublisher() && sameName(frame->GetPublisher()->GetName(), name))
            static_cast<V_lin_db_uncond_frame_t*>(frame)->ForgetPublisher();
        // Every transmitter entry naming the node (the imported SlaveResp lists each slave); the
        // first entry stays, without node, as the publisher's does.
        if (frame->transmitters && frame->transmitters->symbol == node)
            frame->transmitters->symbol = nullptr;
        // Walks by link address so that entries can be cut out on the way. The first entry can no
        // longer match, its symbol having just been set to null. Transmitters N, A, N thus become
        // an entry without node followed by A when N is deleted.
        for (rxblk** link = &frame->transmitters; *link;) {
            rxblk* entry = *link;
            if (entry->symbol == node) {
                *link = entry->next;
                // Cuts the entry off from its successors, since the call below takes a whole list;
                // otherwise the transmitters behind it would be freed along with it.
                entry->next = nullptr;
                sig_db_free_rx_list(entry);
            } else {
                link = &entry->next;
            }
        }
    }
    // Every slot that names the node: AssignFrameId and UnassignFrameId, and the node forms of
    // AssignNAD, AssignFrameIdRange, SaveConfiguration and DataDump.
    removeSlots(scheduleTables, [&name](const I_lin_db_schedt_slot& slot) {
        const I_lin_db_sym_t* named = nodeOf(slot);
        return named && sameName(named->GetName(), name);
    });
    LINdbUniqData::erase(mUniqData->nodeNames, node->GetName(), node);
    // A NAD of -1 means that none is configured, so there is nothing to take back. Only one entry
    // is removed, which leaves the entry of another node with the same value.
    if (node->GetConfiguredNAD() != -1)
        LINdbUniqData::eraseFirst(mUniqData->nodeNADs, node->GetConfiguredNAD());
    zorov_lin::unlinkRecord(mNodeList, static_cast<symblk*>(node));
    delete node;
}

void LINdbDatabase::DeleteLINConfiguration(I_lin_db_configuration_t* configuration)
{
    // Only an object in this database's own chain is deleted, so null and foreign pointers do
    // nothing. The search compares addresses and does not read the object passed in.
    if (!configuration || !inChain<I_lin_db_configuration_t>(configurations, configuration))
        return;
    LINdbUniqData::erase(mUniqData->configurationNames, configuration->GetName(), configuration);
    mLists->configurations.Remove(configuration);
    delete configuration;
}

void LINdbDatabase::DeleteLINSignal(I_lin_db_sig_t_ext* signal)
{
    // A signal (or a copy placed in a frame) of another database is not this one's.
    if (!signal || static_cast<V_lin_db_sig_t_ext*>(signal)->Database() != this)
        return;
    const std::string name = signal->GetName() ? signal->GetName() : "";
    // Nodes, frames and groups drop the signal before it is freed. In the frames the placed
    // objects are matched by name, because a frame can hold a copy at another address than the
    // signal passed in.
    for (symblk* record = mNodeList; record; record = record->next)
        static_cast<V_lin_db_sym_t*>(static_cast<I_lin_db_sym_t*>(record))->ForgetSignal(signal);
    for (I_lin_db_uncond_frame_t* frame = unconditionalFrames; frame; frame = frame->GetNext()) {
        for (I_lin_db_sig_t_ext* placed = frame->GetSignals(); placed;) {
            I_lin_db_sig_t_ext* following = placed->GetNextInFrame();
            if (sameName(placed->name, name))
                frame->RemoveSignal(placed);
            placed = following;
        }
    }
    for (I_lin_db_signal_group* group = sigGroups; group; group = group->GetNext())
        static_cast<V_lin_db_signal_group*>(group)->ForgetSignal(signal, name.c_str());
    auto* own = static_cast<V_lin_db_sig_t_ext*>(signal);
    LINdbUniqData::erase(mUniqData->signalNames, signal->name, signal);
    LINdbUniqData::erase(mUniqData->frameSignalNames, signal->name, signal);
    bool listed = false;
    // Decides who owns the object. A listed signal is told to the registry, unlinked and deleted
    // here; an unlisted one is deleted here only if it is not shared.
    for (I_lin_db_sig_t_ext* walk = signals; walk && !listed; walk = walk->GetNext())
        listed = walk == signal;
    if (listed) {
        // Has to come before the delete, so that the registry does not keep the address of a freed
        // signal.
        mFrameSignalDirector->Forget(own);
        mLists->signals.Remove(signal);
        delete signal;
    } else if (!own->IsShared()) {
        delete signal;
    }
    // A copy not in the list stays with the registry, which deletes it.
}

// Entries that name the frame are removed from nodes, sporadic and event-triggered frames and
// schedule tables while the frame still exists, since the matching reads its name through their
// pointers. Only then is the frame itself unlinked and freed.
void LINdbDatabase::DeleteLINUnconditionalFrame(I_lin_db_uncond_frame_t* frame)
{
    if (!frame || !inChain<I_lin_db_uncond_frame_t>(unconditionalFrames, frame))
        return;
    const std::string name = frame->GetName() ? frame->GetName() : "";
    removeConfigurableFrames(mNodeList, 0, name);
    removeAssociations(sporadicFrames, name);
    removeAssociations(eventTriggered, name);
    removeSlots(scheduleTables, [&name](const I_lin_db_schedt_slot& slot) {
        // Frame and diagnostic slots go by name alone (-1), while the identifier slots must also
        // name a frame of type 0, because they can refer to an event-triggered frame as well.
        return namesFrame(slot, { V_lin_db_schedt_slot::kFrame, V_lin_db_schedt_slot::kDiagnostic }, -1, name)
            || namesFrame(slot,
                { V_lin_db_schedt_slot::kAssignFrameId, V_lin_db_schedt_slot::kUnassignFrameId }, 0, name);
    });
    // Its signals are in no frame afterwards.
    static_cast<V_lin_db_uncond_frame_t*>(frame)->RemoveAllSignals();
    LINdbUniqData::erase(mUniqData->uncondFrameNames, frame->GetName(), frame);
    LINdbUniqData::eraseFirst(mUniqData->frameIds, frame->GetFrameID());
    mLists->frames.Remove(frame);
    // The second chain of the frame: leaving it linked here would keep a freed record in the
    // message list.
    zorov_lin::unlinkRecord(mMessageList, static_cast<msgblk*>(frame));
    delete frame;
}

void LINdbDatabase::DeleteLINSporadicFrame(I_lin_db_sporadic_frames* frame)
{
    if (!frame || !inChain<I_lin_db_sporadic_frames>(sporadicFrames, frame))
        return;
    const std::string name = frame->GetName() ? frame->GetName() : "";
    // Sporadic slots are the only references cleared here, and neither frameIds nor the message
    // list is touched, in line with what CreateLINSporadicFrame enters.
    removeSlots(scheduleTables, [&name](const I_lin_db_schedt_slot& slot) {
        return namesFrame(slot, { V_lin_db_schedt_slot::kSporadic }, -1, name);
    });
    LINdbUniqData::erase(mUniqData->sporadicFrameNames, frame->GetName(), frame);
    mLists->sporadicFrames.Remove(frame);
    delete frame;
}

void LINdbDatabase::DeleteLINEventTriggeredFrame(I_lin_db_event_triggered_frames* frame)
{
    if (!frame || !inChain<I_lin_db_event_triggered_frames>(eventTriggered, frame))
        return;
    const std::string name = frame->GetName() ? frame->GetName() : "";
    // The AssignFrameId and UnassignFrameId slots of the frame go too: they would name a freed frame.
    removeSlots(scheduleTables, [&name](const I_lin_db_schedt_slot& slot) {
        return namesFrame(slot, { V_lin_db_schedt_slot::kEventTriggered }, -1, name)
            || namesFrame(slot,
                { V_lin_db_schedt_slot::kAssignFrameId, V_lin_db_schedt_slot::kUnassignFrameId }, 1, name);
    });
    removeConfigurableFrames(mNodeList, 1, name);
    LINdbUniqData::erase(mUniqData->eventTriggeredNames, frame->GetName(), frame);
    LINdbUniqData::eraseFirst(mUniqData->frameIds, frame->GetFrameID());
    mLists->eventTriggeredFrames.Remove(frame);
    zorov_lin::unlinkRecord(mMessageList, static_cast<msgblk*>(frame));
    delete frame;
}

void LINdbDatabase::DeleteLINScheduleTable(I_lin_db_sched_t* table)
{
    if (!table || !inChain<I_lin_db_sched_t>(scheduleTables, table))
        return;
    // An event-triggered frame must not keep a freed collision table.
    const std::string name = table->GetName() ? table->GetName() : "";
    for (I_lin_db_event_triggered_frames* frame = eventTriggered; frame; frame = frame->GetNext()) {
        const I_lin_db_sched_t* collision = frame->GetCollisionResolvingTable();
        // The address test also catches a table without a name, which the name test alone would
        // miss. The frame stays and merely loses its table.
        if (collision == table || (collision && sameName(collision->GetName(), name)))
            frame->SetCollisionResolvingTable(nullptr);
    }
    LINdbUniqData::erase(mUniqData->scheduleTableNames, table->GetName(), table);
    mLists->scheduleTables.Remove(table);
    delete table;
}

void LINdbDatabase::DeleteLINSignalGroup(I_lin_db_signal_group* group)
{
    if (!group || !inChain<I_lin_db_signal_group>(sigGroups, group))
        return;
    LINdbUniqData::erase(mUniqData->sigGroupNames, group->GetName(), group);
    mLists->groups.Remove(group);
    delete group;
}

void LINdbDatabase::DeleteLINSignalEncodingType(I_lin_db_signal_encoding_type* type)
{
    if (!type || !inChain<I_lin_db_signal_encoding_type>(encodingTypes, type))
        return;
    const std::string name = type->GetName() ? type->GetName() : "";
    // Signals outlive their encoding type, so each one that uses it, in the list or in a frame,
    // has to forget it before the type is freed.
    forEachSignalObject(*this, [&](V_lin_db_sig_t_ext& signal) {
        if (signal.GetEncodingType() && sameName(signal.GetEncodingType()->GetName(), name))
            signal.ForgetEncodingType();
    });
    LINdbUniqData::erase(mUniqData->encodingTypeNames, type->GetName(), type);
    mLists->encodings.Remove(type);
    delete type;
}

// ---- queries ----

I_lin_db_sym_t* LINdbDatabase::SearchMasterNode() const
{
    // The first master in list order is returned, or null if no node is one.
    for (symblk* record = mNodeList; record; record = record->next) {
        auto* node = static_cast<I_lin_db_sym_t*>(record);
        if (node->IsMaster())
            return node;
    }
    return nullptr;
}

// The argument is not read; its type alone selects the overload, so a typed null pointer will do.
// The result is the head of the node list, from which the caller goes on.
I_lin_db_sym_t* LINdbDatabase::GetLINObjects(I_lin_db_sym_t*) const
{
    return mNodeList ? static_cast<I_lin_db_sym_t*>(mNodeList) : nullptr;
}

const I_lin_db_sym_t* LINdbDatabase::GetLINObjects(const I_lin_db_sym_t*) const
{
    return mNodeList ? static_cast<const I_lin_db_sym_t*>(mNodeList) : nullptr;
}

const I_lin_db_frame* LINdbDatabase::GetLINDynamicFrame(
    int frameId, int nad, int messageId, int supplierId) const
{
    for (const symblk* record = mNodeList; record; record = record->next) {
        const auto* node = static_cast<const I_lin_db_sym_t*>(record);
        // A node must agree in both NAD and supplier before its entries are looked at. If none of
        // them fits, the search goes on with the next node, as several nodes may share the pair.
        if (node->GetConfiguredNAD() != nad || node->GetSupplierID() != supplierId)
            continue;
        for (const I_lin_db_sym_conf_frames* entry = node->GetConfigurableFrames(); entry;
             entry = entry->GetNext()) {
            const I_lin_db_frame* frame = entry->GetFrame();
            // The message identifier belongs to the node's entry and the frame identifier to the
            // frame, so both are compared. A frame with a fixed identifier is not returned even if
            // all the numbers agree.
            if (entry->GetMessageID() == messageId && frame && frame->GetFrameID() == frameId
                && frame->IsIDDynamic())
                return frame;
        }
    }
    return nullptr;
}

const I_lin_db_dynamic_frame_relations* LINdbDatabase::GetLINDynamicFrameRelations(
    const I_lin_db_frame& frame) const
{
    if (!frame.IsIDDynamic())
        return nullptr;
    // The database owns the result and keeps only one: asking for another dynamic frame frees the
    // list returned before. A frame without a dynamic identifier returns earlier and leaves the
    // old list in place.
    DeleteDynamicFrameRelations();
    V_lin_db_dynamic_frame_relations* last = nullptr;
    for (const symblk* record = mNodeList; record; record = record->next) {
        const auto* node = static_cast<const I_lin_db_sym_t*>(record);
        for (const I_lin_db_sym_conf_frames* entry = node->GetConfigurableFrames(); entry;
             entry = entry->GetNext()) {
            const I_lin_db_frame* configured = entry->GetFrame();
            // Frames are matched by name, and an entry lacking one is skipped. If two nodes
            // configure the frame, the result holds two relations in node order, each with the NAD
            // and supplier of its node and the message identifier of its entry.
            if (!configured || !configured->GetName() || !frame.GetName()
                || std::strcmp(configured->GetName(), frame.GetName()) != 0)
                continue;
            auto* relation = new V_lin_db_dynamic_frame_relations(
                node->GetConfiguredNAD(), node->GetSupplierID(), entry->GetMessageID());
            if (last)
                last->SetNext(relation);
            else
                mDynamicFrameRelations = relation;
            last = relation;
        }
    }
    return mDynamicFrameRelations;
}

void LINdbDatabase::DeleteDynamicFrameRelations() const
{
    while (mDynamicFrameRelations) {
        V_lin_db_dynamic_frame_relations* following = mDynamicFrameRelations->GetNext();
        delete mDynamicFrameRelations;
        mDynamicFrameRelations = following;
    }
}

// ---- channel postfix ----

const char* LINdbDatabase::ExtractPostfixFromName(const char* identifier, const char* postfix)
{
    if (!SIG_DB_CHECK(
            identifier != nullptr && postfix != nullptr, "NULL != identifier && NULL != postfix", kSource))
        return identifier;
    const std::size_t length = std::strlen(identifier);
    const std::size_t postfixLength = std::strlen(postfix);
    // For "Speed_LIN1" and "_LIN1" the lengths are 10 and 5, so the text from offset 5 is compared
    // and "Speed" remains. A name equal to the postfix is left whole, as the result would be
    // empty.
    if (length <= postfixLength || std::strcmp(identifier + length - postfixLength, postfix) != 0)
        return identifier;
    sig_db_mfree(mPostfixBuffer);
    mPostfixBuffer = sig_db_strndup(identifier, length - postfixLength);
    // If no copy could be made, the unstripped name is returned instead of null.
    return mPostfixBuffer ? mPostfixBuffer : identifier;
}

// Renames the objects of the database with one rule for adding and removing. bulk is offered a
// whole group of lists and returns true if it has renamed them; on false the objects are renamed
// one by one. Nodes and configurations are not offered to it and always go singly.
template <class Rename, class Bulk> void LINdbDatabase::RenameAll(bool withMaster, Rename rename, Bulk bulk)
{
    auto apply = [&rename](auto* object) {
        const char* name = object->GetName();
        if (!name)
            return;
        // The name stays the object's, unchanged, until SetName replaces it.
        const std::string& renamed = rename(name);
        // Names that the rule leaves alone are not set again, for example names without the
        // postfix during removal.
        if (renamed != name)
            object->SetName(renamed.c_str());
    };
    auto each = [&apply](auto* first) {
        for (auto* object = first; object; object = object->GetNext())
            apply(object);
    };
    for (symblk* record = mNodeList; record; record = record->next) {
        auto* node = static_cast<I_lin_db_sym_t*>(record);
        // Adding leaves the master's name as it is, while removing looks at every node.
        if (withMaster || !node->IsMaster())
            apply(node);
    }
    if (!bulk(signals))
        each(signals);
    // The three frame kinds are offered together because they share one set of names, as the
    // Create methods show by checking all of them with IsFrameNameFree.
    if (!bulk(unconditionalFrames, eventTriggered, sporadicFrames)) {
        each(unconditionalFrames);
        each(eventTriggered);
        each(sporadicFrames);
    }
    if (!bulk(sigGroups))
        each(sigGroups);
    if (!bulk(scheduleTables))
        each(scheduleTables);
    if (!bulk(encodingTypes))
        each(encodingTypes);
    each(configurations);
}

void LINdbDatabase::AddChannelPostfix()
{
    const char* channel = nullptr;
    // Without global data or a channel name there is no postfix, and all names stay as they are.
    if (!linGlobal || !linGlobal->GetChannelName(&channel))
        return;
    const std::string postfix = std::string("_") + channel;
    // One text for every new name: the renaming allocates only where the names are kept.
    std::string renamed;
    RenameAll(
        false,
        [&postfix, &renamed](const char* name) -> const std::string& {
            // With channel "LIN1" the name "Speed" becomes "Speed_LIN1". The reference returned is
            // overwritten by the next rename, which is fine as RenameAll is done with one object
            // before it starts the next.
            renamed.assign(name).append(postfix);
            return renamed;
        },
        [this, &postfix](auto*... lists) {
            // The bulk way needs the name index and can be switched off through
            // mPostfixOneAtATime. In either case false sends RenameAll down the path of single
            // SetName calls.
            return !mPostfixOneAtATime && mUniqData && zorov_lin::appendPostfixInBulk(*mUniqData, postfix, lists...);
        });
}

void LINdbDatabase::RemoveChannelPostfix()
{
    const char* channel = nullptr;
    if (!linGlobal || !linGlobal->GetChannelName(&channel))
        return;
    const std::string postfix = std::string("_") + channel;
    // The stripped name is copied into a string of its own, because ExtractPostfixFromName may
    // return its reused buffer or the object's own name. The bulk function always declines, so
    // every removal goes through SetName.
    RenameAll(
        true,
        [this, &postfix](const char* name) { return std::string(ExtractPostfixFromName(name, postfix.c_str())); },
        [](auto*...) { return false; });
}
