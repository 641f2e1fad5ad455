// The frames of NCF nodes, their signals, and the nodes' signal encoding types.
#pragma once

#include "zorov/lin/encoding.h"
#include "zorov/lin/internal/comment.h"
#include "zorov/lin/list_operations.h"
#include "zorov/lin/ncf_interfaces.h"
#include "zorov/lin/signal_interfaces.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class NCFdbDatabase;
class V_lin_db_ncf_node;

/// The key by which event-triggered frames of a node are told apart: a frame name ("" for none)
/// and a message identifier (-1 for none).
struct VNCFEventTriggerKey
{
    std::string name;
    int id = -1;
    /// This key's name, or else its identifier, is the other key's.
    bool Matches(const VNCFEventTriggerKey& other) const
    {
        return (!name.empty() && name == other.name) || (id != -1 && id == other.id);
    }
};

class V_lin_db_ncf_frame : public zorov_lin::Commented<I_lin_db_ncf_frame>, protected VListOperations<sigblk>
{
public:
    /// No message identifier, size 1, published.
    V_lin_db_ncf_frame(const char* nodeName, const char* frameName, NCFdbDatabase* database);
    /// Every value given.
    V_lin_db_ncf_frame(const char* nodeName, const char* frameName, bool published, int messageID, int size,
        int minPeriod, int maxPeriod, int etfID, NCFdbDatabase* database);
    /// A null pointer leaves the value absent (a missing message identifier is -1).
    V_lin_db_ncf_frame(const char* nodeName, const char* frameName, bool published, const int* messageID,
        int size, const int* minPeriod, const int* maxPeriod, const int* etfID, NCFdbDatabase* database);
    V_lin_db_ncf_frame(const V_lin_db_ncf_frame&) = delete;
    V_lin_db_ncf_frame& operator=(const V_lin_db_ncf_frame&) = delete;
    /// Deletes the signals and frees the record's texts.
    ~V_lin_db_ncf_frame() override;

    const char* GetName() const override { return name && *name ? name : nullptr; }
    unsigned SetName(const char* newName) override;
    int GetFrameID() const override { return static_cast<int>(id); }
    unsigned SetFrameID(int frameId) override;
    int GetFrameSize() const override { return dlc; }
    unsigned SetFrameSize(int size) override;
    bool IsIDDynamic() const override { return mDynamic; }
    unsigned SetIDDynamic(bool dynamic) override;
    int GetFrameType() const override { return 3; }
    unsigned GetConflicts() const override;
    bool IsPublished() const override { return mPublished; }
    int GetMinPeriod() const override { return mMinPeriod.value_or(0); }
    unsigned SetMinPeriod(int ms) override;
    int GetMaxPeriod() const override { return mMaxPeriod.value_or(0); }
    unsigned SetMaxPeriod(int ms) override;
    int GetEventTriggeredID() const override { return mEventTriggeredID.value_or(-1); }
    unsigned SetEventTriggeredID(int etfID) override;
    I_lin_db_sig_t_ext* GetSignals() override;
    const I_lin_db_sig_t_ext* GetSignals() const override;
    unsigned AddSignal(I_lin_db_sig_t_ext* signal, int position) override;
    I_lin_db_ncf_frame* GetNext() override;
    const I_lin_db_ncf_frame* GetNext() const override;
    unsigned SetNext(I_lin_db_ncf_frame* frame) override;
    I_lin_db_sig_t_ext* CreateSignal(const char* signalName) override;
    void RemoveSignal(I_lin_db_sig_t_ext* signal) override;
    unsigned ReservedHookA(int, int) override { return 0; }
    void ReservedHookB(int) override { }
    unsigned SetPublished(bool published) override;
    bool HasNoEventTrigger() const override { return !mEventTriggeredID && !mEventTriggeredFrameName; }
    int GetEventTriggeredFrameName(const char** frameName) const override;
    unsigned SetEventTriggeredFrameName(const char* frameName) override;
    bool IsUsedAsEventTriggeredFrame() const override { return FindEventTriggeringFrame() != nullptr; }
    const I_lin_db_ncf_frame* FindEventTriggeringFrame() const override;

    const char* NodeName() const { return mNodeName.c_str(); }
    /// The frame and its signals now belong to the node of that name (the node was renamed).
    void SetNodeName(const char* nodeName);
    /// The protocol text of the frame's node ("2.1" when the database has no node of that name).
    const char* Protocol() const;
    bool HasMessageID() const { return !mMessageIDMissing; }
    /// The frame's event-trigger key.
    VNCFEventTriggerKey EventTriggerKey() const;
    bool IsEventTriggerRegistered() const { return mRegisteredKey.has_value(); }
    /// Enters the frame's key for its node, in place of the key it entered before; a frame without
    /// event trigger has none.
    void RegisterEventTriggerKey();
    NCFdbDatabase* Database() const { return mDatabase; }

private:
    void setRecord(const char* frameName, int messageID, int size);
    /// Drops the key the frame entered.
    void unregisterKey();

    std::string mNodeName;
    bool mMessageIDMissing = true;
    bool mDynamic = false;
    bool mPublished = true;
    std::optional<int> mMinPeriod;
    std::optional<int> mMaxPeriod;
    std::optional<int> mEventTriggeredID;
    char* mEventTriggeredFrameName = nullptr;
    /// The key entered for the frame's node, while there is one.
    std::optional<VNCFEventTriggerKey> mRegisteredKey;
    NCFdbDatabase* mDatabase;
};

class V_lin_db_ncf_signal : public zorov_lin::Commented<I_lin_db_sig_t_ext>
{
public:
    /// A scalar of size 0 at bit 0, init value 0.
    V_lin_db_ncf_signal(const char* nodeName, const char* signalName, NCFdbDatabase* database);
    /// A size or start bit outside 1..65534 is kept as 0.
    V_lin_db_ncf_signal(const char* nodeName, const char* signalName, bool byteArray, int initValue, int size,
        int startBit, NCFdbDatabase* database);
    V_lin_db_ncf_signal(const V_lin_db_ncf_signal&) = delete;
    V_lin_db_ncf_signal& operator=(const V_lin_db_ncf_signal&) = delete;
    /// Frees the record's texts and leaves the database's signal index.
    ~V_lin_db_ncf_signal() override;

    bool IsByteArray() const override { return mByteArray; }
    int GetInitValueCount() const override { return static_cast<int>(mInitValues.size()); }
    unsigned SetByteArray(bool byteArray) override;
    /// 0 when index is not below the count.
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
    int GetSize() const override { return length; }
    unsigned SetSize(int bits) override;
    int GetStartBit() const override { return start_bit; }
    unsigned SetStartBit(int bit) override;
    I_lin_db_sig_subscriber* GetSubscribers() override { return nullptr; }
    const I_lin_db_sig_subscriber* GetSubscribers() const override { return nullptr; }
    unsigned InsertSubscriber(I_lin_db_sig_subscriber*, int) override
    {
        return VGeneralConflicts::kInvalidParameter;
    }
    unsigned ApplyPhysicalEncoding(I_lin_db_encoding_type_comdval* value) override;
    I_lin_db_sig_t_ext* GetNextInFrame() override;
    const I_lin_db_sig_t_ext* GetNextInFrame() const override;
    unsigned SetNextInFrame(I_lin_db_sig_t_ext* signal) override;
    I_lin_db_sig_t_ext* GetNext() override { return mNext; }
    const I_lin_db_sig_t_ext* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_sig_t_ext* signal) override;
    I_lin_db_sig_subscriber* AddSubscriber(I_lin_db_sym_t*, int) override { return nullptr; }
    I_lin_db_sig_subscriber* RemoveSubscriber(I_lin_db_sig_subscriber*) override { return nullptr; }
    unsigned GetConflicts() const override;
    std::int64_t GetInitValue64() const override { return mInitValue; }

    const char* NodeName() const { return mNodeName.c_str(); }
    void SetNodeName(const char* nodeName) { mNodeName = nodeName ? nodeName : ""; }
    /// The protocol text of the signal's node ("2.1" when the database has no node of that name).
    const char* Protocol() const;
    void ForgetEncodingType() { mEncodingType = nullptr; }

private:
    void setRecord(const char* signalName, int size, int startBit);
    /// The init value of a byte array from its values (the byte order follows the language
    /// version).
    void recomputeInitValue();

    bool mByteArray = false;
    std::vector<int> mInitValues;
    std::int64_t mInitValue = 0;
    I_lin_db_signal_encoding_type* mEncodingType = nullptr;
    I_lin_db_sym_t* mPublisher = nullptr;
    I_lin_db_sig_t_ext* mNext = nullptr;
    std::string mNodeName;
    NCFdbDatabase* mDatabase;
};

class V_lin_db_ncf_encoding_type : public zorov_lin::Commented<I_lin_db_signal_encoding_type>,
                                   protected VListOperations<I_lin_db_encoding_type_comdval>
{
public:
    V_lin_db_ncf_encoding_type(const char* name, NCFdbDatabase* database);
    V_lin_db_ncf_encoding_type(const V_lin_db_ncf_encoding_type&) = delete;
    V_lin_db_ncf_encoding_type& operator=(const V_lin_db_ncf_encoding_type&) = delete;
    /// Deletes the values.
    ~V_lin_db_ncf_encoding_type() override;

    const char* GetName() const override { return mName && *mName ? mName : nullptr; }
    /// No uniqueness test: the node tests names when it creates a type.
    unsigned SetName(const char* name) override;
    I_lin_db_signal_encoding_type* GetNext() override { return mNext; }
    const I_lin_db_signal_encoding_type* GetNext() const override { return mNext; }
    I_lin_db_encoding_type_comdval* GetValues() override { return mValues; }
    const I_lin_db_encoding_type_comdval* GetValues() const override { return mValues; }
    /// A null value is ignored.
    unsigned InsertValue(I_lin_db_encoding_type_comdval* value, int position) override;
    unsigned SetNext(I_lin_db_signal_encoding_type* type) override;
    /// Appends a new value of the kind (the position is not used) and returns it.
    I_lin_db_encoding_type_comdval* AddValue(int kind, int position) override;
    I_lin_db_encoding_type_comdval* RemoveValue(I_lin_db_encoding_type_comdval* value) override;
    NCFdbDatabase* Database() const { return mDatabase; }

private:
    char* mName = nullptr;
    I_lin_db_signal_encoding_type* mNext = nullptr;
    I_lin_db_encoding_type_comdval* mValues = nullptr;
    NCFdbDatabase* mDatabase;
};

/// A value of an NCF encoding: a LIN encoding value whose logical value is stored without a test.
class V_lin_db_ncf_encoding_type_comdval : public V_lin_db_encoding_type_comdval
{
public:
    using V_lin_db_encoding_type_comdval::V_lin_db_encoding_type_comdval;
    unsigned SetLogicalValue(int value) override;
};
