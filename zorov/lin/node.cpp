// LIN nodes over node records, their configurable frames, and the node composition.
#include "zorov/lin/node.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/numbers.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/slots.h"

#include <algorithm>
#include <cstring>

using zorov_lin::DatabaseAccess;

namespace {

// Member-function pointers of the interfaces' next links, for the list operations.
template <class T> typename VListOperations<T>::NextGetter nextGetter()
{
    return static_cast<T* (T::*)()>(&T::GetNext);
}

} // namespace

// ---- node ----

V_lin_db_sym_t::V_lin_db_sym_t(const char* nodeName, LINdbDatabase* database)
    : VListOperations<I_lin_db_sym_conf_frames>(
        &mConfigurableFrames, nextGetter<I_lin_db_sym_conf_frames>(), &I_lin_db_sym_conf_frames::SetNext)
    , mDatabase(database)
{
    static_cast<symblk&>(*this) = symblk {};
    mFaultStateSignals.reserve(10);
    SigbaseWriteManager::SetName(static_cast<symblk&>(*this), nodeName);
}

V_lin_db_sym_t::~V_lin_db_sym_t()
{
    DeleteAll();
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
}

unsigned V_lin_db_sym_t::SetTimeBase(float ms)
{
    mTimeBase = ms;
    return 0;
}

unsigned V_lin_db_sym_t::SetJitter(float ms)
{
    mJitter = ms;
    return 0;
}

unsigned V_lin_db_sym_t::SetProtocolNumber(float version)
{
    mProtocolNumber = version;
    mProtocolText = zorov_lin::protocolText(version);
    return GetLINConsistencyChecker().IsValidProtocolNumber(version)
        ? 0
        : VNodeConflicts::kWrongLinProtocolVersion;
}

unsigned V_lin_db_sym_t::SetConfiguredNAD(int nad)
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (mDatabase)
        LINdbUniqData::eraseFirst(DatabaseAccess::index(*mDatabase).nodeNADs, mConfiguredNAD);
    if (!checker.IsValidNAD(nad, 2.0f))
        result |= VNodeConflicts::kNodeNADOutOfRange;
    if (mDatabase && !checker.IsNADFree(nad, *mDatabase))
        result |= VNodeConflicts::kLDFNodeNADNotUnique;
    mConfiguredNAD = nad;
    return result;
}

unsigned V_lin_db_sym_t::SetP2Min(float ms)
{
    mP2Min = ms;
    return GetLINConsistencyChecker().IsValidP2min(ms) ? 0 : VNodeConflicts::kP2minTimingOutOfRange;
}

unsigned V_lin_db_sym_t::SetSupplierID(int id)
{
    mSupplierID = id;
    return GetLINConsistencyChecker().IsValidSupplierID(id) ? 0 : VNodeConflicts::kSupplierIDOutOfRange;
}

unsigned V_lin_db_sym_t::SetFunctionID(int id)
{
    mFunctionID = id;
    return GetLINConsistencyChecker().IsValidFunctionID(id) ? 0 : VNodeConflicts::kFunctionIDOutOfRange;
}

unsigned V_lin_db_sym_t::SetVariant(int variant)
{
    mVariant = variant;
    return GetLINConsistencyChecker().IsValidVariant(variant) ? 0 : VNodeConflicts::kVariantOutOfRange;
}

const char* V_lin_db_sym_t::GetName() const
{
    return name && *name ? name : nullptr;
}

unsigned V_lin_db_sym_t::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsNodeNameFree(newName, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        LINdbUniqData::rename<I_lin_db_sym_t>(
            DatabaseAccess::index(*mDatabase).nodeNames, name, newName, this);
    }
    SigbaseWriteManager::SetName(static_cast<symblk&>(*this), newName);
    return 0;
}

unsigned V_lin_db_sym_t::SetResponseErrorSignal(I_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return 0;
    mResponseErrorSignal = signal;
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsResponseErrorSignalOneBit(signal))
        result |= VNodeConflicts::kResponseErrorSignalNotOneBit;
    if (!checker.IsResponseErrorSignalPublishedByNode(this))
        result |= VNodeConflicts::kLDFResponseErrorSignalNotSendFromNode;
    return result;
}

unsigned V_lin_db_sym_t::SetSTMin(float ms)
{
    mSTMin = ms;
    return 0;
}

unsigned V_lin_db_sym_t::SetMaster(bool master)
{
    mMaster = master;
    return 0;
}

void V_lin_db_sym_t::renumber()
{
    int index = 0;
    for (I_lin_db_sym_conf_frames* entry = mConfigurableFrames; entry; entry = entry->GetNext()) {
        if (auto* own = dynamic_cast<V_lin_db_sym_conf_frames*>(entry))
            own->SetIndex(index);
        ++index;
    }
}

unsigned V_lin_db_sym_t::InsertConfigurableFrame(I_lin_db_sym_conf_frames* entry, int position)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    Insert(entry, static_cast<unsigned>(position < 0 ? 0 : position));
    renumber();
    return 0;
}

I_lin_db_sym_t* V_lin_db_sym_t::GetNext()
{
    return next ? static_cast<I_lin_db_sym_t*>(next) : nullptr;
}

const I_lin_db_sym_t* V_lin_db_sym_t::GetNext() const
{
    return next ? static_cast<const I_lin_db_sym_t*>(next) : nullptr;
}

unsigned V_lin_db_sym_t::SetNext(I_lin_db_sym_t* node)
{
    next = node;
    return 0;
}

I_lin_db_sym_conf_frames* V_lin_db_sym_t::AddConfigurableFrame(I_lin_db_frame* frame, int position)
{
    if (!frame) {
        zorov_lin::recordInvalidObject(mDatabase);
        return nullptr;
    }
    auto* confFrame = new V_lin_db_sym_conf_frames(frame);
    InsertConfigurableFrame(confFrame, position);
    return confFrame;
}

I_lin_db_sym_conf_frames* V_lin_db_sym_t::RemoveConfigurableFrame(I_lin_db_sym_conf_frames* entry)
{
    I_lin_db_sym_conf_frames* removed = Remove(entry);
    renumber();
    return removed;
}

unsigned V_lin_db_sym_t::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!mMaster) {
        const bool j2602 = mProtocolText == "J2602_1_1.0";
        if (!IsConfiguredNADUndefined()) {
            const bool valid = j2602 ? checker.IsValidJ2602NAD(mConfiguredNAD)
                                     : checker.IsValidNAD(mConfiguredNAD, mProtocolNumber);
            if (!valid)
                result |= VNodeConflicts::kNodeNADOutOfRange;
        }
        if (!IsSupplierIDUndefined() && !checker.IsValidSupplierID(mSupplierID))
            result |= VNodeConflicts::kSupplierIDOutOfRange;
        if (!IsFunctionIDUndefined() && !checker.IsValidFunctionID(mFunctionID))
            result |= VNodeConflicts::kFunctionIDOutOfRange;
        if (!IsVariantUndefined() && !checker.IsValidVariant(*mVariant))
            result |= VNodeConflicts::kVariantOutOfRange;
        if (mProtocolText == "2.1" && !checker.IsValidP2min(mP2Min))
            result |= VNodeConflicts::kP2minTimingOutOfRange;
        if (mResponseErrorSignal) {
            const bool sized = j2602 ? checker.IsResponseErrorSignalThreeBits(mResponseErrorSignal)
                                     : checker.IsResponseErrorSignalOneBit(mResponseErrorSignal);
            if (!sized)
                result |= VNodeConflicts::kResponseErrorSignalNotOneBit;
            if (!checker.IsResponseErrorSignalPublishedByNode(this))
                result |= VNodeConflicts::kLDFResponseErrorSignalNotSendFromNode;
        }
        if (mDatabase && !checker.IsNADUnique(mConfiguredNAD, *mDatabase))
            result |= VNodeConflicts::kLDFNodeNADNotUnique;
        if (!checker.HasNo2xAttributesIn1xNode(this))
            result |= VNodeConflicts::kLDFOptionalNodeAttributesWith1x;
        if (mConfigurableFrames) {
            if (mDatabase && !checker.AreAllPublishedFramesConfigurable(this, *mDatabase))
                result |= VNodeConflicts::kLDFNotAllPublishedSubscribedFramesInConfFrames;
            if (!checker.AreConfigurableFramesRelatedToNode(this))
                result |= VNodeConflicts::kLDFConfFrameNotRelatedToNode;
            if (!checker.IsConfigurableFrameStyleMatchingProtocol(this))
                result |= VNodeConflicts::kLDFConfFramesDefDifferProtocol;
        } else if (mProtocolText == "2.1") {
            result |= VNodeConflicts::kLDF21_NoConfigurableFrames;
        }
        if (!checker.AreOptional20AttributesComplete(this))
            result |= VNodeConflicts::kLDFOptionalNodeAttributesMissingWith20;
        if (!checker.HasNodeAttributes2x(this))
            result |= VNodeConflicts::kLDFNoNodeAttributes20Node;
        if (mInitialNAD && !checker.IsValidNAD(*mInitialNAD, mProtocolNumber))
            result |= VNodeConflicts::kLDFInitialNADOutOfRange;
        if (!checker.AreFaultStateSignalsPublishedByNode(this))
            result |= VNodeConflicts::kLDFFaultStateSignalNotSendFromNode;
        if (!checker.IsResponseErrorSignalNotFaultState(this))
            result |= VNodeConflicts::kResponseErrorSignalInFaultStateSignals;
        const I_lin_db_global_t* global = mDatabase ? mDatabase->GetLINGlobal() : nullptr;
        const char* globalProtocol = global ? global->GetProtocolVersion() : nullptr;
        if (!globalProtocol)
            return result;
        if (std::strcmp(globalProtocol, "2.0") == 0 && mProtocolText == "2.1")
            result |= VNodeConflicts::kLDF21NodeIn20File;
    }
    if (!checker.IsKnownProtocolVersion(mProtocolText.c_str()))
        result |= VNodeConflicts::kWrongLinProtocolVersion;
    if (!checker.IsNADOnlyOnSlave(this))
        result |= VNodeConflicts::kLDFNodeIsNoSlave;
    return result;
}

bool V_lin_db_sym_t::HasNodeAttributes() const
{
    return !(mConfiguredNAD == -1 && mSupplierID == -1 && mFunctionID == -1 && !mVariant && mP2Min == 50.0f
        && mSTMin == 0.0f && !mResponseErrorSignal && !mConfigurableFrames);
}

int V_lin_db_sym_t::GetMaxHeaderLength(double* bits) const
{
    if (bits)
        *bits = mMaxHeaderLength.value_or(48.0);
    return mMaxHeaderLength ? 1 : 0;
}

unsigned V_lin_db_sym_t::SetMaxHeaderLength(double bits)
{
    mMaxHeaderLength = bits;
    return 0;
}

int V_lin_db_sym_t::GetResponseTolerance(double* percent) const
{
    if (percent)
        *percent = mResponseTolerance.value_or(40.0);
    return mResponseTolerance ? 1 : 0;
}

unsigned V_lin_db_sym_t::SetResponseTolerance(double percent)
{
    mResponseTolerance = percent;
    return 0;
}

int V_lin_db_sym_t::GetProtocolVersion(const char** version) const
{
    if (version)
        *version = mProtocolText.c_str();
    return 1;
}

unsigned V_lin_db_sym_t::SetProtocolVersion(const char* version)
{
    if (!version)
        return VGeneralConflicts::kInvalidParameter;
    mProtocolText = version;
    if (!std::strstr(version, "J2602"))
        mProtocolNumber = static_cast<float>(zorov_lin::readNumber(version));
    return 0;
}

int V_lin_db_sym_t::GetInitialNAD(int* nad) const
{
    if (mInitialNAD) {
        if (nad)
            *nad = *mInitialNAD;
        return 1;
    }
    // An AssignNAD slot with explicit values that assigns this node its NAD.
    for (const I_lin_db_sched_t* table = mDatabase ? DatabaseAccess::scheduleTables(*mDatabase) : nullptr;
         table; table = table->GetNext()) {
        for (const I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext()) {
            if (slot->GetType() != V_lin_db_schedt_slot::kAssignNAD)
                continue;
            const auto& assign = static_cast<const I_lin_db_slot_assign_nad&>(*slot);
            if (assign.GetNode() || assign.GetSupplierID() != mSupplierID
                || assign.GetFunctionID() != mFunctionID || assign.GetNewNAD() != mConfiguredNAD)
                continue;
            if (nad)
                *nad = assign.GetOldNAD();
            return 1;
        }
    }
    if (nad)
        *nad = 127;
    return 0;
}

unsigned V_lin_db_sym_t::SetInitialNAD(int nad)
{
    mInitialNAD = nad;
    return GetLINConsistencyChecker().IsValidNAD(nad, 2.0f) ? 0 : VNodeConflicts::kNodeNADOutOfRange;
}

namespace {

// The protocols with the timeout items: "2.1" and every later one. An ISO 17987 text, or one no LIN
// version has, stands for the newest version, so that a stored timeout is not lost.
bool hasTimeouts(const std::string& protocol)
{
    if (protocol == "2.1")
        return true;
    return protocol != "2.0" && protocol != "1.0" && protocol != "1.1" && protocol != "1.2" && protocol != "1.3"
        && protocol.find("J2602") == std::string::npos;
}

int timeout(const std::string& protocol, const std::optional<double>& stored, double* ms)
{
    if (!hasTimeouts(protocol)) {
        if (ms)
            *ms = 1000;
        return 2;
    }
    if (ms)
        *ms = stored.value_or(1000);
    return stored ? 1 : 0;
}

} // namespace

int V_lin_db_sym_t::GetNAsTimeout(double* ms) const
{
    return timeout(mProtocolText, mNAsTimeout, ms);
}

unsigned V_lin_db_sym_t::SetNAsTimeout(double ms)
{
    mNAsTimeout = ms;
    return 0;
}

int V_lin_db_sym_t::GetNCrTimeout(double* ms) const
{
    return timeout(mProtocolText, mNCrTimeout, ms);
}

unsigned V_lin_db_sym_t::SetNCrTimeout(double ms)
{
    mNCrTimeout = ms;
    return 0;
}

I_lin_db_sig_t_ext* V_lin_db_sym_t::GetFaultStateSignal(unsigned index) const
{
    return index < mFaultStateSignals.size() ? mFaultStateSignals[index] : nullptr;
}

unsigned V_lin_db_sym_t::AddFaultStateSignal(I_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    mFaultStateSignals.push_back(signal);
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.AreFaultStateSignalsPublishedByNode(this))
        result |= VNodeConflicts::kLDFFaultStateSignalNotSendFromNode;
    if (!checker.IsResponseErrorSignalNotFaultState(this))
        result |= VNodeConflicts::kResponseErrorSignalInFaultStateSignals;
    return result;
}

void V_lin_db_sym_t::RemoveFaultStateSignal(I_lin_db_sig_t_ext* signal)
{
    auto at = std::find(mFaultStateSignals.begin(), mFaultStateSignals.end(), signal);
    if (signal && at != mFaultStateSignals.end())
        mFaultStateSignals.erase(at);
}

void V_lin_db_sym_t::ForgetSignal(const I_lin_db_sig_t_ext* signal)
{
    const char* signalName = signal ? signal->name : nullptr;
    if (mResponseErrorSignal && signalName && mResponseErrorSignal->name
        && std::strcmp(mResponseErrorSignal->name, signalName) == 0)
        mResponseErrorSignal = nullptr;
    mFaultStateSignals.erase(
        std::remove_if(mFaultStateSignals.begin(), mFaultStateSignals.end(),
            [signal, signalName](const I_lin_db_sig_t_ext* entry) {
                return entry == signal
                    || (entry && entry->name && signalName && std::strcmp(entry->name, signalName) == 0);
            }),
        mFaultStateSignals.end());
}

unsigned V_lin_db_sym_t::GetConflictsEx() const
{
    unsigned result = 0;
    if (mProtocolText == "2.0") {
        if (mNAsTimeout)
            result |= VNodeConflictsEx::kNasTimeout_With20;
        if (mNCrTimeout)
            result |= VNodeConflictsEx::kNcrTimeout_With20;
        if (mInitialNAD)
            result |= VNodeConflictsEx::kInitialNAD_With20;
        if (!mFaultStateSignals.empty())
            result |= VNodeConflictsEx::kFaultStateSignals_With20;
    }
    if (mResponseErrorSignal && !mResponseErrorSignal->message)
        result |= VNodeConflictsEx::kUnmappedResponseErrorSignal;
    return result;
}

// ---- configurable frame ----

unsigned V_lin_db_sym_conf_frames::SetNext(I_lin_db_sym_conf_frames* entry)
{
    mNext = entry;
    return 0;
}

unsigned V_lin_db_sym_conf_frames::SetMessageID(int id)
{
    mMessageID = id;
    return GetConflicts();
}

unsigned V_lin_db_sym_conf_frames::SetFrame(I_lin_db_frame* frame)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    mFrame = frame;
    return 0;
}

unsigned V_lin_db_sym_conf_frames::GetConflicts() const
{
    return GetLINConsistencyChecker().IsValidConfigurableFrameMessageID(static_cast<unsigned>(mMessageID))
        ? 0
        : VConfigurableFramesConflicts::kMessageIDOutOfRange;
}

// ---- configuration ----

V_lin_db_configuration_t::V_lin_db_configuration_t(const char* configurationName, LINdbDatabase* database)
    : VListOperations<I_lin_db_composite_node_t>(
        &mCompositeNodes, nextGetter<I_lin_db_composite_node_t>(), &I_lin_db_composite_node_t::SetNext)
    , mDatabase(database)
{
    AssignName(configurationName, &mName);
}

V_lin_db_configuration_t::~V_lin_db_configuration_t()
{
    DeleteAll();
    sig_db_mfree(mName);
}

unsigned V_lin_db_configuration_t::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsConfigurationNameFree(newName, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        LINdbUniqData::rename<I_lin_db_configuration_t>(
            DatabaseAccess::index(*mDatabase).configurationNames, mName, newName, this);
    }
    AssignName(newName, &mName);
    return 0;
}

unsigned V_lin_db_configuration_t::InsertCompositeNode(I_lin_db_composite_node_t* entry, int position)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    Insert(entry, static_cast<unsigned>(position < 0 ? 0 : position));
    return 0;
}

unsigned V_lin_db_configuration_t::SetNext(I_lin_db_configuration_t* configuration)
{
    mNext = configuration;
    return 0;
}

I_lin_db_composite_node_t* V_lin_db_configuration_t::AddCompositeNode(I_lin_db_sym_t* node, int)
{
    if (!node) {
        zorov_lin::recordInvalidObject(mDatabase);
        return nullptr;
    }
    auto* compositeNode = new V_lin_db_composite_node_t;
    compositeNode->SetNode(node);
    Insert(compositeNode, 0);
    return compositeNode;
}

I_lin_db_composite_node_t* V_lin_db_configuration_t::RemoveCompositeNode(I_lin_db_composite_node_t* entry)
{
    return Remove(entry);
}

// ---- composite node ----

V_lin_db_composite_node_t::V_lin_db_composite_node_t()
    : VListOperations<I_lin_db_functional_node>(
        &mFunctionalNodes, nextGetter<I_lin_db_functional_node>(), &I_lin_db_functional_node::SetNext)
{
}

V_lin_db_composite_node_t::~V_lin_db_composite_node_t()
{
    DeleteAll();
}

unsigned V_lin_db_composite_node_t::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    mNode = node;
    return 0;
}

unsigned V_lin_db_composite_node_t::InsertFunctionalNode(I_lin_db_functional_node* entry, int position)
{
    if (!entry)
        return VGeneralConflicts::kInvalidParameter;
    Insert(entry, static_cast<unsigned>(position < 0 ? 0 : position));
    return 0;
}

unsigned V_lin_db_composite_node_t::SetNext(I_lin_db_composite_node_t* entry)
{
    mNext = entry;
    return 0;
}

I_lin_db_functional_node* V_lin_db_composite_node_t::AddFunctionalNode(I_lin_db_sym_t* node, int)
{
    if (!node) {
        SigbaseDatabase::GetLastDbError()->SetErrorCode(VInvalidDBErrors::kInvalidObject);
        return nullptr;
    }
    auto* funcNode = new V_lin_db_functional_node;
    funcNode->SetNode(node);
    Insert(funcNode, 0);
    return funcNode;
}

I_lin_db_functional_node* V_lin_db_composite_node_t::RemoveFunctionalNode(I_lin_db_functional_node* entry)
{
    return Remove(entry);
}

// ---- logical node ----

V_lin_db_functional_node::~V_lin_db_functional_node()
{
    delete mNode;
}

unsigned V_lin_db_functional_node::SetNode(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    if (node != mNode)
        delete mNode;
    mNode = node;
    return 0;
}

unsigned V_lin_db_functional_node::SetNext(I_lin_db_functional_node* entry)
{
    mNext = entry;
    return 0;
}
