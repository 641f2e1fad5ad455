// LIN schedule tables.
#pragma once

#include "zorov/lin/list_operations.h"
#include "zorov/lin/schedule_interfaces.h"

// Keeps a named LIN schedule table together with the chain of slots it owns. Slots enter through
// the Add methods or InsertSlot, which feed the protected list base, or through AppendOwnSlot,
// which shortens repeated appends. Removal runs through RemoveSlot, which also resets the
// remembered last slot. The database pointer serves the name check on renaming and is handed to
// new slots.
class LINdbDatabase;

// The list base is protected so that outside code cannot insert or remove behind the table's back
// and leave mOwnLast pointing to a deleted slot.
class V_lin_db_sched_t : public I_lin_db_sched_t, protected VListOperations<I_lin_db_schedt_slot>
{
public:
    V_lin_db_sched_t(const char* name, LINdbDatabase* database);
    // Name and slots are owned, so a member-wise copy would release them twice.
    V_lin_db_sched_t(const V_lin_db_sched_t&) = delete;
    V_lin_db_sched_t& operator=(const V_lin_db_sched_t&) = delete;
    ~V_lin_db_sched_t() override;

    // An empty name is reported as null, so callers have just one case of a nameless table to
    // test.
    const char* GetName() const override { return mName && *mName ? mName : nullptr; }
    unsigned SetName(const char* name) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    I_lin_db_schedt_slot* GetSlots() override { return mSlots; }
    const I_lin_db_schedt_slot* GetSlots() const override { return mSlots; }
    unsigned InsertSlot(I_lin_db_schedt_slot* slot, int position) override;
    I_lin_db_sched_t* GetNext() override { return mNext; }
    const I_lin_db_sched_t* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_sched_t* table) override;
    void RemoveSlot(I_lin_db_schedt_slot* slot) override;
    unsigned AddUncFrameSlot(float delay, I_lin_db_uncond_frame_t* frame, int position) override;
    unsigned AddDiagnosticSlot(float delay, I_lin_db_uncond_frame_t* frame, int position) override;
    unsigned AddSporadicSlot(float delay, I_lin_db_sporadic_frames* frame, int position) override;
    unsigned AddEventTriggeredSlot(
        float delay, I_lin_db_event_triggered_frames* frame, int position) override;
    unsigned AddAssignFrameIdSlot(
        float delay, I_lin_db_sym_t* node, I_lin_db_frame* frame, bool assign, int position) override;
    unsigned AddAssignNADSlot(
        float delay, int oldNAD, int newNAD, int supplierID, int functionID, int position) override;
    unsigned AddFreeFormatSlot(
        float delay, int d1, int d2, int d3, int d4, int d5, int d6, int d7, int d8, int position) override;
    unsigned GetConflicts() const override;
    unsigned AddAssignNADSlotForNode(float delay, I_lin_db_sym_t* node, int position) override;
    unsigned AddAssignFrameIdRangeSlot(float delay, I_lin_db_sym_t* node, int startIndex, const char* pid1,
        const char* pid2, const char* pid3, const char* pid4, int position) override;
    unsigned AddSaveConfigurationSlot(float delay, I_lin_db_sym_t* node, int position) override;
    unsigned AddConditionalChangeNADSlot(
        float delay, int nad, int id, int byteIndex, int mask, int invert, int newNAD, int position) override;
    unsigned AddDataDumpSlot(
        float delay, I_lin_db_sym_t* node, int d1, int d2, int d3, int d4, int d5, int position) override;

    /// Appends a slot of the library's own kinds: the same as InsertSlot(slot, 0), but the last
    /// slot appended so, while it is still the end, is linked through its implementation.
    void AppendOwnSlot(I_lin_db_schedt_slot* slot);

    /// Unlinks and deletes every slot for which drop says so.
    template <class Drop> void RemoveSlotsIf(Drop drop)
    {
        // The successor is read before drop is asked, because RemoveSlot deletes the current slot.
        // The predicate itself must not remove slots, or the saved successor could be gone.
        for (I_lin_db_schedt_slot* slot = mSlots; slot;) {
            I_lin_db_schedt_slot* following = slot->GetNext();
            if (drop(*slot))
                RemoveSlot(slot);
            slot = following;
        }
    }

private:
    // Owned text, released with sig_db_mfree and not with delete.
    char* mName = nullptr;
    I_lin_db_sched_t* mNext = nullptr;
    // Head of the owned chain; the list base holds this member's address and changes it directly.
    I_lin_db_schedt_slot* mSlots = nullptr;
    // May be null; renaming then skips uniqueness check and index.
    LINdbDatabase* mDatabase;
    /// The slot AppendOwnSlot appended last; cleared by every removal.
    I_lin_db_schedt_slot* mOwnLast = nullptr;
};
