// Exported interfaces of unconditional, sporadic and event-triggered frames, associated-frame
// entries and dynamic frame relations. An unconditional frame is a message record (msgblk) of the
// database's message list, and the signals placed in it are the records of its signal list.
#pragma once

#include "zorov/core/records.h"
#include "zorov/lin/item_interfaces.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A frame with a fixed identifier, size, publisher and signals.
class I_lin_db_uncond_frame_t : public I_lin_db_frame, public msgblk
{
public:
    I_lin_db_uncond_frame_t();
    /// Copies the message record as it stands (texts and lists are then shared).
    I_lin_db_uncond_frame_t(const I_lin_db_uncond_frame_t& other);
    I_lin_db_uncond_frame_t& operator=(const I_lin_db_uncond_frame_t& other);
    ~I_lin_db_uncond_frame_t() override;

    virtual I_lin_db_sym_t* GetPublisher() = 0;
    virtual const I_lin_db_sym_t* GetPublisher() const = 0;
    virtual unsigned SetPublisher(I_lin_db_sym_t* node) = 0;
    /// Start bit of the first signal of that name in the frame; -1 when there is none.
    virtual int GetSignalOffset(const char* name) const = 0;
    /// Moves the first signal of that name; reports overlapping signals and byte boundaries.
    virtual unsigned SetSignalOffset(const char* name, int offset) = 0;
    virtual I_lin_db_sig_t_ext* GetSignals() = 0;
    virtual const I_lin_db_sig_t_ext* GetSignals() const = 0;
    /// Links the signal's own record into the frame's signal list; position 0 appends.
    virtual unsigned InsertSignalRecord(I_lin_db_sig_t_ext* signal, int position) = 0;
    virtual I_lin_db_uncond_frame_t* GetNext() = 0;
    virtual const I_lin_db_uncond_frame_t* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_uncond_frame_t* frame) = 0;
    /// Places the signal in the frame; a signal already in another frame gets a copy here.
    virtual unsigned AddSignal(I_lin_db_sig_t_ext* signal, int position) = 0;
    /// Takes the signal out of the frame; null does nothing.
    virtual void RemoveSignal(I_lin_db_sig_t_ext* signal) = 0;
    /// 1 and the value when stored, else 0 and 0.
    virtual int GetOptionalValue1(int* value) const = 0;
    virtual unsigned SetOptionalValue1(int value) = 0;
    virtual int GetOptionalValue2(int* value) const = 0;
    virtual unsigned SetOptionalValue2(int value) = 0;
};

/// An unconditional frame named by a sporadic or event-triggered frame.
class I_lin_db_associated_frame
{
public:
    I_lin_db_associated_frame();
    I_lin_db_associated_frame(const I_lin_db_associated_frame& other);
    I_lin_db_associated_frame& operator=(const I_lin_db_associated_frame& other);
    virtual ~I_lin_db_associated_frame();

    virtual I_lin_db_associated_frame* GetNext() = 0;
    virtual const I_lin_db_associated_frame* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_associated_frame* entry) = 0;
    virtual I_lin_db_uncond_frame_t* GetFrame() = 0;
    virtual const I_lin_db_uncond_frame_t* GetFrame() const = 0;
    virtual unsigned SetFrame(I_lin_db_uncond_frame_t* frame) = 0;
};

/// A frame sent in a slot only when one of its associated unconditional frames has new data. Its
/// size is the largest associated frame size it has seen (-1 without any).
class I_lin_db_sporadic_frames : public I_lin_db_frame
{
public:
    I_lin_db_sporadic_frames();
    I_lin_db_sporadic_frames(const I_lin_db_sporadic_frames& other);
    I_lin_db_sporadic_frames& operator=(const I_lin_db_sporadic_frames& other);
    ~I_lin_db_sporadic_frames() override;

    virtual I_lin_db_associated_frame* GetAssociatedFrames() = 0;
    virtual const I_lin_db_associated_frame* GetAssociatedFrames() const = 0;
    /// Takes the entry; position 0 appends. Null: kInvalidParameter.
    virtual unsigned InsertAssociatedFrame(I_lin_db_associated_frame* entry, int position) = 0;
    virtual I_lin_db_sporadic_frames* GetNext() = 0;
    virtual const I_lin_db_sporadic_frames* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_sporadic_frames* frame) = 0;
    /// Appends a new entry for the frame (the position is not used) and returns it; null for a null
    /// frame (recorded as kInvalidObject on the database).
    virtual I_lin_db_associated_frame* AddAssociatedFrame(I_lin_db_uncond_frame_t* frame, int position) = 0;
    /// Unlinks and deletes the entry; null does nothing.
    virtual void RemoveAssociatedFrame(I_lin_db_associated_frame* entry) = 0;
};

/// A frame with an identifier of its own that slaves answer with one of its associated frames. It
/// is a message record (msgblk) of the database's message list.
class I_lin_db_event_triggered_frames : public I_lin_db_frame, public msgblk
{
public:
    I_lin_db_event_triggered_frames();
    /// Copies the message record as it stands (texts and lists are then shared).
    I_lin_db_event_triggered_frames(const I_lin_db_event_triggered_frames& other);
    I_lin_db_event_triggered_frames& operator=(const I_lin_db_event_triggered_frames& other);
    ~I_lin_db_event_triggered_frames() override;

    virtual I_lin_db_associated_frame* GetAssociatedFrames() = 0;
    virtual const I_lin_db_associated_frame* GetAssociatedFrames() const = 0;
    /// Takes the entry; position 0 appends. Null: kInvalidParameter. Reports associated frames of
    /// one slave or of different lengths.
    virtual unsigned InsertAssociatedFrame(I_lin_db_associated_frame* entry, int position) = 0;
    virtual I_lin_db_event_triggered_frames* GetNext() = 0;
    virtual const I_lin_db_event_triggered_frames* GetNext() const = 0;
    /// Also puts the frame's record on the database's message list.
    virtual unsigned SetNext(I_lin_db_event_triggered_frames* frame) = 0;
    /// As for sporadic frames.
    virtual I_lin_db_associated_frame* AddAssociatedFrame(I_lin_db_uncond_frame_t* frame, int position) = 0;
    virtual void RemoveAssociatedFrame(I_lin_db_associated_frame* entry) = 0;
    /// The schedule table that resolves collisions, or null; not owned.
    virtual I_lin_db_sched_t* GetCollisionResolvingTable() const = 0;
    virtual unsigned SetCollisionResolvingTable(I_lin_db_sched_t* table) = 0;
};

/// One node that lists a dynamic frame among its configurable frames.
class I_lin_db_dynamic_frame_relations
{
public:
    I_lin_db_dynamic_frame_relations();
    I_lin_db_dynamic_frame_relations(const I_lin_db_dynamic_frame_relations& other);
    I_lin_db_dynamic_frame_relations& operator=(const I_lin_db_dynamic_frame_relations& other);
    virtual ~I_lin_db_dynamic_frame_relations();

    virtual int GetNAD() const = 0;
    virtual int GetSupplierID() const = 0;
    virtual int GetMessageID() const = 0;
    virtual const I_lin_db_dynamic_frame_relations* GetNext() const = 0;
};

#pragma GCC visibility pop
