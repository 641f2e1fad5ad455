// The read manager's lookups: records by key, by selection and by display name, owner databases,
// counts, iterator getters and the view filter.
#include "zorov/db/manager.h"

#include "zorov/db/internal/core_api.h"
#include "zorov/db/iterators.h"
#include "zorov/db/library.h"

#include <cstring>

namespace {

constexpr const char* kSource = "SigbaseManager";

bool sameName32(const char* stored, const char* key)
{
    return std::strncmp(stored, key, kSigDbNameMax) == 0;
}

bool sameText(const char* stored, const char* key)
{
    return stored && std::strcmp(stored, key) == 0;
}

} // namespace

// ---- the lookup forms ----

template <class T, class F> const T* SigbaseManager::findIn(const char* dbName, F find)
{
    if (dbName) {
        SigbaseDatabase* database = GetDatabase(dbName);
        return database ? find(*database) : nullptr;
    }
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        if (const T* found = find(*node->database))
            return found;
    }
    return nullptr;
}

template <class T, class F> const T* SigbaseManager::findReporting(const char** outDbName, F find)
{
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        if (const T* found = find(*node->database)) {
            if (outDbName)
                *outDbName = node->name;
            return found;
        }
    }
    return nullptr;
}

template <class T, class F>
const T* SigbaseManager::findSelected(const SigbaseSelection& selection, const char** outDbName, F find)
{
    auto pass = [&](auto matches) -> const T* {
        for (DbListNode* node = mDatabaseList; node; node = node->next) {
            if (!matches(node->selectionPattern))
                continue;
            if (const T* found = find(*node->database)) {
                if (outDbName)
                    *outDbName = node->name;
                return found;
            }
        }
        return nullptr;
    };
    mStatus = kSigbaseFound;
    if (const T* found = pass([&](const SigbaseSelectionPattern& p) { return p.IsExactMatch(selection); }))
        return found;
    mStatus = kSigbaseNoDatabase;
    if (const T* found = pass([&](const SigbaseSelectionPattern& p) {
            return p.IsPatternMatch(selection) && !p.IsExactMatch(selection);
        }))
        return found;
    return pass([](const SigbaseSelectionPattern& p) { return p.IsWildcard(); });
}

// Each key lookup in its four forms over one per-database search.
#define SIGBASE_LOOKUP_FORMS(Result, Method, KeyDecl, Check, Search)                                         \
    const Result* SigbaseManager::Method(KeyDecl, const char* dbName)                                        \
    {                                                                                                        \
        Check;                                                                                               \
        return findIn<Result>(dbName, Search);                                                               \
    }                                                                                                        \
    const Result* SigbaseManager::Method(KeyDecl, const char** outDbName)                                    \
    {                                                                                                        \
        Check;                                                                                               \
        return findReporting<Result>(outDbName, Search);                                                     \
    }                                                                                                        \
    const Result* SigbaseManager::Method(KeyDecl, const SigbaseSelection& selection)                         \
    {                                                                                                        \
        Check;                                                                                               \
        return findSelected<Result>(selection, nullptr, Search);                                             \
    }                                                                                                        \
    const Result* SigbaseManager::Method(KeyDecl, const SigbaseSelection& selection, const char** outDbName) \
    {                                                                                                        \
        Check;                                                                                               \
        return findSelected<Result>(selection, outDbName, Search);                                           \
    }

#define SIGBASE_NAME_CHECK(text)                                                                             \
    if (!SIG_DB_CHECK(name != nullptr, text, kSource))                                                       \
    return nullptr

SIGBASE_LOOKUP_FORMS(symblk, GetNode, const char* name, SIGBASE_NAME_CHECK("nodeName != NULL"),
    [name](SigbaseDatabase& db) { return db.GetNode(name); })
SIGBASE_LOOKUP_FORMS(msgblk, GetMessage, const char* name, SIGBASE_NAME_CHECK("msgName != NULL"),
    [name](SigbaseDatabase& db) { return db.GetMessage(name); })
SIGBASE_LOOKUP_FORMS(
    msgblk, GetMessage, unsigned long id, (void)0, [id](SigbaseDatabase& db) { return db.GetMessage(id); })
SIGBASE_LOOKUP_FORMS(env_var_blk, GetEnvvar, const char* name, SIGBASE_NAME_CHECK("evName != NULL"),
    [name](SigbaseDatabase& db) { return db.GetEnvvar(name); })
SIGBASE_LOOKUP_FORMS(btlblk, GetBitTiming, unsigned short baudrate, (void)0,
    [baudrate](SigbaseDatabase& db) { return db.GetBitTiming(baudrate); })
SIGBASE_LOOKUP_FORMS(sigtype, GetSignalType, const char* name, SIGBASE_NAME_CHECK("signalTypeName != NULL"),
    [name](SigbaseDatabase& db) { return db.GetSignalType(name); })
SIGBASE_LOOKUP_FORMS(valtable, GetValueTable, const char* name, SIGBASE_NAME_CHECK("valueTableName != NULL"),
    [name](SigbaseDatabase& db) { return db.GetValueTable(name); })

#undef SIGBASE_LOOKUP_FORMS

const msgblk* SigbaseManager::GetJ1939Message(unsigned long id, unsigned long mode, const char* dbName)
{
    return findIn<msgblk>(dbName, [id, mode](SigbaseDatabase& db) { return db.GetJ1939Message(id, mode); });
}

const msgblk* SigbaseManager::GetJ1939Message(unsigned long id, unsigned long mode, const char** outDbName)
{
    return findReporting<msgblk>(
        outDbName, [id, mode](SigbaseDatabase& db) { return db.GetJ1939Message(id, mode); });
}

const msgblk* SigbaseManager::GetJ1939Message(
    unsigned long id, unsigned long mode, const SigbaseSelection& selection)
{
    return findSelected<msgblk>(
        selection, nullptr, [id, mode](SigbaseDatabase& db) { return db.GetJ1939Message(id, mode); });
}

const msgblk* SigbaseManager::GetJ1939Message(
    unsigned long id, unsigned long mode, const SigbaseSelection& selection, const char** outDbName)
{
    return findSelected<msgblk>(
        selection, outDbName, [id, mode](SigbaseDatabase& db) { return db.GetJ1939Message(id, mode); });
}

namespace {

const cat* findCategory(const cat* category, const char* name)
{
    for (; category; category = category->next) {
        if (sameName32(category->name, name))
            return category;
    }
    return nullptr;
}

} // namespace

const cat* SigbaseManager::GetCategory(const char* name, const char* dbName)
{
    SIGBASE_NAME_CHECK("categoryName != NULL");
    return findIn<cat>(dbName, [name](SigbaseDatabase& db) { return findCategory(db.mCategoryList, name); });
}

const cat* SigbaseManager::GetCategory(const char* name, const char** outDbName)
{
    SIGBASE_NAME_CHECK("categoryName != NULL");
    return findReporting<cat>(
        outDbName, [name](SigbaseDatabase& db) { return findCategory(db.mCategoryList, name); });
}

const attr_def* SigbaseManager::GetAttrDefinition(const char* name, const char* dbName)
{
    SIGBASE_NAME_CHECK("attrDefName != NULL");
    return findIn<attr_def>(dbName, [name](SigbaseDatabase& db) { return db.GetAttrDef(name); });
}

const attr_def* SigbaseManager::GetAttrDefinition(const char* name, const char** outDbName)
{
    SIGBASE_NAME_CHECK("attrDefName != NULL");
    return findReporting<attr_def>(outDbName, [name](SigbaseDatabase& db) { return db.GetAttrDef(name); });
}

#undef SIGBASE_NAME_CHECK

// ---- inside a message or group ----

const sigblk* SigbaseManager::GetSignal(const msgblk& message, const char* name)
{
    if (!SIG_DB_CHECK(name != nullptr, "signalName != NULL", kSource))
        return nullptr;
    for (const sigblk* signal = message.signals; signal; signal = signal->next) {
        if (sameText(signal->name, name))
            return signal;
    }
    return nullptr;
}

const sigblk* SigbaseManager::GetSignalByDisplayName(const msgblk& message, const char* displayName)
{
    if (!SIG_DB_CHECK(displayName != nullptr, "displayName != NULL", kSource))
        return nullptr;
    for (const sigblk* signal = message.signals; signal; signal = signal->next) {
        if (sameText(GetDisplayName(*signal), displayName))
            return signal;
    }
    return nullptr;
}

const siggroupblk* SigbaseManager::GetSignalGroup(const msgblk& message, const char* name)
{
    if (!SIG_DB_CHECK(name != nullptr, "signalGroupName != NULL", kSource))
        return nullptr;
    for (const siggroupblk* group = message.groups; group; group = group->next) {
        if (sameName32(group->name, name))
            return group;
    }
    return nullptr;
}

const sigblk* SigbaseManager::GetSignal(const siggroupblk& group, const char* name)
{
    if (!SIG_DB_CHECK(name != nullptr, "signalName != NULL", kSource))
        return nullptr;
    for (const siglistblk* member = group.signals; member; member = member->next) {
        const sigblk* signal = member->signal ? member->signal : &SigbaseNoneSubsignal();
        if (sameText(signal->name, name))
            return signal;
    }
    return nullptr;
}

// ---- display names ----

template <class T>
const T* SigbaseManager::findByDisplayName(
    const char* displayName, const char* dbName, const char** outDbName)
{
    if (!SIG_DB_CHECK(displayName != nullptr, "displayName != NULL", kSource))
        return nullptr;
    for (SigbaseIterator<const T> it(*this, &SigbaseDatabase::GetObjects, dbName); it;) {
        const T* record = *it;
        const char* holder = it.DatabaseName();
        ++it;
        if (sameText(GetDisplayName(*record), displayName)) {
            if (outDbName)
                *outDbName = holder;
            return record;
        }
    }
    return nullptr;
}

template <class T>
const T* SigbaseManager::findByDisplayName(
    const char* displayName, const SigbaseSelection& selection, const char** outDbName)
{
    if (!SIG_DB_CHECK(displayName != nullptr, "displayName != NULL", kSource))
        return nullptr;
    const char* dbName = GetDbNameBySelectionPattern(selection);
    if (!dbName)
        return nullptr;
    if (outDbName)
        *outDbName = dbName;
    return findByDisplayName<T>(displayName, dbName, nullptr);
}

#define SIGBASE_DISPLAY_NAME_FORMS(Result, Method)                                                           \
    const Result* SigbaseManager::Method(const char* displayName, const char* dbName)                        \
    {                                                                                                        \
        return findByDisplayName<Result>(displayName, dbName, nullptr);                                      \
    }                                                                                                        \
    const Result* SigbaseManager::Method(const char* displayName, const char** outDbName)                    \
    {                                                                                                        \
        return findByDisplayName<Result>(displayName, noDatabase(), outDbName);                              \
    }                                                                                                        \
    const Result* SigbaseManager::Method(const char* displayName, const SigbaseSelection& selection)         \
    {                                                                                                        \
        return findByDisplayName<Result>(displayName, selection, nullptr);                                   \
    }                                                                                                        \
    const Result* SigbaseManager::Method(                                                                    \
        const char* displayName, const SigbaseSelection& selection, const char** outDbName)                  \
    {                                                                                                        \
        return findByDisplayName<Result>(displayName, selection, outDbName);                                 \
    }
SIGBASE_DISPLAY_NAME_FORMS(symblk, GetNodeByDisplayName)
SIGBASE_DISPLAY_NAME_FORMS(msgblk, GetMessageByDisplayName)
SIGBASE_DISPLAY_NAME_FORMS(env_var_blk, GetEnvvarByDisplayName)
#undef SIGBASE_DISPLAY_NAME_FORMS

// ---- owner databases ----

template <class T> const char* SigbaseManager::ownerName(const T* record) const
{
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        for (const T* item = node->database->GetObjects(static_cast<const T*>(nullptr)); item;
             item = item->next) {
            if (item == record)
                return node->name;
        }
    }
    return nullptr;
}

const char* SigbaseManager::GetDatabaseName(const symblk& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const msgblk& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const env_var_blk& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const attr_def& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const sigtype& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const valtable& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const cat& record) const
{
    return ownerName(&record);
}

const char* SigbaseManager::GetDatabaseName(const sigblk& record) const
{
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        for (const msgblk* message = node->database->mMessageList; message; message = message->next) {
            for (const sigblk* signal = message->signals; signal; signal = signal->next) {
                if (signal == &record)
                    return node->name;
            }
        }
    }
    return nullptr;
}

const char* SigbaseManager::GetDatabaseName(const siggroupblk& record) const
{
    return record.message ? GetDatabaseName(*record.message) : nullptr;
}

namespace {

bool listHolds(const rxblk* list, const rxblk& record)
{
    for (; list; list = list->next) {
        if (list == &record)
            return true;
    }
    return false;
}

} // namespace

const char* SigbaseManager::GetDatabaseName(const rxblk& record, sig_db_obj_t kind) const
{
    if (kind != kRelNodeRxSig && kind != kRelNodeTxMsg && kind != kRelNodeEnvVar) {
        SIG_DB_CHECK(0, "0", kSource);
        return nullptr;
    }
    for (DbListNode* node = mDatabaseList; node; node = node->next) {
        const SigbaseDatabase& db = *node->database;
        if (kind == kRelNodeEnvVar) {
            for (const env_var_blk* envVar = db.mEnvvarList; envVar; envVar = envVar->next) {
                if (listHolds(envVar->access_nodes, record))
                    return node->name;
            }
            continue;
        }
        for (const msgblk* message = db.mMessageList; message; message = message->next) {
            if (kind == kRelNodeTxMsg) {
                if (listHolds(message->transmitters, record))
                    return node->name;
                continue;
            }
            for (const sigblk* signal = message->signals; signal; signal = signal->next) {
                if (listHolds(signal->receivers, record))
                    return node->name;
            }
        }
    }
    return nullptr;
}

// ---- counts ----

namespace {

template <class It> unsigned countOf(It it)
{
    unsigned count = 0;
    for (; it; ++it)
        ++count;
    return count;
}

template <class T> unsigned countList(const T* first)
{
    unsigned count = 0;
    for (; first; first = first->next)
        ++count;
    return count;
}

} // namespace

unsigned SigbaseManager::NodeCount(const char* dbName) const
{
    return countOf(GetNodeIterator(dbName));
}

unsigned SigbaseManager::MessageCount(const char* dbName) const
{
    return countOf(GetMessageIterator(dbName));
}

unsigned SigbaseManager::EnvvarCount(const char* dbName) const
{
    return countOf(GetEnvvarIterator(dbName));
}

unsigned SigbaseManager::BitTimingCount(const char* dbName) const
{
    return countOf(GetBitTimingIterator(dbName));
}

unsigned SigbaseManager::AttrDefinitionCount(const char* dbName) const
{
    return countOf(GetAttrDefIterator(dbName));
}

unsigned SigbaseManager::CategoryCount(const char* dbName) const
{
    return countOf(GetCategoryIterator(dbName));
}

unsigned SigbaseManager::SignalTypeCount(const char* dbName) const
{
    return countOf(GetSignalTypeIterator(dbName));
}

unsigned SigbaseManager::ValueTableCount(const char* dbName) const
{
    return countOf(GetValueTableIterator(dbName));
}

unsigned SigbaseManager::AttributeCount(const char* dbName) const
{
    return countOf(GetAttributeIterator(dbName));
}

unsigned SigbaseManager::SignalCount(const msgblk& message)
{
    return countList(message.signals);
}

unsigned SigbaseManager::SignalGroupCount(const msgblk& message)
{
    return countList(message.groups);
}

unsigned SigbaseManager::SignalCount(const siggroupblk& group)
{
    return countList(group.signals);
}

unsigned SigbaseManager::AttributeCount(const symblk& record)
{
    return countList(record.attrs);
}

unsigned SigbaseManager::AttributeCount(const msgblk& record)
{
    return countList(record.attrs);
}

unsigned SigbaseManager::AttributeCount(const env_var_blk& record)
{
    return countList(record.attrs);
}

unsigned SigbaseManager::AttributeCount(const sigblk& record)
{
    return countList(record.attrs);
}

// ---- iterator getters ----

#define SIGBASE_LIST_ITERATOR(Method, Type)                                                                  \
    SigbaseIterator<const Type> SigbaseManager::Method(const char* dbName) const                             \
    {                                                                                                        \
        return SigbaseIterator<const Type>(*this, &SigbaseDatabase::GetObjects, dbName);                     \
    }                                                                                                        \
    SigbaseIterator<const Type> SigbaseManager::Method(                                                      \
        SigbasePredicate<const Type*>& predicate, const char* dbName) const                                  \
    {                                                                                                        \
        return SigbaseIterator<const Type>(*this, &SigbaseDatabase::GetObjects, predicate, dbName);          \
    }
SIGBASE_LIST_ITERATOR(GetNodeIterator, symblk)
SIGBASE_LIST_ITERATOR(GetMessageIterator, msgblk)
SIGBASE_LIST_ITERATOR(GetEnvvarIterator, env_var_blk)
SIGBASE_LIST_ITERATOR(GetBitTimingIterator, btlblk)
SIGBASE_LIST_ITERATOR(GetAttrDefIterator, attr_def)
SIGBASE_LIST_ITERATOR(GetSignalTypeIterator, sigtype)
SIGBASE_LIST_ITERATOR(GetValueTableIterator, valtable)
SIGBASE_LIST_ITERATOR(GetCategoryIterator, cat)
SIGBASE_LIST_ITERATOR(GetAttributeIterator, attr)
#undef SIGBASE_LIST_ITERATOR

// Lists owned by a record: the caller's database name, else the owner's.
#define SIGBASE_OWNED_ITERATOR(Result, Method, Owner, List, OwnerName)                                       \
    Result SigbaseManager::Method(const Owner& owner, const char* dbName) const                              \
    {                                                                                                        \
        return Result(*this, owner.List, dbName ? dbName : OwnerName);                                       \
    }
#define SIGBASE_OWNED_FILTER_ITERATOR(Result, Method, Owner, List, Element, OwnerName)                       \
    Result SigbaseManager::Method(                                                                           \
        SigbasePredicate<const Element*>& predicate, const Owner& owner, const char* dbName) const           \
    {                                                                                                        \
        return Result(*this, owner.List, predicate, dbName ? dbName : OwnerName);                            \
    }

#define SIGBASE_ATTRIBUTE_ITERATOR(Owner, OwnerName)                                                         \
    SIGBASE_OWNED_ITERATOR(SigbaseIterator<const attr>, GetAttributeIterator, Owner, attrs, OwnerName)       \
    SIGBASE_OWNED_FILTER_ITERATOR(                                                                           \
        SigbaseIterator<const attr>, GetAttributeIterator, Owner, attrs, attr, OwnerName)
SIGBASE_ATTRIBUTE_ITERATOR(symblk, GetDatabaseName(owner))
SIGBASE_ATTRIBUTE_ITERATOR(msgblk, GetDatabaseName(owner))
SIGBASE_ATTRIBUTE_ITERATOR(env_var_blk, GetDatabaseName(owner))
SIGBASE_ATTRIBUTE_ITERATOR(sigtype, GetDatabaseName(owner))
SIGBASE_ATTRIBUTE_ITERATOR(sigblk, GetDatabaseName(owner))
SIGBASE_ATTRIBUTE_ITERATOR(rxblk, noDatabase())
#undef SIGBASE_ATTRIBUTE_ITERATOR

SIGBASE_OWNED_ITERATOR(
    SigbaseIterator<const sigblk>, GetSignalIterator, msgblk, signals, GetDatabaseName(owner))
SIGBASE_OWNED_FILTER_ITERATOR(
    SigbaseIterator<const sigblk>, GetSignalIterator, msgblk, signals, sigblk, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseIterator<const siggroupblk>, GetSignalGroupIterator, msgblk, groups, GetDatabaseName(owner))
SIGBASE_OWNED_FILTER_ITERATOR(SigbaseIterator<const siggroupblk>, GetSignalGroupIterator, msgblk, groups,
    siggroupblk, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseConstSubsignalIterator, GetSubsignalIterator, siggroupblk, signals, GetDatabaseName(owner))
SIGBASE_OWNED_FILTER_ITERATOR(SigbaseConstSubsignalIterator, GetSubsignalIterator, siggroupblk, signals,
    siglistblk, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseConstReceiverIterator, GetReceiverIterator, sigblk, receivers, GetDatabaseName(owner))
SIGBASE_OWNED_FILTER_ITERATOR(
    SigbaseConstReceiverIterator, GetReceiverIterator, sigblk, receivers, rxblk, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseConstReceiverIterator, GetReceiverIterator, env_var_blk, access_nodes, GetDatabaseName(owner))
SIGBASE_OWNED_FILTER_ITERATOR(SigbaseConstReceiverIterator, GetReceiverIterator, env_var_blk, access_nodes,
    rxblk, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseConstReceiverIterator, GetTransmitterIterator, msgblk, transmitters, GetDatabaseName(owner))
SIGBASE_OWNED_FILTER_ITERATOR(
    SigbaseConstReceiverIterator, GetTransmitterIterator, msgblk, transmitters, rxblk, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseIterator<const val>, GetValueDescriptionIterator, sigblk, value_list, GetDatabaseName(owner))
SIGBASE_OWNED_ITERATOR(
    SigbaseIterator<const val>, GetValueDescriptionIterator, env_var_blk, value_list, GetDatabaseName(owner))
#undef SIGBASE_OWNED_ITERATOR
#undef SIGBASE_OWNED_FILTER_ITERATOR

SigbaseIterator<const sigblk> SigbaseManager::GetMultiplexorSignalIterator(
    const msgblk& message, const char* dbName) const
{
    static VMultiplexorPredicate predicate;
    return SigbaseIterator<const sigblk>(*this, message.signals, predicate, dbName);
}

SigbaseIterator<const sigblk> SigbaseManager::GetMultiplexedSignalIterator(
    const msgblk& message, const char* dbName) const
{
    static VMultiplexedSignalPredicate predicate;
    return SigbaseIterator<const sigblk>(*this, message.signals, predicate, dbName);
}

SigbaseIterator<const sigblk> SigbaseManager::GetMultiplexedSignalIterator(
    const msgblk& message, VMultiplexedBySignalPredicate& predicate, const char* dbName) const
{
    return SigbaseIterator<const sigblk>(*this, message.signals, predicate, dbName);
}

SigbaseIterator<const sigblk> SigbaseManager::GetValidMultiplexorSignalIterator(
    const msgblk& message, VValidMultiplexorPredicate& predicate, const char* dbName) const
{
    return SigbaseIterator<const sigblk>(*this, message.signals, predicate, dbName);
}

SigbaseIterator<const sigblk> SigbaseManager::GetValidSignalIterator(
    const msgblk& message, VValidSignalPredicate& predicate, const char* dbName) const
{
    return SigbaseIterator<const sigblk>(*this, message.signals, predicate, dbName);
}

SigbaseConstReceiverIterator SigbaseManager::GetFilterNodeIterator(const char* dbName) const
{
    SigbaseDatabase* database = ListFindDatabase(dbName);
    return SigbaseConstReceiverIterator(*this, database ? database->mFilter.nodes : nullptr, dbName);
}

SigbaseConstFilterCategoryIterator SigbaseManager::GetFilterCategoryIterator(const char* dbName) const
{
    SigbaseDatabase* database = ListFindDatabase(dbName);
    return SigbaseConstFilterCategoryIterator(
        *this, database ? database->mFilter.categories : nullptr, dbName);
}

// ---- view filter ----

bool SigbaseManager::IsNodeInFilter(const symblk& node, const char* dbName) const
{
    for (SigbaseConstReceiverIterator it = GetFilterNodeIterator(dbName); it; ++it) {
        if (it.GetNode() == &node)
            return true;
    }
    return false;
}

bool SigbaseManager::IsCategoryInFilter(const cat& category, const char* dbName) const
{
    for (SigbaseConstFilterCategoryIterator it = GetFilterCategoryIterator(dbName); it; ++it) {
        if (*it == &category)
            return true;
    }
    return false;
}
