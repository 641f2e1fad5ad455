// Exported interfaces of schedule tables and their slots. A table is an abstract interface like the
// other LIN objects; a slot is a concrete object that holds its implementation and forwards every
// operation to it, one class per slot kind.
#pragma once

#include "zorov/lin/item_interfaces.h"

class V_lin_db_schedt_slot;
class V_lin_db_slot_uncframe;
class V_lin_db_slot_diagnostic;
class V_lin_db_slot_eventtriggered;
class V_lin_db_slot_sporadic;
class V_lin_db_slot_unassignassign;
class V_lin_db_slot_assign_nad;
class V_lin_db_slot_freeformat;
class V_lin_db_slot_AssignFrameIdRange;
class V_lin_db_slot_SaveConfiguration;
class V_lin_db_slot_ConditionalChangeNAD;
class V_lin_db_slot_DataDump;
class V_lin_db_sched_t;

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// How a value of an AssignFrameIdRange slot was found.
enum LINReturnValue : int {
    kLINValueComputed = 0, ///< from the node's configurable frames
    kLINValueStored = 1,
    kLINIndexOutOfRange = 2,
};

/// The form of an AssignNAD slot.
enum VAssignNADType : int {
    kAssignNADWithValues = 0, ///< explicit NADs and identifiers
    kAssignNADForNode = 1, ///< the values are the node's
};

/// A named, ordered list of slots. Delays are milliseconds; position 0 appends.
class I_lin_db_sched_t
{
public:
    I_lin_db_sched_t();
    I_lin_db_sched_t(const I_lin_db_sched_t& other);
    I_lin_db_sched_t& operator=(const I_lin_db_sched_t& other);
    /// Deletes every slot.
    virtual ~I_lin_db_sched_t();

    virtual const char* GetName() const = 0;
    /// Null: kInvalidParameter; a name another table has: kObjectNotUnique.
    virtual unsigned SetName(const char* name) = 0;
    virtual I_lin_db_schedt_slot* GetSlots() = 0;
    virtual const I_lin_db_schedt_slot* GetSlots() const = 0;
    /// Takes the slot. Null: kInvalidParameter.
    virtual unsigned InsertSlot(I_lin_db_schedt_slot* slot, int position) = 0;
    virtual I_lin_db_sched_t* GetNext() = 0;
    virtual const I_lin_db_sched_t* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_sched_t* table) = 0;
    /// Unlinks and deletes the slot; null does nothing.
    virtual void RemoveSlot(I_lin_db_schedt_slot* slot) = 0;
    // Each adds a new slot of its kind; a null frame or node gives kInvalidParameter and adds nothing.
    virtual unsigned AddUncFrameSlot(float delay, I_lin_db_uncond_frame_t* frame, int position) = 0;
    /// The frame is the master request or slave response frame.
    virtual unsigned AddDiagnosticSlot(float delay, I_lin_db_uncond_frame_t* frame, int position) = 0;
    virtual unsigned AddSporadicSlot(float delay, I_lin_db_sporadic_frames* frame, int position) = 0;
    virtual unsigned AddEventTriggeredSlot(float delay, I_lin_db_event_triggered_frames* frame, int position)
        = 0;
    /// AssignFrameId when assign, else UnassignFrameId.
    virtual unsigned AddAssignFrameIdSlot(
        float delay, I_lin_db_sym_t* node, I_lin_db_frame* frame, bool assign, int position)
        = 0;
    virtual unsigned AddAssignNADSlot(
        float delay, int oldNAD, int newNAD, int supplierID, int functionID, int position)
        = 0;
    virtual unsigned AddFreeFormatSlot(
        float delay, int d1, int d2, int d3, int d4, int d5, int d6, int d7, int d8, int position)
        = 0;
    virtual unsigned GetConflicts() const = 0;
    virtual unsigned AddAssignNADSlotForNode(float delay, I_lin_db_sym_t* node, int position) = 0;
    /// Stores the PIDs that are given (null ones are skipped); returns the new slot's conflicts.
    virtual unsigned AddAssignFrameIdRangeSlot(float delay, I_lin_db_sym_t* node, int startIndex,
        const char* pid1, const char* pid2, const char* pid3, const char* pid4, int position)
        = 0;
    virtual unsigned AddSaveConfigurationSlot(float delay, I_lin_db_sym_t* node, int position) = 0;
    virtual unsigned AddConditionalChangeNADSlot(
        float delay, int nad, int id, int byteIndex, int mask, int invert, int newNAD, int position)
        = 0;
    /// The data values are kept as bytes.
    virtual unsigned AddDataDumpSlot(
        float delay, I_lin_db_sym_t* node, int d1, int d2, int d3, int d4, int d5, int position)
        = 0;
};

/// One slot of a schedule table. The object owns its implementation; the table owns the object.
class I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_schedt_slot(V_lin_db_schedt_slot* slot);
    // A copy would share, and later delete, the implementation of its source.
    I_lin_db_schedt_slot(const I_lin_db_schedt_slot&) = delete;
    I_lin_db_schedt_slot& operator=(const I_lin_db_schedt_slot&) = delete;
    virtual ~I_lin_db_schedt_slot();

    /// 0 frame, 1 diagnostic frame, 2 event-triggered, 3 sporadic, 4 AssignFrameId,
    /// 5 UnassignFrameId, 6 AssignNAD, 7 FreeFormat, 8 AssignFrameIdRange, 9 SaveConfiguration,
    /// 10 DataDump, 11 ConditionalChangeNAD.
    virtual int GetType() const;
    virtual float GetSlotTime() const;
    /// Stores; reports only a delay that is too short or no multiple of the time base.
    virtual unsigned SetSlotTime(float delay);
    virtual I_lin_db_schedt_slot* GetNext();
    virtual const I_lin_db_schedt_slot* GetNext() const;
    virtual unsigned SetNext(I_lin_db_schedt_slot* slot);
    virtual unsigned GetConflicts() const;

protected:
    V_lin_db_schedt_slot* mSlot;

private:
    // Appends the library's own slots through their implementations.
    friend class V_lin_db_sched_t;
};

class I_lin_db_slot_uncframe : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_uncframe(V_lin_db_slot_uncframe* slot);
    virtual I_lin_db_uncond_frame_t* GetUncFrame();
    virtual const I_lin_db_uncond_frame_t* GetUncFrame() const;
    virtual unsigned SetUncFrame(I_lin_db_uncond_frame_t* frame);
};

class I_lin_db_slot_diagnostic : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_diagnostic(V_lin_db_slot_diagnostic* slot);
    virtual I_lin_db_uncond_frame_t* GetDiagFrame();
    virtual const I_lin_db_uncond_frame_t* GetDiagFrame() const;
    virtual unsigned SetDiagFrame(I_lin_db_uncond_frame_t* frame);
};

class I_lin_db_slot_eventtriggered : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_eventtriggered(V_lin_db_slot_eventtriggered* slot);
    virtual I_lin_db_event_triggered_frames* GetEventTriggeredFrame();
    virtual const I_lin_db_event_triggered_frames* GetEventTriggeredFrame() const;
    virtual unsigned SetEventTriggeredFrame(I_lin_db_event_triggered_frames* frame);
};

class I_lin_db_slot_sporadic : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_sporadic(V_lin_db_slot_sporadic* slot);
    virtual I_lin_db_sporadic_frames* GetSporadicFrame();
    virtual const I_lin_db_sporadic_frames* GetSporadicFrame() const;
    virtual unsigned SetSporadicFrame(I_lin_db_sporadic_frames* frame);
};

/// AssignFrameId and UnassignFrameId.
class I_lin_db_slot_unassignassign : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_unassignassign(V_lin_db_slot_unassignassign* slot);
    virtual I_lin_db_frame* GetFrame();
    virtual const I_lin_db_frame* GetFrame() const;
    virtual unsigned SetFrame(I_lin_db_frame* frame);
    virtual I_lin_db_sym_t* GetNode();
    virtual const I_lin_db_sym_t* GetNode() const;
    virtual unsigned SetNode(I_lin_db_sym_t* node);
};

/// AssignNAD, with explicit values or for a node (then the values are the node's).
class I_lin_db_slot_assign_nad : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_assign_nad(V_lin_db_slot_assign_nad* slot);
    /// The node's initial NAD (127 when it has none), or the stored value.
    virtual int GetOldNAD() const;
    /// Stores; kWrongOldNADRange outside 1..126.
    virtual unsigned SetOldNAD(int nad);
    virtual int GetNewNAD() const;
    virtual unsigned SetNewNAD(int nad);
    /// The node's function identifier (0xFFFF when undefined), or the stored value.
    virtual int GetFunctionID() const;
    virtual unsigned SetFunctionID(int id);
    /// The node's supplier identifier (0x7FFF when undefined), or the stored value.
    virtual int GetSupplierID() const;
    virtual unsigned SetSupplierID(int id);
    virtual VAssignNADType GetAssignNADType() const;
    virtual I_lin_db_sym_t* GetNode() const;
    virtual unsigned SetNode(I_lin_db_sym_t* node);
};

class I_lin_db_slot_freeformat : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_freeformat(V_lin_db_slot_freeformat* slot);
    /// The byte; kInvalidParameter (as an int) for an index outside 0..7.
    virtual int GetFreeFormatData(int index) const;
    /// Stores (growing the data, new places holding the value); kFreeFormatOutOfRange outside
    /// 0..255; kInvalidParameter for an index outside 0..7.
    virtual unsigned SetFreeFormatData(int index, int value);
};

class I_lin_db_slot_AssignFrameIdRange : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_AssignFrameIdRange(V_lin_db_slot_AssignFrameIdRange* slot);
    virtual I_lin_db_sym_t* GetNode() const;
    virtual unsigned SetNode(I_lin_db_sym_t* node);
    virtual int GetFrameIndex() const;
    /// Stores; kAssignIDRange_WrongIndexSize unless the node has a configurable frame there.
    virtual unsigned SetFrameIndex(int index);
    /// The stored PID at index, else the PID of the node's configurable frame at start index plus
    /// index (255 when there is none).
    virtual LINReturnValue GetPID(unsigned char& pid, unsigned index) const;
    /// Stores the PID at index 0..3 (earlier places filled with 0); kInvalidParameter above 3.
    virtual unsigned SetPID(unsigned char pid, unsigned index);
};

class I_lin_db_slot_SaveConfiguration : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_SaveConfiguration(V_lin_db_slot_SaveConfiguration* slot);
    virtual I_lin_db_sym_t* GetNode() const;
    virtual unsigned SetNode(I_lin_db_sym_t* node);
};

class I_lin_db_slot_ConditionalChangeNAD : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_ConditionalChangeNAD(V_lin_db_slot_ConditionalChangeNAD* slot);
    virtual int GetNAD() const;
    /// Stores; kWrongOldNADRange outside 1..126.
    virtual unsigned SetNAD(int nad);
    virtual int GetID() const;
    virtual unsigned SetID(int id);
    virtual int GetByteIndex() const;
    virtual unsigned SetByteIndex(int index);
    virtual unsigned char GetMask() const;
    virtual unsigned SetMask(unsigned char mask);
    virtual unsigned char GetInvert() const;
    virtual unsigned SetInvert(unsigned char invert);
    virtual int GetNewNAD() const;
    /// Stores; kWrongNewNADRange outside 1..126.
    virtual unsigned SetNewNAD(int nad);
};

class I_lin_db_slot_DataDump : public I_lin_db_schedt_slot
{
public:
    explicit I_lin_db_slot_DataDump(V_lin_db_slot_DataDump* slot);
    virtual I_lin_db_sym_t* GetNode() const;
    virtual unsigned SetNode(I_lin_db_sym_t* node);
    /// 255 for an index not below the count.
    virtual int GetDataDumpByte(unsigned index) const;
    /// kInvalidParameter for an index not below the count.
    virtual unsigned SetDataDumpByte(int value, unsigned index);
};

#pragma GCC visibility pop
