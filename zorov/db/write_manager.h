// The write manager: creates databases and records, changes them and writes them to files,
// telling every interested manager and window about written and committed databases.
#pragma once

#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"

template <class T, class DB, int kind> class LINdbIterator;

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class SigbaseWriteManager : public SigbaseManager
{
public:
    explicit SigbaseWriteManager(void* threadId);
    explicit SigbaseWriteManager(HWND window);
    ~SigbaseWriteManager() override;

    bool LockDatabase(const char* dbName, const char* reason) override;
    bool LockAllDatabases(const char* reason) override;

    /// An empty database of the kind the path's extension selects, entered under dbName.
    /// 7 bad name, 3 name in use, 10 file exists, 1 not made (also without a path), else 0.
    SigbaseError CreateDatabase(const char* dbName, const char** outName, const char* path);
    /// As CreateDatabase, also when the file exists; the path must end in ".ldf" or ".ncf" (in
    /// lower case), else 1.
    SigbaseError CreateLINOverwritableDatabase(const char* dbName, const char** outName, const char* path);
    /// Writes the named database (null: every one to its own path) and notifies on success.
    /// 9 no such database, 11 locked by another manager, else the database's result.
    SigbaseError WriteDatabase(const char* dbName, const char* path);
    void CommitDatabase(const char* dbName);
    /// Removes every record of the database (null: of every one); no notification.
    void ClearDatabase(const char* dbName);
    bool WriteExtendedMultiplexing(const char* dbName, bool on);
    /// The next write of the named database writes its records even when they still give the text
    /// it was read from (a save in another form than the file's). False when there is no such database.
    bool ForgetSourceText(const char* dbName);
    /// On: the caller changes no record of the databases this manager opens before it clears them
    /// (it rebuilds them from copies of its own), so the fingerprint of the records as read, which an
    /// untouched save compares with, is taken when they are cleared instead of at the open. Off (the
    /// default) takes it at the open.
    void FingerprintWhenCleared(bool on) { mFingerprintWhenCleared = on; }
    void SetDatabaseComment(const char* text, const char* dbName);
    void SetUserData(const char* text, const char* dbName);

    // Records: made at the 0-based index position of the named database's list (appended when the
    // list is shorter); null when there is no such database or memory runs out.
    symblk* CreateNode(const char* dbName, unsigned position);
    msgblk* CreateMessage(const char* dbName, unsigned position);
    env_var_blk* CreateEnvvar(const char* dbName, unsigned position);
    btlblk* CreateBitTiming(const char* dbName, unsigned position);
    sigtype* CreateSignalType(const char* dbName, unsigned position);
    valtable* CreateValueTable(const char* dbName, unsigned position);
    cat* CreateCategory(const char* dbName, unsigned position);
    attr_def* CreateAttrDefinition(const char* dbName, unsigned position);
    attr_def* CreateAttrDefinition(const char* dbName, const char* name, sig_db_obj_t objectType,
        sig_db_data_t valueType, double defaultValue, const char* defaultText, double minimum, double maximum,
        const char* enumTexts, unsigned position);

    // Deleting: the named database, or (null) the open database whose list holds the record.
    void DeleteNode(symblk& record, const char* dbName); ///< a null name does nothing
    void DeleteMessage(msgblk& record, const char* dbName);
    void DeleteEnvvar(env_var_blk& record, const char* dbName);
    void DeleteBitTiming(btlblk& record, const char* dbName);
    void DeleteSignalType(sigtype& record, const char* dbName);
    void DeleteValueTable(valtable& record, const char* dbName);
    void DeleteCategory(cat& record, const char* dbName);
    void DeleteAttrDefinition(attr_def& record, const char* dbName);
    void RenameAttrDefinition(attr_def& def, const char* newName, const char* dbName);

    // Lookups with mutable results.
    symblk* GetNode(const char* name, const char* dbName);
    msgblk* GetMessageA(const char* name, const char* dbName);
    msgblk* GetMessageA(unsigned long id, const char* dbName);
    env_var_blk* GetEnvvar(const char* name, const char* dbName);
    btlblk* GetBitTiming(unsigned short baudrate, const char* dbName);
    sigtype* GetSignalType(const char* name, const char* dbName);
    valtable* GetValueTable(const char* name, const char* dbName);
    cat* GetCategory(const char* name, const char* dbName);
    /// The definition for change; its cached ENUM texts are dropped.
    attr_def* GetAttrDefinition(const char* attrName, const char* dbName);
    /// Searches all databases and reports where the definition was found; the cache is kept.
    attr_def* GetAttrDefinition(const char* attrName, const char** outDbName);
    static sigblk* GetSignal(msgblk& message, const char* name);
    static sigblk* GetSignalByDisplayName(msgblk& message, const char* displayName);
    static siggroupblk* GetSignalGroup(msgblk& message, const char* name);
    static sigblk* GetSignal(siggroupblk& group, const char* name);
    // The reporting and selected forms of the read manager, with mutable results.
    symblk* GetNode(const char* name, const char** outDbName);
    symblk* GetNode(const char* name, const SigbaseSelection& selection);
    symblk* GetNode(const char* name, const SigbaseSelection& selection, const char** outDbName);
    msgblk* GetMessageA(const char* name, const char** outDbName);
    msgblk* GetMessageA(const char* name, const SigbaseSelection& selection);
    msgblk* GetMessageA(const char* name, const SigbaseSelection& selection, const char** outDbName);
    msgblk* GetMessageA(unsigned long id, const char** outDbName);
    msgblk* GetMessageA(unsigned long id, const SigbaseSelection& selection);
    msgblk* GetMessageA(unsigned long id, const SigbaseSelection& selection, const char** outDbName);
    msgblk* GetJ1939Message(unsigned long id, unsigned long mode, const char* dbName);
    msgblk* GetJ1939Message(unsigned long id, unsigned long mode, const char** outDbName);
    msgblk* GetJ1939Message(unsigned long id, unsigned long mode, const SigbaseSelection& selection);
    msgblk* GetJ1939Message(
        unsigned long id, unsigned long mode, const SigbaseSelection& selection, const char** outDbName);
    env_var_blk* GetEnvvar(const char* name, const char** outDbName);
    env_var_blk* GetEnvvar(const char* name, const SigbaseSelection& selection);
    env_var_blk* GetEnvvar(const char* name, const SigbaseSelection& selection, const char** outDbName);
    btlblk* GetBitTiming(unsigned short baudrate, const char** outDbName);
    btlblk* GetBitTiming(unsigned short baudrate, const SigbaseSelection& selection);
    btlblk* GetBitTiming(unsigned short baudrate, const SigbaseSelection& selection, const char** outDbName);
    sigtype* GetSignalType(const char* name, const char** outDbName);
    sigtype* GetSignalType(const char* name, const SigbaseSelection& selection);
    sigtype* GetSignalType(const char* name, const SigbaseSelection& selection, const char** outDbName);
    valtable* GetValueTable(const char* name, const char** outDbName);
    valtable* GetValueTable(const char* name, const SigbaseSelection& selection);
    valtable* GetValueTable(const char* name, const SigbaseSelection& selection, const char** outDbName);
    cat* GetCategory(const char* name, const char** outDbName);
    symblk* GetNodeByDisplayName(const char* displayName, const char* dbName);
    symblk* GetNodeByDisplayName(const char* displayName, const char** outDbName);
    symblk* GetNodeByDisplayName(const char* displayName, const SigbaseSelection& selection);
    symblk* GetNodeByDisplayName(const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    msgblk* GetMessageByDisplayName(const char* displayName, const char* dbName);
    msgblk* GetMessageByDisplayName(const char* displayName, const char** outDbName);
    msgblk* GetMessageByDisplayName(const char* displayName, const SigbaseSelection& selection);
    msgblk* GetMessageByDisplayName(
        const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    env_var_blk* GetEnvvarByDisplayName(const char* displayName, const char* dbName);
    env_var_blk* GetEnvvarByDisplayName(const char* displayName, const char** outDbName);
    env_var_blk* GetEnvvarByDisplayName(const char* displayName, const SigbaseSelection& selection);
    env_var_blk* GetEnvvarByDisplayName(
        const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    // A literal null database name means all open databases.
    symblk* GetNode(const char* name, std::nullptr_t) { return GetNode(name, noDatabase()); }
    msgblk* GetMessageA(const char* name, std::nullptr_t) { return GetMessageA(name, noDatabase()); }
    msgblk* GetMessageA(unsigned long id, std::nullptr_t) { return GetMessageA(id, noDatabase()); }
    msgblk* GetJ1939Message(unsigned long id, unsigned long mode, std::nullptr_t)
    {
        return GetJ1939Message(id, mode, noDatabase());
    }
    env_var_blk* GetEnvvar(const char* name, std::nullptr_t) { return GetEnvvar(name, noDatabase()); }
    btlblk* GetBitTiming(unsigned short baudrate, std::nullptr_t) { return GetBitTiming(baudrate, noDatabase()); }
    sigtype* GetSignalType(const char* name, std::nullptr_t) { return GetSignalType(name, noDatabase()); }
    valtable* GetValueTable(const char* name, std::nullptr_t) { return GetValueTable(name, noDatabase()); }
    cat* GetCategory(const char* name, std::nullptr_t) { return GetCategory(name, noDatabase()); }
    attr_def* GetAttrDefinition(const char* name, std::nullptr_t) { return GetAttrDefinition(name, noDatabase()); }
    symblk* GetNodeByDisplayName(const char* displayName, std::nullptr_t)
    {
        return GetNodeByDisplayName(displayName, noDatabase());
    }
    msgblk* GetMessageByDisplayName(const char* displayName, std::nullptr_t)
    {
        return GetMessageByDisplayName(displayName, noDatabase());
    }
    env_var_blk* GetEnvvarByDisplayName(const char* displayName, std::nullptr_t)
    {
        return GetEnvvarByDisplayName(displayName, noDatabase());
    }

    // Signals and groups of a message.
    sigblk* CreateSignal(msgblk& message, unsigned position);
    void DeleteSignal(sigblk& signal, msgblk& message);
    siggroupblk* CreateSignalGroup(msgblk& message, unsigned position);
    void DeleteSignalGroup(siggroupblk& group, msgblk& message);

    /// Replaces the name by a copy; a null name changes nothing.
    static void SetName(symblk& record, const char* name);
    static void SetName(msgblk& record, const char* name);
    static void SetName(sigblk& record, const char* name);
    static void SetName(env_var_blk& record, const char* name);

    // References; new entries go to the front.
    static void AddSignal(siggroupblk& group, const sigblk& signal);
    static void RemoveSignal(siggroupblk& group, const sigblk& signal);
    static void AddReceiver(sigblk& signal, const symblk& node);
    static void RemoveReceiver(sigblk& signal, const symblk& node);
    static void AddTransmitter(msgblk& message, const symblk& node);
    static void RemoveTransmitter(msgblk& message, const symblk& node);
    static void AddAccessNode(env_var_blk& envVar, const symblk& node);

    // Comments and value descriptions.
    static void SetComment(symblk& record, const char* text);
    static void SetComment(msgblk& record, const char* text);
    static void SetComment(env_var_blk& record, const char* text);
    static void SetComment(sigblk& record, const char* text);
    static void SetComment(sigtype& record, const char* text);
    static void SetValueDescription(val& entry, const char* text, long value);
    static void SetValueDescription(env_var_blk& envVar, const char* text, long value);
    static void SetValueDescription(sigblk& signal, const char* text, long value);

    // Attribute values: by definition name (first 32 characters).
    void SetAttrValue(const char* dbName, const char* attrName, sig_db_attr_value_t value);
    void SetAttrValue(symblk& node, const char* attrName, sig_db_attr_value_t value);
    void SetAttrValue(msgblk& message, const char* attrName, sig_db_attr_value_t value);
    void SetAttrValue(env_var_blk& envVar, const char* attrName, sig_db_attr_value_t value);
    void SetAttrValue(sigblk& signal, const char* attrName, sig_db_attr_value_t value);
    void SetAttrValue(sigtype& type, const char* attrName, sig_db_attr_value_t value);
    void ResetAttrValue(const char* dbName, const char* attrName);
    void ResetAttrValue(symblk& node, const char* attrName);
    void ResetAttrValue(msgblk& message, const char* attrName);
    void ResetAttrValue(env_var_blk& envVar, const char* attrName);
    void ResetAttrValue(sigblk& signal, const char* attrName);
    void ResetAttrValue(sigtype& type, const char* attrName);

    // View filter; the "None" placeholders stand for entries without category or node.
    SigbaseReceiverIterator GetFilterNodeIterator(const char* dbName);
    SigbaseFilterCategoryIterator GetFilterCategoryIterator(const char* dbName);
    void AddFilterCategory(cat& category, const char* dbName);
    void AddFilterNode(symblk& node, const char* dbName);
    void RemoveFilterCategory(cat& category, const char* dbName);
    void RemoveFilterNode(symblk& node, const char* dbName);

    // Mutable iterators: one named database, or all (null name).
    SigbaseIterator<symblk> GetNodeIterator(const char* dbName);
    SigbaseIterator<symblk> GetNodeIterator(SigbasePredicate<symblk*>& predicate, const char* dbName);
    SigbaseIterator<msgblk> GetMessageIterator(const char* dbName);
    SigbaseIterator<msgblk> GetMessageIterator(SigbasePredicate<msgblk*>& predicate, const char* dbName);
    SigbaseIterator<env_var_blk> GetEnvvarIterator(const char* dbName);
    SigbaseIterator<env_var_blk> GetEnvvarIterator(SigbasePredicate<env_var_blk*>& predicate, const char* dbName);
    SigbaseIterator<btlblk> GetBitTimingIterator(const char* dbName);
    SigbaseIterator<btlblk> GetBitTimingIterator(SigbasePredicate<btlblk*>& predicate, const char* dbName);
    SigbaseIterator<attr_def> GetAttrDefIterator(const char* dbName);
    SigbaseIterator<attr_def> GetAttrDefIterator(SigbasePredicate<attr_def*>& predicate, const char* dbName);
    SigbaseIterator<sigtype> GetSignalTypeIterator(const char* dbName);
    SigbaseIterator<sigtype> GetSignalTypeIterator(SigbasePredicate<sigtype*>& predicate, const char* dbName);
    SigbaseIterator<valtable> GetValueTableIterator(const char* dbName);
    SigbaseIterator<valtable> GetValueTableIterator(SigbasePredicate<valtable*>& predicate, const char* dbName);
    SigbaseIterator<cat> GetCategoryIterator(const char* dbName);
    SigbaseIterator<cat> GetCategoryIterator(SigbasePredicate<cat*>& predicate, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(SigbasePredicate<attr*>& predicate, const char* dbName);

    // Lists owned by a record; without a name the iterator carries the owner's database name.
    SigbaseIterator<sigblk> GetSignalIterator(const msgblk& message, const char* dbName = nullptr);
    SigbaseIterator<sigblk> GetSignalIterator(
        SigbasePredicate<sigblk*>& predicate, const msgblk& message, const char* dbName = nullptr);
    SigbaseIterator<siggroupblk> GetSignalGroupIterator(const msgblk& message, const char* dbName = nullptr);
    SigbaseIterator<siggroupblk> GetSignalGroupIterator(
        SigbasePredicate<siggroupblk*>& predicate, const msgblk& message, const char* dbName = nullptr);
    SigbaseSubsignalIterator GetSubsignalIterator(const siggroupblk& group, const char* dbName = nullptr);
    SigbaseSubsignalIterator GetSubsignalIterator(
        SigbasePredicate<siglistblk*>& predicate, const siggroupblk& group, const char* dbName = nullptr);
    SigbaseIterator<attr> GetAttributeIterator(const symblk& record, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(const msgblk& record, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(const env_var_blk& record, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(const sigtype& record, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(const sigblk& record, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(const rxblk& record, const char* dbName);
    SigbaseIterator<attr> GetAttributeIterator(
        SigbasePredicate<attr*>& predicate, const sigblk& record, const char* dbName);
    SigbaseReceiverIterator GetReceiverIterator(const sigblk& signal, const char* dbName = nullptr);
    SigbaseReceiverIterator GetReceiverIterator(
        SigbasePredicate<rxblk*>& predicate, const sigblk& signal, const char* dbName = nullptr);
    SigbaseReceiverIterator GetReceiverIterator(const env_var_blk& envVar, const char* dbName = nullptr);
    SigbaseReceiverIterator GetTransmitterIterator(const msgblk& message, const char* dbName = nullptr);
    SigbaseIterator<val> GetValueDescriptionIterator(const sigblk& signal, const char* dbName = nullptr);
    SigbaseIterator<val> GetValueDescriptionIterator(const env_var_blk& envVar, const char* dbName = nullptr);

    // ---- LIN and NCF databases (defined with the LIN model) ----
    // Each finds the LIN (NCF) database by its name text and forwards to it; for a name that is no
    // such database the create and get operations return null and the others do nothing.
    void SetLDFWriteMode(const char* dbName, bool incremental);
    /// Does nothing.
    void SetLINValidWriteMode(const char* dbName, bool on);
    /// The LIN database's file header, else the NCF database's; false for neither.
    bool AddLINFileHeader(const char* text, const char* dbName);
    I_lin_db_global_t* GetLINGlobalData(const char* dbName);
    I_lin_db_sym_t* GetLINMasterNode(const char* dbName);
    I_lin_db_global_t* GetNCFGlobalData(const char* dbName);
    I_lin_db_global_t* CreateLINGlobal(
        const char* protocolVersion, const char* languageVersion, double speed, const char* dbName);
    I_lin_db_sym_t* CreateLINNode(const char* name, const char* dbName, unsigned position);
    I_lin_db_configuration_t* CreateLINConfiguration(const char* name, const char* dbName, unsigned position);
    I_lin_db_sig_t_ext* CreateLINSignal(const char* name, const char* dbName, unsigned position);
    I_lin_db_sporadic_frames* CreateLINSporadicFrame(const char* name, const char* dbName, unsigned position);
    I_lin_db_signal_group* CreateLINSignalGroup(const char* name, const char* dbName, unsigned position);
    I_lin_db_sched_t* CreateLINScheduleTable(const char* name, const char* dbName, unsigned position);
    I_lin_db_signal_encoding_type* CreateLINSignalEncodingType(const char* name, const char* dbName, unsigned position);
    I_lin_db_ncf_node* CreateNCFNode(const char* name, const char* dbName, unsigned position);
    I_lin_db_uncond_frame_t* CreateLINUnconditionalFrame(
        const char* name, int frameId, const char* dbName, unsigned position);
    I_lin_db_event_triggered_frames* CreateLINEventTriggeredFrame(
        const char* name, int frameId, const char* dbName, unsigned position);
    I_lin_db_global_t* CreateNCFGlobal(const char* languageVersion, const char* dbName);
    void DeleteLINGlobal(const char* dbName);
    void DeleteNCFGlobal(const char* dbName);
    void DeleteLINNode(I_lin_db_sym_t* node, const char* dbName);
    void DeleteLINConfiguration(I_lin_db_configuration_t* configuration, const char* dbName);
    void DeleteLINSignal(I_lin_db_sig_t_ext* signal, const char* dbName);
    void DeleteLINUnconditionalFrame(I_lin_db_uncond_frame_t* frame, const char* dbName);
    void DeleteLINSporadicFrame(I_lin_db_sporadic_frames* frame, const char* dbName);
    void DeleteLINEventTriggeredFrame(I_lin_db_event_triggered_frames* frame, const char* dbName);
    void DeleteLINSignalGroup(I_lin_db_signal_group* group, const char* dbName);
    void DeleteLINScheduleTable(I_lin_db_sched_t* table, const char* dbName);
    void DeleteLINSignalEncodingType(I_lin_db_signal_encoding_type* type, const char* dbName);
    void DeleteNCFNode(I_lin_db_ncf_node* node, const char* dbName);

    // Mutable LIN and NCF iterators: one named database of the kind, or all of them (null name);
    // lists of an object carry the name only.
    // The read-only getters stay reachable (for const objects and a const manager).
    using SigbaseManager::GetLINCompNodeIterator;
    using SigbaseManager::GetLINConfigurableFramesIterator;
    using SigbaseManager::GetLINConfigurationIterator;
    using SigbaseManager::GetLINEncodingValueIterator;
    using SigbaseManager::GetLINEventTriggeredAssociatedFramesIterator;
    using SigbaseManager::GetLINEventTriggeredFrameIterator;
    using SigbaseManager::GetLINFrameSignalsIterator;
    using SigbaseManager::GetLINFuncNodeIterator;
    using SigbaseManager::GetLINGlobalData;
    using SigbaseManager::GetLINMasterNode;
    using SigbaseManager::GetLINNodeIterator;
    using SigbaseManager::GetLINScheduleTableSlotsIterator;
    using SigbaseManager::GetLINScheduleTablesIterator;
    using SigbaseManager::GetLINSignalEncodingTypeIterator;
    using SigbaseManager::GetLINSignalGroupIterator;
    using SigbaseManager::GetLINSignalGroupSignalsIterator;
    using SigbaseManager::GetLINSignalIterator;
    using SigbaseManager::GetLINSignalSubscriberIterator;
    using SigbaseManager::GetLINSporadicAssociatedFramesIterator;
    using SigbaseManager::GetLINSporadicFrameIterator;
    using SigbaseManager::GetLINUnconditionalFrameIterator;
    using SigbaseManager::GetNCFBitratesIterator;
    using SigbaseManager::GetNCFEncodingIterator;
    using SigbaseManager::GetNCFEncodingValueIterator;
    using SigbaseManager::GetNCFFrameIterator;
    using SigbaseManager::GetNCFGlobalData;
    using SigbaseManager::GetNCFNodeIterator;
    using SigbaseManager::GetNCFSidsIterator;
    using SigbaseManager::GetNCFSignalIterator;
    template <class T> using LINIterator = LINdbIterator<T, LINdbDatabase, 1>;
    template <class T> using NCFIterator = LINdbIterator<T, NCFdbDatabase, 2>;
    LINIterator<I_lin_db_sym_t> GetLINNodeIterator(const char* dbName);
    LINIterator<I_lin_db_configuration_t> GetLINConfigurationIterator(const char* dbName);
    LINIterator<I_lin_db_sig_t_ext> GetLINSignalIterator(const char* dbName);
    LINIterator<I_lin_db_signal_group> GetLINSignalGroupIterator(const char* dbName);
    LINIterator<I_lin_db_signal_encoding_type> GetLINSignalEncodingTypeIterator(const char* dbName);
    LINIterator<I_lin_db_uncond_frame_t> GetLINUnconditionalFrameIterator(const char* dbName);
    LINIterator<I_lin_db_sporadic_frames> GetLINSporadicFrameIterator(const char* dbName);
    LINIterator<I_lin_db_event_triggered_frames> GetLINEventTriggeredFrameIterator(const char* dbName);
    LINIterator<I_lin_db_sched_t> GetLINScheduleTablesIterator(const char* dbName);
    LINIterator<I_lin_db_sig_subscriber> GetLINSignalSubscriberIterator(
        I_lin_db_sig_t_ext& signal, const char* dbName = nullptr);
    LINIterator<I_lin_db_sym_conf_frames> GetLINConfigurableFramesIterator(
        I_lin_db_sym_t& node, const char* dbName = nullptr);
    LINIterator<I_lin_db_encoding_type_comdval> GetLINEncodingValueIterator(
        I_lin_db_signal_encoding_type& type, const char* dbName = nullptr);
    LINIterator<I_lin_db_sig_t_ext> GetLINFrameSignalsIterator(
        I_lin_db_uncond_frame_t& frame, const char* dbName = nullptr);
    LINIterator<I_lin_db_associated_frame> GetLINSporadicAssociatedFramesIterator(
        I_lin_db_sporadic_frames& frame, const char* dbName = nullptr);
    LINIterator<I_lin_db_associated_frame> GetLINEventTriggeredAssociatedFramesIterator(
        I_lin_db_event_triggered_frames& frame, const char* dbName = nullptr);
    LINIterator<I_lin_db_schedt_slot> GetLINScheduleTableSlotsIterator(
        I_lin_db_sched_t& table, const char* dbName = nullptr);
    LINIterator<I_lin_db_signal_group_signals> GetLINSignalGroupSignalsIterator(
        I_lin_db_signal_group& group, const char* dbName = nullptr);
    LINIterator<I_lin_db_composite_node_t> GetLINCompNodeIterator(
        I_lin_db_configuration_t& configuration, const char* dbName = nullptr);
    LINIterator<I_lin_db_functional_node> GetLINFuncNodeIterator(
        I_lin_db_composite_node_t& compositeNode, const char* dbName = nullptr);
    NCFIterator<I_lin_db_ncf_node> GetNCFNodeIterator(const char* dbName);
    NCFIterator<I_lin_db_ncf_bitrates> GetNCFBitratesIterator(I_lin_db_ncf_node& node, const char* dbName = nullptr);
    NCFIterator<I_lin_db_ncf_support_sid> GetNCFSidsIterator(I_lin_db_ncf_node& node, const char* dbName = nullptr);
    NCFIterator<I_lin_db_ncf_frame> GetNCFFrameIterator(I_lin_db_ncf_node& node, const char* dbName = nullptr);
    NCFIterator<I_lin_db_sig_t_ext> GetNCFSignalIterator(I_lin_db_ncf_frame& frame, const char* dbName = nullptr);
    NCFIterator<I_lin_db_encoding_type_comdval> GetNCFEncodingValueIterator(
        I_lin_db_signal_encoding_type& type, const char* dbName = nullptr);
    NCFIterator<I_lin_db_signal_encoding_type> GetNCFEncodingIterator(
        I_lin_db_ncf_node& node, const char* dbName = nullptr);

protected:
    SigbaseError CheckForWriteOpen(const char* path) override;
    bool OwnsDatabaseForWrite(const char* path) const override;
    bool IsDbNameOpenedForWrite(const char* dbName) const override;
    virtual SigbaseDatabase& AssignDatabase(const char* path);
    /// The base's, and the database keeps the fingerprint of its records as read, for its saves.
    SigbaseDatabase& AssignDatabase(const char* path, const VFibexDBIdentifier* identifier) override;

private:
    bool mFingerprintWhenCleared = false;
    SigbaseError createDatabase(const char* dbName, const char** outName, const char* path, bool overwrite);
    /// A message record that is a frame of an open LIN or NCF database: plain record operations
    /// must not change it.
    bool IsLINRecord(const msgblk& message) const;
    /// The named database, or for a null name the one whose list holds the record.
    template <class T> SigbaseDatabase* databaseOf(const T& record, const char* dbName);
    template <class Record> void setAttrValue(Record& record, attr*& values, const char* attrName,
        sig_db_attr_value_t value, SigbaseDatabase* database);
    template <class Record>
    void resetAttrValue(Record& record, attr*& values, const char* attrName, SigbaseDatabase* database);
    const char* ownerOf(const msgblk& message, const char* dbName) const;
    const char* ownerOf(const sigblk& signal, const char* dbName) const;
    const char* ownerOf(const env_var_blk& envVar, const char* dbName) const;
};

#pragma GCC visibility pop
