// The LIN rules on plain values of NCF files, the NCF name and identifier rules, and the checks
// that a database can be written.
#include "zorov/lin/checker.h"

#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"

#include <cmath>
#include <cstring>

using zorov_lin::DatabaseAccess;
using zorov_lin::NCFDatabaseAccess;

namespace {

// Two null pointers do not count as equal, and neither does a null against a text, so callers may
// pass unset names or versions without a check of their own.
bool equal(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The downcast is unchecked: it holds only while the frames handed in really are
// V_lin_db_ncf_frame objects. The signal overload below rests on the same condition for
// V_lin_db_ncf_signal.
const char* nodeNameOf(const I_lin_db_ncf_frame* frame)
{
    return static_cast<const V_lin_db_ncf_frame*>(frame)->NodeName();
}

const char* nodeNameOf(const I_lin_db_sig_t_ext* signal)
{
    return static_cast<const V_lin_db_ncf_signal*>(signal)->NodeName();
}

} // namespace

// ---- plain values ----

bool VLINConsistencyChecker::IsValidBitrate(int bitsPerSecond) const
{
    return bitsPerSecond >= 1000 && bitsPerSecond <= 20000;
}

bool VLINConsistencyChecker::IsValidMaxMessageLength(int length) const
{
    return length >= 1 && length <= 4095;
}

bool VLINConsistencyChecker::IsValidMessageID(int id) const
{
    return id >= 0 && id <= 65534;
}

bool VLINConsistencyChecker::IsValidDataByte(int value) const
{
    return value >= 0 && value <= 255;
}

bool VLINConsistencyChecker::IsNotBelow(int min, int max) const
{
    return max >= min;
}

bool VLINConsistencyChecker::IsRealNotAbove(double a, double b) const
{
    // Written as a negated comparison, so a NaN on either side passes; a plain a <= b would refuse
    // it.
    return !(a > b);
}

bool VLINConsistencyChecker::IsDelayMultipleOfTimeBase(float timeBase, float delay) const
{
    // Hundredths of a millisecond, in the precision of the stored values.
    const float base = timeBase * 100.0f;
    // With a time base of 5 ms and a delay of 10 ms this gives 500 and 1000, and 1000 % 500 is 0,
    // so the rule holds. A delay of 12 ms gives 1200 with remainder 200, and the rule fails.
    const float steps = delay * 100.0f;
    // This must come before the modulo: a base below 1 would truncate to 0 and the division would
    // be undefined. Zero and negative time bases leave here too, with the rule holding.
    if (base < 1.0f)
        return true;
    // Infinite, not a number, or too far out to convert: not a multiple.
    constexpr float kLimit = 2e9f;
    // The comparisons are negated so that a NaN ends up in the refusal. The limit lies below the
    // largest 32-bit int (2147483647), which keeps both casts below defined. Only the delay needs
    // fabs, since a negative base has already left.
    if (!(base < kLimit) || !(std::fabs(steps) < kLimit))
        return false;
    // The casts drop fractions of a hundredth: a delay of 10.004 ms becomes 1000 and still counts
    // as a multiple of 5 ms.
    return static_cast<int>(steps) % static_cast<int>(base) == 0;
}

// ---- NCF names and identifiers ----

bool VLINConsistencyChecker::IsNCFNodeNameFree(const char* name, const NCFdbDatabase& db) const
{
    return !LINdbUniqData::contains(NCFDatabaseAccess::index(db).ncfNodeNames, name);
}

bool VLINConsistencyChecker::IsNCFFrameNameFree(
    const char* frameName, const char* nodeName, const NCFdbDatabase& db) const
{
    // A null name is reported as not free and never reaches the index lookup.
    if (!frameName)
        return false;
    // Several nodes may own frames of one name, so the whole range of entries is searched for one
    // that belongs to this node. With a null nodeName no entry matches and the name counts as
    // free.
    const auto range = NCFDatabaseAccess::index(db).ncfFrameNames.equal_range(frameName);
    for (auto it = range.first; it != range.second; ++it) {
        if (equal(nodeNameOf(it->second), nodeName))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsNCFSignalNameFree(
    const char* signalName, const char* nodeName, const NCFdbDatabase& db) const
{
    if (!signalName)
        return false;
    const auto& names = NCFDatabaseAccess::index(db).signalNames;
    const auto it = names.find(signalName);
    return it == names.end() || !equal(nodeNameOf(it->second), nodeName);
}

bool VLINConsistencyChecker::IsNCFMessageIDUnique(int id, const char* nodeName, const NCFdbDatabase& db) const
{
    int count = 0;
    for (const auto& [entryId, entryNode] : NCFDatabaseAccess::index(db).ncfMessageIds) {
        if (entryId == id && equal(entryNode.c_str(), nodeName))
            ++count;
    }
    // One match is allowed, so an identifier already entered in the index does not collide with
    // itself. The entries (5, A) and (5, B) pass for both nodes; a second (5, A) makes the check
    // fail for node A.
    return count < 2;
}

bool VLINConsistencyChecker::IsNCFEventTriggeredKeyUnique(
    const VNCFEventTriggerKey& key, const char* nodeName, const NCFdbDatabase& db) const
{
    // Without a node there are no keys to compare, so the rule holds, whereas the name checks
    // above fail on a null name.
    if (!nodeName)
        return true;
    int count = 0;
    const auto range = NCFDatabaseAccess::index(db).ncfEventTriggeredKeys.equal_range(nodeName);
    for (auto it = range.first; it != range.second; ++it) {
        if (key.Matches(it->second))
            ++count;
    }
    // As with message identifiers, a single match may be the key's own entry; the second match is
    // the conflict.
    return count < 2;
}

// ---- NCF nodes and frames ----

bool VLINConsistencyChecker::AreValidSupportSids(
    const I_lin_db_ncf_support_sid* first, const char* protocolText) const
{
    // A null protocol text leaves both flags false, so the narrower range up to 0xB4 applies.
    const bool lin21 = equal(protocolText, "2.1");
    const bool j2602 = equal(protocolText, "J2602_1_1.0");
    for (const I_lin_db_ncf_support_sid* entry = first; entry; entry = entry->GetNext()) {
        const int sid = entry->GetValue();
        // A J2602 node's list is accepted from its first 0xB5 on.
        if (j2602 && sid == 0xB5)
            return true;
        // The range is 0xB0 to 0xB7 for "2.1" and 0xB0 to 0xB4 otherwise. The order of a J2602
        // list therefore matters: 0xB6 ahead of the first 0xB5 is refused here, while behind it
        // the value is not looked at.
        if (sid < 0xB0 || sid > (lin21 ? 0xB7 : 0xB4))
            return false;
    }
    return true;
}

bool VLINConsistencyChecker::IsEventTriggeredFirstByteReserved(const I_lin_db_ncf_frame* frame) const
{
    if (!frame || frame->HasNoEventTrigger())
        return true;
    for (const I_lin_db_sig_t_ext* signal = frame->GetSignals(); signal; signal = signal->GetNextInFrame()) {
        // Bits 0 to 7 form the first byte, so a start bit of 7 fails and 8 passes.
        if (signal->GetStartBit() < 8)
            return false;
    }
    return true;
}

// ---- write checks ----

bool VLINConsistencyChecker::HasScheduleTables(const LINdbDatabase* db) const
{
    return db && DatabaseAccess::hasScheduleTables(*db);
}

// The checks run in a fixed order and the first failure decides the code, so reordering them
// changes what callers get for a database with several gaps. The frame check comes last and
// supplies the final result, 0 included.
unsigned VLINConsistencyChecker::GetLDFWriteErrors(const LINdbDatabase* db) const
{
    if (!db)
        return VLINWriteErrors::kNoGlobalDataDefined;
    const I_lin_db_global_t* global = db->GetLINGlobal();
    if (!global)
        return VLINWriteErrors::kNoGlobalDataDefined;
    if (!global->GetLanguageVersion())
        return VLINWriteErrors::kNoLanguageVersionDefined;
    if (!global->GetProtocolVersion())
        return VLINWriteErrors::kNoProtocolVersionDefined;
    const symblk* nodes = DatabaseAccess::nodes(*db);
    if (!nodes)
        return VLINWriteErrors::kNoNodesDefined;
    bool master = false;
    bool slave = false;
    for (const symblk* record = nodes; record; record = record->next) {
        if (static_cast<const I_lin_db_sym_t*>(record)->IsMaster())
            master = true;
        else
            slave = true;
    }
    if (!master)
        return VLINWriteErrors::kLDFNoMasterNodeDefined;
    if (!slave)
        return VLINWriteErrors::kLDFNoSlaveNodeDefined;
    const I_lin_db_sig_t_ext* signals = DatabaseAccess::signals(*db);
    if (!signals)
        return VLINWriteErrors::kLDFNoSignalsDefined;
    bool ordinary = false;
    for (const I_lin_db_sig_t_ext* signal = signals; signal; signal = signal->GetNext()) {
        // strstr needs a real string, so a missing name becomes an empty one. Such a signal
        // matches neither pattern and must have a publisher like other ordinary signals.
        const char* name = signal->GetName() ? signal->GetName() : "";
        // Signals with either text anywhere in their name, such as SlaveRespB0, need no publisher.
        // They also do not count as signals of the database: a list made up only of them ends in
        // kLDFNoSignalsDefined.
        if (std::strstr(name, "SlaveRespB") || std::strstr(name, "MasterReqB"))
            continue;
        if (!signal->GetPublisher())
            return VLINWriteErrors::kLDFNoSignalPublisherDefined;
        ordinary = true;
    }
    if (!ordinary)
        return VLINWriteErrors::kLDFNoSignalsDefined;
    if (!DatabaseAccess::frames(*db))
        return VLINWriteErrors::kNoUnconditionalFramesDefined;
    return GetUnconditionalFrameWriteErrors(db);
}

unsigned VLINConsistencyChecker::GetUnconditionalFrameWriteErrors(const LINdbDatabase* db) const
{
    // Checked again here because this method is public and can be called on its own, also with a
    // null database.
    const I_lin_db_uncond_frame_t* frames = db ? DatabaseAccess::frames(*db) : nullptr;
    if (!frames)
        return VLINWriteErrors::kNoUnconditionalFramesDefined;
    bool ordinary = false;
    for (const I_lin_db_uncond_frame_t* frame = frames; frame; frame = frame->GetNext()) {
        // Skipped frames need no publisher and do not set the flag, so a database holding only
        // diagnostic frames is reported as having no unconditional frames.
        if (frame->GetFrameType() != 0 || IsDiagnosticFrame(frame))
            continue;
        if (!frame->GetPublisher())
            return VLINWriteErrors::kLDFNoFramePublisherDefined;
        ordinary = true;
    }
    return ordinary ? 0 : VLINWriteErrors::kNoUnconditionalFramesDefined;
}

namespace {

// A frame's event trigger names a frame of the node (by name, or by a message identifier that
// another frame of the node does not share).
bool eventTriggerResolves(const I_lin_db_ncf_node& node, const I_lin_db_ncf_frame& frame)
{
    const char* triggerName = nullptr;
    // When a trigger name is present it decides alone: if no frame of the node bears it, the
    // answer is false and message identifiers are not consulted.
    if (frame.GetEventTriggeredFrameName(&triggerName) && triggerName) {
        for (const I_lin_db_ncf_frame* other = node.GetFrames(); other; other = other->GetNext()) {
            if (equal(other->GetName(), triggerName))
                return true;
        }
        return false;
    }
    if (!static_cast<const V_lin_db_ncf_frame&>(frame).HasMessageID())
        return false;
    for (const I_lin_db_ncf_frame* other = node.GetFrames(); other; other = other->GetNext()) {
        if (other != &frame && static_cast<const V_lin_db_ncf_frame*>(other)->HasMessageID()
            && other->GetFrameID() != frame.GetFrameID())
            return true;
    }
    return false;
}

} // namespace

unsigned VLINConsistencyChecker::GetNCFWriteErrors(const NCFdbDatabase* db) const
{
    const I_lin_db_global_t* global = db ? db->GetNCFGlobal() : nullptr;
    if (!global)
        return VLINWriteErrors::kNoGlobalDataDefined;
    if (!global->GetLanguageVersion())
        return VLINWriteErrors::kNoLanguageVersionDefined;
    const symblk* nodes = NCFDatabaseAccess::nodes(*db);
    if (!nodes)
        return VLINWriteErrors::kNoNodesDefined;
    // A node passes through all its checks before the next one is looked at, so the code returned
    // belongs to the first faulty node in list order.
    for (const symblk* record = nodes; record; record = record->next) {
        const auto& node = static_cast<const I_lin_db_ncf_node&>(*record);
        if (!node.GetName())
            return VLINWriteErrors::kNCFNoNodeNameDefined;
        const char* protocol = node.GetProtocolVersion();
        if (!protocol)
            return VLINWriteErrors::kNoProtocolVersionDefined;
        // A bitrate list is demanded only for kind 1; nodes of other kinds pass without one.
        if (node.GetBitrateKind() == 1 && !node.GetBitrates())
            return VLINWriteErrors::kNCFNoBitrateListDefined;
        if (!node.GetFrames())
            return VLINWriteErrors::kNoUnconditionalFramesDefined;
        const bool withMessageIDs = equal(protocol, "2.0") || equal(protocol, "J2602_1_1.0");
        for (const I_lin_db_ncf_frame* frame = node.GetFrames(); frame; frame = frame->GetNext()) {
            if (withMessageIDs && !static_cast<const V_lin_db_ncf_frame*>(frame)->HasMessageID())
                return VLINWriteErrors::kNCFNoMessageIDWith20;
        }
        // A separate pass, so that a missing message identifier on any frame of the node is
        // reported ahead of an unresolved event trigger, even one on an earlier frame.
        for (const I_lin_db_ncf_frame* frame = node.GetFrames(); frame; frame = frame->GetNext()) {
            if (!frame->HasNoEventTrigger() && !eventTriggerResolves(node, *frame))
                return VLINWriteErrors::kNCFETFNotDefined;
        }
        // This has to precede the response error signal check, which dereferences the status.
        if (!node.GetStatus())
            return VLINWriteErrors::kNCFNoStatusManagementDefined;
        if (!node.GetStatus()->GetResponseErrorSignal())
            return VLINWriteErrors::kNCFNoResponseErrorSigDefined;
    }
    return 0;
}
