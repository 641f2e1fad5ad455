// Exported interfaces of LIN signals, their subscribers, signal encoding types and signal groups.
// A signal is a signal record (sigblk) and a subscriber a receiver entry (rxblk), so the CAN side
// sees the signals placed in frames as ordinary signals.
#pragma once

#include "zorov/core/records.h"
#include "zorov/lin/item_interfaces.h"

#include <cstdint>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A LIN signal: size, start bit in its frame, scaling, initial value, publisher and subscribers.
class I_lin_db_sig_t_ext : public sigblk, public I_lin_db_item
{
public:
    I_lin_db_sig_t_ext();
    /// Copies the signal record as it stands (texts and lists are then shared).
    I_lin_db_sig_t_ext(const I_lin_db_sig_t_ext& other);
    I_lin_db_sig_t_ext& operator=(const I_lin_db_sig_t_ext& other);
    ~I_lin_db_sig_t_ext() override;

    virtual bool IsByteArray() const = 0;
    virtual int GetInitValueCount() const = 0;
    virtual unsigned SetByteArray(bool byteArray) = 0;
    /// The init byte at index; 0 when index is not below the count.
    virtual int GetInitValueByte(int index) const = 0;
    /// Overwrites the byte, or grows the bytes to index + 1, the new ones all set to value.
    virtual unsigned SetInitValueByte(int index, int value) = 0;
    /// Low 32 bits of the init value.
    virtual int GetInitValue() const = 0;
    virtual unsigned SetInitValue(int value) = 0;
    virtual I_lin_db_signal_encoding_type* GetEncodingType() = 0;
    virtual const I_lin_db_signal_encoding_type* GetEncodingType() const = 0;
    virtual unsigned SetEncodingType(I_lin_db_signal_encoding_type* type) = 0;
    virtual I_lin_db_sym_t* GetPublisher() = 0;
    virtual const I_lin_db_sym_t* GetPublisher() const = 0;
    virtual unsigned SetPublisher(I_lin_db_sym_t* node) = 0;
    virtual const char* GetName() const = 0;
    virtual unsigned SetName(const char* name) = 0;
    /// Bits.
    virtual int GetSize() const = 0;
    /// Outside 0..65535: kWrongScalarSignalSize and nothing changes.
    virtual unsigned SetSize(int bits) = 0;
    virtual int GetStartBit() const = 0;
    /// Ignored outside 0..65535.
    virtual unsigned SetStartBit(int bit) = 0;
    virtual I_lin_db_sig_subscriber* GetSubscribers() = 0;
    virtual const I_lin_db_sig_subscriber* GetSubscribers() const = 0;
    /// Takes the subscriber; position 0 appends.
    virtual unsigned InsertSubscriber(I_lin_db_sig_subscriber* subscriber, int position) = 0;
    /// Scaling, range and unit from the physical range that holds the init value (else the first).
    virtual unsigned ApplyPhysicalEncoding(I_lin_db_encoding_type_comdval* first) = 0;
    /// The signal after this one in the frame that holds this object.
    virtual I_lin_db_sig_t_ext* GetNextInFrame() = 0;
    virtual const I_lin_db_sig_t_ext* GetNextInFrame() const = 0;
    virtual unsigned SetNextInFrame(I_lin_db_sig_t_ext* signal) = 0;
    /// The signal after this one in the database's signal list.
    virtual I_lin_db_sig_t_ext* GetNext() = 0;
    virtual const I_lin_db_sig_t_ext* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_sig_t_ext* signal) = 0;
    /// A new subscriber for the node; null for a null node or one that already subscribes.
    virtual I_lin_db_sig_subscriber* AddSubscriber(I_lin_db_sym_t* node, int position) = 0;
    /// Unlinks the subscriber; the caller owns it afterwards.
    virtual I_lin_db_sig_subscriber* RemoveSubscriber(I_lin_db_sig_subscriber* subscriber) = 0;
    virtual unsigned GetConflicts() const = 0;
    virtual std::int64_t GetInitValue64() const = 0;
};

/// A subscribing node of a signal: one receiver entry of the signal record.
class I_lin_db_sig_subscriber : public rxblk
{
public:
    I_lin_db_sig_subscriber();
    I_lin_db_sig_subscriber(const I_lin_db_sig_subscriber& other);
    I_lin_db_sig_subscriber& operator=(const I_lin_db_sig_subscriber& other);
    virtual ~I_lin_db_sig_subscriber();

    virtual I_lin_db_sym_t* GetNode() = 0;
    virtual const I_lin_db_sym_t* GetNode() const = 0;
    virtual unsigned SetNode(I_lin_db_sym_t* node) = 0;
    virtual I_lin_db_sig_subscriber* GetNext() = 0;
    virtual const I_lin_db_sig_subscriber* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_sig_subscriber* subscriber) = 0;
};

/// A named, ordered list of encoding values. Its logical values are mirrored in a value table of
/// the database, so that the CAN side shows them as value descriptions.
class I_lin_db_signal_encoding_type : public I_lin_db_item
{
public:
    I_lin_db_signal_encoding_type();
    I_lin_db_signal_encoding_type(const I_lin_db_signal_encoding_type& other);
    I_lin_db_signal_encoding_type& operator=(const I_lin_db_signal_encoding_type& other);
    ~I_lin_db_signal_encoding_type() override;

    virtual const char* GetName() const = 0;
    virtual unsigned SetName(const char* name) = 0;
    virtual I_lin_db_signal_encoding_type* GetNext() = 0;
    virtual const I_lin_db_signal_encoding_type* GetNext() const = 0;
    virtual I_lin_db_encoding_type_comdval* GetValues() = 0;
    virtual const I_lin_db_encoding_type_comdval* GetValues() const = 0;
    /// Takes the value (which must not be null); position 0 appends.
    virtual unsigned InsertValue(I_lin_db_encoding_type_comdval* value, int position) = 0;
    virtual unsigned SetNext(I_lin_db_signal_encoding_type* type) = 0;
    /// Appends a new value of the kind (the position is not used) and returns it.
    virtual I_lin_db_encoding_type_comdval* AddValue(int kind, int position) = 0;
    /// Unlinks the value; the caller owns it afterwards.
    virtual I_lin_db_encoding_type_comdval* RemoveValue(I_lin_db_encoding_type_comdval* value) = 0;
};

/// One value of an encoding type: kind 0 physical range, 1 logical value, 2 ASCII, 3 BCD.
class I_lin_db_encoding_type_comdval
{
public:
    I_lin_db_encoding_type_comdval();
    I_lin_db_encoding_type_comdval(const I_lin_db_encoding_type_comdval& other);
    I_lin_db_encoding_type_comdval& operator=(const I_lin_db_encoding_type_comdval& other);
    virtual ~I_lin_db_encoding_type_comdval();

    virtual int GetKind() const = 0;
    virtual int GetLogicalValue() const = 0;
    virtual unsigned SetLogicalValue(int value) = 0;
    /// Low 32 bits of the raw minimum.
    virtual int GetMinValue() const = 0;
    virtual unsigned SetMinValue(int value) = 0;
    virtual int GetMaxValue() const = 0;
    virtual unsigned SetMaxValue(int value) = 0;
    virtual double GetFactor() const = 0;
    virtual unsigned SetFactor(double factor) = 0;
    virtual double GetOffset() const = 0;
    virtual unsigned SetOffset(double offset) = 0;
    /// Unit of a physical range, text of a logical value.
    virtual const char* GetText() const = 0;
    virtual unsigned SetText(const char* text) = 0;
    virtual I_lin_db_encoding_type_comdval* GetNext() = 0;
    virtual const I_lin_db_encoding_type_comdval* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_encoding_type_comdval* value) = 0;
    virtual unsigned GetConflicts() const = 0;
};

/// A signal group: size and member signals with their offsets in the group.
class I_lin_db_signal_group : public siggroupblk
{
public:
    I_lin_db_signal_group();
    I_lin_db_signal_group(const I_lin_db_signal_group& other);
    I_lin_db_signal_group& operator=(const I_lin_db_signal_group& other);
    virtual ~I_lin_db_signal_group();

    /// The whole name (the record holds at most 32 characters of it).
    virtual const char* GetName() const = 0;
    virtual unsigned SetName(const char* name) = 0;
    virtual int GetGroupSize() const = 0;
    virtual unsigned SetGroupSize(int bits) = 0;
    /// -1 when the signal has no offset; 0 for null.
    virtual int GetSignalOffset(I_lin_db_sig_t_ext* signal) const = 0;
    virtual unsigned SetSignalOffset(I_lin_db_sig_t_ext* signal, int offset) = 0;
    virtual I_lin_db_signal_group_signals* GetSignals() = 0;
    virtual const I_lin_db_signal_group_signals* GetSignals() const = 0;
    virtual unsigned InsertSignal(I_lin_db_signal_group_signals* entry, int position) = 0;
    virtual I_lin_db_signal_group* GetNext() = 0;
    virtual const I_lin_db_signal_group* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_signal_group* group) = 0;
    /// Appends a new member for the signal (the position is not used); null for a null signal.
    virtual I_lin_db_signal_group_signals* AddSignal(I_lin_db_sig_t_ext* signal, int position) = 0;
    virtual I_lin_db_signal_group_signals* RemoveSignal(I_lin_db_signal_group_signals* entry) = 0;
    /// Always 0: groups are checked by the consistency checker.
    virtual unsigned GetConflicts() const = 0;
};

/// A member of a signal group: one member record of the group record.
class I_lin_db_signal_group_signals : public siglistblk
{
public:
    I_lin_db_signal_group_signals();
    I_lin_db_signal_group_signals(const I_lin_db_signal_group_signals& other);
    I_lin_db_signal_group_signals& operator=(const I_lin_db_signal_group_signals& other);
    virtual ~I_lin_db_signal_group_signals();

    virtual I_lin_db_sig_t_ext* GetSignal() = 0;
    virtual const I_lin_db_sig_t_ext* GetSignal() const = 0;
    virtual unsigned SetSignal(I_lin_db_sig_t_ext* signal) = 0;
    virtual I_lin_db_signal_group_signals* GetNext() = 0;
    virtual const I_lin_db_signal_group_signals* GetNext() const = 0;
    virtual unsigned SetNext(I_lin_db_signal_group_signals* entry) = 0;
};

#pragma GCC visibility pop
