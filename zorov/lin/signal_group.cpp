// LIN signal groups: the group record, its members and the members' offsets.
#include "zorov/lin/signal_group.h"

#include "zorov/core/symbols.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"

#include <cstring>

using zorov_lin::DatabaseAccess;

// A group made without a size starts at 0 bits; SetGroupSize can give it one later.
V_lin_db_signal_group::V_lin_db_signal_group(const char* name, LINdbDatabase* database)
    : V_lin_db_signal_group(name, 0, database)
{
}

// The list helper gets the address of the record's head field, so Insert and Remove work directly
// on the record's member list.
V_lin_db_signal_group::V_lin_db_signal_group(const char* name, int groupSize, LINdbDatabase* database)
    : VListOperations<siglistblk, I_lin_db_signal_group_signals>(&signals)
    , mGroupSize(groupSize)
    , mDatabase(database)
{
    // Clears the whole record, list head and name included, so this must come before SetOwnName;
    // the other order would wipe the name just copied.
    static_cast<siggroupblk&>(*this) = siggroupblk {};
    repetitions = 0;
    SetOwnName(name);
}

V_lin_db_signal_group::~V_lin_db_signal_group()
{
    // Runs in the body because the list head lives in a base class, which is still intact at this
    // point.
    DeleteAll();
}

void V_lin_db_signal_group::SetOwnName(const char* name)
{
    // The record gets a copy cut to its limit while mFullName keeps every character. A null name
    // is stored as "", which GetName reports as null.
    copy_symbol_limited(siggroupblk::name, name, kSigDbNameMax);
    mFullName = name ? name : "";
}

unsigned V_lin_db_signal_group::SetName(const char* name)
{
    if (!name)
        return VGeneralConflicts::kInvalidParameter;
    // Without a database there is no name index, so the name is taken with no uniqueness test.
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsSignalGroupNameFree(name, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        // The index entry is found by the old name, so this has to run before SetOwnName
        // overwrites mFullName.
        LINdbUniqData::rename<I_lin_db_signal_group>(
            DatabaseAccess::index(*mDatabase).sigGroupNames, mFullName.c_str(), name, this);
    }
    SetOwnName(name);
    return 0;
}

unsigned V_lin_db_signal_group::SetGroupSize(int bits)
{
    mGroupSize = bits;
    return 0;
}

int V_lin_db_signal_group::GetSignalOffset(I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return 0;
    // Offsets are keyed by object address, not by name: of a signal placed in two frames, each
    // object has an offset of its own.
    auto entry = mOffsets.find(signal);
    return entry == mOffsets.end() ? -1 : entry->second;
}

unsigned V_lin_db_signal_group::SetSignalOffset(I_lin_db_sig_t_ext* signal, int offset)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    // Membership is not tested, so an offset may be set before the signal is added. A second call
    // for the same object overwrites the first.
    mOffsets[signal] = offset;
    return 0;
}

I_lin_db_signal_group_signals* V_lin_db_signal_group::GetSignals()
{
    return signals ? static_cast<I_lin_db_signal_group_signals*>(signals) : nullptr;
}

const I_lin_db_signal_group_signals* V_lin_db_signal_group::GetSignals() const
{
    return signals ? static_cast<const I_lin_db_signal_group_signals*>(signals) : nullptr;
}

unsigned V_lin_db_signal_group::InsertSignal(I_lin_db_signal_group_signals* entry, int position)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    // A negative position is treated as 0, the position AddSignal uses to append.
    Insert(entry, static_cast<unsigned>(position < 0 ? 0 : position));
    return 0;
}

I_lin_db_signal_group* V_lin_db_signal_group::GetNext()
{
    return next ? static_cast<I_lin_db_signal_group*>(next) : nullptr;
}

const I_lin_db_signal_group* V_lin_db_signal_group::GetNext() const
{
    return next ? static_cast<const I_lin_db_signal_group*>(next) : nullptr;
}

unsigned V_lin_db_signal_group::SetNext(I_lin_db_signal_group* group)
{
    // Rewrites this one link only; the group that followed before is neither freed nor linked
    // elsewhere.
    next = group;
    return 0;
}

I_lin_db_signal_group_signals* V_lin_db_signal_group::AddSignal(I_lin_db_sig_t_ext* signal, int)
{
    if (!signal) {
        zorov_lin::recordInvalidObject(mDatabase);
        return nullptr;
    }
    auto* entry = new V_lin_db_signal_group_signals(signal);
    Insert(entry, 0);
    return entry;
}

I_lin_db_signal_group_signals* V_lin_db_signal_group::RemoveSignal(I_lin_db_signal_group_signals* entry)
{
    if (!entry)
        return nullptr;
    // Only unlinks the entry, which the caller then has to delete, as ForgetSignal does. The
    // signal's offset stays in mOffsets.
    return static_cast<I_lin_db_signal_group_signals*>(Remove(entry));
}

// The signal pointer serves only as a map key here, but the members' signals are read for their
// names, so every signal still listed must be alive during the call.
void V_lin_db_signal_group::ForgetSignal(const I_lin_db_sig_t_ext* signal, const char* signalName)
{
    for (siglistblk* entry = signals; entry;) {
        // Read before the delete below, since the entry's link is gone afterwards.
        siglistblk* following = entry->next;
        const sigblk* member = entry->signal;
        // Matching by name also catches members that point to another frame's object of the same
        // signal. A null signalName matches no member, yet the offset is still erased.
        if (member && member->name && signalName && std::strcmp(member->name, signalName) == 0)
            delete RemoveSignal(static_cast<I_lin_db_signal_group_signals*>(entry));
        entry = following;
    }
    mOffsets.erase(signal);
}

V_lin_db_signal_group_signals::V_lin_db_signal_group_signals(I_lin_db_sig_t_ext* signal)
{
    // The parameter hides the record field, hence the explicit this.
    this->signal = signal;
    next = nullptr;
}

I_lin_db_sig_t_ext* V_lin_db_signal_group_signals::GetSignal()
{
    // The record field is a plain sigblk pointer; the downcast holds because the constructor and
    // SetSignal store only I_lin_db_sig_t_ext objects.
    return signal ? static_cast<I_lin_db_sig_t_ext*>(signal) : nullptr;
}

const I_lin_db_sig_t_ext* V_lin_db_signal_group_signals::GetSignal() const
{
    return signal ? static_cast<const I_lin_db_sig_t_ext*>(signal) : nullptr;
}

unsigned V_lin_db_signal_group_signals::SetSignal(I_lin_db_sig_t_ext* signal)
{
    // An entry can be constructed without a signal, but this setter cannot empty it again.
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    this->signal = signal;
    return 0;
}

I_lin_db_signal_group_signals* V_lin_db_signal_group_signals::GetNext()
{
    return next ? static_cast<I_lin_db_signal_group_signals*>(next) : nullptr;
}

const I_lin_db_signal_group_signals* V_lin_db_signal_group_signals::GetNext() const
{
    return next ? static_cast<const I_lin_db_signal_group_signals*>(next) : nullptr;
}

unsigned V_lin_db_signal_group_signals::SetNext(I_lin_db_signal_group_signals* entry)
{
    next = entry;
    return 0;
}
