// LIN nodes, their configurable frames, and the node composition (configurations, composite nodes
// and logical nodes).
#pragma once

#include "zorov/lin/internal/comment.h"
#include "zorov/lin/list_operations.h"
#include "zorov/lin/node_interfaces.h"

#include <optional>
#include <string>
#include <vector>

class LINdbDatabase;

class V_lin_db_sym_t : public zorov_lin::Commented<I_lin_db_sym_t>,
                       protected VListOperations<I_lin_db_sym_conf_frames>
{
public:
    /// A node with every default; the name is copied (null leaves it empty).
    V_lin_db_sym_t(const char* name, LINdbDatabase* database);
    V_lin_db_sym_t(const V_lin_db_sym_t&) = delete;
    V_lin_db_sym_t& operator=(const V_lin_db_sym_t&) = delete;
    /// Deletes the configurable-frame entries and frees the node record's texts and values.
    ~V_lin_db_sym_t() override;

    float GetTimeBase() const override { return mTimeBase; }
    unsigned SetTimeBase(float ms) override;
    float GetJitter() const override { return mJitter; }
    unsigned SetJitter(float ms) override;
    float GetProtocolNumber() const override { return mProtocolNumber; }
    unsigned SetProtocolNumber(float version) override;
    int GetConfiguredNAD() const override { return mConfiguredNAD; }
    unsigned SetConfiguredNAD(int nad) override;
    float GetP2Min() const override { return mP2Min; }
    unsigned SetP2Min(float ms) override;
    int GetSupplierID() const override { return mSupplierID; }
    unsigned SetSupplierID(int id) override;
    int GetFunctionID() const override { return mFunctionID; }
    unsigned SetFunctionID(int id) override;
    int GetVariant() const override { return mVariant ? *mVariant : -1; }
    unsigned SetVariant(int variant) override;
    const char* GetName() const override;
    unsigned SetName(const char* name) override;
    I_lin_db_sig_t_ext* GetResponseErrorSignal() override { return mResponseErrorSignal; }
    const I_lin_db_sig_t_ext* GetResponseErrorSignal() const override { return mResponseErrorSignal; }
    unsigned SetResponseErrorSignal(I_lin_db_sig_t_ext* signal) override;
    float GetSTMin() const override { return mSTMin; }
    unsigned SetSTMin(float ms) override;
    unsigned SetMaster(bool master) override;
    bool IsMaster() const override { return mMaster; }
    I_lin_db_sym_conf_frames* GetConfigurableFrames() override { return mConfigurableFrames; }
    const I_lin_db_sym_conf_frames* GetConfigurableFrames() const override { return mConfigurableFrames; }
    unsigned InsertConfigurableFrame(I_lin_db_sym_conf_frames* entry, int position) override;
    I_lin_db_sym_t* GetNext() override;
    const I_lin_db_sym_t* GetNext() const override;
    unsigned SetNext(I_lin_db_sym_t* node) override;
    I_lin_db_sym_conf_frames* AddConfigurableFrame(I_lin_db_frame* frame, int position) override;
    I_lin_db_sym_conf_frames* RemoveConfigurableFrame(I_lin_db_sym_conf_frames* entry) override;
    unsigned GetConflicts() const override;
    bool HasNodeAttributes() const override;
    bool IsConfiguredNADUndefined() const override { return mConfiguredNAD == -1 && !mNADGiven; }
    bool IsSupplierIDUndefined() const override { return mSupplierID == -1 && !mSupplierIDGiven; }
    bool IsFunctionIDUndefined() const override { return mFunctionID == -1 && !mFunctionIDGiven; }
    bool IsVariantUndefined() const override { return !mVariant; }
    int GetMaxHeaderLength(double* bits) const override;
    unsigned SetMaxHeaderLength(double bits) override;
    int GetResponseTolerance(double* percent) const override;
    unsigned SetResponseTolerance(double percent) override;
    int GetProtocolVersion(const char** version) const override;
    unsigned SetProtocolVersion(const char* version) override;
    int GetInitialNAD(int* nad) const override;
    unsigned SetInitialNAD(int nad) override;
    int GetNAsTimeout(double* ms) const override;
    unsigned SetNAsTimeout(double ms) override;
    int GetNCrTimeout(double* ms) const override;
    unsigned SetNCrTimeout(double ms) override;
    unsigned GetFaultStateSignalCount() const override
    {
        return static_cast<unsigned>(mFaultStateSignals.size());
    }
    I_lin_db_sig_t_ext* GetFaultStateSignal(unsigned index) const override;
    unsigned AddFaultStateSignal(I_lin_db_sig_t_ext* signal) override;
    void RemoveFaultStateSignal(I_lin_db_sig_t_ext* signal) override;
    void ClearFaultStateSignals() override { mFaultStateSignals.clear(); }
    unsigned GetConflictsEx() const override;
    bool HasConfigurableFrameIDs() const override { return !mFramesListedWithoutIDs; }

    // What the description file stated; set by the import.
    void SetNADGiven(bool given) { mNADGiven = given; }
    void SetSupplierIDGiven(bool given) { mSupplierIDGiven = given; }
    void SetFunctionIDGiven(bool given) { mFunctionIDGiven = given; }
    void SetVariantGiven(bool given) { mVariantGiven = given; }
    void SetP2MinGiven(bool given) { mP2MinGiven = given; }
    void SetSTMinGiven(bool given) { mSTMinGiven = given; }
    void SetFramesListedWithoutIDs(bool withoutIDs) { mFramesListedWithoutIDs = withoutIDs; }
    /// P2_min is 50 ms and the file did not state it.
    bool IsP2MinDefault() const { return mP2Min == 50.0f && !mP2MinGiven; }
    /// ST_min is 0 and the file did not state it.
    bool IsSTMinDefault() const { return mSTMin == 0.0f && !mSTMinGiven; }
    const std::string& ProtocolText() const { return mProtocolText; }
    LINdbDatabase* Database() const { return mDatabase; }
    /// Drops the response error signal and the fault state entries of the signal's name.
    void ForgetSignal(const I_lin_db_sig_t_ext* signal);

private:
    void renumber();

    float mTimeBase = 0;
    float mJitter = 0;
    float mProtocolNumber = 2.0f;
    int mConfiguredNAD = -1;
    int mSupplierID = -1;
    int mFunctionID = -1;
    std::optional<int> mVariant;
    I_lin_db_sig_t_ext* mResponseErrorSignal = nullptr;
    float mP2Min = 50;
    float mSTMin = 0;
    bool mMaster = false;
    I_lin_db_sym_conf_frames* mConfigurableFrames = nullptr;
    LINdbDatabase* mDatabase;
    bool mNADGiven = false;
    bool mSupplierIDGiven = false;
    bool mFunctionIDGiven = false;
    bool mVariantGiven = false;
    bool mP2MinGiven = false;
    bool mSTMinGiven = false;
    std::optional<double> mMaxHeaderLength;
    std::optional<double> mResponseTolerance;
    std::string mProtocolText = "2.0";
    std::optional<int> mInitialNAD;
    std::optional<double> mNAsTimeout;
    std::optional<double> mNCrTimeout;
    std::vector<I_lin_db_sig_t_ext*> mFaultStateSignals;
    bool mFramesListedWithoutIDs = false;
};

class V_lin_db_sym_conf_frames : public I_lin_db_sym_conf_frames
{
public:
    explicit V_lin_db_sym_conf_frames(I_lin_db_frame* frame = nullptr)
        : mFrame(frame)
    {
    }
    V_lin_db_sym_conf_frames(const V_lin_db_sym_conf_frames&) = delete;
    V_lin_db_sym_conf_frames& operator=(const V_lin_db_sym_conf_frames&) = delete;

    I_lin_db_sym_conf_frames* GetNext() override { return mNext; }
    const I_lin_db_sym_conf_frames* GetNext() const override { return mNext; }
    /// Null ends the chain.
    unsigned SetNext(I_lin_db_sym_conf_frames* entry) override;
    int GetMessageID() const override { return mMessageID; }
    unsigned SetMessageID(int id) override;
    I_lin_db_frame* GetFrame() override { return mFrame; }
    const I_lin_db_frame* GetFrame() const override { return mFrame; }
    unsigned SetFrame(I_lin_db_frame* frame) override;
    unsigned GetConflicts() const override;
    int GetIndex() const override { return mIndex; }
    void SetIndex(int index) { mIndex = index; }

private:
    I_lin_db_frame* mFrame;
    int mMessageID = 0;
    I_lin_db_sym_conf_frames* mNext = nullptr;
    int mIndex = 0;
};

class V_lin_db_configuration_t : public I_lin_db_configuration_t,
                                 protected VListOperations<I_lin_db_composite_node_t>
{
public:
    V_lin_db_configuration_t(const char* name, LINdbDatabase* database);
    V_lin_db_configuration_t(const V_lin_db_configuration_t&) = delete;
    V_lin_db_configuration_t& operator=(const V_lin_db_configuration_t&) = delete;
    ~V_lin_db_configuration_t() override;

    const char* GetName() const override { return mName && *mName ? mName : nullptr; }
    unsigned SetName(const char* name) override;
    I_lin_db_composite_node_t* GetCompositeNodes() override { return mCompositeNodes; }
    const I_lin_db_composite_node_t* GetCompositeNodes() const override { return mCompositeNodes; }
    unsigned InsertCompositeNode(I_lin_db_composite_node_t* entry, int position) override;
    I_lin_db_configuration_t* GetNext() override { return mNext; }
    const I_lin_db_configuration_t* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_configuration_t* configuration) override;
    I_lin_db_composite_node_t* AddCompositeNode(I_lin_db_sym_t* node, int position) override;
    I_lin_db_composite_node_t* RemoveCompositeNode(I_lin_db_composite_node_t* entry) override;

private:
    char* mName = nullptr;
    I_lin_db_composite_node_t* mCompositeNodes = nullptr;
    I_lin_db_configuration_t* mNext = nullptr;
    LINdbDatabase* mDatabase;
};

class V_lin_db_composite_node_t : public I_lin_db_composite_node_t,
                                  protected VListOperations<I_lin_db_functional_node>
{
public:
    V_lin_db_composite_node_t();
    V_lin_db_composite_node_t(const V_lin_db_composite_node_t&) = delete;
    V_lin_db_composite_node_t& operator=(const V_lin_db_composite_node_t&) = delete;
    ~V_lin_db_composite_node_t() override;

    I_lin_db_sym_t* GetNode() override { return mNode; }
    const I_lin_db_sym_t* GetNode() const override { return mNode; }
    unsigned SetNode(I_lin_db_sym_t* node) override;
    I_lin_db_functional_node* GetFunctionalNodes() override { return mFunctionalNodes; }
    const I_lin_db_functional_node* GetFunctionalNodes() const override { return mFunctionalNodes; }
    unsigned InsertFunctionalNode(I_lin_db_functional_node* entry, int position) override;
    I_lin_db_composite_node_t* GetNext() override { return mNext; }
    const I_lin_db_composite_node_t* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_composite_node_t* entry) override;
    I_lin_db_functional_node* AddFunctionalNode(I_lin_db_sym_t* node, int position) override;
    I_lin_db_functional_node* RemoveFunctionalNode(I_lin_db_functional_node* entry) override;

private:
    I_lin_db_sym_t* mNode = nullptr;
    I_lin_db_functional_node* mFunctionalNodes = nullptr;
    I_lin_db_composite_node_t* mNext = nullptr;
};

class V_lin_db_functional_node : public I_lin_db_functional_node
{
public:
    V_lin_db_functional_node() = default;
    V_lin_db_functional_node(const V_lin_db_functional_node&) = delete;
    V_lin_db_functional_node& operator=(const V_lin_db_functional_node&) = delete;
    /// Deletes the node object it holds.
    ~V_lin_db_functional_node() override;

    I_lin_db_sym_t* GetNode() override { return mNode; }
    const I_lin_db_sym_t* GetNode() const override { return mNode; }
    /// Takes the node; a different node held before is deleted.
    unsigned SetNode(I_lin_db_sym_t* node) override;
    I_lin_db_functional_node* GetNext() override { return mNext; }
    const I_lin_db_functional_node* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_functional_node* entry) override;

private:
    I_lin_db_sym_t* mNode = nullptr;
    I_lin_db_functional_node* mNext = nullptr;
};
