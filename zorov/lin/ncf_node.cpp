// NCF nodes, their bit rates, service identifiers, status management and free text.
#include "zorov/lin/ncf_node.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ncf_frame.h"

#include <algorithm>
#include <cstring>

using zorov_lin::NCFDatabaseAccess;

namespace {

// Implements the node of an NCF database with the objects it owns: bit rates, service identifiers,
// frames, encoding types, status and free text. The children hang in linked lists that list
// helpers edit through each child's GetNext and SetNext. Most setters store a value first and then
// return conflict flags, so bad input is kept and reported, and GetConflicts and GetConflictsEx
// work the flags out again from the stored state. Names are also kept in the database's shared
// index, which has to change together with the objects. The status points to signals it does not
// own, so a signal must be forgotten there before it goes away.
template <class T> T* (T::*nextOf())()
{
    // GetNext is overloaded on const, so the cast is needed to pick the non-const version that the
    // list helper takes.
    return static_cast<T* (T::*)()>(&T::GetNext);
}

// A null text equals nothing, not even another null, so callers may pass names that are not set.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// Compares addresses, not values. The Remove methods ask this first, so an entry of another node's
// list gives null and leaves both lists alone. A null element is never found.
template <class T> bool listed(const T* first, const T* element)
{
    for (const T* walk = first; walk; walk = walk->GetNext()) {
        if (walk == element)
            return true;
    }
    return false;
}

} // namespace

// Walks the node list and returns the first node with that name; a null name finds nothing. The
// cast requires that the records in this list are the symblk parts of node objects.
I_lin_db_ncf_node* zorov_lin::NCFDatabaseAccess::node(const NCFdbDatabase& db, const char* name)
{
    for (symblk* record = db.mNodeList; record && name; record = record->next) {
        if (equal(record->name, name))
            return static_cast<I_lin_db_ncf_node*>(record);
    }
    return nullptr;
}

// ---- node ----

V_lin_db_ncf_node::V_lin_db_ncf_node(const char* nodeName, NCFdbDatabase* database)
    : mDatabase(database)
    , mBitrateList(&mBitrates, nextOf<I_lin_db_ncf_bitrates>(), &I_lin_db_ncf_bitrates::SetNext)
    , mSidList(&mSupportSids, nextOf<I_lin_db_ncf_support_sid>(), &I_lin_db_ncf_support_sid::SetNext)
    , mFrameList(&mFrames, nextOf<I_lin_db_ncf_frame>(), &I_lin_db_ncf_frame::SetNext)
    , mEncodingList(
          &mEncodingTypes, nextOf<I_lin_db_signal_encoding_type>(), &I_lin_db_signal_encoding_type::SetNext)
{
    // Clears just the record part of the object, so the name, link, comment and attribute fields
    // start empty before the name is set.
    static_cast<symblk&>(*this) = symblk {};
    SigbaseWriteManager::SetName(static_cast<symblk&>(*this), nodeName ? nodeName : "");
    AssignName("2.0", &mProtocol);
    AssignName("", &mConformance);
    // These are the defaults for the "2.0" set above. The call leaves mSidsChanged alone, so a
    // later SetProtocolVersion("2.1") may still swap them for 0xB2 and 0xB7.
    setDefaultSids(0xB1, 0xB2);
    mFreeText = new V_lin_db_ncf_freetext("");
    mStatus = new V_lin_db_ncf_status(database);
}

V_lin_db_ncf_node::~V_lin_db_ncf_node()
{
    // The status goes first, so that the signals deleted with the frames find no links to drop.
    delete mStatus;
    // ForgetSignal tests this pointer. With null here, a call that arrives while the frames are
    // being deleted does nothing instead of reaching the deleted status.
    mStatus = nullptr;
    delete mFreeText;
    mFreeText = nullptr;
    mBitrateList.DeleteAll();
    mSidList.DeleteAll();
    // Frames go before the encoding types, because their signals can still refer to a type.
    mFrameList.DeleteAll();
    mEncodingList.DeleteAll();
    // These texts and the attribute list come from the record functions, so they are released with
    // the matching functions and not with delete.
    sig_db_mfree(mProtocol);
    sig_db_mfree(mConformance);
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
}

bool V_lin_db_ncf_node::isProtocol(const char* version) const
{
    return equal(mProtocol, version);
}

// Replaces the whole list. Position 0 appends, so first stays ahead of second, which is the order
// HasDefaultSupportSids expects.
void V_lin_db_ncf_node::setDefaultSids(int first, int second)
{
    mSidList.DeleteAll();
    mSidList.Insert(new V_lin_db_ncf_support_sid(first, mDatabase), 0);
    mSidList.Insert(new V_lin_db_ncf_support_sid(second, mDatabase), 0);
}

unsigned V_lin_db_ncf_node::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    // Without a database there is no index to keep in step, so just the record's name changes.
    if (!mDatabase) {
        SigbaseWriteManager::SetName(static_cast<symblk&>(*this), newName);
        return 0;
    }
    // Tested before anything is changed, so a refused name leaves the node, its frames and the
    // index as they were.
    if (!GetLINConsistencyChecker().IsNCFNodeNameFree(newName, *mDatabase))
        return VInvalidDBErrors::kObjectNotUnique;
    LINdbUniqData& index = NCFDatabaseAccess::index(*mDatabase);
    // A copy is needed because the record's name is replaced before the loop over the message
    // identifiers looks for the old one.
    const std::string oldName = name ? name : "";
    // Has to run while the record still carries the old name, since that is the key under which
    // the node is indexed.
    LINdbUniqData::rename<I_lin_db_ncf_node>(index.ncfNodeNames, name, newName, this);
    SigbaseWriteManager::SetName(static_cast<symblk&>(*this), newName);
    // Frames, signals and the identifier index name their node: they follow.
    for (I_lin_db_ncf_frame* frame = mFrames; frame; frame = frame->GetNext())
        static_cast<V_lin_db_ncf_frame*>(frame)->SetNodeName(newName);
    // The entries hold the node's name as text, not a pointer, so each one that belongs to this
    // node is rewritten.
    for (auto& entry : index.ncfMessageIds) {
        if (entry.second == oldName)
            entry.second = newName;
    }
    for (auto it = index.ncfEventTriggeredKeys.find(oldName);
         it != index.ncfEventTriggeredKeys.end() && it->first == oldName;
         it = index.ncfEventTriggeredKeys.find(oldName)) {
        index.ncfEventTriggeredKeys.emplace(newName, it->second);
        index.ncfEventTriggeredKeys.erase(it);
    }
    return 0;
}

unsigned V_lin_db_ncf_node::SetProtocolVersion(const char* version)
{
    if (!version)
        return VNodeConflicts::kWrongLinProtocolVersion;
    // Stored before it is tested: an unknown version is kept as well, and GetConflicts goes on
    // reporting it. A null version changes nothing.
    AssignName(version, &mProtocol);
    if (!GetLINConsistencyChecker().IsValidProtocolVersion(version))
        return VNodeConflicts::kWrongLinProtocolVersion;
    // A 2.1 node starts with other identifiers, unless some were given already.
    if (!mSidsChanged && std::strcmp(version, "2.1") == 0)
        setDefaultSids(0xB2, 0xB7);
    return 0;
}

unsigned V_lin_db_ncf_node::SetP2Min(double ms)
{
    mP2Min = ms;
    return 0;
}

unsigned V_lin_db_ncf_node::SetSTMin(double ms)
{
    mSTMin = ms;
    return 0;
}

// The id is kept even when it is out of range, so a nonzero result is a report and not a refusal.
// SetFunctionID, SetVariant and the bit rate setters work the same way, and GetConflicts repeats
// the tests.
unsigned V_lin_db_ncf_node::SetSupplierID(int id)
{
    mSupplierID = id;
    return GetLINConsistencyChecker().IsValidSupplierID(id) ? 0 : VNodeConflicts::kSupplierIDOutOfRange;
}

unsigned V_lin_db_ncf_node::SetFunctionID(int id)
{
    mFunctionID = id;
    return GetLINConsistencyChecker().IsValidFunctionID(id) ? 0 : VNodeConflicts::kFunctionIDOutOfRange;
}

unsigned V_lin_db_ncf_node::SetVariant(int variant)
{
    mVariant = variant;
    return GetLINConsistencyChecker().IsValidVariant(variant) ? 0 : VNodeConflicts::kVariantOutOfRange;
}

unsigned V_lin_db_ncf_node::SetMinVoltage(double volt)
{
    mMinVoltage = volt;
    return 0;
}

unsigned V_lin_db_ncf_node::SetMaxVoltage(double volt)
{
    mMaxVoltage = volt;
    return 0;
}

unsigned V_lin_db_ncf_node::SetMinTemperature(double celsius)
{
    mMinTemperature = celsius;
    return 0;
}

unsigned V_lin_db_ncf_node::SetMaxTemperature(double celsius)
{
    mMaxTemperature = celsius;
    return 0;
}

unsigned V_lin_db_ncf_node::SetConformance(const char* text)
{
    // Null is refused because SetSendsWakeUpSignal and GetConflictsEx read the first character of
    // this text without a null test. The constructor starts it as an empty text for the same
    // reason.
    if (!text)
        return VGeneralConflicts::kInvalidParameter;
    AssignName(text, &mConformance);
    return 0;
}

namespace {

// Shared by the three bit rate setters. For example, 19200 gives 0 and 25000 gives
// kNCFBitratesOutOfRange, as the range is 1000 to 20000.
unsigned bitrateResult(int bitsPerSecond)
{
    return GetLINConsistencyChecker().IsValidBitrate(bitsPerSecond) ? 0
                                                                    : VNodeConflicts::kNCFBitratesOutOfRange;
}

} // namespace

// Switching the kind does not clear what the other kinds stored. A fixed rate or a list from
// before stays in place, but GetConflicts looks just at the current kind.
unsigned V_lin_db_ncf_node::SetMinBitrate(int bitsPerSecond)
{
    mBitrateKind = 0;
    mMinBitrate = bitsPerSecond;
    return bitrateResult(mMinBitrate);
}

unsigned V_lin_db_ncf_node::SetMaxBitrate(int bitsPerSecond)
{
    mBitrateKind = 0;
    mMaxBitrate = bitsPerSecond;
    return bitrateResult(mMaxBitrate);
}

unsigned V_lin_db_ncf_node::SetFixedBitrate(int bitsPerSecond)
{
    mBitrateKind = 2;
    mFixedBitrate = bitsPerSecond;
    return bitrateResult(mFixedBitrate);
}

// Null is refused before the kind changes. The rate itself is not tested here; a bad one shows up
// in GetConflicts.
unsigned V_lin_db_ncf_node::AddBitrate(I_lin_db_ncf_bitrates* entry)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    mBitrateKind = 1;
    mBitrateList.Insert(entry, 0);
    return 0;
}

int V_lin_db_ncf_node::GetNAD(int index) const
{
    if (index < 0)
        return 0;
    return index < static_cast<int>(mNADs.size()) ? mNADs[static_cast<std::size_t>(index)] : -1;
}

// An index past the end appends, so set index 0 before index 1: on an empty list a NAD given for
// index 1 lands at index 0. An out-of-range NAD is stored and reported.
unsigned V_lin_db_ncf_node::SetNAD(int nad, int index)
{
    if (index < 0 || index > 1)
        return VGeneralConflicts::kInvalidParameter;
    if (index < static_cast<int>(mNADs.size()))
        mNADs[static_cast<std::size_t>(index)] = nad;
    else
        mNADs.push_back(nad);
    return GetLINConsistencyChecker().IsValidNAD(nad, 2.0f) ? 0 : VNodeConflicts::kNodeNADOutOfRange;
}

unsigned V_lin_db_ncf_node::SetMaxMessageLength(int length)
{
    mMaxMessageLength = length;
    return 0;
}

unsigned V_lin_db_ncf_node::AddSupportSid(I_lin_db_ncf_support_sid* entry)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    mSidList.Insert(entry, 0);
    return 0;
}

unsigned V_lin_db_ncf_node::AddFrame(I_lin_db_ncf_frame* frame)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    mFrameList.Insert(frame, 0);
    return 0;
}

unsigned V_lin_db_ncf_node::SetFreeText(I_lin_db_ncf_freetext* text)
{
    if (!text)
        return VGeneralConflicts::kInvalidParameter;
    // Setting the object already held must not delete it, or the node would keep a dangling
    // pointer.
    if (text != mFreeText) {
        delete mFreeText;
        mFreeText = text;
    }
    return 0;
}

unsigned V_lin_db_ncf_node::SetStatus(I_lin_db_ncf_status* status)
{
    // A status without a response error signal is refused like a null one, and so is any status
    // while the node has no database, since the signal is looked up in the database's index.
    const I_lin_db_sig_t_ext* signal = status ? status->GetResponseErrorSignal() : nullptr;
    if (!signal || !mDatabase)
        return VGeneralConflicts::kInvalidParameter;
    // The signal of that name must be one of this node's.
    const auto& names = NCFDatabaseAccess::index(*mDatabase).signalNames;
    // The key is a string, which must not be built from a null pointer, so a missing name is
    // looked up as an empty one.
    const auto it = names.find(signal->GetName() ? signal->GetName() : "");
    // The cast relies on the signal index holding V_lin_db_ncf_signal objects; the node name
    // stored in the signal decides whether it belongs here.
    if (it == names.end() || !equal(static_cast<const V_lin_db_ncf_signal*>(it->second)->NodeName(), name))
        return VGeneralConflicts::kInvalidParameter;
    if (status != mStatus) {
        delete mStatus;
        mStatus = status;
    }
    return 0;
}

// The link is a plain symblk pointer, and the cast leads from the record part back to the node
// around it. The next record must therefore be a node too.
I_lin_db_ncf_node* V_lin_db_ncf_node::GetNext()
{
    return next ? static_cast<I_lin_db_ncf_node*>(next) : nullptr;
}

const I_lin_db_ncf_node* V_lin_db_ncf_node::GetNext() const
{
    return next ? static_cast<const I_lin_db_ncf_node*>(next) : nullptr;
}

unsigned V_lin_db_ncf_node::SetNext(I_lin_db_ncf_node* node)
{
    next = node;
    return 0;
}

// The same rate may be added twice, unlike a service identifier. The node owns the entry, and the
// returned pointer is for further editing.
I_lin_db_ncf_bitrates* V_lin_db_ncf_node::CreateBitrate(int bitsPerSecond)
{
    auto* entry = new V_lin_db_ncf_bitrates(bitsPerSecond, mDatabase);
    AddBitrate(entry);
    return entry;
}

// Removing the last entry leaves the kind at selectable list, and GetConflicts reports no bit rate
// conflict for an empty list.
I_lin_db_ncf_bitrates* V_lin_db_ncf_node::RemoveBitrate(I_lin_db_ncf_bitrates* entry)
{
    return listed<I_lin_db_ncf_bitrates>(mBitrates, entry) ? mBitrateList.Remove(entry) : nullptr;
}

I_lin_db_ncf_support_sid* V_lin_db_ncf_node::CreateSupportSid(int sid)
{
    // A duplicate gives null without an error being recorded in the database.
    for (const I_lin_db_ncf_support_sid* entry = mSupportSids; entry; entry = entry->GetNext()) {
        if (entry->GetValue() == sid)
            return nullptr;
    }
    auto* entry = new V_lin_db_ncf_support_sid(sid, mDatabase);
    AddSupportSid(entry);
    // From now on SetProtocolVersion("2.1") keeps the list instead of putting the 2.1 defaults in
    // its place.
    mSidsChanged = true;
    return entry;
}

I_lin_db_ncf_support_sid* V_lin_db_ncf_node::RemoveSupportSid(I_lin_db_ncf_support_sid* entry)
{
    return listed<I_lin_db_ncf_support_sid>(mSupportSids, entry) ? mSidList.Remove(entry) : nullptr;
}

I_lin_db_ncf_frame* V_lin_db_ncf_node::CreateFrame(const char* frameName)
{
    if (!frameName) {
        if (mDatabase)
            NCFDatabaseAccess::setError(
                *mDatabase, nullptr, nullptr, nullptr, VInvalidDBErrors::kInvalidObject, 0);
        return nullptr;
    }
    // Frame names need to be unique within this node, which is why the node's name goes into the
    // test. Without a database the test is skipped and a repeated name is accepted.
    if (mDatabase && !GetLINConsistencyChecker().IsNCFFrameNameFree(frameName, GetName(), *mDatabase)) {
        NCFDatabaseAccess::setError(
            *mDatabase, nullptr, frameName, nullptr, VInvalidDBErrors::kObjectNotUnique, 0);
        return nullptr;
    }
    auto* frame = new V_lin_db_ncf_frame(GetName(), frameName, mDatabase);
    AddFrame(frame);
    // The name is taken in this node from now on.
    if (mDatabase)
        NCFDatabaseAccess::index(*mDatabase).ncfFrameNames.emplace(frameName, frame);
    return frame;
}

I_lin_db_ncf_frame* V_lin_db_ncf_node::RemoveFrame(I_lin_db_ncf_frame* frame)
{
    return listed<I_lin_db_ncf_frame>(mFrames, frame) ? mFrameList.Remove(frame) : nullptr;
}

// Collects all conflicts as flags in one value and changes nothing. Several can be set at once,
// and a flag raised twice, say by two bad NADs in a list, counts once.
unsigned V_lin_db_ncf_node::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    // NADs, always in the 2.0 range; a NAD that is not stored is not tested.
    if (mNADForm == 1) {
        for (int nad : mNADs) {
            if (!checker.IsValidNAD(nad, 2.0f))
                result |= VNodeConflicts::kNodeNADOutOfRange;
        }
    } else {
        if (!mNADs.empty() && !checker.IsValidNAD(mNADs[0], 2.0f))
            result |= VNodeConflicts::kNodeNADOutOfRange;
        // The size test protects the access to the second NAD, since a node can be marked as a
        // pair before both are stored. For a range of 5 to 200 the first NAD passes and 200 raises
        // kNCFSecondNADOutOfRange.
        if (!IsSingleNAD() && mNADs.size() > 1) {
            if (!checker.IsValidNAD(mNADs[1], 2.0f))
                result |= VNodeConflicts::kNCFSecondNADOutOfRange;
            if (!checker.IsNotBelow(mNADs[0], mNADs[1]))
                result |= VNodeConflicts::kNCFMinNADBiggerMaxNAD;
        }
    }
    if (!checker.IsValidSupplierID(mSupplierID))
        result |= VNodeConflicts::kSupplierIDOutOfRange;
    if (!checker.IsValidFunctionID(mFunctionID))
        result |= VNodeConflicts::kFunctionIDOutOfRange;
    if (!checker.IsValidVariant(mVariant))
        result |= VNodeConflicts::kVariantOutOfRange;
    const I_lin_db_sig_t_ext* responseError = mStatus ? mStatus->GetResponseErrorSignal() : nullptr;
    // The response error signal must have 3 bits under J2602_1_1.0 and 1 bit under any other
    // protocol. No signal means no conflict here.
    if (responseError && responseError->GetSize() != (isProtocol("J2602_1_1.0") ? 3 : 1))
        result |= VNodeConflicts::kResponseErrorSignalNotOneBit;
    if (!checker.IsValidProtocolVersion(mProtocol))
        result |= VNodeConflicts::kWrongLinProtocolVersion;
    if (!checker.IsRealNotAbove(mMinTemperature, mMaxTemperature))
        result |= VNodeConflicts::kNCFMinTempBiggerMaxTemp;
    if (!checker.IsRealNotAbove(mMinVoltage, mMaxVoltage))
        result |= VNodeConflicts::kNCFMinVoltBiggerMaxVolt;
    if (!checker.AreValidSupportSids(mSupportSids, mProtocol))
        result |= VNodeConflicts::kNCFInvalidSids;
    // Only the values of the current kind are tested, so leftovers of another kind raise nothing.
    switch (mBitrateKind) {
    case 0:
        if (!checker.IsValidBitrate(mMinBitrate) || !checker.IsValidBitrate(mMaxBitrate))
            result |= VNodeConflicts::kNCFBitratesOutOfRange;
        if (!checker.IsNotBelow(mMinBitrate, mMaxBitrate))
            result |= VNodeConflicts::kNCFMinBitrateBiggerMaxBitrate;
        break;
    case 1:
        for (const I_lin_db_ncf_bitrates* entry = mBitrates; entry; entry = entry->GetNext()) {
            if (!checker.IsValidBitrate(entry->GetValue()))
                result |= VNodeConflicts::kNCFBitratesOutOfRange;
        }
        break;
    default:
        if (!checker.IsValidBitrate(mFixedBitrate))
            result |= VNodeConflicts::kNCFBitratesOutOfRange;
        break;
    }
    if (!checker.IsValidMaxMessageLength(mMaxMessageLength))
        result |= VNodeConflicts::kNCFMaxMessageLengthOutOfRange;
    // Skipped when there is no response error signal, as there is then nothing a fault-state
    // signal could coincide with.
    if (responseError) {
        for (unsigned i = 0; i < mStatus->GetFaultStateSignalCount(); ++i) {
            if (mStatus->GetFaultStateSignal(i) == responseError)
                result |= VNodeConflicts::kResponseErrorSignalInFaultStateSignals;
        }
    }
    if (isProtocol("2.1") && !checker.IsValidP2min(static_cast<float>(mP2Min)))
        result |= VNodeConflicts::kP2minTimingOutOfRange;
    return result;
}

// The order counts as well as the values: on a 2.0 node 0xB1, 0xB2 is the default, while 0xB2,
// 0xB1 is not. A list of one or three entries fails at once.
bool V_lin_db_ncf_node::HasDefaultSupportSids() const
{
    const I_lin_db_ncf_support_sid* first = mSupportSids;
    const I_lin_db_ncf_support_sid* second = first ? first->GetNext() : nullptr;
    if (!second || second->GetNext())
        return false;
    const bool lin21 = isProtocol("2.1");
    return first->GetValue() == (lin21 ? 0xB2 : 0xB1) && second->GetValue() == (lin21 ? 0xB7 : 0xB2);
}

// The result tells a stored 40 percent from the fallback of 40 percent. The pointer may be null
// when just that answer is wanted.
int V_lin_db_ncf_node::GetResponseTolerance(double* percent) const
{
    if (percent)
        *percent = mResponseTolerance.value_or(40.0);
    return mResponseTolerance ? 1 : 0;
}

unsigned V_lin_db_ncf_node::SetResponseTolerance(double percent)
{
    mResponseTolerance = percent;
    return 0;
}

// A stored 0 returns 1 and an absent value returns 0, although both put 0 into value.
int V_lin_db_ncf_node::GetSendsWakeUpSignal(char* value) const
{
    if (value)
        *value = static_cast<char>(mSendsWakeUpSignal.value_or(0));
    return mSendsWakeUpSignal ? 1 : 0;
}

unsigned V_lin_db_ncf_node::SetSendsWakeUpSignal(unsigned char value)
{
    mSendsWakeUpSignal = value;
    if (isProtocol("2.0"))
        return VNodeConflictsEx::kNCFSendWakeUpSignal_With20;
    // For a 2.1 node, one of the three being given is enough to raise the flag: a voltage, a
    // temperature or a conformance text that is not empty. The wake-up value is stored in either
    // case.
    if (isProtocol("2.1") && !(mVoltageNotGiven && mTemperatureNotGiven && *GetConformance() == '\0'))
        return VNodeConflictsEx::kNCFGeneralSection20Attr_With21;
    return 0;
}

int V_lin_db_ncf_node::GetNADAt(int* nad, unsigned index) const
{
    if (index < mNADs.size()) {
        if (nad)
            *nad = mNADs[index];
        return 1;
    }
    if (nad)
        *nad = -1;
    return 2;
}

// The number of NADs is not limited here. The form is read at this moment, so call SetNADForm(1)
// first if the result is to include the flag for a listed NAD; GetConflictsEx goes by the form
// alone and does not depend on that order.
unsigned V_lin_db_ncf_node::AddNAD(int nad)
{
    mNADs.push_back(nad);
    unsigned result
        = GetLINConsistencyChecker().IsValidNAD(nad, 2.0f) ? 0 : VNodeConflicts::kNodeNADOutOfRange;
    if (isProtocol("2.0") && mNADForm == 1)
        result |= VNodeConflictsEx::kNCFListedNAD_With20;
    return result;
}

// An unset class reads as 1 with result 0, a stored 2 as 2 with result 1, and a stored 5 as 0 with
// result 2.
int V_lin_db_ncf_node::GetDiagnosticClass(int* value) const
{
    int result = 1;
    int stored = 1;
    if (!mDiagnosticClass) {
        result = 0;
    } else if (*mDiagnosticClass >= 1 && *mDiagnosticClass <= 3) {
        stored = *mDiagnosticClass;
    } else {
        stored = 0;
        result = 2;
    }
    if (value)
        *value = stored;
    return result;
}

unsigned V_lin_db_ncf_node::SetDiagnosticClass(int value)
{
    // Any number is accepted. One outside 1 to 3 is noticed when GetDiagnosticClass returns 2,
    // since GetConflictsEx tests just whether a class is present.
    mDiagnosticClass = value;
    return isProtocol("2.0") ? VNodeConflictsEx::kNCFDiagnosticClass_With20 : 0;
}

namespace {

// Shared by both timeout getters. With 500 ms stored, a 2.0 node still answers 2 and 1000 ms; once
// its protocol becomes 2.1 the same node answers 1 and 500 ms.
int timeout(bool lin21, const std::optional<double>& stored, double* ms)
{
    if (!lin21) {
        if (ms)
            *ms = 1000.0;
        return 2;
    }
    if (ms)
        *ms = stored.value_or(1000.0);
    return stored ? 1 : 0;
}

} // namespace

int V_lin_db_ncf_node::GetNAsTimeout(double* ms) const
{
    return timeout(isProtocol("2.1"), mNAsTimeout, ms);
}

unsigned V_lin_db_ncf_node::SetNAsTimeout(double ms)
{
    // Stored under every protocol, though the getter hides it unless the node is a 2.1 node.
    // SetNCrTimeout does the same.
    mNAsTimeout = ms;
    return isProtocol("2.0") ? VNodeConflictsEx::kNCFDiagnosticNxTimings_With20 : 0;
}

int V_lin_db_ncf_node::GetNCrTimeout(double* ms) const
{
    return timeout(isProtocol("2.1"), mNCrTimeout, ms);
}

unsigned V_lin_db_ncf_node::SetNCrTimeout(double ms)
{
    mNCrTimeout = ms;
    return isProtocol("2.0") ? VNodeConflictsEx::kNCFDiagnosticNxTimings_With20 : 0;
}

// Depends on the protocol at the time of the call, so the flags follow a later change of version.
// A 2.0 node is flagged for items it has, a 2.1 node also for items it lacks, and other protocols
// give 0.
unsigned V_lin_db_ncf_node::GetConflictsEx() const
{
    unsigned result = 0;
    if (isProtocol("2.0")) {
        if (mSendsWakeUpSignal)
            result |= VNodeConflictsEx::kNCFSendWakeUpSignal_With20;
        if (mNADForm == 1)
            result |= VNodeConflictsEx::kNCFListedNAD_With20;
        if (mDiagnosticClass)
            result |= VNodeConflictsEx::kNCFDiagnosticClass_With20;
        if (mNAsTimeout || mNCrTimeout)
            result |= VNodeConflictsEx::kNCFDiagnosticNxTimings_With20;
        if (mStatus && mStatus->GetFaultStateSignalCount() > 0)
            result |= VNodeConflictsEx::kNCFFaultStateSignals_With20;
    } else if (isProtocol("2.1")) {
        if (!mSendsWakeUpSignal)
            result |= VNodeConflictsEx::kNCFSendWakeUpSignal_MissingIn21;
        if (!(mVoltageNotGiven && mTemperatureNotGiven && *GetConformance() == '\0'))
            result |= VNodeConflictsEx::kNCFGeneralSection20Attr_With21;
        if (!mDiagnosticClass)
            result |= VNodeConflictsEx::kNCFNoDiagnosticClass_With21;
    }
    return result;
}

I_lin_db_signal_encoding_type* V_lin_db_ncf_node::CreateEncodingType(const char* typeName, int position)
{
    if (!typeName)
        return nullptr;
    // Type names are unique per node, so another node may use the same name. The test comes before
    // the object is created, so a refusal leaves nothing to release.
    for (const I_lin_db_signal_encoding_type* type = mEncodingTypes; type; type = type->GetNext()) {
        if (equal(type->GetName(), typeName)) {
            if (mDatabase)
                NCFDatabaseAccess::setError(
                    *mDatabase, nullptr, typeName, nullptr, VInvalidDBErrors::kObjectNotUnique, 0);
            return nullptr;
        }
    }
    auto* type = new V_lin_db_ncf_encoding_type(typeName, mDatabase);
    AddEncodingType(type, position);
    return type;
}

I_lin_db_signal_encoding_type* V_lin_db_ncf_node::RemoveEncodingType(I_lin_db_signal_encoding_type* type)
{
    if (!type || !listed<I_lin_db_signal_encoding_type>(mEncodingTypes, type))
        return nullptr;
    // The caller owns the type afterwards and may delete it, so signals that still point to it
    // have to let go first. A type that is not in this node's list returns above without touching
    // a signal.
    for (I_lin_db_ncf_frame* frame = mFrames; frame; frame = frame->GetNext()) {
        for (I_lin_db_sig_t_ext* signal = frame->GetSignals(); signal; signal = signal->GetNextInFrame()) {
            if (signal->GetEncodingType() == type)
                static_cast<V_lin_db_ncf_signal*>(signal)->ForgetEncodingType();
        }
    }
    return mEncodingList.Remove(type);
}

// Neither tests the form nor touches the stored NADs. GetConflicts treats form 1 as a list and
// goes through all NADs; with any other form it looks at the first two at most.
unsigned V_lin_db_ncf_node::SetNADForm(int form)
{
    mNADForm = form;
    return 0;
}

unsigned V_lin_db_ncf_node::AddEncodingType(I_lin_db_signal_encoding_type* type, int position)
{
    if (!type)
        return VGeneralConflicts::kInvalidParameter;
    // A negative position is raised to 0 before the cast. Otherwise -1 would turn into the largest
    // unsigned number.
    mEncodingList.Insert(type, static_cast<unsigned>(std::max(position, 0)));
    return 0;
}

void V_lin_db_ncf_node::ForgetSignal(const I_lin_db_sig_t_ext* signal)
{
    if (mStatus)
        static_cast<V_lin_db_ncf_status*>(mStatus)->Forget(signal);
}

// ---- status, free text ----

V_lin_db_ncf_status::V_lin_db_ncf_status(NCFdbDatabase* database)
    : mDatabase(database)
{
    // Room for ten signals up front saves reallocations; it is not a limit.
    mFaultStateSignals.reserve(10);
}

unsigned V_lin_db_ncf_status::SetResponseErrorSignal(I_lin_db_sig_t_ext* signal)
{
    // The signal cannot be cleared by passing null; Forget is what resets it.
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    mResponseErrorSignal = signal;
    return 0;
}

I_lin_db_sig_t_ext* V_lin_db_ncf_status::GetFaultStateSignal(unsigned index) const
{
    return index < mFaultStateSignals.size() ? mFaultStateSignals[index] : nullptr;
}

unsigned V_lin_db_ncf_status::AddFaultStateSignal(I_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    // Duplicates are accepted. RemoveFaultStateSignal then drops one entry per call, while Forget
    // drops all of them.
    mFaultStateSignals.push_back(signal);
    return 0;
}

void V_lin_db_ncf_status::RemoveFaultStateSignal(I_lin_db_sig_t_ext* signal)
{
    const auto at = std::find(mFaultStateSignals.begin(), mFaultStateSignals.end(), signal);
    // The test against end is required, because erasing the end position is undefined.
    if (signal && at != mFaultStateSignals.end())
        mFaultStateSignals.erase(at);
}

// Drops every reference to a signal that is about to go away. The signals are not owned here, so a
// pointer left behind would dangle. A signal the status does not know changes nothing.
void V_lin_db_ncf_status::Forget(const I_lin_db_sig_t_ext* signal)
{
    if (mResponseErrorSignal == signal)
        mResponseErrorSignal = nullptr;
    mFaultStateSignals.erase(
        std::remove(mFaultStateSignals.begin(), mFaultStateSignals.end(), signal), mFaultStateSignals.end());
}

V_lin_db_ncf_freetext::V_lin_db_ncf_freetext(const char* text)
{
    // Null becomes an empty text here, whereas SetText refuses null and keeps the old text.
    AssignName(text ? text : "", &mText);
}

V_lin_db_ncf_freetext::~V_lin_db_ncf_freetext()
{
    sig_db_mfree(mText);
}

unsigned V_lin_db_ncf_freetext::SetText(const char* text)
{
    if (!text)
        return VGeneralConflicts::kInvalidParameter;
    AssignName(text, &mText);
    return 0;
}
