// LIN sporadic and event-triggered frames.
#include "zorov/lin/triggered_frames.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/schedule_interfaces.h"

#include <algorithm>
#include <cstring>

using zorov_lin::DatabaseAccess;

namespace {

using AssociatedNext = I_lin_db_associated_frame* (I_lin_db_associated_frame::*)();

// GetNext exists in a const and a non-const form. The type of this constant picks the non-const
// one, which both frame classes pass to their list base.
constexpr AssociatedNext kAssociatedNext = &I_lin_db_associated_frame::GetNext;

// Returns the largest size among the associated frames, but at least the given size. With frames
// of 2 and 4 bytes and a size of 1 the result is 4; an empty list gives the size itself. Entries
// without a frame are skipped.
int largestAssociatedSize(const I_lin_db_associated_frame* first, int size)
{
    for (const I_lin_db_associated_frame* entry = first; entry; entry = entry->GetNext()) {
        if (const I_lin_db_uncond_frame_t* frame = entry->GetFrame())
            size = std::max(size, frame->GetFrameSize());
    }
    return size;
}

// Compares addresses, not names: the question is whether this very entry hangs in the list. Both
// RemoveAssociatedFrame methods ask it before they delete.
bool listed(const I_lin_db_associated_frame* first, const I_lin_db_associated_frame* entry)
{
    for (const I_lin_db_associated_frame* walk = first; walk; walk = walk->GetNext()) {
        if (walk == entry)
            return true;
    }
    return false;
}

// A null name equals nothing, not even another null, so two unnamed frames never count as the
// same.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

// ---- sporadic frames ----

V_lin_db_sporadic_frames::V_lin_db_sporadic_frames(const char* frameName, LINdbDatabase* database)
    : VListOperations<I_lin_db_associated_frame>(
        &mAssociatedFrames, kAssociatedNext, &I_lin_db_associated_frame::SetNext)
    , mDatabase(database)
{
    // The name is taken without the uniqueness check and without an entry in the index; both
    // belong to SetName. The list base received the address of mAssociatedFrames, so its changes
    // show up in the loops that walk this member directly.
    AssignName(frameName, &mName);
}

V_lin_db_sporadic_frames::~V_lin_db_sporadic_frames()
{
    // The entries belong to this object and go with it. This has to happen here, as the head of
    // the list is a member and is gone by the time the base class destructor runs.
    DeleteAll();
    sig_db_mfree(mName);
}

// Returns 0 on success. On a null name or one already in use it returns a code and changes
// nothing. Without a database there is nothing to compare with, and only the string is set.
unsigned V_lin_db_sporadic_frames::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsFrameNameFree(newName, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        // The index is changed while mName still holds the old name, which is needed to find the
        // old entry. Setting the name first would leave that entry behind.
        LINdbUniqData::rename<I_lin_db_sporadic_frames>(
            DatabaseAccess::index(*mDatabase).sporadicFrameNames, mName, newName, this);
    }
    SetOwnName(newName);
    return 0;
}

// Sets the string only, with no check and no update of the index.
void V_lin_db_sporadic_frames::SetOwnName(const char* newName)
{
    AssignName(newName, &mName);
}

int V_lin_db_sporadic_frames::GetFrameSize() const
{
    // Worked out on each call, so a later change in the size of an associated frame is seen. mSize
    // is the lower limit.
    return largestAssociatedSize(mAssociatedFrames, mSize);
}

unsigned V_lin_db_sporadic_frames::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    // The schedule tables belong to the database, so this check is dropped without one.
    if (mDatabase && !checker.IsFrameScheduled(this, *mDatabase))
        result |= VSporadicFrameConflicts::kSPFrameNotscheduled;
    for (const I_lin_db_associated_frame* entry = mAssociatedFrames; entry; entry = entry->GetNext()) {
        const I_lin_db_uncond_frame_t* frame = entry->GetFrame();
        const I_lin_db_sym_t* publisher = frame ? frame->GetPublisher() : nullptr;
        // A sporadic frame is sent by the master, so one associated frame published by a slave
        // sets the flag. An entry without a frame, or a frame without a publisher, is passed over.
        if (publisher && !publisher->IsMaster())
            result |= VSporadicFrameConflicts::kSPFAssocFrameNotSendByMaster;
    }
    return result;
}

unsigned V_lin_db_sporadic_frames::InsertAssociatedFrame(I_lin_db_associated_frame* entry, int position)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    if (const I_lin_db_uncond_frame_t* frame = entry->GetFrame())
        mSize = std::max(mSize, frame->GetFrameSize());
    // A negative position is raised to 0 first. Cast directly, -1 would become the largest
    // unsigned value.
    Insert(entry, static_cast<unsigned>(std::max(position, 0)));
    return 0;
}

unsigned V_lin_db_sporadic_frames::SetNext(I_lin_db_sporadic_frames* frame)
{
    mNext = frame;
    return 0;
}

// The second argument is not used: the entry goes in at position 0. The new entry belongs to this
// frame; the caller gets a pointer to it, or null with an error recorded when no frame was given.
I_lin_db_associated_frame* V_lin_db_sporadic_frames::AddAssociatedFrame(I_lin_db_uncond_frame_t* frame, int)
{
    if (!frame) {
        zorov_lin::recordInvalidObject(mDatabase);
        return nullptr;
    }
    auto* entry = new V_lin_db_associated_frame(frame);
    InsertAssociatedFrame(entry, 0);
    return entry;
}

void V_lin_db_sporadic_frames::RemoveAssociatedFrame(I_lin_db_associated_frame* entry)
{
    // An entry of another frame is not this frame's to delete.
    if (entry && listed(mAssociatedFrames, entry))
        delete Remove(entry);
}

// ---- event-triggered frames ----

V_lin_db_event_triggered_frames::V_lin_db_event_triggered_frames(
    const char* frameName, int frameId, LINdbDatabase* database)
    : VListOperations<I_lin_db_associated_frame>(
        &mAssociatedFrames, kAssociatedNext, &I_lin_db_associated_frame::SetNext)
    , mDatabase(database)
{
    // Clears the whole message record, so pointers that are never set are null when the destructor
    // frees them. It has to come before the name is set, or it would wipe it out again.
    static_cast<msgblk&>(*this) = msgblk {};
    SigbaseWriteManager::SetName(static_cast<msgblk&>(*this), frameName ? frameName : "");
    id = static_cast<std::uint32_t>(frameId);
    dlc = 1;
}

V_lin_db_event_triggered_frames::~V_lin_db_event_triggered_frames()
{
    // Frees the list entries and what the record holds: name, comment, attributes and
    // transmitters. The collision table is only referred to and is not deleted.
    DeleteAll();
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
    sig_db_free_rx_list(transmitters);
}

unsigned V_lin_db_event_triggered_frames::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsFrameNameFree(newName, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        // As with sporadic frames, the index needs the old name and so comes before SetOwnName.
        LINdbUniqData::rename<I_lin_db_event_triggered_frames>(
            DatabaseAccess::index(*mDatabase).eventTriggeredNames, name, newName, this);
    }
    SetOwnName(newName);
    return 0;
}

void V_lin_db_event_triggered_frames::SetOwnName(const char* newName)
{
    SigbaseWriteManager::SetName(static_cast<msgblk&>(*this), newName);
}

// The identifier is stored in any case; the return value reports conflicts as bits and is not a
// refusal. The checks get this object, so they have to run after the new value is in place.
unsigned V_lin_db_event_triggered_frames::SetFrameID(int frameId)
{
    // The old identifier leaves the index before it is overwritten. Only one occurrence is taken
    // out: if two frames have 16 and one changes to 17, the other's 16 stays.
    if (mDatabase)
        LINdbUniqData::eraseFirst(DatabaseAccess::index(*mDatabase).frameIds, static_cast<int>(id));
    id = static_cast<std::uint32_t>(frameId);
    if (mDatabase)
        DatabaseAccess::index(*mDatabase).frameIds.push_back(frameId);
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidEventTriggeredFrameID(this))
        result |= VEventTriggeredFrameConflicts::kWrongETFIDRange;
    if (mDatabase && !checker.IsFrameIDUnique(this, *mDatabase))
        result |= VEventTriggeredFrameConflicts::kETFFrameIDNotUniq;
    return result;
}

int V_lin_db_event_triggered_frames::GetFrameSize() const
{
    // The size set by SetFrameSize is a lower limit: with 2 set and an associated frame of 4 bytes
    // the result is 4.
    return largestAssociatedSize(mAssociatedFrames, dlc);
}

unsigned V_lin_db_event_triggered_frames::SetFrameSize(int size)
{
    dlc = static_cast<std::uint16_t>(size);
    return 0;
}

unsigned V_lin_db_event_triggered_frames::SetIDDynamic(bool dynamic)
{
    mDynamic = dynamic;
    return 0;
}

// The two checks that depend on how the associated frames fit together. They are kept apart so
// that InsertAssociatedFrame can report them at once, while GetConflicts adds the rest.
unsigned V_lin_db_event_triggered_frames::associationConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.AreAssociatedFramesFromDifferentSlaves(this))
        result |= VEventTriggeredFrameConflicts::kAssocFramesNotSendDifferentSlaves;
    if (!checker.HaveAssociatedFramesSameLength(this))
        result |= VEventTriggeredFrameConflicts::kAssocFramesNotSameLength;
    return result;
}

unsigned V_lin_db_event_triggered_frames::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = associationConflicts();
    if (!checker.IsFirstByteReservedInAssociatedFrames(this))
        result |= VEventTriggeredFrameConflicts::kETFFirstByteNotReserved;
    if (!checker.DoAssociatedFramesUseSameChecksumModel(this))
        result |= VEventTriggeredFrameConflicts::kAssocFramesNotUseSameCSModel;
    if (!checker.IsValidEventTriggeredFrameID(this))
        result |= VEventTriggeredFrameConflicts::kWrongETFIDRange;
    if (mDatabase && !checker.IsFrameIDUnique(this, *mDatabase))
        result |= VEventTriggeredFrameConflicts::kETFFrameIDNotUniq;
    if (mDatabase && !checker.IsFrameScheduled(this, *mDatabase))
        result |= VEventTriggeredFrameConflicts::kETFrameNotScheduled;

    // The version comes from the global data. Without a database, global data or version text,
    // neither of the two version rules is applied.
    const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
    const char* protocol = global ? global->GetProtocolVersion() : nullptr;
    if (protocol) {
        // The rule turns round between the versions: 2.1 requires a collision table, 2.0 must not
        // have one.
        if (!mCollisionTable && std::strcmp(protocol, "2.1") == 0)
            result |= VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotExist;
        if (mCollisionTable && std::strcmp(protocol, "2.0") == 0)
            result |= VEventTriggeredFrameConflicts::kETF20WithCollisionResolutionTable;
    }
    if (!mCollisionTable)
        return result;

    // Every associated frame must have an unconditional-frame slot in the collision table, and the
    // table must hold nothing else. (A table with fewer frame slots than associated frames always
    // misses one of them, so the test per frame covers the count as well.)
    for (const I_lin_db_associated_frame* entry = mAssociatedFrames; entry; entry = entry->GetNext()) {
        const I_lin_db_uncond_frame_t* frame = entry->GetFrame();
        bool named = false;
        for (const I_lin_db_schedt_slot* slot = mCollisionTable->GetSlots(); slot; slot = slot->GetNext()) {
            // The type must be known before the cast below, which does no check at run time. Only
            // type 0 is treated as a slot with an unconditional frame; another type sets the flag,
            // and the search goes on.
            if (slot->GetType() != 0) {
                result |= VEventTriggeredFrameConflicts::kETFCollisionResTableDoesContainInvalidFrameTypes;
                continue;
            }
            const I_lin_db_uncond_frame_t* slotFrame
                = static_cast<const I_lin_db_slot_uncframe*>(slot)->GetUncFrame();
            // Frames are matched by name. With associated frames A and B and a table that has
            // slots for A only, B finds no match and the flag for a missing frame is set.
            if (frame && slotFrame && equal(slotFrame->GetName(), frame->GetName()))
                named = true;
        }
        // An entry without a frame can never be matched, so it sets this flag too.
        if (!named)
            result |= VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotContainAllAssocFrames;
    }
    return result;
}

unsigned V_lin_db_event_triggered_frames::InsertAssociatedFrame(
    I_lin_db_associated_frame* entry, int position)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    Insert(entry, static_cast<unsigned>(std::max(position, 0)));
    // The entry is already in the list when conflicts are returned, and it stays there. Only a
    // null entry is turned away.
    return associationConflicts();
}

unsigned V_lin_db_event_triggered_frames::SetNext(I_lin_db_event_triggered_frames* frame)
{
    // The next frame is entered in the database's message list before it is linked. A null frame
    // just ends the chain.
    if (frame && mDatabase)
        DatabaseAccess::enterMessageList(*mDatabase, frame);
    mNext = frame;
    return 0;
}

I_lin_db_associated_frame* V_lin_db_event_triggered_frames::AddAssociatedFrame(
    I_lin_db_uncond_frame_t* frame, int)
{
    if (!frame) {
        zorov_lin::recordInvalidObject(mDatabase);
        return nullptr;
    }
    auto* entry = new V_lin_db_associated_frame(frame);
    // The conflict bits of the insertion are dropped here, since the caller gets the entry
    // instead; GetConflicts reports them again.
    InsertAssociatedFrame(entry, 0);
    return entry;
}

void V_lin_db_event_triggered_frames::RemoveAssociatedFrame(I_lin_db_associated_frame* entry)
{
    // An entry of another frame is not this frame's to delete.
    if (entry && listed(mAssociatedFrames, entry))
        delete Remove(entry);
}

unsigned V_lin_db_event_triggered_frames::SetCollisionResolvingTable(I_lin_db_sched_t* table)
{
    // Only the pointer is kept, and null takes the table away. Whether a table fits the protocol
    // version and the associated frames is checked in GetConflicts, not here.
    mCollisionTable = table;
    return 0;
}
