// Schedule tables and their slots: the creating operations of each kind, the kind data, the conflict
// rules of tables and slots, and the initial NAD a node finds in an AssignNAD slot.
#include "zorov/lin/schedule.h"

#include "lin_test_support.h"

#include "zorov/lin/slots.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using lintest::Access;

// Every test in this fixture works on the database db; the helpers below only read or build
// objects in it, so a slot pointer stays valid until its table removes the slot or the database
// ends.
class LinSchedules : public lintest::LinDatabaseTest
{
protected:
    // Takes a snapshot of the chain in table order by following GetNext. Slots added later do not
    // appear in it, and pointers of slots removed later dangle, so tests call it again after each
    // change.
    std::vector<I_lin_db_schedt_slot*> slots(I_lin_db_sched_t* table)
    {
        std::vector<I_lin_db_schedt_slot*> result;
        for (I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext())
            result.push_back(slot);
        return result;
    }
    // Needs a table with at least one slot, since back() on an empty vector is undefined. It gives
    // the slot just created only where that slot was added at the end.
    I_lin_db_schedt_slot* last(I_lin_db_sched_t* table) { return slots(table).back(); }
    // For chains that no table holds any more. The following slot is read before the delete,
    // because GetNext on a deleted slot would read freed memory. Null deletes nothing.
    static void deleteChain(I_lin_db_schedt_slot* slot)
    {
        while (slot) {
            I_lin_db_schedt_slot* following = slot->GetNext();
            delete slot;
            slot = following;
        }
    }
    // Gives the database a master node "M" whose time base the delay check of the slots uses: with
    // a time base of 5, a delay of 10 is a multiple and 7.5 is not.
    I_lin_db_sym_t* master(float timeBase)
    {
        I_lin_db_sym_t* node = Access::node(db, "M");
        node->SetMaster(true);
        node->SetTimeBase(timeBase);
        return node;
    }
};

TEST_F(LinSchedules, EmptyTablesAreReported)
{
    I_lin_db_sched_t* table = Access::table(db, "T");
    EXPECT_EQ(table->GetConflicts(), VScheduleTableConflicts::kEmptyScheduleTableInFile);
    // The adding operations return the conflicts of the new slot, so 0 says both that the slot was
    // made and that it has no conflict. The table's own code then goes away, as GetConflicts looks
    // at the present slots.
    EXPECT_EQ(table->AddUncFrameSlot(10, Access::frame(db, "F", 1), 0), 0u);
    EXPECT_EQ(table->GetConflicts(), 0u);
}

TEST_F(LinSchedules, EveryKindHasItsCreatingOperation)
{
    // All rows add to this one table at position 0, which appends, so last(table) is the slot the
    // row has just made.
    I_lin_db_sched_t* table = Access::table(db, "T");
    I_lin_db_sym_t* node = Access::node(db, "N");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    I_lin_db_uncond_frame_t* request = Access::frame(db, "MasterReq", 60);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 2);
    struct Case
    {
        const char* label;
        // The lambdas hold references to the locals above and must run before the test returns.
        // Calling them in the loop, not while the array is built, lets each result be checked
        // beside its own slot.
        std::function<unsigned()> add;
        // The number GetType returns. It tells slots, not operations, apart: both ways of making
        // an AssignNAD slot give 6, while AddAssignFrameIdSlot gives 4 or 5 depending on its flag.
        int kind;
    };
    const Case cases[] = {
        { "frame", [&] { return table->AddUncFrameSlot(10, frame, 0); }, 0 },
        { "diagnostic", [&] { return table->AddDiagnosticSlot(10, request, 0); }, 1 },
        { "event-triggered", [&] { return table->AddEventTriggeredSlot(10, triggered, 0); }, 2 },
        { "sporadic", [&] { return table->AddSporadicSlot(10, sporadic, 0); }, 3 },
        { "AssignFrameId", [&] { return table->AddAssignFrameIdSlot(10, node, frame, true, 0); }, 4 },
        { "UnassignFrameId", [&] { return table->AddAssignFrameIdSlot(10, node, frame, false, 0); }, 5 },
        { "AssignNAD with values", [&] { return table->AddAssignNADSlot(10, 1, 2, 3, 4, 0); }, 6 },
        { "FreeFormat", [&] { return table->AddFreeFormatSlot(10, 1, 2, 3, 4, 5, 6, 7, 8, 0); }, 7 },
        { "AssignNAD for a node", [&] { return table->AddAssignNADSlotForNode(10, node, 0); }, 6 },
        { "SaveConfiguration", [&] { return table->AddSaveConfigurationSlot(10, node, 0); }, 9 },
        { "ConditionalChangeNAD", [&] { return table->AddConditionalChangeNADSlot(10, 1, 2, 3, 4, 5, 6, 0); },
            11 },
        { "DataDump", [&] { return table->AddDataDumpSlot(10, node, 1, 2, 3, 4, 5, 0); }, 10 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.add(), 0u);
        EXPECT_EQ(last(table)->GetType(), row.kind);
        EXPECT_FLOAT_EQ(last(table)->GetSlotTime(), 10.0f);
    }
    // Twelve rows, one slot each: no operation made a second slot or replaced an earlier one.
    EXPECT_EQ(slots(table).size(), 12u);
    // Kept out of the rows because they expect 0: N has no configurable frame, so start index 0
    // points at nothing. The slot is appended all the same, and only its kind is checked.
    table->AddAssignFrameIdRangeSlot(10, node, 0, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(last(table)->GetType(), 8);
}

TEST_F(LinSchedules, NullTargetsCreateNothing)
{
    I_lin_db_sched_t* table = Access::table(db, "T");
    I_lin_db_sym_t* node = Access::node(db, "N");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    // The code for a missing target. It comes back in the same unsigned result as slot conflicts,
    // so a caller can't take every non-zero result to mean that a slot with conflicts was added.
    const unsigned invalid = VGeneralConflicts::kInvalidParameter;
    EXPECT_EQ(table->AddUncFrameSlot(10, nullptr, 0), invalid);
    EXPECT_EQ(table->AddDiagnosticSlot(10, nullptr, 0), invalid);
    EXPECT_EQ(table->AddSporadicSlot(10, nullptr, 0), invalid);
    EXPECT_EQ(table->AddEventTriggeredSlot(10, nullptr, 0), invalid);
    // This operation needs both a node and a frame, so each is left out once while the other is
    // valid.
    EXPECT_EQ(table->AddAssignFrameIdSlot(10, nullptr, frame, true, 0), invalid);
    EXPECT_EQ(table->AddAssignFrameIdSlot(10, node, nullptr, true, 0), invalid);
    EXPECT_EQ(table->AddAssignNADSlotForNode(10, nullptr, 0), invalid);
    EXPECT_EQ(
        table->AddAssignFrameIdRangeSlot(10, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0), invalid);
    EXPECT_EQ(table->AddSaveConfigurationSlot(10, nullptr, 0), invalid);
    EXPECT_EQ(table->AddDataDumpSlot(10, nullptr, 1, 2, 3, 4, 5, 0), invalid);
    EXPECT_EQ(table->InsertSlot(nullptr, 0), invalid);
    EXPECT_EQ(table->SetName(nullptr), invalid);
    // Refusal comes before linking: after all these calls the chain is still empty, with no
    // half-made slot left in it.
    EXPECT_EQ(table->GetSlots(), nullptr);
}

TEST_F(LinSchedules, SlotsArePlacedByPositionAndRemovedWithTheirTable)
{
    I_lin_db_sched_t* table = Access::table(db, "T");
    I_lin_db_sched_t* other = Access::table(db, "O");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    table->AddUncFrameSlot(1, frame, 0);
    table->AddUncFrameSlot(2, frame, 0);
    // Position 0 appends, while position 1 puts the slot behind the first one. The chain 1, 2
    // therefore becomes 1, 3, 2.
    table->AddUncFrameSlot(3, frame, 1);
    std::vector<float> delays;
    for (I_lin_db_schedt_slot* slot : slots(table))
        delays.push_back(slot->GetSlotTime());
    EXPECT_EQ(delays, (std::vector<float> { 1, 3, 2 }));
    other->AddUncFrameSlot(4, frame, 0);
    // A slot of another table is not removed; the frame stays with the database.
    table->RemoveSlot(other->GetSlots());
    EXPECT_NE(other->GetSlots(), nullptr);
    // Takes out the middle slot, the one with delay 3, so the first slot must be linked to the one
    // with delay 2.
    table->RemoveSlot(table->GetSlots()->GetNext());
    EXPECT_EQ(slots(table).size(), 2u);
    EXPECT_FLOAT_EQ(table->GetSlots()->GetNext()->GetSlotTime(), 2.0f);
    // Three slots pointed to this frame and one of them is gone; slots refer to frames without
    // owning them, so the frame is still the head of the database's list.
    EXPECT_EQ(Access::frames(db), frame);
    // Removing null must be harmless. There is nothing to compare afterwards; the call only has to
    // return.
    table->RemoveSlot(nullptr);
}

// A slot a caller makes with its own implementation and the slots of the creating operations (each
// made with its implementation at once) share a table: each kind keeps its data, each is removed on
// its own, and the table deletes the rest.
TEST_F(LinSchedules, SlotsOfEveryMakingAreRemovedAndDeletedAlike)
{
    I_lin_db_sched_t* table = Access::table(db, "T");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    I_lin_db_sym_t* node = Access::node(db, "N");
    // An ASSERT, because the indices into the list of slots below count on this slot being the
    // first. The table takes over the slot object, so the test does not delete it.
    ASSERT_EQ(
        table->InsertSlot(new I_lin_db_slot_uncframe(new V_lin_db_slot_uncframe(1, frame, &db)), 0), 0u);
    table->AddUncFrameSlot(2, frame, 0);
    table->AddFreeFormatSlot(3, 1, 2, 3, 4, 5, 6, 7, 8, 0);
    const char pid = 0x42;
    // The result is not checked, since N has no configurable frame for start index 0. What matters
    // here is that the slot is in the chain and keeps its one PID.
    table->AddAssignFrameIdRangeSlot(4, node, 0, &pid, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(table->InsertSlot(new I_lin_db_slot_freeformat(
                                    new V_lin_db_slot_freeformat(5, { 9, 9, 9, 9, 9, 9, 9, 9 }, &db)),
                  0),
        0u);
    table->AddDataDumpSlot(6, node, 1, 2, 3, 4, 5, 0);
    std::vector<float> delays;
    for (I_lin_db_schedt_slot* slot : slots(table))
        delays.push_back(slot->GetSlotTime());
    EXPECT_EQ(delays, (std::vector<float> { 1, 2, 3, 4, 5, 6 }));
    // Slot k of this list has the delay k + 1. The casts below rely on that order: static_cast
    // does not check the kind, so a changed order of the steps above would read the wrong class
    // instead of failing cleanly.
    const std::vector<I_lin_db_schedt_slot*> made = slots(table);
    EXPECT_EQ(static_cast<I_lin_db_slot_uncframe*>(made[1])->GetUncFrame(), frame);
    // The eight bytes are counted from 0, so index 7 is the last one, given as 8.
    EXPECT_EQ(static_cast<I_lin_db_slot_freeformat*>(made[2])->GetFreeFormatData(7), 8);
    unsigned char stored = 0;
    EXPECT_EQ(static_cast<I_lin_db_slot_AssignFrameIdRange*>(made[3])->GetPID(stored, 0), kLINValueStored);
    EXPECT_EQ(stored, 0x42);
    EXPECT_EQ(static_cast<I_lin_db_slot_DataDump*>(made[5])->GetDataDumpByte(4), 5);
    // The caller's own slot, a made one, then the caller's second one.
    table->RemoveSlot(made[0]);
    // The pointers in the list were taken before the first removal. They stay good for the slots
    // still in the table, but made[0], made[3] and made[4] must not be used once removed. Delays
    // 1, 4 and 5 go; 2, 3 and 6 remain.
    table->RemoveSlot(made[3]);
    table->RemoveSlot(made[4]);
    delays.clear();
    for (I_lin_db_schedt_slot* slot : slots(table))
        delays.push_back(slot->GetSlotTime());
    EXPECT_EQ(delays, (std::vector<float> { 2, 3, 6 }));
    // The database's end deletes the table with the rest of both makings.
    ASSERT_EQ(
        table->InsertSlot(new I_lin_db_slot_uncframe(new V_lin_db_slot_uncframe(7, frame, &db)), 0), 0u);
    // The three slots left and the new one with delay 7. None is removed here, so the database's
    // destruction meets slots of both makings in one table.
    EXPECT_EQ(slots(table).size(), 4u);
}

TEST_F(LinSchedules, AssignFrameIdRangeKeepsTheGivenPIDs)
{
    I_lin_db_sym_t* node = Access::node(db, "N");
    for (int id : { 0x01, 0x02, 0x10, 0x3C }) {
        const std::string name = "F" + std::to_string(id);
        // Position 0 appends, so the frames get the indices 0 to 3 in the order of the
        // identifiers. The computed PIDs below depend on this order.
        node->AddConfigurableFrame(Access::frame(db, name.c_str(), id), 0);
    }
    I_lin_db_sched_t* table = Access::table(db, "T");
    const char pid2 = 0x42;
    // 0x80 does not fit a signed char as a positive value, hence the cast; read back as unsigned
    // char it is 0x80 again.
    const char pid4 = static_cast<char>(0x80);
    // Null arguments are skipped and hold no place: the PIDs given second and fourth are stored at
    // places 0 and 1. Places 2 and 3 are left without a stored value and are worked out from the
    // node's frames.
    table->AddAssignFrameIdRangeSlot(10, node, 0, nullptr, &pid2, nullptr, &pid4, 0);
    auto* slot = static_cast<I_lin_db_slot_AssignFrameIdRange*>(last(table));
    struct Case
    {
        unsigned index;
        // Tells a PID that was given from one derived from the node's frames; the byte alone would
        // not show the difference.
        LINReturnValue result;
        unsigned char pid;
    };
    // Stored: 0x42, 0x80. Computed: the PID of the third frame 0x10 (parity bit 6 from ID4) and of
    // the fourth 0x3C (no parity bit set).
    const Case cases[] = {
        { 0, kLINValueStored, 0x42 },
        { 1, kLINValueStored, 0x80 },
        { 2, kLINValueComputed, 0x50 },
        { 3, kLINValueComputed, 0x3C },
        { 4, kLINIndexOutOfRange, 0xFF },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.index);
        // Starts at 0 so that the 0xFF of the last row proves that GetPID writes its output even
        // for an index out of range.
        unsigned char pid = 0;
        EXPECT_EQ(slot->GetPID(pid, row.index), row.result);
        EXPECT_EQ(pid, row.pid);
    }
    EXPECT_EQ(slot->GetNode(), node);
    EXPECT_EQ(slot->GetFrameIndex(), 0);
    // The node has four configurable frames, so 3 is the highest start index without a conflict
    // and 4 is the first one reported.
    EXPECT_EQ(slot->SetFrameIndex(3), 0u);
    EXPECT_EQ(slot->SetFrameIndex(4), VScheduleTableSlotConflicts::kAssignIDRange_WrongIndexSize);
    unsigned char pid = 0;
    // The return value is still kLINValueComputed although there is no frame to compute from. Only
    // the byte 0xFF tells a caller that no PID exists at this place.
    EXPECT_EQ(slot->GetPID(pid, 2), kLINValueComputed);
    EXPECT_EQ(pid, 0xFF) << "no configurable frame at 4 + 2";
}

// The k-th PID of an AssignFrameIdRange slot belongs to the configurable frame at the start index
// plus k; 0 and 0xFF stand for none and are not compared. PIDs of frames 0x01, 0x02, 0x10 and 0x2A
// are 0xC1, 0x42, 0x50 and 0x6A.
TEST_F(LinSchedules, AssignFrameIdRangePIDsMatchTheFramesFromTheStartIndex)
{
    I_lin_db_sym_t* node = Access::node(db, "N");
    // Added in this order, the frames have the indices 0 to 3: start index 1 therefore means that
    // the first PID is compared with 0x42, the PID of frame 0x02.
    for (int id : { 0x01, 0x02, 0x10, 0x2A }) {
        const std::string name = "F" + std::to_string(id);
        node->AddConfigurableFrame(Access::frame(db, name.c_str(), id), 0);
    }
    struct Case
    {
        const char* label;
        int start;
        // Places not given stand only at the end of a row. A null between two PIDs would move the
        // later ones forward, and the row would then test other places than it shows.
        std::vector<int> pids; ///< -1: not given
        bool undefined;
    };
    // For example, "from 1, second one of the frame after": 0x42 fits index 1, but 0x6A is
    // compared with index 2, whose PID is 0x50, so the code is set. In "none and unused places"
    // 0x00 and 0xFF are skipped but keep their places, so 0x50 still meets index 2 and fits.
    const Case cases[] = {
        { "all four from 0", 0, { 0xC1, 0x42, 0x50, 0x6A }, false },
        { "third one wrong", 0, { 0xC1, 0x42, 0x51, -1 }, true },
        { "fourth one of another frame", 0, { 0xC1, 0x42, 0x50, 0x50 }, true },
        { "three from 1", 1, { 0x42, 0x50, 0x6A, -1 }, false },
        { "from 1 with the PID of the frame before", 1, { 0xC1, -1, -1, -1 }, true },
        { "from 1, second one of the frame after", 1, { 0x42, 0x6A, -1, -1 }, true },
        { "two from 2", 2, { 0x50, 0x6A, -1, -1 }, false },
        { "from 2 with the last frame's PID first", 2, { 0x6A, -1, -1, -1 }, true },
        { "none and unused places", 0, { 0x00, 0xFF, 0x50, 0x00 }, false },
        { "past the last frame nothing is compared", 3, { 0x6A, 0x11, -1, -1 }, false },
    };
    int n = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const std::string tableName = "T" + std::to_string(n++);
        // A new table for each row, so last(table) is the row's own slot. The number in the name
        // is needed because a second table of the same name is not created.
        I_lin_db_sched_t* table = Access::table(db, tableName.c_str());
        char bytes[4];
        // Starts as four nulls, and only given places point into bytes. The bytes of the other
        // places stay unset and are never read through this array.
        const char* given[4] = {};
        for (int k = 0; k < 4; ++k) {
            // Compares with 0 and not with a true value, since 0x00 is a PID that is given, unlike
            // -1.
            if (row.pids[k] >= 0) {
                bytes[k] = static_cast<char>(row.pids[k]);
                given[k] = &bytes[k];
            }
        }
        const unsigned conflicts
            = table->AddAssignFrameIdRangeSlot(10, node, row.start, given[0], given[1], given[2], given[3], 0);
        // The adding operation returns what the new slot itself reports afterwards, so callers may
        // use either.
        EXPECT_EQ(conflicts, last(table)->GetConflicts());
        // Looks at one code only: other conflicts of the slot do not decide whether a PID fits its
        // frame.
        EXPECT_EQ((conflicts & VScheduleTableSlotConflicts::kAssignIDRange_UndefinedPID) != 0, row.undefined)
            << std::hex << conflicts;
    }
}

TEST_F(LinSchedules, SetPIDFillsTheEarlierPlaces)
{
    I_lin_db_sym_t* node = Access::node(db, "N");
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddAssignFrameIdRangeSlot(10, node, 0, nullptr, nullptr, nullptr, nullptr, 0);
    auto* slot = static_cast<I_lin_db_slot_AssignFrameIdRange*>(last(table));
    // The slot has no stored PID yet, so storing at place 3 must first make places 0 to 2, which
    // get 0.
    EXPECT_EQ(slot->SetPID(0x42, 3), 0u);
    const unsigned char expected[4] = { 0, 0, 0, 0x42 };
    for (unsigned i = 0; i < 4; ++i) {
        // Starts at 1, so a 0 read back must have been written by GetPID.
        unsigned char pid = 1;
        // The filling zeros count as stored values: after SetPID at place 3, none of the places is
        // computed from the node's frames any more.
        EXPECT_EQ(slot->GetPID(pid, i), kLINValueStored);
        EXPECT_EQ(pid, expected[i]);
    }
    // The four places are 0 to 3, so 4 is refused as a bad parameter and not as a bad PID.
    EXPECT_EQ(slot->SetPID(0x42, 4), VGeneralConflicts::kInvalidParameter);
    // Identifier 0x3D is above 59.
    EXPECT_EQ(slot->SetPID(0x3D, 0), VScheduleTableSlotConflicts::kAssignIDRange_InvalidPIDRange);
}

TEST_F(LinSchedules, DataOfFreeFormatDataDumpAndConditionalChangeNAD)
{
    I_lin_db_sym_t* node = Access::node(db, "N");
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddDataDumpSlot(10, node, 0x1FF, 2, 3, 4, 5, 0);
    auto* dump = static_cast<I_lin_db_slot_DataDump*>(last(table));
    EXPECT_EQ(dump->GetDataDumpByte(0), 0xFF);
    EXPECT_EQ(dump->GetDataDumpByte(4), 5);
    // Index 5 is outside the five bytes, and the answer 255 is also a possible byte, as index 0
    // has just shown. A caller must check the index itself.
    EXPECT_EQ(dump->GetDataDumpByte(5), 255);
    EXPECT_EQ(dump->SetDataDumpByte(7, 5), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(dump->SetDataDumpByte(7, 1), 0u);
    EXPECT_EQ(dump->GetDataDumpByte(1), 7);
    // The 0x1FF given at creation reads as 0xFF and leaves no conflict, whereas 300 given to the
    // setter just below does.
    EXPECT_EQ(dump->GetConflicts(), 0u);
    // The setter's 0 only says that the index was good. The value out of range shows up in
    // GetConflicts alone, unlike in SetFreeFormatData, which reports it at once.
    EXPECT_EQ(dump->SetDataDumpByte(300, 1), 0u);
    EXPECT_EQ(dump->GetConflicts(), VScheduleTableSlotConflicts::kFreeFormatOutOfRange);

    table->AddFreeFormatSlot(10, 1, 2, 3, 4, 5, 6, 7, 300, 0);
    auto* free = static_cast<I_lin_db_slot_freeformat*>(last(table));
    EXPECT_EQ(free->GetConflicts(), VScheduleTableSlotConflicts::kFreeFormatOutOfRange);
    // A FreeFormat slot keeps the number as given and does not cut it to a byte, so the conflict
    // can still be found later.
    EXPECT_EQ(free->GetFreeFormatData(7), 300);
    // The error code comes back through the data value, as an int. Stored values may be above 255
    // too, so a large result is not by itself a sign of a bad index.
    EXPECT_EQ(free->GetFreeFormatData(8), static_cast<int>(VGeneralConflicts::kInvalidParameter));
    EXPECT_EQ(free->SetFreeFormatData(8, 1), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(free->SetFreeFormatData(7, 256), VScheduleTableSlotConflicts::kFreeFormatOutOfRange);
    // 255 is the highest value without a conflict and 256 the first with one. Correcting the byte
    // clears the slot's conflict, as nothing of the earlier error is remembered.
    EXPECT_EQ(free->SetFreeFormatData(7, 255), 0u);
    EXPECT_EQ(free->GetConflicts(), 0u);

    // The fourth value is the mask and the fifth the invert byte, so the 0x1FF here is the mask,
    // which reads back as 0xFF.
    table->AddConditionalChangeNADSlot(10, 5, 1, 2, 0x1FF, 3, 6, 0);
    auto* change = static_cast<I_lin_db_slot_ConditionalChangeNAD*>(last(table));
    EXPECT_EQ(change->GetMask(), 0xFF);
    EXPECT_EQ(change->GetInvert(), 3);
    // A value out of range is reported and still stored, so the 0 can be read back and
    // GetConflicts keeps reporting it.
    EXPECT_EQ(change->SetNewNAD(0), VScheduleTableSlotConflicts::kWrongNewNADRange);
    EXPECT_EQ(change->GetNewNAD(), 0);
    EXPECT_EQ(change->GetConflicts(), VScheduleTableSlotConflicts::kWrongNewNADRange);
    // Setter and conflict check differ here: the setter reports 127, but the slot holding it has
    // no conflict.
    EXPECT_EQ(change->SetNewNAD(127), VScheduleTableSlotConflicts::kWrongNewNADRange);
    EXPECT_EQ(change->GetConflicts(), 0u) << "127 stands for any NAD";
    EXPECT_EQ(change->SetNAD(200), VScheduleTableSlotConflicts::kWrongOldNADRange);
    EXPECT_EQ(change->SetID(9), 0u);
    EXPECT_EQ(change->GetID(), 9);
    // An implementation object on the stack, in no table and with no other object around it. It
    // shows the starting values: both NADs are 127, which is free of conflict, so a new slot is
    // not faulty before it is filled.
    V_lin_db_slot_ConditionalChangeNAD fresh(10, &db);
    EXPECT_EQ(fresh.GetNAD(), 127);
    EXPECT_EQ(fresh.GetNewNAD(), 127);
    EXPECT_EQ(fresh.GetByteIndex(), 0);
}

// A conditional change takes old and new NADs of 1 to 126; the slot's conflicts also let 127 (any NAD)
// stand.
TEST_F(LinSchedules, ConditionalChangeNADsAtTheEdgesOfTheRange)
{
    // The two flags are separate because of 127, the one row where both are false: the setter
    // returns its code, yet the slot has no conflict. In the other rows one is the opposite of the
    // other.
    const struct
    {
        int nad;
        bool taken;
        bool conflict;
    } cases[] = {
        { -1, false, true },
        { 0, false, true },
        { 1, true, false },
        { 2, true, false },
        { 125, true, false },
        { 126, true, false },
        { 127, false, false },
        { 128, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nad);
        // A new slot for each row, so the NADs of the row before can't add their codes.
        V_lin_db_slot_ConditionalChangeNAD slot(10, &db);
        EXPECT_EQ(slot.SetNAD(c.nad), c.taken ? 0u : VScheduleTableSlotConflicts::kWrongOldNADRange);
        EXPECT_EQ(slot.GetNAD(), c.nad);
        EXPECT_EQ(slot.GetConflicts() & VScheduleTableSlotConflicts::kWrongOldNADRange,
            c.conflict ? VScheduleTableSlotConflicts::kWrongOldNADRange : 0u);
        EXPECT_EQ(slot.SetNewNAD(c.nad), c.taken ? 0u : VScheduleTableSlotConflicts::kWrongNewNADRange);
        EXPECT_EQ(slot.GetNewNAD(), c.nad);
        // The old NAD of the row is still set here and may be bad as well. For 0 both codes are
        // present, and the mask picks out the one for the new NAD.
        EXPECT_EQ(slot.GetConflicts() & VScheduleTableSlotConflicts::kWrongNewNADRange,
            c.conflict ? VScheduleTableSlotConflicts::kWrongNewNADRange : 0u);
    }
}

TEST_F(LinSchedules, AssignNADValuesComeFromTheNode)
{
    I_lin_db_sym_t* node = Access::node(db, "N");
    node->SetConfiguredNAD(5);
    node->SetSupplierID(0x22);
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddAssignNADSlotForNode(10, node, 0);
    auto* forNode = static_cast<I_lin_db_slot_assign_nad*>(last(table));
    EXPECT_EQ(forNode->GetAssignNADType(), kAssignNADForNode);
    // The function ID of the node was never set and reads as 0xFFFF; the supplier and the new NAD
    // are those set on the node above.
    EXPECT_EQ(forNode->GetFunctionID(), 0xFFFF);
    EXPECT_EQ(forNode->GetSupplierID(), 0x22);
    EXPECT_EQ(forNode->GetNewNAD(), 5);
    // 127 stands for an unknown old NAD: the node has no initial NAD, and no slot yet gives it
    // one.
    EXPECT_EQ(forNode->GetOldNAD(), 127);
    EXPECT_EQ(forNode->SetFunctionID(70000), VScheduleTableSlotConflicts::kWrongFunctionIDRange);
    // The setter reports 0x7FFF, although a slot created with this placeholder has no supplier
    // conflict, as the rows of LinSlotConflicts show.
    EXPECT_EQ(forNode->SetSupplierID(0x7FFF), VScheduleTableSlotConflicts::kWrongSupplierIDRange);

    // Old NAD 9, new NAD 5, supplier 0x22. The function -1 agrees with a node whose function ID
    // was never set, which the lookup below depends on.
    table->AddAssignNADSlot(10, 9, 5, 0x22, -1, 0);
    auto* withValues = static_cast<I_lin_db_slot_assign_nad*>(last(table));
    EXPECT_EQ(withValues->GetAssignNADType(), kAssignNADWithValues);
    EXPECT_EQ(withValues->GetNode(), nullptr);
    EXPECT_EQ(withValues->GetOldNAD(), 9);
    // The node finds its initial NAD in the slot with its supplier, function and NAD.
    int nad = 0;
    EXPECT_EQ(node->GetInitialNAD(&nad), 1);
    EXPECT_EQ(nad, 9);
    // Was 127 before the second slot existed. The slot made for a node asks the node each time, so
    // its old NAD changes when another slot is added.
    EXPECT_EQ(forNode->GetOldNAD(), 9);
    // The node still has NAD 5, so this slot no longer agrees with it. The lookup then returns 0
    // and writes 127 instead of leaving the 9 of the last call.
    withValues->SetNewNAD(6);
    EXPECT_EQ(node->GetInitialNAD(&nad), 0);
    EXPECT_EQ(nad, 127);
    // With its own initial NAD the node needs no slot: none agrees with it at this point, and 3 is
    // still found.
    node->SetInitialNAD(3);
    EXPECT_EQ(node->GetInitialNAD(&nad), 1);
    EXPECT_EQ(nad, 3);
}

// A node without an initial NAD of its own takes the old NAD of the first AssignNAD slot whose
// supplier, function and new NAD are its own; a slot differing in any one of them does not count.
TEST_F(LinSchedules, InitialNADFromTheFirstMatchingAssignNADSlot)
{
    // The four values are passed on to AddAssignNADSlot in this order.
    struct Slot
    {
        int oldNAD, newNAD, supplier, function;
    };
    struct Case
    {
        const char* label;
        std::vector<Slot> slots;
        // What GetInitialNAD returns: 1 if it has an initial NAD, 0 if it falls back to 127.
        int found;
        int nad;
    };
    // Every node has NAD 5, function 0x107 and a supplier of its own (0x100 plus its row).
    const Case cases[] = {
        { "all three agree", { { 9, 5, 0x100, 0x107 } }, 1, 9 },
        { "another new NAD", { { 9, 6, 0x101, 0x107 } }, 0, 127 },
        { "another function", { { 9, 5, 0x102, 0x108 } }, 0, 127 },
        { "another supplier", { { 9, 5, 0x303, 0x107 } }, 0, 127 },
        { "another function and new NAD", { { 9, 6, 0x104, 0x108 } }, 0, 127 },
        { "the first that agrees", { { 8, 6, 0x105, 0x107 }, { 11, 5, 0x105, 0x107 }, { 12, 5, 0x105, 0x107 } },
            1, 11 },
        { "no slot", {}, 0, 127 },
    };
    I_lin_db_sched_t* table = Access::table(db, "T");
    int row = 0;
    std::vector<I_lin_db_sym_t*> nodes;
    for (const Case& c : cases) {
        I_lin_db_sym_t* node = Access::node(db, ("N" + std::to_string(row)).c_str());
        node->SetConfiguredNAD(5);
        // All rows share one table, so a supplier of its own keeps each node from finding the slot
        // of another row. A new row must write 0x100 plus its position in its slots.
        node->SetSupplierID(0x100 + row);
        node->SetFunctionID(0x107);
        nodes.push_back(node);
        // A position far past the end appends, so the slots stand in the order of the row and
        // "first" has a clear meaning.
        for (const Slot& slot : c.slots)
            table->AddAssignNADSlot(10, slot.oldNAD, slot.newNAD, slot.supplier, slot.function, 1000);
        ++row;
    }
    // A second loop, so each node searches the table with the slots of every row in it, not only
    // those added up to its own.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        int nad = 0;
        EXPECT_EQ(nodes[i]->GetInitialNAD(&nad), cases[i].found);
        EXPECT_EQ(nad, cases[i].nad);
        // A caller that only wants to know whether there is an initial NAD may pass null; the
        // result is the same.
        EXPECT_EQ(nodes[i]->GetInitialNAD(nullptr), cases[i].found);
    }
}

TEST_F(LinSchedules, SlotTimeReportsOnlyTheDelayCodes)
{
    master(5);
    I_lin_db_sched_t* table = Access::table(db, "T");
    // Built by hand and inserted, because AddUncFrameSlot refuses a null frame.
    table->InsertSlot(new I_lin_db_slot_uncframe(new V_lin_db_slot_uncframe(10, nullptr, &db)), 0);
    I_lin_db_schedt_slot* slot = table->GetSlots();
    // 7.5 is one and a half times the time base of 5, so it is reported, but the delay is stored
    // all the same. 10 is twice the time base and gives 0.
    EXPECT_EQ(slot->SetSlotTime(7.5f), VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple);
    EXPECT_FLOAT_EQ(slot->GetSlotTime(), 7.5f);
    EXPECT_EQ(slot->SetSlotTime(10), 0u);
    EXPECT_EQ(static_cast<I_lin_db_slot_uncframe*>(slot)->SetUncFrame(nullptr),
        VGeneralConflicts::kInvalidParameter);
    // A FreeFormat slot with a wrong byte: SetSlotTime leaves that code out.
    table->AddFreeFormatSlot(7.5f, 300, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(last(table)->SetSlotTime(7.5f), VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple);
    // The same slot, asked for all its conflicts, gives the code of the delay and that of the byte
    // 300.
    EXPECT_EQ(last(table)->GetConflicts(),
        VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple
            | VScheduleTableSlotConflicts::kFreeFormatOutOfRange);
}

// A "2.0" or "2.1" database with a master of time base 5 ms and a node N; each row adds one slot
// with a delay of 50 ms and reads its conflicts.
TEST(LinSlotConflicts, Table)
{
    platform::ui::ScriptedUi ui;
    struct Case
    {
        const char* label;
        const char* protocol;
        std::function<void(LINdbDatabase&, I_lin_db_sched_t&, I_lin_db_sym_t&)> add;
        // The complete set of codes, compared for equality: a row also fails if the slot reports a
        // conflict it does not name.
        unsigned expected;
    };
    using Codes = VScheduleTableSlotConflicts;
    // Makes frame "F" with identifier 1 and, on request, puts it at index 0 of the node's
    // configurable frames. The rows need both forms because the AssignFrameId kinds check that
    // list. The name is fixed, so it can be called only once per database.
    auto frameOf = [](LINdbDatabase& base, bool configurable, I_lin_db_sym_t& node) {
        I_lin_db_uncond_frame_t* frame = Access::frame(base, "F", 1);
        if (configurable)
            node.AddConfigurableFrame(frame, 0);
        return frame;
    };
    // Many of the lambdas hold frameOf by reference, so they may run only while this test's locals
    // exist.
    const std::vector<Case> cases = {
        { "UnassignFrameId under 2.1", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                t.AddAssignFrameIdSlot(50, &n, frameOf(b, true, n), false, 0);
            },
            Codes::kUnassignID_With21 },
        { "AssignFrameId under 2.1", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                t.AddAssignFrameIdSlot(50, &n, frameOf(b, true, n), true, 0);
            },
            0 },
        { "AssignFrameId of a frame the node does not configure", "2.0",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                // The frame exists in the database but is not among the configurable frames of N,
                // and that alone gives the code.
                t.AddAssignFrameIdSlot(50, &n, frameOf(b, false, n), true, 0);
            },
            Codes::kNoMessageIDForConfigFrame },
        { "AssignNAD with values under 2.1", "2.1",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t&) {
                t.AddAssignNADSlot(50, 1, 2, 3, 4, 0);
            },
            Codes::kAssignNAD21_With20 },
        { "AssignNAD with values under 2.0", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t&) {
                t.AddAssignNADSlot(50, 1, 2, 3, 4, 0);
            },
            0 },
        { "AssignNAD with values out of range", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t&) {
                // Each value is out of its range: old NAD 0, new NAD 200, supplier 0x8000, one
                // above 0x7FFF, and function 70000, above 0xFFFF. The four codes are separate bits
                // and are reported together.
                t.AddAssignNADSlot(50, 0, 200, 0x7FFF + 1, 70000, 0);
            },
            Codes::kWrongOldNADRange | Codes::kWrongNewNADRange | Codes::kWrongSupplierIDRange
                | Codes::kWrongFunctionIDRange },
        { "AssignNAD with the placeholders", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t&) {
                // The highest value allowed in each place: one more on any of them would be out of
                // range.
                t.AddAssignNADSlot(50, 127, 127, 0x7FFF, 0xFFFF, 0);
            },
            0 },
        { "AssignNAD for a node under 2.0", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                t.AddAssignNADSlotForNode(50, &n, 0);
            },
            Codes::kAssignNAD20_With21 },
        { "AssignNAD for a node under 2.1", "2.1",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                t.AddAssignNADSlotForNode(50, &n, 0);
            },
            0 },
        { "AssignFrameIdRange under 2.0 without configurable frames", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                // Two separate causes: the kind does not belong to 2.0, and without configurable
                // frames even start index 0 is outside the list.
                t.AddAssignFrameIdRangeSlot(50, &n, 0, nullptr, nullptr, nullptr, nullptr, 0);
            },
            Codes::kAssignFrameIdRange_With20 | Codes::kAssignIDRange_WrongIndexSize },
        { "AssignFrameIdRange with a PID of another frame", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                frameOf(b, true, n);
                const char other = 0x42; // the PID of identifier 2; identifier 1 has 0xC1
                t.AddAssignFrameIdRangeSlot(50, &n, 0, &other, nullptr, nullptr, nullptr, 0);
            },
            Codes::kAssignIDRange_UndefinedPID },
        { "AssignFrameIdRange with the frame's PID", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                frameOf(b, true, n);
                // Identifier 1 with both parity bits set is 0xC1. The cast is needed because this
                // is above the range of a signed char.
                const char pid = static_cast<char>(0xC1);
                t.AddAssignFrameIdRangeSlot(50, &n, 0, &pid, nullptr, nullptr, nullptr, 0);
            },
            0 },
        { "SaveConfiguration under 2.0", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                t.AddSaveConfigurationSlot(50, &n, 0);
            },
            Codes::kSaveConfiguration_With20 },
        { "SaveConfiguration off the time base under 2.1", "2.1",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                // 7.5 is not a multiple of the time base 5, yet no code is expected: unlike a
                // frame slot, this kind does not report its delay here.
                t.AddSaveConfigurationSlot(7.5f, &n, 0);
            },
            0 },
        { "DataDump under 2.0", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                t.AddDataDumpSlot(50, &n, 1, 2, 3, 4, 5, 0);
            },
            Codes::kDataDump_With20 },
        { "ConditionalChangeNAD under 2.0", "2.0",
            [](LINdbDatabase&, I_lin_db_sched_t& t, I_lin_db_sym_t&) {
                t.AddConditionalChangeNADSlot(50, 1, 2, 3, 4, 5, 6, 0);
            },
            Codes::kConditionalChangeNAD_With20 },
        { "a frame slot off the time base", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                // 52.5 is ten and a half times the time base, and long enough for the frame, so
                // only the multiple is at fault.
                t.AddUncFrameSlot(52.5f, frameOf(b, false, n), 0);
            },
            Codes::kDelayNotTimeBaseMultiple },
        { "a frame slot too short for its frame", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t& n) {
                I_lin_db_uncond_frame_t* frame = frameOf(b, false, n);
                frame->SetFrameSize(8);
                // 5 is a multiple of the time base, which leaves the length as the only conflict:
                // a frame with eight data bytes needs more than 5 ms at 19.2 kbit/s.
                t.AddUncFrameSlot(5, frame, 0);
            },
            Codes::kTooShortSlotDelay },
        { "a diagnostic slot too short", "2.1",
            [&](LINdbDatabase& b, I_lin_db_sched_t& t, I_lin_db_sym_t&) {
                t.AddDiagnosticSlot(5, Access::frame(b, "MasterReq", 60), 0);
            },
            Codes::kTooShortSlotDelay },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // A new database for each row: the protocol version differs between rows, and the names
        // "F", "M", "N" and "T" are used again each time.
        LINdbDatabase base(nullptr);
        Access::global(base, row.protocol, row.protocol, 19.2);
        I_lin_db_sym_t* m = Access::node(base, "M");
        m->SetMaster(true);
        m->SetTimeBase(5);
        I_lin_db_sym_t* node = Access::node(base, "N");
        I_lin_db_sched_t* table = Access::table(base, "T");
        row.add(base, *table, *node);
        // Stops here if the row's operation made no slot, as the next line reads through the first
        // slot.
        ASSERT_NE(table->GetSlots(), nullptr);
        EXPECT_EQ(table->GetSlots()->GetConflicts(), row.expected);
    }
}

TEST_F(LinSchedules, TablesReportAssociatedFramesInTheirOwnSlots)
{
    I_lin_db_uncond_frame_t* associated = Access::frame(db, "A", 1);
    I_lin_db_uncond_frame_t* other = Access::frame(db, "B", 2);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    // Frame A belongs to both the sporadic and the event-triggered frame, so a single slot of A
    // can clash with either.
    sporadic->AddAssociatedFrame(associated, 0);
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 3);
    triggered->AddAssociatedFrame(associated, 0);

    I_lin_db_sched_t* together = Access::table(db, "Together");
    together->AddSporadicSlot(10, sporadic, 0);
    // The clash needs both in one table: the sporadic frame and a slot of its own associated frame
    // A. Adding the event-triggered slot then brings in the second code beside the first.
    together->AddUncFrameSlot(10, associated, 0);
    EXPECT_EQ(together->GetConflicts(), VScheduleTableConflicts::kSFAssociatedFramesInSameScheduleTable);
    together->AddEventTriggeredSlot(10, triggered, 0);
    EXPECT_EQ(together->GetConflicts(),
        VScheduleTableConflicts::kSFAssociatedFramesInSameScheduleTable
            | VScheduleTableConflicts::kETFAssociatedFramesInSameScheduleTable);

    // Holds the sporadic and the event-triggered frame but no slot of A, only of B, which is
    // associated with neither. The slot of A in the other table does not count.
    I_lin_db_sched_t* apart = Access::table(db, "Apart");
    apart->AddSporadicSlot(10, sporadic, 0);
    apart->AddEventTriggeredSlot(10, triggered, 0);
    apart->AddUncFrameSlot(10, other, 0);
    EXPECT_EQ(apart->GetConflicts(), 0u);
}

// Slots the library appends by their own link and the slots a caller inserts, removes, links or
// cuts off share a table: every mix gives the chains InsertSlot(slot, 0) gives for the same steps,
// the table's and the cut-off ones (which an append after a cut may still extend).
TEST_F(LinSchedules, OwnAppendsKeepTheOrderOfInsertsAtTheEnd)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    // A own append, I insert at 0, P insert at 1, E insert past the end, R remove the last,
    // F remove the first, X the last slot links a new one itself, T the first slot cuts off the rest.
    const char* cases[] = { "AAAA", "AIAA", "APAA", "AEAA", "ARAA", "AARA", "AFAA", "AAFA", "AXAA", "AXXA",
        "ARRA", "RAA", "AAXRA", "IAAPA", "AARRRA", "XAA", "AITA", "AXITA", "AATAA", "ATIA", "IATA" };
    for (const char* steps : cases) {
        SCOPED_TRACE(steps);
        // AppendOwnSlot is called through the implementation class, hence the cast. The second
        // table takes the same steps through InsertSlot alone and serves as the model.
        auto* own = static_cast<V_lin_db_sched_t*>(Access::table(db, (std::string("O") + steps).c_str()));
        I_lin_db_sched_t* plain = Access::table(db, (std::string("P") + steps).c_str());
        // A table name already in use gives null, so a step string listed twice would stop the
        // test here.
        ASSERT_TRUE(own && plain);
        // Counts the steps and serves as the mark of the slot made in each. Both tables use the
        // same number in the same step, so equal lists of delays mean equal order.
        float delay = 0;
        std::vector<I_lin_db_schedt_slot*> cutOwn, cutPlain;
        auto delays = [](const I_lin_db_schedt_slot* slot) {
            std::vector<float> result;
            for (; slot; slot = slot->GetNext())
                result.push_back(slot->GetSlotTime());
            return result;
        };
        // Compares the tables first and then the cut-off chains pair by pair, in the order they
        // were cut.
        auto sameChains = [&]() -> testing::AssertionResult {
            if (delays(own->GetSlots()) != delays(plain->GetSlots()))
                return testing::AssertionFailure() << "the tables' chains differ";
            if (cutOwn.size() != cutPlain.size())
                return testing::AssertionFailure() << "cut counts differ";
            for (std::size_t k = 0; k < cutOwn.size(); ++k) {
                if (delays(cutOwn[k]) != delays(cutPlain[k]))
                    return testing::AssertionFailure() << "cut-off chain " << k << " differs";
            }
            return testing::AssertionSuccess();
        };
        // Reads delay when it is called, so each new slot gets the number of the current step.
        auto make
            = [&] { return makeSlot<I_lin_db_slot_uncframe, V_lin_db_slot_uncframe>(delay, frame, &db); };
        for (const char* step = steps; *step; ++step) {
            // Rises for steps that make no slot too: "AAFA" makes slots 1 and 2, removes 1 in step
            // 3 and appends 4, which leaves 2, 4.
            ++delay;
            for (I_lin_db_sched_t* table : { static_cast<I_lin_db_sched_t*>(own), plain }) {
                // Taken anew for each step and table, because the step before may have removed or
                // cut off slots.
                const std::vector<I_lin_db_schedt_slot*> held = slots(table);
                switch (*step) {
                // The only step that differs between the two tables; the others exist to change
                // the chain in between, so that the next append has to find the right end.
                case 'A':
                    if (table == own)
                        own->AppendOwnSlot(make());
                    else
                        table->InsertSlot(make(), 0);
                    break;
                case 'I':
                    table->InsertSlot(make(), 0);
                    break;
                case 'P':
                    table->InsertSlot(make(), 1);
                    break;
                case 'E':
                    // Far past the end, which must append like position 0.
                    table->InsertSlot(make(), 100);
                    break;
                case 'R':
                    // In "AARRRA" the third removal meets an empty table and does nothing, and the
                    // append after it must start a new chain.
                    if (!held.empty())
                        table->RemoveSlot(held.back());
                    break;
                case 'F':
                    if (!held.empty())
                        table->RemoveSlot(held.front());
                    break;
                // The last slot is linked to a new one directly, without a call to the table. An
                // append that trusted an end noted earlier would cut this slot off or lose it.
                case 'X':
                    if (held.empty())
                        table->InsertSlot(make(), 0);
                    else
                        held.back()->SetNext(make());
                    break;
                case 'T':
                    // Needs two slots, as the second becomes the head of the cut-off part. After
                    // SetNext(nullptr) the table can't reach that part, so the pointer is saved
                    // first and the test has to delete it.
                    if (held.size() > 1) {
                        (table == own ? cutOwn : cutPlain).push_back(held[1]);
                        held[0]->SetNext(nullptr);
                    }
                    break;
                }
            }
            // Checked after each step, so a failure names the step at which the two tables part
            // and not just the end result.
            ASSERT_TRUE(sameChains()) << "after step " << (step - steps);
        }
        // Null appends nothing, and the next append goes where InsertSlot's would.
        own->AppendOwnSlot(nullptr);
        // Higher than the number of any step, so the final slot can't be taken for an earlier one.
        delay = 99;
        own->AppendOwnSlot(make());
        plain->InsertSlot(make(), 0);
        EXPECT_TRUE(sameChains());
        // The cut-off chains are the test's to delete.
        for (I_lin_db_schedt_slot* head : cutOwn)
            deleteChain(head);
        for (I_lin_db_schedt_slot* head : cutPlain)
            deleteChain(head);
    }
}

TEST_F(LinSchedules, NamesAreUniqueAmongTables)
{
    I_lin_db_sched_t* table = Access::table(db, "T");
    Access::table(db, "U");
    // A second table of the same name is not created, and the caller gets null rather than the
    // existing table.
    EXPECT_EQ(Access::table(db, "T"), nullptr);
    EXPECT_EQ(table->SetName("U"), VInvalidDBErrors::kObjectNotUnique);
    // Renaming frees the old name and takes the new one: afterwards "T" can be created again and
    // "V" can't.
    EXPECT_EQ(table->SetName("V"), 0u);
    EXPECT_EQ(std::string(table->GetName()), "V");
    EXPECT_NE(Access::table(db, "T"), nullptr);
    EXPECT_EQ(Access::table(db, "V"), nullptr);
    // The renamed table keeps its place at the front, and the new "T" stands at the end. The
    // refused creations left nothing in the list.
    EXPECT_EQ(lintest::names(Access::tables(db), &I_lin_db_sched_t::GetNext),
        (std::vector<std::string> { "V", "U", "T" }));
}

} // namespace

// The old and new NAD of an AssignNAD slot are good from 1 to 126; the value is kept either way.
TEST_F(LinSchedules, AssignNADRangeOfOldAndNewNAD)
{
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddAssignNADSlot(10, 9, 5, 0x22, 3, 0);
    auto* slot = static_cast<I_lin_db_slot_assign_nad*>(last(table));
    const struct
    {
        int nad;
        bool good;
    } cases[] = { { 0, false }, { 1, true }, { 2, true }, { 125, true }, { 126, true }, { 127, false },
        { -1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nad);
        // One slot serves all rows, so for 1 the new NAD is still the bad 0 of the row before. The
        // expected 0 shows that each setter reports only the value it sets, not the slot's other
        // conflicts.
        EXPECT_EQ(slot->SetOldNAD(c.nad), c.good ? 0u : VScheduleTableSlotConflicts::kWrongOldNADRange);
        EXPECT_EQ(slot->GetOldNAD(), c.nad);
        EXPECT_EQ(slot->SetNewNAD(c.nad), c.good ? 0u : VScheduleTableSlotConflicts::kWrongNewNADRange);
        EXPECT_EQ(slot->GetNewNAD(), c.nad);
    }
}
