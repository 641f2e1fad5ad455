// LIN signal groups and their members.
#pragma once

#include "zorov/lin/list_operations.h"
#include "zorov/lin/signal_interfaces.h"

#include <map>
#include <string>

// Keeps a signal group as a record with a linked list of member entries, each pointing to one
// signal. The list hangs on the record's own head field and is edited through VListOperations.
// Beside the record stand the whole name, the group size and a map of offsets keyed by signal
// object. Adding or removing a member leaves that map alone, so the two can differ; ForgetSignal
// clears both when a signal goes.
class LINdbDatabase;

class V_lin_db_signal_group : public I_lin_db_signal_group,
                              protected VListOperations<siglistblk, I_lin_db_signal_group_signals>
{
public:
    V_lin_db_signal_group(const char* name, LINdbDatabase* database);
    V_lin_db_signal_group(const char* name, int groupSize, LINdbDatabase* database);
    // Not copyable: two groups sharing one member list would both delete it.
    V_lin_db_signal_group(const V_lin_db_signal_group&) = delete;
    V_lin_db_signal_group& operator=(const V_lin_db_signal_group&) = delete;
    ~V_lin_db_signal_group() override;

    const char* GetName() const override { return mFullName.empty() ? nullptr : mFullName.c_str(); }
    unsigned SetName(const char* name) override;
    /// The object takes the name; the name index is the caller's.
    void SetOwnName(const char* name);
    int GetGroupSize() const override { return mGroupSize; }
    unsigned SetGroupSize(int bits) override;
    int GetSignalOffset(I_lin_db_sig_t_ext* signal) const override;
    unsigned SetSignalOffset(I_lin_db_sig_t_ext* signal, int offset) override;
    I_lin_db_signal_group_signals* GetSignals() override;
    const I_lin_db_signal_group_signals* GetSignals() const override;
    unsigned InsertSignal(I_lin_db_signal_group_signals* entry, int position) override;
    I_lin_db_signal_group* GetNext() override;
    const I_lin_db_signal_group* GetNext() const override;
    unsigned SetNext(I_lin_db_signal_group* group) override;
    I_lin_db_signal_group_signals* AddSignal(I_lin_db_sig_t_ext* signal, int position) override;
    // Hands the unlinked entry to the caller, who must delete it.
    I_lin_db_signal_group_signals* RemoveSignal(I_lin_db_signal_group_signals* entry) override;
    unsigned GetConflicts() const override { return 0; }

    /// Deletes the members naming the signal and forgets the object's offset.
    void ForgetSignal(const I_lin_db_sig_t_ext* signal, const char* signalName);

private:
    int mGroupSize = 0;
    // Pointers are keys only and own nothing; an entry must be erased before its object's address
    // can be reused.
    std::map<const I_lin_db_sig_t_ext*, int> mOffsets;
    // May be null, in which case SetName skips the uniqueness test and the index.
    LINdbDatabase* mDatabase;
    // Also the key under which the group stands in the name index.
    std::string mFullName;
};

class V_lin_db_signal_group_signals : public I_lin_db_signal_group_signals
{
public:
    explicit V_lin_db_signal_group_signals(I_lin_db_sig_t_ext* signal = nullptr);
    V_lin_db_signal_group_signals(const V_lin_db_signal_group_signals&) = delete;
    V_lin_db_signal_group_signals& operator=(const V_lin_db_signal_group_signals&) = delete;

    I_lin_db_sig_t_ext* GetSignal() override;
    const I_lin_db_sig_t_ext* GetSignal() const override;
    unsigned SetSignal(I_lin_db_sig_t_ext* signal) override;
    I_lin_db_signal_group_signals* GetNext() override;
    const I_lin_db_signal_group_signals* GetNext() const override;
    unsigned SetNext(I_lin_db_signal_group_signals* entry) override;
};
