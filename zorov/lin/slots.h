// The implementations of schedule table slots, one class per slot kind. The slot objects of the
// exported interface hold and forward to them.
#pragma once

#include "zorov/lin/internal/heap_object.h"
#include "zorov/lin/schedule_interfaces.h"

#include <utility>
#include <vector>

class LINdbDatabase;

/// What every slot kind has: its kind, delay (ms), the next slot of its table and its database.
class V_lin_db_schedt_slot
{
public:
    enum Kind {
        kFrame = 0,
        kDiagnostic = 1,
        kEventTriggered = 2,
        kSporadic = 3,
        kAssignFrameId = 4,
        kUnassignFrameId = 5,
        kAssignNAD = 6,
        kFreeFormat = 7,
        kAssignFrameIdRange = 8,
        kSaveConfiguration = 9,
        kDataDump = 10,
        kConditionalChangeNAD = 11,
    };

    V_lin_db_schedt_slot(int kind, float delay, LINdbDatabase* database);
    V_lin_db_schedt_slot(const V_lin_db_schedt_slot&) = delete;
    V_lin_db_schedt_slot& operator=(const V_lin_db_schedt_slot&) = delete;
    virtual ~V_lin_db_schedt_slot();

    /// The OR of the slot kind's conflict codes.
    virtual unsigned GetConflicts() const;

    int Kind() const { return mKind; }
    float Delay() const { return mDelay; }
    void SetDelay(float delay) { mDelay = delay; }
    I_lin_db_schedt_slot* Next() const { return mNext; }
    void SetNext(I_lin_db_schedt_slot* slot) { mNext = slot; }
    LINdbDatabase* Database() const { return mDatabase; }
    /// The frame a frame slot sends, null for other kinds and for a slot without frame.
    virtual const I_lin_db_frame* SentFrame() const { return nullptr; }

protected:
    /// kDelayNotTimeBaseMultiple when the master's time base does not divide the delay.
    unsigned delayConflicts() const;
    /// kTooShortSlotDelay when the database has global data and a master, and the slot's frame does
    /// not fit into the delay.
    unsigned transmitConflicts() const;
    /// The global protocol version, null without global data.
    const char* globalProtocol() const;

private:
    int mKind;
    float mDelay;
    I_lin_db_schedt_slot* mNext = nullptr;
    LINdbDatabase* mDatabase;
};

/// Slots that send an unconditional, diagnostic, event-triggered or sporadic frame.
template <class Frame, int kind> class V_lin_db_frame_slot : public V_lin_db_schedt_slot
{
public:
    V_lin_db_frame_slot(float delay, Frame* frame, LINdbDatabase* database)
        : V_lin_db_schedt_slot(kind, delay, database)
        , mFrame(frame)
    {
    }
    unsigned GetConflicts() const override;
    const I_lin_db_frame* SentFrame() const override { return mFrame; }
    Frame* GetFrame() const { return mFrame; }
    /// Null: kInvalidParameter.
    unsigned SetFrame(Frame* frame);

private:
    Frame* mFrame;
};

class V_lin_db_slot_uncframe : public V_lin_db_frame_slot<I_lin_db_uncond_frame_t, 0>
{
public:
    using V_lin_db_frame_slot::V_lin_db_frame_slot;
};
class V_lin_db_slot_diagnostic : public V_lin_db_frame_slot<I_lin_db_uncond_frame_t, 1>
{
public:
    using V_lin_db_frame_slot::V_lin_db_frame_slot;
};
class V_lin_db_slot_eventtriggered : public V_lin_db_frame_slot<I_lin_db_event_triggered_frames, 2>
{
public:
    using V_lin_db_frame_slot::V_lin_db_frame_slot;
};
class V_lin_db_slot_sporadic : public V_lin_db_frame_slot<I_lin_db_sporadic_frames, 3>
{
public:
    using V_lin_db_frame_slot::V_lin_db_frame_slot;
};

/// AssignFrameId (assign) or UnassignFrameId of a node's frame.
class V_lin_db_slot_unassignassign : public V_lin_db_schedt_slot
{
public:
    /// Node and frame may be null (the import sets them afterwards).
    V_lin_db_slot_unassignassign(
        bool assign, float delay, I_lin_db_sym_t* node, I_lin_db_frame* frame, LINdbDatabase* database);
    unsigned GetConflicts() const override;
    I_lin_db_frame* GetFrame() const { return mFrame; }
    unsigned SetFrame(I_lin_db_frame* frame);
    I_lin_db_sym_t* GetNode() const { return mNode; }
    unsigned SetNode(I_lin_db_sym_t* node);

private:
    I_lin_db_sym_t* mNode;
    I_lin_db_frame* mFrame;
};

class V_lin_db_slot_assign_nad : public V_lin_db_schedt_slot
{
public:
    /// Explicit values, no node.
    V_lin_db_slot_assign_nad(
        float delay, int oldNAD, int newNAD, int supplierID, int functionID, LINdbDatabase* database);
    /// The node's values; the stored ones are -1.
    V_lin_db_slot_assign_nad(float delay, I_lin_db_sym_t* node, LINdbDatabase* database);
    unsigned GetConflicts() const override;
    int GetOldNAD() const;
    unsigned SetOldNAD(int nad);
    int GetNewNAD() const;
    unsigned SetNewNAD(int nad);
    int GetFunctionID() const;
    unsigned SetFunctionID(int id);
    int GetSupplierID() const;
    unsigned SetSupplierID(int id);
    VAssignNADType GetAssignNADType() const { return mNode ? kAssignNADForNode : kAssignNADWithValues; }
    I_lin_db_sym_t* GetNode() const { return mNode; }
    unsigned SetNode(I_lin_db_sym_t* node);
    /// The values as stored, whatever the node says.
    int StoredOldNAD() const { return mOldNAD; }
    int StoredNewNAD() const { return mNewNAD; }
    int StoredSupplierID() const { return mSupplierID; }
    int StoredFunctionID() const { return mFunctionID; }

private:
    int mOldNAD;
    int mNewNAD;
    int mSupplierID;
    int mFunctionID;
    I_lin_db_sym_t* mNode = nullptr;
};

class V_lin_db_slot_freeformat : public V_lin_db_schedt_slot
{
public:
    V_lin_db_slot_freeformat(float delay, const int (&data)[8], LINdbDatabase* database);
    unsigned GetConflicts() const override;
    int GetFreeFormatData(int index) const;
    unsigned SetFreeFormatData(int index, int value);

private:
    std::vector<int> mData;
};

class V_lin_db_slot_AssignFrameIdRange : public V_lin_db_schedt_slot
{
public:
    /// No PIDs stored yet; the node may be null.
    V_lin_db_slot_AssignFrameIdRange(
        float delay, I_lin_db_sym_t* node, int startIndex, LINdbDatabase* database);
    unsigned GetConflicts() const override;
    I_lin_db_sym_t* GetNode() const { return mNode; }
    unsigned SetNode(I_lin_db_sym_t* node);
    int GetFrameIndex() const { return mStartIndex; }
    unsigned SetFrameIndex(int index);
    LINReturnValue GetPID(unsigned char& pid, unsigned index) const;
    unsigned SetPID(unsigned char pid, unsigned index);
    /// Appends a PID (the import and the table's creating operation; at most four are kept).
    void AppendPID(unsigned char pid);
    const std::vector<unsigned char>& PIDs() const { return mPIDs; }

private:
    unsigned pidConflicts() const;

    I_lin_db_sym_t* mNode;
    int mStartIndex;
    std::vector<unsigned char> mPIDs;
};

class V_lin_db_slot_SaveConfiguration : public V_lin_db_schedt_slot
{
public:
    V_lin_db_slot_SaveConfiguration(float delay, I_lin_db_sym_t* node, LINdbDatabase* database);
    unsigned GetConflicts() const override;
    virtual I_lin_db_sym_t* GetNode() const { return mNode; }
    virtual unsigned SetNode(I_lin_db_sym_t* node);

private:
    I_lin_db_sym_t* mNode;
};

class V_lin_db_slot_ConditionalChangeNAD : public V_lin_db_schedt_slot
{
public:
    /// NAD and new NAD 127, the rest 0.
    V_lin_db_slot_ConditionalChangeNAD(float delay, LINdbDatabase* database);
    V_lin_db_slot_ConditionalChangeNAD(float delay, int nad, int id, int byteIndex, unsigned char mask,
        unsigned char invert, int newNAD, LINdbDatabase* database);
    unsigned GetConflicts() const override;
    virtual int GetNAD() const { return mNAD; }
    virtual unsigned SetNAD(int nad);
    virtual int GetID() const { return mID; }
    virtual unsigned SetID(int id);
    virtual int GetByteIndex() const { return mByteIndex; }
    virtual unsigned SetByteIndex(int index);
    virtual unsigned char GetMask() const { return mMask; }
    virtual unsigned SetMask(unsigned char mask);
    virtual unsigned char GetInvert() const { return mInvert; }
    virtual unsigned SetInvert(unsigned char invert);
    virtual int GetNewNAD() const { return mNewNAD; }
    virtual unsigned SetNewNAD(int nad);

private:
    int mNAD = 127;
    int mID = 0;
    int mByteIndex = 0;
    unsigned char mMask = 0;
    unsigned char mInvert = 0;
    int mNewNAD = 127;
};

class V_lin_db_slot_DataDump : public V_lin_db_schedt_slot
{
public:
    /// The values are kept as given.
    V_lin_db_slot_DataDump(float delay, I_lin_db_sym_t* node, const int (&data)[5], LINdbDatabase* database);
    unsigned GetConflicts() const override;
    virtual I_lin_db_sym_t* GetNode() const { return mNode; }
    virtual unsigned SetNode(I_lin_db_sym_t* node);
    virtual int GetDataDumpByte(unsigned index) const;
    virtual unsigned SetDataDumpByte(int value, unsigned index);

private:
    I_lin_db_sym_t* mNode;
    std::vector<int> mData;
};

/// A slot object with its implementation in the same allocation: deleting the object ends both.
template <class Interface, class Implementation> class VHeldSlot final : public Interface
{
public:
    template <class... Args>
    explicit VHeldSlot(Args&&... args)
        : Interface(&mImplementation)
        , mImplementation(std::forward<Args>(args)...)
    {
    }
    // The implementation is a member: the base deletes only one of its own.
    ~VHeldSlot() override { this->mSlot = nullptr; }
    static void* operator new(std::size_t size) { return zorov_lin::heapObjectBlock(size); }
    static void operator delete(void* block) noexcept { sig_db_mfree(block); }
    Implementation& implementation() { return mImplementation; }

private:
    Implementation mImplementation;
};

/// A new slot object of the interface, holding an implementation made of args.
template <class Interface, class Implementation, class... Args> Interface* makeSlot(Args&&... args)
{
    return new VHeldSlot<Interface, Implementation>(std::forward<Args>(args)...);
}
