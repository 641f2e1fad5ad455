// The frames of NCF nodes, their signals, and the nodes' signal encoding types.
#include "zorov/lin/ncf_frame.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ncf_node.h"

#include <algorithm>
#include <cstring>

using zorov_lin::NCFDatabaseAccess;

namespace {

// Implements the frames of NCF nodes, the signals in them and the encoding types of signals.
// Frames and signals know their node by name, not by pointer, and look it up in the database when
// they need its protocol or status. They also keep entries in the database's shared index, which
// renaming, new IDs and destruction must keep in step. Most setters store a value first and then
// return conflict bits for it, so a nonzero result does not by itself mean that the value was
// refused. GetConflicts gathers such bits again for the current state.
constexpr const char* kSource = "SigbaseLDFcanwImpl";

// A null text equals nothing, not even another null, so a missing version or name never counts as
// a match.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The protocol text of the database's node of that name; "2.1" when there is none.
const char* protocolOf(const NCFdbDatabase* database, const char* nodeName)
{
    const I_lin_db_ncf_node* node = database ? NCFDatabaseAccess::node(*database, nodeName) : nullptr;
    const char* protocol = node ? node->GetProtocolVersion() : nullptr;
    return protocol ? protocol : "2.1";
}

// The downcast holds because the signal lists here contain I_lin_db_sig_t_ext objects; a plain
// sigblk must never be linked into them.
I_lin_db_sig_t_ext* object(sigblk* record)
{
    return record ? static_cast<I_lin_db_sig_t_ext*>(record) : nullptr;
}

const I_lin_db_sig_t_ext* object(const sigblk* record)
{
    return record ? static_cast<const I_lin_db_sig_t_ext*>(record) : nullptr;
}

} // namespace

// ---- frames ----

V_lin_db_ncf_frame::V_lin_db_ncf_frame(const char* nodeName, const char* frameName, NCFdbDatabase* database)
    : VListOperations<sigblk>(&signals)
    , mNodeName(nodeName ? nodeName : "")
    , mDatabase(database)
{
    // The ID -1 is stored as 4294967295 in the unsigned field and turns back into -1 when cast to
    // int.
    setRecord(frameName, -1, 1);
}

// Passing the addresses marks all the numbers as given, even negative ones. The pointers are read
// during construction and not kept, so pointing at the parameters is enough.
V_lin_db_ncf_frame::V_lin_db_ncf_frame(const char* nodeName, const char* frameName, bool published,
    int messageID, int size, int minPeriod, int maxPeriod, int etfID, NCFdbDatabase* database)
    : V_lin_db_ncf_frame(
        nodeName, frameName, published, &messageID, size, &minPeriod, &maxPeriod, &etfID, database)
{
}

// Here a null pointer means that the value was not given: the ID becomes -1 and is marked missing,
// and a period or event-triggered ID stays unset, which is different from being 0.
V_lin_db_ncf_frame::V_lin_db_ncf_frame(const char* nodeName, const char* frameName, bool published,
    const int* messageID, int size, const int* minPeriod, const int* maxPeriod, const int* etfID,
    NCFdbDatabase* database)
    : VListOperations<sigblk>(&signals)
    , mNodeName(nodeName ? nodeName : "")
    , mMessageIDMissing(messageID == nullptr)
    , mPublished(published)
    , mDatabase(database)
{
    setRecord(frameName, messageID ? *messageID : -1, size);
    if (minPeriod)
        mMinPeriod = *minPeriod;
    if (maxPeriod)
        mMaxPeriod = *maxPeriod;
    if (etfID)
        mEventTriggeredID = *etfID;
}

// Overwrites the whole plain record, including its name and signal pointers, without freeing
// anything. It is meant for an object under construction, not for resetting a frame in use.
void V_lin_db_ncf_frame::setRecord(const char* frameName, int messageID, int size)
{
    static_cast<msgblk&>(*this) = msgblk {};
    SigbaseWriteManager::SetName(static_cast<msgblk&>(*this), frameName ? frameName : "");
    id = static_cast<std::uint32_t>(messageID);
    // The size field has 16 bits, so a size outside 1 to 65534 is replaced by 1 rather than cut:
    // 65537 would otherwise be stored as 1 by wrapping, and 65538 as 2.
    dlc = static_cast<std::uint16_t>(size >= 1 && size <= 65534 ? size : 1);
}

V_lin_db_ncf_frame::~V_lin_db_ncf_frame()
{
    // The signals are the frame's; each leaves the indexes itself.
    for (sigblk* record = signals; record;) {
        // The successor is read before the delete, since the record holding the link is gone
        // afterwards.
        sigblk* following = record->next;
        delete object(record);
        record = following;
    }
    signals = nullptr;
    unregisterKey();
    if (LINdbUniqData* index = mDatabase ? NCFDatabaseAccess::indexOrNull(*mDatabase) : nullptr) {
        // The index is searched by pointer over its full length, so the entry is found whatever
        // name it is kept under. The iterator returned by erase replaces the one that erase made
        // invalid.
        for (auto it = index->ncfFrameNames.begin(); it != index->ncfFrameNames.end();) {
            if (it->second == this)
                it = index->ncfFrameNames.erase(it);
            else
                ++it;
        }
    }
    sig_db_mfree(mEventTriggeredFrameName);
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
    sig_db_free_rx_list(transmitters);
}

// The signals carry their own copy of the node name and use it to find the protocol and the node
// status, so the new name has to reach them as well.
void V_lin_db_ncf_frame::SetNodeName(const char* nodeName)
{
    mNodeName = nodeName ? nodeName : "";
    for (sigblk* record = signals; record; record = record->next)
        static_cast<V_lin_db_ncf_signal*>(object(record))->SetNodeName(nodeName);
}

const char* V_lin_db_ncf_frame::Protocol() const
{
    return protocolOf(mDatabase, mNodeName.c_str());
}

VNCFEventTriggerKey V_lin_db_ncf_frame::EventTriggerKey() const
{
    VNCFEventTriggerKey key;
    key.name = mEventTriggeredFrameName ? mEventTriggeredFrameName : "";
    key.id = mEventTriggeredID.value_or(-1);
    return key;
}

unsigned V_lin_db_ncf_frame::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsNCFFrameNameFree(newName, mNodeName.c_str(), *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        // Frames of different nodes may share a name, so the range can hold several entries and
        // just the one pointing to this frame is removed. This has to happen while the record
        // still has its old name, which is the key of the search.
        auto& names = NCFDatabaseAccess::index(*mDatabase).ncfFrameNames;
        const auto range = names.equal_range(name ? name : "");
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == this) {
                // The loop must stop here, because the erased iterator cannot be advanced.
                names.erase(it);
                break;
            }
        }
        names.emplace(newName, this);
    }
    SigbaseWriteManager::SetName(static_cast<msgblk&>(*this), newName);
    return 0;
}

// Stores the ID even when it is out of range or taken, and reports both as conflict bits. In node
// "N", changing 10 to 20 removes (10, "N") and appends (20, "N").
unsigned V_lin_db_ncf_frame::SetFrameID(int frameId)
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    if (mDatabase) {
        auto& ids = NCFDatabaseAccess::index(*mDatabase).ncfMessageIds;
        // One matching pair is removed, not all of them: another frame of the node with the same
        // ID has its own pair, which must stay for the uniqueness check.
        const auto at = std::find(ids.begin(), ids.end(), std::make_pair(static_cast<int>(id), mNodeName));
        if (at != ids.end())
            ids.erase(at);
    }
    id = static_cast<std::uint32_t>(frameId);
    mMessageIDMissing = false;
    if (mDatabase)
        NCFDatabaseAccess::index(*mDatabase).ncfMessageIds.emplace_back(frameId, mNodeName);
    unsigned result = 0;
    if (!checker.IsValidMessageID(frameId))
        result |= VUnconditionalFrameConflicts::kNCFMessageIDOutOfRange;
    // The frame's own pair is already in the index at this point, so the check runs with the new
    // ID counted once for this frame.
    if (mDatabase && !checker.IsNCFMessageIDUnique(frameId, mNodeName.c_str(), *mDatabase))
        result |= VUnconditionalFrameConflicts::kNCFMessageIDNotUniq;
    return result;
}

unsigned V_lin_db_ncf_frame::SetFrameSize(int size)
{
    // A size that does not fit is refused and nothing changes. One that fits is stored even if the
    // checker then finds it wrong for the frame.
    if (size < 1 || size > 65534)
        return VGeneralConflicts::kInvalidParameter;
    dlc = static_cast<std::uint16_t>(size);
    return GetLINConsistencyChecker().IsValidFrameSize(this)
        ? 0
        : VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize;
}

unsigned V_lin_db_ncf_frame::SetIDDynamic(bool dynamic)
{
    mDynamic = dynamic;
    return 0;
}

unsigned V_lin_db_ncf_frame::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidFrameSize(this))
        result |= VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize;
    if (!checker.AreSignalsNotOverlapping(this))
        result |= VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame;
    if (!checker.AreSignalsInsideFrame(this))
        result |= VUnconditionalFrameConflicts::kLINSignalOutOfFrameSpace;
    // Protocol() falls back to "2.1" when the node is not found, so a frame without a database is
    // judged by the 2.1 rules.
    const bool lin21 = equal(Protocol(), "2.1");
    if (!lin21 && !checker.AreByteBoundariesRespected(this))
        result |= VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing;
    // An absent ID is no range error, so the test is made just for frames that have one. The
    // event-triggered ID below is treated alike.
    if (HasMessageID() && !checker.IsValidMessageID(GetFrameID()))
        result |= VUnconditionalFrameConflicts::kNCFMessageIDOutOfRange;
    if (mEventTriggeredID && !checker.IsValidMessageID(*mEventTriggeredID))
        result |= VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange;
    if (mDatabase && !checker.IsNCFEventTriggeredKeyUnique(EventTriggerKey(), mNodeName.c_str(), *mDatabase))
        result |= VUnconditionalFrameConflicts::kNCFETFMessageIDNotUniq;
    // Periods are compared when both are set. Equal ones pass; a minimum of 20 with a maximum of
    // 10 is a conflict.
    if (mMinPeriod && mMaxPeriod && *mMaxPeriod < *mMinPeriod)
        result |= VUnconditionalFrameConflicts::kNCFMinPeriodBiggerMaxPeriod;
    if (!checker.IsEventTriggeredFirstByteReserved(this))
        result |= VUnconditionalFrameConflicts::kNCFETFFirstByteNotReserved;
    if (mDatabase && !checker.IsNCFMessageIDUnique(GetFrameID(), mNodeName.c_str(), *mDatabase))
        result |= VUnconditionalFrameConflicts::kNCFMessageIDNotUniq;
    if (lin21 && HasMessageID())
        result |= VUnconditionalFrameConflicts::kNCFMessageID_With21;
    // A frame without signals is accepted when it serves as an event-triggered frame.
    if (!signals && !IsUsedAsEventTriggeredFrame())
        result |= VUnconditionalFrameConflicts::kNCFEmptyUncFrameInFile;
    return result;
}

unsigned V_lin_db_ncf_frame::SetMinPeriod(int ms)
{
    mMinPeriod = ms;
    return 0;
}

unsigned V_lin_db_ncf_frame::SetMaxPeriod(int ms)
{
    mMaxPeriod = ms;
    return 0;
}

// Searches with the key saved at registration, not with the current fields, which may already have
// changed. One equal entry is removed, so an identical key registered by another frame remains and
// still counts as a duplicate.
void V_lin_db_ncf_frame::unregisterKey()
{
    LINdbUniqData* index = mDatabase ? NCFDatabaseAccess::indexOrNull(*mDatabase) : nullptr;
    if (!index || !mRegisteredKey)
        return;
    auto& keys = index->ncfEventTriggeredKeys;
    const auto range = keys.equal_range(mNodeName);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.name == mRegisteredKey->name && it->second.id == mRegisteredKey->id) {
            keys.erase(it);
            break;
        }
    }
    mRegisteredKey.reset();
}

// Replaces the frame's index entry by one for its current name and ID. The old entry goes first,
// and a frame that no longer has an event trigger ends up with none.
void V_lin_db_ncf_frame::RegisterEventTriggerKey()
{
    if (!mDatabase)
        return;
    unregisterKey();
    if (HasNoEventTrigger())
        return;
    // The copy kept here is what unregisterKey later looks for, so it must equal the entry placed
    // in the index.
    mRegisteredKey = EventTriggerKey();
    NCFDatabaseAccess::index(*mDatabase).ncfEventTriggeredKeys.emplace(mNodeName, *mRegisteredKey);
}

unsigned V_lin_db_ncf_frame::SetEventTriggeredID(int etfID)
{
    // The field is set before registration because the key is built from it. With ID 5 registered,
    // setting 7 removes the key with 5 and adds one with 7.
    mEventTriggeredID = etfID;
    RegisterEventTriggerKey();
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidMessageID(etfID))
        result |= VUnconditionalFrameConflicts::kNCFEtfIDOutOfRange;
    if (mDatabase && !checker.IsNCFEventTriggeredKeyUnique(EventTriggerKey(), mNodeName.c_str(), *mDatabase))
        result |= VUnconditionalFrameConflicts::kNCFETFMessageIDNotUniq;
    return result;
}

I_lin_db_sig_t_ext* V_lin_db_ncf_frame::GetSignals()
{
    return object(signals);
}

const I_lin_db_sig_t_ext* V_lin_db_ncf_frame::GetSignals() const
{
    return object(static_cast<const sigblk*>(signals));
}

// Links the signal into this frame, whose destructor will delete it. The signal must not be in
// another frame's list, as both use the same link.
unsigned V_lin_db_ncf_frame::AddSignal(I_lin_db_sig_t_ext* signal, int position)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    // A negative position is raised to 0; cast directly, -1 would become the largest unsigned
    // number.
    Insert(signal, static_cast<unsigned>(std::max(position, 0)));
    ++signal_count;
    // The link back to the frame is cleared again by RemoveSignal.
    signal->message = this;
    return 0;
}

I_lin_db_ncf_frame* V_lin_db_ncf_frame::GetNext()
{
    return next ? static_cast<I_lin_db_ncf_frame*>(next) : nullptr;
}

const I_lin_db_ncf_frame* V_lin_db_ncf_frame::GetNext() const
{
    return next ? static_cast<const I_lin_db_ncf_frame*>(next) : nullptr;
}

unsigned V_lin_db_ncf_frame::SetNext(I_lin_db_ncf_frame* frame)
{
    next = frame;
    return 0;
}

// The new signal has size 0 and start bit 0 until its setters are called. It belongs to the frame,
// so the caller must not delete it while it is still listed.
I_lin_db_sig_t_ext* V_lin_db_ncf_frame::CreateSignal(const char* signalName)
{
    if (!signalName) {
        SigbaseDatabase::GetLastDbError()->SetErrorCode(VInvalidDBErrors::kInvalidObject);
        return nullptr;
    }
    auto* signal = new V_lin_db_ncf_signal(mNodeName.c_str(), signalName, mDatabase);
    AddSignal(signal, 0);
    // As the import does: the first signal of a name keeps the index entry.
    if (mDatabase)
        NCFDatabaseAccess::index(*mDatabase).signalNames.emplace(signalName, signal);
    return signal;
}

// Takes the signal out without deleting it, so it passes to the caller. Null or a signal of
// another frame does nothing. The entry in the name index stays until the signal is renamed or
// destroyed.
void V_lin_db_ncf_frame::RemoveSignal(I_lin_db_sig_t_ext* signal)
{
    bool listedHere = false;
    for (const sigblk* record = signals; record && signal && !listedHere; record = record->next)
        listedHere = record == signal;
    if (!listedHere)
        return;
    I_lin_db_ncf_node* node = mDatabase ? NCFDatabaseAccess::node(*mDatabase, mNodeName.c_str()) : nullptr;
    I_lin_db_ncf_status* status = node ? node->GetStatus() : nullptr;
    const I_lin_db_sig_t_ext* responseError = status ? status->GetResponseErrorSignal() : nullptr;
    // The comparison is by name, so the status also lets go of a response error signal that is a
    // different object with the same name.
    if (responseError && equal(responseError->GetName(), signal->GetName()))
        static_cast<V_lin_db_ncf_status*>(status)->Forget(responseError);
    Remove(signal);
    // The signal's old link would otherwise still lead into this frame's list.
    signal->next = nullptr;
    signal->message = nullptr;
}

unsigned V_lin_db_ncf_frame::SetPublished(bool published)
{
    mPublished = published;
    return 0;
}

// Returns 1 when a name is set, else 0, and then leaves the output untouched. The output may be
// null to ask just whether there is a name. The text handed out is the frame's own and must not be
// freed.
int V_lin_db_ncf_frame::GetEventTriggeredFrameName(const char** frameName) const
{
    if (!mEventTriggeredFrameName)
        return 0;
    if (frameName)
        *frameName = mEventTriggeredFrameName;
    return 1;
}

unsigned V_lin_db_ncf_frame::SetEventTriggeredFrameName(const char* frameName)
{
    if (!frameName)
        return VGeneralConflicts::kInvalidParameter;
    // A name that clashes is kept all the same; the clash is just reported after the key has been
    // renewed.
    AssignName(frameName, &mEventTriggeredFrameName);
    RegisterEventTriggerKey();
    if (mDatabase
        && !GetLINConsistencyChecker().IsNCFEventTriggeredKeyUnique(
            EventTriggerKey(), mNodeName.c_str(), *mDatabase))
        return VUnconditionalFrameConflicts::kNCFETFMessageIDNotUniq;
    return 0;
}

// Looks through the frames of the other nodes for one that names this frame as its event-triggered
// frame, and returns the first in list order. The protocol of this frame's own node decides how
// they are matched; with any version but "2.0" and "2.1" the result is null.
const I_lin_db_ncf_frame* V_lin_db_ncf_frame::FindEventTriggeringFrame() const
{
    if (!mDatabase)
        return nullptr;
    const char* protocol = Protocol();
    const bool lin21 = equal(protocol, "2.1");
    const bool lin20 = equal(protocol, "2.0");
    if (!lin21 && !lin20)
        return nullptr;
    for (const symblk* record = NCFDatabaseAccess::nodes(*mDatabase); record; record = record->next) {
        // Nodes are told apart by name, so a node that shares this frame's node name is passed
        // over too.
        if (equal(record->name, mNodeName.c_str()))
            continue;
        const auto& node = static_cast<const I_lin_db_ncf_node&>(*record);
        for (const I_lin_db_ncf_frame* frame = node.GetFrames(); frame; frame = frame->GetNext()) {
            // Under 2.1 the link is the frame name, under 2.0 the ID. In a 2.0 database, a frame
            // elsewhere with event-triggered ID 16 matches this frame if its own ID is 16.
            if (lin21) {
                const char* triggerName = nullptr;
                if (frame->GetEventTriggeredFrameName(&triggerName) && equal(triggerName, GetName()))
                    return frame;
            } else if (!frame->HasNoEventTrigger() && frame->GetEventTriggeredID() == GetFrameID()) {
                return frame;
            }
        }
    }
    return nullptr;
}

// ---- signals ----

V_lin_db_ncf_signal::V_lin_db_ncf_signal(
    const char* nodeName, const char* signalName, NCFdbDatabase* database)
    : mNodeName(nodeName ? nodeName : "")
    , mDatabase(database)
{
    setRecord(signalName, 0, 0);
}

V_lin_db_ncf_signal::V_lin_db_ncf_signal(const char* nodeName, const char* signalName, bool byteArray,
    int initValue, int size, int startBit, NCFdbDatabase* database)
    : mByteArray(byteArray)
    , mInitValue(initValue)
    , mNodeName(nodeName ? nodeName : "")
    , mDatabase(database)
{
    // A size or start bit that does not fit the 16-bit fields becomes 0 instead of being cut to
    // its low bits.
    setRecord(
        signalName, size >= 1 && size <= 65534 ? size : 0, startBit >= 1 && startBit <= 65534 ? startBit : 0);
}

// Like its counterpart for frames, this overwrites the record without freeing the old name, so it
// suits a signal under construction.
void V_lin_db_ncf_signal::setRecord(const char* signalName, int size, int startBit)
{
    static_cast<sigblk&>(*this) = sigblk {};
    SigbaseWriteManager::SetName(static_cast<sigblk&>(*this), signalName ? signalName : "");
    length = static_cast<std::uint16_t>(size);
    start_bit = static_cast<std::uint16_t>(startBit);
    // With a factor of 1 raw values stay unscaled until ApplyPhysicalEncoding stores another one.
    factor = 1.0;
}

V_lin_db_ncf_signal::~V_lin_db_ncf_signal()
{
    if (mDatabase) {
        // The entry is found by name, so this must come before the name is freed. Passing the
        // signal itself keeps the entry of another signal of the same name.
        if (LINdbUniqData* index = NCFDatabaseAccess::indexOrNull(*mDatabase))
            LINdbUniqData::erase<I_lin_db_sig_t_ext>(index->signalNames, name, this);
        // The status of the node must not keep the signal.
        if (auto* node
            = static_cast<V_lin_db_ncf_node*>(NCFDatabaseAccess::node(*mDatabase, mNodeName.c_str())))
            node->ForgetSignal(this);
    }
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
}

const char* V_lin_db_ncf_signal::Protocol() const
{
    return protocolOf(mDatabase, mNodeName.c_str());
}

// Packs the bytes of a byte array into the single number mInitValue; a scalar signal is left
// alone. The bytes 1 and 2 give 1 * 256 + 2 = 258 for "2.1" and 1 + 2 * 256 = 513 for other
// versions. An empty list gives 0, and without global data the old number stays.
void V_lin_db_ncf_signal::recomputeInitValue()
{
    if (!mByteArray)
        return;
    const I_lin_db_global_t* global = mDatabase ? NCFDatabaseAccess::global(*mDatabase) : nullptr;
    if (!SIG_DB_CHECK(global != nullptr, "global_data != NULL", kSource))
        return;
    // "2.1" files give the most significant byte first, older ones the least significant.
    const bool mostSignificantFirst = equal(global->GetLanguageVersion(), "2.1");
    const std::size_t count = mInitValues.size();
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The detour over the signed type extends a negative value to 64 bits, and the sum is
        // unsigned so that it wraps in a defined way.
        const auto byte = static_cast<std::uint64_t>(static_cast<std::int64_t>(mInitValues[i]));
        const std::size_t shift = 8 * (mostSignificantFirst ? count - 1 - i : i);
        // Shifting a 64-bit number by 64 or more is undefined. Of nine bytes, the one that would
        // be shifted by 64 is left out: the first for "2.1", the last otherwise.
        if (shift < 64)
            value += byte << shift;
    }
    mInitValue = static_cast<std::int64_t>(value);
}

unsigned V_lin_db_ncf_signal::SetByteArray(bool byteArray)
{
    mByteArray = byteArray;
    unsigned result = 0;
    if (equal(Protocol(), "2.0") && !GetLINConsistencyChecker().IsByteArrayNotEncoded(this))
        result |= VSignalConflicts::kByteArrayNotToBeEncoded;
    // Switching to a byte array derives the number from the bytes at once. Switching back keeps
    // the last number, because the call then returns early.
    recomputeInitValue();
    return result;
}

// An index outside the list reads as 0, so a caller cannot tell a missing byte from a zero one by
// this method.
int V_lin_db_ncf_signal::GetInitValueByte(int index) const
{
    return index >= 0 && index < static_cast<int>(mInitValues.size())
        ? mInitValues[static_cast<std::size_t>(index)]
        : 0;
}

unsigned V_lin_db_ncf_signal::SetInitValueByte(int index, int value)
{
    if (index < 0)
        return VSignalConflicts::kByteArrayWrongNumberInitValues;
    if (index < static_cast<int>(mInitValues.size()))
        mInitValues[static_cast<std::size_t>(index)] = value;
    else
        mInitValues.resize(static_cast<std::size_t>(index) + 1, value);
    // The checks below look at the signal itself, so the packed number has to be up to date before
    // they run.
    recomputeInitValue();
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsInitValueInRange(this))
        result |= VSignalConflicts::kSignalInitValueInvalidRange;
    if (!checker.IsByteArrayInitValueCountValid(this))
        result |= VSignalConflicts::kByteArrayWrongNumberInitValues;
    return result;
}

unsigned V_lin_db_ncf_signal::SetInitValue(int value)
{
    mInitValue = value;
    // For a byte array this replaces the number just stored by the one packed from its bytes; the
    // argument therefore lasts for scalar signals.
    recomputeInitValue();
    return GetLINConsistencyChecker().IsInitValueInRange(this)
        ? 0
        : VSignalConflicts::kSignalInitValueInvalidRange;
}

unsigned V_lin_db_ncf_signal::SetEncodingType(I_lin_db_signal_encoding_type* type)
{
    // Null is refused, so an encoding type can be exchanged here but not taken away. SetPublisher
    // keeps the same rule.
    if (!type)
        return VGeneralConflicts::kInvalidParameter;
    mEncodingType = type;
    return 0;
}

unsigned V_lin_db_ncf_signal::SetPublisher(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mPublisher = node;
    return 0;
}

unsigned V_lin_db_ncf_signal::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsNCFSignalNameFree(newName, mNodeName.c_str(), *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        auto& names = NCFDatabaseAccess::index(*mDatabase).signalNames;
        // The index is changed while the record still has the old name, because that name is the
        // key to erase. After the rename the entry could no longer be found by it.
        LINdbUniqData::erase<I_lin_db_sig_t_ext>(names, name, this);
        names.emplace(newName, this);
    }
    SigbaseWriteManager::SetName(static_cast<sigblk&>(*this), newName);
    return 0;
}

unsigned V_lin_db_ncf_signal::SetSize(int bits)
{
    if (bits < 1 || bits > 65534)
        return VGeneralConflicts::kInvalidParameter;
    length = static_cast<std::uint16_t>(bits);
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    // The byte array flag picks the rule, so a size accepted for a scalar may be reported once the
    // signal is a byte array, and the reverse. The size is stored either way.
    if (mByteArray)
        return checker.IsValidByteArraySize(this) ? 0 : VSignalConflicts::kByteArrayWrongSize;
    return checker.IsValidScalarSignalSize(this) ? 0 : VSignalConflicts::kWrongScalarSignalSize;
}

unsigned V_lin_db_ncf_signal::SetStartBit(int bit)
{
    // Bit 0 is a valid start, unlike a size of 0.
    if (bit < 0 || bit > 65534)
        return VGeneralConflicts::kInvalidParameter;
    start_bit = static_cast<std::uint16_t>(bit);
    return 0;
}

// Copies scale, limits and unit of a physical range into the signal's plain record. Other kinds of
// value leave these fields as they are and still count as success.
unsigned V_lin_db_ncf_signal::ApplyPhysicalEncoding(I_lin_db_encoding_type_comdval* value)
{
    if (!value)
        return VGeneralConflicts::kInvalidParameter;
    recomputeInitValue();
    if (value->GetKind() != V_lin_db_encoding_type_comdval::kPhysicalRange)
        return 0;
    offset = value->GetOffset();
    factor = value->GetFactor();
    // The range is given in raw numbers and the record holds physical ones. With factor 0.5 and
    // offset -40, the raw range 0 to 250 becomes -40 to 85. Factor and offset must be set before
    // these two lines.
    min = factor * value->GetMinValue() + offset;
    max = factor * value->GetMaxValue() + offset;
    if (value->GetText())
        copy_symbol_limited(unit, value->GetText(), kSigDbNameMax);
    return 0;
}

I_lin_db_sig_t_ext* V_lin_db_ncf_signal::GetNextInFrame()
{
    return object(next);
}

const I_lin_db_sig_t_ext* V_lin_db_ncf_signal::GetNextInFrame() const
{
    return object(static_cast<const sigblk*>(next));
}

// Changes the link that the frame's list runs on. Null is refused, so the end of a list cannot be
// set here; RemoveSignal clears the link directly.
unsigned V_lin_db_ncf_signal::SetNextInFrame(I_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    next = signal;
    return 0;
}

// This link is separate from the one within the frame, so a signal can stand in both chains at
// once. Null is accepted and ends the chain.
unsigned V_lin_db_ncf_signal::SetNext(I_lin_db_sig_t_ext* signal)
{
    mNext = signal;
    return 0;
}

unsigned V_lin_db_ncf_signal::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidScalarSignalSize(this))
        result |= VSignalConflicts::kWrongScalarSignalSize;
    if (!checker.IsValidByteArraySize(this))
        result |= VSignalConflicts::kByteArrayWrongSize;
    if (!checker.IsByteArrayInitValueCountValid(this))
        result |= VSignalConflicts::kByteArrayWrongNumberInitValues;
    if (!checker.IsInitValueInRange(this))
        result |= VSignalConflicts::kSignalInitValueInvalidRange;
    // Encoding a byte array is held against the signal under protocol "2.0" alone, the same
    // condition as in SetByteArray.
    if (equal(Protocol(), "2.0") && !checker.IsByteArrayNotEncoded(this))
        result |= VSignalConflicts::kByteArrayNotToBeEncoded;
    return result;
}

// ---- encoding types ----

V_lin_db_ncf_encoding_type::V_lin_db_ncf_encoding_type(const char* typeName, NCFdbDatabase* database)
    : VListOperations<I_lin_db_encoding_type_comdval>(&mValues,
        static_cast<I_lin_db_encoding_type_comdval* (I_lin_db_encoding_type_comdval::*)()>(
            &I_lin_db_encoding_type_comdval::GetNext),
        &I_lin_db_encoding_type_comdval::SetNext)
    , mDatabase(database)
{
    AssignName(typeName, &mName);
}

V_lin_db_ncf_encoding_type::~V_lin_db_ncf_encoding_type()
{
    // Values still listed belong to the type and go with it; one taken out by RemoveValue is no
    // longer reached from here.
    DeleteAll();
    sig_db_mfree(mName);
}

unsigned V_lin_db_ncf_encoding_type::SetName(const char* typeName)
{
    if (!typeName)
        return VGeneralConflicts::kInvalidParameter;
    AssignName(typeName, &mName);
    return 0;
}

unsigned V_lin_db_ncf_encoding_type::InsertValue(I_lin_db_encoding_type_comdval* value, int position)
{
    // A null value is skipped and still reported as success, and a negative position is treated as
    // 0.
    if (value)
        Insert(value, static_cast<unsigned>(std::max(position, 0)));
    return 0;
}

unsigned V_lin_db_ncf_encoding_type::SetNext(I_lin_db_signal_encoding_type* type)
{
    mNext = type;
    return 0;
}

// The type keeps ownership of the new value; the pointer is returned so that the caller can fill
// it in.
I_lin_db_encoding_type_comdval* V_lin_db_ncf_encoding_type::AddValue(int kind, int)
{
    auto* value = new V_lin_db_ncf_encoding_type_comdval(kind);
    InsertValue(value, 0);
    return value;
}

// Returns the value to the caller, who then owns it. It is searched for by address first, so null
// or a value of another type gives null and leaves the list unchanged.
I_lin_db_encoding_type_comdval* V_lin_db_ncf_encoding_type::RemoveValue(I_lin_db_encoding_type_comdval* value)
{
    for (const I_lin_db_encoding_type_comdval* walk = mValues; walk && value; walk = walk->GetNext()) {
        if (walk == value)
            return Remove(value);
    }
    return nullptr;
}

// Stores through the base class and reports no conflict, whatever the number.
unsigned V_lin_db_ncf_encoding_type_comdval::SetLogicalValue(int value)
{
    V_lin_db_encoding_type_comdval::SetLogicalValue(value);
    return 0;
}
