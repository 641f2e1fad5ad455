// The read manager: opens databases under names, shares them through the registry, caches
// released ones, finds records and tells managers about written databases.
#pragma once

#include "zorov/core/records.h"
#include "zorov/db/database.h"
#include "zorov/db/notify.h"
#include "zorov/db/signal_value.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

class VSigbaseAttributeEnumManager;
struct VFibexDBIdentifier;
struct VFibexElement;
struct VFibexAttribute;
enum XMLNodeReadStatus : int;
class IFibexCluster;
class IFibexExportedECU;
class IFibexFlexRayFrame;
class IFibexFrameType;
class IFRTPChannel;
class IGNMCluster;
class IFRNMChannel;
class SigbaseDatabaseNameIterator;
class SigbaseConstSubsignalIterator;
class SigbaseConstReceiverIterator;
class SigbaseConstFilterCategoryIterator;
template <class T> struct SigbasePredicate;
struct VMultiplexedBySignalPredicate;
struct VValidMultiplexorPredicate;
struct VValidSignalPredicate;
class LINdbDatabase;
class NCFdbDatabase;
template <class T, class DB, int kind> class LINdbConstIterator;
template <class DB, int kind> class LINdbDatabaseNameIterator;
class I_lin_db_sym_t;
class I_lin_db_sym_conf_frames;
class I_lin_db_configuration_t;
class I_lin_db_composite_node_t;
class I_lin_db_functional_node;
class I_lin_db_sig_t_ext;
class I_lin_db_sig_subscriber;
class I_lin_db_signal_group;
class I_lin_db_signal_group_signals;
class I_lin_db_signal_encoding_type;
class I_lin_db_encoding_type_comdval;
class I_lin_db_uncond_frame_t;
class I_lin_db_sporadic_frames;
class I_lin_db_event_triggered_frames;
class I_lin_db_associated_frame;
class I_lin_db_sched_t;
class I_lin_db_schedt_slot;
class I_lin_db_global_t;
class I_lin_db_frame;
class I_lin_db_dynamic_frame_relations;
class I_lin_db_ncf_node;
class I_lin_db_ncf_bitrates;
class I_lin_db_ncf_support_sid;
class I_lin_db_ncf_frame;

/// Status of the manager's last lookup.
enum SigbaseStatus : int {
    kSigbaseFound = 0,
    kSigbaseNoDatabase = 2,   ///< no open database of that name, or found only by a looser selection
    kSigbaseNoValueText = 3,  ///< no value description with that text
    kSigbaseNoValue = 4,      ///< no value description with that value
    kSigbaseNoAttrDef = 5,    ///< no attribute definition of that name and object kind
};

/// A 32-bit and a 16-bit key naming one of several open databases.
class SigbaseSelection
{
public:
    SigbaseSelection(std::uint32_t key = 0xFFFFFFFFu, std::uint16_t subKey = 0xFFFF)
        : mKey(key)
        , mSubKey(subKey)
    {
    }
    std::uint32_t Key() const { return mKey; }
    std::uint16_t SubKey() const { return mSubKey; }

protected:
    std::uint32_t mKey;
    std::uint16_t mSubKey;
};

/// The selection pattern of an open database; all ones means any key.
class SigbaseSelectionPattern : public SigbaseSelection
{
public:
    using SigbaseSelection::SigbaseSelection;
    bool IsExactMatch(const SigbaseSelection& s) const { return mKey == s.Key() && mSubKey == s.SubKey(); }
    bool IsPatternMatch(const SigbaseSelection& s) const
    {
        return mKey == s.Key() && (mSubKey == s.SubKey() || mSubKey == 0xFFFF);
    }
    bool IsWildcard() const { return mKey == 0xFFFFFFFFu && mSubKey == 0xFFFF; }
};

/// One open database of a manager.
struct DbListNode
{
    char* name;                  ///< owned; its pointer is the key callers pass back
    SigbaseDatabase* database;   ///< one reference held
    unsigned priority;
    SigbaseSelectionPattern selectionPattern;
    void* info;                  ///< caller's, not owned
    DbListNode* next;
};

class SigbaseManager
{
public:
    /// Notifications go to the window.
    explicit SigbaseManager(HWND window);
    /// Notifications go to the thread.
    explicit SigbaseManager(void* threadId);
    SigbaseManager(const SigbaseManager&) = delete;
    SigbaseManager& operator=(const SigbaseManager&) = delete;
    virtual ~SigbaseManager();

    virtual bool LockDatabase(const char* dbName, const char* reason);
    virtual bool LockAllDatabases(const char* reason);
    virtual void UnlockDatabase(const char* dbName);

    void SetHandle(HWND window);
    void SetHandle(void* threadId);
    int Status() const { return mStatus; }

    /// Opens a file (or "DMP::" text) under dbName, or under its default name when dbName is null.
    /// outName receives the name pointer to pass to every later call. Returns a SigbaseError.
    SigbaseError OpenDatabase(const char* path, const char** outName, const char* dbName, unsigned priority);
    SigbaseError OpenDatabase(const char* path, const char** outName, unsigned priority);
    SigbaseError OpenDatabase(const char* path, const char** outName, const char* dbName,
        const VFibexDBIdentifier* identifier, unsigned priority);
    /// Re-reads the named database (null: every one); flushes the cache first.
    SigbaseError ReopenDatabase(const char* dbName);
    /// Closes the named database (null: all); the name pointer is invalid afterwards.
    void CloseDatabase(const char* dbName, bool keepInCache);
    void CloseDatabase(bool keepInCache) { CloseDatabase(nullptr, keepInCache); }
    void FlushDatabaseCache();

    const char* GetUniqueDatabaseName(const char* dbName) const;
    SigbaseError SetDatabaseName(const char* oldName, const char** outName, const char* newName);
    char* GetDatabaseName(const char* path, char* buffer, unsigned long size);
    bool GetDefaultDatabaseName(const char* dbName, char* buffer, unsigned size);
    const char* GetDatabasePath(const char* dbName) const;
    bool IsDatabaseName(const char* dbName);
    unsigned DatabaseCount() const;
    SigbaseDatabaseNameIterator GetDatabaseNameIterator() const;
    bool AssignSelectionPattern(const SigbaseSelectionPattern& pattern, const char* dbName);
    const SigbaseSelectionPattern& GetSelectionPattern(const char* dbName);
    unsigned GetPriority(const char* dbName);
    bool AssignDatabaseInfo(void* info, const char* dbName);
    void* GetDatabaseInfo(const char* dbName);
    bool SymbolsShortenedOnRead(const char* dbName);
    /// The notes of the open database dbName (SigbaseDatabase::ReadNotes): what its text held beyond
    /// the records, such as definition names longer than a definition holds; null when it is not open.
    DbcReadNotes* GetReadNotes(const char* dbName) const;
    /// Results of GetDBInterfaceType.
    enum InterfaceType : int {
        kInterfaceNone = 0, ///< no open database of that name
        kInterfaceCan = 1,
        kInterfaceLin = 2,
        kInterfaceNcf = 3,
        kInterfaceFlexRay = 4,
    };
    /// One of InterfaceType.
    int GetDBInterfaceType(const char* dbName) const;

    const char* GetInfoStringLastDBError() const { return mLastErrorText; }
    static I_last_db_error* GetLastDbError() { return SigbaseDatabase::GetLastDbError(); }

    /// Broadcasts the change, then tells origin and every other manager that holds the database.
    static void NotifyChanges(const SigbaseManager& origin, const SigbaseDatabase& database);
    void NotifyChanges(const SigbaseDatabase& database, const SigbaseManager& origin) const;

    SigbaseError GetFibexdbIdentifiers(const char* path, VFibexDBIdentifier*& identifiers);

    // ---- FlexRay queries (defined with the FIBEX import) ----
    // The database is the one open under this very name pointer and must be a FlexRay database;
    // otherwise the answer is null or 0, and the document queries answer 5 (not open) or 4 (not FlexRay).
    void SetFibexPrimaryCluster(const char* dbName, unsigned value);
    unsigned IsFibexPrimaryCluster(const char* dbName);
    IFibexCluster* GetFibexCluster(const char* dbName);
    IFibexExportedECU* GetFibexExportedECU(const char* dbName);
    IFibexFlexRayFrame* GetFibexFlexRayPDU(const char* dbName, unsigned number);
    IFibexFlexRayFrame* GetFibexFlexRayFrame(
        const char* dbName, unsigned slot, unsigned baseCycle, unsigned repetition, unsigned channel);
    IFibexFlexRayFrame* GetFibexFlexRayFrame(const char* dbName, const char* frameName);
    msgblk* GetFibexCyclicMessage(const char* dbName, unsigned slot, unsigned cycle, unsigned channel);
    /// Channel A first, then channel B.
    msgblk* GetFibexCyclicMessage(unsigned short slot, unsigned short cycle, const char* dbName);
    const char* GetFibexVersion(const char* dbName);
    const char* GetFibexPlusVersion(const char* dbName);
    int GetFibexType(const char* dbName);
    IFibexFrameType* GetFirstFibexFrameType(const char* dbName);
    IFRTPChannel* GetFRTPChannel(const char* dbName);
    IGNMCluster* GetGNMCluster(const char* dbName);
    IFRNMChannel* GetFRNMChannel(const char* dbName);
    /// Results stay owned by the database until its next query of the same kind.
    XMLNodeReadStatus GetElementText(const char* dbName, const char* path, VFibexElement*& out);
    XMLNodeReadStatus GetElementText(const char* dbName, const char* path, const char* attributeName,
        const char* attributeValue, VFibexElement*& out);
    XMLNodeReadStatus GetAttributeText(
        const char* dbName, const char* path, const char* attributeName, VFibexAttribute*& out);
    XMLNodeReadStatus GetChildElements(const char* dbName, const char* anchorAttribute, const char* anchorValue,
        const char* elementName, VFibexElement*& out);
    XMLNodeReadStatus GetElementAttributes(const char* dbName, const char* anchorAttribute, const char* anchorValue,
        const char* elementName, const char* attributeName, VFibexAttribute*& out);

    // ---- record lookups ----
    // Four forms: restricted to dbName (all open databases in list order when null; a name that is
    // not open finds nothing and sets status 2); reporting, which searches all databases and stores
    // the name of the one that held the record in *outDbName; selected, which searches the databases
    // whose selection pattern matches exactly, then loosely, then the wildcard ones (status 0 for an
    // exact match, else 2); and selected with reporting. Nothing found is a null result.
    const symblk* GetNode(const char* name, const char* dbName);
    const symblk* GetNode(const char* name, const char** outDbName);
    const symblk* GetNode(const char* name, const SigbaseSelection& selection);
    const symblk* GetNode(const char* name, const SigbaseSelection& selection, const char** outDbName);
    const msgblk* GetMessage(const char* name, const char* dbName);
    const msgblk* GetMessage(const char* name, const char** outDbName);
    const msgblk* GetMessage(const char* name, const SigbaseSelection& selection);
    const msgblk* GetMessage(const char* name, const SigbaseSelection& selection, const char** outDbName);
    const msgblk* GetMessage(unsigned long id, const char* dbName);
    const msgblk* GetMessage(unsigned long id, const char** outDbName);
    const msgblk* GetMessage(unsigned long id, const SigbaseSelection& selection);
    const msgblk* GetMessage(unsigned long id, const SigbaseSelection& selection, const char** outDbName);
    /// Extended identifiers (bit 31) are searched by parameter group as the mode says.
    const msgblk* GetJ1939Message(unsigned long id, unsigned long mode, const char* dbName);
    const msgblk* GetJ1939Message(unsigned long id, unsigned long mode, const char** outDbName);
    const msgblk* GetJ1939Message(unsigned long id, unsigned long mode, const SigbaseSelection& selection);
    const msgblk* GetJ1939Message(
        unsigned long id, unsigned long mode, const SigbaseSelection& selection, const char** outDbName);
    const env_var_blk* GetEnvvar(const char* name, const char* dbName);
    const env_var_blk* GetEnvvar(const char* name, const char** outDbName);
    const env_var_blk* GetEnvvar(const char* name, const SigbaseSelection& selection);
    const env_var_blk* GetEnvvar(const char* name, const SigbaseSelection& selection, const char** outDbName);
    const btlblk* GetBitTiming(unsigned short baudrate, const char* dbName);
    const btlblk* GetBitTiming(unsigned short baudrate, const char** outDbName);
    const btlblk* GetBitTiming(unsigned short baudrate, const SigbaseSelection& selection);
    const btlblk* GetBitTiming(unsigned short baudrate, const SigbaseSelection& selection, const char** outDbName);
    // Signal types, value tables and categories compare the first 32 characters of the name.
    const sigtype* GetSignalType(const char* name, const char* dbName);
    const sigtype* GetSignalType(const char* name, const char** outDbName);
    const sigtype* GetSignalType(const char* name, const SigbaseSelection& selection);
    const sigtype* GetSignalType(const char* name, const SigbaseSelection& selection, const char** outDbName);
    const valtable* GetValueTable(const char* name, const char* dbName);
    const valtable* GetValueTable(const char* name, const char** outDbName);
    const valtable* GetValueTable(const char* name, const SigbaseSelection& selection);
    const valtable* GetValueTable(const char* name, const SigbaseSelection& selection, const char** outDbName);
    const cat* GetCategory(const char* name, const char* dbName);
    const cat* GetCategory(const char* name, const char** outDbName);
    const attr_def* GetAttrDefinition(const char* name, const char* dbName);
    const attr_def* GetAttrDefinition(const char* name, const char** outDbName);
    // A literal null database name means all open databases.
    const symblk* GetNode(const char* name, std::nullptr_t) { return GetNode(name, noDatabase()); }
    const msgblk* GetMessage(const char* name, std::nullptr_t) { return GetMessage(name, noDatabase()); }
    const msgblk* GetMessage(unsigned long id, std::nullptr_t) { return GetMessage(id, noDatabase()); }
    const msgblk* GetJ1939Message(unsigned long id, unsigned long mode, std::nullptr_t)
    {
        return GetJ1939Message(id, mode, noDatabase());
    }
    const env_var_blk* GetEnvvar(const char* name, std::nullptr_t) { return GetEnvvar(name, noDatabase()); }
    const btlblk* GetBitTiming(unsigned short baudrate, std::nullptr_t) { return GetBitTiming(baudrate, noDatabase()); }
    const sigtype* GetSignalType(const char* name, std::nullptr_t) { return GetSignalType(name, noDatabase()); }
    const valtable* GetValueTable(const char* name, std::nullptr_t) { return GetValueTable(name, noDatabase()); }
    const cat* GetCategory(const char* name, std::nullptr_t) { return GetCategory(name, noDatabase()); }
    const attr_def* GetAttrDefinition(const char* name, std::nullptr_t) { return GetAttrDefinition(name, noDatabase()); }

    /// The first signal whose name equals name exactly.
    static const sigblk* GetSignal(const msgblk& message, const char* name);
    static const sigblk* GetSignalByDisplayName(const msgblk& message, const char* displayName);
    /// The first group whose name matches in its first 32 characters.
    static const siggroupblk* GetSignalGroup(const msgblk& message, const char* name);
    /// The first member signal of the group named exactly name ("None" stands for an empty member).
    static const sigblk* GetSignal(const siggroupblk& group, const char* name);

    // ---- display names ----
    // A record's display name is its name, which holds the long name where the database defines the
    // long-name attribute of its kind. The lookups compare exactly, in the four forms above; the
    // selected forms search the one database GetDbNameBySelectionPattern picks.
    static const char* GetDisplayName(const symblk& record) { return record.name; }
    static const char* GetDisplayName(const msgblk& record) { return record.name; }
    static const char* GetDisplayName(const sigblk& record) { return record.name; }
    static const char* GetDisplayName(const env_var_blk& record) { return record.name; }
    const symblk* GetNodeByDisplayName(const char* displayName, const char* dbName);
    const symblk* GetNodeByDisplayName(const char* displayName, const char** outDbName);
    const symblk* GetNodeByDisplayName(const char* displayName, const SigbaseSelection& selection);
    const symblk* GetNodeByDisplayName(
        const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    const msgblk* GetMessageByDisplayName(const char* displayName, const char* dbName);
    const msgblk* GetMessageByDisplayName(const char* displayName, const char** outDbName);
    const msgblk* GetMessageByDisplayName(const char* displayName, const SigbaseSelection& selection);
    const msgblk* GetMessageByDisplayName(
        const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    const env_var_blk* GetEnvvarByDisplayName(const char* displayName, const char* dbName);
    const env_var_blk* GetEnvvarByDisplayName(const char* displayName, const char** outDbName);
    const env_var_blk* GetEnvvarByDisplayName(const char* displayName, const SigbaseSelection& selection);
    const env_var_blk* GetEnvvarByDisplayName(
        const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    const symblk* GetNodeByDisplayName(const char* displayName, std::nullptr_t)
    {
        return GetNodeByDisplayName(displayName, noDatabase());
    }
    const msgblk* GetMessageByDisplayName(const char* displayName, std::nullptr_t)
    {
        return GetMessageByDisplayName(displayName, noDatabase());
    }
    const env_var_blk* GetEnvvarByDisplayName(const char* displayName, std::nullptr_t)
    {
        return GetEnvvarByDisplayName(displayName, noDatabase());
    }

    // ---- owner database of a record ----
    /// The name of the open database whose lists hold the record, or null. These walk every record
    /// of the kind in every open database.
    const char* GetDatabaseName(const symblk& record) const;
    const char* GetDatabaseName(const msgblk& record) const;
    const char* GetDatabaseName(const env_var_blk& record) const;
    const char* GetDatabaseName(const attr_def& record) const;
    const char* GetDatabaseName(const sigtype& record) const;
    const char* GetDatabaseName(const valtable& record) const;
    const char* GetDatabaseName(const cat& record) const;
    const char* GetDatabaseName(const sigblk& record) const;
    const char* GetDatabaseName(const siggroupblk& record) const;
    /// kind 6: a signal receiver, 7: a message transmitter, 8: an access node of an environment
    /// variable; any other kind is an assertion.
    const char* GetDatabaseName(const rxblk& record, sig_db_obj_t kind) const;

    // ---- counts (null dbName: all open databases) ----
    unsigned NodeCount(const char* dbName) const;
    unsigned MessageCount(const char* dbName) const;
    unsigned EnvvarCount(const char* dbName) const;
    unsigned BitTimingCount(const char* dbName) const;
    unsigned AttrDefinitionCount(const char* dbName) const;
    unsigned CategoryCount(const char* dbName) const;
    unsigned SignalTypeCount(const char* dbName) const;
    unsigned ValueTableCount(const char* dbName) const;
    static unsigned SignalCount(const msgblk& message);
    static unsigned SignalGroupCount(const msgblk& message);
    static unsigned SignalCount(const siggroupblk& group);
    unsigned AttributeCount(const char* dbName) const;
    static unsigned AttributeCount(const symblk& record);
    static unsigned AttributeCount(const msgblk& record);
    static unsigned AttributeCount(const env_var_blk& record);
    static unsigned AttributeCount(const sigblk& record);

    // ---- iterators (const records) ----
    // Database-wide lists: the named database, or every open database when dbName is null. Lists
    // owned by a record: without a database name the iterator carries the owner's name. Predicates
    // are the caller's and must outlive the iterator.
    SigbaseIterator<const symblk> GetNodeIterator(const char* dbName) const;
    SigbaseIterator<const symblk> GetNodeIterator(SigbasePredicate<const symblk*>& predicate, const char* dbName) const;
    SigbaseIterator<const msgblk> GetMessageIterator(const char* dbName) const;
    SigbaseIterator<const msgblk> GetMessageIterator(
        SigbasePredicate<const msgblk*>& predicate, const char* dbName) const;
    SigbaseIterator<const env_var_blk> GetEnvvarIterator(const char* dbName) const;
    SigbaseIterator<const env_var_blk> GetEnvvarIterator(
        SigbasePredicate<const env_var_blk*>& predicate, const char* dbName) const;
    SigbaseIterator<const btlblk> GetBitTimingIterator(const char* dbName) const;
    SigbaseIterator<const btlblk> GetBitTimingIterator(
        SigbasePredicate<const btlblk*>& predicate, const char* dbName) const;
    SigbaseIterator<const attr_def> GetAttrDefIterator(const char* dbName) const;
    SigbaseIterator<const attr_def> GetAttrDefIterator(
        SigbasePredicate<const attr_def*>& predicate, const char* dbName) const;
    SigbaseIterator<const sigtype> GetSignalTypeIterator(const char* dbName) const;
    SigbaseIterator<const sigtype> GetSignalTypeIterator(
        SigbasePredicate<const sigtype*>& predicate, const char* dbName) const;
    SigbaseIterator<const valtable> GetValueTableIterator(const char* dbName) const;
    SigbaseIterator<const valtable> GetValueTableIterator(
        SigbasePredicate<const valtable*>& predicate, const char* dbName) const;
    SigbaseIterator<const cat> GetCategoryIterator(const char* dbName) const;
    SigbaseIterator<const cat> GetCategoryIterator(SigbasePredicate<const cat*>& predicate, const char* dbName) const;
    /// The databases' own attribute values.
    SigbaseIterator<const attr> GetAttributeIterator(const char* dbName) const;
    SigbaseIterator<const attr> GetAttributeIterator(SigbasePredicate<const attr*>& predicate, const char* dbName) const;
    SigbaseIterator<const attr> GetAttributeIterator(const symblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(const msgblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(const env_var_blk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(const sigtype& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(const sigblk& record, const char* dbName = nullptr) const;
    /// A node reference's relation values; the name is only carried.
    SigbaseIterator<const attr> GetAttributeIterator(const rxblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(
        SigbasePredicate<const attr*>& predicate, const symblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(
        SigbasePredicate<const attr*>& predicate, const msgblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(
        SigbasePredicate<const attr*>& predicate, const env_var_blk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(
        SigbasePredicate<const attr*>& predicate, const sigtype& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(
        SigbasePredicate<const attr*>& predicate, const sigblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const attr> GetAttributeIterator(
        SigbasePredicate<const attr*>& predicate, const rxblk& record, const char* dbName = nullptr) const;
    SigbaseIterator<const sigblk> GetSignalIterator(const msgblk& message, const char* dbName = nullptr) const;
    SigbaseIterator<const sigblk> GetSignalIterator(
        SigbasePredicate<const sigblk*>& predicate, const msgblk& message, const char* dbName = nullptr) const;
    SigbaseIterator<const siggroupblk> GetSignalGroupIterator(const msgblk& message, const char* dbName = nullptr) const;
    SigbaseIterator<const siggroupblk> GetSignalGroupIterator(
        SigbasePredicate<const siggroupblk*>& predicate, const msgblk& message, const char* dbName = nullptr) const;
    SigbaseConstSubsignalIterator GetSubsignalIterator(const siggroupblk& group, const char* dbName = nullptr) const;
    SigbaseConstSubsignalIterator GetSubsignalIterator(SigbasePredicate<const siglistblk*>& predicate,
        const siggroupblk& group, const char* dbName = nullptr) const;
    SigbaseConstReceiverIterator GetReceiverIterator(const sigblk& signal, const char* dbName = nullptr) const;
    SigbaseConstReceiverIterator GetReceiverIterator(
        SigbasePredicate<const rxblk*>& predicate, const sigblk& signal, const char* dbName = nullptr) const;
    /// The access nodes of an environment variable.
    SigbaseConstReceiverIterator GetReceiverIterator(const env_var_blk& envVar, const char* dbName = nullptr) const;
    SigbaseConstReceiverIterator GetReceiverIterator(
        SigbasePredicate<const rxblk*>& predicate, const env_var_blk& envVar, const char* dbName = nullptr) const;
    SigbaseConstReceiverIterator GetTransmitterIterator(const msgblk& message, const char* dbName = nullptr) const;
    SigbaseConstReceiverIterator GetTransmitterIterator(
        SigbasePredicate<const rxblk*>& predicate, const msgblk& message, const char* dbName = nullptr) const;
    SigbaseIterator<const val> GetValueDescriptionIterator(const sigblk& signal, const char* dbName = nullptr) const;
    SigbaseIterator<const val> GetValueDescriptionIterator(
        const env_var_blk& envVar, const char* dbName = nullptr) const;
    /// The message's multiplexors, and its multiplexed signals.
    SigbaseIterator<const sigblk> GetMultiplexorSignalIterator(const msgblk& message, const char* dbName) const;
    SigbaseIterator<const sigblk> GetMultiplexedSignalIterator(const msgblk& message, const char* dbName) const;
    SigbaseIterator<const sigblk> GetMultiplexedSignalIterator(
        const msgblk& message, VMultiplexedBySignalPredicate& predicate, const char* dbName) const;
    SigbaseIterator<const sigblk> GetValidMultiplexorSignalIterator(
        const msgblk& message, VValidMultiplexorPredicate& predicate, const char* dbName) const;
    SigbaseIterator<const sigblk> GetValidSignalIterator(
        const msgblk& message, VValidSignalPredicate& predicate, const char* dbName) const;
    /// The named database's view filter; empty when the name is not open.
    SigbaseConstReceiverIterator GetFilterNodeIterator(const char* dbName) const;
    SigbaseConstFilterCategoryIterator GetFilterCategoryIterator(const char* dbName) const;

    // ---- LIN iterators (defined with the LIN model) ----
    // Database-wide lists: the named LIN database (empty for a database of another kind or a name
    // that is not open), or every open LIN database when dbName is null. Lists of an object: the
    // name is only carried.
    template <class T> using LINConstIterator = LINdbConstIterator<const T, LINdbDatabase, 1>;
    LINdbDatabaseNameIterator<LINdbDatabase, 1> GetLINDatabaseNameIterator() const;
    LINConstIterator<I_lin_db_sym_t> GetLINNodeIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_configuration_t> GetLINConfigurationIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_sig_t_ext> GetLINSignalIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_signal_group> GetLINSignalGroupIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_signal_encoding_type> GetLINSignalEncodingTypeIterator(
        const char* dbName) const;
    LINConstIterator<I_lin_db_uncond_frame_t> GetLINUnconditionalFrameIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_sym_conf_frames> GetLINConfigurableFramesIterator(
        const I_lin_db_sym_t& node, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_sig_subscriber> GetLINSignalSubscriberIterator(
        const I_lin_db_sig_t_ext& signal, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_encoding_type_comdval> GetLINEncodingValueIterator(
        const I_lin_db_signal_encoding_type& type, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_sig_t_ext> GetLINFrameSignalsIterator(
        const I_lin_db_uncond_frame_t& frame, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_signal_group_signals> GetLINSignalGroupSignalsIterator(
        const I_lin_db_signal_group& group, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_composite_node_t> GetLINCompNodeIterator(
        const I_lin_db_configuration_t& configuration, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_functional_node> GetLINFuncNodeIterator(
        const I_lin_db_composite_node_t& compositeNode, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_sporadic_frames> GetLINSporadicFrameIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_event_triggered_frames> GetLINEventTriggeredFrameIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_sched_t> GetLINScheduleTablesIterator(const char* dbName) const;
    LINConstIterator<I_lin_db_associated_frame> GetLINSporadicAssociatedFramesIterator(
        const I_lin_db_sporadic_frames& frame, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_associated_frame> GetLINEventTriggeredAssociatedFramesIterator(
        const I_lin_db_event_triggered_frames& frame, const char* dbName = nullptr) const;
    LINConstIterator<I_lin_db_schedt_slot> GetLINScheduleTableSlotsIterator(
        const I_lin_db_sched_t& table, const char* dbName = nullptr) const;

    // ---- NCF iterators (defined with the LIN model) ----
    template <class T> using NCFConstIterator = LINdbConstIterator<const T, NCFdbDatabase, 2>;
    LINdbDatabaseNameIterator<NCFdbDatabase, 2> GetNCFDatabaseNameIterator() const;
    NCFConstIterator<I_lin_db_ncf_node> GetNCFNodeIterator(const char* dbName) const;
    NCFConstIterator<I_lin_db_ncf_bitrates> GetNCFBitratesIterator(
        const I_lin_db_ncf_node& node, const char* dbName = nullptr) const;
    NCFConstIterator<I_lin_db_ncf_support_sid> GetNCFSidsIterator(
        const I_lin_db_ncf_node& node, const char* dbName = nullptr) const;
    NCFConstIterator<I_lin_db_ncf_frame> GetNCFFrameIterator(
        const I_lin_db_ncf_node& node, const char* dbName = nullptr) const;
    NCFConstIterator<I_lin_db_sig_t_ext> GetNCFSignalIterator(
        const I_lin_db_ncf_frame& frame, const char* dbName = nullptr) const;
    NCFConstIterator<I_lin_db_encoding_type_comdval> GetNCFEncodingValueIterator(
        const I_lin_db_signal_encoding_type& type, const char* dbName = nullptr) const;
    NCFConstIterator<I_lin_db_signal_encoding_type> GetNCFEncodingIterator(
        const I_lin_db_ncf_node& node, const char* dbName = nullptr) const;

    // ---- LIN and NCF queries (defined with the LIN model) ----
    // The database is the first open LIN (NCF) database whose name text equals dbName; otherwise the
    // answer is null, and 0, 2 or 0x80000000 where said.
    LINdbDatabase* GetLINDatabase(const char* dbName) const;
    NCFdbDatabase* GetNCFDatabase(const char* dbName) const;
    const I_lin_db_global_t* GetLINGlobalData(const char* dbName) const;
    const I_lin_db_global_t* GetNCFGlobalData(const char* dbName) const;
    const I_lin_db_sym_t* GetLINMasterNode(const char* dbName) const;
    /// The LIN database's file-level conflicts, else the NCF database's (0); 0 for neither.
    unsigned GetLINdbConflicts(const char* dbName) const;
    /// 1 when an object reports conflicts, else 0; 2 when the name is no LIN or NCF database.
    unsigned IsLINdbConsistent(const char* dbName) const;
    /// The database's write check; 0x80000000 when the name is no LIN or NCF database.
    unsigned IsLINdbWriteConsistent(const char* dbName) const;
    const I_lin_db_frame* GetLINDynamicFrame(int frameId, int nad, int messageId, int supplierId, const char* dbName) const;
    const I_lin_db_dynamic_frame_relations* GetLINDynamicFrameRelations(
        const I_lin_db_frame& frame, const char* dbName) const;

    /// Whether the node (category) is in the named database's view filter.
    bool IsNodeInFilter(const symblk& node, const char* dbName) const;
    bool IsCategoryInFilter(const cat& category, const char* dbName) const;

    // ---- attribute definitions and values ----
    // Attribute names compare in their first 32 characters; a null dbName means all open databases.
    bool IsAttributeDefined(const char* attrName, sig_db_obj_t kind, const char* dbName);
    /// The default of the first definition of that name as stored (the text of an ENUM default); all
    /// zero without a definition.
    sig_db_attr_value_t GetAttrDefault(const char* attrName, const char* dbName);
    /// As GetAttrDefault, but an ENUM default as its index. 5 (value untouched) without a definition.
    SigbaseStatus GetAttrDefaultEx(const char* attrName, sig_db_attr_value_t& value, const char* dbName);
    bool IsAttrValueDefined(const char* dbName, const char* attrName);
    bool IsAttrValueDefined(const symblk& record, const char* attrName);
    bool IsAttrValueDefined(const msgblk& record, const char* attrName);
    bool IsAttrValueDefined(const env_var_blk& record, const char* attrName);
    bool IsAttrValueDefined(const sigtype& record, const char* attrName);
    bool IsAttrValueDefined(const sigblk& record, const char* attrName);
    bool IsAttrValueDefined(const rxblk& record, const char* attrName);
    /// The own value, else the default of the owner database (ENUM: own values are indexes, the
    /// default is its text).
    sig_db_attr_value_t GetAttrValue(const char* dbName, const char* attrName);
    sig_db_attr_value_t GetAttrValue(const symblk& record, const char* attrName);
    sig_db_attr_value_t GetAttrValue(const msgblk& record, const char* attrName);
    sig_db_attr_value_t GetAttrValue(const env_var_blk& record, const char* attrName);
    sig_db_attr_value_t GetAttrValue(const sigblk& record, const char* attrName);
    sig_db_attr_value_t GetAttrValue(const sigtype& record, const char* attrName);
    sig_db_attr_value_t GetAttrValue(const rxblk& record, const sig_db_obj_t& kind, const char* attrName);
    /// The own value or the default (ENUM as index): 0; 2 owner not open; 5 no such definition.
    SigbaseStatus GetAttrValueEx(const char* dbName, sig_db_attr_value_t& value, const char* attrName);
    SigbaseStatus GetAttrValueEx(
        const symblk& record, sig_db_attr_value_t& value, const char* attrName, const char* dbName = nullptr);
    SigbaseStatus GetAttrValueEx(
        const msgblk& record, sig_db_attr_value_t& value, const char* attrName, const char* dbName = nullptr);
    SigbaseStatus GetAttrValueEx(
        const env_var_blk& record, sig_db_attr_value_t& value, const char* attrName, const char* dbName = nullptr);
    SigbaseStatus GetAttrValueEx(
        const sigblk& record, sig_db_attr_value_t& value, const char* attrName, const char* dbName = nullptr);
    SigbaseStatus GetAttrValueEx(
        const sigtype& record, sig_db_attr_value_t& value, const char* attrName, const char* dbName = nullptr);
    SigbaseStatus GetAttrValueEx(const rxblk& record, const sig_db_obj_t& kind, sig_db_attr_value_t& value,
        const char* attrName, const char* dbName = nullptr);
    /// The index-th value text of an ENUM definition, or null.
    const char* GetAttrValueString(const char* attrName, long index, const char* dbName);
    const char* GetAttrValueString(const attr_def& def, long index);
    /// The index of the value text in an ENUM definition, or -1.
    long GetAttrValueIndex(const char* attrName, const char* text, const char* dbName);
    long GetAttrValueIndex(const attr_def& def, const char* text);

    // ---- value descriptions and database texts ----
    /// The text for the value; null and status 4 when there is none.
    const char* GetValueDescription(const sigblk& signal, long value);
    const char* GetValueDescription(const env_var_blk& envVar, long value);
    /// The value of the text; 2147483647 and status 3 when there is none.
    long GetDescriptionValue(const sigblk& signal, const char* description);
    long GetDescriptionValue(const env_var_blk& envVar, const char* description);
    /// Null when the name is not open.
    const char* GetDatabaseComment(const char* dbName);
    const char* GetUserData(const char* dbName);
    /// The words the database's file spelled its placeholder names with, kept from read to write
    /// (none for a database read from no file, or a name that is not open: the project's own).
    PlaceholderWords GetPlaceholderWords(const char* dbName);
    /// The same for the open database of the file at path, in any manager of the process; none when no
    /// open database has that file.
    PlaceholderWords GetPlaceholderWordsOfFile(const char* path);

    // ---- multiplexing and data size ----
    static bool SignalIsMultiplexed(const sigblk* signal);
    static bool SignalIsMultiplexor(const sigblk* signal);
    /// Multiplexed, with a range first <= value <= last.
    static bool SignalIsMultiplexedByValue(const sigblk* signal, unsigned long value);
    static const sigblk* GetMultiplexorSignal(const sigblk* signal);
    static const muxor_val_range* GetMultiplexorValueRanges(const sigblk* signal);
    /// Bytes the data must hold from its start for the signal.
    static unsigned RequiredDatafieldSize(const sigblk& signal);
    /// Feature 1 (extended multiplexing): 1 when a database uses it, else 0; -1 for other features.
    int IsNewFeatureUsed(int feature, const char* dbName) const;
    bool IsSavingOfNewFeaturePossible(int feature) const { return feature == 1; }
    /// Mirrors a bit number within its byte (low 16 bits).
    static unsigned ic(unsigned i) { return (i & 0xFFF8u) + 7 - (i & 7u); }

    // ---- signal value coding ----
    // data is the first byte of the message data; it must hold every byte the signal touches
    // (RequiredDatafieldSize). A multiplexor is read only within the message's dlc bytes. Results
    // are SigbaseSigvalueResult codes; outputs are written as far as the code says.
    static void GetSignalAccessMask(const sigblk& signal, sig_db_sig_mask_t& mask) noexcept;
    /// The low 32 bits of the raw value; length at most 64.
    static std::uint32_t ExtractLong(
        const unsigned char& data, unsigned startBit, unsigned length, bool motorola) noexcept;
    static std::uint32_t ExtractLong(const unsigned char& data, const sig_db_sig_mask_t& mask) noexcept;
    static std::uint64_t ExtractInt64(
        const unsigned char& data, unsigned startBit, unsigned length, bool motorola) noexcept;
    static std::uint64_t ExtractInt64(const unsigned char& data, const sig_db_sig_mask_t& mask) noexcept;
    /// The raw value as little-endian 32-bit words and a zero byte; null for 90 bits or more or a
    /// buffer smaller than 5, 9 or 13 bytes for one, two or three words.
    static unsigned char* ExtractString(const unsigned char& data, unsigned startBit, unsigned length, bool motorola,
        unsigned char* buffer, unsigned size) noexcept;
    static unsigned char* ExtractString(
        const unsigned char& data, const sig_db_sig_mask_t& mask, unsigned char* buffer, unsigned size) noexcept;
    /// Writes the low length bits of the little-endian value into the signal's place.
    static void IncorporateValue(
        const unsigned char* value, unsigned startBit, unsigned length, bool motorola, unsigned char& data) noexcept;

    static SigbaseSigvalueResult GetSignalRawValue(
        const unsigned char& data, const sigblk& signal, const msgblk& message, std::uint32_t& raw) noexcept;
    static SigbaseSigvalueResult GetSignalRawValue(const unsigned char& data, const sig_db_sig_mask_t& mask,
        const sigblk& signal, const msgblk& message, std::uint32_t& raw) noexcept;
    static SigbaseSigvalueResult GetSignalRawValueInt64(
        const unsigned char& data, const sigblk& signal, const msgblk& message, std::int64_t& raw) noexcept;
    static SigbaseSigvalueResult GetSignalRawValueInt64(const unsigned char& data, const sig_db_sig_mask_t& mask,
        const sigblk& signal, const msgblk& message, std::int64_t& raw) noexcept;
    static SigbaseSigvalueResult GetSignalRawValue(
        const unsigned char& data, const sigblk& signal, const msgblk& message, double& raw) noexcept;
    static SigbaseSigvalueResult GetSignalRawValue(const unsigned char& data, const sig_db_sig_mask_t& mask,
        const sigblk& signal, const msgblk& message, double& raw) noexcept;

    /// raw x factor + offset, then the range check. A ranged signal converts through the first of its
    /// ranges that holds the raw value and takes that range's unit.
    static SigbaseSigvalueResult RawToPhysicalValue(std::uint32_t raw, const sigblk& signal, double& physical) noexcept;
    static SigbaseSigvalueResult RawToPhysicalValueInt64(
        std::int64_t raw, const sigblk& signal, double& physical) noexcept;
    static SigbaseSigvalueResult RawToPhysicalValue(double raw, const sigblk& signal, double& physical) noexcept;
    /// (physical - offset) / factor rounded half away from zero (not rounded in the double form).
    static SigbaseSigvalueResult PhysicalToRawValue(double physical, const sigblk& signal, std::uint32_t& raw) noexcept;
    static SigbaseSigvalueResult PhysicalToRawValueInt64(
        double physical, const sigblk& signal, std::int64_t& raw) noexcept;
    static SigbaseSigvalueResult PhysicalToRawValue(double physical, const sigblk& signal, double& raw) noexcept;

    static SigbaseSigvalueResult GetSignalValue(const unsigned char& data, const sigblk& signal,
        const msgblk& message, std::uint32_t& raw, double& physical) noexcept;
    static SigbaseSigvalueResult GetSignalValue(const unsigned char& data, const sig_db_sig_mask_t& mask,
        const sigblk& signal, const msgblk& message, std::uint32_t& raw, double& physical) noexcept;
    static SigbaseSigvalueResult GetSignalValueInt64(const unsigned char& data, const sigblk& signal,
        const msgblk& message, std::int64_t& raw, double& physical) noexcept;
    static SigbaseSigvalueResult GetSignalValueInt64(const unsigned char& data, const sig_db_sig_mask_t& mask,
        const sigblk& signal, const msgblk& message, std::int64_t& raw, double& physical) noexcept;
    static SigbaseSigvalueResult GetSignalValue(const unsigned char& data, const sigblk& signal,
        const msgblk& message, double& raw, double& physical) noexcept;
    static SigbaseSigvalueResult GetSignalValue(const unsigned char& data, const sig_db_sig_mask_t& mask,
        const sigblk& signal, const msgblk& message, double& raw, double& physical) noexcept;
    static SigbaseSigvalueResult GetSignalPhysicalValue(
        const unsigned char& data, const sigblk& signal, const msgblk& message, double& physical) noexcept;

    static SigbaseSigvalueResult SetSignalRawValue(
        unsigned char& data, const sigblk& signal, const msgblk& message, std::uint32_t raw) noexcept;
    static SigbaseSigvalueResult SetSignalRawValueInt64(
        unsigned char& data, const sigblk& signal, const msgblk& message, std::int64_t raw) noexcept;
    static SigbaseSigvalueResult SetSignalRawValue(
        unsigned char& data, const sigblk& signal, const msgblk& message, double raw) noexcept;
    /// Writes length bits taken from the little-endian bytes at raw.
    static SigbaseSigvalueResult SetSignalRawValue(
        unsigned char& data, const sigblk& signal, const msgblk& message, const unsigned char* raw) noexcept;
    /// Converts and writes; the value is written even when it lies out of range.
    static SigbaseSigvalueResult SetSignalPhysicalValue(
        unsigned char& data, const sigblk& signal, const msgblk& message, double physical) noexcept;

    /// True when the signal is present in the data: not multiplexed, or selected by the value of its
    /// multiplexor (which must lie within the message's dlc bytes).
    static bool CheckSignalModeValue(const unsigned char& data, const sigblk& signal, const msgblk& message) noexcept;
    /// The value as text in one of the formats; formatText replaces the default printf form of the
    /// number formats (0, 1, 4, 5) and must hold exactly the conversions of its default.
    SigbaseSigvalueResult GetSignalValue(const unsigned char& data, const sigblk& signal, const msgblk& message,
        char* buffer, unsigned size, SigbaseSigvalueFormat format, const char* formatText);

    /// A cell of the process-wide registry of managers.
    struct ManagerCell
    {
        SigbaseManager* manager;
        ManagerCell* next;
    };

    const DbListNode* ListFirstNode() const { return mDatabaseList; }
    const DbListNode* ListNextNode(const DbListNode* node) const { return node ? node->next : nullptr; }
    /// The open database whose stored name is this very pointer, or null.
    SigbaseDatabase* ListFindDatabase(const char* dbName) const;

protected:
    virtual SigbaseError GetDatabaseFileInfo(const char* path);
    virtual SigbaseError CheckForWriteOpen(const char* path);
    virtual bool OwnsDatabaseForWrite(const char* path) const;
    virtual bool IsDbNameOpenedForWrite(const char* dbName) const;
    virtual SigbaseDatabase& AssignDatabase(const char* path, const VFibexDBIdentifier* identifier);
    virtual void ReleaseDatabase(SigbaseDatabase& database, bool keepInCache);

    void ListInsertDatabase(SigbaseDatabase& database, const char* dbName, unsigned priority);
    /// Removes the first entry that refers to the database object.
    void ListRemoveDatabase(SigbaseDatabase& database);
    /// Removes every entry (no release).
    void ListRemoveDatabase();
    const char* ListFindDatabaseName(const char* path) const;
    void CacheInsertDatabase(SigbaseDatabase& database);
    bool CacheRemoveDatabase(SigbaseDatabase& database);
    SigbaseDatabase* CacheFindDatabase(const char* path) const;
    DbListNode* findEntry(const char* dbName) const;

    static ManagerCell* GetManagersList();
    static void ListInsertMngr(SigbaseManager& manager);
    static void ListRemoveMngr(SigbaseManager& manager);
    static bool IsDatabaseOpenedForWrite(const char* path);
    static bool CanUseOptimizedObjectAccess(const char* dbName);

    /// ListFindDatabase, with status 2 when nothing is found.
    SigbaseDatabase* GetDatabase(const char* dbName);

    template <class T> const char* ownerName(const T* record) const;
    /// The lookup forms over a per-database search find(SigbaseDatabase&) -> const T*.
    template <class T, class F> const T* findIn(const char* dbName, F find);
    template <class T, class F> const T* findReporting(const char** outDbName, F find);
    template <class T, class F>
    const T* findSelected(const SigbaseSelection& selection, const char** outDbName, F find);
    /// The display-name search over one database (all when null).
    template <class T> const T* findByDisplayName(const char* displayName, const char* dbName, const char** outDbName);
    template <class T>
    const T* findByDisplayName(const char* displayName, const SigbaseSelection& selection, const char** outDbName);
    static constexpr const char* noDatabase() { return nullptr; }

    friend class SigbaseLock;
    friend class SigbaseConverter;

    void* mThreadId = nullptr;
    HWND mWindow = nullptr;
    int mStatus = 0;
    DbListNode* mDatabaseList = nullptr;
    std::unique_ptr<VSigbaseAttributeEnumManager> mAttributeEnumManager;
    VFibexDBIdentifier* mFibexIdentifiers = nullptr;
    struct CacheCell
    {
        SigbaseDatabase* database;
        CacheCell* next;
    };
    CacheCell* mCache = nullptr;
    bool mMemoryText = false;
    char* mLastErrorText = nullptr;

private:
    void SetInfoStringLastDBError(const char* text);
    const char* GetDbNameBySelectionPattern(const SigbaseSelection& selection);
    void DeleteFibexIdentifiers();
};

#pragma GCC visibility pop
