// Reading an LDF file into a LIN database: the converter parses the file and hands every element to
// VLDFParserInterface, which builds the LIN objects; ReadLDF then completes the database.
#include "zorov/lin/internal/ldf_import.h"

#include "zorov/core/check.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"
#include "zorov/ldf/converter.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/global.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/lists.h"
#include "zorov/lin/internal/numbers.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ldf_writer.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/signal_group.h"
#include "zorov/lin/slots.h"
#include "zorov/lin/triggered_frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Builds the object lists of a LIN database from the calls that a converter makes while it runs
// through a parsed file. ReadLDF registers a VLDFParserInterface for the run, and each element
// arrives as a Create, Add or Set call. A Create call makes its object the current one of its
// kind, and the Add calls after it extend that object, so the order of calls carries meaning.
// References between objects go by name through the indexes in LINdbUniqData, so an object has to
// exist before it is referred to; a name that is not found mostly just drops the reference.
// Diagnostic frames, collision tables and the bus type attribute are completed after the file's
// own elements.
constexpr const char* kSource = "SigbaseLDFconv";
constexpr const char* kMasterRequest = "MasterReq";
constexpr const char* kSlaveResponse = "SlaveResp";
// The diagnostic frames, each with its group of byte signals, that a read adds to the file's.
constexpr std::size_t kDiagnosticFrames = 2;
constexpr int kDiagnosticGroupSignals = 8;
// 2 * 8 = 16 signals, the most that CreateDiagnosticSignals can add.
constexpr std::size_t kDiagnosticSignals = kDiagnosticFrames * kDiagnosticGroupSignals;

template <class T> using Names = LINdbUniqData::Names<T>;

// Turns null into an empty text. Name getters return null for an empty name, while index keys and
// joined strings need a real text.
const char* nameOf(const char* name)
{
    return name ? name : "";
}

// Looks a name up without adding an entry. A miss gives null, so the mapped type has to be a
// pointer.
template <class Map> typename Map::mapped_type find(const Map& names, std::string_view name)
{
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

// A null name counts as not found, so optional names from the file can be passed on without a
// test.
template <class Map> typename Map::mapped_type find(const Map& names, const char* name)
{
    return name ? find(names, std::string_view(name)) : nullptr;
}

// Makes the index's table of hashes to size for the entries it expects, once (expected is 0
// afterwards). Called as the first object of the kind comes: from then on the table is the index's
// own, as a growing one would be.
template <class T> void sizeTable(Names<T>& names, std::size_t& expected)
{
    if (expected == 0)
        return;
    // With 3 names entered and 20 expected, the table is made for 23.
    names.reserveTable(names.size() + expected);
    expected = 0;
}

// The list rule: the first object heads the list without a name test; a later one is appended after
// the cursor when the cursor stands at the end and the name is free. Returns the new object or null.
// enter(object) puts the new object's name into the index.
template <class T, class Make, class Enter>
T* appendToList(T*& head, T*& cursor, T*& current, bool nameFree, Make make, Enter enter)
{
    if (!head) {
        T* object = make();
        head = object;
        cursor = current = object;
        enter(object);
        return object;
    }
    // A refusal comes before make() is called, so nothing is allocated, and cursor and current
    // stay where they were.
    if (!cursor || cursor->GetNext() || !nameFree)
        return nullptr;
    T* object = make();
    cursor->SetNext(object);
    enter(object);
    cursor = current = object;
    return object;
}
template <class T, class Map, class Make>
T* appendToList(T*& head, T*& cursor, T*& current, Map& names, bool nameFree, Make make)
{
    // The index entry uses the name the new object reports, not the one the caller passed in.
    return appendToList(head, cursor, current, nameFree, make,
        [&names](T* object) { names.emplace(nameOf(object->GetName()), object); });
}

// The file gave no value: the writer passes -1.
bool isAbsent(float value)
{
    // Scaling and cutting to an integer avoids an exact comparison of floats: -1 gives -10.05,
    // which is cut to -10 and counts as absent, while 0 gives -0.05, which is cut to 0 and counts
    // as given.
    return static_cast<int>(10 * value - 0.05) == -10;
}

// The name of the master request or the slave response frame; the first byte settles most names.
bool isDiagnosticFrameName(const char* name)
{
    // The name must not be null; AddFrameSlot has tested it before it asks.
    return (name[0] == kMasterRequest[0] && std::strcmp(name, kMasterRequest) == 0)
        || (name[0] == kSlaveResponse[0] && std::strcmp(name, kSlaveResponse) == 0);
}

// A slot of the frame, appended to the table (which the importer made).
template <class Interface, class Implementation, class Frame>
void appendFrameSlot(I_lin_db_sched_t* table, float delay, Frame* frame, LINdbDatabase* database)
{
    static_cast<V_lin_db_sched_t*>(table)->AppendOwnSlot(
        makeSlot<Interface, Implementation>(delay, frame, database));
}

// The cast is not checked at run time, so the node has to be a V_lin_db_sym_t. It gives access to
// setters that the callers here need beyond the interface.
V_lin_db_sym_t* asNode(I_lin_db_sym_t* node)
{
    return static_cast<V_lin_db_sym_t*>(node);
}

} // namespace

VLDFParserInterface::VLDFParserInterface(LINdbDatabase& database)
    : mLindb(database)
{
}

VLDFParserInterface::~VLDFParserInterface() = default;

// ---- global data ----

unsigned VLDFParserInterface::SetLanguageVersion(const char* text)
{
    // Without a global object there is nowhere to store the version, and the call is refused.
    // ReadLDF makes that object between parsing and the converter's second step.
    return mLindb.linGlobal ? mLindb.linGlobal->SetLanguageVersion(text)
                            : VGeneralConflicts::kInvalidParameter;
}

// Has to come before the nodes: MakeMasterNode and CreateSlaveNode derive a node's protocol number
// from the text stored here.
unsigned VLDFParserInterface::SetProtocolVersion(const char* text)
{
    return mLindb.linGlobal ? mLindb.linGlobal->SetProtocolVersion(text)
                            : VGeneralConflicts::kInvalidParameter;
}

// The speed is judged against the protocol version, so the result depends on which version is set
// at the time of the call.
unsigned VLDFParserInterface::SetSpeed(double kbps)
{
    return mLindb.linGlobal ? mLindb.linGlobal->SetSpeed(kbps) : VGeneralConflicts::kInvalidParameter;
}

void VLDFParserInterface::SetFileRevision(const char* text)
{
    if (mLindb.linGlobal)
        mLindb.linGlobal->SetFileRevision(text);
}

void VLDFParserInterface::SetSignalByteOrder(int order)
{
    if (mLindb.linGlobal)
        mLindb.linGlobal->SetSignalByteOrder(order);
}

void VLDFParserInterface::SetChannelName(const char* text)
{
    if (!mLindb.linGlobal)
        return;
    mLindb.linGlobal->SetChannelName(text);
    // The names made from now on get the postfix at the end of the read.
    const char* channel = nullptr;
    // The room is one character more than the channel name, so the name "AB" asks for 3. With an
    // empty name no room is kept. ReadLDF sets the room back to 0 when it ends.
    if (mLindb.linGlobal->GetChannelName(&channel))
        mLindb.mUniqData->keepRoomForPostfix(1 + std::strlen(channel));
}

// ---- nodes ----

I_lin_db_sym_t* VLDFParserInterface::MakeMasterNode(
    const char* name, float timeBase, float jitter, unsigned char master)
{
    // A refused name gives null here, and both callers go on without a node. The results of the
    // setters below are not passed on.
    I_lin_db_sym_t* node = mLindb.CreateLINNode(name, 0);
    if (!node)
        return nullptr;
    node->SetTimeBase(timeBase);
    node->SetJitter(jitter);
    node->SetMaster(master != 0);
    const char* protocol = mLindb.linGlobal ? mLindb.linGlobal->GetProtocolVersion() : nullptr;
    // The strstr below needs a real text, so it relies on the checker not accepting a null
    // protocol. When the version is not accepted, the node stays in the database without a
    // protocol number from here.
    if (GetLINConsistencyChecker().IsValidProtocolVersion(protocol) == VLINConsistencyChecker::kHolds) {
        if (!std::strstr(protocol, "J2602")) {
            node->SetProtocolNumber(static_cast<float>(zorov_lin::readNumber(protocol)));
        } else {
            // Reading a number from a J2602 text would give 0, so the number and the version text
            // of the node are set outright.
            node->SetProtocolNumber(2.0f);
            node->SetProtocolVersion("J2602_1_1.0");
        }
    }
    return node;
}

void VLDFParserInterface::CreateMasterNode(
    const char* name, float timeBase, float jitter, unsigned char master)
{
    MakeMasterNode(name, timeBase, jitter, master);
}

void VLDFParserInterface::CreateJ2602MasterNode(const char* name, float timeBase, float jitter,
    unsigned char master, const double* headerLength, const double* responseTolerance)
{
    I_lin_db_sym_t* node = MakeMasterNode(name, timeBase, jitter, master);
    // The two values count as a pair: if one pointer is null, the other value is ignored as well.
    if (node && headerLength && responseTolerance) {
        node->SetMaxHeaderLength(*headerLength);
        node->SetResponseTolerance(*responseTolerance);
    }
}

// Returns kInvalidParameter for a null name, kObjectNotUnique when no node could be made, the
// checker's result for a protocol version it does not accept, and otherwise what storing the
// protocol number returns.
unsigned VLDFParserInterface::CreateSlaveNode(const char* name)
{
    if (!SIG_DB_CHECK(name != nullptr, "nodeName", kSource))
        return VGeneralConflicts::kInvalidParameter;
    I_lin_db_sym_t* node = mLindb.CreateLINNode(name, 0);
    if (!node)
        return VInvalidDBErrors::kObjectNotUnique;
    const char* protocol = mLindb.linGlobal ? mLindb.linGlobal->GetProtocolVersion() : nullptr;
    const auto valid = GetLINConsistencyChecker().IsValidProtocolVersion(protocol);
    // The node is in the database already at this point. An unaccepted version ends the call
    // without a protocol number, but does not take the node back.
    if (valid != VLINConsistencyChecker::kHolds)
        return valid;
    // A J2602 text reads as 0.
    return node->SetProtocolNumber(static_cast<float>(zorov_lin::readNumber(protocol)));
}

// Walks the node list and compares names exactly, without using the name index; the first match
// wins. The slot methods that use it pass its result on as it is, so an unknown name makes a slot
// with a null node.
I_lin_db_sym_t* VLDFParserInterface::FindNode(const char* name) const
{
    if (!name)
        return nullptr;
    for (symblk* record = mLindb.mNodeList; record; record = record->next) {
        if (record->name && std::strcmp(record->name, name) == 0)
            return static_cast<I_lin_db_sym_t*>(record);
    }
    return nullptr;
}

// Makes the named node the current one, which AddConfigurableFrame and SetFaultStateSignals then
// extend, and stores the attributes that all three public variants share. For an unknown name the
// current node becomes null, so the entries that follow are dropped and do not land on the node
// before.
I_lin_db_sym_t* VLDFParserInterface::ApplyNodeAttributes(const char* name, float protocol, int nad,
    int supplier, int function, const int* variant, const char* responseErrorSignal, float p2Min, float stMin)
{
    LINdbUniqData& index = *mLindb.mUniqData;
    mCurNode = find(index.nodeNames, name);
    if (!mCurNode)
        return nullptr;
    V_lin_db_sym_t* node = asNode(mCurNode);
    node->SetProtocolNumber(protocol);
    node->SetConfiguredNAD(nad);
    // The "given" flags are kept apart from the values, so that a value from the file can be told
    // from a default with the same number.
    node->SetNADGiven(true);
    index.nodeNADs.push_back(nad);
    node->SetSupplierID(supplier);
    // The value is stored first because the test for undefined reads it back from the node; only a
    // defined one is marked as given.
    if (!node->IsSupplierIDUndefined())
        node->SetSupplierIDGiven(true);
    node->SetFunctionID(function);
    if (!node->IsFunctionIDUndefined())
        node->SetFunctionIDGiven(true);
    if (variant) {
        node->SetVariant(*variant);
        if (!node->IsVariantUndefined())
            node->SetVariantGiven(true);
    }
    // An absent value gets the default 50 without the flag. A file that states 50 stores the same
    // number, but with the flag set. The next value works the same way with 0 as its default.
    if (isAbsent(p2Min)) {
        node->SetP2Min(50.0f);
    } else {
        node->SetP2MinGiven(true);
        node->SetP2Min(p2Min);
    }
    if (isAbsent(stMin)) {
        node->SetSTMin(0.0f);
    } else {
        node->SetSTMinGiven(true);
        node->SetSTMin(stMin);
    }
    // Signals have to be in the index by now. A null or unknown name leaves the node's response
    // error signal as it was.
    if (I_lin_db_sig_t_ext* signal = find(index.signalNames, responseErrorSignal))
        node->SetResponseErrorSignal(signal);
    return node;
}

// A null pointer means that the file gave no value, and the node keeps what it has. A null node is
// passed through, so callers need not test it.
I_lin_db_sym_t* VLDFParserInterface::ApplyNodeTimeouts(
    I_lin_db_sym_t* node, const int* initialNad, const double* nAsTimeout, const double* nCrTimeout)
{
    if (!node)
        return nullptr;
    if (initialNad)
        node->SetInitialNAD(*initialNad);
    if (nAsTimeout)
        node->SetNAsTimeout(*nAsTimeout);
    if (nCrTimeout)
        node->SetNCrTimeout(*nCrTimeout);
    return node;
}

// This form takes the variant as a plain number and so has no way to leave it out:
// ApplyNodeAttributes gets a pointer to it in each case.
void VLDFParserInterface::SetNodeAttributes(const char* name, float protocol, int nad, int supplier,
    int function, int variant, const char* responseErrorSignal, float p2Min, float stMin)
{
    ApplyNodeAttributes(name, protocol, nad, supplier, function, &variant, responseErrorSignal, p2Min, stMin);
}

void VLDFParserInterface::SetNodeAttributesJ2602(const char* name, float protocol, const char* protocolText,
    int nad, int supplier, int function, const int* variant, const char* responseErrorSignal, float p2Min,
    float stMin, const double* responseTolerance)
{
    I_lin_db_sym_t* node = ApplyNodeAttributes(
        name, protocol, nad, supplier, function, variant, responseErrorSignal, p2Min, stMin);
    if (!node)
        return;
    if (responseTolerance)
        node->SetResponseTolerance(*responseTolerance);
    // Set after the protocol number that ApplyNodeAttributes stored, in the same order as in
    // MakeMasterNode.
    node->SetProtocolVersion(protocolText);
}

void VLDFParserInterface::SetNodeAttributesExtended(const char* name, float protocol,
    const char* protocolText, int nad, const int* initialNad, int supplier, int function, const int* variant,
    const char* responseErrorSignal, float p2Min, float stMin, const double* nAsTimeout,
    const double* nCrTimeout, const double* responseTolerance)
{
    I_lin_db_sym_t* node = ApplyNodeAttributes(
        name, protocol, nad, supplier, function, variant, responseErrorSignal, p2Min, stMin);
    if (node) {
        if (responseTolerance)
            node->SetResponseTolerance(*responseTolerance);
        node->SetProtocolVersion(protocolText);
    }
    // Stands outside the test because ApplyNodeTimeouts accepts a null node.
    ApplyNodeTimeouts(node, initialNad, nAsTimeout, nCrTimeout);
}

// Searches the unconditional frames first and the event-triggered ones second, so an unconditional
// frame wins if both indexes hold the name; sporadic frames are not searched. Without a current
// node or a known frame nothing is added and the result is 0, not an error code.
unsigned VLDFParserInterface::AddConfigurableFrame(const char* frame, int messageId)
{
    if (!mCurNode)
        return 0;
    const LINdbUniqData& index = *mLindb.mUniqData;
    I_lin_db_frame* configured = find(index.uncondFrameNames, frame);
    if (!configured)
        configured = find(index.eventTriggeredNames, frame);
    if (!configured)
        return 0;
    auto* entry = new V_lin_db_sym_conf_frames(configured);
    entry->SetMessageID(messageId);
    return mCurNode->InsertConfigurableFrame(entry, 0);
}

// The flag belongs to the node, not to the entry: each call sets it again, so the last one
// decides. It is stored even if the frame is unknown and no entry was added.
void VLDFParserInterface::AddConfigurableFrameEntry(const char* frame, int messageId, bool listedWithoutIds)
{
    if (!mCurNode)
        return;
    AddConfigurableFrame(frame, messageId);
    asNode(mCurNode)->SetFramesListedWithoutIDs(listedWithoutIds);
}

// The array must hold count entries. Unknown or null names are skipped one by one, and the rest
// are still added.
void VLDFParserInterface::SetFaultStateSignals(const char* const* names, int count)
{
    if (!mCurNode || !names)
        return;
    for (int i = 0; i < count; ++i) {
        if (I_lin_db_sig_t_ext* signal = find(mLindb.mUniqData->signalNames, names[i]))
            mCurNode->AddFaultStateSignal(signal);
    }
}

// ---- node composition ----

void VLDFParserInterface::CreateConfiguration(const char* name)
{
    // Passing true skips the name test, so a configuration with a repeated name is appended as
    // well.
    appendToList(mLindb.configurations, mNxtConfiguration, mCurConfiguration,
        mLindb.mUniqData->configurationNames, true,
        [&] { return new V_lin_db_configuration_t(name, &mLindb); });
}

void VLDFParserInterface::CreateCompositeNode(const char* node)
{
    if (!mCurConfiguration)
        return;
    I_lin_db_sym_t* found = find(mLindb.mUniqData->nodeNames, node);
    // The logical nodes that follow belong to no earlier composite node.
    mCurCompositeNode = nullptr;
    if (!found)
        return;
    auto* entry = new V_lin_db_composite_node_t;
    entry->SetNode(found);
    mCurConfiguration->InsertCompositeNode(entry, 0);
    mCurCompositeNode = entry;
}

// The logical node is made here and handed to the entry. Unlike the nodes from CreateLINNode, this
// method enters it neither in the database's node list nor in the name index.
void VLDFParserInterface::AddFunctionalNode(const char* name)
{
    if (!mCurCompositeNode)
        return;
    auto* entry = new V_lin_db_functional_node;
    entry->SetNode(new V_lin_db_sym_t(name, &mLindb));
    mCurCompositeNode->InsertFunctionalNode(entry, 0);
}

// ---- signals ----

void VLDFParserInterface::CreateSignal(const char* name, int size, int initValue, const char* publisher)
{
    I_lin_db_sym_t* node = namedNode(publisher);
    // The name is hashed once, for the test and for its entry.
    auto& names = mLindb.mUniqData->signalNames;
    sizeTable(names, mExpectedSignals);
    using Key = LINdbUniqData::Names<I_lin_db_sig_t_ext>::Key;
    const Key key(nameOf(name));
    I_lin_db_sig_t_ext* signal = appendToList(
        mLindb.signals, mNxtSignal, mCurSignal, !name || !LINdbUniqData::contains(names, key),
        [&] { return new V_lin_db_sig_t_ext(name, size, initValue, &mLindb); },
        [&](I_lin_db_sig_t_ext* object) {
            // The hash made for the test is reused if the signal kept the name it was given;
            // otherwise the key is made anew from the name the signal reports.
            const char* made = nameOf(object->GetName());
            names.emplace(made == key.text ? key : Key(made), object);
        });
    if (signal && node)
        signal->SetPublisher(node);
}

// Appends one byte to the initial value of the current signal. The count of bytes so far is the
// index of the new one: with 2 bytes present, the value goes to index 2.
void VLDFParserInterface::AppendSignalInitByte(int value)
{
    if (!mCurSignal)
        return;
    mCurSignal->SetByteArray(true);
    mCurSignal->SetInitValueByte(mCurSignal->GetInitValueCount(), value);
}

// An unknown node is dropped before the subscriber entry is allocated.
void VLDFParserInterface::AddSignalSubscriber(const char* node)
{
    if (!mCurSignal)
        return;
    I_lin_db_sym_t* found = namedNode(node);
    if (!found)
        return;
    auto* subscriber = new V_lin_db_sig_subscriber;
    subscriber->SetNode(found);
    mCurSignal->InsertSubscriber(subscriber, 0);
}

void VLDFParserInterface::ExpectElements(const LdfElementCounts& counts)
{
    // The diagnostic objects come on top of the file's; a signal is entered once however often it
    // is placed.
    mExpectedSignals = counts.signals + kDiagnosticSignals;
    // With 100 signals and 140 placements in the file this is min(156, 116) = 116.
    mExpectedFrameSignals = std::min(counts.frameSignals + kDiagnosticSignals, mExpectedSignals);
    mExpectedFrames = counts.frames + kDiagnosticFrames;
    mExpectedEncodingTypes = counts.encodingTypes;
}

// Adds the signals MasterReqB0 to MasterReqB7 and SlaveRespB0 to SlaveRespB7, each 8 bits wide. It
// runs at the first schedule table, or at the end of ReadLDF for a file without one. The nodes
// have to exist by then, since publishers and subscribers are taken from the node index. Nothing
// is added if the signal cursor is not at the end of its list, because SetNext would cut off what
// follows.
void VLDFParserInterface::CreateDiagnosticSignals()
{
    if (mDiagnosticsCreated || (mNxtSignal && mNxtSignal->GetNext()))
        return;
    LINdbUniqData& index = *mLindb.mUniqData;
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    for (const char* group : { "MasterReqB", "SlaveRespB" }) {
        const bool request = group[0] == 'M';
        for (int i = 0; i < kDiagnosticGroupSignals; ++i) {
            const std::string name = group + std::to_string(i);
            // A signal that the file declares under this name keeps its own definition, and the
            // cursor does not move.
            if (!checker.IsSignalNameFree(name.c_str(), mLindb))
                continue;
            auto* signal = new V_lin_db_sig_t_ext(name.c_str(), 8, 0, &mLindb);
            // Without signals in the file the diagnostic signals head the list.
            if (mNxtSignal)
                mNxtSignal->SetNext(signal);
            else
                mLindb.signals = signal;
            // A request signal is published by the master and subscribed to by the other nodes. A
            // response signal gets the master as its subscriber and no publisher here, as it can
            // come from any slave.
            for (const auto& [nodeName, node] : index.nodeNames) {
                if (node->IsMaster()) {
                    if (request) {
                        signal->SetPublisher(node);
                    } else {
                        auto* subscriber = new V_lin_db_sig_subscriber;
                        subscriber->SetNode(node);
                        signal->InsertSubscriber(subscriber, 0);
                    }
                } else if (request) {
                    auto* subscriber = new V_lin_db_sig_subscriber;
                    subscriber->SetNode(node);
                    signal->InsertSubscriber(subscriber, 0);
                }
            }
            // AddFrameSignal finds signals through this index, so without the entry
            // CreateDiagnosticFrames could not place the signal.
            index.signalNames.emplace(name, signal);
            mNxtSignal = mCurSignal = signal;
        }
    }
}

// Links a signal to its encoding type; if either name is unknown, nothing changes. The values of
// the type are evaluated during this call, so they have to be complete before the first signal is
// linked to it.
void VLDFParserInterface::SetSignalRepresentation(const char* encoding, const char* signal)
{
    const LINdbUniqData& index = *mLindb.mUniqData;
    I_lin_db_signal_encoding_type* type = find(index.encodingTypeNames, encoding);
    I_lin_db_sig_t_ext* found = find(index.signalNames, signal);
    if (!type || !found)
        return;
    found->SetEncodingType(type);
    found->ApplyPhysicalEncoding(type->GetValues());
    auto* linType = static_cast<V_lin_db_signal_encoding_type*>(type);
    // A single factor and offset cannot describe several ranges, so such a signal is marked as
    // ranged and gets its signal types built from them.
    if (linType->HasSeveralPhysicalRanges()) {
        auto* linSignal = static_cast<V_lin_db_sig_t_ext*>(found);
        linSignal->flags |= kSigFlagRanged;
        linSignal->SetPhysicalRangesContiguous();
        linSignal->BuildSignalTypes();
    }
}

// ---- signal groups and encodings ----

void VLDFParserInterface::CreateSignalGroup(const char* name, int size)
{
    appendToList(mLindb.sigGroups, mNxtSigGroup, mCurSigGroup, mLindb.mUniqData->sigGroupNames,
        GetLINConsistencyChecker().IsSignalGroupNameFree(name, mLindb),
        [&] { return new V_lin_db_signal_group(name, size, &mLindb); });
}

void VLDFParserInterface::AddSignalGroupMember(const char* signal, int offset)
{
    if (!mCurSigGroup)
        return;
    I_lin_db_sig_t_ext* found = find(mLindb.mUniqData->signalNames, signal);
    if (!found)
        return;
    // The offset is handed to the group together with the signal, not to the member entry made in
    // the next step.
    mCurSigGroup->SetSignalOffset(found, offset);
    mCurSigGroup->InsertSignal(new V_lin_db_signal_group_signals(found), 0);
}

void VLDFParserInterface::CreateEncodingType(const char* name)
{
    sizeTable(mLindb.mUniqData->encodingTypeNames, mExpectedEncodingTypes);
    appendToList(mLindb.encodingTypes, mNxtEncodingType, mCurEncodingType,
        mLindb.mUniqData->encodingTypeNames, GetLINConsistencyChecker().IsEncodingTypeNameFree(name, mLindb),
        [&] { return new V_lin_db_signal_encoding_type(name, &mLindb); });
}

// The value and its text are stored twice, in the new entry and through SetLastValueDescription in
// the type itself. The second call refers to the last value, so it has to follow AddValue. The
// first argument is not used.
void VLDFParserInterface::AddLogicalValue(const char*, const char* text, int value)
{
    if (!mCurEncodingType)
        return;
    I_lin_db_encoding_type_comdval* entry
        = mCurEncodingType->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    if (!entry)
        return;
    entry->SetLogicalValue(value);
    entry->SetText(text);
    static_cast<V_lin_db_signal_encoding_type*>(mCurEncodingType)->SetLastValueDescription(value, text);
}

// The other physical range methods end up here, where their int bounds widen to 64 bits without
// loss. The first argument is not used.
void VLDFParserInterface::AddPhysicalRange64(
    const char*, const char* unit, std::int64_t minimum, std::int64_t maximum, double factor, double offset)
{
    if (!mCurEncodingType)
        return;
    mCurEncodingType->InsertValue(
        new V_lin_db_encoding_type_comdval(
            V_lin_db_encoding_type_comdval::kPhysicalRange, unit, minimum, maximum, factor, offset),
        0);
}

// An "ascii_value" or "bcd_value" clause: a value of its kind, after the values before it.
void VLDFParserInterface::AddEncodingMarker(int kind)
{
    // Logical values and physical ranges carry data that this call does not have, so their kinds
    // are ignored here along with unknown ones.
    if (!mCurEncodingType
        || (kind != V_lin_db_encoding_type_comdval::kAscii && kind != V_lin_db_encoding_type_comdval::kBcd))
        return;
    mCurEncodingType->AddValue(kind, 0);
}

void VLDFParserInterface::AddPhysicalRange(
    const char* kind, const char* unit, int minimum, int maximum, double factor, double offset)
{
    AddPhysicalRange64(kind, unit, minimum, maximum, factor, offset);
}

void VLDFParserInterface::AddPhysicalRangeCompat(
    const char* kind, const char* unit, int minimum, int maximum, double factor, double offset)
{
    AddPhysicalRange(kind, unit, minimum, maximum, factor, offset);
}

// ---- frames ----

bool VLDFParserInterface::IsDynamicFrameId(int id) const
{
    const std::vector<int>& ids = mLindb.mUniqData->dynamicFrameIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Has to be called before the frame with this identifier is made: CreateUnconditionalFrame and
// CreateEventTriggeredFrame look the identifier up once and store the answer in the frame.
void VLDFParserInterface::AddDynamicFrameId(int id)
{
    mLindb.mUniqData->dynamicFrameIds.push_back(id);
}

// Returns 1 for a frame appended after another one, but 0 both for the first frame of the list and
// for a refused name. A caller cannot take 0 as a failure.
unsigned VLDFParserInterface::CreateUnconditionalFrame(
    const char* name, int id, const char* publisher, int size)
{
    LINdbUniqData& index = *mLindb.mUniqData;
    sizeTable(index.uncondFrameNames, mExpectedFrames);
    I_lin_db_sym_t* node = namedNode(publisher);
    // Read before appendToList fills the head; afterwards the list would no longer look empty.
    const bool first = mLindb.unconditionalFrames == nullptr;
    I_lin_db_uncond_frame_t* frame = appendToList(mLindb.unconditionalFrames, mNxtUncFrame, mCurUncFrame,
        index.uncondFrameNames, GetLINConsistencyChecker().IsFrameNameFree(name, mLindb),
        [&] { return new V_lin_db_uncond_frame_t(name, id, size, &mLindb); });
    if (!frame)
        return 0;
    if (node)
        frame->SetPublisher(node);
    frame->SetIDDynamic(IsDynamicFrameId(id));
    index.frameIds.push_back(id);
    // Only the head of the list is entered as a general frame; the later ones are reached through
    // the links that appendToList sets.
    if (first)
        mLindb.InsertGeneralFrame(static_cast<msgblk*>(frame));
    return first ? 0 : 1;
}

void VLDFParserInterface::AddFrameSignal(const char* signal, int startBit)
{
    LINdbUniqData& index = *mLindb.mUniqData;
    I_lin_db_sig_t_ext* found = find(index.signalNames, signal);
    if (!mCurUncFrame || !found)
        return;
    sizeTable(index.frameSignalNames, mExpectedFrameSignals);
    // The index records which signals have been placed. The first placement puts the signal object
    // itself into the frame, with no copy.
    if (!LINdbUniqData::contains(index.frameSignalNames, signal)) {
        index.frameSignalNames.emplace(signal, found);
        found->SetStartBit(startBit);
        mCurUncFrame->InsertSignalRecord(found, 0);
        return;
    }
    // The signal is in another frame already: this frame gets an object of its own.
    auto* source = dynamic_cast<V_lin_db_sig_t_ext*>(found);
    if (!SIG_DB_CHECK(source != nullptr, "msgSignal", kSource))
        return;
    auto* copy = new V_lin_db_sig_t_ext(*source);
    VFrameSignalDirector& director = *mLindb.mFrameSignalDirector;
    // From the third placement on, the source is marked and registered already, so only the new
    // copy joins the director. For a signal in frames A, B and C, A holds the original, and B and
    // C hold one copy each.
    if (source->IsShared()) {
        copy->SetStartBit(startBit);
        mCurUncFrame->InsertSignalRecord(copy, 0);
        director.Register(copy);
        return;
    }
    // With the second placement the signal becomes shared. Its first object was not registered
    // while it stood alone, so both are registered now, the original first.
    mCurUncFrame->InsertSignalRecord(copy, 0);
    source->SetShared(true);
    source->SetFirstPlacement(true);
    copy->SetShared(true);
    director.Register(source);
    director.Register(copy);
    copy->SetStartBit(startBit);
}

// A sporadic frame has no identifier of its own, so unlike the other two frame kinds it enters
// neither the list of used identifiers nor the general frames.
void VLDFParserInterface::CreateSporadicFrame(const char* name)
{
    appendToList(mLindb.sporadicFrames, mNxtSporadicFrame, mCurSporadicFrame,
        mLindb.mUniqData->sporadicFrameNames, GetLINConsistencyChecker().IsFrameNameFree(name, mLindb),
        [&] { return new V_lin_db_sporadic_frames(name, &mLindb); });
}

// Only unconditional frames can be associated, and they have to be made before; another name is
// ignored.
void VLDFParserInterface::AddSporadicAssociatedFrame(const char* frame)
{
    if (!mCurSporadicFrame)
        return;
    if (I_lin_db_uncond_frame_t* found = find(mLindb.mUniqData->uncondFrameNames, frame))
        mCurSporadicFrame->InsertAssociatedFrame(new V_lin_db_associated_frame(found), 0);
}

void VLDFParserInterface::CreateEventTriggeredFrame(const char* name, int id)
{
    const bool dynamic = IsDynamicFrameId(id);
    const bool first = mLindb.eventTriggered == nullptr;
    LINdbUniqData& index = *mLindb.mUniqData;
    // The name counts as free without a test, unlike the names of unconditional and sporadic
    // frames.
    I_lin_db_event_triggered_frames* frame = appendToList(mLindb.eventTriggered, mNxtEventTriggered,
        mCurEventTriggered, index.eventTriggeredNames, true,
        [&] { return new V_lin_db_event_triggered_frames(name, id, &mLindb); });
    if (!frame)
        return;
    frame->SetIDDynamic(dynamic);
    index.frameIds.push_back(id);
    if (first)
        mLindb.InsertGeneralFrame(static_cast<msgblk*>(frame));
}

// Stores the name of the collision table and not a pointer, as the table may not exist yet.
// ResolveCollisionTables looks it up once the whole file has been taken over.
void VLDFParserInterface::CreateEventTriggeredFrameWithTable(
    const char* name, int id, const char* collisionTable)
{
    CreateEventTriggeredFrame(name, id);
    if (mCurEventTriggered && collisionTable)
        static_cast<V_lin_db_event_triggered_frames*>(mCurEventTriggered)
            ->SetCollisionTableName(collisionTable);
}

void VLDFParserInterface::AddEventTriggeredAssociatedFrame(const char* frame)
{
    if (!mCurEventTriggered)
        return;
    if (I_lin_db_uncond_frame_t* found = find(mLindb.mUniqData->uncondFrameNames, frame))
        mCurEventTriggered->InsertAssociatedFrame(new V_lin_db_associated_frame(found), 0);
}

// Adds the two diagnostic frames and fills them with their signals. It has to run after
// CreateDiagnosticSignals, because AddFrameSignal skips a signal that the index does not hold, and
// before mDiagnosticsCreated is set, because it does nothing afterwards.
void VLDFParserInterface::CreateDiagnosticFrames()
{
    LINdbUniqData& index = *mLindb.mUniqData;
    I_lin_db_sym_t* master = nullptr;
    for (const auto& [nodeName, node] : index.nodeNames) {
        if (node->IsMaster()) {
            master = node;
            break;
        }
    }
    if (mDiagnosticsCreated || (mNxtUncFrame && mNxtUncFrame->GetNext()))
        return;
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    for (const char* frameName : { kMasterRequest, kSlaveResponse }) {
        // Comparing the pointers is enough here, since the loop runs over the constants
        // themselves.
        const bool request = frameName == kMasterRequest;
        I_lin_db_uncond_frame_t* target = find(index.uncondFrameNames, frameName);
        if (checker.IsFrameNameFree(frameName, mLindb)) {
            // 60 and 61 (0x3C and 0x3D) are the identifiers that LIN reserves for the master
            // request and the slave response, and both frames carry 8 bytes.
            auto* frame = new V_lin_db_uncond_frame_t(frameName, request ? 60 : 61, 8, &mLindb);
            // Without frames in the file the diagnostic frames head the list.
            if (mNxtUncFrame) {
                mNxtUncFrame->SetNext(frame);
            } else {
                mLindb.unconditionalFrames = frame;
                zorov_lin::DatabaseAccess::enterMessageList(mLindb, frame);
            }
            index.uncondFrameNames.emplace(frameName, frame);
            if (request) {
                if (master)
                    frame->SetPublisher(master);
            } else {
                // Every slave transmits the response.
                rxblk** link = &frame->transmitters;
                // link points to the place for the next entry, first the list head and then the
                // next field of the entry before, which keeps the order of the node list. If an
                // entry cannot be made, link stays put and the next slave uses the same place.
                for (symblk* record = mLindb.mNodeList; record; record = record->next) {
                    if (static_cast<I_lin_db_sym_t*>(record)->IsMaster())
                        continue;
                    *link = sig_db_create_tx(record);
                    if (*link)
                        link = &(*link)->next;
                }
            }
            // Moving the cursor lets the slave response be appended behind the master request, and
            // later frames behind both.
            mNxtUncFrame = mCurUncFrame = frame;
            target = frame;
        }
        // A frame of that name made before takes its group's signals. They are placed as the file's
        // frame signals are: a signal already in another frame gets an object of its own here.
        if (!target)
            continue;
        // AddFrameSignal works on the current frame, so the target takes that role for the loop.
        // Putting the former one back matters if the target is a frame of the file that is not the
        // last one made.
        I_lin_db_uncond_frame_t* const current = mCurUncFrame;
        mCurUncFrame = target;
        const std::string group = std::string(frameName) + "B";
        // Byte i starts at bit 8 * i, so MasterReqB2 is placed at bit 16 and the last signal at
        // bit 56. The names have to match those made in CreateDiagnosticSignals.
        for (int i = 0; i < kDiagnosticGroupSignals; ++i)
            AddFrameSignal((group + std::to_string(i)).c_str(), 8 * i);
        mCurUncFrame = current;
    }
}

// ---- schedule tables ----

unsigned VLDFParserInterface::CreateScheduleTable(const char* name)
{
    // Slots can name the diagnostic frames, so these have to exist before the first table gets its
    // slots. The flag is set last because both methods return at once when it is set.
    if (!mDiagnosticsCreated) {
        CreateDiagnosticSignals();
        CreateDiagnosticFrames();
        mDiagnosticsCreated = true;
    }
    I_lin_db_sched_t* table = appendToList(mLindb.scheduleTables, mNxtScheduleTable, mCurScheduleTable,
        mLindb.mUniqData->scheduleTableNames,
        GetLINConsistencyChecker().IsScheduleTableNameFree(name, mLindb),
        [&] { return new V_lin_db_sched_t(name, &mLindb); });
    // Here 1 means that the table was added, also for the first one, and 0 that its name was
    // refused.
    return table ? 1 : 0;
}

// Needs a current table; the slot methods that call it test for one before they allocate the slot.
void VLDFParserInterface::insertSlot(I_lin_db_schedt_slot* slot)
{
    mCurScheduleTable->InsertSlot(slot, 0);
}

I_lin_db_uncond_frame_t* VLDFParserInterface::slotFrame(const char* name)
{
    return mSlotFrames.get(name, [&] { return find(mLindb.mUniqData->uncondFrameNames, name); });
}

// Callers pass names that may be null, such as a missing publisher, so null is sorted out before
// the lookup. slotFrame needs no such test, as its caller has made it.
I_lin_db_sym_t* VLDFParserInterface::namedNode(const char* name)
{
    if (!name)
        return nullptr;
    return mNamedNodes.get(name, [&] { return find(mLindb.mUniqData->nodeNames, name); });
}

void VLDFParserInterface::AddFrameSlot(const char* frame, float delay)
{
    if (!mCurScheduleTable || !frame)
        return;
    const LINdbUniqData& index = *mLindb.mUniqData;
    // The three kinds of frame are looked up one after the other and not as alternatives: a name
    // held by more than one index adds a slot for each, and an unknown name adds none.
    if (I_lin_db_uncond_frame_t* found = slotFrame(frame)) {
        // Diagnostic frames are ordinary unconditional frame objects in the index, so the name
        // alone decides which type of slot is made.
        if (isDiagnosticFrameName(frame))
            appendFrameSlot<I_lin_db_slot_diagnostic, V_lin_db_slot_diagnostic>(
                mCurScheduleTable, delay, found, &mLindb);
        else
            appendFrameSlot<I_lin_db_slot_uncframe, V_lin_db_slot_uncframe>(
                mCurScheduleTable, delay, found, &mLindb);
    }
    // Most files have neither kind: no search then.
    if (index.sporadicFrameNames.empty() && index.eventTriggeredNames.empty())
        return;
    const std::string_view name(frame);
    if (I_lin_db_sporadic_frames* found = find(index.sporadicFrameNames, name))
        appendFrameSlot<I_lin_db_slot_sporadic, V_lin_db_slot_sporadic>(
            mCurScheduleTable, delay, found, &mLindb);
    if (I_lin_db_event_triggered_frames* found = find(index.eventTriggeredNames, name))
        appendFrameSlot<I_lin_db_slot_eventtriggered, V_lin_db_slot_eventtriggered>(
            mCurScheduleTable, delay, found, &mLindb);
}

// The order of the arguments changes on the way: the call brings function, new NAD, initial NAD
// and supplier, while the slot takes initial NAD, new NAD, supplier and function. All are ints, so
// the compiler would not notice a swap.
void VLDFParserInterface::AddAssignNADSlot(
    const char*, float delay, int function, int newNad, int initialNad, int supplier)
{
    if (!mCurScheduleTable)
        return;
    insertSlot(makeSlot<I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad>(
        delay, initialNad, newNad, supplier, function, &mLindb));
}

void VLDFParserInterface::AddFrameIdSlot(
    const char* command, float delay, const char* frame, const char* node)
{
    if (!mCurScheduleTable || !command)
        return;
    // Has no initial value because each path that goes on sets it. An unknown command returns
    // before a slot is allocated.
    bool assign;
    if (std::strcmp(command, "UnassignFrameId") == 0)
        assign = false;
    else if (std::strcmp(command, "AssignFrameId") == 0)
        assign = true;
    else
        return;
    auto* object = new VHeldSlot<I_lin_db_slot_unassignassign, V_lin_db_slot_unassignassign>(
        assign, delay, nullptr, nullptr, &mLindb);
    V_lin_db_slot_unassignassign* slot = &object->implementation();
    const LINdbUniqData& index = *mLindb.mUniqData;
    I_lin_db_frame* found = find(index.uncondFrameNames, frame);
    if (!found)
        found = find(index.eventTriggeredNames, frame);
    if (found)
        slot->SetFrame(found);
    if (I_lin_db_sym_t* named = find(index.nodeNames, node))
        slot->SetNode(named);
    // The slot is added even if its frame or node was not found; that part then stays null as
    // passed at construction.
    insertSlot(object);
}

void VLDFParserInterface::AddFreeFormatSlot(
    const char*, float delay, int d1, int d2, int d3, int d4, int d5, int d6, int d7, int d8)
{
    if (!mCurScheduleTable)
        return;
    const int data[8] = { d1, d2, d3, d4, d5, d6, d7, d8 };
    insertSlot(makeSlot<I_lin_db_slot_freeformat, V_lin_db_slot_freeformat>(delay, data, &mLindb));
}

void VLDFParserInterface::AddAssignFrameIdRangeSlot(
    const char* node, float delay, int startIndex, int count, const int* pids)
{
    if (!mCurScheduleTable || !SIG_DB_CHECK(node != nullptr, "NULL != nodeName", kSource))
        return;
    auto* object = new VHeldSlot<I_lin_db_slot_AssignFrameIdRange, V_lin_db_slot_AssignFrameIdRange>(
        delay, FindNode(node), startIndex, &mLindb);
    V_lin_db_slot_AssignFrameIdRange* slot = &object->implementation();
    // Only the low 8 bits of each number are kept, so 300 becomes 44. Null pids or a count of 0
    // give a slot without any PIDs.
    for (int i = 0; pids && i < count; ++i)
        slot->AppendPID(static_cast<unsigned char>(pids[i] & 0xFF));
    insertSlot(object);
}

// The second way to make an assign NAD slot: it refers to a node where AddAssignNADSlot passes the
// four numbers.
void VLDFParserInterface::AddAssignNADSlotForNode(const char* node, float delay)
{
    if (!mCurScheduleTable)
        return;
    insertSlot(makeSlot<I_lin_db_slot_assign_nad, V_lin_db_slot_assign_nad>(delay, FindNode(node), &mLindb));
}

void VLDFParserInterface::AddSaveConfigurationSlot(const char* node, float delay)
{
    if (!mCurScheduleTable)
        return;
    insertSlot(makeSlot<I_lin_db_slot_SaveConfiguration, V_lin_db_slot_SaveConfiguration>(
        delay, FindNode(node), &mLindb));
}

// mask and invert are cut to one byte each; the other numbers are passed on as they come.
void VLDFParserInterface::AddConditionalChangeNADSlot(
    float delay, int nad, int id, int byteIndex, int mask, int invert, int newNad)
{
    if (!mCurScheduleTable)
        return;
    insertSlot(makeSlot<I_lin_db_slot_ConditionalChangeNAD, V_lin_db_slot_ConditionalChangeNAD>(delay, nad,
        id, byteIndex, static_cast<unsigned char>(mask), static_cast<unsigned char>(invert), newNad,
        &mLindb));
}

// data must point to at least five values. They are copied into an array of exactly the size the
// slot takes.
void VLDFParserInterface::AddDataDumpSlot(const char* node, float delay, const int* data)
{
    if (!mCurScheduleTable || !data)
        return;
    const int values[5] = { data[0], data[1], data[2], data[3], data[4] };
    insertSlot(
        makeSlot<I_lin_db_slot_DataDump, V_lin_db_slot_DataDump>(delay, FindNode(node), values, &mLindb));
}

// Turns the table names kept by CreateEventTriggeredFrameWithTable into pointers, which is
// possible only when all schedule tables exist. The names are compared exactly and the first match
// ends the inner search; a frame without a match keeps the table it had.
void VLDFParserInterface::ResolveCollisionTables()
{
    if (!mLindb.scheduleTables || !mLindb.eventTriggered)
        return;
    for (I_lin_db_event_triggered_frames* frame = mLindb.eventTriggered; frame; frame = frame->GetNext()) {
        const char* wanted = static_cast<V_lin_db_event_triggered_frames*>(frame)->GetCollisionTableName();
        for (I_lin_db_sched_t* table = mLindb.scheduleTables; table; table = table->GetNext()) {
            if (table->GetName() && std::strcmp(table->GetName(), wanted) == 0) {
                frame->SetCollisionResolvingTable(table);
                break;
            }
        }
    }
}

// ---- the file as a whole and errors ----

void VLDFParserInterface::SetFileConsistencyFlags(const char* version, bool signalGroups,
    bool diagnosticAddresses, bool nodeAttributes, bool version2Sections)
{
    // Only the first character of the version counts: "2.1" takes the first branch and "1.3" the
    // second. A null version, or one that starts with another character, raises nothing. Flags are
    // set here but not cleared.
    const char first = version ? version[0] : '\0';
    bool* conflicts = mLindb.mVersionConflicts;
    if (first == '2') {
        if (signalGroups)
            conflicts[0] = true;
        if (diagnosticAddresses)
            conflicts[1] = true;
        // This test is the other way round: in a version 2 file the missing node attributes are
        // the conflict.
        if (!nodeAttributes)
            conflicts[3] = true;
    } else if (first == '1' && version2Sections) {
        conflicts[2] = true;
    }
}

void VLDFParserInterface::ReportError(const char* text, int kind, int line)
{
    // The converter's kind number is the index into this table, so the order of the entries must
    // stay in step with those numbers: 0 is a parse error, 1 a name that is not unique, 2 an
    // object that is not defined.
    static constexpr unsigned kCodes[]
        = { VInvalidDBErrors::kLinParseError, VInvalidDBErrors::kObjectNotUnique,
              VInvalidDBErrors::kObjectNotDefined, VInvalidDBErrors::kReservedIdInconsistency,
              VInvalidDBErrors::kSporadicFrameAssocWithETF, VInvalidDBErrors::kLinWrongKeyword,
              VInvalidDBErrors::kWrongLanguageVersionJ2602, VInvalidDBErrors::kSPFinAssignID };
    // The table has 8 entries, so kind 7 is the last with a code of its own; 8 and above, or a
    // negative number, become kInvalidObject.
    const unsigned code = kind >= 0 && kind < static_cast<int>(std::size(kCodes))
        ? kCodes[kind]
        : VInvalidDBErrors::kInvalidObject;
    mLindb.SetError(text, text, code, static_cast<unsigned>(line));
    // ReadLDF fills in its general failure text only while the status is 0, so setting it here
    // keeps the more exact message.
    mLindb.SetDbStatus(static_cast<SigbaseError>(kSigbaseDbReadFailed));
}

// Makes two error entries: the full message without code or line, then the token with the parse
// error code and its line. Null texts are shown as empty in the message. Unlike ReportError, it
// does not set the database status itself.
void VLDFParserInterface::ReportSyntaxError(const char* text, int line, const char* token)
{
    const std::string message
        = "Line " + std::to_string(line) + ": " + nameOf(text) + " " + " token read: " + nameOf(token);
    mLindb.SetError(message.c_str(), nullptr, 0, 0);
    mLindb.SetError(token, nullptr, VInvalidDBErrors::kLinParseError, static_cast<unsigned>(line));
}

// ---- reading ----

namespace {

// Holds the import interface as the converter's current one; forgets it on every way out.
class RegisteredInterface
{
public:
    explicit RegisteredInterface(VLDFParserInterface& target) { zorov_ldf::SetDatabaseInterface(&target); }
    ~RegisteredInterface() { zorov_ldf::SetDatabaseInterface(nullptr); }
    // The destructor of a copy would take the interface away from the converter while the first
    // object still stands for it.
    RegisteredInterface(const RegisteredInterface&) = delete;
    RegisteredInterface& operator=(const RegisteredInterface&) = delete;
};

// The run's messages without the line end that closes them.
std::string runFailureText()
{
    std::string text = zorov_ldf::RunMessages();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

// Runs in fixed steps: parse the file, let the converter fill the database through the reader, add
// what the file leaves out, replace the attributes, and keep the text for later writes. Either of
// the first two steps can end the read early, and the attributes are then still the old ones.
// endRoom is declared first, so its destructor runs last on each of these ways out.
void LINdbDatabase::ReadLDF(const char* path)
{
    // Names entered after the read take no room for a postfix.
    struct EndRoom
    {
        LINdbUniqData& names;
        ~EndRoom() { names.keepRoomForPostfix(0); }
    } endRoom { *mUniqData };
    VLDFParserInterface reader(*this);
    RegisteredInterface registered(reader);
    std::optional<std::string> fileText;
    if (zorov_ldf::ParseFile(path, &fileText) > 0) {
        // A file that cannot be read reaches no interface: the database must not look fine.
        if (mDbStatus == 0) {
            SetInfoStringLastDBError(runFailureText().c_str());
            mDbStatus = kSigbaseDbReadFailed;
        }
        return;
    }
    // Made after a successful parse and before the elements are handed over, since the reader's
    // global setters store nothing without this object.
    linGlobal = new V_lin_db_global_t(this);
    if (zorov_ldf::PrintDB("Zurividid", "Korvid") != 0) {
        // Only a failure of the run itself (memory) gets here; what was made stays.
        if (mDbStatus == 0) {
            SetInfoStringLastDBError(runFailureText().c_str());
            mDbStatus = kSigbaseDbReadFailed;
        }
        return;
    }
    // For a file with schedule tables the first table has done this already, and the two calls
    // return at once. A file without any gets its diagnostic objects here.
    reader.CreateDiagnosticSignals();
    reader.CreateDiagnosticFrames();
    reader.ResolveCollisionTables();

    // The attributes go before their definitions, because each attribute points to its definition
    // through def.
    sig_db_free_attr_list(mAttrList);
    mAttrList = nullptr;
    // Deletes the head of the list again and again; the address of the head is passed so that the
    // call can move it on.
    while (mAttrDefList)
        can_delete_attr_def(&mAttrDefList, mAttrDefList);
    attr_def* busType = sig_db_create_attr_def();
    attr* busValue = static_cast<attr*>(zero_alloc(sizeof(attr)));
    // The definition and the value are useful only together. If one of the allocations fails, both
    // pointers are released and the database has no "BusType" attribute.
    if (busType && busValue) {
        busType->obj = kObjDatabase;
        copy_symbol_limited(busType->name, "BusType", kSigDbNameMax);
        busType->dtyp = kDtypString;
        busType->min = 0;
        busType->max = 0;
        busType->default_value.text = sig_db_strdup("LIN");
        mAttrDefList = busType;
        busValue->def = busType;
        // A copy of its own, not the default's text, so that releasing one of them leaves the
        // other intact.
        busValue->value.text = sig_db_strdup("LIN");
        mAttrList = busValue;
    } else {
        sig_db_mfree(busType);
        sig_db_mfree(busValue);
    }

    // The size is read and set once more for each event-triggered frame now that the frames
    // associated with it are complete.
    for (I_lin_db_event_triggered_frames* frame = eventTriggered; frame; frame = frame->GetNext())
        frame->SetFrameSize(frame->GetFrameSize());
    if (mObjectsTextOfRead) {
        // A scratch read for an incremental write: what the objects write at this point of a read.
        VLDFWriter writer(*this);
        zorov_lin::TextOut objects;
        writer.WriteAllButScheduleTables(objects);
        mObjectsTextOfRead->emplace(std::move(objects.text()));
        // Leaves before the text is kept and the postfix is added, so the objects of a scratch
        // read have the same plain names as those behind a kept text.
        return;
    }
    // The file's text, for incremental writes, as the objects stand before the channel postfix.
    KeepReadText(std::move(fileText));
    // Comes last because it changes the names of the objects, while the lookups before it use the
    // names as they stand in the file.
    AddChannelPostfix();
}
