// LIN signals and subscribers, and the registry of signals placed in several frames.
#include "zorov/lin/signal.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using zorov_lin::DatabaseAccess;

namespace {

// Implements LIN signals that can be placed in several frames, with one object per placement. The
// objects of one signal share subscribers, signal types, attributes and multiplexor ranges through
// a Family, while a registry keyed by name finds the placements to keep equal. A setter changes
// its own object first and then calls Synchronize, which has the registry copy the common fields
// to the other placements through AssignFrom. Changes to a shared list also go through ShareParts,
// because each object holds its own pointer to the list's head. Most setters store the value and
// then return the conflicts the consistency checker finds, so a nonzero result does not always
// mean that nothing was stored.
constexpr const char* kSource = "SigbaseLDFcanwImpl";

// The cast holds only for records that are the base part of a V_lin_db_sig_t_ext, so a plain
// sigblk must not be linked into a frame's chain.
V_lin_db_sig_t_ext* object(sigblk* record)
{
    return record ? static_cast<V_lin_db_sig_t_ext*>(static_cast<I_lin_db_sig_t_ext*>(record)) : nullptr;
}

void freeSignalTypes(sigtype* first)
{
    // The delete call gets the address of the local head and moves it on as it unlinks the entry;
    // the loop ends through that.
    while (first)
        can_delete_sigtype(&first, first);
}

} // namespace

// The objects of one signal share the subscribers, signal types, attribute values and multiplexor
// ranges of the record; the last object alive frees them.
// Most signals are placed once: the first member is kept in the record itself, the others (in no
// order) in a list that only such signals allocate.
struct V_lin_db_sig_t_ext::Family
{
    void add(V_lin_db_sig_t_ext* member)
    {
        // The slot can be free while the list is not, since removing the first member does not
        // move another one up. A later member then takes the slot.
        if (!sole)
            sole = member;
        else
            more.push_back(member);
    }
    void remove(const V_lin_db_sig_t_ext* member)
    {
        if (sole == member)
            sole = nullptr;
        else
            more.erase(std::remove(more.begin(), more.end(), member), more.end());
    }
    // Both places must be checked, because an empty slot alone does not mean that the last member
    // is gone.
    bool empty() const { return !sole && more.empty(); }
    template <class Visit> void forEach(Visit visit) const
    {
        if (sole)
            visit(sole);
        for (V_lin_db_sig_t_ext* member : more)
            visit(member);
    }

    V_lin_db_sig_t_ext* sole = nullptr;
    std::vector<V_lin_db_sig_t_ext*> more;
};

// ---- registry of placed signals ----

VFrameSignalDirector::~VFrameSignalDirector()
{
    Clear();
}

// Files the object under its current name, a null name counting as the empty one. Registering
// twice changes nothing. The name is the key for Unregister and Synchronize, so a later name
// change must go through Rename.
void VFrameSignalDirector::Register(V_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return;
    auto& list = mCopies[signal->name ? signal->name : ""];
    if (std::find(list.begin(), list.end(), signal) == list.end())
        list.push_back(signal);
    // A first placement belongs to the database's signal list; every other object to the registry.
    if (!signal->IsFirstPlacement() && std::find(mOwned.begin(), mOwned.end(), signal) == mOwned.end())
        mOwned.push_back(signal);
}

// Takes one placement out of its name's list. The object is not deleted here: it moves to the
// retired ones, and a copy stays in the owned list until Clear. Example with first placement A and
// copies B and C: removing A leaves B and C listed and A retired. Removing B then leaves only C,
// so A is taken back from the retired ones and unshared, and C is retired.
void VFrameSignalDirector::Unregister(V_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return;
    auto entry = mCopies.find(signal->name ? signal->name : "");
    if (entry == mCopies.end())
        return;
    auto& list = entry->second;
    auto at = std::find(list.begin(), list.end(), signal);
    if (at == list.end())
        return;
    list.erase(at);
    mRetired.push_back(signal);
    // With two or more objects left the signal is still shared, so the entry stays.
    if (list.size() > 1)
        return;
    // One object left: the signal is no longer shared. Its first placement is an ordinary signal
    // again; a copy left alone stays with the retired ones.
    for (auto retired = mRetired.begin(); retired != mRetired.end(); ++retired) {
        // The first placement may have been retired just now or by an earlier call, so the retired
        // list is searched and not only the current signal.
        if ((*retired)->IsFirstPlacement() && (*retired)->IsSameSignal(*signal)) {
            (*retired)->SetShared(false);
            mRetired.erase(retired);
            // The erase has invalidated the iterator, so the loop must end here.
            break;
        }
    }
    for (V_lin_db_sig_t_ext* remaining : list) {
        if (remaining->IsFirstPlacement())
            remaining->SetShared(false);
        else
            mRetired.push_back(remaining);
    }
    // This comes last because the list being walked above lives inside the entry.
    mCopies.erase(entry);
}

void VFrameSignalDirector::Rename(const char* oldName, const char* newName)
{
    if (!SIG_DB_CHECK(oldName != nullptr, "NULL != oldSigName", kSource)
        || !SIG_DB_CHECK(newName != nullptr, "NULL != newSigName", kSource))
        return;
    auto entry = mCopies.find(oldName);
    if (entry == mCopies.end())
        return;
    // The list is moved out and the old entry erased before the new key is looked up, since adding
    // a key may invalidate the iterator. It also makes equal old and new names work. If the new
    // name already has a list, the objects are appended to it.
    std::vector<V_lin_db_sig_t_ext*> list = std::move(entry->second);
    mCopies.erase(entry);
    auto& target = mCopies[newName];
    target.insert(target.end(), list.begin(), list.end());
}

// Copies the common fields of the source to the other objects of its signal. The name finds the
// candidates, and IsSameSignal then leaves out a different signal with the same name. AssignFrom
// does not call Synchronize, so the update does not recurse.
void VFrameSignalDirector::Synchronize(const V_lin_db_sig_t_ext& source)
{
    auto entry = mCopies.find(source.name ? source.name : "");
    if (entry == mCopies.end())
        return;
    for (V_lin_db_sig_t_ext* other : entry->second) {
        if (other != &source && other->IsSameSignal(source))
            other->AssignFrom(source);
    }
}

// Drops the pointer from the lists of copies and of retired objects. It is only compared and never
// followed, so every entry is searched and not just the one for the signal's name. Entries that
// become empty are erased.
void VFrameSignalDirector::Forget(const V_lin_db_sig_t_ext* signal)
{
    for (auto entry = mCopies.begin(); entry != mCopies.end();) {
        auto& list = entry->second;
        list.erase(std::remove(list.begin(), list.end(), signal), list.end());
        entry = list.empty() ? mCopies.erase(entry) : std::next(entry);
    }
    mRetired.erase(std::remove(mRetired.begin(), mRetired.end(), signal), mRetired.end());
}

void VFrameSignalDirector::Clear()
{
    // The owned list is taken over and the registry emptied before the first delete, so no list
    // holds a pointer to a deleted copy while the loop runs.
    std::vector<V_lin_db_sig_t_ext*> owned = std::move(mOwned);
    mOwned.clear();
    mCopies.clear();
    mRetired.clear();
    for (V_lin_db_sig_t_ext* copy : owned)
        delete copy;
}

// Returns a copy of the list, so a caller can register or unregister objects while walking it. An
// unknown name gives an empty list.
std::vector<V_lin_db_sig_t_ext*> VFrameSignalDirector::Objects(const char* name) const
{
    auto entry = mCopies.find(name ? name : "");
    return entry == mCopies.end() ? std::vector<V_lin_db_sig_t_ext*> {} : entry->second;
}

// ---- signal ----

void V_lin_db_sig_t_ext::setRecordDefaults(const char* signalName)
{
    // The reference limits the reset to the record part; the C++ members keep their values.
    // Pointers in the record are overwritten without being freed, so this suits only an object
    // under construction.
    sigblk& record = *this;
    record = sigblk {};
    record.factor = 1.0;
    SigbaseWriteManager::SetName(record, signalName ? signalName : "");
}

V_lin_db_sig_t_ext::V_lin_db_sig_t_ext(const char* signalName, LINdbDatabase* database)
    : VListOperations<rxblk, I_lin_db_sig_subscriber>(&receivers)
    , mDatabase(database)
    , mFamily(new Family)
{
    mFamily->add(this);
    setRecordDefaults(signalName);
    length = 0;
}

V_lin_db_sig_t_ext::V_lin_db_sig_t_ext(
    const char* signalName, int size, std::int64_t initValue, LINdbDatabase* database)
    : VListOperations<rxblk, I_lin_db_sig_subscriber>(&receivers)
    , mInitValue(initValue)
    , mDatabase(database)
    , mFamily(new Family)
{
    mFamily->add(this);
    setRecordDefaults(signalName);
    // A zero or negative size is stored as 0.
    length = size > 0 ? static_cast<std::uint16_t>(size) : 0;
}

// Makes another placement of the same signal. It joins the source's family, so the shared lists
// live until the last of the objects is destroyed.
V_lin_db_sig_t_ext::V_lin_db_sig_t_ext(const V_lin_db_sig_t_ext& other)
    : zorov_lin::Commented<I_lin_db_sig_t_ext>()
    , VListOperations<rxblk, I_lin_db_sig_subscriber>(&receivers)
    , mDatabase(other.mDatabase)
    , mFamily(other.mFamily)
{
    mFamily->add(this);
    // The record must be cleared before AssignFrom, which replaces the strings that name and
    // comment point to and so needs them to be null here.
    static_cast<sigblk&>(*this) = sigblk {};
    AssignFrom(other);
    // AssignFrom leaves the placement alone, so position and message are taken over separately.
    // The copy is not yet linked into a frame's chain and starts without a successor.
    start_bit = other.start_bit;
    message = other.message;
    next = nullptr;
}

V_lin_db_sig_t_ext::~V_lin_db_sig_t_ext()
{
    mFamily->remove(this);
    // Only the last object frees the shared parts. Any other one just lets go of its pointers,
    // since the remaining members still use the lists. The value list is not freed here:
    // SetEncodingType takes it from the encoding type.
    if (mFamily->empty()) {
        for (rxblk* entry = receivers; entry;) {
            // The successor is read before the entry that holds it is deleted.
            rxblk* following = entry->next;
            delete static_cast<I_lin_db_sig_subscriber*>(entry);
            entry = following;
        }
        freeSignalTypes(sig_type);
        sig_db_free_attr_list(attrs);
        sig_db_free_muxor_val_range_list(mux_ranges);
        delete mFamily;
    }
    receivers = nullptr;
    sig_db_mfree(name);
    sig_db_mfree(comment);
}

// Copies what is common to all placements of a signal. Start bit, message and the link to the next
// signal in the frame are left out, because they belong to the single placement.
void V_lin_db_sig_t_ext::AssignFrom(const V_lin_db_sig_t_ext& other)
{
    if (&other == this)
        return;
    // Each object owns its name and record comment; everything else is shared.
    AssignName(other.name, &name);
    length = other.length;
    // Only the low four flag bits are common; the higher ones stay as they are in this object. For
    // example, own flags 0x35 and source flags 0x0A give 0x3A.
    flags = static_cast<std::uint16_t>((flags & ~0xFu) | (other.flags & 0xFu));
    offset = other.offset;
    factor = other.factor;
    std::memcpy(unit, other.unit, sizeof unit);
    min = other.min;
    max = other.max;
    rx_count = other.rx_count;
    receivers = other.receivers;
    // The list head has just been replaced, so a remembered last entry could belong to the old
    // list.
    ForgetLast();
    if (other.comment)
        AssignName(other.comment, &comment);
    else
        AssignName(nullptr, &comment);
    attrs = other.attrs;
    value_list = other.value_list;
    sig_type = other.sig_type;
    value_type = other.value_type;
    multiplexor = other.multiplexor;
    mux_ranges = other.mux_ranges;
    mInitValue = other.mInitValue;
    mInitBytes = other.mInitBytes;
    mByteArray = other.mByteArray;
    mEncodingType = other.mEncodingType;
    mPublisher = other.mPublisher;
    mNext = other.mNext;
    mShared = other.mShared;
}

// Gives every live object of the signal this object's list heads. Unlike Synchronize it does not
// depend on the registry or the shared flag. It is needed after each change to a shared list,
// because the last object destroyed frees the lists through its own pointers, and an outdated head
// would lead it to deleted or missing entries.
void V_lin_db_sig_t_ext::ShareParts()
{
    mFamily->forEach([this](V_lin_db_sig_t_ext* member) {
        if (member == this)
            return;
        member->receivers = receivers;
        member->rx_count = rx_count;
        member->ForgetLast();
        member->sig_type = sig_type;
        member->attrs = attrs;
        member->mux_ranges = mux_ranges;
    });
}

// Does nothing for a signal that is not shared or has no database. Call it after the object's own
// fields are changed, since it copies them as they are.
void V_lin_db_sig_t_ext::Synchronize()
{
    if (mShared && mDatabase)
        DatabaseAccess::director(*mDatabase).Synchronize(*this);
}

void V_lin_db_sig_t_ext::RecomputeInitValue()
{
    if (!mByteArray)
        return;
    const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
    if (!SIG_DB_CHECK(global != nullptr, "global_data != NULL", kSource))
        return;
    const char* language = global->GetLanguageVersion();
    const bool firstMostSignificant = language && std::strcmp(language, "2.1") == 0;
    const std::size_t count = mInitBytes.size();
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t shift = 8 * (firstMostSignificant ? count - 1 - i : i);
        // Shifting a 64-bit value by 64 or more is undefined, so bytes that do not fit are left
        // out. The sum is built unsigned so that it can wrap without signed overflow.
        if (shift < 64)
            value += static_cast<std::uint64_t>(static_cast<std::int64_t>(mInitBytes[i])) << shift;
    }
    mInitValue = static_cast<std::int64_t>(value);
}

unsigned V_lin_db_sig_t_ext::SetByteArray(bool byteArray)
{
    mByteArray = byteArray;
    // The value is recomputed before the other placements are updated, so that they receive it
    // with the flag. Switching the flag off keeps the value last computed from the bytes.
    RecomputeInitValue();
    Synchronize();
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsByteArrayPublisher2x(this))
        result |= VSignalConflicts::kByteArraySignalPublishedBy1xNode;
    if (!checker.AreByteArraySubscribers2x(this))
        result |= VSignalConflicts::kByteArraySignalSubscribedBy1xNode;
    const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
    const char* protocol = global ? global->GetProtocolVersion() : nullptr;
    if (protocol && std::strcmp(protocol, "2.0") == 0 && !checker.IsByteArrayNotEncoded(this))
        result |= VSignalConflicts::kByteArrayNotToBeEncoded;
    return result;
}

// An index outside the stored bytes gives 0, which a caller cannot tell from a stored 0.
int V_lin_db_sig_t_ext::GetInitValueByte(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mInitBytes.size())
        return 0;
    return mInitBytes[static_cast<std::size_t>(index)];
}

unsigned V_lin_db_sig_t_ext::SetInitValueByte(int index, int value)
{
    if (index < 0)
        return VSignalConflicts::kByteArrayWrongNumberInitValues;
    const auto at = static_cast<std::size_t>(index);
    if (at < mInitBytes.size())
        mInitBytes[at] = value;
    else
        mInitBytes.resize(at + 1, value);
    RecomputeInitValue();
    Synchronize();
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsInitValueInRange(this))
        result |= VSignalConflicts::kSignalInitValueInvalidRange;
    if (!checker.IsByteArrayInitValueCountValid(this))
        result |= VSignalConflicts::kByteArrayWrongNumberInitValues;
    return result;
}

// Stores the value even when it is out of range. For a byte array it lasts only until the next
// RecomputeInitValue, which builds it again from the bytes.
unsigned V_lin_db_sig_t_ext::SetInitValue(int value)
{
    mInitValue = value;
    Synchronize();
    return GetLINConsistencyChecker().IsInitValueInRange(this)
        ? 0
        : VSignalConflicts::kSignalInitValueInvalidRange;
}

unsigned V_lin_db_sig_t_ext::SetEncodingType(I_lin_db_signal_encoding_type* type)
{
    if (!type)
        return VGeneralConflicts::kInvalidParameter;
    mEncodingType = type;
    // The value list is borrowed from the encoding type, so that type must outlive its use here.
    // Another implementation of the interface leaves the previous list in place.
    if (auto* linType = dynamic_cast<V_lin_db_signal_encoding_type*>(type))
        value_list = linType->GetValueDescriptions();
    Synchronize();
    return 0;
}

unsigned V_lin_db_sig_t_ext::SetPublisher(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mPublisher = node;
    Synchronize();
    return 0;
}

// Renames the signal in the database's indexes and then in its objects. Any hit in the signal
// index gives kObjectNotUnique before anything changes, and that includes the signal's own entry.
unsigned V_lin_db_sig_t_ext::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        LINdbUniqData& index = DatabaseAccess::index(*mDatabase);
        using Key = LINdbUniqData::Names<I_lin_db_sig_t_ext>::Key;
        // Both names are hashed once for the searches of both indexes.
        const Key wanted(newName);
        if (LINdbUniqData::contains(index.signalNames, wanted))
            return VInvalidDBErrors::kObjectNotUnique;
        const Key current(name ? name : "");
        // The index names the signal's first object; any object of the signal renames it. The
        // entry keeps its node and takes the new name.
        for (auto* names : { &index.signalNames, &index.frameSignalNames }) {
            auto entry = names->find(current);
            // An entry under the current name may belong to another signal; only one that stands
            // for this signal is renamed.
            if (entry != names->end() && HoldsEntryOf(entry->second))
                names->rename(entry, current, wanted);
        }
    }
    // The indexes are done first because they are searched by the name that this call replaces.
    SetOwnName(newName);
    return 0;
}

void V_lin_db_sig_t_ext::SetOwnName(const char* newName)
{
    // The old name is copied because the next step replaces the string, while the registry still
    // needs it as the key. A null name becomes the empty one, as in Register.
    const std::string oldName = mShared && mDatabase && name ? name : "";
    SigbaseWriteManager::SetName(static_cast<sigblk&>(*this), newName);
    if (mShared && mDatabase) {
        // The registry entry must move before Synchronize, which looks up the objects by the new
        // name.
        DatabaseAccess::director(*mDatabase).Rename(oldName.c_str(), newName);
        Synchronize();
    }
}

// A size outside 0..65535 does not fit the field and is refused without a change. Any other size
// is stored, and the check for the signal's form then only reports.
unsigned V_lin_db_sig_t_ext::SetSize(int bits)
{
    if (bits < 0 || bits > 65535)
        return VSignalConflicts::kWrongScalarSignalSize;
    length = static_cast<std::uint16_t>(bits);
    Synchronize();
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    if (mByteArray)
        return checker.IsValidByteArraySize(this) ? 0 : VSignalConflicts::kByteArrayWrongSize;
    return checker.IsValidScalarSignalSize(this) ? 0 : VSignalConflicts::kWrongScalarSignalSize;
}

// A position outside 0..65535 is ignored, and the result is 0 in either case. The start bit stays
// particular to this placement, since AssignFrom does not copy it.
unsigned V_lin_db_sig_t_ext::SetStartBit(int bit)
{
    if (bit >= 0 && bit <= 65535) {
        start_bit = static_cast<std::uint16_t>(bit);
        Synchronize();
    }
    return 0;
}

I_lin_db_sig_subscriber* V_lin_db_sig_t_ext::GetSubscribers()
{
    return static_cast<I_lin_db_sig_subscriber*>(receivers);
}

const I_lin_db_sig_subscriber* V_lin_db_sig_t_ext::GetSubscribers() const
{
    return static_cast<const I_lin_db_sig_subscriber*>(receivers);
}

// Takes over the subscriber, which the last object of the signal deletes. A negative position
// counts as 0. The same node is not looked for here; AddSubscriber does that.
unsigned V_lin_db_sig_t_ext::InsertSubscriber(I_lin_db_sig_subscriber* subscriber, int position)
{
    if (!subscriber)
        return VGeneralConflicts::kInvalidParameter;
    Insert(subscriber, static_cast<unsigned>(position < 0 ? 0 : position));
    ++rx_count;
    // The insertion may have changed the list head in this object only, so the other objects need
    // the new head and count.
    ShareParts();
    Synchronize();
    return 0;
}

// Null has two causes: a missing node, which is also recorded as an invalid object, and a node
// that already subscribes, which is not recorded.
I_lin_db_sig_subscriber* V_lin_db_sig_t_ext::AddSubscriber(I_lin_db_sym_t* node, int position)
{
    if (!node) {
        zorov_lin::recordInvalidObject(mDatabase);
        return nullptr;
    }
    const symblk* record = node;
    for (const rxblk* entry = receivers; entry; entry = entry->next) {
        if (entry->symbol == record)
            return nullptr;
    }
    auto* subscriber = new V_lin_db_sig_subscriber;
    subscriber->SetNode(node);
    InsertSubscriber(subscriber, position);
    return subscriber;
}

// Unlinks the subscriber without deleting it, so the caller owns it afterwards. The same pointer
// comes back when it was not in the list, so the result does not show whether anything was
// removed.
I_lin_db_sig_subscriber* V_lin_db_sig_t_ext::RemoveSubscriber(I_lin_db_sig_subscriber* subscriber)
{
    if (!subscriber)
        return nullptr;
    bool listed = false;
    for (const rxblk* entry = receivers; entry && !listed; entry = entry->next)
        listed = entry == subscriber;
    // Without this test a foreign subscriber would still lower the count.
    if (!listed)
        return subscriber;
    Remove(subscriber);
    --rx_count;
    ShareParts();
    Synchronize();
    return subscriber;
}

// Unlike RemoveSubscriber, this deletes the entries it unlinks, so pointers to them become
// invalid.
void V_lin_db_sig_t_ext::RemoveSubscribersOf(const symblk* node)
{
    bool changed = false;
    for (rxblk* entry = receivers; entry;) {
        rxblk* following = entry->next;
        if (entry->symbol == node) {
            Remove(entry);
            --rx_count;
            delete static_cast<I_lin_db_sig_subscriber*>(entry);
            changed = true;
        }
        entry = following;
    }
    if (changed) {
        // Until this call the other objects may still point to a deleted head; nothing in the loop
        // reads their lists.
        ShareParts();
        Synchronize();
    }
}

// Takes offset, factor, limits and unit from one physical range: the one holding the initial
// value, or the first if none does. With ranges 0..100 and 101..200, an initial value of 150 picks
// the second and 250 the first.
unsigned V_lin_db_sig_t_ext::ApplyPhysicalEncoding(I_lin_db_encoding_type_comdval* first)
{
    if (!first)
        return VGeneralConflicts::kInvalidParameter;
    // The choice depends on the initial value, so a byte array's value is brought up to date
    // first.
    RecomputeInitValue();
    const V_lin_db_encoding_type_comdval* firstRange = nullptr;
    const V_lin_db_encoding_type_comdval* enclosing = nullptr;
    for (I_lin_db_encoding_type_comdval* walk = first; walk; walk = walk->GetNext()) {
        if (walk->GetKind() != V_lin_db_encoding_type_comdval::kPhysicalRange)
            continue;
        const auto* range = static_cast<const V_lin_db_encoding_type_comdval*>(walk);
        if (!firstRange)
            firstRange = range;
        // The walk does not stop at a match, so the last one wins if ranges overlap.
        if (range->RawMinimum() <= mInitValue && range->RawMaximum() >= mInitValue)
            enclosing = range;
    }
    if (const V_lin_db_encoding_type_comdval* range = enclosing ? enclosing : firstRange) {
        offset = range->GetOffset();
        factor = range->GetFactor();
        // The limits become physical values. Raw 0..100 with factor 0.5 and offset -40 gives
        // -40..10.
        min = factor * static_cast<double>(range->RawMinimum()) + offset;
        max = factor * static_cast<double>(range->RawMaximum()) + offset;
        if (range->GetText())
            copy_symbol_limited(unit, range->GetText(), kSigDbNameMax);
    }
    Synchronize();
    return 0;
}

I_lin_db_sig_t_ext* V_lin_db_sig_t_ext::GetNextInFrame()
{
    return object(next);
}

const I_lin_db_sig_t_ext* V_lin_db_sig_t_ext::GetNextInFrame() const
{
    return object(next);
}

// Null is stored and ends the chain, although the result is then kInvalidParameter.
unsigned V_lin_db_sig_t_ext::SetNextInFrame(I_lin_db_sig_t_ext* signal)
{
    next = signal;
    return signal ? 0 : VGeneralConflicts::kInvalidParameter;
}

unsigned V_lin_db_sig_t_ext::SetNext(I_lin_db_sig_t_ext* signal)
{
    mNext = signal;
    Synchronize();
    return 0;
}

// Runs the checks afresh and combines the results as bits, so several conflicts can be reported at
// once. The initial value is used as last computed.
unsigned V_lin_db_sig_t_ext::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidScalarSignalSize(this))
        result |= VSignalConflicts::kWrongScalarSignalSize;
    if (!checker.IsValidByteArraySize(this))
        result |= VSignalConflicts::kByteArrayWrongSize;
    if (!checker.IsByteArrayInitValueCountValid(this))
        result |= VSignalConflicts::kByteArrayWrongNumberInitValues;
    if (!checker.IsByteArrayPublisher2x(this))
        result |= VSignalConflicts::kByteArraySignalPublishedBy1xNode;
    if (!checker.AreByteArraySubscribers2x(this))
        result |= VSignalConflicts::kByteArraySignalSubscribedBy1xNode;
    if (!checker.IsPublisherNotSubscriber(this))
        result |= VSignalConflicts::kSigPublisherAlsoAsSubscriber;
    if (!checker.IsInitValueInRange(this))
        result |= VSignalConflicts::kSignalInitValueInvalidRange;
    const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
    const char* protocol = global ? global->GetProtocolVersion() : nullptr;
    if (protocol && std::strcmp(protocol, "2.0") == 0 && !checker.IsByteArrayNotEncoded(this))
        result |= VSignalConflicts::kByteArrayNotToBeEncoded;
    // A missing subscriber list and a missing message are judged from the record alone, without
    // the checker.
    if (!receivers)
        result |= VSignalConflicts::kSignalSubscriberMissing;
    if (!message)
        result |= VSignalConflicts::kUnmappedSignal;
    if (mEncodingType) {
        // One matching entry is enough: a physical range that includes the value, limits included,
        // or an equal logical value. An encoding type without such an entry leaves this false and
        // gives the conflict.
        bool covered = false;
        for (const I_lin_db_encoding_type_comdval* walk = mEncodingType->GetValues(); walk && !covered;
             walk = walk->GetNext()) {
            const auto* value = static_cast<const V_lin_db_encoding_type_comdval*>(walk);
            if (value->GetKind() == V_lin_db_encoding_type_comdval::kPhysicalRange)
                covered = value->RawMinimum() <= mInitValue && value->RawMaximum() >= mInitValue;
            else if (value->GetKind() == V_lin_db_encoding_type_comdval::kLogicalValue)
                covered = value->GetLogicalValue() == mInitValue;
        }
        if (!covered)
            result |= VSignalConflicts::kSignalInitValOutsideEncoding;
    }
    return result;
}

// Stretches the physical ranges so that they cover the raw values without gaps. For an 8-bit
// signal, ranges 10..20 and 100..150 become 0..99 and 100..255. The results go into the normalized
// limits of the encoding type's values, so another signal with the same type overwrites them.
// BuildSignalTypes reads them.
void V_lin_db_sig_t_ext::SetPhysicalRangesContiguous()
{
    if (!mEncodingType || !(flags & kSigFlagRanged))
        return;
    std::vector<V_lin_db_encoding_type_comdval*> ranges;
    for (I_lin_db_encoding_type_comdval* walk = mEncodingType->GetValues(); walk; walk = walk->GetNext()) {
        if (walk->GetKind() != V_lin_db_encoding_type_comdval::kPhysicalRange)
            continue;
        auto* range = static_cast<V_lin_db_encoding_type_comdval*>(walk);
        const auto start = static_cast<std::uint64_t>(range->RawMinimum());
        // Of ranges with the same start only the first is used. Two equal starts would make the
        // earlier range end below its own start. A skipped range keeps its normalized limits as
        // they were.
        const bool repeated
            = std::any_of(ranges.begin(), ranges.end(), [start](const V_lin_db_encoding_type_comdval* r) {
                  return static_cast<std::uint64_t>(r->RawMinimum()) == start;
              });
        if (!repeated)
            ranges.push_back(range);
    }
    std::stable_sort(ranges.begin(), ranges.end(),
        [](const V_lin_db_encoding_type_comdval* a, const V_lin_db_encoding_type_comdval* b) {
            // Starts are compared as unsigned values, so a negative one sorts after all the
            // positive ones.
            return static_cast<std::uint64_t>(a->RawMinimum()) < static_cast<std::uint64_t>(b->RawMinimum());
        });
    // A shift by 64 would be undefined, so lengths from 64 up take all bits set.
    const std::uint64_t top = length >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << length) - 1;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const std::uint64_t low = i == 0 ? 0 : static_cast<std::uint64_t>(ranges[i]->RawMinimum());
        const std::uint64_t high
            = i + 1 < ranges.size() ? static_cast<std::uint64_t>(ranges[i + 1]->RawMinimum()) - 1 : top;
        ranges[i]->SetNormalizedMinimum(static_cast<std::int64_t>(low));
        ranges[i]->SetNormalizedMaximum(static_cast<std::int64_t>(high));
    }
}

// Adds one signal type for each physical range of the encoding. Existing types are kept, so a
// second call adds another set.
void V_lin_db_sig_t_ext::BuildSignalTypes()
{
    if (!(flags & kSigFlagRanged) || !mEncodingType)
        return;
    for (I_lin_db_encoding_type_comdval* walk = mEncodingType->GetValues(); walk; walk = walk->GetNext()) {
        if (walk->GetKind() != V_lin_db_encoding_type_comdval::kPhysicalRange)
            continue;
        const auto* range = static_cast<const V_lin_db_encoding_type_comdval*>(walk);
        sigtype* physEncoding = sig_db_create_sigtype();
        if (!SIG_DB_CHECK(physEncoding != nullptr, "NULL != physEncoding", kSource))
            return;
        copy_symbol_limited(physEncoding->name, name, kSigDbNameMax);
        physEncoding->length = length;
        physEncoding->flags = static_cast<std::uint16_t>(flags & (kSigFlagMotorola | kSigFlagSigned));
        physEncoding->offset = range->GetOffset();
        physEncoding->factor = range->GetFactor();
        copy_symbol_limited(physEncoding->unit, range->GetText() ? range->GetText() : "", kSigDbNameMax);
        // These limits are the normalized raw ones, not scaled by factor and offset as in
        // ApplyPhysicalEncoding. SetPhysicalRangesContiguous must therefore run first if the
        // ranges are to be contiguous.
        physEncoding->min = static_cast<double>(range->NormalizedMinimum());
        physEncoding->max = static_cast<double>(range->NormalizedMaximum());
        can_insert_sigtype(&sig_type, physEncoding, 0);
    }
    // The insertions went through this object's list head only, so the other objects are given it
    // now.
    ShareParts();
    Synchronize();
}

// ---- subscriber ----

V_lin_db_sig_subscriber::V_lin_db_sig_subscriber()
{
    // Resets only the record part, so that node and successor start out empty.
    static_cast<rxblk&>(*this) = rxblk {};
}

I_lin_db_sym_t* V_lin_db_sig_subscriber::GetNode()
{
    // The cast relies on SetNode, which stores only objects of this interface in the record.
    return symbol ? static_cast<I_lin_db_sym_t*>(symbol) : nullptr;
}

const I_lin_db_sym_t* V_lin_db_sig_subscriber::GetNode() const
{
    return symbol ? static_cast<const I_lin_db_sym_t*>(symbol) : nullptr;
}

// Null is refused, so a node once set can be replaced but not cleared. The record is shared by all
// objects of the signal, so they see the new node without a Synchronize. Whether the node already
// subscribes is not checked here.
unsigned V_lin_db_sig_subscriber::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    symbol = node;
    return 0;
}

I_lin_db_sig_subscriber* V_lin_db_sig_subscriber::GetNext()
{
    return next ? static_cast<I_lin_db_sig_subscriber*>(next) : nullptr;
}

const I_lin_db_sig_subscriber* V_lin_db_sig_subscriber::GetNext() const
{
    return next ? static_cast<const I_lin_db_sig_subscriber*>(next) : nullptr;
}

// Null is accepted and ends the list. This changes the link alone; the signal's subscriber count
// and list head are kept by InsertSubscriber and RemoveSubscriber.
unsigned V_lin_db_sig_subscriber::SetNext(I_lin_db_sig_subscriber* subscriber)
{
    next = subscriber;
    return 0;
}
