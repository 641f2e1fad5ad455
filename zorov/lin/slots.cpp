// Schedule table slots: delay, kind data and the conflict rules of each kind.
#include "zorov/lin/slots.h"

#include "zorov/lin/checker.h"
#include "zorov/lin/database.h"

#include <cstring>

namespace {

// Compares the whole text, so a null protocol matches no version and the version rules then report
// nothing.
bool isProtocol(const char* text, const char* version)
{
    return text && std::strcmp(text, version) == 0;
}

// A NAD of an AssignNAD or ConditionalChangeNAD slot: 127 stands for any, else 1..126.
bool isSlotNAD(int nad)
{
    return nad == 127 || (nad >= 1 && nad <= 126);
}

} // namespace

// ---- every kind ----

V_lin_db_schedt_slot::V_lin_db_schedt_slot(int kind, float delay, LINdbDatabase* database)
    : mKind(kind)
    , mDelay(delay)
    , mDatabase(database)
{
}

V_lin_db_schedt_slot::~V_lin_db_schedt_slot() = default;

unsigned V_lin_db_schedt_slot::GetConflicts() const
{
    return delayConflicts();
}

// Tests the delay against the master's time base. Without a database or a master node there is no
// time base to compare with, so no conflict is reported.
unsigned V_lin_db_schedt_slot::delayConflicts() const
{
    const I_lin_db_sym_t* master = mDatabase ? mDatabase->GetMasterNode() : nullptr;
    if (!master || GetLINConsistencyChecker().IsDelayMultipleOfTimeBase(master->GetTimeBase(), mDelay))
        return 0;
    return VScheduleTableSlotConflicts::kDelayNotTimeBaseMultiple;
}

// Tests whether the delay leaves enough time for the slot's transfer. The checker needs the master
// and the global settings; if either is absent the question is left open and 0 is returned.
unsigned V_lin_db_schedt_slot::transmitConflicts() const
{
    const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
    const I_lin_db_sym_t* master = mDatabase ? mDatabase->GetMasterNode() : nullptr;
    // The slot passes itself, so the checker can take its kind and delay into account.
    if (!global || !master || GetLINConsistencyChecker().IsSlotDelayLongEnough(*this, *master, *global))
        return 0;
    return VScheduleTableSlotConflicts::kTooShortSlotDelay;
}

// Null when there is no database or no global object; isProtocol accepts that.
const char* V_lin_db_schedt_slot::globalProtocol() const
{
    const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
    return global ? global->GetProtocolVersion() : nullptr;
}

// ---- frame slots ----

template <class Frame, int kind> unsigned V_lin_db_frame_slot<Frame, kind>::GetConflicts() const
{
    // A slot whose frame is not set yet gets the delay test alone, because there is no frame whose
    // length could be judged.
    unsigned result = delayConflicts();
    // A diagnostic slot always sends a whole diagnostic frame.
    if (mFrame || kind == kDiagnostic)
        result |= transmitConflicts();
    return result;
}

template <class Frame, int kind> unsigned V_lin_db_frame_slot<Frame, kind>::SetFrame(Frame* frame)
{
    // Null is refused and the old frame stays, so a slot that has a frame cannot lose it through
    // this setter.
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    mFrame = frame;
    return 0;
}

// The member bodies are in this source file, so other sources can link only against the pairs
// instantiated here. A new frame kind needs its own line. The first two share a frame type and
// differ only in the kind number.
template class V_lin_db_frame_slot<I_lin_db_uncond_frame_t, 0>;
template class V_lin_db_frame_slot<I_lin_db_uncond_frame_t, 1>;
template class V_lin_db_frame_slot<I_lin_db_event_triggered_frames, 2>;
template class V_lin_db_frame_slot<I_lin_db_sporadic_frames, 3>;

// ---- AssignFrameId, UnassignFrameId ----

V_lin_db_slot_unassignassign::V_lin_db_slot_unassignassign(
    bool assign, float delay, I_lin_db_sym_t* node, I_lin_db_frame* frame, LINdbDatabase* database)
    : V_lin_db_schedt_slot(assign ? kAssignFrameId : kUnassignFrameId, delay, database)
    , mNode(node)
    , mFrame(frame)
{
}

unsigned V_lin_db_slot_unassignassign::GetConflicts() const
{
    unsigned result = delayConflicts();
    // The guard covers the configurability test as well, so an incomplete database yields only the
    // delay conflict and the version conflict below.
    if (Database() && Database()->GetLINGlobal() && Database()->GetMasterNode()) {
        result |= transmitConflicts();
        // Asked only when both node and frame are set, as the question is whether this node can
        // have this frame configured.
        if (mNode && mFrame && !GetLINConsistencyChecker().IsUnassignedFrameConfigurable(mFrame, mNode))
            result |= VScheduleTableSlotConflicts::kNoMessageIDForConfigFrame;
    }
    // Concerns unassigning only; an AssignFrameId slot passes under 2.1.
    if (Kind() == kUnassignFrameId && isProtocol(globalProtocol(), "2.1"))
        result |= VScheduleTableSlotConflicts::kUnassignID_With21;
    return result;
}

unsigned V_lin_db_slot_unassignassign::SetFrame(I_lin_db_frame* frame)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    mFrame = frame;
    return 0;
}

unsigned V_lin_db_slot_unassignassign::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mNode = node;
    return 0;
}

// ---- AssignNAD ----

V_lin_db_slot_assign_nad::V_lin_db_slot_assign_nad(
    float delay, int oldNAD, int newNAD, int supplierID, int functionID, LINdbDatabase* database)
    : V_lin_db_schedt_slot(kAssignNAD, delay, database)
    , mOldNAD(oldNAD)
    , mNewNAD(newNAD)
    , mSupplierID(supplierID)
    , mFunctionID(functionID)
{
}

// The form that names a node instead of numbers. The four -1 values are placeholders: with a node
// set, the getters read the node and GetConflicts skips the range tests.
V_lin_db_slot_assign_nad::V_lin_db_slot_assign_nad(float delay, I_lin_db_sym_t* node, LINdbDatabase* database)
    : V_lin_db_slot_assign_nad(delay, -1, -1, -1, -1, database)
{
    // Set in the body because a delegating constructor cannot have further initializers.
    mNode = node;
}

unsigned V_lin_db_slot_assign_nad::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = delayConflicts();
    // The ranges are tested only in the number form. For example, a new NAD of 127 passes while 0
    // or 128 sets kWrongNewNADRange.
    if (!mNode) {
        if (!isSlotNAD(mNewNAD))
            result |= VScheduleTableSlotConflicts::kWrongNewNADRange;
        if (!isSlotNAD(mOldNAD))
            result |= VScheduleTableSlotConflicts::kWrongOldNADRange;
        // 0xFFFF is let through without asking the checker; GetFunctionID returns the same value
        // for a node whose function ID is undefined. 0x7FFF plays this part for the supplier ID
        // below.
        if (mFunctionID != 0xFFFF && !checker.IsValidFunctionID(mFunctionID))
            result |= VScheduleTableSlotConflicts::kWrongFunctionIDRange;
        if (mSupplierID != 0x7FFF && !checker.IsValidSupplierID(mSupplierID))
            result |= VScheduleTableSlotConflicts::kWrongSupplierIDRange;
        result |= transmitConflicts();
    }
    const char* protocol = globalProtocol();
    // Under 2.1 the slot has to name a node, under 2.0 it has to give numbers. With another
    // version, or none, both forms pass.
    if (isProtocol(protocol, "2.1") && !mNode)
        result |= VScheduleTableSlotConflicts::kAssignNAD21_With20;
    if (isProtocol(protocol, "2.0") && mNode)
        result |= VScheduleTableSlotConflicts::kAssignNAD20_With21;
    return result;
}

int V_lin_db_slot_assign_nad::GetOldNAD() const
{
    if (!mNode)
        return mOldNAD;
    // Preset to 127, so that value is returned if the node does not write an initial NAD; the
    // call's own result is not looked at.
    int nad = 127;
    mNode->GetInitialNAD(&nad);
    return nad;
}

unsigned V_lin_db_slot_assign_nad::SetOldNAD(int nad)
{
    // Stored even when out of range, with the conflict only reported. If a node is set, GetOldNAD
    // goes on answering from the node and this number stays hidden.
    mOldNAD = nad;
    return nad >= 1 && nad <= 126 ? 0 : VScheduleTableSlotConflicts::kWrongOldNADRange;
}

int V_lin_db_slot_assign_nad::GetNewNAD() const
{
    // With a node set this follows the node, so a later change of its configured NAD shows here
    // without touching the slot.
    return mNode ? mNode->GetConfiguredNAD() : mNewNAD;
}

unsigned V_lin_db_slot_assign_nad::SetNewNAD(int nad)
{
    mNewNAD = nad;
    return nad >= 1 && nad <= 126 ? 0 : VScheduleTableSlotConflicts::kWrongNewNADRange;
}

int V_lin_db_slot_assign_nad::GetFunctionID() const
{
    if (!mNode)
        return mFunctionID;
    // An undefined ID becomes 0xFFFF, so callers need not ask the node separately.
    return mNode->IsFunctionIDUndefined() ? 0xFFFF : mNode->GetFunctionID();
}

unsigned V_lin_db_slot_assign_nad::SetFunctionID(int id)
{
    mFunctionID = id;
    return GetLINConsistencyChecker().IsValidFunctionID(id)
        ? 0
        : VScheduleTableSlotConflicts::kWrongFunctionIDRange;
}

int V_lin_db_slot_assign_nad::GetSupplierID() const
{
    if (!mNode)
        return mSupplierID;
    return mNode->IsSupplierIDUndefined() ? 0x7FFF : mNode->GetSupplierID();
}

unsigned V_lin_db_slot_assign_nad::SetSupplierID(int id)
{
    mSupplierID = id;
    return GetLINConsistencyChecker().IsValidSupplierID(id)
        ? 0
        : VScheduleTableSlotConflicts::kWrongSupplierIDRange;
}

unsigned V_lin_db_slot_assign_nad::SetNode(I_lin_db_sym_t* node)
{
    // Since null is refused, a slot that has switched to the node form cannot return to the number
    // form through this setter.
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mNode = node;
    return 0;
}

// ---- FreeFormat ----

V_lin_db_slot_freeformat::V_lin_db_slot_freeformat(float delay, const int (&data)[8], LINdbDatabase* database)
    : V_lin_db_schedt_slot(kFreeFormat, delay, database)
    , mData(std::begin(data), std::end(data))
{
}

unsigned V_lin_db_slot_freeformat::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = delayConflicts();
    for (int value : mData) {
        // Several bad bytes set the same bit, so the result tells that one exists but not which.
        if (!checker.IsValidDataByte(value))
            result |= VScheduleTableSlotConflicts::kFreeFormatOutOfRange;
    }
    return result | transmitConflicts();
}

int V_lin_db_slot_freeformat::GetFreeFormatData(int index) const
{
    // The second bound guards against fewer than eight stored values. The error code comes back in
    // place of a data value.
    if (index < 0 || index > 7 || index >= static_cast<int>(mData.size()))
        return static_cast<int>(VGeneralConflicts::kInvalidParameter);
    return mData[static_cast<std::size_t>(index)];
}

unsigned V_lin_db_slot_freeformat::SetFreeFormatData(int index, int value)
{
    if (index < 0 || index > 7)
        return VGeneralConflicts::kInvalidParameter;
    // Growing fills all new places with the value: with 2 values stored, setting index 5 makes 6,
    // and places 2 to 5 all hold it.
    if (index < static_cast<int>(mData.size()))
        mData[static_cast<std::size_t>(index)] = value;
    else
        mData.resize(static_cast<std::size_t>(index) + 1, value);
    // The value is already stored at this point; the result only reports whether it is a valid
    // byte.
    return GetLINConsistencyChecker().IsValidDataByte(value)
        ? 0
        : VScheduleTableSlotConflicts::kFreeFormatOutOfRange;
}

// ---- AssignFrameIdRange ----

V_lin_db_slot_AssignFrameIdRange::V_lin_db_slot_AssignFrameIdRange(
    float delay, I_lin_db_sym_t* node, int startIndex, LINdbDatabase* database)
    : V_lin_db_schedt_slot(kAssignFrameIdRange, delay, database)
    , mNode(node)
    , mStartIndex(startIndex)
{
}

// Shared by GetConflicts and SetPID, so a caller setting an ID sees the same PID flags that a full
// check would give. Both tests always run and can both report.
unsigned V_lin_db_slot_AssignFrameIdRange::pidConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.AreValidProtectedIDs(mPIDs))
        result |= VScheduleTableSlotConflicts::kAssignIDRange_InvalidPIDRange;
    if (!checker.IsAssignFrameIdRangeConsistent(*this))
        result |= VScheduleTableSlotConflicts::kAssignIDRange_UndefinedPID;
    return result;
}

unsigned V_lin_db_slot_AssignFrameIdRange::GetConflicts() const
{
    unsigned result = delayConflicts() | pidConflicts();
    // The sign is tested before the cast, because -1 as unsigned would become a huge index.
    if (mStartIndex < 0
        || !GetLINConsistencyChecker().HasConfigurableFrameAt(static_cast<unsigned>(mStartIndex), mNode))
        result |= VScheduleTableSlotConflicts::kAssignIDRange_WrongIndexSize;
    if (isProtocol(globalProtocol(), "2.0"))
        result |= VScheduleTableSlotConflicts::kAssignFrameIdRange_With20;
    return result;
}

unsigned V_lin_db_slot_AssignFrameIdRange::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mNode = node;
    return 0;
}

unsigned V_lin_db_slot_AssignFrameIdRange::SetFrameIndex(int index)
{
    // The index is kept even if it is wrong. It is judged against the node set at that moment, so
    // set the node first; a later SetNode does not repeat the test.
    mStartIndex = index;
    if (index >= 0 && GetLINConsistencyChecker().HasConfigurableFrameAt(static_cast<unsigned>(index), mNode))
        return 0;
    return VScheduleTableSlotConflicts::kAssignIDRange_WrongIndexSize;
}

// Answers from the stored IDs if there is one at the index, else works the ID out from the node's
// configurable frames. The return value tells which of the two happened.
LINReturnValue V_lin_db_slot_AssignFrameIdRange::GetPID(unsigned char& pid, unsigned index) const
{
    if (index > 3) {
        pid = 255;
        return kLINIndexOutOfRange;
    }
    if (index < mPIDs.size()) {
        pid = mPIDs[index];
        return kLINValueStored;
    }
    // 255 remains when there is no node, the start index is negative, the node's list is too short
    // or the entry has no frame. The result is kLINValueComputed even then.
    pid = 255;
    if (mNode && mStartIndex >= 0) {
        // The index counts from the slot's start: with start 2 and index 1 the position is 3, the
        // fourth configurable frame of the node.
        const unsigned position = static_cast<unsigned>(mStartIndex) + index;
        unsigned at = 0;
        for (const I_lin_db_sym_conf_frames* entry = mNode->GetConfigurableFrames(); entry;
             entry = entry->GetNext(), ++at) {
            if (at != position)
                continue;
            if (const I_lin_db_frame* frame = entry->GetFrame()) {
                const int id = frame->GetFrameID();
                // A protected ID is the frame ID with the parity bits in the two top bits: ID 0x10
                // has parity 0x40, which gives 0x50.
                pid = static_cast<unsigned char>(
                    id | static_cast<int>(GetLINConsistencyChecker().ComputeParityBits(id)));
            }
            break;
        }
    }
    return kLINValueComputed;
}

unsigned V_lin_db_slot_AssignFrameIdRange::SetPID(unsigned char pid, unsigned index)
{
    if (index > 3)
        return VGeneralConflicts::kInvalidParameter;
    // The gap is filled with 0: setting index 2 on an empty list stores 0, 0 and the ID. GetPID
    // then returns those zeros as stored values instead of computing them.
    if (index >= mPIDs.size())
        mPIDs.resize(index + 1, 0);
    mPIDs[index] = pid;
    return pidConflicts();
}

void V_lin_db_slot_AssignFrameIdRange::AppendPID(unsigned char pid)
{
    // A slot carries at most four IDs, matching the index limit of 3 in GetPID and SetPID; a fifth
    // is dropped silently.
    if (mPIDs.size() < 4)
        mPIDs.push_back(pid);
}

// ---- SaveConfiguration ----

V_lin_db_slot_SaveConfiguration::V_lin_db_slot_SaveConfiguration(
    float delay, I_lin_db_sym_t* node, LINdbDatabase* database)
    : V_lin_db_schedt_slot(kSaveConfiguration, delay, database)
    , mNode(node)
{
}

unsigned V_lin_db_slot_SaveConfiguration::GetConflicts() const
{
    // The protocol version is the only rule applied to this kind; the delay is not examined.
    return isProtocol(globalProtocol(), "2.0") ? VScheduleTableSlotConflicts::kSaveConfiguration_With20 : 0;
}

unsigned V_lin_db_slot_SaveConfiguration::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mNode = node;
    return 0;
}

// ---- ConditionalChangeNAD ----

V_lin_db_slot_ConditionalChangeNAD::V_lin_db_slot_ConditionalChangeNAD(float delay, LINdbDatabase* database)
    : V_lin_db_schedt_slot(kConditionalChangeNAD, delay, database)
{
}

// Takes all values unchecked; GetConflicts finds a wrong NAD later.
V_lin_db_slot_ConditionalChangeNAD::V_lin_db_slot_ConditionalChangeNAD(float delay, int nad, int id,
    int byteIndex, unsigned char mask, unsigned char invert, int newNAD, LINdbDatabase* database)
    : V_lin_db_schedt_slot(kConditionalChangeNAD, delay, database)
    , mNAD(nad)
    , mID(id)
    , mByteIndex(byteIndex)
    , mMask(mask)
    , mInvert(invert)
    , mNewNAD(newNAD)
{
}

unsigned V_lin_db_slot_ConditionalChangeNAD::GetConflicts() const
{
    unsigned result = delayConflicts();
    // Uses the same NAD ranges and conflict bits as AssignNAD, so a caller reading the bits has to
    // know the slot kind to tell them apart.
    if (!isSlotNAD(mNAD))
        result |= VScheduleTableSlotConflicts::kWrongOldNADRange;
    if (!isSlotNAD(mNewNAD))
        result |= VScheduleTableSlotConflicts::kWrongNewNADRange;
    if (isProtocol(globalProtocol(), "2.0"))
        result |= VScheduleTableSlotConflicts::kConditionalChangeNAD_With20;
    return result;
}

unsigned V_lin_db_slot_ConditionalChangeNAD::SetNAD(int nad)
{
    // Stored first and judged afterwards, so a wrong NAD stays in the slot until it is set again.
    mNAD = nad;
    return nad >= 1 && nad <= 126 ? 0 : VScheduleTableSlotConflicts::kWrongOldNADRange;
}

unsigned V_lin_db_slot_ConditionalChangeNAD::SetID(int id)
{
    // Every ID is accepted here, and GetConflicts does not test it either.
    mID = id;
    return 0;
}

unsigned V_lin_db_slot_ConditionalChangeNAD::SetByteIndex(int index)
{
    mByteIndex = index;
    return 0;
}

unsigned V_lin_db_slot_ConditionalChangeNAD::SetMask(unsigned char mask)
{
    mMask = mask;
    return 0;
}

unsigned V_lin_db_slot_ConditionalChangeNAD::SetInvert(unsigned char invert)
{
    mInvert = invert;
    return 0;
}

unsigned V_lin_db_slot_ConditionalChangeNAD::SetNewNAD(int nad)
{
    mNewNAD = nad;
    return nad >= 1 && nad <= 126 ? 0 : VScheduleTableSlotConflicts::kWrongNewNADRange;
}

// ---- DataDump ----

V_lin_db_slot_DataDump::V_lin_db_slot_DataDump(
    float delay, I_lin_db_sym_t* node, const int (&data)[5], LINdbDatabase* database)
    : V_lin_db_schedt_slot(kDataDump, delay, database)
    , mNode(node)
    , mData(std::begin(data), std::end(data))
{
}

unsigned V_lin_db_slot_DataDump::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = delayConflicts();
    // Reports bad bytes with the bit that FreeFormat slots use; there is no separate one for this
    // kind.
    for (int value : mData) {
        if (!checker.IsValidDataByte(value))
            result |= VScheduleTableSlotConflicts::kFreeFormatOutOfRange;
    }
    if (isProtocol(globalProtocol(), "2.0"))
        result |= VScheduleTableSlotConflicts::kDataDump_With20;
    return result;
}

unsigned V_lin_db_slot_DataDump::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mNode = node;
    return 0;
}

int V_lin_db_slot_DataDump::GetDataDumpByte(unsigned index) const
{
    // 255 stands for a missing byte, so it cannot be told from a stored 255 by the value alone.
    return index < mData.size() ? mData[index] : 255;
}

unsigned V_lin_db_slot_DataDump::SetDataDumpByte(int value, unsigned index)
{
    // Never grows the data, unlike SetFreeFormatData: the constructor fills five places, so index
    // 5 is refused.
    if (index >= mData.size())
        return VGeneralConflicts::kInvalidParameter;
    // The value is not tested here; a value outside the byte range shows up only in GetConflicts.
    mData[index] = value;
    return 0;
}
