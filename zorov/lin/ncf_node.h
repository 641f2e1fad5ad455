// NCF nodes with their bit rates, service identifiers, status management and free text.
#pragma once

#include "zorov/lin/list_operations.h"
#include "zorov/lin/ncf_interfaces.h"

#include <optional>
#include <vector>

// Stores what a node capability file says about a node: plain fields for the single values, and
// the heads of linked chains for bit rates, service identifiers, frames and encoding types, which
// callers walk with GetNext. The status object keeps bare pointers to signals it does not own, so
// a signal that goes away has to be passed to ForgetSignal first. Values that were not stated are
// marked by a number such as -1 or by an empty optional. The NCF writer relies on these marks and
// on the initial values to decide which lines it leaves out.
class NCFdbDatabase;

// The node is itself a link in a list: the writer walks the database's symblk records through next
// and casts each one to I_lin_db_ncf_node without a check, so that list must hold nodes alone.
class V_lin_db_ncf_node : public I_lin_db_ncf_node
{
public:
    /// Protocol "2.0", the service identifiers 0xB1 and 0xB2, an empty free text and status.
    V_lin_db_ncf_node(const char* name, NCFdbDatabase* database);
    // A member-wise copy would share the raw chain heads, and both destructors would then delete
    // the same objects.
    V_lin_db_ncf_node(const V_lin_db_ncf_node&) = delete;
    V_lin_db_ncf_node& operator=(const V_lin_db_ncf_node&) = delete;
    /// Deletes everything below the node.
    ~V_lin_db_ncf_node() override;

    // An empty name is reported as null, so callers have one case to test. The name member is
    // inherited, not declared in this class.
    const char* GetName() const override { return name && *name ? name : nullptr; }
    unsigned SetName(const char* newName) override;
    // May be null, unlike Protocol(), which maps null to an empty text. The writer checks for null
    // before it compares the version.
    const char* GetProtocolVersion() const override { return mProtocol; }
    unsigned SetProtocolVersion(const char* version) override;
    double GetP2Min() const override { return mP2Min; }
    unsigned SetP2Min(double ms) override;
    double GetSTMin() const override { return mSTMin; }
    unsigned SetSTMin(double ms) override;
    int GetSupplierID() const override { return mSupplierID; }
    unsigned SetSupplierID(int id) override;
    int GetFunctionID() const override { return mFunctionID; }
    unsigned SetFunctionID(int id) override;
    int GetVariant() const override { return mVariant; }
    unsigned SetVariant(int variant) override;
    double GetMinVoltage() const override { return mMinVoltage; }
    unsigned SetMinVoltage(double volt) override;
    double GetMaxVoltage() const override { return mMaxVoltage; }
    unsigned SetMaxVoltage(double volt) override;
    double GetMinTemperature() const override { return mMinTemperature; }
    unsigned SetMinTemperature(double celsius) override;
    double GetMaxTemperature() const override { return mMaxTemperature; }
    unsigned SetMaxTemperature(double celsius) override;
    const char* GetConformance() const override { return mConformance ? mConformance : ""; }
    unsigned SetConformance(const char* text) override;
    // 0 is an automatic range between minimum and maximum, 1 a selection from the GetBitrates()
    // chain, and another value, such as the initial 2, the fixed rate.
    int GetBitrateKind() const override { return mBitrateKind; }
    int GetMinBitrate() const override { return mMinBitrate; }
    unsigned SetMinBitrate(int bitsPerSecond) override;
    int GetMaxBitrate() const override { return mMaxBitrate; }
    unsigned SetMaxBitrate(int bitsPerSecond) override;
    int GetFixedBitrate() const override { return mFixedBitrate; }
    unsigned SetFixedBitrate(int bitsPerSecond) override;
    I_lin_db_ncf_bitrates* GetBitrates() override { return mBitrates; }
    const I_lin_db_ncf_bitrates* GetBitrates() const override { return mBitrates; }
    unsigned AddBitrate(I_lin_db_ncf_bitrates* entry) override;
    int GetNAD(int index) const override;
    unsigned SetNAD(int nad, int index) override;
    int GetMaxMessageLength() const override { return mMaxMessageLength; }
    unsigned SetMaxMessageLength(int length) override;
    I_lin_db_ncf_support_sid* GetSupportSids() override { return mSupportSids; }
    const I_lin_db_ncf_support_sid* GetSupportSids() const override { return mSupportSids; }
    unsigned AddSupportSid(I_lin_db_ncf_support_sid* entry) override;
    I_lin_db_ncf_frame* GetFrames() override { return mFrames; }
    const I_lin_db_ncf_frame* GetFrames() const override { return mFrames; }
    unsigned AddFrame(I_lin_db_ncf_frame* frame) override;
    I_lin_db_ncf_freetext* GetFreeText() override { return mFreeText; }
    const I_lin_db_ncf_freetext* GetFreeText() const override { return mFreeText; }
    unsigned SetFreeText(I_lin_db_ncf_freetext* text) override;
    I_lin_db_ncf_status* GetStatus() override { return mStatus; }
    const I_lin_db_ncf_status* GetStatus() const override { return mStatus; }
    unsigned SetStatus(I_lin_db_ncf_status* status) override;
    I_lin_db_ncf_node* GetNext() override;
    const I_lin_db_ncf_node* GetNext() const override;
    unsigned SetNext(I_lin_db_ncf_node* node) override;
    I_lin_db_ncf_bitrates* CreateBitrate(int bitsPerSecond) override;
    I_lin_db_ncf_bitrates* RemoveBitrate(I_lin_db_ncf_bitrates* entry) override;
    I_lin_db_ncf_support_sid* CreateSupportSid(int sid) override;
    I_lin_db_ncf_support_sid* RemoveSupportSid(I_lin_db_ncf_support_sid* entry) override;
    I_lin_db_ncf_frame* CreateFrame(const char* frameName) override;
    I_lin_db_ncf_frame* RemoveFrame(I_lin_db_ncf_frame* frame) override;
    unsigned GetConflicts() const override;
    // Judges by the flag and the number of stored addresses, not by mNADForm. A node without an
    // address counts as single too.
    bool IsSingleNAD() const override { return !mTwoNADs && mNADs.size() <= 1; }
    bool HasDefaultSupportSids() const override;
    int GetResponseTolerance(double* percent) const override;
    unsigned SetResponseTolerance(double percent) override;
    int GetSendsWakeUpSignal(char* value) const override;
    unsigned SetSendsWakeUpSignal(unsigned char value) override;
    int GetNADForm() const override { return mNADForm; }
    int GetNADCount() const override { return static_cast<int>(mNADs.size()); }
    int GetNADAt(int* nad, unsigned index) const override;
    unsigned AddNAD(int nad) override;
    int GetDiagnosticClass(int* value) const override;
    unsigned SetDiagnosticClass(int value) override;
    int GetNAsTimeout(double* ms) const override;
    unsigned SetNAsTimeout(double ms) override;
    int GetNCrTimeout(double* ms) const override;
    unsigned SetNCrTimeout(double ms) override;
    unsigned GetConflictsEx() const override;
    // Head of the node's encoding chain, null when there is none. The writer prints it as a block
    // of its own for protocol 2.1; for other protocols it writes the encodings inside the signals
    // that use them.
    I_lin_db_signal_encoding_type* GetEncodingTypes() override { return mEncodingTypes; }
    const I_lin_db_signal_encoding_type* GetEncodingTypes() const override { return mEncodingTypes; }
    I_lin_db_signal_encoding_type* CreateEncodingType(const char* typeName, int position) override;
    I_lin_db_signal_encoding_type* RemoveEncodingType(I_lin_db_signal_encoding_type* type) override;
    unsigned SetNADForm(int form) override;
    /// Inserts at the position (0 appends). Null: kInvalidParameter.
    virtual unsigned AddEncodingType(I_lin_db_signal_encoding_type* type, int position);

    // What the file stated; set by the import.
    void SetTwoNADs(bool two) { mTwoNADs = two; }
    void SetVoltageNotGiven(bool notGiven) { mVoltageNotGiven = notGiven; }
    void SetTemperatureNotGiven(bool notGiven) { mTemperatureNotGiven = notGiven; }
    void SetVariantNotGiven(bool notGiven) { mVariantNotGiven = notGiven; }
    bool IsVariantNotGiven() const { return mVariantNotGiven; }
    /// The protocol text, "" when none.
    const char* Protocol() const { return mProtocol ? mProtocol : ""; }
    NCFdbDatabase* Database() const { return mDatabase; }
    /// Drops every link of the status object to the signal (the signal is going away).
    void ForgetSignal(const I_lin_db_sig_t_ext* signal);

private:
    bool isProtocol(const char* version) const;
    /// The two identifiers a node of the protocol starts with.
    void setDefaultSids(int first, int second);

    char* mProtocol = nullptr;
    // In list form the writer prints each address in this order; in range form it takes index 0 as
    // the first and index 1 as the last address.
    std::vector<int> mNADs;
    // 0 is a single address, 1 a list and another value a range from first to last. The initial
    // list form also covers a node with no address yet, for which the writer puts out a 0.
    int mNADForm = 1;
    bool mTwoNADs = false;
    // -1 means not set. The writer prints 0 for an unset supplier or function, because those two
    // lines are always written.
    int mSupplierID = -1;
    int mFunctionID = -1;
    // -1 means not set, and the writer then drops the line, so 0 remains a real variant.
    int mVariant = -1;
    // The writer omits P2_min at exactly 50.0 and ST_min at exactly 0.0. A changed initial value
    // here needs the same change in writeDiagnostic, or a node left at its defaults gets an extra
    // line.
    double mP2Min = 50.0;
    double mSTMin = 0.0;
    // Zero bounds stand for "no range" in the writer, which tests the numbers themselves and not
    // the NotGiven flags below.
    double mMinVoltage = 0.0;
    double mMaxVoltage = 0.0;
    double mMinTemperature = 0.0;
    double mMaxTemperature = 0.0;
    bool mVoltageNotGiven = false;
    bool mTemperatureNotGiven = false;
    bool mVariantNotGiven = false;
    char* mConformance = nullptr;
    int mBitrateKind = 2;
    int mFixedBitrate = 1000;
    // These two limits are also the ones the writer leaves out of an automatic rate, so they must
    // stay in step with the comparisons in writeGeneral.
    int mMinBitrate = 1000;
    int mMaxBitrate = 20000;
    I_lin_db_ncf_bitrates* mBitrates = nullptr;
    // Also the value at which the writer drops max_message_length.
    int mMaxMessageLength = 4095;
    I_lin_db_ncf_support_sid* mSupportSids = nullptr;
    bool mSidsChanged = false;
    I_lin_db_ncf_frame* mFrames = nullptr;
    I_lin_db_signal_encoding_type* mEncodingTypes = nullptr;
    I_lin_db_ncf_freetext* mFreeText = nullptr;
    I_lin_db_ncf_status* mStatus = nullptr;
    // An optional keeps "not stated" apart from a stated zero, which a plain number could not do.
    // The writer prints the matching line when the getter returns 1.
    std::optional<double> mResponseTolerance;
    std::optional<unsigned char> mSendsWakeUpSignal;
    std::optional<int> mDiagnosticClass;
    std::optional<double> mNAsTimeout;
    std::optional<double> mNCrTimeout;
    // Has no initialiser, unlike the raw pointers above, so the constructor has to set it.
    NCFdbDatabase* mDatabase;

    VListOperations<I_lin_db_ncf_bitrates> mBitrateList;
    VListOperations<I_lin_db_ncf_support_sid> mSidList;
    VListOperations<I_lin_db_ncf_frame> mFrameList;
    VListOperations<I_lin_db_signal_encoding_type> mEncodingList;
};

/// A bit rate or a service identifier: a value in a chain.
template <class Interface> class V_lin_db_ncf_value : public Interface
{
public:
    V_lin_db_ncf_value(int value, NCFdbDatabase* database)
        : mValue(value)
        , mDatabase(database)
    {
    }
    // Two copies would point to the same successor, and the chain would then have two entries
    // leading into one tail.
    V_lin_db_ncf_value(const V_lin_db_ncf_value&) = delete;
    V_lin_db_ncf_value& operator=(const V_lin_db_ncf_value&) = delete;

    int GetValue() const override { return mValue; }
    unsigned SetValue(int value) override
    {
        mValue = value;
        return 0;
    }
    Interface* GetNext() override { return mNext; }
    const Interface* GetNext() const override { return mNext; }
    // Replaces the link and nothing else: the former successor is neither deleted nor attached
    // elsewhere, so a caller that inserts or removes must save it first.
    unsigned SetNext(Interface* entry) override
    {
        mNext = entry;
        return 0;
    }
    NCFdbDatabase* Database() const { return mDatabase; }

private:
    int mValue;
    // Null ends the chain. No destructor is declared here, so deleting an entry leaves its
    // successors alive and whoever deletes a chain has to read the link before the delete.
    Interface* mNext = nullptr;
    NCFdbDatabase* mDatabase;
};

// Adds no state. The inherited constructor takes the value in bits per second and then the
// database.
class V_lin_db_ncf_bitrates : public V_lin_db_ncf_value<I_lin_db_ncf_bitrates>
{
public:
    using V_lin_db_ncf_value::V_lin_db_ncf_value;
};

// The same value entry for service identifiers; a separate type, so the two kinds of chain cannot
// be mixed up.
class V_lin_db_ncf_support_sid : public V_lin_db_ncf_value<I_lin_db_ncf_support_sid>
{
public:
    using V_lin_db_ncf_value::V_lin_db_ncf_value;
};

// Refers to signals without owning them: no destructor is declared, so the signals outlive this
// object. The reverse order needs Forget, or the pointers kept here would dangle.
class V_lin_db_ncf_status : public I_lin_db_ncf_status
{
public:
    explicit V_lin_db_ncf_status(NCFdbDatabase* database);
    V_lin_db_ncf_status(const V_lin_db_ncf_status&) = delete;
    V_lin_db_ncf_status& operator=(const V_lin_db_ncf_status&) = delete;

    I_lin_db_sig_t_ext* GetResponseErrorSignal() const override { return mResponseErrorSignal; }
    unsigned SetResponseErrorSignal(I_lin_db_sig_t_ext* signal) override;
    unsigned GetFaultStateSignalCount() const override
    {
        return static_cast<unsigned>(mFaultStateSignals.size());
    }
    I_lin_db_sig_t_ext* GetFaultStateSignal(unsigned index) const override;
    unsigned AddFaultStateSignal(I_lin_db_sig_t_ext* signal) override;
    void RemoveFaultStateSignal(I_lin_db_sig_t_ext* signal) override;
    // Drops the references and leaves the signals and the response error link as they are.
    void ClearFaultStateSignals() override { mFaultStateSignals.clear(); }
    /// Drops the response error link and every fault-state entry of the signal.
    void Forget(const I_lin_db_sig_t_ext* signal);
    NCFdbDatabase* Database() const { return mDatabase; }

private:
    I_lin_db_sig_t_ext* mResponseErrorSignal = nullptr;
    NCFdbDatabase* mDatabase;
    // The order is the order of the names in the written fault_state_signals line.
    std::vector<I_lin_db_sig_t_ext*> mFaultStateSignals;
};

class V_lin_db_ncf_freetext : public I_lin_db_ncf_freetext
{
public:
    explicit V_lin_db_ncf_freetext(const char* text);
    // A copy would hold the same raw mText as its source.
    V_lin_db_ncf_freetext(const V_lin_db_ncf_freetext&) = delete;
    V_lin_db_ncf_freetext& operator=(const V_lin_db_ncf_freetext&) = delete;
    ~V_lin_db_ncf_freetext() override;

    // Null is turned into an empty text, so a reader needs to test only for emptiness.
    const char* GetText() const override { return mText ? mText : ""; }
    unsigned SetText(const char* text) override;

private:
    char* mText = nullptr;
};
