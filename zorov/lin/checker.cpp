// The LIN rules of nodes, signals, encodings, unconditional frames, names and identifiers.
#include "zorov/lin/checker.h"

#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/numbers.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule_interfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using zorov_lin::DatabaseAccess;
using Result = VLINConsistencyChecker::Result;

namespace {

// Null equals nothing, not even another null, so two objects without a name never count as the
// same one.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The match is exact and case-sensitive, and a null text is in no list: "2.1" matches, "2.10" does
// not.
bool isOneOf(const char* text, std::initializer_list<const char*> texts)
{
    return text && std::any_of(texts.begin(), texts.end(), [text](const char* t) {
        return std::strcmp(text, t) == 0;
    });
}

// The text comes back through the pointer argument. Without a node or a text the answer is "",
// which differs from each version text it is compared with, so callers need no null test.
const char* protocolOf(const I_lin_db_sym_t* node)
{
    const char* text = nullptr;
    if (node)
        node->GetProtocolVersion(&text);
    return text ? text : "";
}

// Covers two of the three outcomes. The third, kNoObject, is returned directly by a check when the
// object it should judge is missing, so reading a Result as a plain yes or no would lose that
// case.
Result answer(bool holds)
{
    return holds ? VLINConsistencyChecker::kHolds : VLINConsistencyChecker::kFails;
}

// The signals of a frame that carries a signal list, in list order.
std::vector<const I_lin_db_sig_t_ext*> signalsOf(
    const VLINConsistencyChecker& checker, const I_lin_db_frame* frame)
{
    // Stays empty for a null frame and for frame types other than 0 and 3. The checks that loop
    // over the result then find nothing to object to.
    std::vector<const I_lin_db_sig_t_ext*> result;
    const I_lin_db_sig_t_ext* first = nullptr;
    if (const I_lin_db_uncond_frame_t* unconditional = checker.AsUnconditionalFrame(frame))
        first = unconditional->GetSignals();
    else if (const I_lin_db_ncf_frame* ncf = checker.AsNCFFrame(frame))
        first = ncf->GetSignals();
    // GetNextInFrame follows the chain of this frame; GetNext, which the analyzers use for the
    // database's signal list, would lead out of it.
    for (const I_lin_db_sig_t_ext* signal = first; signal; signal = signal->GetNextInFrame())
        result.push_back(signal);
    return result;
}

} // namespace

// The one instance is made on the first call, and the language makes that first call thread-safe.
// Sharing it works because the checks are const and get what they judge as arguments.
const VLINConsistencyChecker& GetLINConsistencyChecker()
{
    static const VLINConsistencyChecker checker;
    return checker;
}

// ---- versions and global data ----

Result VLINConsistencyChecker::IsValidProtocolVersion(const char* text) const
{
    if (!text)
        return kNoObject;
    return answer(isOneOf(text, { "1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "J2602_1_1.0" }));
}

Result VLINConsistencyChecker::IsValidLanguageVersion(const char* text) const
{
    if (!text)
        return kNoObject;
    return answer(isOneOf(text, { "1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "J2602_3_1.0" }));
}

// Both texts must be the same, apart from J2602, where protocol and language have different names
// for the matching pair. That pair holds in this direction only: the two texts swapped fail.
Result VLINConsistencyChecker::IsLanguageMatchingProtocol(const char* protocol, const char* language) const
{
    if (!protocol || !language)
        return kNoObject;
    if (equal(protocol, "J2602_1_1.0") && equal(language, "J2602_3_1.0"))
        return kHolds;
    return answer(equal(protocol, language));
}

Result VLINConsistencyChecker::IsValidBaudrate(const I_lin_db_global_t* global) const
{
    if (!global)
        return kNoObject;
    const char* protocol = global->GetProtocolVersion();
    const double speed = global->GetSpeed();
    // Written as a negated comparison because a NaN makes every comparison false and is thus
    // caught too. The limit also keeps the products below within the range of long long, where
    // converting a larger double would be undefined.
    if (!(std::fabs(speed) < 1e12)) // infinite, not a number, or too far out to convert
        return answer(false);
    // A missing protocol is treated like J2602, which allows one speed only. The speed is scaled
    // to thousandths, and the small addend keeps a product such as 10416.9999 from being cut to
    // 10416: 10.417 gives 10417 and holds, 10.4 gives 10400 and fails.
    if (!protocol || equal(protocol, "J2602_1_1.0"))
        return answer(static_cast<long long>(speed * 1000 + 0.05) == 10417);
    // For the other protocols tenths decide, from 1.0 to 20.0: 19.2 becomes 192 and holds, 0.9
    // becomes 9 and fails. A small negative speed turns into a huge unsigned number, so the upper
    // limit refuses it: -1.0 becomes -9 and then 4294967287.
    const auto v = static_cast<unsigned>(static_cast<long long>(speed * 10 + 0.05));
    return answer(v >= 10 && v <= 200);
}

bool VLINConsistencyChecker::IsKnownProtocolVersion(const char* text) const
{
    return isOneOf(text, { "1.0", "1.1", "1.2", "1.3", "2.0", "J2602_1_1.0", "2.1" });
}

bool VLINConsistencyChecker::IsValidProtocolNumber(float version) const
{
    // Comparing whole tenths as integers avoids testing floats such as 1.3f for equality.
    const int v = zorov_lin::versionTimesTen(version);
    return v == 10 || v == 11 || v == 12 || v == 13 || v == 20;
}

bool VLINConsistencyChecker::IsProtocol2x(float version) const
{
    // Tenths above 19 mean 2.0 and later, so 1.3 with 13 is not 2.x and 2.0 with 20 is. The node,
    // signal and frame checks for 2.x features depend on this limit.
    return zorov_lin::versionTimesTen(version) > 19;
}

bool VLINConsistencyChecker::IsNodeProtocol2x(const I_lin_db_sym_t* node) const
{
    // A null node is not 2.x. Callers for which a missing node is no error test for it first.
    return node && IsProtocol2x(node->GetProtocolNumber());
}

bool VLINConsistencyChecker::IsLIN1xVersion(const char* text) const
{
    return isOneOf(text, { "1.0", "1.1", "1.2", "1.3" });
}

// ---- plain values ----

bool VLINConsistencyChecker::IsValidNAD(int nad, float protocol) const
{
    // Zero is never valid. The upper end depends on the protocol: 200 is accepted for a 1.3 node
    // and refused for a 2.0 one.
    return nad >= 1 && nad <= (IsProtocol2x(protocol) ? 126 : 255);
}

bool VLINConsistencyChecker::IsValidJ2602NAD(int nad) const
{
    // The range is 96 to 110 with both ends included.
    return nad >= 0x60 && nad <= 0x6E;
}

bool VLINConsistencyChecker::IsValidSupplierID(int id) const
{
    // -1 stands for an identifier that is not set and passes; the attribute checks further down
    // test for the same value. 0x7FFF is the first value refused.
    return id >= -1 && id <= 0x7FFE;
}

bool VLINConsistencyChecker::IsValidFunctionID(int id) const
{
    // As with the supplier, -1 means not set. The range is wider, up to 0xFFFE, so 0xFFFF is
    // refused.
    return id >= -1 && id <= 0xFFFE;
}

bool VLINConsistencyChecker::IsValidVariant(int variant) const
{
    return variant >= -1 && variant <= 255;
}

bool VLINConsistencyChecker::IsValidP2min(float ms) const
{
    // Both ends are included, and a NaN fails because neither comparison holds.
    return ms >= 50 && ms <= 500;
}

bool VLINConsistencyChecker::IsValidConfigurableFrameMessageID(unsigned id) const
{
    // 0xFFFE is the highest identifier accepted. The argument is unsigned, so a negative number
    // converted to it becomes large and is refused.
    return id < 0xFFFF;
}

bool VLINConsistencyChecker::IsValidLogicalValue(int value) const
{
    return value >= 0 && value <= 65535;
}

bool VLINConsistencyChecker::IsValidPhysicalRange(std::uint64_t min, std::uint64_t max) const
{
    // Equal limits are accepted. The comparison is unsigned and says nothing about negative
    // physical values.
    return max >= min;
}

// ---- nodes ----

Result VLINConsistencyChecker::IsNADOnlyOnSlave(const I_lin_db_sym_t* node) const
{
    if (!node)
        return kNoObject;
    // Passes when the node has no configured address, which is -1, or is not the master; only a
    // master with an address fails.
    return answer(node->GetConfiguredNAD() == -1 || !node->IsMaster());
}

Result VLINConsistencyChecker::IsResponseErrorSignalOneBit(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return kNoObject;
    return answer(signal->GetSize() == 1);
}

Result VLINConsistencyChecker::IsResponseErrorSignalThreeBits(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return kNoObject;
    return answer(signal->GetSize() == 3);
}

Result VLINConsistencyChecker::IsResponseErrorSignalPublishedByNode(const I_lin_db_sym_t* node) const
{
    const I_lin_db_sig_t_ext* signal = node ? node->GetResponseErrorSignal() : nullptr;
    const I_lin_db_sym_t* publisher = signal ? signal->GetPublisher() : nullptr;
    // This one test also covers a null node, since the signal and then the publisher are null in
    // that case. The name lookup below therefore has a node to work on.
    if (!publisher)
        return kNoObject;
    // Nodes are matched by name, not by pointer.
    return answer(equal(publisher->GetName(), node->GetName()));
}

bool VLINConsistencyChecker::IsNADFree(int nad, const LINdbDatabase& db) const
{
    // Asks before an address is given out: not one node may have it yet. IsNADUnique is for an
    // address that is already in the index, where one entry is the node itself.
    return LINdbUniqData::count(DatabaseAccess::index(db).nodeNADs, nad) == 0;
}

bool VLINConsistencyChecker::IsNADUnique(int nad, const LINdbDatabase& db) const
{
    // The node's own entry counts as one, so only a second entry makes the address a duplicate. An
    // address that is not in the index passes as well.
    return LINdbUniqData::count(DatabaseAccess::index(db).nodeNADs, nad) < 2;
}

bool VLINConsistencyChecker::HasNo2xAttributesIn1xNode(const I_lin_db_sym_t* node) const
{
    // The rule concerns 1.x nodes only; a 2.x node may have these attributes.
    if (!node || IsNodeProtocol2x(node))
        return true;
    // The default flags exist on the concrete class. The cast is unchecked, so a node passed here
    // must be a V_lin_db_sym_t.
    const auto* own = static_cast<const V_lin_db_sym_t*>(node);
    return node->GetSupplierID() == -1 && node->GetFunctionID() == -1 && node->GetVariant() == -1
        && own->IsP2MinDefault() && own->IsSTMinDefault() && !node->GetResponseErrorSignal()
        && !node->GetConfigurableFrames();
}

bool VLINConsistencyChecker::AreAllPublishedFramesConfigurable(
    const I_lin_db_sym_t* node, const LINdbDatabase& db) const
{
    // The master and 1.x nodes are exempt, as is a missing node.
    if (!node || node->IsMaster() || !IsNodeProtocol2x(node))
        return true;
    for (const I_lin_db_uncond_frame_t* frame = DatabaseAccess::frames(db); frame; frame = frame->GetNext()) {
        // The diagnostic frames are left out: a slave that publishes the slave response does not
        // have to list it as configurable.
        if (IsDiagnosticFrame(frame))
            continue;
        if (IsFramePublishedBy(frame, node->GetName()) && !IsFrameConfigurable(frame, node))
            return false;
    }
    // Reached only when each unconditional frame has passed; the event-triggered frames are then
    // the second half of the rule.
    return AreEventTriggeredFramesConfigurable(node, db);
}

bool VLINConsistencyChecker::AreEventTriggeredFramesConfigurable(
    const I_lin_db_sym_t* node, const LINdbDatabase& db) const
{
    if (!node)
        return true;
    for (const I_lin_db_event_triggered_frames* frame = DatabaseAccess::eventTriggeredFrames(db); frame;
         frame = frame->GetNext()) {
        for (const I_lin_db_associated_frame* entry = frame->GetAssociatedFrames(); entry;
             entry = entry->GetNext()) {
            // The node takes part in an event-triggered frame when it publishes one of the
            // associated unconditional frames. It is then the event-triggered frame itself that
            // must be configurable, not the associated one.
            if (IsFramePublishedBy(entry->GetFrame(), node->GetName())) {
                if (!IsFrameConfigurable(frame, node))
                    return false;
                // One published associated frame settles the matter for this event-triggered
                // frame; further ones would repeat the same test.
                break;
            }
        }
    }
    return true;
}

bool VLINConsistencyChecker::IsFrameConfigurable(
    const I_lin_db_frame* frame, const I_lin_db_sym_t* node) const
{
    if (!frame || !node)
        return false;
    for (const I_lin_db_sym_conf_frames* entry = node->GetConfigurableFrames(); entry;
         entry = entry->GetNext()) {
        const I_lin_db_frame* configurable = entry->GetFrame();
        // Frames are matched by name. Entries that refer to no frame are passed over.
        if (configurable && equal(configurable->GetName(), frame->GetName()))
            return true;
    }
    return false;
}

bool VLINConsistencyChecker::IsFrameRelatedToNode(
    const I_lin_db_uncond_frame_t* frame, const I_lin_db_sym_t* node) const
{
    if (!frame || !node)
        return false;
    // Publishing the frame or subscribing to at least one of its signals is enough.
    return IsFramePublishedBy(frame, node->GetName()) || IsFrameSubscribedBy(frame, node->GetName());
}

bool VLINConsistencyChecker::AreConfigurableFramesRelatedToNode(const I_lin_db_sym_t* node) const
{
    if (!node)
        return true;
    for (const I_lin_db_sym_conf_frames* entry = node->GetConfigurableFrames(); entry;
         entry = entry->GetNext()) {
        const I_lin_db_frame* frame = entry->GetFrame();
        // An entry without a frame gives nothing to compare and is not counted against the node.
        if (!frame)
            continue;
        if (frame->GetFrameType() == 0
            && !IsFrameRelatedToNode(static_cast<const I_lin_db_uncond_frame_t*>(frame), node))
            return false;
        // An event-triggered frame has no publisher of its own to ask, so the node must be related
        // to one of its associated frames. The loop stops at the first match, and a frame without
        // associated frames counts as unrelated. Frame types other than 0 and 1 are not tested.
        if (frame->GetFrameType() == 1) {
            bool related = false;
            for (const I_lin_db_associated_frame* associated
                 = static_cast<const I_lin_db_event_triggered_frames*>(frame)->GetAssociatedFrames();
                 associated && !related; associated = associated->GetNext())
                related = IsFrameRelatedToNode(associated->GetFrame(), node);
            if (!related)
                return false;
        }
    }
    return true;
}

bool VLINConsistencyChecker::AreOptional20AttributesComplete(const I_lin_db_sym_t* node) const
{
    if (!node)
        return true;
    const char* protocol = protocolOf(node);
    const bool j2602 = equal(protocol, "J2602_1_1.0");
    const bool lin21 = equal(protocol, "2.1");
    const bool master = node->IsMaster();
    const bool hasResponseError = node->GetResponseErrorSignal() != nullptr;
    const bool hasConfigurableFrame = node->GetConfigurableFrames() != nullptr;
    // A 2.1 slave must have the supplier, the function, a response error signal and a configurable
    // frame. The variant and the two timing values are not asked for.
    if (lin21 && !master && !j2602)
        return node->GetSupplierID() != -1 && node->GetFunctionID() != -1 && hasResponseError
            && hasConfigurableFrame;
    // Three kinds of node end here: 1.x nodes and masters pass unless they are J2602. The J2602
    // case must stay ahead of the general 2.x rule below, which would also demand timing values.
    if (!IsNodeProtocol2x(node) || master || j2602) {
        if (!j2602)
            return true;
        // A J2602 node needs configurable frames only at address 110, the top of the J2602 range:
        // without them address 110 fails and address 96 passes.
        return node->GetSupplierID() != -1 && node->GetFunctionID() != -1 && node->GetVariant() != -1
            && hasResponseError && !(node->GetConfiguredNAD() == 110 && !hasConfigurableFrame);
    }
    const auto* own = static_cast<const V_lin_db_sym_t*>(node);
    // What is left are slaves with a 2.x number whose text is neither "2.1" nor J2602. They must
    // set all the attributes, and a timing value still at its default counts as not set.
    return node->GetSupplierID() != -1 && node->GetFunctionID() != -1 && node->GetVariant() != -1
        && !own->IsP2MinDefault() && !own->IsSTMinDefault() && hasResponseError && hasConfigurableFrame;
}

bool VLINConsistencyChecker::HasNodeAttributes2x(const I_lin_db_sym_t* node) const
{
    // Only a 2.x node has to have the attributes; a null or 1.x node passes.
    return !node || !IsNodeProtocol2x(node) || node->HasNodeAttributes();
}

bool VLINConsistencyChecker::AreFaultStateSignalsPublishedByNode(const I_lin_db_sym_t* node) const
{
    if (!node)
        return true;
    for (unsigned i = 0; i < node->GetFaultStateSignalCount(); ++i) {
        const I_lin_db_sig_t_ext* signal = node->GetFaultStateSignal(i);
        const I_lin_db_sym_t* publisher = signal ? signal->GetPublisher() : nullptr;
        // A missing signal or one without a publisher fails, whereas a node with no fault state
        // signals passes because the loop does not run.
        if (!publisher || !equal(publisher->GetName(), node->GetName()))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsResponseErrorSignalNotFaultState(const I_lin_db_sym_t* node) const
{
    const I_lin_db_sig_t_ext* responseError = node ? node->GetResponseErrorSignal() : nullptr;
    if (!responseError)
        return true;
    for (unsigned i = 0; i < node->GetFaultStateSignalCount(); ++i) {
        // Compares pointers, so it finds the same signal object and not another one of equal name.
        if (node->GetFaultStateSignal(i) == responseError)
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsConfigurableFrameStyleMatchingProtocol(const I_lin_db_sym_t* node) const
{
    if (!node)
        return true;
    // The style is tied to the exact text: 2.1 forbids identifiers on the configurable frames and
    // 2.0 asks for them. Other texts, J2602 included, pass untested.
    const char* protocol = protocolOf(node);
    if (equal(protocol, "2.1"))
        return !node->HasConfigurableFrameIDs();
    if (equal(protocol, "2.0"))
        return node->HasConfigurableFrameIDs();
    return true;
}

bool VLINConsistencyChecker::IsSignalPublishedByNode(
    const I_lin_db_sym_t* node, const I_lin_db_sig_t_ext* signal) const
{
    const I_lin_db_sym_t* publisher = signal ? signal->GetPublisher() : nullptr;
    // A signal without a publisher belongs to no node and gives false.
    return publisher && node && equal(publisher->GetName(), node->GetName());
}

// ---- signals ----

Result VLINConsistencyChecker::IsValidScalarSignalSize(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return kNoObject;
    // Byte arrays pass here because IsValidByteArraySize has their rule. A scalar has 1 to 16
    // bits.
    return answer(signal->IsByteArray() || (signal->GetSize() >= 1 && signal->GetSize() <= 16));
}

Result VLINConsistencyChecker::IsValidByteArraySize(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return kNoObject;
    const int size = signal->GetSize();
    // A byte array is 1 to 8 whole bytes, with its size given in bits: 24 passes, 12 and 72 fail.
    // Scalars pass untested.
    return answer(!signal->IsByteArray() || (size >= 8 && size <= 64 && size % 8 == 0));
}

Result VLINConsistencyChecker::IsByteArrayInitValueCountValid(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return kNoObject;
    // One initial value is needed for each byte, so an array of 16 bits needs exactly two.
    return answer(!signal->IsByteArray() || signal->GetInitValueCount() * 8 == signal->GetSize());
}

bool VLINConsistencyChecker::IsByteArrayPublisher2x(const I_lin_db_sig_t_ext* signal) const
{
    // Without a publisher there is no version to judge, which counts as passing.
    if (!signal || !signal->IsByteArray() || !signal->GetPublisher())
        return true;
    return IsNodeProtocol2x(signal->GetPublisher());
}

bool VLINConsistencyChecker::AreByteArraySubscribers2x(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal || !signal->IsByteArray())
        return true;
    for (const I_lin_db_sig_subscriber* subscriber = signal->GetSubscribers(); subscriber;
         subscriber = subscriber->GetNext()) {
        const I_lin_db_sym_t* node = subscriber->GetNode();
        // One 1.x subscriber is enough to fail; entries without a node are skipped.
        if (node && !IsNodeProtocol2x(node))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsPublisherNotSubscriber(const I_lin_db_sig_t_ext* signal) const
{
    const I_lin_db_sym_t* publisher = signal ? signal->GetPublisher() : nullptr;
    if (!publisher)
        return true;
    for (const I_lin_db_sig_subscriber* subscriber = signal->GetSubscribers(); subscriber;
         subscriber = subscriber->GetNext()) {
        const I_lin_db_sym_t* node = subscriber->GetNode();
        // The names decide, so a second object with the publisher's name is caught as well.
        if (node && equal(node->GetName(), publisher->GetName()))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsInitValueInRange(const I_lin_db_sig_t_ext* signal) const
{
    if (!signal)
        return true;
    if (signal->IsByteArray()) {
        for (int i = 0; i < signal->GetInitValueCount(); ++i) {
            // The cast to unsigned lets one comparison refuse both ends: 256 is too large, and -1
            // becomes 4294967295.
            if (static_cast<unsigned>(signal->GetInitValueByte(i)) > 255)
                return false;
        }
        return true;
    }
    // Read as an unsigned 32-bit number, a negative initial value becomes very large and does not
    // fit a signal of fewer than 32 bits.
    const auto value = static_cast<std::uint32_t>(signal->GetInitValue());
    const int size = signal->GetSize();
    // Each 32-bit value fits a signal this wide, and leaving here also bounds the shift below.
    if (size >= 32)
        return true;
    // A signal of 8 bits takes 0 to 255, as the limit is 1 << 8, or 256. The 64-bit one keeps the
    // limit positive at 31 bits too.
    return value < (std::uint64_t(1) << size);
}

bool VLINConsistencyChecker::IsByteArrayNotEncoded(const I_lin_db_sig_t_ext* signal) const
{
    return !signal || !signal->IsByteArray() || !signal->GetEncodingType();
}

// ---- frames ----

Result VLINConsistencyChecker::IsValidFrameSize(const I_lin_db_frame* frame) const
{
    if (!frame)
        return kNoObject;
    return answer(frame->GetFrameSize() >= 1 && frame->GetFrameSize() <= 8);
}

Result VLINConsistencyChecker::IsValidFrameID(const I_lin_db_frame* frame, const char* protocolText) const
{
    if (!frame)
        return kNoObject;
    const int id = frame->GetFrameID();
    // Diagnostic frames come first because each has a single valid identifier, outside the range
    // of the others. A frame named exactly MasterReq with identifier 10 is still a master request
    // and fails.
    if (IsMasterRequestFrame(frame))
        return answer(id == 60);
    if (IsSlaveResponseFrame(frame))
        return answer(id == 61);
    if (id >= 0 && id <= 59)
        return kHolds;
    // Ordinary frames may use 62 except under 2.1, while 60, 61 and 63 are refused. A null
    // protocol text is not "2.1", so 62 then holds.
    return answer(id == 62 && !equal(protocolText, "2.1"));
}

bool VLINConsistencyChecker::IsMasterRequestFrame(const I_lin_db_frame* frame) const
{
    const char* name = frame ? frame->GetName() : nullptr;
    if (!name)
        return false;
    // The exact name is enough by itself. A longer name that contains it, such as MasterReq_1,
    // counts only together with identifier 60, so a frame that merely resembles it stays an
    // ordinary one.
    return (std::strstr(name, "MasterReq") && frame->GetFrameID() == 60)
        || std::strcmp(name, "MasterReq") == 0;
}

bool VLINConsistencyChecker::IsSlaveResponseFrame(const I_lin_db_frame* frame) const
{
    const char* name = frame ? frame->GetName() : nullptr;
    if (!name)
        return false;
    // The same rule as for the master request, with identifier 61.
    return (std::strstr(name, "SlaveResp") && frame->GetFrameID() == 61)
        || std::strcmp(name, "SlaveResp") == 0;
}

bool VLINConsistencyChecker::IsDiagnosticFrame(const I_lin_db_frame* frame) const
{
    return IsMasterRequestFrame(frame) || IsSlaveResponseFrame(frame);
}

const I_lin_db_uncond_frame_t* VLINConsistencyChecker::AsUnconditionalFrame(const I_lin_db_frame* frame) const
{
    // The type number is tested before the unchecked downcast; type 0 marks an unconditional
    // frame. Null and other types give null, which lets callers chain the call without a test of
    // their own.
    return frame && frame->GetFrameType() == 0 ? static_cast<const I_lin_db_uncond_frame_t*>(frame) : nullptr;
}

const I_lin_db_ncf_frame* VLINConsistencyChecker::AsNCFFrame(const I_lin_db_frame* frame) const
{
    // Type 3 marks an NCF frame and guards the downcast in the same way.
    return frame && frame->GetFrameType() == 3 ? static_cast<const I_lin_db_ncf_frame*>(frame) : nullptr;
}

bool VLINConsistencyChecker::AreSignalsNotOverlapping(const I_lin_db_frame* frame) const
{
    std::vector<const I_lin_db_sig_t_ext*> signals = signalsOf(*this, frame);
    // Sorting by start bit makes it enough to compare neighbours: if each signal starts at or
    // after the end of the one before, no two signals further apart can meet either. The list is a
    // copy, so the frame keeps its order.
    std::stable_sort(
        signals.begin(), signals.end(), [](const I_lin_db_sig_t_ext* a, const I_lin_db_sig_t_ext* b) {
            return a->GetStartBit() < b->GetStartBit();
        });
    for (std::size_t i = 1; i < signals.size(); ++i) {
        // The distance between two starts must be at least the size of the first. Eight bits at 0
        // followed by a start at 8 fit; a start at 7 overlaps.
        if (signals[i]->GetStartBit() - signals[i - 1]->GetStartBit() < signals[i - 1]->GetSize())
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::AreByteBoundariesRespected(const I_lin_db_frame* frame) const
{
    for (const I_lin_db_sig_t_ext* signal : signalsOf(*this, frame)) {
        const int size = signal->GetSize();
        // Up to 9 bits touch two bytes at most, wherever they start: 9 bits from bit 7 end at bit
        // 15. Only longer scalars can reach a third byte.
        if (signal->IsByteArray() || size <= 9)
            continue;
        const int start = signal->GetStartBit();
        // Bytes are counted from 1. Ten bits from bit 6 end at bit 15 and span bytes 1 to 2, which
        // passes; from bit 7 they end at bit 16 and span bytes 1 to 3, which fails.
        const int firstByte = start < 1 ? 1 : start / 8 + 1;
        const int lastByte = start + size < 2 ? 1 : (start + size - 1) / 8 + 1;
        if (lastByte - firstByte > 1)
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::AreSignalsInsideFrame(const I_lin_db_frame* frame) const
{
    const int bits = frame ? frame->GetFrameSize() * 8 : 0;
    for (const I_lin_db_sig_t_ext* signal : signalsOf(*this, frame)) {
        // Start plus size is the first bit after the signal and may equal the frame's length: in a
        // frame of 2 bytes, 8 bits at 8 fit and 8 bits at 9 do not.
        if (signal->GetSize() > bits || signal->GetStartBit() + signal->GetSize() > bits)
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::HasSignals(const I_lin_db_frame* frame) const
{
    const I_lin_db_uncond_frame_t* unconditional = AsUnconditionalFrame(frame);
    return unconditional && unconditional->GetSignals();
}

Result VLINConsistencyChecker::HaveAllSignalsFramePublisher(const I_lin_db_uncond_frame_t* frame) const
{
    const I_lin_db_sig_t_ext* first = frame ? frame->GetSignals() : nullptr;
    const I_lin_db_sym_t* framePublisher = frame ? frame->GetPublisher() : nullptr;
    // Without a frame publisher, or a publisher on the first signal, there is nothing to compare,
    // which is reported apart from a failure.
    if (!first || !first->GetPublisher() || !framePublisher)
        return kNoObject;
    for (const I_lin_db_sig_t_ext* signal = first; signal; signal = signal->GetNextInFrame()) {
        const I_lin_db_sym_t* publisher = signal->GetPublisher();
        // A later signal without a publisher is skipped; only one with a different publisher
        // fails.
        if (publisher && !equal(publisher->GetName(), framePublisher->GetName()))
            return kFails;
    }
    return kHolds;
}

bool VLINConsistencyChecker::IsFramePublishedBy(const I_lin_db_frame* frame, const char* nodeName) const
{
    // Frames other than unconditional ones have no publisher here, so the answer for them is
    // false.
    const I_lin_db_uncond_frame_t* unconditional = AsUnconditionalFrame(frame);
    const I_lin_db_sym_t* publisher = unconditional ? unconditional->GetPublisher() : nullptr;
    return publisher && equal(publisher->GetName(), nodeName);
}

bool VLINConsistencyChecker::IsFrameSubscribedBy(const I_lin_db_frame* frame, const char* nodeName) const
{
    // A subscription belongs to a signal, so the frame counts as subscribed as soon as one of its
    // signals has the node among its subscribers.
    for (const I_lin_db_sig_t_ext* signal : signalsOf(*this, frame)) {
        for (const I_lin_db_sig_subscriber* subscriber = signal->GetSubscribers(); subscriber;
             subscriber = subscriber->GetNext()) {
            const I_lin_db_sym_t* node = subscriber->GetNode();
            if (node && equal(node->GetName(), nodeName))
                return true;
        }
    }
    return false;
}

bool VLINConsistencyChecker::IsDynamicFramePublisher2x(const I_lin_db_uncond_frame_t* frame) const
{
    // The rule concerns frames with a dynamic identifier only; one without a publisher passes.
    if (!frame || !frame->IsIDDynamic() || !frame->GetPublisher())
        return true;
    return IsNodeProtocol2x(frame->GetPublisher());
}

bool VLINConsistencyChecker::AreDynamicFrameSubscribers2x(const I_lin_db_uncond_frame_t* frame) const
{
    if (!frame || !frame->IsIDDynamic())
        return true;
    for (const I_lin_db_sig_t_ext* signal : signalsOf(*this, frame)) {
        for (const I_lin_db_sig_subscriber* subscriber = signal->GetSubscribers(); subscriber;
             subscriber = subscriber->GetNext()) {
            const I_lin_db_sym_t* node = subscriber->GetNode();
            // All subscribers of all the frame's signals must be 2.x nodes; an entry without a
            // node is ignored.
            if (node && !IsNodeProtocol2x(node))
                return false;
        }
    }
    return true;
}

bool VLINConsistencyChecker::IsFrameIDUnique(const I_lin_db_frame* frame, const LINdbDatabase& db) const
{
    if (!frame)
        return true;
    const LINdbUniqData& index = DatabaseAccess::index(db);
    const int id = frame->GetFrameID();
    // An identifier that is in both indexes is accepted whatever its count in frameIds.
    if (LINdbUniqData::count(index.frameIds, id) > 0 && LINdbUniqData::count(index.dynamicFrameIds, id) > 0)
        return true;
    // The frame's own entry counts as one, so a duplicate starts at two.
    return LINdbUniqData::count(index.frameIds, id) < 2;
}

// Returns the two parity bits already at their places, 6 and 7, so that they can be combined with
// the six identifier bits. The second parity is inverted. Identifier 60 gives 0 for both and the
// result 0, identifier 61 sets only bit 6 for 0x40, and identifier 0 gives 0x80 through the
// inversion.
unsigned VLINConsistencyChecker::ComputeParityBits(int id) const
{
    auto bit = [id](int n) { return (id >> n) & 1; };
    const int p0 = bit(0) ^ bit(1) ^ bit(2) ^ bit(4);
    const int p1 = (bit(1) ^ bit(3) ^ bit(4) ^ bit(5)) ^ 1;
    return static_cast<unsigned>((p0 << 6) | (p1 << 7));
}

// ---- names ----

bool VLINConsistencyChecker::IsNodeNameFree(const char* name, const LINdbDatabase& db) const
{
    // The name checks read the database's name index and not its object lists, so their answer is
    // only as current as that index.
    return !LINdbUniqData::contains(DatabaseAccess::index(db).nodeNames, name);
}

bool VLINConsistencyChecker::IsSignalNameFree(const char* name, const LINdbDatabase& db) const
{
    return !LINdbUniqData::contains(DatabaseAccess::index(db).signalNames, name);
}

bool VLINConsistencyChecker::IsSignalGroupNameFree(const char* name, const LINdbDatabase& db) const
{
    return !LINdbUniqData::contains(DatabaseAccess::index(db).sigGroupNames, name);
}

bool VLINConsistencyChecker::IsEncodingTypeNameFree(const char* name, const LINdbDatabase& db) const
{
    return !LINdbUniqData::contains(DatabaseAccess::index(db).encodingTypeNames, name);
}

bool VLINConsistencyChecker::IsConfigurationNameFree(const char* name, const LINdbDatabase& db) const
{
    return !LINdbUniqData::contains(DatabaseAccess::index(db).configurationNames, name);
}

bool VLINConsistencyChecker::IsScheduleTableNameFree(const char* name, const LINdbDatabase& db) const
{
    return !LINdbUniqData::contains(DatabaseAccess::index(db).scheduleTableNames, name);
}

bool VLINConsistencyChecker::IsFrameNameFree(const char* name, const LINdbDatabase& db) const
{
    const LINdbUniqData& index = DatabaseAccess::index(db);
    // Unconditional, sporadic and event-triggered frames share one set of names although each kind
    // has its own index, so a name must be absent from all three.
    return !LINdbUniqData::contains(index.uncondFrameNames, name)
        && !LINdbUniqData::contains(index.sporadicFrameNames, name)
        && !LINdbUniqData::contains(index.eventTriggeredNames, name);
}
