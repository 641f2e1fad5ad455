// LIN signals, their subscribers, and the registry of the objects of signals placed in more than
// one frame.
#pragma once

#include "zorov/lin/internal/comment.h"
#include "zorov/lin/internal/heap_object.h"
#include "zorov/lin/list_operations.h"
#include "zorov/lin/signal_interfaces.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class LINdbDatabase;
class V_lin_db_sig_t_ext;

/// A signal placed in several frames has one object per frame; the objects are kept equal by
/// copying every change to the others. The registry also owns those further objects (the copies).
class VFrameSignalDirector
{
public:
    VFrameSignalDirector() = default;
    VFrameSignalDirector(const VFrameSignalDirector&) = delete;
    VFrameSignalDirector& operator=(const VFrameSignalDirector&) = delete;
    ~VFrameSignalDirector();

    /// Appends the object to the list of its name.
    void Register(V_lin_db_sig_t_ext* signal);
    /// Takes the object out of its name's list; when one object is left, the signal is no longer
    /// shared.
    void Unregister(V_lin_db_sig_t_ext* signal);
    void Rename(const char* oldName, const char* newName);
    /// Copies the object's state to every other object of its name.
    void Synchronize(const V_lin_db_sig_t_ext& source);
    /// Drops every mention of an object that is about to be destroyed elsewhere.
    void Forget(const V_lin_db_sig_t_ext* signal);
    /// Deletes every copy. Touches no other object, so the signal list may be gone already.
    void Clear();
    /// The objects registered under the name.
    std::vector<V_lin_db_sig_t_ext*> Objects(const char* name) const;

private:
    std::map<std::string, std::vector<V_lin_db_sig_t_ext*>, std::less<>> mCopies;
    std::vector<V_lin_db_sig_t_ext*> mRetired;
    /// The copies, registered or retired, deleted by Clear.
    std::vector<V_lin_db_sig_t_ext*> mOwned;
};

class V_lin_db_sig_t_ext : public zorov_lin::Commented<I_lin_db_sig_t_ext>,
                           protected VListOperations<rxblk, I_lin_db_sig_subscriber>
{
public:
    /// A scalar of size 0; the name is copied ("" for null).
    V_lin_db_sig_t_ext(const char* name, LINdbDatabase* database);
    /// The import's form; a size not above 0 gives 0.
    V_lin_db_sig_t_ext(const char* name, int size, std::int64_t initValue, LINdbDatabase* database);
    /// A further object of the same signal: the source's record and LIN values, start bit and frame,
    /// sharing its subscribers; not in any frame's list yet and with an empty comment.
    V_lin_db_sig_t_ext(const V_lin_db_sig_t_ext& other);
    V_lin_db_sig_t_ext& operator=(const V_lin_db_sig_t_ext&) = delete;
    /// The last object of a signal frees the subscribers and the other record parts the objects
    /// share; every object frees its own name and record comment.
    ~V_lin_db_sig_t_ext() override;

    bool IsByteArray() const override { return mByteArray; }
    int GetInitValueCount() const override { return static_cast<int>(mInitBytes.size()); }
    unsigned SetByteArray(bool byteArray) override;
    int GetInitValueByte(int index) const override;
    unsigned SetInitValueByte(int index, int value) override;
    int GetInitValue() const override { return static_cast<int>(static_cast<std::uint32_t>(mInitValue)); }
    unsigned SetInitValue(int value) override;
    I_lin_db_signal_encoding_type* GetEncodingType() override { return mEncodingType; }
    const I_lin_db_signal_encoding_type* GetEncodingType() const override { return mEncodingType; }
    unsigned SetEncodingType(I_lin_db_signal_encoding_type* type) override;
    I_lin_db_sym_t* GetPublisher() override { return mPublisher; }
    const I_lin_db_sym_t* GetPublisher() const override { return mPublisher; }
    unsigned SetPublisher(I_lin_db_sym_t* node) override;
    const char* GetName() const override { return name && *name ? name : nullptr; }
    unsigned SetName(const char* newName) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    int GetSize() const override { return length; }
    unsigned SetSize(int bits) override;
    int GetStartBit() const override { return start_bit; }
    unsigned SetStartBit(int bit) override;
    I_lin_db_sig_subscriber* GetSubscribers() override;
    const I_lin_db_sig_subscriber* GetSubscribers() const override;
    unsigned InsertSubscriber(I_lin_db_sig_subscriber* subscriber, int position) override;
    unsigned ApplyPhysicalEncoding(I_lin_db_encoding_type_comdval* first) override;
    I_lin_db_sig_t_ext* GetNextInFrame() override;
    const I_lin_db_sig_t_ext* GetNextInFrame() const override;
    unsigned SetNextInFrame(I_lin_db_sig_t_ext* signal) override;
    I_lin_db_sig_t_ext* GetNext() override { return mNext; }
    const I_lin_db_sig_t_ext* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_sig_t_ext* signal) override;
    I_lin_db_sig_subscriber* AddSubscriber(I_lin_db_sym_t* node, int position) override;
    I_lin_db_sig_subscriber* RemoveSubscriber(I_lin_db_sig_subscriber* subscriber) override;
    unsigned GetConflicts() const override;
    std::int64_t GetInitValue64() const override { return mInitValue; }

    /// Gives the physical ranges of the encoding type bounds that cover 0 to 2^size - 1 without
    /// gaps (only with several physical ranges, flag bit 3).
    void SetPhysicalRangesContiguous();
    /// One signal type record per physical range, at the head of the record's chain.
    void BuildSignalTypes();

    bool IsShared() const { return mShared; }
    bool IsFirstPlacement() const { return mFirstPlacement; }
    void SetShared(bool shared) { mShared = shared; }
    void SetFirstPlacement(bool first) { mFirstPlacement = first; }
    /// Whether both objects belong to the same signal.
    bool IsSameSignal(const V_lin_db_sig_t_ext& other) const { return mFamily == other.mFamily; }
    /// Whether an index entry naming that object is this signal's: the object is this one or
    /// another object of the same signal.
    bool HoldsEntryOf(const I_lin_db_sig_t_ext* indexed) const
    {
        return indexed == this || IsSameSignal(*static_cast<const V_lin_db_sig_t_ext*>(indexed));
    }
    /// Takes the other object's record and LIN values; keeps this object's start bit, frame link,
    /// frame and comment.
    void AssignFrom(const V_lin_db_sig_t_ext& other);
    /// Drops the publisher (not the copies').
    void ForgetPublisher() { mPublisher = nullptr; }
    void ForgetEncodingType() { mEncodingType = nullptr; }
    /// Removes every subscriber entry of the node (the caller deletes nothing: they are deleted).
    void RemoveSubscribersOf(const symblk* node);
    LINdbDatabase* Database() const { return mDatabase; }

private:
    struct Family;
    /// Gives every object of the signal this object's shared record parts.
    void ShareParts();
    void Synchronize();
    /// The init value from the init bytes (byte arrays only).
    void RecomputeInitValue();
    void setRecordDefaults(const char* signalName);

    std::int64_t mInitValue = 0;
    bool mByteArray = false;
    std::vector<int> mInitBytes;
    I_lin_db_signal_encoding_type* mEncodingType = nullptr;
    I_lin_db_sym_t* mPublisher = nullptr;
    I_lin_db_sig_t_ext* mNext = nullptr;
    LINdbDatabase* mDatabase;
    bool mShared = false;
    bool mFirstPlacement = false;
    Family* mFamily;
};

class V_lin_db_sig_subscriber : public I_lin_db_sig_subscriber
{
public:
    V_lin_db_sig_subscriber();
    V_lin_db_sig_subscriber(const V_lin_db_sig_subscriber&) = delete;
    V_lin_db_sig_subscriber& operator=(const V_lin_db_sig_subscriber&) = delete;
    static void* operator new(std::size_t size) { return zorov_lin::heapObjectBlock(size); }
    static void operator delete(void* block) noexcept { sig_db_mfree(block); }

    I_lin_db_sym_t* GetNode() override;
    const I_lin_db_sym_t* GetNode() const override;
    unsigned SetNode(I_lin_db_sym_t* node) override;
    I_lin_db_sig_subscriber* GetNext() override;
    const I_lin_db_sig_subscriber* GetNext() const override;
    unsigned SetNext(I_lin_db_sig_subscriber* subscriber) override;
};
