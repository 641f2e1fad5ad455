// LIN schedule tables, and the exported slot objects that forward to the slot implementations.
#include "zorov/lin/schedule.h"

#include "zorov/core/heap.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/slots.h"

#include <algorithm>

using zorov_lin::DatabaseAccess;

// ---- tables ----

I_lin_db_sched_t::I_lin_db_sched_t() = default;
// Copying at this level concerns only the interface part; V_lin_db_sched_t deletes its own copy
// operations, so a whole table cannot be duplicated through them.
I_lin_db_sched_t::I_lin_db_sched_t(const I_lin_db_sched_t&) = default;
I_lin_db_sched_t& I_lin_db_sched_t::operator=(const I_lin_db_sched_t&) = default;
I_lin_db_sched_t::~I_lin_db_sched_t() = default;

// The list base receives the address of mSlots and the slot accessors, so it works directly on
// this table's chain. GetNext is overloaded on const, hence the cast that picks the non-const
// form. The base is constructed before mSlots gets its null, so its constructor may keep the
// address but must not read or write through it.
V_lin_db_sched_t::V_lin_db_sched_t(const char* tableName, LINdbDatabase* database)
    : VListOperations<I_lin_db_schedt_slot>(&mSlots,
        static_cast<I_lin_db_schedt_slot* (I_lin_db_schedt_slot::*)()>(&I_lin_db_schedt_slot::GetNext),
        &I_lin_db_schedt_slot::SetNext)
    , mDatabase(database)
{
    // The constructor neither checks that the name is unique nor enters it in the database's name
    // index.
    AssignName(tableName, &mName);
}

// Only the slots and the name go with the table. mNext is left alone, so destroying one table does
// not destroy those linked after it.
V_lin_db_sched_t::~V_lin_db_sched_t()
{
    // Deletes the slots while the list base and mSlots still exist; each slot object takes its
    // implementation along.
    DeleteAll();
    sig_db_mfree(mName);
}

// Renames the table in three steps: uniqueness check, index update, own text. A null or taken name
// returns before anything is changed. A table without a database skips the first two steps and
// takes any non-null name.
unsigned V_lin_db_sched_t::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsScheduleTableNameFree(newName, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        // Must run before SetOwnName, because mName is still the old name here and tells the index
        // which entry to replace. In the other order the old key would already be gone.
        LINdbUniqData::rename<I_lin_db_sched_t>(
            DatabaseAccess::index(*mDatabase).scheduleTableNames, mName, newName, this);
    }
    SetOwnName(newName);
    return 0;
}

// Replaces only the text held by the table. Code that calls this directly instead of SetName
// bypasses the uniqueness check and has to keep the index in step itself.
void V_lin_db_sched_t::SetOwnName(const char* newName)
{
    AssignName(newName, &mName);
}

// Hands the slot to the table, which deletes it later. A null slot is refused, so the Add methods,
// which always pass a new object, can ignore the result.
unsigned V_lin_db_sched_t::InsertSlot(I_lin_db_schedt_slot* slot, int position)
{
    if (!slot)
        return VGeneralConflicts::kInvalidParameter;
    // Negative positions become 0, which appends. Without the clamp, -1 would turn into 4294967295
    // in the conversion to unsigned.
    Insert(slot, static_cast<unsigned>(std::max(position, 0)));
    return 0;
}

void V_lin_db_sched_t::AppendOwnSlot(I_lin_db_schedt_slot* slot)
{
    if (!slot)
        return;
    // The short path needs three things: a slot appended this way earlier, the list base still
    // remembering that slot as the end, and no successor on it. If InsertSlot has put something
    // behind it meanwhile, the test is meant to fail and the general Insert finds the place.
    if (mOwnLast && RememberedLast() == mOwnLast && !mOwnLast->mSlot->Next()) {
        mOwnLast->mSlot->SetNext(slot);
        // The base has to learn the new end, since the link was made without it. Otherwise
        // RememberedLast() would differ from mOwnLast at the next call and the short path would be
        // lost.
        RememberLast(slot);
    } else {
        Insert(slot, 0);
    }
    // Set after both paths, so one general Insert is enough to make the next append short again.
    mOwnLast = slot;
}

// Links the table only; nothing is owned through this pointer, and the previous successor is
// neither deleted nor relinked.
unsigned V_lin_db_sched_t::SetNext(I_lin_db_sched_t* table)
{
    mNext = table;
    return 0;
}

// Searches from the head, so the cost grows with the slot's position. A null slot ends the loop at
// once, and a slot not found here is left untouched.
void V_lin_db_sched_t::RemoveSlot(I_lin_db_schedt_slot* slot)
{
    // A slot of another table is not this table's to delete.
    for (I_lin_db_schedt_slot* walk = mSlots; walk && slot; walk = walk->GetNext()) {
        if (walk == slot) {
            // Cleared whichever slot goes, so that AppendOwnSlot can never follow a pointer to a
            // deleted slot.
            mOwnLast = nullptr;
            // Remove unlinks the slot first and delete then frees it. The method must return right
            // after this, because walk points to the same freed object and the loop would call
            // GetNext on it.
            delete Remove(slot);
            return;
        }
    }
}

// Pattern of most Add methods: refuse a null reference before allocating, build interface object
// and implementation together, pass the result to InsertSlot. The result 0 means the slot was
// added, not that it is free of conflicts; the slot's own GetConflicts tells that.
unsigned V_lin_db_sched_t::AddUncFrameSlot(float delay, I_lin_db_uncond_frame_t* frame, int position)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(makeSlot<I_lin_db_slot_uncframe, V_lin_db_slot_uncframe>(delay, frame, mDatabase), position);
    return 0;
}

// Takes the same frame type as AddUncFrameSlot; only the slot classes chosen here make it a
// diagnostic slot.
unsigned V_lin_db_sched_t::AddDiagnosticSlot(float delay, I_lin_db_uncond_frame_t* frame, int position)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(
        makeSlot<I_lin_db_slot_diagnostic, V_lin_db_slot_diagnostic>(delay, frame, mDatabase), position);
    return 0;
}

unsigned V_lin_db_sched_t::AddSporadicSlot(float delay, I_lin_db_sporadic_frames* frame, int position)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(makeSlot<I_lin_db_slot_sporadic, V_lin_db_slot_sporadic>(delay, frame, mDatabase), position);
    return 0;
}

unsigned V_lin_db_sched_t::AddEventTriggeredSlot(
    float delay, I_lin_db_event_triggered_frames* frame, int position)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(makeSlot<I_lin_db_slot_eventtriggered, V_lin_db_slot_eventtriggered>(delay, frame, mDatabase),
        position);
    return 0;
}

// One slot class serves both directions, and assign selects which. The implementation takes the
// flag ahead of the delay, unlike the parameter order here.
unsigned V_lin_db_sched_t::AddAssignFrameIdSlot(
    float delay, I_lin_db_sym_t* node, I_lin_db_frame* frame, bool assign, int position)
{
    if (!node || !frame)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(makeSlot<I_lin_db_slot_unassignassign, V_lin_db_slot_unassignassign>(
                   assign, delay, node, frame, mDatabase),
        position);
    return 0;
}

// Nothing is checked: the four numbers reach the implementation as given and 0 is returned.
// AddAssignNADSlotForNode builds the same slot kind from a node instead.
unsigned V_lin_db_sched_t::AddAssignNADSlot(
    float delay, int oldNAD, int newNAD, int supplierID, int functionID, int position)
{
    InsertSlot(makeSlot<I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad>(
                   delay, oldNAD, newNAD, supplierID, functionID, mDatabase),
        position);
    return 0;
}

unsigned V_lin_db_sched_t::AddFreeFormatSlot(
    float delay, int d1, int d2, int d3, int d4, int d5, int d6, int d7, int d8, int position)
{
    // d1 becomes element 0 and d8 element 7. The values are passed on at full int width, whereas
    // AddDataDumpSlot cuts its values to a byte first.
    const int data[8] = { d1, d2, d3, d4, d5, d6, d7, d8 };
    InsertSlot(
        makeSlot<I_lin_db_slot_freeformat, V_lin_db_slot_freeformat>(delay, data, mDatabase), position);
    return 0;
}

// Combines three independent checks into one bit set, so several conflicts can be reported
// together and 0 means none of the three. The checker methods answer true for the good case, hence
// the negations. Conflicts of the individual slots are not collected here.
unsigned V_lin_db_sched_t::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.AreSporadicFramesOutsideTable(this))
        result |= VScheduleTableConflicts::kSFAssociatedFramesInSameScheduleTable;
    if (!checker.AreEventTriggeredFramesOutsideTable(this))
        result |= VScheduleTableConflicts::kETFAssociatedFramesInSameScheduleTable;
    if (!checker.HasSlots(this))
        result |= VScheduleTableConflicts::kEmptyScheduleTableInFile;
    return result;
}

// The node overload of the slot's constructor is used, so the caller supplies no NAD or ID
// numbers. A null node is refused, as there would be nothing to take them from.
unsigned V_lin_db_sched_t::AddAssignNADSlotForNode(float delay, I_lin_db_sym_t* node, int position)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(
        makeSlot<I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad>(delay, node, mDatabase), position);
    return 0;
}

// Differs from the other Add methods in its result: it returns the conflicts of the finished slot.
// A value other than 0 can therefore mean that the slot was inserted and has conflicts; only a
// null node prevents the insertion.
unsigned V_lin_db_sched_t::AddAssignFrameIdRangeSlot(float delay, I_lin_db_sym_t* node, int startIndex,
    const char* pid1, const char* pid2, const char* pid3, const char* pid4, int position)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    // Created directly rather than through makeSlot, because the PIDs are appended through the
    // concrete implementation before the slot enters the table.
    auto* object = new VHeldSlot<I_lin_db_slot_AssignFrameIdRange, V_lin_db_slot_AssignFrameIdRange>(
        delay, node, startIndex, mDatabase);
    V_lin_db_slot_AssignFrameIdRange* slot = &object->implementation();
    // Only the PIDs given are stored, without gaps.
    for (const char* pid : { pid1, pid2, pid3, pid4 }) {
        // Each pointer refers to a single byte, not to a text, and null means not given. With pid1
        // and pid3 null, pid2 pointing to 0x42 and pid4 to 0x43, the slot gets 0x42 and then 0x43.
        // A byte of value 0 is still stored. The cast keeps values above 0x7F positive where char
        // is signed.
        if (pid)
            slot->AppendPID(static_cast<unsigned char>(*pid));
    }
    InsertSlot(object, position);
    // The table owns the object by now, but it is still alive and may be asked.
    return object->GetConflicts();
}

unsigned V_lin_db_sched_t::AddSaveConfigurationSlot(float delay, I_lin_db_sym_t* node, int position)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    InsertSlot(
        makeSlot<I_lin_db_slot_SaveConfiguration, V_lin_db_slot_SaveConfiguration>(delay, node, mDatabase),
        position);
    return 0;
}

// Only mask and invert are narrowed, to their low byte: 0x1FF arrives as 0xFF. The other numbers
// are passed on unchanged and unchecked.
unsigned V_lin_db_sched_t::AddConditionalChangeNADSlot(
    float delay, int nad, int id, int byteIndex, int mask, int invert, int newNAD, int position)
{
    InsertSlot(makeSlot<I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD>(delay, nad,
                   id, byteIndex, static_cast<unsigned char>(mask), static_cast<unsigned char>(invert),
                   newNAD, mDatabase),
        position);
    return 0;
}

unsigned V_lin_db_sched_t::AddDataDumpSlot(
    float delay, I_lin_db_sym_t* node, int d1, int d2, int d3, int d4, int d5, int position)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    // Keeps the low byte of each value, so 300 is stored as 44 and -1 as 255; out-of-range input
    // is never reported.
    const int data[5] = { d1 & 0xFF, d2 & 0xFF, d3 & 0xFF, d4 & 0xFF, d5 & 0xFF };
    InsertSlot(
        makeSlot<I_lin_db_slot_DataDump, V_lin_db_slot_DataDump>(delay, node, data, mDatabase), position);
    return 0;
}

// ---- slot objects ----

I_lin_db_schedt_slot::I_lin_db_schedt_slot(V_lin_db_schedt_slot* slot)
    : mSlot(slot)
{
}

// The slot object owns its implementation, so deleting the interface object is enough to release
// both. A null mSlot would be harmless here, though not in the methods below, which dereference it
// unchecked.
I_lin_db_schedt_slot::~I_lin_db_schedt_slot()
{
    delete mSlot;
}

int I_lin_db_schedt_slot::GetType() const
{
    return mSlot->Kind();
}

float I_lin_db_schedt_slot::GetSlotTime() const
{
    return mSlot->Delay();
}

// The delay is stored in any case. The result is masked to the two delay conflicts, so a nonzero
// value is a warning about the new delay and not a refusal; other conflicts of the slot show up
// only in GetConflicts.
unsigned I_lin_db_schedt_slot::SetSlotTime(float delay)
{
    mSlot->SetDelay(delay);
    return mSlot->GetConflicts()
        & (VScheduleTableSlotConflicts::kTooShortSlotDelay
            | VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple);
}

// The link is kept in the implementation but points to interface objects. That is why
// AppendOwnSlot can link through mSlot and a walk with GetNext still sees the slot.
I_lin_db_schedt_slot* I_lin_db_schedt_slot::GetNext()
{
    return mSlot->Next();
}

const I_lin_db_schedt_slot* I_lin_db_schedt_slot::GetNext() const
{
    return mSlot->Next();
}

unsigned I_lin_db_schedt_slot::SetNext(I_lin_db_schedt_slot* slot)
{
    mSlot->SetNext(slot);
    return 0;
}

unsigned I_lin_db_schedt_slot::GetConflicts() const
{
    return mSlot->GetConflicts();
}

namespace {

// An unchecked downcast. It holds because every concrete slot class accepts only its own
// implementation type in its constructor; a new slot class must keep to that, or the cast yields a
// wrong object without any error.
template <class Implementation> Implementation& as(V_lin_db_schedt_slot* slot)
{
    return *static_cast<Implementation*>(slot);
}

} // namespace

// Defines constructor, both getters and setter for a slot kind that refers to one frame. The
// interface names differ by kind, while the implementations all use GetFrame and SetFrame.
#define LIN_FRAME_SLOT(Interface, Implementation, Frame, Get, Set)                                           \
    Interface::Interface(Implementation* slot)                                                               \
        : I_lin_db_schedt_slot(slot)                                                                         \
    {                                                                                                        \
    }                                                                                                        \
    Frame* Interface::Get()                                                                                  \
    {                                                                                                        \
        return as<Implementation>(mSlot).GetFrame();                                                         \
    }                                                                                                        \
    const Frame* Interface::Get() const                                                                      \
    {                                                                                                        \
        return as<Implementation>(mSlot).GetFrame();                                                         \
    }                                                                                                        \
    unsigned Interface::Set(Frame* frame)                                                                    \
    {                                                                                                        \
        return as<Implementation>(mSlot).SetFrame(frame);                                                    \
    }
// Here GetUncFrame, for example, becomes a call of V_lin_db_slot_uncframe::GetFrame, and
// SetUncFrame returns what SetFrame returns.
LIN_FRAME_SLOT(
    I_lin_db_slot_uncframe, V_lin_db_slot_uncframe, I_lin_db_uncond_frame_t, GetUncFrame, SetUncFrame)
LIN_FRAME_SLOT(
    I_lin_db_slot_diagnostic, V_lin_db_slot_diagnostic, I_lin_db_uncond_frame_t, GetDiagFrame, SetDiagFrame)
LIN_FRAME_SLOT(I_lin_db_slot_eventtriggered, V_lin_db_slot_eventtriggered, I_lin_db_event_triggered_frames,
    GetEventTriggeredFrame, SetEventTriggeredFrame)
LIN_FRAME_SLOT(I_lin_db_slot_sporadic, V_lin_db_slot_sporadic, I_lin_db_sporadic_frames, GetSporadicFrame,
    SetSporadicFrame)
#undef LIN_FRAME_SLOT

I_lin_db_slot_unassignassign::I_lin_db_slot_unassignassign(V_lin_db_slot_unassignassign* slot)
    : I_lin_db_schedt_slot(slot)
{
}

// Written out by hand since this kind refers to a node as well as a frame, which the frame macro
// does not cover.
I_lin_db_frame* I_lin_db_slot_unassignassign::GetFrame()
{
    return as<V_lin_db_slot_unassignassign>(mSlot).GetFrame();
}

const I_lin_db_frame* I_lin_db_slot_unassignassign::GetFrame() const
{
    return as<V_lin_db_slot_unassignassign>(mSlot).GetFrame();
}

unsigned I_lin_db_slot_unassignassign::SetFrame(I_lin_db_frame* frame)
{
    return as<V_lin_db_slot_unassignassign>(mSlot).SetFrame(frame);
}

I_lin_db_sym_t* I_lin_db_slot_unassignassign::GetNode()
{
    return as<V_lin_db_slot_unassignassign>(mSlot).GetNode();
}

const I_lin_db_sym_t* I_lin_db_slot_unassignassign::GetNode() const
{
    return as<V_lin_db_slot_unassignassign>(mSlot).GetNode();
}

unsigned I_lin_db_slot_unassignassign::SetNode(I_lin_db_sym_t* node)
{
    return as<V_lin_db_slot_unassignassign>(mSlot).SetNode(node);
}

// Forwarders of the node, number and data operations of the other kinds.
#define LIN_SLOT_GET(Interface, Implementation, Type, Name)                                                  \
    Type Interface::Name() const                                                                             \
    {                                                                                                        \
        return as<Implementation>(mSlot).Name();                                                             \
    }
// Unlike the frame macro, this pair needs the same method name in interface and implementation.
// The setter's result comes from the implementation unchanged.
#define LIN_SLOT_SET(Interface, Implementation, Type, Name)                                                  \
    unsigned Interface::Name(Type value)                                                                     \
    {                                                                                                        \
        return as<Implementation>(mSlot).Name(value);                                                        \
    }

I_lin_db_slot_assign_nad::I_lin_db_slot_assign_nad(V_lin_db_slot_assign_nad* slot)
    : I_lin_db_schedt_slot(slot)
{
}
// GetAssignNADType has no setter counterpart, so the type can only be read through the interface.
LIN_SLOT_GET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, GetOldNAD)
LIN_SLOT_SET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, SetOldNAD)
LIN_SLOT_GET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, GetNewNAD)
LIN_SLOT_SET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, SetNewNAD)
LIN_SLOT_GET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, GetFunctionID)
LIN_SLOT_SET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, SetFunctionID)
LIN_SLOT_GET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, GetSupplierID)
LIN_SLOT_SET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, int, SetSupplierID)
LIN_SLOT_GET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, VAssignNADType, GetAssignNADType)
LIN_SLOT_GET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, I_lin_db_sym_t*, GetNode)
LIN_SLOT_SET(I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad, I_lin_db_sym_t*, SetNode)

I_lin_db_slot_freeformat::I_lin_db_slot_freeformat(V_lin_db_slot_freeformat* slot)
    : I_lin_db_schedt_slot(slot)
{
}

// The index is forwarded without a range check at this level; the same holds for the setter.
int I_lin_db_slot_freeformat::GetFreeFormatData(int index) const
{
    return as<V_lin_db_slot_freeformat>(mSlot).GetFreeFormatData(index);
}

// Index comes first here, but last in SetPID and SetDataDumpByte. Swapped arguments would compile
// without an error.
unsigned I_lin_db_slot_freeformat::SetFreeFormatData(int index, int value)
{
    return as<V_lin_db_slot_freeformat>(mSlot).SetFreeFormatData(index, value);
}

I_lin_db_slot_AssignFrameIdRange::I_lin_db_slot_AssignFrameIdRange(V_lin_db_slot_AssignFrameIdRange* slot)
    : I_lin_db_schedt_slot(slot)
{
}
// The node getter is const yet returns a pointer to a modifiable node; there is no separate const
// overload as in the frame slots.
LIN_SLOT_GET(I_lin_db_slot_AssignFrameIdRange, V_lin_db_slot_AssignFrameIdRange, I_lin_db_sym_t*, GetNode)
LIN_SLOT_SET(I_lin_db_slot_AssignFrameIdRange, V_lin_db_slot_AssignFrameIdRange, I_lin_db_sym_t*, SetNode)
LIN_SLOT_GET(I_lin_db_slot_AssignFrameIdRange, V_lin_db_slot_AssignFrameIdRange, int, GetFrameIndex)
LIN_SLOT_SET(I_lin_db_slot_AssignFrameIdRange, V_lin_db_slot_AssignFrameIdRange, int, SetFrameIndex)

LINReturnValue I_lin_db_slot_AssignFrameIdRange::GetPID(unsigned char& pid, unsigned index) const
{
    // The PID comes back through the reference and the return value is only the status, so callers
    // should test it before using pid.
    return as<V_lin_db_slot_AssignFrameIdRange>(mSlot).GetPID(pid, index);
}

unsigned I_lin_db_slot_AssignFrameIdRange::SetPID(unsigned char pid, unsigned index)
{
    return as<V_lin_db_slot_AssignFrameIdRange>(mSlot).SetPID(pid, index);
}

I_lin_db_slot_SaveConfiguration::I_lin_db_slot_SaveConfiguration(V_lin_db_slot_SaveConfiguration* slot)
    : I_lin_db_schedt_slot(slot)
{
}
LIN_SLOT_GET(I_lin_db_slot_SaveConfiguration, V_lin_db_slot_SaveConfiguration, I_lin_db_sym_t*, GetNode)
LIN_SLOT_SET(I_lin_db_slot_SaveConfiguration, V_lin_db_slot_SaveConfiguration, I_lin_db_sym_t*, SetNode)

I_lin_db_slot_ConditionalChangeNAD::I_lin_db_slot_ConditionalChangeNAD(
    V_lin_db_slot_ConditionalChangeNAD* slot)
    : I_lin_db_schedt_slot(slot)
{
}
// Mask and invert are unsigned char in the setters too, so a wider argument is cut at the call,
// matching the casts in AddConditionalChangeNADSlot.
LIN_SLOT_GET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, GetNAD)
LIN_SLOT_SET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, SetNAD)
LIN_SLOT_GET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, GetID)
LIN_SLOT_SET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, SetID)
LIN_SLOT_GET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, GetByteIndex)
LIN_SLOT_SET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, SetByteIndex)
LIN_SLOT_GET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, unsigned char, GetMask)
LIN_SLOT_SET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, unsigned char, SetMask)
LIN_SLOT_GET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, unsigned char, GetInvert)
LIN_SLOT_SET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, unsigned char, SetInvert)
LIN_SLOT_GET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, GetNewNAD)
LIN_SLOT_SET(I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD, int, SetNewNAD)

I_lin_db_slot_DataDump::I_lin_db_slot_DataDump(V_lin_db_slot_DataDump* slot)
    : I_lin_db_schedt_slot(slot)
{
}
LIN_SLOT_GET(I_lin_db_slot_DataDump, V_lin_db_slot_DataDump, I_lin_db_sym_t*, GetNode)
LIN_SLOT_SET(I_lin_db_slot_DataDump, V_lin_db_slot_DataDump, I_lin_db_sym_t*, SetNode)

int I_lin_db_slot_DataDump::GetDataDumpByte(unsigned index) const
{
    return as<V_lin_db_slot_DataDump>(mSlot).GetDataDumpByte(index);
}

// Value first, index second. The value is forwarded at int width, without the masking that
// AddDataDumpSlot applies.
unsigned I_lin_db_slot_DataDump::SetDataDumpByte(int value, unsigned index)
{
    return as<V_lin_db_slot_DataDump>(mSlot).SetDataDumpByte(value, index);
}

#undef LIN_SLOT_GET
#undef LIN_SLOT_SET
