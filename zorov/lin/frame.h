// LIN unconditional frames, associated-frame entries and dynamic frame relations.
#pragma once

#include "zorov/lin/frame_interfaces.h"
#include "zorov/lin/internal/comment.h"
#include "zorov/lin/list_operations.h"

#include <optional>

class LINdbDatabase;

class V_lin_db_uncond_frame_t : public zorov_lin::Commented<I_lin_db_uncond_frame_t>,
                                protected VListOperations<sigblk>
{
public:
    /// Size 1, no publisher.
    V_lin_db_uncond_frame_t(const char* name, int id, LINdbDatabase* database);
    /// A size outside 1..65534 gives 1.
    V_lin_db_uncond_frame_t(const char* name, int id, int size, LINdbDatabase* database);
    V_lin_db_uncond_frame_t(const V_lin_db_uncond_frame_t&) = delete;
    V_lin_db_uncond_frame_t& operator=(const V_lin_db_uncond_frame_t&) = delete;
    /// Frees the message record's texts, values, transmitter entries and groups; the signal records
    /// belong to their signals.
    ~V_lin_db_uncond_frame_t() override;

    const char* GetName() const override { return name && *name ? name : nullptr; }
    unsigned SetName(const char* newName) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    int GetFrameID() const override { return static_cast<int>(id); }
    unsigned SetFrameID(int frameId) override;
    int GetFrameSize() const override { return dlc; }
    unsigned SetFrameSize(int size) override;
    bool IsIDDynamic() const override { return mDynamic; }
    unsigned SetIDDynamic(bool dynamic) override;
    int GetFrameType() const override { return 0; }
    unsigned GetConflicts() const override;
    I_lin_db_sym_t* GetPublisher() override;
    const I_lin_db_sym_t* GetPublisher() const override;
    unsigned SetPublisher(I_lin_db_sym_t* node) override;
    int GetSignalOffset(const char* signalName) const override;
    unsigned SetSignalOffset(const char* signalName, int offset) override;
    I_lin_db_sig_t_ext* GetSignals() override;
    const I_lin_db_sig_t_ext* GetSignals() const override;
    unsigned InsertSignalRecord(I_lin_db_sig_t_ext* signal, int position) override;
    I_lin_db_uncond_frame_t* GetNext() override { return mNext; }
    const I_lin_db_uncond_frame_t* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_uncond_frame_t* frame) override;
    unsigned AddSignal(I_lin_db_sig_t_ext* signal, int position) override;
    void RemoveSignal(I_lin_db_sig_t_ext* signal) override;
    int GetOptionalValue1(int* value) const override;
    unsigned SetOptionalValue1(int value) override;
    int GetOptionalValue2(int* value) const override;
    unsigned SetOptionalValue2(int value) override;

    /// The publisher's protocol text, "" without publisher.
    const char* Protocol() const;
    /// Takes every signal out of the frame.
    void RemoveAllSignals();
    /// Drops the publisher: the transmitter and the node of the first transmitter entry.
    void ForgetPublisher();

private:
    void setRecord(const char* frameName, int frameId, int size);

    bool mDynamic = false;
    LINdbDatabase* mDatabase;
    std::optional<int> mOptionalValue1;
    std::optional<int> mOptionalValue2;
    I_lin_db_uncond_frame_t* mNext = nullptr;
};

class V_lin_db_associated_frame : public I_lin_db_associated_frame
{
public:
    explicit V_lin_db_associated_frame(I_lin_db_uncond_frame_t* frame = nullptr)
        : mFrame(frame)
    {
    }
    V_lin_db_associated_frame(const V_lin_db_associated_frame&) = delete;
    V_lin_db_associated_frame& operator=(const V_lin_db_associated_frame&) = delete;

    I_lin_db_associated_frame* GetNext() override { return mNext; }
    const I_lin_db_associated_frame* GetNext() const override { return mNext; }
    unsigned SetNext(I_lin_db_associated_frame* entry) override;
    I_lin_db_uncond_frame_t* GetFrame() override { return mFrame; }
    const I_lin_db_uncond_frame_t* GetFrame() const override { return mFrame; }
    unsigned SetFrame(I_lin_db_uncond_frame_t* frame) override;

private:
    I_lin_db_uncond_frame_t* mFrame;
    I_lin_db_associated_frame* mNext = nullptr;
};

class V_lin_db_dynamic_frame_relations : public I_lin_db_dynamic_frame_relations
{
public:
    V_lin_db_dynamic_frame_relations(int nad, int supplierID, int messageID)
        : mNAD(nad)
        , mSupplierID(supplierID)
        , mMessageID(messageID)
    {
    }
    V_lin_db_dynamic_frame_relations(const V_lin_db_dynamic_frame_relations&) = delete;
    V_lin_db_dynamic_frame_relations& operator=(const V_lin_db_dynamic_frame_relations&) = delete;

    int GetNAD() const override { return mNAD; }
    int GetSupplierID() const override { return mSupplierID; }
    int GetMessageID() const override { return mMessageID; }
    const I_lin_db_dynamic_frame_relations* GetNext() const override { return mNext; }
    V_lin_db_dynamic_frame_relations* GetNext() { return mNext; }
    void SetNext(V_lin_db_dynamic_frame_relations* relation) { mNext = relation; }

private:
    int mNAD;
    int mSupplierID;
    int mMessageID;
    V_lin_db_dynamic_frame_relations* mNext = nullptr;
};
