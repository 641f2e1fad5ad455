// The LIN rules, as predicates of one stateless checker. Objects call them from their setters and
// GetConflicts and turn failed rules into conflict codes. A predicate answers 1 when its rule holds
// and 0 when it fails; those that answer 2 for a missing object say so (callers negate the answer,
// so 2 counts as holding).
#pragma once

#include "zorov/lin/database.h"
#include "zorov/lin/ncf_database.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/schedule_interfaces.h"

#include <cstdint>
#include <vector>

class V_lin_db_schedt_slot;
class V_lin_db_slot_AssignFrameIdRange;
class V_lin_db_ncf_node;

class VLINConsistencyChecker
{
public:
    using Result = unsigned char;
    static constexpr Result kFails = 0;
    static constexpr Result kHolds = 1;
    static constexpr Result kNoObject = 2;

    // ---- versions and global data ----
    /// 2 on null; "1.0" to "1.3", "2.0", "2.1" or "J2602_1_1.0".
    Result IsValidProtocolVersion(const char* text) const;
    /// 2 on null; the same numbers or "J2602_3_1.0".
    Result IsValidLanguageVersion(const char* text) const;
    /// 2 when either is null; equal texts, or the J2602 protocol with the J2602 language.
    Result IsLanguageMatchingProtocol(const char* protocol, const char* language) const;
    /// 10.417 kbit/s for the J2602 protocol or none, else 1.0 to 20.0 kbit/s.
    Result IsValidBaudrate(const I_lin_db_global_t* global) const;
    bool IsKnownProtocolVersion(const char* text) const;
    /// 1.0, 1.1, 1.2, 1.3 or 2.0.
    bool IsValidProtocolNumber(float version) const;
    bool IsProtocol2x(float version) const;
    bool IsNodeProtocol2x(const I_lin_db_sym_t* node) const;
    bool IsLIN1xVersion(const char* text) const;

    // ---- plain values ----
    /// 1..126 for a 2.x protocol, else 1..255.
    bool IsValidNAD(int nad, float protocol) const;
    bool IsValidJ2602NAD(int nad) const;
    bool IsValidSupplierID(int id) const;
    bool IsValidFunctionID(int id) const;
    bool IsValidVariant(int variant) const;
    bool IsValidP2min(float ms) const;
    bool IsValidConfigurableFrameMessageID(unsigned id) const;
    bool IsValidLogicalValue(int value) const;
    bool IsValidPhysicalRange(std::uint64_t min, std::uint64_t max) const;
    bool IsValidBitrate(int bitsPerSecond) const;
    bool IsValidMaxMessageLength(int length) const;
    bool IsValidMessageID(int id) const;
    bool IsValidDataByte(int value) const;
    bool IsNotBelow(int min, int max) const;
    bool IsRealNotAbove(double a, double b) const;
    /// The truncated delay x 100 is a multiple of the truncated time base x 100 (any delay when that
    /// is below 1).
    bool IsDelayMultipleOfTimeBase(float timeBase, float delay) const;

    // ---- nodes ----
    Result IsNADOnlyOnSlave(const I_lin_db_sym_t* node) const;
    Result IsResponseErrorSignalOneBit(const I_lin_db_sig_t_ext* signal) const;
    Result IsResponseErrorSignalThreeBits(const I_lin_db_sig_t_ext* signal) const;
    /// 2 when the node, its response error signal or that signal's publisher is missing.
    Result IsResponseErrorSignalPublishedByNode(const I_lin_db_sym_t* node) const;
    bool IsNADFree(int nad, const LINdbDatabase& db) const;
    bool IsNADUnique(int nad, const LINdbDatabase& db) const;
    bool HasNo2xAttributesIn1xNode(const I_lin_db_sym_t* node) const;
    bool AreAllPublishedFramesConfigurable(const I_lin_db_sym_t* node, const LINdbDatabase& db) const;
    bool IsFrameConfigurable(const I_lin_db_frame* frame, const I_lin_db_sym_t* node) const;
    bool IsFrameRelatedToNode(const I_lin_db_uncond_frame_t* frame, const I_lin_db_sym_t* node) const;
    /// Every event-triggered frame one of whose associated frames the node publishes is one of the
    /// node's configurable frames.
    bool AreEventTriggeredFramesConfigurable(const I_lin_db_sym_t* node, const LINdbDatabase& db) const;
    bool AreConfigurableFramesRelatedToNode(const I_lin_db_sym_t* node) const;
    bool AreOptional20AttributesComplete(const I_lin_db_sym_t* node) const;
    bool HasNodeAttributes2x(const I_lin_db_sym_t* node) const;
    bool AreFaultStateSignalsPublishedByNode(const I_lin_db_sym_t* node) const;
    bool IsResponseErrorSignalNotFaultState(const I_lin_db_sym_t* node) const;
    bool IsConfigurableFrameStyleMatchingProtocol(const I_lin_db_sym_t* node) const;
    bool IsSignalPublishedByNode(const I_lin_db_sym_t* node, const I_lin_db_sig_t_ext* signal) const;

    // ---- signals ----
    Result IsValidScalarSignalSize(const I_lin_db_sig_t_ext* signal) const;
    Result IsValidByteArraySize(const I_lin_db_sig_t_ext* signal) const;
    Result IsByteArrayInitValueCountValid(const I_lin_db_sig_t_ext* signal) const;
    bool IsByteArrayPublisher2x(const I_lin_db_sig_t_ext* signal) const;
    bool AreByteArraySubscribers2x(const I_lin_db_sig_t_ext* signal) const;
    bool IsPublisherNotSubscriber(const I_lin_db_sig_t_ext* signal) const;
    bool IsInitValueInRange(const I_lin_db_sig_t_ext* signal) const;
    bool IsByteArrayNotEncoded(const I_lin_db_sig_t_ext* signal) const;

    // ---- frames ----
    Result IsValidFrameSize(const I_lin_db_frame* frame) const;
    /// Master request 60, slave response 61; others 0..59, and 62 unless the protocol is "2.1".
    Result IsValidFrameID(const I_lin_db_frame* frame, const char* protocolText) const;
    bool IsMasterRequestFrame(const I_lin_db_frame* frame) const;
    bool IsSlaveResponseFrame(const I_lin_db_frame* frame) const;
    bool IsDiagnosticFrame(const I_lin_db_frame* frame) const;
    const I_lin_db_uncond_frame_t* AsUnconditionalFrame(const I_lin_db_frame* frame) const;
    const I_lin_db_ncf_frame* AsNCFFrame(const I_lin_db_frame* frame) const;
    bool AreSignalsNotOverlapping(const I_lin_db_frame* frame) const;
    /// A scalar longer than 9 bits touches at most two bytes.
    bool AreByteBoundariesRespected(const I_lin_db_frame* frame) const;
    bool AreSignalsInsideFrame(const I_lin_db_frame* frame) const;
    bool HasSignals(const I_lin_db_frame* frame) const;
    /// 2 when the frame, its first signal or the frame has no publisher.
    Result HaveAllSignalsFramePublisher(const I_lin_db_uncond_frame_t* frame) const;
    bool IsFramePublishedBy(const I_lin_db_frame* frame, const char* nodeName) const;
    bool IsFrameSubscribedBy(const I_lin_db_frame* frame, const char* nodeName) const;
    bool IsDynamicFramePublisher2x(const I_lin_db_uncond_frame_t* frame) const;
    bool AreDynamicFrameSubscribers2x(const I_lin_db_uncond_frame_t* frame) const;
    /// A slot of a schedule table sends the frame, or an event-triggered or sporadic frame that the
    /// unconditional frame is associated with; passes without schedule tables and for diagnostic
    /// frames.
    bool IsFrameScheduled(const I_lin_db_frame* frame, const LINdbDatabase& db) const;
    /// Some event-triggered frame has an associated frame of the frame's name; it goes to out.
    bool IsAssociatedWithEventTriggeredFrame(const I_lin_db_frame* frame, const LINdbDatabase& db,
        const I_lin_db_event_triggered_frames** out = nullptr) const;
    bool IsAssociatedWithSporadicFrame(const I_lin_db_frame* frame, const LINdbDatabase& db,
        const I_lin_db_sporadic_frames** out = nullptr) const;
    bool IsFrameIDUnique(const I_lin_db_frame* frame, const LINdbDatabase& db) const;
    /// The two parity bits (6 and 7) of the protected identifier of id.
    unsigned ComputeParityBits(int id) const;

    // ---- event-triggered frames ----
    /// 2 on null; identifier 0..59.
    Result IsValidEventTriggeredFrameID(const I_lin_db_event_triggered_frames* frame) const;
    /// 2 without associated frames; no two associated frames have publishers of one name.
    Result AreAssociatedFramesFromDifferentSlaves(const I_lin_db_event_triggered_frames* frame) const;
    /// 2 without associated frames; all associated frames have the size of the first.
    Result HaveAssociatedFramesSameLength(const I_lin_db_event_triggered_frames* frame) const;
    /// No signal of an associated frame starts below bit 8.
    bool IsFirstByteReservedInAssociatedFrames(const I_lin_db_event_triggered_frames* frame) const;
    /// The publishers of the associated frames have one protocol number (to one decimal).
    bool DoAssociatedFramesUseSameChecksumModel(const I_lin_db_event_triggered_frames* frame) const;

    // ---- schedule tables and slots ----
    bool HasSlots(const I_lin_db_sched_t* table) const;
    /// The associated frames of the last event-triggered frame slot's frame have no frame slot in
    /// the table.
    bool AreEventTriggeredFramesOutsideTable(const I_lin_db_sched_t* table) const;
    bool AreSporadicFramesOutsideTable(const I_lin_db_sched_t* table) const;
    /// No frame slot from the given one on sends one of the associated frames.
    bool AreFramesOutsideTableSlots(
        const I_lin_db_schedt_slot* first, const I_lin_db_associated_frame* associated) const;
    /// The longest time the slot's frame needs fits into the slot's delay.
    bool IsSlotDelayLongEnough(const V_lin_db_schedt_slot& slot, const I_lin_db_sym_t& master,
        const I_lin_db_global_t& global) const;
    bool IsUnassignedFrameConfigurable(const I_lin_db_frame* frame, const I_lin_db_sym_t* node) const;
    /// Every PID other than 0 and 0xFF has an identifier up to 59 and its parity bits.
    bool AreValidProtectedIDs(const std::vector<unsigned char>& pids) const;
    /// Every stored PID (other than 0 and 0xFF) is that of the node's configurable frame it stands
    /// for.
    bool IsAssignFrameIdRangeConsistent(const V_lin_db_slot_AssignFrameIdRange& slot) const;
    /// The node has more than index configurable frames.
    bool HasConfigurableFrameAt(unsigned index, const I_lin_db_sym_t* node) const;

    // ---- names ----
    bool IsNodeNameFree(const char* name, const LINdbDatabase& db) const;
    bool IsSignalNameFree(const char* name, const LINdbDatabase& db) const;
    bool IsSignalGroupNameFree(const char* name, const LINdbDatabase& db) const;
    bool IsEncodingTypeNameFree(const char* name, const LINdbDatabase& db) const;
    bool IsConfigurationNameFree(const char* name, const LINdbDatabase& db) const;
    bool IsScheduleTableNameFree(const char* name, const LINdbDatabase& db) const;
    /// The three frame kinds share one name space.
    bool IsFrameNameFree(const char* name, const LINdbDatabase& db) const;
    bool IsNCFNodeNameFree(const char* name, const NCFdbDatabase& db) const;
    /// No frame of the node has the name (frames of other nodes may).
    bool IsNCFFrameNameFree(const char* frameName, const char* nodeName, const NCFdbDatabase& db) const;
    /// The name is not in the index, or its signal belongs to another node.
    bool IsNCFSignalNameFree(const char* signalName, const char* nodeName, const NCFdbDatabase& db) const;
    /// The pair of identifier and node occurs fewer than two times.
    bool IsNCFMessageIDUnique(int id, const char* nodeName, const NCFdbDatabase& db) const;
    /// Fewer than two of the node's keys match the key.
    bool IsNCFEventTriggeredKeyUnique(
        const VNCFEventTriggerKey& key, const char* nodeName, const NCFdbDatabase& db) const;

    // ---- NCF nodes and frames ----
    /// Every identifier of the list is one the protocol allows (an empty list passes).
    bool AreValidSupportSids(const I_lin_db_ncf_support_sid* first, const char* protocolText) const;
    /// A frame without event trigger passes; else no signal starts below bit 8.
    bool IsEventTriggeredFirstByteReserved(const I_lin_db_ncf_frame* frame) const;

    // ---- write checks ----
    /// The first reason why the LIN database cannot be written (a VLINWriteErrors code), else 0.
    unsigned GetLDFWriteErrors(const LINdbDatabase* db) const;
    unsigned GetUnconditionalFrameWriteErrors(const LINdbDatabase* db) const;
    unsigned GetNCFWriteErrors(const NCFdbDatabase* db) const;
    bool HasScheduleTables(const LINdbDatabase* db) const;
};

/// The process-wide checker, made on first use.
const VLINConsistencyChecker& GetLINConsistencyChecker();
