// The read manager's queries: attribute definitions, values and defaults, enumeration texts, value
// descriptions, database texts, multiplexing and data size.
#include "zorov/db/manager.h"

#include "zorov/db/internal/core_api.h"
#include "zorov/db/iterators.h"

#include <cstring>

namespace {

// Resolves a question about a record by walking linked lists and definition iterators, without
// changing the records. An attribute query first looks for a value stored on the record or
// database itself and falls back to the default in the attribute definition. The plain getters
// answer with zero when neither exists, while the Ex forms return a status that says which part
// was missing. Enumeration values are translated between text and index by counting the line feed
// separated texts of their definition. The value description queries also leave their outcome in
// mStatus, which the next such query overwrites.
constexpr const char* kSource = "SigbaseManager";
// GetDescriptionValue returns this when no text matches. A list entry could hold the same number,
// so mStatus is what tells the two cases apart.
constexpr long kNoDescriptionValue = 2147483647;

// Compares at most kSigDbNameMax characters, so two names that differ only after that many count
// as the same attribute. A null definition matches nothing.
bool sameName32(const attr_def* def, const char* name)
{
    return def && std::strncmp(def->name, name, kSigDbNameMax) == 0;
}

// Returns the first entry with the name; a later duplicate in the list is never reached. An empty
// list gives null.
const attr* ownValue(const attr* values, const char* attrName)
{
    for (; values; values = values->next) {
        if (sameName32(values->def, attrName))
            return values;
    }
    return nullptr;
}

// The answer of the plain getters when there is no value and no default. Callers cannot tell it
// from a stored 0; the Ex forms exist for that.
sig_db_attr_value_t zeroValue()
{
    sig_db_attr_value_t value;
    value.number = 0;
    return value;
}

// Writes value only on a match. Callers rely on this: after false they go on to the default, and
// the Ex forms leave the caller's variable untouched when they fail.
bool hasOwnValue(const attr* values, const char* attrName, sig_db_attr_value_t& value)
{
    const attr* own = ownValue(values, attrName);
    if (own)
        value = own->value;
    return own != nullptr;
}

// The object kind an attribute of each record kind is defined for.
sig_db_obj_t kindOf(const symblk&)
{
    // The overload is picked by the record type, which lets one macro body below serve several
    // record types and still ask for the right kind.
    return kObjNode;
}
sig_db_obj_t kindOf(const msgblk&)
{
    return kObjMessage;
}
sig_db_obj_t kindOf(const sigblk&)
{
    return kObjSignal;
}
sig_db_obj_t kindOf(const env_var_blk&)
{
    return kObjEnvVar;
}
sig_db_obj_t kindOf(const sigtype&)
{
    return kObjSigType;
}

// Signals and signal types that belong to no open database still find definitions in any.
bool needsOwner(const symblk&)
{
    return true;
}
bool needsOwner(const msgblk&)
{
    return true;
}
bool needsOwner(const env_var_blk&)
{
    return true;
}
bool needsOwner(const sigblk&)
{
    return false;
}
bool needsOwner(const sigtype&)
{
    return false;
}

} // namespace

// ---- definitions and defaults ----

bool SigbaseManager::IsAttributeDefined(const char* attrName, sig_db_obj_t kind, const char* dbName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return false;
    // Name and kind must both match, so an attribute defined for messages is not reported as
    // defined for signals.
    for (SigbaseIterator<const attr_def> it = GetAttrDefIterator(dbName); it; ++it) {
        if ((*it)->obj == kind && sameName32(*it, attrName))
            return true;
    }
    return false;
}

namespace {

// Searches by name alone and takes the first hit in iterator order, whatever object kind it is
// defined for. Callers that care about the kind ask IsAttributeDefined first.
const attr_def* firstDefinition(const SigbaseManager& manager, const char* attrName, const char* dbName)
{
    for (SigbaseIterator<const attr_def> it = manager.GetAttrDefIterator(dbName); it; ++it) {
        if (sameName32(*it, attrName))
            return *it;
    }
    return nullptr;
}

} // namespace

// Hands the default back as stored, so an enumeration default arrives as its text.
// GetAttrDefaultEx turns the same default into an index.
sig_db_attr_value_t SigbaseManager::GetAttrDefault(const char* attrName, const char* dbName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return zeroValue();
    const attr_def* def = firstDefinition(*this, attrName, dbName);
    return def ? def->default_value : zeroValue();
}

SigbaseStatus SigbaseManager::GetAttrDefaultEx(
    const char* attrName, sig_db_attr_value_t& value, const char* dbName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return kSigbaseNoAttrDef;
    const attr_def* def = firstDefinition(*this, attrName, dbName);
    if (!def)
        return kSigbaseNoAttrDef;
    // An enumeration default is stored as text but reported as its index. With the values
    // "Off\nOn\nAuto" and the default "On" the result is 1.0; a default that is not among the
    // texts gives -1.
    if (def->dtyp == kDtypEnum)
        value.number = static_cast<double>(GetAttrValueIndex(*def, def->default_value.text));
    else
        value = def->default_value;
    return kSigbaseFound;
}

// ---- own and effective values ----

bool SigbaseManager::IsAttrValueDefined(const char* dbName, const char* attrName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return false;
    SigbaseDatabase* database = ListFindDatabase(dbName);
    // Tells whether the database carries a value of its own. A default in the definition does not
    // count, and an unknown database gives false.
    return database && ownValue(database->mAttrList, attrName);
}

// The same test for each record type: only the record's own list is searched, so false does not
// mean that GetAttrValue has nothing to return.
#define SIGBASE_IS_VALUE_DEFINED(Type)                                                                       \
    bool SigbaseManager::IsAttrValueDefined(const Type& record, const char* attrName)                        \
    {                                                                                                        \
        if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))                                 \
            return false;                                                                                    \
        return ownValue(record.attrs, attrName) != nullptr;                                                  \
    }
SIGBASE_IS_VALUE_DEFINED(symblk)
SIGBASE_IS_VALUE_DEFINED(msgblk)
SIGBASE_IS_VALUE_DEFINED(env_var_blk)
SIGBASE_IS_VALUE_DEFINED(sigtype)
SIGBASE_IS_VALUE_DEFINED(sigblk)
SIGBASE_IS_VALUE_DEFINED(rxblk)
#undef SIGBASE_IS_VALUE_DEFINED

sig_db_attr_value_t SigbaseManager::GetAttrValue(const char* dbName, const char* attrName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return zeroValue();
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return zeroValue();
    sig_db_attr_value_t value;
    // The order matters: a stored value hides the default, even when it is 0.
    if (hasOwnValue(database->mAttrList, attrName, value))
        return value;
    return GetAttrDefault(attrName, dbName);
}

// The default is taken from the database that owns the record, so two databases may define the
// same attribute with different defaults and each record still gets its own.
#define SIGBASE_GET_VALUE(Type)                                                                              \
    sig_db_attr_value_t SigbaseManager::GetAttrValue(const Type& record, const char* attrName)               \
    {                                                                                                        \
        if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))                                 \
            return zeroValue();                                                                              \
        sig_db_attr_value_t value;                                                                           \
        if (hasOwnValue(record.attrs, attrName, value))                                                      \
            return value;                                                                                    \
        return GetAttrDefault(attrName, GetDatabaseName(record));                                            \
    }
SIGBASE_GET_VALUE(symblk)
SIGBASE_GET_VALUE(msgblk)
SIGBASE_GET_VALUE(env_var_blk)
SIGBASE_GET_VALUE(sigblk)
#undef SIGBASE_GET_VALUE

sig_db_attr_value_t SigbaseManager::GetAttrValue(const sigtype& record, const char* attrName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return zeroValue();
    sig_db_attr_value_t value;
    if (hasOwnValue(record.attrs, attrName, value))
        return value;
    return GetAttrDefault(attrName, GetDatabaseName(record));
}

// The caller passes the object kind because the owning database of this record type is looked up
// by record and kind together.
sig_db_attr_value_t SigbaseManager::GetAttrValue(
    const rxblk& record, const sig_db_obj_t& kind, const char* attrName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return zeroValue();
    sig_db_attr_value_t value;
    if (hasOwnValue(record.attrs, attrName, value))
        return value;
    return GetAttrDefault(attrName, GetDatabaseName(record, kind));
}

// Returns kSigbaseNoDatabase for an unknown database, kSigbaseNoAttrDef for an attribute not
// defined for databases, and kSigbaseFound otherwise. On failure value keeps what it held.
SigbaseStatus SigbaseManager::GetAttrValueEx(
    const char* dbName, sig_db_attr_value_t& value, const char* attrName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return kSigbaseNoAttrDef;
    SigbaseDatabase* database = GetDatabase(dbName);
    if (!database)
        return kSigbaseNoDatabase;
    if (hasOwnValue(database->mAttrList, attrName, value))
        return kSigbaseFound;
    // GetAttrDefaultEx looks by name only. Without this test an attribute defined for signals
    // alone would yield its default for the database.
    if (!IsAttributeDefined(attrName, kObjDatabase, dbName))
        return kSigbaseNoAttrDef;
    return GetAttrDefaultEx(attrName, value, dbName);
}

// The record's own value is returned without looking at dbName; the name only selects where
// definition and default are searched. When it is null the owner's name is used. A record without
// an owner then fails with kSigbaseNoDatabase, except for the types whose needsOwner is false,
// which continue the search with a null name.
#define SIGBASE_GET_VALUE_EX(Type)                                                                           \
    SigbaseStatus SigbaseManager::GetAttrValueEx(                                                            \
        const Type& record, sig_db_attr_value_t& value, const char* attrName, const char* dbName)            \
    {                                                                                                        \
        if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))                                 \
            return kSigbaseNoAttrDef;                                                                        \
        if (hasOwnValue(record.attrs, attrName, value))                                                      \
            return kSigbaseFound;                                                                            \
        if (!dbName) {                                                                                       \
            dbName = GetDatabaseName(record);                                                                \
            if (!dbName && needsOwner(record))                                                               \
                return kSigbaseNoDatabase;                                                                   \
        }                                                                                                    \
        if (!IsAttributeDefined(attrName, kindOf(record), dbName))                                           \
            return kSigbaseNoAttrDef;                                                                        \
        return GetAttrDefaultEx(attrName, value, dbName);                                                    \
    }
SIGBASE_GET_VALUE_EX(symblk)
SIGBASE_GET_VALUE_EX(msgblk)
SIGBASE_GET_VALUE_EX(env_var_blk)
SIGBASE_GET_VALUE_EX(sigblk)
SIGBASE_GET_VALUE_EX(sigtype)
#undef SIGBASE_GET_VALUE_EX

SigbaseStatus SigbaseManager::GetAttrValueEx(const rxblk& record, const sig_db_obj_t& kind,
    sig_db_attr_value_t& value, const char* attrName, const char* dbName)
{
    if (!SIG_DB_CHECK(attrName != nullptr, "attrName != NULL", kSource))
        return kSigbaseNoAttrDef;
    if (hasOwnValue(record.attrs, attrName, value))
        return kSigbaseFound;
    // An explicit database name wins over the owner. Without one, a record whose owner cannot be
    // found ends here, as there is no needsOwner exception for this type.
    if (!dbName) {
        dbName = GetDatabaseName(record, kind);
        if (!dbName)
            return kSigbaseNoDatabase;
    }
    if (!IsAttributeDefined(attrName, kind, dbName))
        return kSigbaseNoAttrDef;
    return GetAttrDefaultEx(attrName, value, dbName);
}

// ---- enumeration values ----

const char* SigbaseManager::GetAttrValueString(const char* attrName, long index, const char* dbName)
{
    const attr_def* def = GetAttrDefinition(attrName, dbName);
    return def ? GetAttrValueString(*def, index) : nullptr;
}

const char* SigbaseManager::GetAttrValueString(const attr_def& def, long index)
{
    // GetAttrValueIndex reports "no match" as -1. Cast to unsigned, that would become 4294967295,
    // so negatives are turned into null first.
    if (index < 0)
        return nullptr;
    return mAttributeEnumManager->GetValueText(&def, GetDatabaseName(def), static_cast<unsigned>(index));
}

long SigbaseManager::GetAttrValueIndex(const char* attrName, const char* text, const char* dbName)
{
    const attr_def* def = GetAttrDefinition(attrName, dbName);
    return def ? GetAttrValueIndex(*def, text) : -1;
}

long SigbaseManager::GetAttrValueIndex(const attr_def& def, const char* text)
{
    // Counted as the value texts are: every line feed ends a value (empty ones too), and a final
    // line feed adds none, so that the index and GetAttrValueString agree.
    if (def.dtyp != kDtypEnum || !def.enum_values || !text)
        return -1;
    // Both lengths are compared before the characters, so "On" does not match the longer value
    // "OnDemand".
    const std::size_t textLength = std::strlen(text);
    long index = 0;
    // For "Off\n\nOn\n" the pieces are "Off" at 0, the empty text at 1 and "On" at 2. After the
    // last line feed piece points at the terminator and the loop ends without an index 3.
    for (const char* piece = def.enum_values; *piece; ++index) {
        const char* end = std::strchr(piece, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - piece) : std::strlen(piece);
        if (length == textLength && std::strncmp(piece, text, length) == 0)
            return index;
        // A last value without a line feed has been compared by now; there is nothing after it to
        // step to.
        if (!end)
            break;
        piece = end + 1;
    }
    return -1;
}

// ---- value descriptions and database texts ----

namespace {

// A template because signals and environment variables are separate types that both have a
// value_list. The first entry with the number wins.
template <class T> const val* descriptionOf(const T& record, long value)
{
    for (const val* entry = record.value_list; entry; entry = entry->next) {
        if (entry->value == value)
            return entry;
    }
    return nullptr;
}

template <class T> const val* valueOf(const T& record, const char* description)
{
    for (const val* entry = record.value_list; entry; entry = entry->next) {
        // An entry may have no text. It is skipped here but can still be found by its number.
        if (entry->text && std::strcmp(entry->text, description) == 0)
            return entry;
    }
    return nullptr;
}

} // namespace

// Null has two meanings: no entry for the value, with mStatus kSigbaseNoValue, or an entry without
// text, with kSigbaseFound. The returned pointer refers to the text inside the signal's list and
// is not a copy, so it must not outlive that entry.
const char* SigbaseManager::GetValueDescription(const sigblk& signal, long value)
{
    mStatus = kSigbaseFound;
    const val* entry = descriptionOf(signal, value);
    if (!entry)
        mStatus = kSigbaseNoValue;
    return entry ? entry->text : nullptr;
}

const char* SigbaseManager::GetValueDescription(const env_var_blk& envVar, long value)
{
    mStatus = kSigbaseFound;
    const val* entry = descriptionOf(envVar, value);
    if (!entry)
        mStatus = kSigbaseNoValue;
    return entry ? entry->text : nullptr;
}

// The comparison is exact, including upper and lower case. A null description returns before
// mStatus is assigned here.
long SigbaseManager::GetDescriptionValue(const sigblk& signal, const char* description)
{
    if (!SIG_DB_CHECK(description != nullptr, "description != NULL", kSource))
        return kNoDescriptionValue;
    mStatus = kSigbaseFound;
    const val* entry = valueOf(signal, description);
    if (!entry)
        mStatus = kSigbaseNoValueText;
    return entry ? entry->value : kNoDescriptionValue;
}

long SigbaseManager::GetDescriptionValue(const env_var_blk& envVar, const char* description)
{
    if (!SIG_DB_CHECK(description != nullptr, "description != NULL", kSource))
        return kNoDescriptionValue;
    mStatus = kSigbaseFound;
    const val* entry = valueOf(envVar, description);
    if (!entry)
        mStatus = kSigbaseNoValueText;
    return entry ? entry->value : kNoDescriptionValue;
}

const char* SigbaseManager::GetDatabaseComment(const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    // The text belongs to the database object, not to the caller. Null stands for an unknown
    // database or for a null member.
    return database ? database->mComment : nullptr;
}

const char* SigbaseManager::GetUserData(const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    return database ? database->mUserData : nullptr;
}

PlaceholderWords SigbaseManager::GetPlaceholderWords(const char* dbName)
{
    SigbaseDatabase* database = GetDatabase(dbName);
    // Returned by value; an unknown database gives a default-constructed object.
    return database ? database->mReadNotes.placeholders : PlaceholderWords {};
}

PlaceholderWords SigbaseManager::GetPlaceholderWordsOfFile(const char* path)
{
    if (!path || !*path)
        return {};
    // The file may be open in the manager of another session of the process.
    for (ManagerCell* cell = GetManagersList(); cell; cell = cell->next)
        if (const char* name = cell->manager->ListFindDatabaseName(path))
            return cell->manager->GetPlaceholderWords(name);
    return {};
}

// ---- multiplexing and data size ----

bool SigbaseManager::SignalIsMultiplexed(const sigblk* signal)
{
    // Either field is enough. A signal with ranges but no multiplexor counts as multiplexed here,
    // although the value readers can never find it selected.
    return signal && (signal->multiplexor || signal->mux_ranges);
}

bool SigbaseManager::SignalIsMultiplexor(const sigblk* signal)
{
    // Independent of being multiplexed: in nested multiplexing one signal is both.
    return signal && (signal->flags & kSigFlagMultiplexor);
}

bool SigbaseManager::SignalIsMultiplexedByValue(const sigblk* signal, unsigned long value)
{
    if (!SignalIsMultiplexed(signal))
        return false;
    for (const muxor_val_range* range = signal->mux_ranges; range; range = range->next) {
        // Both ends belong to the range, so 3 to 5 accepts 3, 4 and 5. A multiplexed signal
        // without ranges matches no value.
        if (range->first <= value && value <= range->last)
            return true;
    }
    return false;
}

const sigblk* SigbaseManager::GetMultiplexorSignal(const sigblk* signal)
{
    return signal ? signal->multiplexor : nullptr;
}

const muxor_val_range* SigbaseManager::GetMultiplexorValueRanges(const sigblk* signal)
{
    return signal ? signal->mux_ranges : nullptr;
}

// Gives the number of data bytes a message needs to hold the signal. For a Motorola signal
// start_bit names the most significant bit, so it is mirrored within its byte to count onward.
// Motorola start 3, length 6 gives first 4, last 9 and 2 bytes; the other order with start 12,
// length 8 gives last 19 and 3 bytes.
unsigned SigbaseManager::RequiredDatafieldSize(const sigblk& signal)
{
    const int start = signal.start_bit;
    int first = start;
    if (signal.flags & kSigFlagMotorola)
        first = 8 * (start / 8) + 7 - start % 8;
    const int last = first + signal.length - 1;
    return static_cast<unsigned>(last / 8 + 1);
}

// Only feature 1 is known; other numbers give -1. The answer is 1 as soon as one message needs
// more than a single multiplexor with one value per signal, and 0 when none does.
int SigbaseManager::IsNewFeatureUsed(int feature, const char* dbName) const
{
    if (feature != 1)
        return -1;
    for (SigbaseIterator<const msgblk> it = GetMessageIterator(dbName); it; ++it) {
        // Kept apart from the pointer, since a signal that has only ranges is multiplexed with a
        // null multiplexor. Both are reset for each message, so different messages may use
        // different multiplexors.
        bool haveMultiplexor = false;
        const sigblk* multiplexor = nullptr;
        for (const sigblk* signal = (*it)->signals; signal; signal = signal->next) {
            // A multiplexor that is itself multiplexed means nesting.
            if (SignalIsMultiplexor(signal) && signal->multiplexor)
                return 1;
            if (SignalIsMultiplexed(signal)) {
                if (haveMultiplexor && signal->multiplexor != multiplexor)
                    return 1;
                haveMultiplexor = true;
                multiplexor = signal->multiplexor;
            }
            if (const muxor_val_range* range = signal->mux_ranges) {
                const std::uint32_t value = range->first;
                for (; range; range = range->next) {
                    // The simple form allows one value: the range 3 to 3 passes, even repeated,
                    // while 3 to 5, or 3 to 3 followed by 7 to 7, returns 1.
                    if (range->first != value || range->last != value)
                        return 1;
                }
            }
        }
    }
    return 0;
}
